// The free-form scan of one real value: a pure function of the bytes at hand
// and the scan's own state, with no input, output or end of the run. The read
// statement (input.cpp) fills the buffer, passes over lines and takes the
// error end; this part only says what the bytes mean.
//
// The accepted syntax, by example: the bytes of one line and what a read of
// them gives (a null value leaves the variable as it was).
//
//   "20"                        -> 20
//   " 2.05E1"                   -> 20.5       blanks and tabs before a value are skipped
//   "2.05d1", "5.D-1"           -> 20.5, 0.5  exponent letter E or D, either case
//   "+20.", ".5", "-0"          -> 20, 0.5, -0
//   "20-1"                      -> 2          a bare exponent sign
//   "15-20"                     -> 1.5E-19
//   "20,5", "20 30", "20/"      -> 20         a comma, blank, tab or slash ends the value
//   "/", ",", " , 20"           -> null value
//   "2*5", "-3*7"               -> 5, 7       a repeat count gives the value once
//   "2*", "2* 5", "1*,5"        -> null value
//   "1* 5"                      -> 5          r = 1 leaves nothing pending
//   "2#101*9", "#A*9"           -> 9          a count in base 2, in base 16
//   "()", "''", "( \n )"        -> null value
//   "(20)", "'20'", "'2''0'"    -> F6504      a value in parentheses or quotes
//   "abc", "20a", "20.5.1"      -> F6103      not a number of the accepted form
//   "1.5E", "1e+", "--1"        -> F6103
//   521 digits                  -> F6103      beyond the 520 characters of value room
//   "1E39", "3.4028235E38"      -> F6104      beyond the largest 32-bit real
//   "1E400", "1.8E308"          -> F6102      beyond the double range
//   "1e-400", "1e-50"           -> 0          too small for a 32-bit real
//   "3.402823466385289E38"      -> 3.40282347E38, the largest 32-bit real
//   "2147483648*5"              -> F6100      count beyond the 32-bit integers
//   "2#2*5", "a*5"              -> F6101      not a digit of the count's base
//   "2#1#1*5"                   -> F6302      a second "#"
//   "1#1*5", "37#1*5"           -> F6303      base outside 2 to 36
//   "0*5", "*5"                 -> F6502      a count of zero
//   "2*3*4"                     -> F6503      a second asterisk
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/failure.h"

namespace hv::text {

// Characters of one value text.
inline constexpr std::size_t value_room = 520;

// Where the scan of one value stands between two calls. A fresh object starts
// a read statement; nothing of it outlives the statement.
struct ValueScan {
    enum class Mode { plain, parentheses, quotes };

    char text[value_room];  // the value text collected, [0, size)
    std::size_t size = 0;
    std::int64_t pending = 0;  // repetitions still to give out after "r*"
    Mode mode = Mode::plain;
    char mark = 0;           // the quotation mark of quote mode
    bool mark_met = false;   // quote mode met its mark; the next character decides
    bool ended_at_line_end = false;  // a line end ended the value
};

// What one call of scan_value found.
enum class ScanStatus {
    value,       // the value ended and converted: ScanResult::value
    null_value,  // the value ended with nothing collected
    failure,     // the read fails: ScanResult::failure
    line_end,    // a line end was taken: the rest of the line is to be passed
                 // over, then the scan goes on with the next call
    needs_fill,  // every byte was taken and the value goes on
};

struct ScanResult {
    ScanStatus status;
    std::size_t consumed = 0;  // bytes taken from the front of the input
    float value = 0;
    Failure failure = Failure::not_a_number;
    bool lf = false;  // line_end: the line end taken was the LF itself
};

// Scans `bytes` on from where `scan` stands. After line_end the rest of the
// line is passed over before the next call; after needs_fill the next call
// has the next bytes of the input.
ScanResult scan_value(ValueScan& scan, std::string_view bytes);

// The characters before an asterisk as an integer: [sign] digits, or
// [sign] [base] "#" digits of that base (no base: 16). Nothing at all is 0.
std::optional<Failure> repeat_count(std::string_view text, std::int64_t& count);

// The value text as a 32-bit real: [sign] digits with at most one point (at
// least one digit), then optionally an exponent, E, e, D or d with an optional
// sign or a bare sign, followed by digits.
std::optional<Failure> convert_real(std::string_view text, float& value);

}  // namespace hv::text
