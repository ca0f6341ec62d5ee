// The water properties from the table columns' splines: the rules in one
// place, for the console program (WATPROP, whose splines INTERP builds in its
// work arrays at each call) and for every other caller (the splines' pieces
// built once, with no shared state).
#pragma once

#include <cstddef>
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

// The rules, in one place. On interval k (between the rows k and k+1) each
// property is the value of the spline through its table column, except:
//   - Density and vapour pressure keep INTERP's flat-segment rule: a step below
//     its tolerance gives the row at the interval's left end, Y(k).
//   - The viscosity is the spline without that rule, which would answer with
//     the left row everywhere: the rule's absolute tolerance, 0.00001, is
//     larger than every viscosity step of the tables (values near 1E-6 m2/s).
//   - The tables hold the vapour pressure in MPa; the result is in Pa.
struct Source {
    const float* column;  // the table column the value comes from
    bool row;             // true: the value is the row column[k-1], not the spline's
};
struct Sources {
    Source rho, nu, pv;
};
inline Sources sources(Kind kind, int k) {
    const Table& table = table_of(kind);
    return {{table.rho, interp::flat(table.rho, k)}, {table.nu, false}, {table.pv, interp::flat(table.pv, k)}};
}
inline float pascals(float mpa) { return static_cast<float>(static_cast<double>(mpa) * 1.0E6); }

// The properties of `kind` at t under those rules, for 1 <= t <= 40; the caller
// rejects any other t (NaN included) first. spline(y, k, t) gives the value at
// t of the spline through the column y (one of the table's columns) on
// interval k. The console program's WATPROP calls this with the splines INTERP
// builds.
template <class Spline>
Properties properties(Kind kind, float t, const Spline& spline) {
    const int k = interp::bracket_whole(rows, t);  // the rows are the whole degrees 1..40
    const Sources s = sources(kind, k);
    const auto value = [&](const Source& source) {
        return source.row ? source.column[k - 1] : spline(source.column, k, t);
    };
    return {value(s.rho), value(s.nu), pascals(value(s.pv))};
}

// The same from the splines' pieces, built once, on first use, in storage of
// their own, the rules applied interval by interval: safe to call from any
// number of threads at once.
Properties properties(Kind kind, float t);

// The same for the n temperatures t[0..n-1], into rho[i], nu[i] and pv[i]
// (the same bits as properties(kind, t[i])); a point outside 1 to 40 (NaN
// included) gets a NaN in each. Returns the number of such points.
std::size_t properties(Kind kind, std::size_t n, const float* t, float* rho, float* nu, float* pv);

}  // namespace hv::water
