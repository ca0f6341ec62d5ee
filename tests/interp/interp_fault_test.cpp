// INTERP under the real platform, where the floating-point traps are live.
// Each case runs in a child process.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "interp/interp.h"
#include "records/end.h"
#include "records/records.h"
#include "tests/support/host.h"

namespace {

using hv::INTERP;
using ::testing::ExitedWithCode;

const float X4[] = {0, 1, 2, 3};
const float Y4[] = {0, 1, 8, 27};

TEST(InterpFaultDeathTest, EqualAbscissaeEndTheRunWithM6103) {
    const float x[] = {0, 1, 1, 2};
    const float y[] = {0, 1, 2, 3};
    EXPECT_EXIT(
        {
            hv::records::start();
            float yout = 0;
            INTERP(4, x, y, 0.5f, yout, 4, 3);
        },
        ExitedWithCode(1),
        ::testing::Eq(hv::test::as_captured(
            "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n")));
}

// A NaN point is reported like any point outside the table: no comparison
// with it may trap as an invalid operation. The ordinary paths of every mode
// raise no fault either.
TEST(InterpFaultDeathTest, NoFaultOnTheOrdinaryPathsOrForANaNPoint) {
    EXPECT_EXIT(
        {
            hv::records::start();
            float yout = 0;
            for (int mode = 1; mode <= 4; ++mode) INTERP(4, X4, Y4, 1.5f, yout, 4, mode);
            INTERP(4, X4, Y4, std::numeric_limits<float>::quiet_NaN(), yout, 4, 3);
            hv::records::stop();
        },
        ExitedWithCode(0), ::testing::Eq(std::string()));
}

}  // namespace
