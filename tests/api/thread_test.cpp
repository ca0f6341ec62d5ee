// Two threads, started before any call, so that they also race to build the
// splines: each makes a hundred thousand calls over the whole range and both
// waters, and every result must have the bits the main thread gets alone
// afterwards. Built with ThreadSanitizer by the sanitizer script.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "hidroveri/water.h"

namespace {

constexpr int calls = 100000;

// Call i: water and temperature, through 1 to 40 by thousandths.
int water_of(int i) { return i % 2 == 0 ? HIDROVERI_FRESH : HIDROVERI_SEA; }
float t_of(int i) { return static_cast<float>(1.0 + (i * 7 % 39001) / 1000.0); }

std::vector<std::uint32_t> run() {
    std::vector<std::uint32_t> out(3 * calls);
    for (int i = 0; i < calls; ++i) {
        float rho = 0, nu = 0, pv = 0;
        if (hidroveri_water_properties(water_of(i), t_of(i), &rho, &nu, &pv) != HIDROVERI_OK) rho = -1;
        out[3 * i] = std::bit_cast<std::uint32_t>(rho);
        out[3 * i + 1] = std::bit_cast<std::uint32_t>(nu);
        out[3 * i + 2] = std::bit_cast<std::uint32_t>(pv);
    }
    return out;
}

}  // namespace

int main() {
    std::vector<std::uint32_t> a, b;
    std::thread first([&a] { a = run(); });
    std::thread second([&b] { b = run(); });
    first.join();
    second.join();
    const std::vector<std::uint32_t> alone = run();
    int differing = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        if (a[i] != alone[i] || b[i] != alone[i]) {
            if (++differing <= 10) std::printf("call %d, value %d: threads differ from one thread\n", int(i / 3), int(i % 3));
        }
    }
    if (differing > 0) {
        std::printf("%d values differ\n", differing);
        return 1;
    }
    return 0;
}
