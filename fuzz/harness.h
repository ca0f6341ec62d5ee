// What the fuzz targets on the scripted platform share: a fresh scripted
// process for every input, with its standard input typed or piped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "records/records.h"
#include "tests/support/fake_platform.h"

namespace hv::fuzz {

// A fresh process on the scripted platform, its standard streams on the
// console or redirected, and the records started.
inline fake::State& start_process(bool console) {
    fake::reset();
    fake::State& os = fake::state();
    os.input_is_device = console;
    os.output_is_device = console;
    records::start();
    return os;
}

// Console input: one typed line (up to and with its LF) per read, as a
// console gives it; a read shorter than the line leaves the rest for the next.
inline void type_lines(fake::State& os, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::size_t n = end == std::string_view::npos ? bytes.size() : end + 1;
        os.reads.emplace_back(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
}

// The first byte of a fuzz input chooses console (odd) or pipe (even); the
// rest is standard input, typed or piped. Starts the process with it.
struct Input {
    bool console;
    std::string_view bytes;
};
inline Input start_with_input(const std::uint8_t* data, std::size_t size) {
    const Input in{(data[0] & 1) != 0, {reinterpret_cast<const char*>(data + 1), size - 1}};
    fake::State& os = start_process(in.console);
    if (in.console) {
        type_lines(os, in.bytes);
    } else {
        fake::set_pipe_input(std::string(in.bytes));
    }
    return in;
}

// Runs `body` as the rest of the process: the exit status if it ended the
// process, -1 if it returned.
template <class Body>
int run_process(Body body) {
    Traps traps;
    try {
        body();
    } catch (const fake::Exit& e) {
        return e.status;
    }
    return -1;
}

}  // namespace hv::fuzz
