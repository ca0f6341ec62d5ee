// The ends of the run: the stop and the error end, and the closed set of
// failures that the error end reports.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace hv::records {

// Every condition that ends the run with a run-time error report. Each has one
// code and one explanatory text (end.cpp).
enum class Failure {
    repeat_count_overflow,   // F6100
    repeat_count_bad_digit,  // F6101
    beyond_double_range,     // F6102
    not_a_number,            // F6103
    beyond_real_range,       // F6104
    repeat_count_two_hashes, // F6302
    repeat_count_bad_base,   // F6303
    console_line_too_long,   // F6407
    read_failed,             // F6500
    end_of_input,            // F6501
    repeat_count_zero,       // F6502
    second_asterisk,         // F6503
    quoted_value,            // F6504
    access_denied,           // F6421
    disk_full,               // F6422
    open_failed,             // F6416
    close_failed,            // F6417
    no_memory,               // F6700
};

// The statement under way, named in a run-time error report.
enum class Verb { read, write, open, close };

// Records the statement that is being carried out: the verb and the unit's
// name ("CON", or the report file's name). The name must outlive the statement.
void begin_statement(Verb verb, std::string_view unit_name);

// Writes the run-time error report of a failure in the statement under way to
// standard error, and nothing else.
void write_error_report(Failure failure);

// Writes the run-time error report for the statement under way to standard
// error, runs end of run and ends the process with status 1.
[[noreturn]] void error_end(Failure failure);

// The same for a trapped floating-point fault (the M codes).
[[noreturn]] void math_error(platform::FpFault fault);

// Ends the process with status 1 and a plain message on standard error when
// the floating-point traps cannot be enabled: without them a fault would give
// NaN fields and a run that seems to succeed.
[[noreturn]] void traps_unavailable();

// Writes "Stop - Program terminated.", runs end of run and ends the process
// with status 0.
[[noreturn]] void stop();

}  // namespace hv::records
