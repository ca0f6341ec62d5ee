// The stop and the error end, with the one table that maps each failure to its
// code and explanatory text.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/platform.h"
#include "records/end.h"
#include "records/internal.h"
#include "records/records.h"

namespace hv::records {

namespace {

struct Explanation {
    const char* code;
    const char* text;
};

// Indexed by Failure; each code has one fixed text.
constexpr Explanation explanations[] = {
    {"F6100", "repeat count is too large for an integer"},
    {"F6101", "repeat count holds a character that is not a digit of its base"},
    {"F6102", "number is beyond the range of double precision"},
    {"F6103", "value is not a valid number"},
    {"F6104", "number is too large for a real"},
    {"F6302", "repeat count holds a second # sign"},
    {"F6303", "repeat count base is not from 2 to 36"},
    {"F6407", "console input line is longer than 130 characters"},
    {"F6500", "input cannot be read"},
    {"F6501", "end of input reached"},
    {"F6502", "repeat count is zero"},
    {"F6503", "second asterisk in a repeat count"},
    {"F6504", "value in parentheses or quotes is not a real number"},
    {"F6421", "access to the file or device is denied"},
    {"F6422", "no space left on the device"},
    {"F6416", "file cannot be opened"},
    {"F6417", "file cannot be closed"},
    {"F6700", "not enough memory"},
};
static_assert(std::size(explanations) == static_cast<std::size_t>(Failure::no_memory) + 1);

constexpr const char* verbs[] = {"READ", "WRITE", "OPEN", "CLOSE"};

Verb statement_verb = Verb::write;
std::string_view statement_unit = "CON";
bool ending = false;

// Assembles a report in static storage and writes it with one call; a report
// that cannot be written is lost, there being nowhere else to put it.
class Report {
public:
    Report& operator<<(std::string_view s) {
        const std::size_t n = std::min(s.size(), sizeof text_ - length_);
        std::memcpy(text_ + length_, s.data(), n);
        length_ += n;
        return *this;
    }
    void write() { platform::write_stream(platform::Stream::error, text_, length_); }

private:
    char text_[512];
    std::size_t length_ = 0;
};

[[noreturn]] void end_process(int status) {
    end_of_run();
    // Typed input the run did not read would go to the shell as a command.
    // Nothing is left to report a failure to.
    if (status != 0) static_cast<void>(platform::discard_typed_input());
    platform::exit_process(status);
}

}  // namespace

void detail::reset_end() {
    statement_verb = Verb::write;
    statement_unit = "CON";
    ending = false;
}

void begin_statement(Verb verb, std::string_view unit_name) {
    statement_verb = verb;
    statement_unit = unit_name;
}

void write_error_report(Failure failure) {
    const Explanation& e = explanations[static_cast<int>(failure)];
    Report report;
    report << "\r\nrun-time error " << e.code << ": " << verbs[static_cast<int>(statement_verb)] << "("
           << statement_unit << ")\r\n- " << e.text << "\r\n";
    report.write();
}

void error_end(Failure failure) {
    if (ending) platform::exit_process(1);
    ending = true;
    write_error_report(failure);
    end_process(1);
}

void math_error(platform::FpFault fault) {
    static constexpr const char* kinds[] = {"invalid", "divide by zero", "overflow"};
    static constexpr const char* codes[] = {"M6101", "M6103", "M6104"};
    if (ending) platform::exit_process(1);
    ending = true;
    const int i = static_cast<int>(fault);
    Report report;
    report << "\r\nrun-time error " << codes[i] << ": MATH\r\n- floating-point error: " << kinds[i] << "\r\n";
    report.write();
    end_process(1);
}

void traps_unavailable() {
    constexpr std::string_view text = "\r\nrun-time error: floating-point traps cannot be enabled\r\n";
    platform::write_stream(platform::Stream::error, text.data(), text.size());
    platform::exit_process(1);
}

void stop() {
    end_pending_console_line();
    constexpr std::string_view text = "Stop - Program terminated.\r\n";
    detail::put_console_bytes(text.data(), text.size());
    ending = true;
    end_process(0);
}

}  // namespace hv::records
