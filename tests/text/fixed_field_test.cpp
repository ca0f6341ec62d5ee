// The fixed-point field Fw.d: tables of fields grouped by how the rounding
// goes, then a cross-check against the independent reference in
// tests/support/fixed_reference.h over floats packed around the rounding
// boundaries of the fields the report uses.
#include "text/fixed_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/fixed_reference.h"

namespace {

using hv::text::format_fixed;
using hv::text::max_field_width;

struct Case {
    float value;
    int width;
    int decimals;
    const char* text;
};

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The field as a string; also checks that nothing is written past the width.
std::string field(float value, int width, int decimals) {
    char out[max_field_width + 8];
    std::memset(out, '#', sizeof out);
    format_fixed(value, width, decimals, out);
    for (std::size_t i = static_cast<std::size_t>(width); i < sizeof out; ++i) {
        EXPECT_EQ(out[i], '#') << "written past the width of F" << width << '.' << decimals;
    }
    return std::string(out, static_cast<std::size_t>(width));
}

void expect_fields(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(field(c.value, c.width, c.decimals), c.text)
            << "F" << c.width << '.' << c.decimals << " of " << std::hexfloat << c.value;
    }
}

TEST(FixedField, ReportExamples) {
    expect_fields({
        {998.2072f, 7, 2, " 998.21"},
        {1024.81f, 7, 2, "1024.81"},
        {7384.9f, 7, 2, "7384.90"},
        {0.0f, 7, 2, "    .00"},
        {1.0034f, 5, 3, "1.003"},
        {0.6527f, 5, 3, " .653"},  // no zero before the point, though it would fit
        {0.0f, 5, 3, " .000"},
        {0.9795f, 5, 3, " .979"},  // held as 0.979499995...
        {9.80665f, 7, 5, "9.80665"},
        {20.5f, 5, 2, "20.50"},
        {5.0f, 5, 2, " 5.00"},
        {1.5f, 5, 2, " 1.50"},
        {-9.99f, 5, 2, "-9.99"},
        {0.996f, 5, 2, " 1.00"},
        {9.996f, 5, 2, "10.00"},
        {-10.0f, 5, 2, "*****"},
        {100.0f, 5, 2, "*****"},
        {99.995f, 5, 2, "*****"},
        {2.125f, 5, 2, " 2.13"},
        {-2.125f, 5, 2, "-2.13"},
        {-0.004f, 5, 2, "  .00"},
        {-0.0004f, 5, 2, "  .00"},
        {-0.006f, 5, 2, " -.01"},
        {1.0f, 20, 15, "   1.000000000000000"},
        {20.5f, 20, 15, "  20.500000000000000"},
        {23.7f, 20, 15, "  23.700000000000000"},
        {0.1f, 20, 15, "    .100000000000000"},
        {std::numeric_limits<float>::infinity(), 7, 2, "1#INF.."},
        {std::numeric_limits<float>::infinity(), 5, 2, "1#INF"},
    });
}

TEST(FixedField, CarryIntoANewDigit) {
    expect_fields({
        {0.9996f, 5, 3, "1.000"},
        {99.996f, 7, 2, " 100.00"},
        {0.0099999998f, 5, 2, "  .01"},
        {0.0099999998f, 20, 15, "    .010000000000000"},  // 0.00999999977: seven 9s, then 7
        {1e-9f, 20, 15, "    .000000001000000"},          // 0.999999971e-9
        {0.99999994f, 20, 15, "    .999999900000000"},    // just below 1, but the 8th digit is 4
        {9.999996f, 7, 5, "*******"},                      // the carry makes it 10.00000
        {0.5f, 5, 0, "   1."},                             // no digit reaches the field; 5 rounds up
        {-0.6f, 5, 0, "  -1."},
    });
}

TEST(FixedField, ExactHalfRoundsAwayFromZero) {
    expect_fields({
        {0.125f, 5, 2, "  .13"},
        {-0.125f, 5, 2, " -.13"},
        {2.5f, 5, 0, "   3."},  // half up, not to even
        {-0.5f, 5, 0, "  -1."},
        {0.0625f, 5, 3, " .063"},
        {0.015625f, 7, 5, " .01563"},
        {1234.5625f, 20, 15, "1234.563000000000000"},  // the tie is on the 8th significant digit
    });
}

TEST(FixedField, HalfwayDecimalsGoByTheHeldValue) {
    expect_fields({
        {2.675f, 5, 2, " 2.67"},   // 2.67499995
        {1.015f, 5, 2, " 1.01"},   // 1.01499999
        {1.115f, 5, 2, " 1.12"},   // 1.11500001
        {0.025f, 5, 2, "  .03"},   // 0.0250000004
        {-9.995f, 5, 2, "-9.99"},  // -9.99499989: stays in the field
        {1.0005f, 5, 3, "1.000"},  // 1.00049996
        {9.99995f, 7, 5, "9.99995"},
    });
}

