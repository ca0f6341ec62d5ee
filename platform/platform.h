// The operating-system layer: raw standard streams, the report file, the
// command interpreter, floating-point traps, the console's owner and process
// exit.
//
// Every call returns what went wrong, if anything, and prints nothing: the
// error end in records/ is the one place that turns a failure into a report.
// One implementation per system (posix.cpp, win32.cpp), chosen by the build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hv::platform {

// What a call could not do, in the few kinds the run-time reports tell apart.
enum class Fault {
    none,
    end_of_input,   // a read returned no bytes (or the writer of a pipe has gone)
    disk_full,      // no space left for a write
    access_denied,  // the system refused the access (permissions, lock, read-only handle)
    other,          // anything else
};

enum class Stream { input = 0, output = 1, error = 2 };

// Floating-point faults that are trapped.
enum class FpFault { invalid, divide_by_zero, overflow };
using FpHandler = void (*)(FpFault);

// What start() could not set up. The process must then not go on.
enum class StartFault {
    none,
    broken_pipe_signal,  // a write to a pipe without reader would end the process unreported
    fp_traps,            // the traps, or the signal handling they need: a fault would pass unnoticed
};

// Prepares the process: standard streams raw and untranslated, a write to a
// pipe without reader fails instead of ending the process, and trapping of
// invalid operations, division by zero and overflow is on. A trapped fault
// calls `on_fault` with further traps off; `on_fault` must not return.
StartFault start(FpHandler on_fault);

// Whether the stream is a character device (a console or the null device);
// a file or a pipe is not. Decided once, at start().
bool is_character_device(Stream s);

struct ReadResult {
    std::size_t count;  // bytes placed in the buffer
    Fault fault;        // none, end_of_input (count 0) or other
};

// One read of at most `max` bytes from standard input. From a console a read
// returns (part of) one typed line, ending in CR LF as a Windows console gives
// it: a line that reaches `max` bytes keeps the rest of its line end for the
// next read.
ReadResult read_input(char* buffer, std::size_t max);

// Writes all bytes to standard output or standard error.
Fault write_stream(Stream s, const char* bytes, std::size_t count);

// The report file. Names are relative to the current directory.
struct File {
    std::intptr_t handle = -1;
    bool readable = false;
    bool writable = false;
};

// Opens the named file shared with other processes: read-write, else read
// only, else write only. A missing file is first created empty, and then
// `created` is true.
Fault open_file(const char* name, File& file, bool& created);

// Cuts the file to length 0 (an empty file is left alone).
Fault empty_file(File& file);

Fault write_file(File& file, const char* bytes, std::size_t count);

Fault close_file(File& file);

// Starts the command interpreter with "/c" and `command_line`, inheriting the
// standard streams, environment and directory, and waits for it. The
// interpreter is COMSPEC when that is an absolute path, else cmd.exe from the
// system folder (Windows) or from the absolute folders of PATH, in order:
// never from the current folder, which a relative COMSPEC, an empty PATH
// entry or a relative one would name. On POSIX, where neither exists as a
// rule, the system's shell runs the line as `/bin/sh -c command_line` when
// both fail to start. The interpreter starts with default signal handling and
// no blocked signals. False when none could be started; its own exit status
// is not reported.
bool run_interpreter(const char* command_line);

// Throws away what has been typed on a console or terminal at standard input
// and not yet read, so that a run ending early leaves nothing for the next
// program to read (a shell would run it as a command). Nothing happens when
// standard input is no console, or when it is a terminal whose foreground is
// another job's: what is typed there is that job's.
Fault discard_typed_input();

// Whether the process is the only one attached to its console and its
// standard input and standard error are that console: it was started by a
// double-click or a shortcut, and its console window closes when it ends.
// `alone` is false in every other case: a console shared with a command
// prompt, input or error on a pipe or file, no console at all, and always on
// POSIX systems, where a terminal outlives the program.
Fault alone_on_console(bool& alone);

// Ends the process with the given status, without running any exit hooks.
[[noreturn]] void exit_process(int status);

}  // namespace hv::platform
