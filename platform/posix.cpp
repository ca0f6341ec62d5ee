// The operating-system layer on POSIX systems.
//
// A line typed at a terminal is handed on ending in CR LF, the line end every
// part of the program reads and writes; a write to a pipe whose reader has
// gone fails instead of ending the process; the numbers of closed standard
// streams are held; the command interpreter is found by absolute paths only;
// and a trapped floating-point fault calls the program's handler.
#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/platform.h"

extern char** environ;

namespace hv::platform {

namespace {

bool input_is_device = false;
bool output_is_device = false;

// Standard streams the process was started without. Their numbers are held
// by /dev/null, so that the report file is not opened as one of them; reads
// and writes on them still fail as on a closed stream.
bool stream_closed[3] = {};

// A console line end split by the size of a read: its LF is given first by
// the next read.
bool line_feed_owed = false;

FpHandler fp_handler = nullptr;

bool is_device(int fd) {
    struct stat st {};
    return !stream_closed[fd] && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

void hold_closed_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        stream_closed[fd] = fcntl(fd, F_GETFD) < 0 && errno == EBADF;
        if (!stream_closed[fd]) continue;
        // The open takes the lowest free number: this one, or a lower one whose
        // open failed. When it fails (no descriptor to spare), the number stays
        // free and the report file may take it. That is harmless: the calls on
        // a standard stream check stream_closed, never the number, so the
        // stream still fails as closed and the report file is still written.
        static_cast<void>(::open("/dev/null", O_RDWR));
    }
}

void on_sigfpe(int, siginfo_t* info, void*) {
    // The report and the end of run that follow must not trap again.
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    FpFault fault = FpFault::invalid;
    if (info->si_code == FPE_FLTDIV || info->si_code == FPE_INTDIV) fault = FpFault::divide_by_zero;
    if (info->si_code == FPE_FLTOVF) fault = FpFault::overflow;
    fp_handler(fault);
    _exit(1);  // the handler ends the process; never resume the faulting operation
}

Fault fault_from_errno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return Fault::disk_full;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return Fault::access_denied;
        default:
            return Fault::other;
    }
}

// A handle opened without the access a call needs is refused the way Windows
// refuses it, as access denied.
Fault file_fault(const File& file, int err, bool needs_write) {
    if ((err == EBADF || err == EINVAL) && needs_write && !file.writable) return Fault::access_denied;
    return fault_from_errno(err);
}

Fault write_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fault_from_errno(errno);
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return Fault::none;
}

// Starts `program`, an absolute path, and waits for it. The child gets the
// signal handling of a fresh process: SIGPIPE, which this process ignores,
// and SIGFPE back at their defaults, and no blocked signal. An ignored
// SIGPIPE would otherwise pass through exec, and the pipelines of a typed
// command would print "Broken pipe" onto the standard error that carries the
// run-time reports.
bool spawn_and_wait(const char* program, const char* option, const char* command_line) {
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(option), const_cast<char*>(command_line),
                          nullptr};
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t changed, none;
    pid_t pid = 0;
    const bool started =
        sigemptyset(&changed) == 0 && sigaddset(&changed, SIGPIPE) == 0 && sigaddset(&changed, SIGFPE) == 0 &&
        sigemptyset(&none) == 0 && posix_spawnattr_setsigdefault(&attributes, &changed) == 0 &&
        posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0 &&
        posix_spawn(&pid, program, nullptr, &attributes, argv, environ) == 0;
    // Freeing the attributes cannot undo a start; the child is waited for all the same.
    static_cast<void>(posix_spawnattr_destroy(&attributes));
    if (!started) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// cmd.exe along PATH, folder by folder. An empty PATH entry means the current
// folder to posix_spawnp, execvp and the shells, and a relative one a folder
// found from it; both are passed over, so a cmd.exe planted there never runs.
bool spawn_cmd_along_path(const char* command_line) {
    constexpr std::string_view name = "/cmd.exe";
    char program[PATH_MAX];
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        const std::string_view folder = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (folder.empty() || folder.front() != '/' || folder.size() + name.size() >= sizeof program) continue;
        std::memcpy(program, folder.data(), folder.size());
        std::memcpy(program + folder.size(), name.data(), name.size());
        program[folder.size() + name.size()] = '\0';
        if (spawn_and_wait(program, "/c", command_line)) return true;
    }
    return false;
}

}  // namespace

