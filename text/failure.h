// The closed set of failures that end a run with a run-time error report.
#pragma once

namespace hv::text {

// Every condition that ends a run of the console program with a run-time
// error report. The number scanner reports those of a value's text; the
// console records (records/end.cpp) hold each one's code, the statements that
// meet it and its explanatory text.
enum class Failure {
    repeat_count_overflow,
    repeat_count_bad_digit,
    beyond_double_range,
    not_a_number,
    beyond_real_range,
    repeat_count_two_hashes,
    repeat_count_bad_base,
    console_line_too_long,
    read_failed,
    end_of_input,
    repeat_count_zero,
    second_asterisk,
    quoted_value,
    access_denied,
    disk_full,
    open_failed,
    close_failed,
    no_memory,
};

}  // namespace hv::text
