// A second, independent way to the fixed-point field Fw.d, for checking
// text/fixed_field.cpp: the value m x 2^e is scaled by a power of ten in
// multi-word integer arithmetic to its first 18 significant digits, and both
// roundings are integer divisions of that 17-digit number. No library
// conversion is used, and the costly part (exact_of) is done once per value
// for all the fields that are then laid out from it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace hv::fixed_reference {

enum class Kind { finite, infinity, indefinite, quiet_nan };

// |v| to 17 significant digits, half up on the 18th: digits x 10^(point-17)
// with digits in [10^16, 10^17), or digits == 0 for a zero.
struct Exact {
    Kind kind = Kind::finite;
    bool negative = false;
    std::uint64_t digits = 0;
    int point = 0;
};

namespace detail {

// An unsigned integer of up to 256 bits, least significant 32-bit word first;
// `size` words are in use, the ones above are 0.
struct Wide {
    std::uint32_t word[8] = {};
    int size = 1;

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t p = std::uint64_t{word[i]} * factor + carry;
            word[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0) word[size++] = static_cast<std::uint32_t>(carry);
    }
    void divide(std::uint32_t divisor) {  // rounds down
        std::uint64_t rest = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint64_t part = (rest << 32) | word[i];
            word[i] = static_cast<std::uint32_t>(part / divisor);
            rest = part % divisor;
        }
        trim();
    }
    void shift_left(int n) {
        for (; n >= 32; n -= 32) {
            std::memmove(word + 1, word, 7 * sizeof word[0]);
            word[0] = 0;
        }
        if (n > 0) {
            for (int i = 7; i > 0; --i) word[i] = (word[i] << n) | (word[i - 1] >> (32 - n));
            word[0] <<= n;
        }
        trim();
    }
    void shift_right(int n) {  // rounds down
        for (; n >= 32; n -= 32) {
            std::memmove(word, word + 1, 7 * sizeof word[0]);
            word[7] = 0;
        }
        if (n > 0) {
            for (int i = 0; i < 7; ++i) word[i] = (word[i] >> n) | (word[i + 1] << (32 - n));
            word[7] >>= n;
        }
        trim();
    }
    void trim() {
        size = 8;
        while (size > 1 && word[size - 1] == 0) --size;
    }
    std::uint64_t low64() const { return (std::uint64_t{word[1]} << 32) | word[0]; }
};

// powers<T, base, n>[i] = base^i for i <= n.
template <typename T, T base, int n>
inline constexpr auto powers = [] {
    std::array<T, n + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= n; ++i) p[i] = p[i - 1] * base;
    return p;
}();
inline constexpr auto& five_to = powers<std::uint32_t, 5, 13>;  // 5^13 < 2^32
inline constexpr auto& ten_to = powers<std::uint64_t, 10, 18>;

}  // namespace detail

inline Exact exact_of(std::uint32_t bits) {
    Exact x;
    x.negative = (bits >> 31) != 0;
    const std::uint32_t field = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (field == 0xFF) {
        x.kind = fraction == 0        ? Kind::infinity
                 : bits == 0xFFC00000 ? Kind::indefinite
                                      : Kind::quiet_nan;
        return x;
    }
    const std::uint32_t m = field == 0 ? fraction : fraction | 0x800000;
    const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
    if (m == 0) return x;

    // 2^b <= |v| < 2^(b+1), so the point is floor(b log10 2) + 1 or one more.
    // 78913 / 2^18 is log10 2 closely enough for every b a float has.
    const int b = std::bit_width(m) - 1 + e;
    int point = ((b * 78913) >> 18) + 1;

    // q = floor(|v| x 10^(18-point)): the first 18 or 19 digits.
    const int scale = 18 - point;
    detail::Wide q;
    q.word[0] = m;
    if (scale >= 0) {
        // m x 5^scale x 2^(e+scale)
        int five = scale;
        for (; five >= 13; five -= 13) q.multiply(detail::five_to[13]);
        q.multiply(detail::five_to[five]);
        if (e + scale >= 0) {
            q.shift_left(e + scale);
        } else {
            q.shift_right(-(e + scale));
        }
    } else {
        q.shift_left(e);  // |v| >= 10^17 is an integer
        int ten = -scale;
        for (; ten >= 9; ten -= 9) q.divide(1000000000);
        q.divide(static_cast<std::uint32_t>(detail::ten_to[ten]));
    }
    std::uint64_t first = q.low64();
    if (first >= detail::ten_to[18]) {
        first /= 10;
        ++point;
    }
    std::uint64_t digits = first / 10 + (first % 10 >= 5 ? 1 : 0);
    if (digits == detail::ten_to[17]) {
        digits /= 10;
        ++point;
    }
    x.digits = digits;
    x.point = point;
    return x;
}

// Lays out the field of `width` characters with `decimals` fraction digits.
inline void render(const Exact& x, int width, int decimals, char* out) {
    const char* special = x.kind == Kind::infinity     ? "1#INF"
                          : x.kind == Kind::indefinite ? "1#IND"
                          : x.kind == Kind::quiet_nan  ? "1#QNAN"
                                                       : nullptr;
    if (special != nullptr) {
        const int n = static_cast<int>(std::strlen(special));
        for (int i = 0; i < width; ++i) out[i] = i < n ? special[i] : '.';
        return;
    }

    // The field shows round(value / 10^unit) x 10^unit: unit = -decimals
    // while at most 7 digits reach the field, else the 7th significant digit.
    const int reach = x.point + decimals;
    std::uint64_t shown = 0;
    int unit = -decimals;
    if (x.digits != 0 && reach >= 0) {
        if (reach > 7) unit = x.point - 7;
        const std::uint64_t power = detail::ten_to[17 + unit - x.point];  // 10^10 to 10^17
        shown = (x.digits + power / 2) / power;
    }

    // The text is: sign, the integer part of shown x 10^unit, ".", decimals
    // digits; "0." when it would hold no digit at all.
    char digit[20];  // digit[i] is the digit for 10^i in shown
    int n = 0;
    for (std::uint64_t rest = shown; rest != 0; rest /= 10) digit[n++] = static_cast<char>('0' + rest % 10);
    const bool sign = x.negative && shown != 0;
    const int integer_digits = std::max(n + unit, 0);
    const bool lone_zero = integer_digits == 0 && decimals == 0;
    const int length = (sign ? 1 : 0) + integer_digits + (lone_zero ? 1 : 0) + 1 + decimals;
    if (length > width) {
        std::memset(out, '*', static_cast<std::size_t>(width));
        return;
    }

    // shown x 10^unit written out with decimals digits after the point: the
    // digit for 10^p is digit p - unit of shown (0 outside it).
    char* c = out;
    for (int i = length; i < width; ++i) *c++ = ' ';
    if (sign) *c++ = '-';
    if (lone_zero) *c++ = '0';
    for (int p = integer_digits - 1; p >= -decimals; --p) {
        if (p == -1) *c++ = '.';
        const int i = p - unit;
        *c++ = i >= 0 && i < n ? digit[i] : '0';
    }
    if (decimals == 0) *c++ = '.';
}

}  // namespace hv::fixed_reference
