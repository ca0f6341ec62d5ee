// What the cores use of C++20 and the C++ library of Debian's Emscripten
// 3.1.6 (libc++ 13) lacks: std::bit_cast, std::from_chars of a double and
// std::to_chars of a float. Included ahead of every source of the WebAssembly
// build (web/CMakeLists.txt), never in the native builds.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

#include "web/shortest.h"

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// Text the number scanner has already brought to the form digits[.digits]e[-]digits,
// read by the C library's exactly rounding strtod. Out of range (overflow and
// underflow alike) it reports result_out_of_range and leaves the value alone.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, errc::result_out_of_range};
    value = d;
    return {ptr, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    const std::string text = hv::web::shortest_text(value);
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

}  // namespace std
