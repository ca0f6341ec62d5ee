// Where finished records go: the console record with its carriage control and
// pending line, and the report connection with its 1024-byte buffer. Also the
// list records, which need nothing but these.
#include <cstring>
#include <optional>

#include "platform/platform.h"
#include "records/end.h"
#include "records/internal.h"
#include "records/record.h"
#include "records/records.h"

namespace hv::records {

namespace {

constexpr char crlf[] = "\r\n";

// The console record of a unit: the 132-character record buffer, the
// pending-line flag and the part-written flag.
struct ConsoleRecord {
    char buffer[132];
    int position = 0;
    bool pending_line = false;
    bool part_written = false;
};

ConsoleRecord console_out;  // the console unit's
ConsoleRecord input_own;    // the input unit's, when the streams are redirected
bool shared_console = false;

ConsoleRecord& input_record() { return shared_console ? console_out : input_own; }

constexpr std::size_t report_buffer_size = 1024;
constexpr std::size_t max_name_length = 260;

struct ReportConnection {
    bool connected = false;
    platform::File file;
    char name[max_name_length];
    std::size_t name_length = 0;
    char buffer[report_buffer_size];
    std::size_t position = 0;
    bool emptied = false;

    std::string_view unit_name() const { return {name, name_length}; }
};

ReportConnection report;
bool run_ended = false;

// The bytes a carriage-control character writes ahead of its record.
std::string_view carriage_control(char c, bool pending_line) {
    switch (c) {
        case '0':
            return pending_line ? "\r\n\r\n" : "\r\n";
        case '1':
            return "\r\n\f\r \r";
        case '+':
            return "\r";
        default:
            return pending_line ? "\r\n" : "";
    }
}

// Writes what the console record holds: its first part goes out behind the
// carriage control in place of its first character, later parts unchanged.
void write_console_part() {
    ConsoleRecord& r = console_out;
    char bytes[sizeof r.buffer + 6];
    std::size_t n = 0;
    const char* text = r.buffer;
    int length = r.position;
    if (!r.part_written) {
        const char first = length > 0 ? r.buffer[0] : ' ';
        const std::string_view control = carriage_control(first, r.pending_line);
        std::memcpy(bytes, control.data(), control.size());
        n = control.size();
        if (length > 0) {
            ++text;
            --length;
        }
    }
    std::memcpy(bytes + n, text, static_cast<std::size_t>(length));
    n += static_cast<std::size_t>(length);
    detail::put_console_bytes(bytes, n);
    r.part_written = true;
    r.position = 0;
}

// Writes the report buffer to the file. The bytes count as written whatever
// the outcome, so that a failure is reported once.
platform::Fault flush_report() {
    const std::size_t n = report.position;
    report.position = 0;
    if (n == 0) return platform::Fault::none;
    return platform::write_file(report.file, report.buffer, n);
}

// The failure a failed write reports: lack of space or of access ends the
// run; any other failure is ignored and output goes on.
std::optional<Failure> write_failure(platform::Fault fault) {
    if (fault == platform::Fault::disk_full) return Failure::disk_full;
    if (fault == platform::Fault::access_denied) return Failure::access_denied;
    return std::nullopt;
}

void check_write(platform::Fault fault) {
    if (const auto failure = write_failure(fault)) error_end(*failure);
}

// Writes what the report buffer holds and closes the file, which stays on
// disk. The unit is disconnected whatever happens; the failure to report, if
// any, is returned.
std::optional<Failure> close_report() {
    begin_statement(Verb::close, report.unit_name());
    report.connected = false;
    if (const auto failure = write_failure(flush_report())) return failure;
    if (platform::close_file(report.file) != platform::Fault::none) return Failure::close_failed;
    return std::nullopt;
}

void put_report(char c) {
    if (!report.connected) return;
    report.buffer[report.position++] = c;
    if (report.position == report_buffer_size) check_write(flush_report());
}

void put_console(char c) {
    if (console_out.position == static_cast<int>(sizeof console_out.buffer)) write_console_part();
    console_out.buffer[console_out.position++] = c;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

namespace detail {

void put_console_bytes(const char* bytes, std::size_t count) {
    if (count == 0) return;
    check_write(platform::write_stream(platform::Stream::output, bytes, count));
}

void Record::place(char c) {
    for (; pending_blanks_ > 0; --pending_blanks_) {
        if (unit_ == Unit::report) {
            put_report(' ');
        } else {
            put_console(' ');
        }
    }
    if (unit_ == Unit::report) {
        put_report(c);
    } else {
        put_console(c);
    }
}

void Record::end() {
    pending_blanks_ = 0;
    if (unit_ == Unit::report) {
        put_report('\r');
        put_report('\n');
        return;
    }
    if (console_out.position > 0 || !console_out.part_written) write_console_part();
    console_out.pending_line = true;
    console_out.part_written = false;
}

void begin_output_statement(Unit unit) {
    if (unit != Unit::report) {
        begin_statement(Verb::write, "CON");
        return;
    }
    begin_statement(Verb::write, report.unit_name());
    if (report.connected && !report.emptied) {
        report.emptied = true;
        if (platform::empty_file(report.file) != platform::Fault::none) error_end(Failure::access_denied);
    }
}

}  // namespace detail

void start() {
    if (!platform::start(math_error)) traps_unavailable();
    shared_console = platform::is_character_device(platform::Stream::input) &&
                     platform::is_character_device(platform::Stream::output);
    console_out = ConsoleRecord{};
    input_own = ConsoleRecord{};
    report.connected = false;
    report.position = 0;
    run_ended = false;
    detail::reset_end();
    detail::reset_input();
}

void write_list(Unit unit, std::string_view item) {
    constexpr std::size_t room_of_record = 79;
    detail::begin_output_statement(unit);
    detail::Record record(unit);
    record.place(' ');
    std::size_t room = room_of_record;
    while (item.size() >= room) {
        record.place(item.substr(0, room));
        item.remove_prefix(room);
        record.end();
        record.place(' ');
        room = room_of_record;
    }
    record.place(item);
    record.end();
}

void connect_report(Unit, std::string_view name) {
    name = trim_blanks(name);
    if (name.size() >= max_name_length) name = name.substr(0, max_name_length - 1);
    std::memcpy(report.name, name.data(), name.size());
    report.name[name.size()] = '\0';
    report.name_length = name.size();
    begin_statement(Verb::open, report.unit_name());

    bool created = false;
    const platform::Fault fault = platform::open_file(report.name, report.file, created);
    if (fault != platform::Fault::none) {
        error_end(fault == platform::Fault::access_denied ? Failure::access_denied : Failure::open_failed);
    }
    report.connected = true;
    report.emptied = created;
    report.position = 0;
}

void disconnect_report(Unit) {
    if (!report.connected) return;
    if (const auto failure = close_report()) error_end(*failure);
}

void end_pending_console_line() {
    if (console_out.pending_line) detail::put_console_bytes(crlf, 2);
}

bool begin_console_read() {
    if (!input_record().pending_line) return false;
    if (shared_console) detail::put_console_bytes(crlf, 2);
    return true;
}

void end_console_read() { input_record().pending_line = false; }

void end_of_run() {
    if (run_ended) return;
    run_ended = true;
    if (report.connected) {
        // A failure here is reported on its own and ends end of run; the end
        // already under way keeps its exit status.
        if (const auto failure = close_report()) {
            write_error_report(*failure);
            return;
        }
    }
    // The very last bytes of the run: nothing is left to report a failure to.
    if (console_out.pending_line) platform::write_stream(platform::Stream::output, crlf, 2);
}

}  // namespace hv::records
