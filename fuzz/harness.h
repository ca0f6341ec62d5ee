// What the fuzz targets share: a fresh scripted process for every input, the
// floating-point traps of the real program while the code under test runs, and
// the check that turns a broken rule into a crash libFuzzer keeps.
#pragma once

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/records.h"
#include "tests/support/fake_platform.h"

namespace hv::fuzz {

// A broken rule: names it and aborts, so that libFuzzer saves the input.
inline void check(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// Invalid operations, division by zero and overflow trap as in the program;
// libFuzzer reports the SIGFPE with the faulting line. Off again at the end of
// the scope, so that nothing of the fuzzer's own runs with them.
class Traps {
public:
    Traps() {
        std::feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    ~Traps() { fedisableexcept(FE_ALL_EXCEPT); }
    Traps(const Traps&) = delete;
    Traps& operator=(const Traps&) = delete;
};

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
