// Console input: the free-form read of one real value from the input unit, and
// the pause with its reply line.
//
// Everything lives in static storage: the input buffer is shared by the read
// and, when standard input is a file or a pipe, by the pause.
#include "records/input.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "records/end.h"
#include "records/internal.h"
#include "records/records.h"

namespace hv::records {

namespace {

using platform::Fault;

constexpr std::size_t fill_size = 132;   // one read of standard input at most
constexpr std::size_t text_room = 520;   // characters of one value text
constexpr std::size_t reply_room = 128;  // characters of a pause reply
constexpr char ctrl_z = 26;

// The largest 32-bit real widened by one double step: anything up to it
// rounds to the largest 32-bit real without overflowing.
constexpr double real_limit = 3.402823466385289E38;

// The input buffer: valid bytes are [0, length), the next one is at position.
char buffer[fill_size];
std::size_t position = 0;
std::size_t length = 0;

bool input_is_console() { return platform::is_character_device(platform::Stream::input); }

// Whether the last fill was full and ended inside a line.
bool line_open = false;

// One read of standard input into the empty buffer. A short last piece gets
// the LF it lacks, so that a last line without a line end is still a line;
// when the input ends right after a full fill, that line gets its LF from an
// extra fill of its own, whatever the length of the input.
void fill() {
    const platform::ReadResult got = platform::read_input(buffer, fill_size);
    const bool ended = got.fault == Fault::end_of_input || (got.fault == Fault::none && got.count == 0);
    if (ended && line_open) {
        line_open = false;
        buffer[0] = '\n';
        position = 0;
        length = 1;
        return;
    }
    if (ended) error_end(Failure::end_of_input);
    if (got.fault != Fault::none) error_end(Failure::read_failed);

    std::size_t n = got.count;
    if (n < fill_size && buffer[n - 1] != '\n') buffer[n++] = '\n';
    // A console fill holds one typed line with its CR LF; a full one without
    // the LF is a line longer than 130 characters.
    if (n == fill_size && buffer[n - 1] != '\n' && input_is_console())
        error_end(Failure::console_line_too_long);
    // Ctrl+Z just before the line end (CR LF) is end of input.
    if (got.count > 2 && buffer[got.count - 3] == ctrl_z) error_end(Failure::end_of_input);

    position = 0;
    length = n;
    line_open = n == fill_size && buffer[n - 1] != '\n';
}

char take() {
    if (position == length) fill();
    return buffer[position++];
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Passes over the rest of the current line. A console fill holds exactly one
// line, so its buffer is simply emptied; from a file or pipe the bytes up to
// and including the next LF are taken, unless the LF itself was just met.
void pass_over_line(bool lf_met) {
    if (input_is_console()) {
        position = length;
    } else if (!lf_met) {
        while (take() != '\n') {
        }
    }
    end_console_read();
}

// --- Repeat counts -------------------------------------------------------

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

// The characters before an asterisk as an integer: [sign] digits, or
// [sign] [base] "#" digits of that base (no base: 16). Nothing at all is 0.
std::int64_t repeat_count(const char* text, std::size_t size) {
    constexpr std::int64_t magnitude_limit = 2147483648;  // -2^31 still fits
    std::size_t i = 0;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    std::int64_t base = 10;
    std::int64_t r = 0;
    std::size_t digits = 0;
    bool hash = false;
    for (; i < size; ++i) {
        if (text[i] == '#') {
            if (hash) error_end(Failure::repeat_count_two_hashes);
            hash = true;
            base = digits == 0 ? 16 : r;
            if (base < 2 || base > 36) error_end(Failure::repeat_count_bad_base);
            r = 0;
            digits = 0;
            continue;
        }
        const int d = digit_value(text[i]);
        if (d < 0 || d >= base) error_end(Failure::repeat_count_bad_digit);
        r = r * base + d;
        if (r > magnitude_limit) error_end(Failure::repeat_count_overflow);
        ++digits;
    }
    if (!negative && r == magnitude_limit) error_end(Failure::repeat_count_overflow);
    return negative ? -r : r;
}

// --- Conversion ----------------------------------------------------------

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value text as a 32-bit real. Accepted: [sign] digits with at most one
// point (at least one digit), then optionally an exponent: E, e, D or d with
// an optional sign, or a bare sign, followed by digits ("20-1" is 2).
float convert(const char* text, std::size_t size) {
    // The number rewritten for std::from_chars: no leading "+", exponent "e".
    static char number[text_room + 8];
    std::size_t n = 0;
    std::size_t i = 0;

    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Decimal magnitude: the place of the first nonzero digit relative to the
    // point, so that an out-of-range result can be told overflow or underflow.
    std::int64_t magnitude = 0;
    bool point = false;
    bool nonzero = false;
    std::size_t digits = 0;
    for (; i < size; ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            ++digits;
            if (c != '0') nonzero = true;
            if (!point && nonzero) ++magnitude;
            if (point && !nonzero) --magnitude;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number[n++] = c;
    }
    if (digits == 0) error_end(Failure::not_a_number);

    std::int64_t exponent = 0;
    if (i < size) {
        const char c = text[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
            ++i;
        } else if (c != '+' && c != '-') {
            error_end(Failure::not_a_number);
        }
        bool exponent_negative = false;
        if (i < size && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
        if (i == size) error_end(Failure::not_a_number);
        for (; i < size; ++i) {
            if (!is_digit(text[i])) error_end(Failure::not_a_number);
            // Far beyond any double either way; keeps the rewritten text short.
            if (exponent < 99999) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponent > 99999) exponent = 99999;
        if (exponent_negative) exponent = -exponent;
    }
    number[n++] = 'e';
    const std::to_chars_result written = std::to_chars(number + n, number + sizeof number, exponent);
    n = static_cast<std::size_t>(written.ptr - number);

    // from_chars rounds to the nearest double and never raises a trapped
    // exception; out of range it leaves `d` alone, for overflow and underflow
    // alike.
    double d = 0;
    if (std::from_chars(number, number + n, d).ec == std::errc::result_out_of_range) {
        if (magnitude + exponent > 0) error_end(Failure::beyond_double_range);
        d = 0;
    }
    if (std::fabs(d) > real_limit) error_end(Failure::beyond_real_range);
    const float value = static_cast<float>(d);
    return negative ? -value : value;
}

}  // namespace

namespace detail {

void reset_input() {
    position = 0;
    length = 0;
    line_open = false;
}

}  // namespace detail

// --- The free-form read --------------------------------------------------

void read_real(float& value) {
    begin_statement(Verb::read, "CON");
    if (begin_console_read()) detail::reset_input();

    static char text[text_room];
    std::size_t size = 0;
    std::int64_t pending = 0;  // repetitions still to give out after "r*"
    enum class Mode { plain, parentheses, quotes } mode = Mode::plain;
    char mark = 0;  // the quotation mark of quote mode
    bool ended_by_line_end = false;

    // A value text that outgrows its room is not a number of the accepted form.
    auto collect = [&](char c) {
        if (size == text_room) error_end(Failure::not_a_number);
        text[size++] = c;
    };

    for (;;) {
        const char c = take();

        if (mode == Mode::quotes) {
            if (c == mark) {
                // Two marks in a row stand for one; otherwise the character
                // after the closing mark ends the value.
                const char after = take();
                if (after != mark) {
                    if (is_line_end(after)) {
                        pass_over_line(after == '\n');
                        ended_by_line_end = true;
                    }
                    break;
                }
                collect(c);
            } else if (is_line_end(c)) {
                pass_over_line(c == '\n');  // the value goes on on the next line
            } else {
                collect(c);
            }
            continue;
        }

        if (mode == Mode::parentheses) {
            if (c == ')') break;
            if (is_line_end(c)) {
                pass_over_line(c == '\n');
            } else if (c != ' ') {
                collect(c);
            }
            continue;
        }

        // A blank or line end ends a value, and also the empty value after a
        // pending repeat count ("2* "); otherwise it is skipped.
        const bool value_under_way = size > 0 || pending != 0;
        if (c == ' ' || c == '\t') {
            if (value_under_way) break;
        } else if (is_line_end(c)) {
            pass_over_line(c == '\n');
            if (value_under_way) {
                ended_by_line_end = true;
                break;
            }
        } else if (c == ',' || c == '/') {
            break;
        } else if (c == '*') {
            if (pending != 0) error_end(Failure::second_asterisk);
            const std::int64_t r = repeat_count(text, size);
            if (r == 0) error_end(Failure::repeat_count_zero);
            pending = r - 1;
            size = 0;
        } else if (size == 0 && c == '(') {
            mode = Mode::parentheses;
        } else if (size == 0 && (c == '\'' || c == '"')) {
            mode = Mode::quotes;
            mark = c;
        } else {
            collect(c);
        }
    }

    // Nothing collected is a null value: the variable keeps its value.
    if (size > 0) {
        if (mode != Mode::plain) error_end(Failure::quoted_value);
        value = convert(text, size);
    }
    if (!ended_by_line_end) pass_over_line(false);
    end_console_read();
}

// --- The pause -----------------------------------------------------------

namespace {

// The reply with room for the terminating NUL handed to the interpreter.
char reply[reply_room + 1];

// One typed line read straight from the console, the input buffer untouched:
// the reply is the line without its CR LF. A line longer than a read has the
// rest of it read and dropped, so the next read starts on a fresh line.
std::size_t console_reply() {
    const platform::ReadResult got = platform::read_input(reply, reply_room);
    if (got.fault != Fault::none || got.count < 2) return 0;
    if (got.count == reply_room && reply[reply_room - 1] != '\n') {
        static char rest[reply_room];
        for (;;) {
            const platform::ReadResult more = platform::read_input(rest, reply_room);
            if (more.fault != Fault::none || more.count == 0 || rest[more.count - 1] == '\n') break;
        }
    }
    return got.count - 2;
}

// One line from the input buffer, which a file or pipe shares with the read.
// It ends at LF, or at CR together with the character after it; past the
// reply's room the rest of the line is passed over.
std::size_t buffered_reply() {
    std::size_t n = 0;
    for (;;) {
        if (n == reply_room) {
            while (take() != '\n') {
            }
            break;
        }
        const char c = take();
        if (c == '\n') break;
        if (c == '\r') {
            take();
            break;
        }
        reply[n++] = c;
    }
    return n;
}

}  // namespace

void pause(std::string_view message) {
    end_pending_console_line();
    detail::put_console_bytes(message.data(), message.size());
    detail::put_console_bytes("\r\n", 2);

    // End of input or a failed read from a file or pipe takes the error end of
    // the statement already under way (the last write to the console).
    std::size_t n = input_is_console() ? console_reply() : buffered_reply();
    while (n > 0 && (reply[n - 1] == ' ' || reply[n - 1] == '\t')) --n;
    if (n < 2) return;
    reply[n] = '\0';
    platform::run_interpreter(reply);  // nothing started: as an empty reply
}

void pause() { pause("Pause - Please enter a blank line (to continue) or a DOS command."); }

}  // namespace hv::records
