#include "water/watprop.h"

#include <cmath>

#include "interp/interp.h"
#include "records/input.h"
#include "records/records.h"
#include "water/tables.h"

namespace hv {

namespace {

constexpr int N = water::rows;
constexpr int NDIM = water::rows;
constexpr int SPLINE = 3;  // INTERP mode: not-a-knot cubic spline

}  // namespace

void WATPROP(const int& KIND, const float& T, float& PV, float& NU, float& RHO) {
    // NaN is tested first: an ordered comparison with a NaN would raise the
    // invalid-operation trap instead of rejecting the temperature.
    if (std::isnan(T) || T < 1.0f || T > 40.0f) {
        records::write_format(records::Unit::console, "(///' TEMPERATURE IS OUT OF RANGE - RETURN')");
        records::pause();
        return;
    }
    const water::Table& table = KIND == FRESH ? water::fresh : water::sea;

    INTERP(N, water::temperature, table.rho, T, RHO, NDIM, SPLINE);
    // The viscosity is the spline through its column, as INTERP's mode 3 gives
    // it, but without INTERP's flat-segment rule, which would answer with the
    // row at the left end of the interval: the rule's absolute tolerance,
    // 0.00001, is larger than every viscosity step of the tables (values near
    // 1E-6 m2/s).
    interp::spline_value(N, water::temperature, table.nu, T, NU);
    INTERP(N, water::temperature, table.pv, T, PV, NDIM, SPLINE);
    PV = static_cast<float>(static_cast<double>(PV) * 1.0E6);  // MPa to Pa
}

}  // namespace hv
