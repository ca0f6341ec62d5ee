// The units through which the system reads and writes text.
#pragma once

namespace hv::records {

enum class Unit {
    input = 5,    // standard input
    console = 6,  // standard output
    report = 7,   // the report file, while it is connected
};

}  // namespace hv::records
