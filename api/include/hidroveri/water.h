/* The water properties of the hidroveri report, for other programs: density,
 * kinematic viscosity and saturation vapour pressure of fresh water and of
 * 3.5 % seawater from 1 to 40 degrees Celsius, the same float values, to the
 * bit, as the console program's report.
 *
 * Every function is reentrant and thread-safe, prints nothing, never waits for
 * input and never ends the process. */
#ifndef HIDROVERI_WATER_H
#define HIDROVERI_WATER_H

#include <hidroveri/version.h>
#include <stddef.h>

/* Programs linked with the static library define HIDROVERI_STATIC (the CMake
 * target and pkg-config --static do it for them). */
#if defined(HIDROVERI_STATIC)
#define HIDROVERI_API
#elif defined(_WIN32)
#ifdef HIDROVERI_BUILDING
#define HIDROVERI_API __declspec(dllexport)
#else
#define HIDROVERI_API __declspec(dllimport)
#endif
#else
#define HIDROVERI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The water kinds. */
enum {
    HIDROVERI_FRESH = 1, /* fresh water */
    HIDROVERI_SEA = 2    /* seawater of 3.5 % salinity */
};

/* What hidroveri_water_properties returns, and each point's status in
 * hidroveri_water_properties_array. */
enum {
    HIDROVERI_OK = 0,
    HIDROVERI_OUT_OF_RANGE = 1,  /* the temperature is below 1 or above 40 */
    HIDROVERI_NOT_A_NUMBER = 2,  /* the temperature is a NaN */
    HIDROVERI_UNKNOWN_WATER = 3  /* water is neither HIDROVERI_FRESH nor HIDROVERI_SEA */
};

/* Stores the properties of `water` at `celsius` degrees (1 to 40 inclusive):
 * the density in kg/m3, the kinematic viscosity in m2/s and the saturation
 * vapour pressure in Pa. A null output pointer is skipped. Returns
 * HIDROVERI_OK, or one of the failure statuses, checked in the order unknown
 * water, not a number, out of range; on failure no output is written. */
HIDROVERI_API int hidroveri_water_properties(int water, float celsius, float* density,
                                                float* kinematic_viscosity, float* vapour_pressure);

/* hidroveri_water_properties for `count` temperatures in one call: for each
 * i below count, the properties at celsius[i] go to density[i],
 * kinematic_viscosity[i] and vapour_pressure[i] (the same floats, to the bit,
 * as hidroveri_water_properties gives for that temperature) and its status to
 * status[i]. A point that fails gets a NaN in each of the three outputs; the
 * other points are computed all the same. A null output pointer, status
 * included, is skipped. Returns the number of points that failed: 0 when
 * every point succeeded, count for an unknown water. The arrays may not
 * overlap. */
HIDROVERI_API size_t hidroveri_water_properties_array(int water, size_t count, const float* celsius,
                                                      float* density, float* kinematic_viscosity,
                                                      float* vapour_pressure, unsigned char* status);

/* The library's version, "1.0.0" for example; static storage. */
HIDROVERI_API const char* hidroveri_version(void);

/* The library's version as numbers; a null pointer is skipped. */
HIDROVERI_API void hidroveri_version_numbers(int* major, int* minor, int* patch);

#ifdef __cplusplus
}
#endif

#endif
