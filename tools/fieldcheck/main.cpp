// fieldcheck: formats every 32-bit float pattern in the report fields F5.2,
// F7.2, F5.3, F7.5 and F20.15 and compares each field with the independent
// reference of tests/support/fixed_reference.h, on two threads.
//
//   fieldcheck            all 2^32 patterns
//   fieldcheck --step N   every N-th pattern only, to measure the rate
//   fieldcheck --time     nanoseconds per call of format_fixed in F7.2 and F20.15
//
// Exit status 0 when every field agrees, 1 otherwise.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "text/fixed_field.h"
#include "tests/support/fixed_reference.h"

namespace {

using hv::text::format_fixed;
using hv::text::max_field_width;
using Clock = std::chrono::steady_clock;

struct Field {
    int width;
    int decimals;
};
constexpr Field report_fields[] = {{5, 2}, {7, 2}, {5, 3}, {7, 5}, {20, 15}};

constexpr std::uint64_t all_patterns = std::uint64_t{1} << 32;
constexpr std::uint64_t block = std::uint64_t{1} << 16;  // patterns a thread takes at a time
constexpr int threads = 2;
constexpr int examples_kept = 10;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the whole process: on a machine shared with other work
// this, not the elapsed time, shows the cost of the calls. (The Windows
// runtime's std::clock counts elapsed time instead.)
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Shared {
    std::uint64_t step = 1;
    std::uint64_t count = 0;  // patterns to check: 0, step, 2 step, ...
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> disagreements{0};
    std::mutex lock;  // guards examples and progress output
    std::vector<std::string> examples;
    Clock::time_point start;
};

void check_range(Shared& s) {
    for (;;) {
        const std::uint64_t first = s.next.fetch_add(block);
        if (first >= s.count) return;
        const std::uint64_t last = std::min(first + block, s.count);
        std::uint64_t found = 0;
        for (std::uint64_t i = first; i < last; ++i) {
            const auto bits = static_cast<std::uint32_t>(i * s.step);
            const auto exact = hv::fixed_reference::exact_of(bits);
            const float value = std::bit_cast<float>(bits);
            for (const Field f : report_fields) {
                char got[max_field_width];
                char want[max_field_width];
                format_fixed(value, f.width, f.decimals, got);
                hv::fixed_reference::render(exact, f.width, f.decimals, want);
                if (std::memcmp(got, want, static_cast<std::size_t>(f.width)) == 0) continue;
                ++found;
                std::lock_guard guard(s.lock);
                if (s.examples.size() < examples_kept) {
                    char line[128];
                    std::snprintf(line, sizeof line, "  %08X F%d.%d: \"%.*s\", reference \"%.*s\"",
                                  static_cast<unsigned>(bits), f.width, f.decimals, f.width, got,
                                  f.width, want);
                    s.examples.emplace_back(line);
                }
            }
        }
        s.disagreements += found;
        // A line for every sixteenth of the work.
        const std::uint64_t sixteenth = s.count / 16 > block ? s.count / 16 : 0;
        if (sixteenth != 0 && first / sixteenth != last / sixteenth) {
            std::lock_guard guard(s.lock);
            std::printf("  %3d%%  %.0f s\n", static_cast<int>(last * 100 / s.count), seconds_since(s.start));
            std::fflush(stdout);
        }
    }
}

int check(std::uint64_t step) {
    Shared s;
    s.step = step;
    s.count = (all_patterns + step - 1) / step;
    s.start = Clock::now();
    const double processor_start = processor_seconds();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(check_range, std::ref(s));
    for (auto& w : workers) w.join();
    const double elapsed = seconds_since(s.start);
    const double processor = processor_seconds() - processor_start;

    std::printf("patterns checked: %llu", static_cast<unsigned long long>(s.count));
    if (step > 1) std::printf(" (every %llu-th)", static_cast<unsigned long long>(step));
    std::printf(", fields compared: %llu\n", static_cast<unsigned long long>(s.count * std::size(report_fields)));
    std::printf("disagreements: %llu\n", static_cast<unsigned long long>(s.disagreements.load()));
    for (const auto& line : s.examples) std::printf("%s\n", line.c_str());
    std::printf("elapsed: %.1f s on %d threads; processor time %.1f s, %.1f ns per pattern\n", elapsed,
                threads, processor, processor * 1e9 / static_cast<double>(s.count));
    return s.disagreements == 0 ? 0 : 1;
}

// Mean processor time of one call over a fixed set of values.
double ns_per_call(const std::vector<float>& values, Field f) {
    char out[max_field_width];
    unsigned sum = 0;
    const int rounds = 10;
    const double start = processor_seconds();
    for (int r = 0; r < rounds; ++r) {
        for (const float v : values) {
            format_fixed(v, f.width, f.decimals, out);
            sum += static_cast<unsigned char>(out[f.width - 1]);
        }
    }
    const double elapsed = processor_seconds() - start;
    if (sum == 1) std::printf(" ");  // keeps the calls from being dropped
    return elapsed * 1e9 / (static_cast<double>(values.size()) * rounds);
}

int time_calls() {
    std::mt19937 random(998);  // a fixed start: the same values every run
    const std::size_t n = 200000;
    std::vector<float> below_10000(n), below_100(n), any(n);
    std::uniform_real_distribution<float> wide(0.0f, 10000.0f), narrow(0.0f, 100.0f);
    for (std::size_t i = 0; i < n; ++i) {
        below_10000[i] = wide(random);
        below_100[i] = narrow(random);
        std::uint32_t bits;
        do {
            bits = static_cast<std::uint32_t>(random());
        } while ((bits & 0x7F800000) == 0x7F800000);
        any[i] = std::bit_cast<float>(bits);
    }
    std::printf("F7.2   values in [0, 10000):   %.1f ns per call\n", ns_per_call(below_10000, {7, 2}));
    std::printf("F7.2   any finite bit pattern: %.1f ns per call\n", ns_per_call(any, {7, 2}));
    std::printf("F20.15 values in [0, 100):     %.1f ns per call\n", ns_per_call(below_100, {20, 15}));
    std::printf("F20.15 any finite bit pattern: %.1f ns per call\n", ns_per_call(any, {20, 15}));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--time") == 0) return time_calls();
    std::uint64_t step = 1;
    if (argc == 3 && std::strcmp(argv[1], "--step") == 0) {
        step = std::strtoull(argv[2], nullptr, 10);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: fieldcheck [--step N | --time]\n");
        return 2;
    }
    if (step == 0) step = 1;
    return check(step);
}