StartFault start(FpHandler on_fault) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    const bool pipe_ignored = sigemptyset(&ignore.sa_mask) == 0 && sigaction(SIGPIPE, &ignore, nullptr) == 0;
    hold_closed_streams();
    input_is_device = is_device(0);
    output_is_device = is_device(1);
    line_feed_owed = false;

    // Formulas need each double operation rounded to 53 bits. On x86-64 doubles
    // are computed in SSE2 registers, which round so by themselves; the x87
    // unit's precision setting reaches only long double, which the program does
    // not use, so it is left as it is.
    fp_handler = on_fault;
    struct sigaction action {};
    action.sa_sigaction = on_sigfpe;
    action.sa_flags = SA_SIGINFO;
    constexpr int traps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    const bool trapping = sigemptyset(&action.sa_mask) == 0 && sigaction(SIGFPE, &action, nullptr) == 0 &&
                          std::feclearexcept(FE_ALL_EXCEPT) == 0 && feenableexcept(traps) != -1 &&
                          (fegetexcept() & traps) == traps;
    if (!pipe_ignored) return StartFault::broken_pipe_signal;
    return trapping ? StartFault::none : StartFault::fp_traps;
}

bool is_character_device(Stream s) {
    if (s == Stream::input) return input_is_device;
    if (s == Stream::output) return output_is_device;
    return is_device(2);
}

ReadResult read_input(char* buffer, std::size_t max) {
    if (max == 0) return {0, Fault::none};
    if (input_is_device && line_feed_owed) {
        line_feed_owed = false;
        buffer[0] = '\n';
        return {1, Fault::none};
    }
    if (stream_closed[0]) return {0, Fault::other};
    ssize_t n;
    do {
        n = ::read(0, buffer, max);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return {0, Fault::other};
    if (n == 0) return {0, Fault::end_of_input};

    std::size_t count = static_cast<std::size_t>(n);
    // A terminal ends a typed line with LF; a console gives CR LF.
    if (input_is_device && buffer[count - 1] == '\n') {
        buffer[count - 1] = '\r';
        if (count < max) {
            buffer[count++] = '\n';
        } else {
            line_feed_owed = true;
        }
    }
    return {count, Fault::none};
}

Fault write_stream(Stream s, const char* bytes, std::size_t count) {
    const int fd = s == Stream::error ? 2 : 1;
    if (stream_closed[fd]) return Fault::other;
    return write_all(fd, bytes, count);
}

Fault open_file(const char* name, File& file, bool& created) {
    created = false;
    file = File{};
    struct stat st {};
    if (stat(name, &st) != 0 && errno == ENOENT) {
        const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return fault_from_errno(errno);
        file = File{fd, true, true};
        created = true;
        return Fault::none;
    }
    const struct {
        int flags;
        bool readable, writable;
    } tries[] = {{O_RDWR, true, true}, {O_RDONLY, true, false}, {O_WRONLY, false, true}};
    int err = 0;
    for (const auto& t : tries) {
        const int fd = ::open(name, t.flags | O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            continue;
        }
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // a directory is no report file
            ::close(fd);
            err = EISDIR;
            continue;
        }
        file = File{fd, t.readable, t.writable};
        return Fault::none;
    }
    return fault_from_errno(err);
}

Fault empty_file(File& file) {
    const int fd = static_cast<int>(file.handle);
    struct stat st {};
    if (fstat(fd, &st) != 0) return fault_from_errno(errno);
    if (st.st_size == 0) return Fault::none;
    if (ftruncate(fd, 0) != 0) return file_fault(file, errno, true);
    if (lseek(fd, 0, SEEK_SET) < 0) return fault_from_errno(errno);
    return Fault::none;
}

Fault write_file(File& file, const char* bytes, std::size_t count) {
    const Fault f = write_all(static_cast<int>(file.handle), bytes, count);
    if (f == Fault::other && !file.writable) return Fault::access_denied;
    return f;
}

Fault close_file(File& file) {
    const int fd = static_cast<int>(file.handle);
    file = File{};
    if (::close(fd) != 0 && errno != EINTR) return fault_from_errno(errno);
    return Fault::none;
}

bool run_interpreter(const char* command_line) {
    // Only an absolute COMSPEC counts: a relative one would be found from the
    // current folder.
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && comspec[0] == '/' && spawn_and_wait(comspec, "/c", command_line)) return true;
    if (spawn_cmd_along_path(command_line)) return true;
    // A POSIX system has neither as a rule: its own shell runs the line.
    return spawn_and_wait("/bin/sh", "-c", command_line);
}

Fault discard_typed_input() {
    if (!input_is_device || !isatty(0)) return Fault::none;
    // On the terminal that controls the process only the foreground job may
    // discard: from the background, tcflush stops the process (SIGTTOU), and
    // what is typed belongs to the job in the foreground. A terminal that does
    // not control the process (-1, ENOTTY) has no foreground to respect.
    const pid_t foreground = tcgetpgrp(0);
    if (foreground != -1 && foreground != getpgrp()) return Fault::none;
    if (tcflush(0, TCIFLUSH) != 0) return fault_from_errno(errno);
    return Fault::none;
}

Fault alone_on_console(bool& alone) {
    alone = false;
    return Fault::none;
}

void exit_process(int status) { _exit(status); }

}  // namespace hv::platform
