// What every fuzz target shares: the floating-point traps of the real program
// while the code under test runs, and the check that turns a broken rule into
// a crash libFuzzer keeps.
#pragma once

#include <cfenv>
#include <cstdio>
#include <cstdlib>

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

}  // namespace hv::fuzz
