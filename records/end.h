// The ends of the run: the stop and the error end, and the closed set of
// failures that the error end reports.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "text/failure.h"

namespace hv::records {

using text::Failure;

// The code of a failure, such as "F6501".
std::string_view failure_code(Failure failure);

// The statement under way, named in a run-time error report.
enum class Verb { read, write, open, close };

// The exit statuses of the stop and of the error end.
inline constexpr int exit_ok = 0;
inline constexpr int exit_error = 1;

// Records the statement that is being carried out: the verb and the unit's
// name ("CON", or the report file's name). The name must outlive the statement.
void begin_statement(Verb verb, std::string_view unit_name);

// Writes the run-time error report of a failure in the statement under way to
// standard error, and nothing else.
void write_error_report(Failure failure);

// Writes the run-time error report for the statement under way to standard
// error, runs end of run and ends the process with exit_error. When the
// process is alone on its console (the window closes with it), a prompt on
// standard error follows the report and the end waits for Enter first; this
// holds for every error end below.
[[noreturn]] void error_end(Failure failure);

// The same for a trapped floating-point fault (the M codes).
[[noreturn]] void math_error(platform::FpFault fault);

// Ends the process with status 1 and a plain message on standard error when
// the process cannot be prepared: without the traps a fault would give NaN
// fields and a run that seems to succeed; without the broken-pipe signal
// ignored, a console write to a pipe without reader would end the run unreported.
[[noreturn]] void start_failed(platform::StartFault fault);

// Writes "Stop - Program terminated.", runs end of run and ends the process
// with exit_ok.
[[noreturn]] void stop();

}  // namespace hv::records
