// The operating-system layer on Windows.
//
// The standard handles are read and written raw with ReadFile and WriteFile,
// so every byte passes unchanged; a console read already gives one typed line
// ending in CR LF. Floating-point traps are caught by a vectored exception
// handler, which runs before any handler of the C run-time.
#include <float.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace hv::platform {

namespace {

bool input_is_device = false;
bool output_is_device = false;

FpHandler fp_handler = nullptr;

HANDLE std_handle(Stream s) {
    switch (s) {
        case Stream::input:
            return GetStdHandle(STD_INPUT_HANDLE);
        case Stream::output:
            return GetStdHandle(STD_OUTPUT_HANDLE);
        default:
            return GetStdHandle(STD_ERROR_HANDLE);
    }
}

// The console and the NUL device are character devices; files and pipes are not.
bool is_device(Stream s) { return GetFileType(std_handle(s)) == FILE_TYPE_CHAR; }

HANDLE to_handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

Fault fault_from_error(DWORD err) {
    switch (err) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Fault::disk_full;
        case ERROR_ACCESS_DENIED:
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION:
            return Fault::access_denied;
        default:  // a pipe without reader (ERROR_NO_DATA, ERROR_BROKEN_PIPE, ...) among them
            return Fault::other;
    }
}

Fault last_fault() { return fault_from_error(GetLastError()); }

// A handle opened without write access is refused a change as access denied,
// whatever code the system gives (wine says invalid parameter).
Fault change_fault(const File& file, Fault fault) {
    return fault == Fault::other && !file.writable ? Fault::access_denied : fault;
}

Fault write_all(HANDLE h, const char* bytes, std::size_t count) {
    while (count > 0) {
        const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(h, bytes, chunk, &written, nullptr)) return last_fault();
        if (written == 0) return Fault::other;
        bytes += written;
        count -= written;
    }
    return Fault::none;
}

// The exception codes of floating-point faults, including the two that some
// systems use for several faults at once.
bool is_fp_exception(DWORD code) {
    return (code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_FLT_UNDERFLOW) ||
           code == 0xC00002B4 || code == 0xC00002B5;
}

// The MXCSR flags of the faulting operation tell the kind; the exception code
// is the fallback when none of the trapped flags is set.
FpFault classify(DWORD code, DWORD mxcsr) {
    constexpr DWORD invalid_flag = 0x1, divide_flag = 0x4, overflow_flag = 0x8;
    if (mxcsr & divide_flag) return FpFault::divide_by_zero;
    if (mxcsr & invalid_flag) return FpFault::invalid;
    if (mxcsr & overflow_flag) return FpFault::overflow;
    if (code == EXCEPTION_FLT_DIVIDE_BY_ZERO) return FpFault::divide_by_zero;
    if (code == EXCEPTION_FLT_OVERFLOW) return FpFault::overflow;
    return FpFault::invalid;
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    FpFault fault;
    if (code == EXCEPTION_INT_DIVIDE_BY_ZERO) {
        fault = FpFault::divide_by_zero;
    } else if (is_fp_exception(code)) {
        fault = classify(code, info->ContextRecord->MxCsr);
    } else {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    // The report and the end of run that follow must not trap again.
    unsigned int control = 0;
    _clearfp();
    _controlfp_s(&control, _MCW_EM, _MCW_EM);
    fp_handler(fault);
    ExitProcess(1);  // the handler ends the process; never resume the faulting operation
}

// The command line in UTF-16, converted from the ANSI code page as the
// ...A functions of the system convert it.
std::wstring widen(const char* text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n) != n) return std::wstring();
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

// A fully qualified path: a drive with its root ("C:\", "C:/") or a UNC
// path ("\\server\share"). "cmd.exe", ".\cmd.exe", "C:cmd.exe" and an empty
// name are all found from the current folder.
bool is_absolute(std::wstring_view p) {
    const auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    const bool drive = p.size() >= 3 && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) &&
                       p[1] == L':' && slash(p[2]);
    return drive || (p.size() >= 2 && slash(p[0]) && slash(p[1]));
}

