// Output records on the console and in the report file, the report
// connection, and the ends of the run, against the scripted platform.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "records/end.h"
#include "records/records.h"
#include "tests/support/fake_platform.h"

namespace hv::records {
namespace {

using platform::Fault;

constexpr const char* report_name = "HIDROVERILERI.TXT";

class Records : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }

    static void start_run(bool input_device = false, bool output_device = false) {
        fake::state().input_is_device = input_device;
        fake::state().output_is_device = output_device;
        start();
    }

    // Runs `body` and returns the exit status it ends the process with.
    template <class Body>
    static int exit_status_of(Body body) {
        try {
            body();
        } catch (const fake::Exit& e) {
            return e.status;
        }
        ADD_FAILURE() << "the run did not end";
        return -1;
    }

    static std::string& out() { return fake::state().out; }
    static std::string& err() { return fake::state().err; }
    static fake::FakeFile& report_file() { return fake::state().files[report_name]; }

    // Four statements, run on either destination: an empty list record, a list
    // record, an empty format record and a format record with one F5.2 item.
    static void write_sample(Unit unit) {
        write_list(unit);
        write_list(unit, "AB");
        write_format(unit, "(/)");
        write_format(unit, "(' X =',F5.2,' m')", {1.5f});
    }
};

TEST_F(Records, SampleStatementsOnTheConsole) {
    start_run();
    write_sample(Unit::console);
    EXPECT_EQ(out(), "\r\nAB\r\n\r\n\r\nX = 1.50 m");
    end_of_run();
    EXPECT_EQ(out(), "\r\nAB\r\n\r\n\r\nX = 1.50 m\r\n");
}

TEST_F(Records, SampleStatementsInTheReportFile) {
    start_run();
    connect_report(report_name);
    write_sample(Unit::report);
    disconnect_report();
    EXPECT_EQ(report_file().content, " \r\n AB\r\n\r\n\r\n X = 1.50 m\r\n");
    EXPECT_EQ(out(), "");
}

TEST_F(Records, ListRecordsSplitAtTheirRoom) {
    const std::string item100(100, 'a');
    const std::string item79(79, 'b');
    struct Case {
        std::string item;
        std::string file;
    } cases[] = {
        {"", " \r\n"},
        {"AB", " AB\r\n"},
        {std::string(78, 'c'), " " + std::string(78, 'c') + "\r\n"},
        {item79, " " + item79 + "\r\n \r\n"},  // a full record, then an empty one at the end
        {item100, " " + item100.substr(0, 79) + "\r\n " + item100.substr(79) + "\r\n"},
    };
    for (const Case& c : cases) {
        fake::reset();
        start_run();
        connect_report(report_name);
        write_list(Unit::report, c.item);
        disconnect_report();
        EXPECT_EQ(report_file().content, c.file) << c.item.size() << " characters";
    }
}

TEST_F(Records, FormatRecords) {
    struct Case {
        const char* format;
        std::initializer_list<float> items;
        const char* file;
    } cases[] = {
        {"(/)", {}, "\r\n\r\n"},
        {"(///' A')", {}, "\r\n\r\n\r\n A\r\n"},
        {"(' X =',F5.2,' m')", {1.5f}, " X = 1.50 m\r\n"},
        // With no item left the record ends at the field; literals after the
        // last field are written.
        {"(' A',F5.2,' B',F5.2,' C')", {1.0f}, " A 1.00 B\r\n"},
        // Blanks pending at the end of a record are dropped.
        {"(' A',3X)", {}, " A\r\n"},
        {"(' A',2X,'B')", {}, " A  B\r\n"},
        {"(' X(1)=',F20.15,/,' X   =',F20.15)", {0.0f, 1.0f},
         " X(1)=    .000000000000000\r\n X   =   1.000000000000000\r\n"},
    };
    for (const Case& c : cases) {
        fake::reset();
        start_run();
        connect_report(report_name);
        write_format(Unit::report, c.format, c.items);
        disconnect_report();
        EXPECT_EQ(report_file().content, c.file) << c.format;
    }
}

