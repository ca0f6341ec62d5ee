// m x 2^e is the integer N = m x 2^e when e >= 0, and N / 10^-e with
// N = m x 5^-e when e < 0; N has at most 112 digits (2^24 x 5^149) and is
// held in base 10^9, least significant limb first.
#include "text/exact_decimal.h"

#include <algorithm>
#include <cstring>

namespace hv::text {

char* exact_decimal(std::uint32_t m, int e, char* out) {
    constexpr std::uint32_t base = 1000000000;
    std::uint32_t limb[13] = {m};  // m < 10^9
    int size = 1;
    // Each factor is below 2^32, so limb x factor + carry stays below 2^64.
    const auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t p = std::uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(p % base);
            carry = p / base;
        }
        for (; carry != 0; carry /= base) limb[size++] = static_cast<std::uint32_t>(carry % base);
    };
    for (int k = e; k > 0; k -= 31) multiply(std::uint32_t{1} << std::min(k, 31));
    for (int k = -e; k > 0; k -= 13) {  // 5^13 < 2^32
        std::uint32_t power = 1;
        for (int i = std::min(k, 13); i > 0; --i) power *= 5;
        multiply(power);
    }

    // The digits of N, the first limb without its leading zeros.
    char digits[13 * 9];
    char* d = digits;
    for (std::uint32_t first = limb[size - 1];; first /= 10) {
        *d++ = static_cast<char>('0' + first % 10);
        if (first < 10) break;
    }
    std::reverse(digits, d);
    for (int i = size - 2; i >= 0; --i) {
        std::uint32_t part = limb[i];
        for (int j = 8; j >= 0; --j, part /= 10) d[j] = static_cast<char>('0' + part % 10);
        d += 9;
    }

    // The point goes -e digits from the right, after a "0" and zeros when N
    // has fewer digits than that.
    const int count = static_cast<int>(d - digits);
    const int fraction = e < 0 ? -e : 0;
    const int whole = count - fraction;
    if (whole > 0) {
        out = std::copy(digits, digits + whole, out);
    } else {
        *out++ = '0';
    }
    if (fraction > 0) {
        *out++ = '.';
        if (whole < 0) {
            std::memset(out, '0', static_cast<std::size_t>(-whole));
            out += -whole;
        }
        out = std::copy(digits + std::max(whole, 0), d, out);
    }
    return out;
}

}  // namespace hv::text
