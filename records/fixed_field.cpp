// The fixed-point field Fw.d: exact decimal digits of the value first, then
// the two roundings (to 17 significant digits, then to what the field shows).
//
// Only integer and character work is done here: the program runs with the
// invalid, divide-by-zero and overflow traps on, and the field must be
// writable for any bit pattern, a signalling NaN included.
#include "records/fixed_field.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "records/exact_decimal.h"

namespace hv::records {
namespace {

constexpr int kept_digits = 17;  // significant digits kept of the exact value
constexpr int shown_digits = 7;  // most significant digits a field ever shows

// Adds one to the last of digits[0..count) (values 0..9), carrying to the
// left. True when the carry runs out of the first digit (all were 9); the
// digits are then all 0.
bool add_one(std::uint8_t* digits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] < 9) {
            ++digits[i];
            return false;
        }
        digits[i] = 0;
    }
    return true;
}

// "1#INF" and the NaN texts: continued with '.' up to the width, or cut.
void write_special(const char* text, int width, char* out) {
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < width; ++i) out[i] = i < length ? text[i] : '.';
}

}  // namespace

void format_fixed(float value, int width, int decimals, char* out) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    bool negative = (bits >> 31) != 0;
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased == 0xFF) {
        if ((bits & 0x007FFFFF) == 0) {
            write_special("1#INF", width, out);
        } else if (bits == 0xFFC00000) {  // the NaN that invalid operations produce
            write_special("1#IND", width, out);
        } else {
            write_special("1#QNAN", width, out);
        }
        return;
    }

    // |v| >= 2^(biased-127) >= 16^width > 10^width: more integer digits than
    // the field has room for.
    if (biased - 127 >= 4 * width) {
        std::memset(out, '*', static_cast<std::size_t>(width));
        return;
    }

    // The value is 0.D x 10^point; digits[i] is the (i+1)-th digit of D and
    // `kept` how many of them count (the rest are 0). kept == 0: zero.
    std::uint8_t digits[kept_digits + 1] = {};
    int kept = 0;
    int point = 0;

    // |v| < 2^(biased-126) <= 16^-(decimals+1): far below the last decimal,
    // even after rounding to 17 digits. This skips the digit work for the
    // tiny values that make up a large share of all floats.
    if (biased - 126 > -4 * (decimals + 1)) {
        // Exact expansion of |v|: a float is m x 2^e with an integer m, so
        // -e fraction digits hold it exactly: at most "0." and 149 digits, or
        // 39 integer digits.
        const int e = biased == 0 ? -149 : biased - 150;
        const std::uint32_t m = biased == 0 ? (bits & 0x007FFFFF) : (bits & 0x007FFFFF) | 0x00800000;
        char text[exact_decimal_room];
        char* end = exact_decimal(m, e, text);
        const char* dot = std::find(text, end, '.');
        const char* first = text;
        while (first != end && (*first == '0' || *first == '.')) ++first;
        if (first != end) {
            point = first < dot ? static_cast<int>(dot - first) : static_cast<int>(dot - first) + 1;
            // The first 18 significant digits; positions past the expansion are 0.
            int n = 0;
            for (const char* c = first; c != end && n <= kept_digits; ++c) {
                if (*c != '.') digits[n++] = static_cast<std::uint8_t>(*c - '0');
            }
            // To 17 digits, half up on the 18th. Trailing zeros need no
            // dropping: a digit past the end of D reads as 0 anyway.
            if (digits[kept_digits] >= 5 && add_one(digits, kept_digits)) {
                digits[0] = 1;
                ++point;
            }
            kept = kept_digits;
        }
    }

    // k = point + decimals digits of D reach the field; it shows at most 7.
    // Rounding to none leaves "1" (first digit 5 or more) or nothing.
    const int reach = point + decimals;
    if (kept > 0 && reach < 0) {
        kept = 0;
    } else if (kept > 0) {
        kept = std::min(shown_digits, reach);
        if (digits[kept] >= 5 && add_one(digits, kept)) {
            digits[0] = 1;  // carry out of the first digit: "1" and zeros
            kept = std::max(kept, 1);
            ++point;
        }
    }
    if (kept == 0) {
        negative = false;  // no nonzero digit is shown: no sign
        point = 0;
    }

    // Text: sign, integer digits, ".", fraction digits; d = 0 with no digit
    // at all gives "0.". Digit i of D (from 0) stands for 10^(point-1-i).
    const int integer_digits = point > 0 ? point : 0;
    const bool lone_zero = integer_digits == 0 && decimals == 0;
    const int length = (negative ? 1 : 0) + integer_digits + 1 + decimals + (lone_zero ? 1 : 0);
    if (length > width) {
        std::memset(out, '*', static_cast<std::size_t>(width));
        return;
    }
    char* c = out;
    for (int i = length; i < width; ++i) *c++ = ' ';
    if (negative) *c++ = '-';
    if (lone_zero) *c++ = '0';
    for (int i = 0; i < integer_digits; ++i) *c++ = static_cast<char>('0' + (i < kept ? digits[i] : 0));
    *c++ = '.';
    for (int j = 0; j < decimals; ++j) {
        const int i = point + j;
        *c++ = static_cast<char>('0' + (i >= 0 && i < kept ? digits[i] : 0));
    }
}

}  // namespace hv::records
