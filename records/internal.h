// Shared between the files of records/ only.
#pragma once

#include <cstddef>

namespace hv::records::detail {

// Writes bytes to standard output for the statement under way: a write that
// finds the disk full or is refused takes the error end; any other failed
// write is ignored.
void put_console_bytes(const char* bytes, std::size_t count);

// Clear the state of the input unit and of the ends of the run; called by
// start().
void reset_input();
void reset_end();

}  // namespace hv::records::detail
