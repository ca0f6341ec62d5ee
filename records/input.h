// Console input: the free-form read of one real, and the pause.
#pragma once

#include <string_view>

namespace hv::records {

// Reads one value from the input unit in free form into `value`. A null value
// (a separator first, "2*", "/") leaves `value` unchanged; every failure takes
// the error end.
void read_real(float& value);

// Shows the message (or, without one, the standard pause text), waits for one
// reply line and hands a reply of two or more characters to the command
// interpreter.
void pause(std::string_view message);
void pause();

}  // namespace hv::records
