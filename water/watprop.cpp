#include "water/watprop.h"

#include <cmath>

#include "interp/interp.h"
#include "numeric/properties.h"
#include "records/input.h"
#include "records/records.h"

namespace hv {

void WATPROP(const int& KIND, const float& T, float& PV, float& NU, float& RHO) {
    // NaN is tested first: an ordered comparison with a NaN would raise the
    // invalid-operation trap instead of rejecting the temperature.
    if (std::isnan(T) || T < 1.0f || T > 40.0f) {
        records::write_format(records::Unit::console, "(///' TEMPERATURE IS OUT OF RANGE - RETURN')");
        records::pause();
        return;
    }
    // Each column's spline is built in INTERP's work arrays and evaluated, as
    // INTERP's mode 3 does.
    const auto spline = [](const float* y, int, float t) {
        float value = 0;
        interp::spline_value(water::rows, water::temperature, y, t, value);
        return value;
    };
    const water::Properties p = water::properties(KIND == FRESH ? water::Kind::fresh : water::Kind::sea, T, spline);
    PV = p.pv;
    NU = p.nu;
    RHO = p.rho;
}

}  // namespace hv
