// web/shortest.h, which stands in for std::to_chars of a float in the
// WebAssembly build, against the C++ library's own to_chars: a spread of bit
// patterns over the whole range, every power of two (where the floats below
// lie closer than those above) with its neighbours, and the floats around the
// values the page shows. Prints the count; exits 1 at the first difference.
//   shortest_test [STRIDE]   every STRIDE-th bit pattern (default 9973; 1 takes
//                            every float, for a long run by hand)
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "web/shortest.h"

namespace {

long checked = 0;

bool same(float value) {
    char buffer[64];
    const std::string expected(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    const std::string actual = hv::web::shortest_text(value);
    ++checked;
    if (actual == expected) return true;
    std::printf("shortest_test: %08x: %s, to_chars %s\n", std::bit_cast<std::uint32_t>(value), actual.c_str(),
                expected.c_str());
    return false;
}

bool around(std::uint32_t bits, int count) {
    for (std::int64_t b = std::int64_t(bits) - count; b <= std::int64_t(bits) + count; ++b) {
        if (b >= 0 && b <= 0xffffffff && !same(std::bit_cast<float>(std::uint32_t(b)))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t stride = argc > 1 ? std::stoull(argv[1]) : 9973;
    for (std::uint64_t bits = 0; bits <= 0xffffffff; bits += stride) {
        if (!same(std::bit_cast<float>(std::uint32_t(bits)))) return 1;
    }
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        if (!around(exponent << 23, 3) || !around(0x80000000u | exponent << 23, 1)) return 1;
    }
    for (const float value : {1.0f, 9.795e-07f, 1.0263e-06f, 997.9955f, 1024.5421f, 2488.2002f, 40.0f, 1e10f}) {
        if (!around(std::bit_cast<std::uint32_t>(value), 2000)) return 1;
    }
    std::printf("shortest_test: %ld floats, each as to_chars writes it\n", checked);
    return 0;
}
