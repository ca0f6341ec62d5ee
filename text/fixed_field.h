// The fixed-point field Fw.d of a 32-bit real.
#pragma once

namespace hv::text {

// Widest field the system writes (F20.15) with room to spare.
inline constexpr int max_field_width = 40;

// Writes the field of `width` characters (1..max_field_width) with `decimals`
// digits after the point (0..width) into `out`: exactly `width` characters,
// no terminating NUL. The value is taken at its exact binary value, rounded
// half up to 17 significant digits and then to at most 7 shown digits; no zero
// stands before the point; a value that does not fit gives asterisks;
// infinities and NaNs give "1#INF", "1#IND" or "1#QNAN" padded with ".".
// Raises none of the trapped floating-point exceptions, whatever the bit
// pattern (a signalling NaN included), and allocates nothing.
void format_fixed(float value, int width, int decimals, char* out);

}  // namespace hv::text
