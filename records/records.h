// Output records: list records and format records on the console unit and the
// report unit, the connection of the report file, and the console line state
// that input, pause and stop consult.
//
// None of these returns a status: a failed write, connect or disconnect takes
// the error end (end.h).
#pragma once

#include <initializer_list>
#include <string_view>

#include "records/units.h"

namespace hv::records {

// Start of the run: notes which standard streams are character devices, turns
// on the floating-point traps and clears all console and report state.
void start();

// A list record: a leading blank, then the item (split into several records
// when it does not fit the 79 characters of room). No item: a blank record.
void write_list(Unit unit, std::string_view item = {});

// A format record laid out by `format` ("(/)", 'literals', nX, Fw.d) with the
// 32-bit real items in order.
void write_format(Unit unit, std::string_view format, std::initializer_list<float> items = {});

// Connects the report unit to the named file (created when missing; an
// existing file is emptied at the first output statement).
void connect_report(std::string_view name);

// Writes what is buffered, closes the file and leaves it on disk.
void disconnect_report();

// Ends the console line that a record left pending (CR LF); the line stays
// pending. Called at the start of the pause and the stop.
void end_pending_console_line();

// Called before a read takes its line. When the input unit shares its console
// record with the console unit and a line is pending, writes CR LF. Returns
// whether the input unit's line was pending (then the input buffer is to be
// emptied).
bool begin_console_read();

// Called when a read passes over a line end, and at the end of a read
// statement: the input unit's line is no longer pending.
void end_console_read();

// Runs once when the run ends (stop or error end): disconnects a still
// connected report file, then ends a pending console line.
void end_of_run();

}  // namespace hv::records