TEST_F(Records, CarriageControlOnTheConsole) {
    struct Case {
        const char* record;  // written as a format literal, so it has no leading blank
        const char* after_clear;
        const char* after_pending;
    } cases[] = {
        {" A", "A", "\r\nA"},
        {"xA", "A", "\r\nA"},
        {"0A", "\r\nA", "\r\n\r\nA"},
        {"1A", "\r\n\f\r \rA", "\r\n\f\r \rA"},
        {"+A", "\rA", "\rA"},
    };
    for (const Case& c : cases) {
        const std::string format = std::string("('") + c.record + "')";
        fake::reset();
        start_run();
        write_format(Unit::console, format);
        EXPECT_EQ(out(), c.after_clear) << c.record;
        out().clear();
        write_format(Unit::console, format);
        EXPECT_EQ(out(), c.after_pending) << c.record;
    }
}

TEST_F(Records, ARecordBeyondTheConsoleBufferIsWrittenInParts) {
    start_run();
    const std::string text(200, 'z');
    write_format(Unit::console, "(' " + text + "')");
    write_list(Unit::console);
    // One line: the carriage control is taken once, and no line end is
    // placed between the parts.
    EXPECT_EQ(out(), text + "\r\n");
}

TEST_F(Records, TheReportIsWrittenInBlocksOf1024Bytes) {
    start_run();
    connect_report(report_name);
    const std::string item(70, 'r');  // records of 73 bytes with their line end
    for (int i = 0; i < 15; ++i) write_list(Unit::report, item);
    EXPECT_EQ(report_file().content.size(), 1024u);  // 15 * 73 = 1095: one block out
    disconnect_report();
    EXPECT_EQ(report_file().content.size(), 1095u);
}

TEST_F(Records, AnExistingReportIsEmptiedAtTheFirstOutputStatementOnly) {
    report_file().content = std::string(5000, 'o');
    start_run();
    connect_report(report_name);
    EXPECT_EQ(report_file().content.size(), 5000u);
    write_list(Unit::report, "new");
    disconnect_report();
    EXPECT_EQ(report_file().content, " new\r\n");

    // Connected and disconnected with nothing written: the old content stays.
    report_file().content = "old";
    start_run();
    connect_report(report_name);
    disconnect_report();
    EXPECT_EQ(report_file().content, "old");
}

TEST_F(Records, ConnectTrimsTheNameAndReportsAFailureNamingTheFile) {
    start_run();
    connect_report("  HIDROVERILERI.TXT ");
    disconnect_report();
    EXPECT_EQ(fake::state().files.count(report_name), 1u);

    fake::reset();
    report_file().directory = true;
    start_run();
    EXPECT_EQ(exit_status_of([] { connect_report(report_name); }), 1);
    EXPECT_EQ(err(),
              "\r\nrun-time error F6421: OPEN(HIDROVERILERI.TXT)\r\n"
              "- access to the file or device is denied\r\n");
}

TEST_F(Records, ConnectAndDisconnectFailures) {
    struct Case {
        const char* what;
        Fault open_fault, close_fault;
        const char* err;
    } cases[] = {
        {"open", Fault::other, Fault::none,
         "\r\nrun-time error F6416: OPEN(HIDROVERILERI.TXT)\r\n- file cannot be opened\r\n"},
        {"close", Fault::none, Fault::other,
         "\r\nrun-time error F6417: CLOSE(HIDROVERILERI.TXT)\r\n- file cannot be closed\r\n"},
    };
    for (const Case& c : cases) {
        fake::reset();
        report_file().open_fault = c.open_fault;
        report_file().close_fault = c.close_fault;
        start_run();
        const int status = exit_status_of([] {
            connect_report(report_name);
            disconnect_report();
        });
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(err(), c.err) << c.what;
    }
}

TEST_F(Records, AReadOnlyReportFileEndsTheRunAndKeepsItsContent) {
    report_file().content = "old report";
    report_file().writable = false;
    start_run();
    connect_report(report_name);
    EXPECT_EQ(exit_status_of([] { write_list(Unit::report); }), 1);
    EXPECT_EQ(err(),
              "\r\nrun-time error F6421: WRITE(HIDROVERILERI.TXT)\r\n"
              "- access to the file or device is denied\r\n");
    EXPECT_EQ(report_file().content, "old report");
    EXPECT_EQ(fake::state().open_files, 0);  // end of run closed it
}

TEST_F(Records, AnEmptyReadOnlyReportFileFailsWhenItsBufferIsWritten) {
    report_file().writable = false;
    start_run();
    connect_report(report_name);
    write_list(Unit::report, "kept in the buffer");
    EXPECT_EQ(exit_status_of([] { disconnect_report(); }), 1);
    EXPECT_EQ(err(),
              "\r\nrun-time error F6421: CLOSE(HIDROVERILERI.TXT)\r\n"
              "- access to the file or device is denied\r\n");
    EXPECT_EQ(fake::state().open_files, 0);  // closed although its buffer could not be written
}

