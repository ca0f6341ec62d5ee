// The water properties from the table columns' splines: the rules in one
// place, for the console program (WATPROP, whose splines INTERP builds in its
// work arrays at each call) and for every other caller (splines built once per
// column, with no shared state).
#pragma once

#include <cstdint>

#include "numeric/bracket.h"
#include "numeric/tables.h"

namespace hv::water {

// The water kinds.
enum class Kind : std::uint8_t { fresh, sea };

struct Properties {
    float rho;  // density, kg/m3
    float nu;   // kinematic viscosity, m2/s
    float pv;   // saturation vapour pressure, Pa
};

inline const Table& table_of(Kind kind) { return kind == Kind::fresh ? fresh : sea; }

// The properties of `kind` at t, for 1 <= t <= 40; the caller rejects any other
// t (NaN included) first. spline(y, k, t) gives the value at t of the spline
// through the column y (one of the table's columns) on interval k.
//   - Density and vapour pressure keep INTERP's flat-segment rule: a step below
//     its tolerance gives the row at the interval's left end.
//   - The viscosity is the spline without that rule, which would answer with
//     the left row everywhere: the rule's absolute tolerance, 0.00001, is
//     larger than every viscosity step of the tables (values near 1E-6 m2/s).
//   - The tables hold the vapour pressure in MPa; the result is in Pa.
template <class Spline>
Properties properties(Kind kind, float t, const Spline& spline) {
    const Table& table = table_of(kind);
    const int k = interp::bracket(rows, temperature, t);
    const auto framed = [&](const float* y) { return interp::flat(y, k) ? y[k - 1] : spline(y, k, t); };
    const float rho = framed(table.rho);
    const float nu = spline(table.nu, k, t);
    const float pv = framed(table.pv);
    return {rho, nu, static_cast<float>(static_cast<double>(pv) * 1.0E6)};  // MPa to Pa
}

// The same from splines built once, on first use, in storage of their own:
// safe to call from any number of threads at once.
Properties properties(Kind kind, float t);

}  // namespace hv::water
