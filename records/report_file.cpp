// The report file's connection: its name, its handle and its 1024-byte
// buffer, which records reach byte by byte and the file block by block.
#include <cstring>
#include <optional>

#include "platform/platform.h"
#include "records/end.h"
#include "records/internal.h"
#include "records/records.h"

namespace hv::records {

namespace {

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

// Writes the report buffer to the file. The bytes count as written whatever
// the outcome, so that a failure is reported once.
platform::Fault flush_report() {
    const std::size_t n = report.position;
    report.position = 0;
    if (n == 0) return platform::Fault::none;
    return platform::write_file(report.file, report.buffer, n);
}

// Writes what the report buffer holds and closes the file, which stays on
// disk. The unit is disconnected and its handle closed whatever happens; the
// failure to report, if any, is returned: the write's before the close's.
std::optional<Failure> close_report() {
    begin_statement(Verb::close, report.unit_name());
    report.connected = false;
    const auto unwritten = detail::write_failure(flush_report());
    const bool closed = platform::close_file(report.file) == platform::Fault::none;
    if (unwritten) return unwritten;
    if (!closed) return Failure::close_failed;
    return std::nullopt;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

namespace detail {

void reset_report() {
    report.connected = false;
    report.position = 0;
}

void put_report_byte(char c) {
    if (!report.connected) return;
    report.buffer[report.position++] = c;
    if (report.position == report_buffer_size) check_write(flush_report());
}

void begin_report_statement() {
    begin_statement(Verb::write, report.unit_name());
    if (report.connected && !report.emptied) {
        report.emptied = true;
        if (platform::empty_file(report.file) != platform::Fault::none) error_end(Failure::access_denied);
    }
}

std::optional<Failure> close_report_at_end() {
    if (!report.connected) return std::nullopt;
    return close_report();
}

}  // namespace detail

void connect_report(std::string_view name) {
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

void disconnect_report() {
    if (!report.connected) return;
    if (const auto failure = close_report()) error_end(*failure);
}

}  // namespace hv::records
