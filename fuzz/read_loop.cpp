// The read statement of the temperature, and the final pause after it, with
// any bytes on standard input, between the records that the run writes: the
// fills, the passing over of lines and the error end around the scan. The
// first byte chooses how the bytes arrive: odd, typed at a console (both
// streams on it, one line per read); even, through a pipe, all at once.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/harness.h"
#include "fuzz/plain_number.h"
#include "records/input.h"
#include "records/records.h"

namespace {

using namespace hv;
using fuzz::check;

constexpr std::string_view prompt = "SUYUN SICAKLIK DEGERINI GIRIN (DERECE) ";
constexpr std::string_view final_pause = "PROGRAMI SONLANDIRMAK ICIN `ENTER` TUSUNA BASIN";

// The oracle, for inputs where the read's own rules cannot intervene: Ctrl+Z
// may end the input at any fill, and an LF must follow the number so that
// passing over its line cannot meet the end of the input.
fuzz::Expected expected_read(std::string_view in) {
    if (in.find('\x1a') != std::string_view::npos) return {};
    const fuzz::Expected want = fuzz::plain_number(in);
    if (!want.known || in.find('\n', want.end) == std::string_view::npos) return {};
    return want;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto [console, input] = fuzz::start_with_input(data, size);
    fake::State& os = fake::state();

    float value = -7.25f;
    bool read_returned = false;
    const int status = fuzz::run_process([&] {
        records::write_list(records::Unit::console, prompt);
        records::write_list(records::Unit::console);
        records::read_real(value);
        read_returned = true;
        records::write_list(records::Unit::console);
        records::pause(final_pause);
    });

    // How the run ended: by returning from the pause, or by one error end.
    if (status == -1) {
        check(os.err.empty(), "nothing on standard error without an error end");
    } else {
        check(status == 1, "only the error end ends the run here");
        check(os.err.starts_with("\r\nrun-time error F") && os.err.ends_with("\r\n"), "error report framing");
        check(os.err.find("run-time error", 3) == std::string::npos, "one error report");
        // The read reports itself; a pause taking its reply from a pipe that
        // ends reports the last record statement, a write to the console.
        const bool in_read = os.err.find(": READ(CON)\r\n") != std::string::npos;
        check(in_read == !read_returned, "the statement part names the statement that failed");
        if (read_returned) {
            check(!console && os.err.starts_with("\r\nrun-time error F6501: WRITE(CON)\r\n"),
                  "a pause ends the run only at the end of a pipe");
        }
    }
    if (read_returned) check(std::isfinite(value), "the read stores only finite values");
    check((os.out.find(final_pause) != std::string::npos) == read_returned, "the pause follows the read");

    // The reply handed on: one at most, of 2 to 128 characters (126 from a
    // console read of 128 bytes less its line end). The pause target checks
    // the reply itself.
    check(os.commands.size() <= 1, "one reply, one command");
    if (!os.commands.empty()) {
        const std::string& c = os.commands[0];
        check(c.size() <= (console ? 126u : 128u), "a reply fits its 128 characters");
        // A pipe's line ends at CR or LF; a console read holds one typed line.
        check(c.find_first_of(console ? "\n" : "\r\n") == std::string::npos, "the reply is one line");
    }

    if (!console) {
        const fuzz::Expected want = expected_read(input);
        if (want.known && want.ends_run) {
            check(status == 1 && !read_returned, "beyond the largest float ends the run");
            check(os.err.find("F6102") != std::string::npos || os.err.find("F6104") != std::string::npos,
                  "beyond the range: F6102 or F6104");
        } else if (want.known) {
            check(read_returned, "a plain number is read");
            check(std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(want.value),
                  "a plain number is the nearest double rounded to float");
        }
    }
    return 0;
}
