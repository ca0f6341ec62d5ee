// A scripted stand-in for the operating-system layer. Test programs that link
// fake_platform.cpp get these definitions instead of the real ones: standard
// input comes from a list of reads, output is collected, files live in memory,
// faults can be injected, and the end of the process throws fake::Exit.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace hv::fake {

struct Exit {
    int status;
};

struct FakeFile {
    std::string content;
    bool readable = true;   // an open for reading succeeds
    bool writable = true;   // an open for writing succeeds
    bool directory = false; // every open fails with access denied
    platform::Fault write_fault = platform::Fault::none;  // every write fails so
    platform::Fault open_fault = platform::Fault::none;   // every open fails so
    platform::Fault close_fault = platform::Fault::none;  // closing fails so (the handle goes all the same)
};

struct State {
    bool input_is_device = false;
    bool output_is_device = false;

    // Each entry is what one read returns (at most the size asked for; the
    // rest stays for the next read). After the last: `input_end`.
    std::deque<std::string> reads;
    platform::Fault input_end = platform::Fault::end_of_input;
    std::vector<std::size_t> read_sizes;  // the `max` of every read, in order

    std::string out, err;
    platform::Fault output_fault = platform::Fault::none;
    platform::Fault error_fault = platform::Fault::none;

    std::map<std::string, FakeFile> files;
    int open_files = 0;

    bool interpreter_available = true;
    std::vector<std::string> commands;  // command lines handed to the interpreter

    platform::FpHandler fp_handler = nullptr;
    platform::StartFault start_fault = platform::StartFault::none;  // what start() gives
    int typed_input_discards = 0; // calls of discard_typed_input()
    // What is typed after a discard: it replaces `reads` on a console.
    std::deque<std::string> typed_later;

    bool alone_on_console = false;                          // what alone_on_console() answers
    platform::Fault console_query_fault = platform::Fault::none;  // or how it fails
};

// The state the fake works on; reset() puts it back to a fresh process with
// both streams redirected and no input.
State& state();
void reset();

// Input as one pipe: all bytes available, read in pieces of any size.
void set_pipe_input(const std::string& bytes);

}  // namespace hv::fake
