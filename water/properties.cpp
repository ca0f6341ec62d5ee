// The six table columns are splined once, on first use (a function-local
// static, which C++ initialises once even when threads race to it); every call
// then brackets T and evaluates, as WATPROP does after building its spline.
#include "water/properties.h"

#include "interp/interp.h"
#include "interp/spline.h"
#include "water/tables.h"

namespace hv::water {
namespace {

// One column's spline, in storage of its own.
struct Column {
    float tau[rows];
    float c[rows][4];

    explicit Column(const float* y) { interp::build_spline(rows, temperature, y, {tau, c}); }
    float at(int k, float t) const {
        return interp::eval_spline(tau, c, k, t);
    }
};

struct Splines {
    Column rho, nu, pv;
    explicit Splines(const Table& table) : rho(table.rho), nu(table.nu), pv(table.pv) {}
};

// Density and vapour pressure keep INTERP's flat-segment rule; the viscosity
// skips it, as WATPROP's does.
float framed(const Column& column, const float* y, int k, float t) {
    return interp::flat(y, k) ? y[k - 1] : column.at(k, t);
}

}  // namespace

Properties properties(bool fresh, float t) {
    static const Splines fresh_splines(water::fresh);
    static const Splines sea_splines(water::sea);
    const Table& table = fresh ? water::fresh : water::sea;
    const Splines& s = fresh ? fresh_splines : sea_splines;

    const int k = interp::bracket(rows, temperature, t);
    const float pv = framed(s.pv, table.pv, k, t);
    return {framed(s.rho, table.rho, k, t), s.nu.at(k, t),
            static_cast<float>(static_cast<double>(pv) * 1.0E6)};  // MPa to Pa
}

}  // namespace hv::water