// `program` must be absolute: CreateProcessW completes any other name from
// the current folder. cmd /c takes the rest of its line as typed but for one
// rule on quotes: a line that begins with a quote loses that quote and the
// last one, unless it holds just those two, around the name of a program
// with a blank and no special character (&<>()@^|) in it. The reply is handed
// on as typed and meets that rule as it would after "cmd /c" at a prompt.
bool spawn_and_wait(const std::wstring& program, const char* command_line) {
    std::wstring line = L"\"" + program + L"\" /c " + widen(command_line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

StartFault start(FpHandler on_fault) {
    input_is_device = is_device(Stream::input);
    output_is_device = is_device(Stream::output);

    // Formulas need each double operation rounded to 53 bits. On x86-64 doubles
    // are computed in SSE2 registers, which round so by themselves; the x87
    // precision setting the C run-time chooses reaches only long double, which
    // the program does not use, so it is left as it is.

    // One handler for the life of the process, however often start() runs.
    static const PVOID handler = AddVectoredExceptionHandler(1, on_exception);
    fp_handler = on_fault;
    constexpr unsigned int traps = _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW;
    unsigned int control = 0;
    _clearfp();
    const bool trapping = handler != nullptr && _controlfp_s(&control, _MCW_EM & ~traps, _MCW_EM) == 0 &&
                          (control & traps) == 0;
    return trapping ? StartFault::none : StartFault::fp_traps;
}

bool is_character_device(Stream s) {
    if (s == Stream::input) return input_is_device;
    if (s == Stream::output) return output_is_device;
    return is_device(s);
}

ReadResult read_input(char* buffer, std::size_t max) {
    if (max == 0) return {0, Fault::none};
    const DWORD wanted = max > 0x40000000 ? 0x40000000 : static_cast<DWORD>(max);
    DWORD n = 0;
    if (!ReadFile(std_handle(Stream::input), buffer, wanted, &n, nullptr)) {
        const DWORD err = GetLastError();
        // The writer of a pipe has gone: end of input, as a 0-byte read is.
        if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return {0, Fault::end_of_input};
        return {0, Fault::other};
    }
    if (n == 0) return {0, Fault::end_of_input};
    return {n, Fault::none};
}

Fault write_stream(Stream s, const char* bytes, std::size_t count) {
    return write_all(std_handle(s == Stream::error ? Stream::error : Stream::output), bytes, count);
}

Fault open_file(const char* name, File& file, bool& created) {
    created = false;
    file = File{};
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        file = File{reinterpret_cast<std::intptr_t>(h), true, true};
        return Fault::none;
    }
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE) return last_fault();
        file = File{reinterpret_cast<std::intptr_t>(h), true, true};
        created = true;
        return Fault::none;
    }
    const struct {
        DWORD access;
        bool readable, writable;
    } fallbacks[] = {{GENERIC_READ, true, false}, {GENERIC_WRITE, false, true}};
    for (const auto& t : fallbacks) {
        h = CreateFileA(name, t.access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            file = File{reinterpret_cast<std::intptr_t>(h), t.readable, t.writable};
            return Fault::none;
        }
    }
    return last_fault();
}

Fault empty_file(File& file) {
    const HANDLE h = to_handle(file.handle);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) return last_fault();
    if (size.QuadPart == 0) return Fault::none;
    if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return last_fault();
    if (!SetEndOfFile(h)) return change_fault(file, last_fault());
    return Fault::none;
}

Fault write_file(File& file, const char* bytes, std::size_t count) {
    return change_fault(file, write_all(to_handle(file.handle), bytes, count));
}

Fault close_file(File& file) {
    const HANDLE h = to_handle(file.handle);
    file = File{};
    if (!CloseHandle(h)) return last_fault();
    return Fault::none;
}

bool run_interpreter(const char* command_line) {
    // Only an absolute COMSPEC counts: a relative one would be found from the
    // current folder, where a planted cmd.exe beside the report file would run.
    wchar_t program[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"COMSPEC", program, MAX_PATH);
    if (n > 0 && n < MAX_PATH && is_absolute({program, n}) && spawn_and_wait(program, command_line)) return true;

    // cmd.exe from the system folder, else from the folders of PATH, in order.
    // An empty or relative PATH entry names the current folder or one found
    // from it (SearchPathW looks there for them): those are passed over.
    n = GetSystemDirectoryW(program, MAX_PATH);
    if (n > 0 && n < MAX_PATH && spawn_and_wait(std::wstring(program, n) + L"\\cmd.exe", command_line)) return true;
    const DWORD path_size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (path_size == 0) return false;
    std::wstring path(path_size, L'\0');
    n = GetEnvironmentVariableW(L"PATH", path.data(), path_size);
    if (n == 0 || n >= path_size) return false;
    path.resize(n);
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = std::min(path.find(L';', at), path.size());
        std::wstring folder = path.substr(at, end - at);
        at = end + 1;
        if (!is_absolute(folder)) continue;
        if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        if (spawn_and_wait(folder + L"cmd.exe", command_line)) return true;
    }
    return false;
}

Fault discard_typed_input() {
    if (!input_is_device) return Fault::none;
    DWORD mode = 0;
    const HANDLE in = std_handle(Stream::input);
    if (!GetConsoleMode(in, &mode)) return Fault::none;  // the NUL device: nothing typed
    if (!FlushConsoleInputBuffer(in)) return last_fault();
    return Fault::none;
}

Fault alone_on_console(bool& alone) {
    alone = false;
    for (const Stream s : {Stream::input, Stream::error}) {
        const HANDLE h = std_handle(s);
        if (h == INVALID_HANDLE_VALUE) return last_fault();
        DWORD mode = 0;
        if (h == nullptr || !GetConsoleMode(h, &mode)) return Fault::none;  // a pipe, a file, NUL or none
    }
    // Both are console handles, so the process has a console: the list cannot
    // be empty, and a zero is a failure.
    DWORD ids[2];
    const DWORD n = GetConsoleProcessList(ids, 2);
    if (n == 0) return last_fault();
    alone = n == 1;
    return Fault::none;
}

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace hv::platform
