// The exact decimal expansion against the library's own fixed-notation
// conversion of the same value: every binary exponent with mantissas that
// fill, empty or cross the base-10^9 limbs, then random magnitudes.
#include "text/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

using hv::text::exact_decimal;
using hv::text::exact_decimal_room;

std::string ours(std::uint32_t m, int e) {
    char text[exact_decimal_room + 8];
    return std::string(text, exact_decimal(m, e, text));
}

// The library's text of m x 2^e, built as a float from its bits.
std::string library(std::uint32_t m, int e) {
    const std::uint32_t bits = m < 0x00800000 ? m : (static_cast<std::uint32_t>(e + 150) << 23) | (m & 0x007FFFFF);
    const double value = std::bit_cast<float>(bits);
    char text[exact_decimal_room + 8];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, e < 0 ? -e : 0).ptr);
}

TEST(ExactDecimal, SmallCases) {
    const struct {
        std::uint32_t m;
        int e;
        const char* text;
    } cases[] = {
        {0, -149, "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
        {0x00800000, -23, "1.00000000000000000000000"},
        {0x00A00000, -20, "10.00000000000000000000"},
        {0x00C00000, -24, "0.750000000000000000000000"},
        {0x00800000, 7, "1073741824"},
        {0x00FFFFFF, 104, "340282346638528859811704183484516925440"},
    };
    for (const auto& c : cases) EXPECT_EQ(ours(c.m, c.e), c.text) << c.m << " x 2^" << c.e;
}

TEST(ExactDecimal, EveryExponentAgreesWithTheLibrary) {
    // Denormals (e = -149, m below 2^23) and normals (m from 2^23 to 2^24-1).
    const std::uint32_t denormals[] = {1, 2, 3, 5, 0x00400000, 0x007FFFFF};
    for (std::uint32_t m : denormals) EXPECT_EQ(ours(m, -149), library(m, -149)) << m;
    const std::uint32_t normals[] = {0x00800000, 0x00800001, 0x00989680, 0x00BEBC20, 0x00F42400, 0x00FFFFFE, 0x00FFFFFF};
    for (int e = -149; e <= 104; ++e) {
        for (std::uint32_t m : normals) EXPECT_EQ(ours(m, e), library(m, e)) << m << " x 2^" << e;
    }
    std::mt19937 random(2011);  // a fixed start: the same values every run
    std::uniform_int_distribution<std::uint32_t> mantissa(0x00800000, 0x00FFFFFF);
    std::uniform_int_distribution<int> exponent(-149, 104);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t m = mantissa(random);
        const int e = exponent(random);
        ASSERT_EQ(ours(m, e), library(m, e)) << m << " x 2^" << e;
    }
}

}  // namespace
