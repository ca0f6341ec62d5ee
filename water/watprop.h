// Properties of fresh water and of 3.5 % seawater from 1 to 40 degrees Celsius.
#pragma once

namespace hv {

// The water kinds: FRESH is fresh water; every other KIND, SEA among them, is
// 3.5 % seawater.
inline constexpr int FRESH = 1;
inline constexpr int SEA = 0;

// KIND FRESH is fresh water, any other value seawater. For 1 <= T <= 40 stores the
// vapour pressure PV (Pa), the kinematic viscosity NU (m2/s) and the density
// RHO (kg/m3). Any other T (NaN included) is reported on the console, followed
// by a pause, and the outputs are left untouched.
void WATPROP(const int& KIND, const float& T, float& PV, float& NU, float& RHO);

}  // namespace hv
