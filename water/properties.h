// The water properties for callers other than the report: the same values as
// WATPROP, to the bit, from splines built once, with no console, no pause and
// no shared work arrays. Safe to call from any number of threads at once.
#pragma once

namespace hv::water {

struct Properties {
    float rho;  // density, kg/m3
    float nu;   // kinematic viscosity, m2/s
    float pv;   // saturation vapour pressure, Pa
};

// The properties of fresh water (fresh) or 3.5 % seawater at t, for
// 1 <= t <= 40; the caller rejects any other t (NaN included) first.
Properties properties(bool fresh, float t);

}  // namespace hv::water
