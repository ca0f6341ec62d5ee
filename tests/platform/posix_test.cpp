// The POSIX platform layer against the real system calls. Each test runs in a
// fresh temporary folder; the standard descriptors are replaced with dup2
// where a test needs them and put back afterwards.
#include <fcntl.h>
#include <linux/capability.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/host.h"

namespace hv::platform {
namespace {

std::string read_whole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_whole(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// A signal set of a /proc/PID/status text ("SigIgn", "SigBlk"), limited to
// the standard signals 1 to 31. The C library of the child may leave its own
// threading signals above them ignored; they are none of this program's.
std::uint64_t signal_set(const std::string& status, const std::string& name) {
    const std::size_t at = status.find(name + ":");
    if (at == std::string::npos) return ~0ull;
    return std::stoull(status.substr(at + name.size() + 1), nullptr, 16) & 0x7fffffffull;
}

// Root opens any file whatever its mode. While one of these lives, the
// process runs without the capabilities that allow it, so modes bind.
class FileModesBind {
public:
    FileModesBind() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) lowered[cap / 32].effective &= ~(1u << (cap % 32));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FileModesBind() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    FileModesBind(const FileModesBind&) = delete;
    FileModesBind& operator=(const FileModesBind&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
};

// A pseudo-terminal in canonical mode without echo: what is written to the
// master arrives at the slave line by line, as typed.
struct Terminal {
    Terminal() {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave, &t);
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(slave, TCSANOW, &t);
    }
    ~Terminal() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What a reader of the terminal gets now, without waiting.
    std::string unread() const {
        termios t{}, raw{};
        tcgetattr(slave, &t);
        raw = t;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(slave, TCSANOW, &raw);
        std::string s;
        char buf[256];
        for (ssize_t n; (n = read(slave, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
        tcsetattr(slave, TCSANOW, &t);
        return s;
    }
    int master = -1, slave = -1;
};

class PosixTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/hv-platform-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
        previous_ = open(".", O_RDONLY | O_DIRECTORY);
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        for (int fd = 0; fd < 3; ++fd) saved_[fd] = dup(fd);
    }
    void TearDown() override {
        for (int fd = 0; fd < 3; ++fd) {
            dup2(saved_[fd], fd);
            close(saved_[fd]);
        }
        test::disable_fp_traps();
        fchdir(previous_);
        close(previous_);
        std::system(("chmod -R u+rwx " + folder_ + " && rm -rf " + folder_).c_str());
    }
    // start() with the given descriptor as standard input (and output).
    static void start_on(int in, int out) {
        dup2(in, 0);
        dup2(out, 1);
        ASSERT_EQ(start([](FpFault) {}), StartFault::none);
        test::disable_fp_traps();  // the tests themselves run without traps
    }

    std::string folder_;
    int previous_ = -1;
    int saved_[3] = {};
};

// --- The report file ---------------------------------------------------------

// Read-write, else read only, else write only; a missing file is created. A
// handle without write access refuses changes as access denied; an empty file
// needs no emptying.
TEST_F(PosixTest, OpensTheReportFileWithTheAccessItCanHave) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file before the open
        mode_t mode;
        bool created, readable, writable;
        Fault empty, write;
        const char* after;
    } const cases[] = {
        {"missing", nullptr, 0, true, true, true, Fault::none, Fault::none, "new"},
        {"read-write", "old content", 0644, false, true, true, Fault::none, Fault::none, "new"},
        {"read only", "old content", 0444, false, true, false, Fault::access_denied, Fault::access_denied,
         "old content"},
        {"read only, empty", "", 0444, false, true, false, Fault::none, Fault::access_denied, ""},
        {"write only", "old content", 0222, false, false, true, Fault::none, Fault::none, "new"},
    };
    FileModesBind binding;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink("report.txt");
        if (c.content != nullptr) {
            write_whole("report.txt", c.content);
            chmod("report.txt", c.mode);
        }
        File f;
        bool created = !c.created;
        ASSERT_EQ(open_file("report.txt", f, created), Fault::none);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(f.readable, c.readable);
        EXPECT_EQ(f.writable, c.writable);
        EXPECT_EQ(empty_file(f), c.empty);
        EXPECT_EQ(write_file(f, "new", 3), c.write);
        EXPECT_EQ(close_file(f), Fault::none);
        chmod("report.txt", 0644);
        EXPECT_EQ(read_whole("report.txt"), c.after);
    }
}

