// What tests need from the system they run on, beside the program's own
// platform layer.
#pragma once

#include <string>

namespace hv::test {

// Floating-point trapping as the program runs with it: invalid operations,
// division by zero and overflow trap while it is on.
void enable_fp_traps();
void disable_fp_traps();

// Standard error of a death test as GoogleTest hands it over on this system,
// for bytes the program wrote as `written`.
std::string as_captured(const std::string& written);

}  // namespace hv::test