TEST(FixedField, RoundsToZeroWithoutSign) {
    expect_fields({
        {-0.0f, 5, 2, "  .00"},
        {-0.005f, 5, 2, "  .00"},  // -0.00499999989
        {-0.0049f, 5, 2, "  .00"},
        {-0.0005f, 5, 3, "-.001"},  // -0.000500000024
        {-0.4f, 5, 0, "   0."},     // d = 0 and no digit: "0."
        {0.0f, 2, 0, "0."},
        {from_bits(0x80000001), 20, 15, "    .000000000000000"},  // smallest denormal
        {-4e-16f, 20, 15, "    .000000000000000"},
        {5e-16f, 20, 15, "    .000000000000001"},  // 5.00000002e-16
        {-6e-16f, 20, 15, "   -.000000000000001"},
        {4.9999999e-6f, 7, 5, " .00000"},
    });
}

TEST(FixedField, FieldFullOrOverflowing) {
    expect_fields({
        {99.99f, 5, 2, "99.99"},
        {-9.996f, 5, 2, "*****"},  // -10.00 has six characters
        {9999.99f, 7, 2, "9999.99"},
        {9999.995f, 7, 2, "*******"},
        {-999.99f, 7, 2, "-999.99"},
        {-999.996f, 7, 2, "*******"},
        {9999.0f, 20, 15, "9999.000000000000000"},
        {-999.0f, 20, 15, "-999.000000000000000"},
        {10000.0f, 20, 15, "********************"},
        {-1000.0f, 20, 15, "********************"},
        {std::numeric_limits<float>::max(), 20, 15, "********************"},
        {std::numeric_limits<float>::max(), 40, 0, "340282300000000000000000000000000000000."},
        {-std::numeric_limits<float>::max(), 40, 0, "****************************************"},
        {5.0f, 1, 0, "*"},
        {0.0f, 1, 0, "*"},  // "0." needs two
        {0.04f, 2, 1, ".0"},
    });
}

TEST(FixedField, SevenSignificantDigitsAtMost) {
    expect_fields({
        {1.0f / 3.0f, 20, 15, "    .333333300000000"},
        {3.1415927f, 20, 15, "   3.141593000000000"},
        {9.80665f, 20, 15, "   9.806650000000000"},
        {998.2072f, 20, 15, " 998.207200000000000"},
        {16777216.0f, 20, 10, " 16777220.0000000000"},
    });
}

TEST(FixedField, InfinitiesAndNaNs) {
    const float inf = std::numeric_limits<float>::infinity();
    expect_fields({
        {-inf, 7, 2, "1#INF.."},  // no sign
        {inf, 3, 2, "1#I"},
        {from_bits(0xFFC00000), 7, 2, "1#IND.."},  // what an invalid operation gives
        {from_bits(0x7FC00000), 7, 2, "1#QNAN."},  // the same without the sign bit
        {from_bits(0xFFC00001), 7, 2, "1#QNAN."},
        {from_bits(0x7F800001), 20, 15, "1#QNAN.............."},  // signalling
        {from_bits(0xFF800001), 5, 2, "1#QNA"},
    });
}

