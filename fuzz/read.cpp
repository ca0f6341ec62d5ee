// The free-form scan of one value, run directly on any bytes: no platform, no
// end of the run. The first byte chooses the size of the pieces the rest is
// handed over in (1 to 132 bytes, as fills of any length); the rest is the
// input. The scan must give the same outcome in pieces as all at once.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/check.h"
#include "fuzz/plain_number.h"
#include "text/number_scan.h"

namespace {

using namespace hv;
using fuzz::check;
using text::ScanResult;
using text::ScanStatus;

struct Outcome {
    ScanStatus status = ScanStatus::needs_fill;  // needs_fill: the bytes ran out
    float value = 0;
    text::Failure failure = text::Failure::not_a_number;
    std::size_t consumed = 0;  // bytes taken in all, lines passed over included
};

// Scans `in` handed over `piece` bytes at a time; at a line end the rest of
// the line is passed over as from a pipe.
Outcome scan(std::string_view in, std::size_t piece) {
    text::ValueScan state;
    std::size_t at = 0;    // start of the bytes at hand
    std::size_t upto = 0;  // end of the bytes at hand
    auto next_piece = [&] {
        upto = at + piece < in.size() ? at + piece : in.size();
    };
    next_piece();
    for (;;) {
        const ScanResult r = text::scan_value(state, in.substr(at, upto - at));
        check(r.consumed <= upto - at, "the scan takes only the bytes at hand");
        at += r.consumed;
        switch (r.status) {
        case ScanStatus::needs_fill:
            check(at == upto, "a fill is asked for only when every byte is taken");
            if (at == in.size()) return {.consumed = at};
            next_piece();
            break;
        case ScanStatus::line_end:
            for (bool lf = r.lf; !lf; ++at) {
                if (at == upto) {
                    if (at == in.size()) return {.consumed = at};
                    next_piece();
                }
                lf = in[at] == '\n';
            }
            break;
        default:
            return {r.status, r.value, r.failure, at};
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = data[0] % 132 + 1;
    const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);

    Outcome whole;
    Outcome pieces;
    {
        fuzz::Traps traps;  // no conversion may trip a trap
        whole = scan(in, in.size() + 1);
        pieces = scan(in, piece);
    }

    check(whole.status == pieces.status && whole.consumed == pieces.consumed, "pieces scan as the whole");
    if (whole.status == ScanStatus::value) {
        check(std::isfinite(whole.value), "only finite values");
        check(std::bit_cast<std::uint32_t>(whole.value) == std::bit_cast<std::uint32_t>(pieces.value),
              "pieces give the same value");
    }
    if (whole.status == ScanStatus::failure) check(whole.failure == pieces.failure, "pieces fail alike");

    // A number ended by CR is scanned to its end only when an LF follows.
    fuzz::Expected want = fuzz::plain_number(in);
    if (want.known && in[want.end] == '\r' && in.find('\n', want.end) == std::string_view::npos) want = {};
    if (want.known && want.ends_run) {
        check(whole.status == ScanStatus::failure &&
                  (whole.failure == text::Failure::beyond_double_range ||
                   whole.failure == text::Failure::beyond_real_range),
              "beyond the largest float: F6102 or F6104");
    } else if (want.known) {
        check(whole.status == ScanStatus::value, "a plain number is a value");
        check(std::bit_cast<std::uint32_t>(whole.value) == std::bit_cast<std::uint32_t>(want.value),
              "a plain number is the nearest double rounded to float");
        if (in[want.end] != '\r') {
            check(whole.consumed == want.end + 1, "the scan stops after the character that ends the value");
        }
    }
    return 0;
}