// The errors of the system map to the faults the run-time reports tell apart.
TEST_F(PosixTest, MapsErrorsToFaults) {
    FileModesBind binding;
    write_whole("locked.txt", "old");
    chmod("locked.txt", 0);
    mkdir("folder", 0755);

    struct Case {
        const char* name;
        Fault fault;
    } const opens[] = {
        {"locked.txt", Fault::access_denied},  // EACCES
        {"folder", Fault::access_denied},      // a folder is no report file
        {"nowhere/report.txt", Fault::other},  // ENOENT on the way
    };
    for (const Case& c : opens) {
        File f;
        bool created = true;
        EXPECT_EQ(open_file(c.name, f, created), c.fault) << c.name;
        EXPECT_FALSE(created) << c.name;
    }
    chmod("locked.txt", 0644);
    EXPECT_EQ(read_whole("locked.txt"), "old");
    EXPECT_EQ(access("nowhere", F_OK), -1);

    File full;
    bool created = true;
    ASSERT_EQ(open_file("/dev/full", full, created), Fault::none);
    EXPECT_EQ(write_file(full, "x", 1), Fault::disk_full);  // ENOSPC
    EXPECT_EQ(close_file(full), Fault::none);

    // A pipe whose reader has gone: a failed write, not the end of the process.
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    close(p[0]);
    start_on(saved_[0], p[1]);
    EXPECT_EQ(write_stream(Stream::output, "x", 1), Fault::other);
    close(p[1]);
}

// --- Standard streams --------------------------------------------------------

