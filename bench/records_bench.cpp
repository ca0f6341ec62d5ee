// Time of one fixed-point field, and of one free-form read of a temperature
// line (on the scripted platform, so that no system call is timed).
#include <benchmark/benchmark.h>

#include <string>

#include "text/fixed_field.h"
#include "records/input.h"
#include "records/records.h"
#include "tests/support/fake_platform.h"

namespace {

void fixed_field(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int decimals = static_cast<int>(state.range(1));
    float value = 998.102661f;
    char out[hv::text::max_field_width];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        hv::text::format_fixed(value, width, decimals, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(fixed_field)->ArgNames({"w", "d"})->Args({7, 2})->Args({5, 3})->Args({20, 15});

void free_form_read(benchmark::State& state) {
    const std::string line = state.range(0) == 0 ? "20.5\n" : " 2.05E1, 30\n";
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += line;
    hv::fake::reset();
    hv::records::start();
    float t = 0.0f;
    for (auto _ : state) {
        if (hv::fake::state().reads.empty()) {  // refilled once per 1000 reads
            state.PauseTiming();
            hv::fake::set_pipe_input(lines);
            state.ResumeTiming();
        }
        hv::records::read_real(t);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(free_form_read)->ArgName("line")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
