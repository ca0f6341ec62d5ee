// The oracle of the read targets: when the input begins with a plain decimal
// number, what the read must make of it, by the C library's conversion.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace hv::fuzz {

// known: the input begins with blanks or tabs, then [sign] digits with at
// most one point, optionally "e" or "E", [sign] and digits, 520 characters at
// most, then a blank, tab, comma, slash or line end (at `end`). Then the read
// gives the nearest double rounded to the nearest float, or ends the run
// (ends_run) when that double is beyond the largest float.
struct Expected {
    bool known = false;
    bool ends_run = false;
    float value = 0;
    std::size_t end = 0;
};

inline Expected plain_number(std::string_view in) {
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < in.size() && (in[i] == ' ' || in[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < in.size() && (in[i] == '+' || in[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < in.size(); ++i) {
        if (is_digit(in[i])) {
            ++digits;
        } else if (in[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return {};
    if (i < in.size() && (in[i] == 'e' || in[i] == 'E')) {
        ++i;
        if (i < in.size() && (in[i] == '+' || in[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        for (; i < in.size() && is_digit(in[i]); ++i) ++exponent_digits;
        if (exponent_digits == 0) return {};
    }
    const std::size_t end = i;
    if (end - start > 520) return {};
    if (i == in.size() || std::string_view(" \t,/\r\n").find(in[i]) == std::string_view::npos) return {};

    const std::string text(in.substr(start, end - start));
    const double d = std::strtod(text.c_str(), nullptr);  // infinity when beyond double
    if (std::fabs(d) > 3.402823466385289E38) return {true, true, 0, end};
    return {true, false, static_cast<float>(d), end};
}

}  // namespace hv::fuzz