TEST_F(Records, FailedConsoleWrites) {
    // Disk full and access denied end the run; any other failure is ignored.
    struct Case {
        Fault fault;
        int status;
        const char* err;
    } cases[] = {
        {Fault::disk_full, 1, "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on the device\r\n"},
        {Fault::access_denied, 1,
         "\r\nrun-time error F6421: WRITE(CON)\r\n- access to the file or device is denied\r\n"},
        {Fault::other, 0, "\r\nStop - Program terminated.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        fake::reset();
        start_run();
        fake::state().output_fault = c.fault;
        const int status = exit_status_of([] {
            write_list(Unit::console, "A");
            write_list(Unit::console, "B");
            fake::state().output_fault = Fault::none;
            fake::state().out.clear();
            stop();
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(c.status == 0 ? out() : err(), c.err);
    }
}

TEST_F(Records, AFailureInEndOfRunIsReportedAsTheClose) {
    start_run();
    connect_report(report_name);
    write_list(Unit::report, "lost");
    report_file().write_fault = Fault::disk_full;
    write_list(Unit::console);
    EXPECT_EQ(exit_status_of([] { stop(); }), 0);  // the stop's status stays
    EXPECT_EQ(err(), "\r\nrun-time error F6422: CLOSE(HIDROVERILERI.TXT)\r\n- no space left on the device\r\n");
    // The rest of end of run is skipped: no CR LF for the pending line.
    EXPECT_EQ(out(), "\r\nStop - Program terminated.\r\n");
    EXPECT_EQ(fake::state().open_files, 0);  // closed although its buffer could not be written
}

TEST_F(Records, EndOfRunWritesTheBufferedReport) {
    start_run();
    connect_report(report_name);
    write_list(Unit::report, "saved");
    EXPECT_EQ(exit_status_of([] { error_end(Failure::end_of_input); }), 1);
    EXPECT_EQ(report_file().content, " saved\r\n");
    EXPECT_EQ(fake::state().open_files, 0);
}

TEST_F(Records, PendingLineAtPauseStopAndEndOfRun) {
    start_run();
    write_list(Unit::console);  // leaves a pending line with nothing shown
    end_pending_console_line();
    end_pending_console_line();  // the line stays pending
    EXPECT_EQ(exit_status_of([] { stop(); }), 0);
    EXPECT_EQ(out(), "\r\n\r\n\r\nStop - Program terminated.\r\n\r\n");
}

TEST_F(Records, AReadBeginsByEndingThePromptOnlyOnASharedConsole) {
    struct Case {
        bool input_device, output_device;
        const char* out;
        bool pending;
    } cases[] = {
        {true, true, "PROMPT\r\n", true},
        {false, true, "PROMPT", false},
        {true, false, "PROMPT", false},
        {false, false, "PROMPT", false},
    };
    for (const Case& c : cases) {
        fake::reset();
        start_run(c.input_device, c.output_device);
        write_list(Unit::console, "PROMPT");
        EXPECT_EQ(begin_console_read(), c.pending);
        EXPECT_EQ(out(), c.out);
        end_console_read();
        // On a shared console the read has ended the line: the next record
        // starts without a line end of its own.
        write_list(Unit::console, "NEXT");
        EXPECT_EQ(out(), std::string(c.out) + (c.pending ? "NEXT" : "\r\nNEXT"));
    }
}

TEST_F(Records, MathFaultReports) {
    struct Case {
        platform::FpFault fault;
        const char* err;
    } cases[] = {
        {platform::FpFault::invalid, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
        {platform::FpFault::divide_by_zero,
         "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n"},
        {platform::FpFault::overflow, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    };
    for (const Case& c : cases) {
        fake::reset();
        start_run();
        EXPECT_EQ(exit_status_of([&] { fake::state().fp_handler(c.fault); }), 1);
        EXPECT_EQ(err(), c.err);
    }
}

// Without traps a fault would show NaN fields and the run would end with
// status 0; without the broken-pipe signal ignored, a console write to a pipe
// without reader would end the run unreported. Either ends the run before
// anything is written, each with its own message.
TEST_F(Records, AProcessThatCannotBePreparedEndsTheRunAtOnce) {
    struct Case {
        platform::StartFault fault;
        const char* err;
    } const cases[] = {
        {platform::StartFault::fp_traps, "\r\nrun-time error: floating-point traps cannot be enabled\r\n"},
        {platform::StartFault::broken_pipe_signal,
         "\r\nrun-time error: the broken-pipe signal cannot be ignored\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        fake::reset();
        fake::state().start_fault = c.fault;
        EXPECT_EQ(exit_status_of([] { start_run(); }), 1);
        EXPECT_EQ(err(), c.err);
        EXPECT_EQ(out(), "");
        EXPECT_TRUE(fake::state().files.empty());
    }
}

// Typed input the run has not read is thrown away when it ends in error, and
// left alone when it stops normally.
TEST_F(Records, AnErrorEndDiscardsTypedInput) {
    struct Case {
        const char* end;
        void (*body)();
        int status;
        int discards;
    } const cases[] = {
        {"error end", [] { error_end(Failure::console_line_too_long); }, 1, 1},
        {"math fault", [] { fake::state().fp_handler(platform::FpFault::invalid); }, 1, 1},
        {"stop", [] { stop(); }, 0, 0},
    };
    for (const Case& c : cases) {
        fake::reset();
        start_run(true, true);
        EXPECT_EQ(exit_status_of(c.body), c.status) << c.end;
        EXPECT_EQ(fake::state().typed_input_discards, c.discards) << c.end;
    }
}

// Alone on its console (a window opened by a double-click or a shortcut, which
// closes with the process), every error end prompts after its report and
// waits for an Enter typed after the typed-ahead input is thrown away. The stop
// never waits; a shared console, a failed query or a prompt that cannot be
// shown change nothing, and input ending during the wait ends it.
TEST_F(Records, AnErrorEndWaitsForEnterInAWindowOfItsOwn) {
    const std::string prompt = "\r\nHATA: PENCEREYI KAPATMAK ICIN `ENTER` TUSUNA BASIN\r\n";
    const std::string bad_number = "\r\nrun-time error F6103: READ(CON)\r\n- value is not a valid number\r\n";
    const std::string fault = "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
    const std::string no_traps = "\r\nrun-time error: floating-point traps cannot be enabled\r\n";
    const std::deque<std::string> typed = {"x", "y\r\n", "next\r\n"};  // the Enter comes in the second read
    using Body = void (*)();
    const Body error = [] {
        start_run(true, true);
        begin_statement(Verb::read, "CON");
        error_end(Failure::not_a_number);
    };
    struct Case {
        const char* what;
        Body body;
        bool alone;
        Fault query_fault, error_fault;
        std::deque<std::string> typed_later;
        int status;
        std::string err;
        std::deque<std::string> left;  // typed input not read at the end
    } const cases[] = {
        {"error end", error, true, Fault::none, Fault::none, typed, 1, bad_number + prompt, {"next\r\n"}},
        {"math fault",
         [] {
             start_run(true, true);
             fake::state().fp_handler(platform::FpFault::invalid);
         },
         true, Fault::none, Fault::none, typed, 1, fault + prompt, {"next\r\n"}},
        {"start failed",
         [] {
             fake::state().start_fault = platform::StartFault::fp_traps;
             start_run(true, true);
         },
         true, Fault::none, Fault::none, typed, 1, no_traps + prompt, {}},  // before any read: nothing to discard
        {"stop",
         [] {
             start_run(true, true);
             stop();
         },
         true, Fault::none, Fault::none, typed, 0, "", {"ahead\r\n"}},
        {"shared console", error, false, Fault::none, Fault::none, typed, 1, bad_number, typed},
        {"failed query", error, true, Fault::other, Fault::none, typed, 1, bad_number, typed},
        {"prompt not shown", error, true, Fault::none, Fault::other, typed, 1, "", typed},
        {"input ends", error, true, Fault::none, Fault::none, {}, 1, bad_number + prompt, {}},
    };
    for (const Case& c : cases) {
        fake::reset();
        fake::state().reads = {"ahead\r\n"};
        fake::state().typed_later = c.typed_later;
        fake::state().alone_on_console = c.alone;
        fake::state().console_query_fault = c.query_fault;
        fake::state().error_fault = c.error_fault;
        EXPECT_EQ(exit_status_of(c.body), c.status) << c.what;
        EXPECT_EQ(err(), c.err) << c.what;
        EXPECT_EQ(fake::state().reads, c.left) << c.what;
    }
}

}  // namespace
}  // namespace hv::records
