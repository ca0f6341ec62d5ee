// The free-form read of the temperature, and the final pause after it, with
// any bytes on standard input, between the records that the run writes. The first byte chooses how they arrive: odd,
// typed at a console (both streams on it, one line per read); even, through a
// pipe, all at once.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/harness.h"
#include "records/input.h"
#include "records/records.h"

namespace {

using namespace hv;
using fuzz::check;

constexpr std::string_view prompt = "SUYUN SICAKLIK DEGERINI GIRIN (DERECE) ";
constexpr std::string_view final_pause = "PROGRAMI SONLANDIRMAK ICIN `ENTER` TUSUNA BASIN";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// When the input begins with a line holding a plain decimal number, what the
// read must make of it, by the C library's conversion: the nearest double,
// then the nearest float, or an error end beyond the largest float.
struct Expected {
    bool known = false;
    bool ends_run = false;
    float value = 0;
};

Expected plain_number(std::string_view in) {
    // Ctrl+Z may end the input at any fill; such inputs are left to the checks
    // that hold for every input.
    if (in.find('\x1a') != std::string_view::npos) return {};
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
    // The value must be ended by a separator or a line end, and an LF must
    // follow, so that passing over the line cannot meet the end of the input.
    if (i == in.size() || std::string_view(" \t,/\r\n").find(in[i]) == std::string_view::npos) return {};
    if (in.find('\n', i) == std::string_view::npos) return {};

    const std::string text(in.substr(start, end - start));
    const double d = std::strtod(text.c_str(), nullptr);  // infinity when beyond double
    if (std::fabs(d) > 3.402823466385289E38) return {true, true, 0};
    return {true, false, static_cast<float>(d)};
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
        const Expected want = plain_number(input);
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
