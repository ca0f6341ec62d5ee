// The shortest text that reads back to the same float, laid out as
// std::to_chars(first, last, float) lays it out: the digits of the shortest
// decimal nearest the value, in fixed notation when that is not longer than
// scientific notation ("998.2072", "1.0034984e-06"). For the C++ library of
// Emscripten 3.1.6, which lacks that to_chars; compared with the real one by
// web/test/shortest_test.cpp.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hv::web {

inline std::string shortest_text(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    const float magnitude = std::fabs(value);

    // The nearest decimal of p significant digits, for p = 1, 2, ...: the
    // first that reads back to the value. Where the value is a power of two
    // the floats below lie closer than those above, so the next decimal above
    // may read back when the nearest one, below, does not.
    char buffer[32];
    long long digits = 0;
    int exponent = 0, p = 1;
    for (;; ++p) {
        std::snprintf(buffer, sizeof buffer, "%.*e", p - 1, static_cast<double>(magnitude));
        char* e = std::strchr(buffer, 'e');
        exponent = std::atoi(e + 1);
        digits = 0;
        for (char* c = buffer; c < e; ++c) {
            if (*c != '.') digits = digits * 10 + (*c - '0');
        }
        if (std::strtof(buffer, nullptr) == magnitude) break;
        if (std::strtod(buffer, nullptr) < magnitude) {
            long long up = digits + 1;
            int up_exponent = exponent;
            if (std::to_string(up).size() > static_cast<std::size_t>(p)) {
                up /= 10;
                ++up_exponent;
            }
            std::snprintf(buffer, sizeof buffer, "%llde%d", up, up_exponent - (p - 1));
            if (std::strtof(buffer, nullptr) == magnitude) {
                digits = up;
                exponent = up_exponent;
                break;
            }
        }
    }

    const std::string d = std::to_string(digits);  // p digits: d[0].d[1...] times 10^exponent
    std::string scientific = d.substr(0, 1) + (p > 1 ? "." + d.substr(1) : "") + "e" + (exponent < 0 ? "-" : "+") +
                             (std::abs(exponent) < 10 ? "0" : "") + std::to_string(std::abs(exponent));
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + d;
    } else if (exponent >= p - 1) {
        // An integer: its exact digits are as short as the shortest digits
        // padded with zeros, and nearer.
        fixed = d + std::string(static_cast<std::size_t>(exponent - (p - 1)), '0');
        if (fixed.size() <= scientific.size()) {
            std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
            return sign + buffer;
        }
    } else {
        fixed = d.substr(0, static_cast<std::size_t>(exponent) + 1) + "." + d.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace hv::web
