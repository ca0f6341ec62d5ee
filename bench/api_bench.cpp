// Time of one call of the C library, through the shared library as a program
// links it: at the start of the range, in the middle, and sweeping the whole
// range (a different bracket every call).
#include <benchmark/benchmark.h>

#include "hidroveri/water.h"

namespace {

void library_call(benchmark::State& state) {
    const int water = static_cast<int>(state.range(0));
    float t = static_cast<float>(state.range(1)) + 0.5f;
    float rho = 0.0f, nu = 0.0f, pv = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(hidroveri_water_properties(water, t, &rho, &nu, &pv));
        benchmark::DoNotOptimize(rho);
        benchmark::DoNotOptimize(nu);
        benchmark::DoNotOptimize(pv);
    }
}
BENCHMARK(library_call)->ArgNames({"water", "t"})->Args({HIDROVERI_FRESH, 1})->Args({HIDROVERI_FRESH, 20})
    ->Args({HIDROVERI_SEA, 20})->Args({HIDROVERI_SEA, 39});

void library_sweep(benchmark::State& state) {
    float rho = 0.0f, nu = 0.0f, pv = 0.0f;
    int i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(1.0 + (i % 3901) / 100.0);
        benchmark::DoNotOptimize(hidroveri_water_properties(i % 2 + 1, t, &rho, &nu, &pv));
        benchmark::DoNotOptimize(rho);
        ++i;
    }
}
BENCHMARK(library_sweep);

}  // namespace

BENCHMARK_MAIN();
