// The C library against WATPROP: the same bits at every hundredth of a degree,
// the failure statuses with their outputs untouched, and the version.
#include "hidroveri/water.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "records/records.h"
#include "tests/support/fake_platform.h"
#include "water/watprop.h"

namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Every temperature 1.00, 1.01, ..., 40.00 (whole degrees and both ends
// exactly), both waters: one failure line per differing row, nothing else.
TEST(Library, SameBitsAsTheReport) {
    hv::fake::reset();
    hv::records::start();
    int rows = 0, differing = 0;
    for (int hundredths = 100; hundredths <= 4000; ++hundredths) {
        const float t = static_cast<float>(hundredths / 100.0);
        for (const auto& [water, kind] : {std::pair{int(HIDROVERI_FRESH), 1}, std::pair{int(HIDROVERI_SEA), 0}}) {
            float pv = 0, nu = 0, rho = 0;
            hv::WATPROP(kind, t, pv, nu, rho);
            float lib_rho = -1, lib_nu = -1, lib_pv = -1;
            ASSERT_EQ(hidroveri_water_properties(water, t, &lib_rho, &lib_nu, &lib_pv), HIDROVERI_OK) << t;
            ++rows;
            if (bits(lib_rho) != bits(rho) || bits(lib_nu) != bits(nu) || bits(lib_pv) != bits(pv)) {
                ++differing;
                ADD_FAILURE() << "T = " << t << ", water " << water << ": library " << lib_rho << " " << lib_nu
                              << " " << lib_pv << ", report " << rho << " " << nu << " " << pv;
            }
        }
    }
    EXPECT_EQ(rows, 2 * 3901);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(hv::fake::state().out, "");
}

// Each failure: its status, and not one output written. The water is checked
// before the temperature.
TEST(Library, FailuresLeaveTheOutputsUntouched) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int water;
        float t;
        int status;
    };
    const Case cases[] = {
        {HIDROVERI_FRESH, 0.999f, HIDROVERI_OUT_OF_RANGE}, {HIDROVERI_SEA, 40.001f, HIDROVERI_OUT_OF_RANGE},
        {HIDROVERI_FRESH, -inf, HIDROVERI_OUT_OF_RANGE},   {HIDROVERI_SEA, inf, HIDROVERI_OUT_OF_RANGE},
        {HIDROVERI_FRESH, nan, HIDROVERI_NOT_A_NUMBER},    {HIDROVERI_SEA, -nan, HIDROVERI_NOT_A_NUMBER},
        {0, 20.0f, HIDROVERI_UNKNOWN_WATER},               {3, 20.0f, HIDROVERI_UNKNOWN_WATER},
        {-1, nan, HIDROVERI_UNKNOWN_WATER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "water " << c.water << ", T = " << c.t);
        float rho = 1.5f, nu = 2.5f, pv = 3.5f;
        EXPECT_EQ(hidroveri_water_properties(c.water, c.t, &rho, &nu, &pv), c.status);
        EXPECT_EQ(rho, 1.5f);
        EXPECT_EQ(nu, 2.5f);
        EXPECT_EQ(pv, 3.5f);
    }
}

// Null outputs are skipped: with any of the three left out, both waters,
// between rows, each output asked for holds the bits of a call with all three.
TEST(Library, NullOutputsAreSkipped) {
    const float t = 20.37f;
    for (const int water : {int(HIDROVERI_FRESH), int(HIDROVERI_SEA)}) {
        float all[3] = {-1, -1, -1};
        ASSERT_EQ(hidroveri_water_properties(water, t, &all[0], &all[1], &all[2]), HIDROVERI_OK);
        for (int asked = 0; asked < 7; ++asked) {  // bit i: output i is given; 7 (all three) is the reference
            SCOPED_TRACE(testing::Message() << "water " << water << ", outputs given " << asked);
            float out[3] = {-1, -1, -1};
            float* given[3];
            for (int i = 0; i < 3; ++i) given[i] = (asked >> i & 1) != 0 ? &out[i] : nullptr;
            EXPECT_EQ(hidroveri_water_properties(water, t, given[0], given[1], given[2]), HIDROVERI_OK);
            for (int i = 0; i < 3; ++i) {
                if (given[i]) {
                    EXPECT_EQ(bits(out[i]), bits(all[i])) << "output " << i;
                }
            }
        }
    }
}

TEST(Library, VersionAsTextAndNumbers) {
    int major = -1, minor = -1, patch = -1;
    hidroveri_version_numbers(&major, &minor, &patch);
    EXPECT_EQ(major, HIDROVERI_VERSION_MAJOR);
    EXPECT_EQ(minor, HIDROVERI_VERSION_MINOR);
    EXPECT_EQ(patch, HIDROVERI_VERSION_PATCH);
    EXPECT_EQ(std::string(hidroveri_version()),
              std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch));
    EXPECT_STREQ(hidroveri_version(), HIDROVERI_VERSION_STRING);
}

}  // namespace
