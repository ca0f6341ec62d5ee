#include <float.h>

#include "tests/support/host.h"

namespace hv::test {

void enable_fp_traps() {
    unsigned int control = 0;
    _clearfp();
    _controlfp_s(&control, _MCW_EM & ~(_EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW), _MCW_EM);
}

void disable_fp_traps() {
    unsigned int control = 0;
    _clearfp();
    _controlfp_s(&control, _MCW_EM, _MCW_EM);
}

// GoogleTest reads a death test's standard error back from a file opened in
// text mode, which turns every CR LF into LF.
std::string as_captured(const std::string& written) {
    std::string captured;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') continue;
        captured += written[i];
    }
    return captured;
}

}  // namespace hv::test
