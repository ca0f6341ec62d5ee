// The exact decimal expansion of a 32-bit real, for the fixed-point field.
#pragma once

#include <cstdint>

namespace hv::text {

// Longest text exact_decimal writes: "0." and 149 fraction digits.
inline constexpr int exact_decimal_room = 151;

// Writes m x 2^e exactly (m < 2^24, -149 <= e <= 104: every float magnitude)
// into `out`: the integer digits without leading zeros ("0" when there are
// none), then, when e < 0, "." and -e fraction digits. Returns the end of the
// text (no terminating NUL). Integer arithmetic only.
char* exact_decimal(std::uint32_t m, int e, char* out);

}  // namespace hv::text