// A typed line ends in CR LF as a console gives it. When the CR fills the
// read, the LF is carried to the next read.
TEST_F(PosixTest, ATerminalLineEndsInCrLfSplitAtTheFillSize) {
    const std::string l130(130, 'a'), l131(131, 'b');
    struct Case {
        std::string typed;
        std::size_t max;
        std::vector<std::string> reads;
    } const cases[] = {
        {"20\n", 132, {"20\r\n"}},
        {"\n", 132, {"\r\n"}},
        {l130 + "\n", 132, {l130 + "\r\n"}},
        {l131 + "\n", 132, {l131 + "\r", "\n"}},
        {"abcd\n", 5, {"abcd\r", "\n"}},
        {"abcdefg\n", 5, {"abcde", "fg\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        Terminal t;
        ASSERT_GE(t.slave, 0);
        start_on(t.slave, t.slave);
        t.type(c.typed);
        char buf[256];
        for (const std::string& want : c.reads) {
            const ReadResult r = read_input(buf, c.max);
            EXPECT_EQ(r.fault, Fault::none);
            EXPECT_EQ(std::string(buf, r.count), want);
        }
    }
}

// A pipe gives its bytes unchanged, LF line ends included, then the end of input.
TEST_F(PosixTest, APipeIsReadRawUntilItsEnd) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const std::string bytes = "ab\ncd\r\n\x1a";
    ASSERT_EQ(write(p[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(p[1]);
    start_on(p[0], saved_[1]);
    close(p[0]);
    char buf[132];
    const ReadResult first = read_input(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, first.count), bytes);
    EXPECT_EQ(read_input(buf, sizeof buf).fault, Fault::end_of_input);
}

TEST_F(PosixTest, TellsCharacterDevicesFromFilesAndPipes) {
    Terminal t;
    const int null = open("/dev/null", O_RDWR);
    write_whole("file.txt", "20\n");
    const int file = open("file.txt", O_RDONLY);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    struct Case {
        int in, out;
        bool in_device, out_device;
    } const cases[] = {
        {t.slave, t.slave, true, true},
        {null, null, true, true},
        {file, p[1], false, false},
        {p[0], t.slave, false, true},
    };
    for (const Case& c : cases) {
        start_on(c.in, c.out);
        EXPECT_EQ(is_character_device(Stream::input), c.in_device);
        EXPECT_EQ(is_character_device(Stream::output), c.out_device);
    }
    for (int fd : {null, file, p[0], p[1]}) close(fd);
}

// What a terminal holds typed and unread is gone after discard_typed_input();
// other input is left alone.
TEST_F(PosixTest, DiscardsTypedInputOnATerminalOnly) {
    Terminal t;
    start_on(t.slave, t.slave);
    char buf[8];
    t.type("0123456789 and the rest\nnext line\n");
    ASSERT_EQ(read_input(buf, sizeof buf).count, sizeof buf);
    EXPECT_EQ(discard_typed_input(), Fault::none);
    EXPECT_EQ(t.unread(), "");

    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(write(p[1], "kept\n", 5), 5);
    close(p[1]);
    start_on(p[0], t.slave);
    close(p[0]);
    EXPECT_EQ(discard_typed_input(), Fault::none);
    const ReadResult r = read_input(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, r.count), "kept\n");
}

// On the terminal that controls it, a job in the background leaves what is
// typed alone (it belongs to the job in the foreground) and is not stopped
// for touching the terminal (SIGTTOU); in the foreground it discards it. The
// job runs in a session of its own whose leader holds the terminal.
TEST_F(PosixTest, DiscardsTypedInputFromTheForegroundJobOnly) {
    struct Case {
        const char* job;
        bool background;
        const char* left;
    } const cases[] = {
        {"foreground", false, ""},
        {"background", true, "typed ahead\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        Terminal t;
        ASSERT_GE(t.slave, 0);
        const pid_t leader = fork();
        ASSERT_GE(leader, 0);
        if (leader == 0) {
            if (setsid() < 0 || ioctl(t.slave, TIOCSCTTY, 0) != 0) _exit(20);
            const pid_t job = fork();
            if (job == 0) {
                if (c.background && setpgid(0, 0) != 0) _exit(21);
                signal(SIGTTOU, SIG_DFL);
                dup2(t.slave, 0);
                dup2(t.slave, 1);
                if (start([](FpFault) {}) != StartFault::none) _exit(22);
                _exit(discard_typed_input() == Fault::none ? 0 : 23);
            }
            if (c.background) setpgid(job, job);
            const std::string typed = "typed ahead\n";
            if (write(t.master, typed.data(), typed.size()) != ssize_t(typed.size())) _exit(24);
            int status = 0;
            if (waitpid(job, &status, WUNTRACED) != job) _exit(25);
            if (WIFSTOPPED(status)) {
                kill(job, SIGKILL);
                waitpid(job, &status, 0);
                _exit(26);
            }
            if (!WIFEXITED(status)) _exit(27);
            if (WEXITSTATUS(status) != 0) _exit(WEXITSTATUS(status));
            _exit(t.unread() == c.left ? 0 : 28);
        }
        int status = 0;
        ASSERT_EQ(waitpid(leader, &status, 0), leader);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "26: the job was stopped; 28: wrong input left typed";
    }
}

// A process started without a standard stream keeps its number held, so the
// report file cannot become standard output; the stream itself fails as a
// closed stream does.
TEST_F(PosixTest, ClosedStandardStreamsAreHeld) {
    for (int fd = 0; fd < 3; ++fd) {
        SCOPED_TRACE(fd);
        EXPECT_EXIT(
            {
                close(fd);
                if (start([](FpFault) {}) != StartFault::none) _exit(10);
                File f;
                bool created = false;
                if (open_file("report.txt", f, created) != Fault::none || f.handle <= 2) _exit(11);
                char buf[4];
                if (fd == 0 && read_input(buf, sizeof buf).fault != Fault::other) _exit(12);
                if (fd == 1 && write_stream(Stream::output, "x", 1) != Fault::other) _exit(13);
                if (fd == 2 && write_stream(Stream::error, "x", 1) != Fault::other) _exit(14);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Without a free descriptor for /dev/null the closed stream's number stays
// free, and the report file may take it: the file is still written in full,
// and the stream still fails as a closed one.
TEST_F(PosixTest, AClosedStreamThatCannotBeHeldStaysClosed) {
    EXPECT_EXIT(
        {
            close(1);
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            rlimit only_input = limit;
            only_input.rlim_cur = 1;  // no new descriptor fits: the open of /dev/null fails
            if (setrlimit(RLIMIT_NOFILE, &only_input) != 0) _exit(10);
            if (start([](FpFault) {}) != StartFault::none) _exit(11);
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(12);
            File f;
            bool created = false;
            if (open_file("report.txt", f, created) != Fault::none || f.handle != 1) _exit(13);
            if (write_file(f, "report", 6) != Fault::none) _exit(14);
            if (write_stream(Stream::output, "console", 7) != Fault::other) _exit(15);
            if (is_character_device(Stream::output)) _exit(16);
            if (close_file(f) != Fault::none) _exit(17);
            _exit(read_whole("report.txt") == "report" ? 0 : 18);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- The command interpreter -------------------------------------------------

// Each way to an interpreter: COMSPEC, cmd.exe along PATH, and the system's
// shell when neither starts. The stand-in for cmd.exe notes how it was called
// and runs the line with the shell. Each interpreter starts with SIGPIPE at
// its default (this process ignores it) and no blocked signal, and has ended
// when the call returns.
TEST_F(PosixTest, RunsTheInterpreterWithDefaultSignalsAndWaitsForIt) {
    const std::string stand_in = folder_ + "/bin/cmd.exe";
    mkdir("bin", 0755);
    write_whole(stand_in, "#!/bin/sh\nprintf '%s\\n' \"$1\" > called-with.txt\nexec /bin/sh -c \"$2\"\n");
    chmod(stand_in.c_str(), 0755);

    struct Case {
        const char* route;
        const char* comspec;  // nullptr: unset
        std::string path;
        const char* called_with;
    } const cases[] = {
        {"COMSPEC", stand_in.c_str(), "/usr/bin:/bin", "/c\n"},
        {"cmd.exe along PATH", nullptr, folder_ + "/bin:/usr/bin:/bin", "/c\n"},
        {"COMSPEC cannot start", "/nowhere/cmd.exe", folder_ + "/bin:/usr/bin:/bin", "/c\n"},
        {"the shell", "/nowhere/cmd.exe", "/usr/bin:/bin", "<missing>"},
        {"the shell, no PATH either", nullptr, "", "<missing>"},
    };
    // Signals ignored by whoever started the tests stay ignored; SIGPIPE,
    // which start() ignores, does not.
    const std::uint64_t inherited = signal_set(read_whole("/proc/self/status"), "SigIgn") &
                                    ~(1ull << (SIGPIPE - 1)) & ~(1ull << (SIGFPE - 1));
    const std::string saved_path = std::getenv("PATH");
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t previous_mask;
    sigprocmask(SIG_BLOCK, &blocked, &previous_mask);
    start_on(saved_[0], saved_[1]);  // ignores SIGPIPE

    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        for (const char* name : {"called-with.txt", "signals.txt", "broken.txt"}) unlink(name);
        if (c.comspec == nullptr) {
            unsetenv("COMSPEC");
        } else {
            setenv("COMSPEC", c.comspec, 1);
        }
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_TRUE(run_interpreter(
            "/bin/sleep 0.1; while read -r l; do case $l in SigBlk*|SigIgn*) echo $l;; esac; done < /proc/$$/status "
            "> signals.txt; { /usr/bin/yes | /usr/bin/head -n 1; } > /dev/null 2> broken.txt"));
        EXPECT_EQ(read_whole("called-with.txt"), c.called_with);
        const std::string signals = read_whole("signals.txt");
        EXPECT_EQ(signal_set(signals, "SigIgn"), inherited) << signals;
        EXPECT_EQ(signal_set(signals, "SigBlk"), 0u) << signals;
        EXPECT_EQ(read_whole("broken.txt"), "");  // no "Broken pipe" from the pipeline
    }
    setenv("PATH", saved_path.c_str(), 1);
    unsetenv("COMSPEC");
    sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

// A cmd.exe in the current folder, or below it, is never run: an empty or
// relative PATH entry, or a relative COMSPEC, would name it, and each is
// passed over. With no other interpreter, the system's shell runs the line.
TEST_F(PosixTest, APlantedCmdInTheCurrentFolderIsNotRun) {
    mkdir("rel", 0755);
    for (const char* at : {"cmd.exe", "rel/cmd.exe"}) {
        ASSERT_TRUE(std::filesystem::copy_file(HV_PLANTED_CMD, at));
        chmod(at, 0755);
    }
    struct Case {
        const char* comspec;  // nullptr: unset
        const char* path;
    } const cases[] = {
        {nullptr, "/usr/bin:/bin:"},      {nullptr, ":/usr/bin:/bin"},     {nullptr, "/usr/bin::/bin"},
        {nullptr, ".:/usr/bin:/bin"},     {nullptr, "rel:/usr/bin:/bin"},  {"cmd.exe", "/usr/bin:/bin:"},
        {"./cmd.exe", "/usr/bin:/bin"},   {"rel/cmd.exe", "/usr/bin:/bin"},
    };
    const std::string saved_path = std::getenv("PATH");
    start_on(saved_[0], saved_[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.comspec ? c.comspec : "(unset)") + ", PATH=" + c.path);
        unlink("made.txt");
        if (c.comspec == nullptr) {
            unsetenv("COMSPEC");
        } else {
            setenv("COMSPEC", c.comspec, 1);
        }
        setenv("PATH", c.path, 1);
        EXPECT_TRUE(run_interpreter("echo there > made.txt"));
        EXPECT_EQ(read_whole("made.txt"), "there\n");
        EXPECT_EQ(read_whole("planted.txt"), "<missing>");
        unlink("planted.txt");
    }
    setenv("PATH", saved_path.c_str(), 1);
    unsetenv("COMSPEC");
}

// --- Floating-point traps ----------------------------------------------------

volatile double zero = 0.0;
volatile double huge = 1e308;
volatile double sink;

void divide_by_zero() { sink = 1.0 / zero; }
void invalid() { sink = zero / zero; }
void overflow() { sink = huge * huge; }

[[noreturn]] void report_fault(FpFault fault) {
    // Traps are off in the handler: this would trap again otherwise.
    sink = zero / zero;
    static const char* const names[] = {"invalid", "divide by zero", "overflow"};
    const char* name = names[static_cast<int>(fault)];
    write_stream(Stream::error, name, std::char_traits<char>::length(name));
    exit_process(7);
}

TEST(PosixTrapDeathTest, EachTrappedFaultReachesTheHandlerWithTrapsOff) {
    using ::testing::ExitedWithCode;
    EXPECT_EXIT((start(report_fault), divide_by_zero()), ExitedWithCode(7), "^divide by zero$");
    EXPECT_EXIT((start(report_fault), invalid()), ExitedWithCode(7), "^invalid$");
    EXPECT_EXIT((start(report_fault), overflow()), ExitedWithCode(7), "^overflow$");
    // A handler that returns does not resume the faulting operation.
    EXPECT_EXIT((start([](FpFault) {}), divide_by_zero()), ExitedWithCode(1), "");
}

}  // namespace
}  // namespace hv::platform
