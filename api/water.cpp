// The C functions over water::properties: the checks of the arguments, which
// WATPROP makes on the console, become statuses.
#include "hidroveri/water.h"

#include <cmath>
#include <optional>

#include "numeric/properties.h"

namespace {

// The one mapping between the C API's water kinds and the core's.
std::optional<hv::water::Kind> kind_of(int water) {
    switch (water) {
    case HIDROVERI_FRESH:
        return hv::water::Kind::fresh;
    case HIDROVERI_SEA:
        return hv::water::Kind::sea;
    default:
        return std::nullopt;
    }
}

}  // namespace

extern "C" {

int hidroveri_water_properties(int water, float celsius, float* density, float* kinematic_viscosity,
                               float* vapour_pressure) {
    const std::optional<hv::water::Kind> kind = kind_of(water);
    if (!kind) return HIDROVERI_UNKNOWN_WATER;
    if (std::isnan(celsius)) return HIDROVERI_NOT_A_NUMBER;
    if (celsius < 1.0f || celsius > 40.0f) return HIDROVERI_OUT_OF_RANGE;

    const hv::water::Properties p = hv::water::properties(*kind, celsius);
    if (density) *density = p.rho;
    if (kinematic_viscosity) *kinematic_viscosity = p.nu;
    if (vapour_pressure) *vapour_pressure = p.pv;
    return HIDROVERI_OK;
}

const char* hidroveri_version(void) { return HIDROVERI_VERSION_STRING; }

void hidroveri_version_numbers(int* major, int* minor, int* patch) {
    if (major) *major = HIDROVERI_VERSION_MAJOR;
    if (minor) *minor = HIDROVERI_VERSION_MINOR;
    if (patch) *patch = HIDROVERI_VERSION_PATCH;
}

}  // extern "C"