// The run has the invalid, divide-by-zero and overflow traps on: the field of
// any value must raise none of these.
TEST(FixedField, RaisesNoTrappedFloatingPointFlag) {
    const std::uint32_t patterns[] = {0x7F800001, 0xFFC00000, 0x7FC00000, 0x7F800000, 0xFF800000,
                                      0x7F7FFFFF, 0xFF7FFFFF, 0x00000001, 0x80000001, 0x007FFFFF,
                                      0x3F800000, 0xC1200000, 0x00000000};
    std::feclearexcept(FE_ALL_EXCEPT);
    char out[max_field_width];
    for (const std::uint32_t bits : patterns) {
        format_fixed(from_bits(bits), 20, 15, out);
        format_fixed(from_bits(bits), 40, 40, out);
        format_fixed(from_bits(bits), 5, 2, out);
    }
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

// ---- Cross-check against the reference -------------------------------------

struct Field {
    int width;
    int decimals;
};
constexpr Field report_fields[] = {{5, 2}, {7, 2}, {5, 3}, {7, 5}, {20, 15}};

// Compares the formatter with the reference in every report field for each
// pattern; returns the number of disagreements and reports the first few.
int disagreements(const std::vector<std::uint32_t>& patterns) {
    int count = 0;
    for (const std::uint32_t bits : patterns) {
        const auto exact = hv::fixed_reference::exact_of(bits);
        for (const Field f : report_fields) {
            char got[max_field_width];
            char want[max_field_width];
            format_fixed(from_bits(bits), f.width, f.decimals, got);
            hv::fixed_reference::render(exact, f.width, f.decimals, want);
            if (std::memcmp(got, want, static_cast<std::size_t>(f.width)) != 0 && ++count <= 10) {
                ADD_FAILURE() << "F" << f.width << '.' << f.decimals << " of bits " << std::hex
                              << bits << ": \"" << std::string(got, f.width) << "\", reference \""
                              << std::string(want, f.width) << '"';
            }
        }
    }
    return count;
}

// The float nearest to (n + 1/2) x 10^unit and two floats either side of it,
// with both signs.
void add_around_half(std::vector<std::uint32_t>& patterns, std::uint64_t n, int unit) {
    char text[40];
    std::snprintf(text, sizeof text, "%" PRIu64 "5e%d", n, unit - 1);
    const std::uint32_t nearest = std::bit_cast<std::uint32_t>(std::strtof(text, nullptr));
    for (std::uint32_t b = nearest - 2; b != nearest + 3; ++b) {
        patterns.push_back(b);
        patterns.push_back(b | 0x80000000);
    }
}

// Rounding boundaries at the unit 10^unit for shown numbers n up to `top`:
// all of them when there are few, else the ones where a carry starts a new
// digit and a fixed random choice of the rest.
void add_boundaries(std::vector<std::uint32_t>& patterns, std::mt19937_64& random, int unit,
                    std::uint64_t bottom, std::uint64_t top) {
    if (top - bottom <= 10000) {
        for (std::uint64_t n = bottom; n < top; ++n) add_around_half(patterns, n, unit);
        return;
    }
    for (std::uint64_t nines = 9; nines < top; nines = nines * 10 + 9) {
        if (nines >= bottom) add_around_half(patterns, nines, unit);
    }
    std::uniform_int_distribution<std::uint64_t> pick(bottom, top - 1);
    for (int i = 0; i < 10000; ++i) add_around_half(patterns, pick(random), unit);
}

TEST(FixedFieldCrossCheck, AroundEveryRoundingBoundaryOfTheReportFields) {
    std::mt19937_64 random(20110);  // a fixed start: the same floats every run
    std::vector<std::uint32_t> patterns;
    for (const Field f : report_fields) {
        // Shown to the last decimal: values with up to 7 digits reaching the
        // field, and more integer digits than fit, to reach the asterisks.
        const int integer_room = f.width - f.decimals;
        std::uint64_t top = 1;
        for (int i = 0; i < std::min(f.decimals + integer_room, 7); ++i) top *= 10;
        add_boundaries(patterns, random, -f.decimals, 0, top);
        // Shown to 7 significant digits: the last one sets the unit.
        for (int point = 7 - f.decimals + 1; point <= integer_room; ++point) {
            add_boundaries(patterns, random, point - 7, 1000000, 10000000);
        }
    }
    // Half a unit, where a field goes from nothing shown to a last digit 1,
    // for every number of decimals down to the denormals.
    for (int unit = -45; unit <= -3; ++unit) add_around_half(patterns, 0, unit);

    RecordProperty("floats", static_cast<int>(patterns.size()));
    EXPECT_GT(patterns.size(), 1000000u);
    EXPECT_EQ(disagreements(patterns), 0) << "of " << patterns.size() << " floats";
}

TEST(FixedFieldCrossCheck, RandomBitPatterns) {
    std::mt19937 random(7384);  // a fixed start: the same patterns every run
    std::vector<std::uint32_t> patterns(500000);
    for (auto& p : patterns) p = static_cast<std::uint32_t>(random());
    EXPECT_EQ(disagreements(patterns), 0);
}

TEST(FixedFieldCrossCheck, ZerosDenormalsAndSpecialValues) {
    std::vector<std::uint32_t> patterns;
    for (std::uint32_t low : {0u, 1u, 2u, 3u, 0x12345u, 0x3FFFFFu, 0x400000u, 0x7FFFFEu, 0x7FFFFFu}) {
        for (std::uint32_t high : {0x00000000u, 0x7F800000u, 0x80000000u, 0xFF800000u}) {
            patterns.push_back(high | low);
            patterns.push_back(high | (0x7FFFFF - low));
        }
    }
    patterns.push_back(0x00800000);  // smallest normal
    patterns.push_back(0x7F7FFFFF);  // largest finite
    EXPECT_EQ(disagreements(patterns), 0);
}

}  // namespace
