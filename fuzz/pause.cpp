// The pause and its reply line, with any bytes on standard input. The first
// byte chooses how they arrive: odd, typed at a console (one line per read);
// even, through a pipe, all at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/harness.h"
#include "records/input.h"

namespace {

using namespace hv;
using fuzz::check;

constexpr std::string_view pause_text = "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";

// The command a reply gives: trailing blanks and tabs removed, run when two or
// more characters are left (nothing: nothing runs). The interpreter gets it as
// a C string, so a NUL in the reply ends it there.
std::optional<std::string> command_of(std::string_view reply) {
    while (!reply.empty() && (reply.back() == ' ' || reply.back() == '\t')) reply.remove_suffix(1);
    if (reply.size() < 2) return std::nullopt;
    return std::string(reply.substr(0, reply.find('\0')));
}

// From a console: one read of at most 128 bytes (the typed line with its LF,
// or what is left), less its last two bytes, the line end.
std::optional<std::string> console_command(std::string_view in) {
    std::size_t got = in.find('\n');
    got = got == std::string_view::npos ? in.size() : got + 1;
    got = std::min<std::size_t>(got, 128);
    if (got < 2) return std::nullopt;
    return command_of(in.substr(0, got - 2));
}

// From a pipe: the line up to LF or CR, its first 128 characters.
std::optional<std::string> pipe_command(std::string_view in) {
    const std::string_view line = in.substr(0, in.find_first_of("\r\n"));
    return command_of(line.substr(0, 128));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto [console, input] = fuzz::start_with_input(data, size);
    fake::State& os = fake::state();
    const int status = fuzz::run_process([] { records::pause(); });

    check(os.out == pause_text, "the pause writes its text and nothing else");
    if (status != -1) {
        // Only a pipe can end: end of input is the error end of the last
        // record statement, a write to the console.
        check(!console, "a console pause always returns");
        check(status == 1 && os.err.starts_with("\r\nrun-time error F6501: WRITE(CON)\r\n"),
              "end of a pipe at the pause is F6501 on WRITE(CON)");
        check(os.commands.empty(), "nothing runs when the reply is not complete");
        return 0;
    }
    check(os.err.empty(), "nothing on standard error without an error end");

    const std::optional<std::string> want = console ? console_command(input) : pipe_command(input);
    check(os.commands.size() == (want ? 1u : 0u), "a reply of two or more characters runs, once");
    if (want) check(os.commands[0] == *want, "the command is the reply less its trailing blanks");
    return 0;
}
