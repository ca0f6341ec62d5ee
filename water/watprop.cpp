#include "water/watprop.h"

#include <cmath>

#include "interp/interp.h"
#include "interp/spline.h"
#include "records/input.h"
#include "records/records.h"
#include "water/tables.h"

namespace hv {

namespace {

constexpr int FRESH = 1;
constexpr int N = water::rows;
constexpr int NDIM = water::rows;
constexpr int SPLINE = 3;  // INTERP mode: not-a-knot cubic spline

// The viscosity at T: the spline through the viscosity column, evaluated in
// the interval that brackets T, as INTERP's mode 3 does. INTERP itself is not
// used here because its flat-segment rule would answer with the row at the
// left end of the interval: its absolute tolerance, 0.00001, is larger than
// every viscosity step of the tables (values near 1E-6 m2/s).
float viscosity(const float* nu, float t) {
    const int k = interp::bracket(N, water::temperature, t);
    interp::build_spline(N, water::temperature, nu);
    return interp::eval_spline(k, t);
}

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
    NU = viscosity(table.nu, T);
    INTERP(N, water::temperature, table.pv, T, PV, NDIM, SPLINE);
    PV = static_cast<float>(static_cast<double>(PV) * 1.0E6);  // MPa to Pa
}

}  // namespace hv
