// Time of one call of the C library, through the shared library as a program
// links it: at the start of the range, in the middle, and sweeping the whole
// range (a different bracket every call); and of the array call per point.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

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

// One call for a million temperatures spread over the whole range; the time
// per call is divided by the count to give the time per point.
void library_array(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> t(n), rho(n), nu(n), pv(n);
    std::vector<unsigned char> status(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<float>(1.0 + 39.0 * double(i) / double(n));
    for (auto _ : state) {
        benchmark::DoNotOptimize(hidroveri_water_properties_array(HIDROVERI_SEA, n, t.data(), rho.data(),
                                                                  nu.data(), pv.data(), status.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(library_array)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
