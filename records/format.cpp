// Format records: the format text is carried out from left to right, placing
// apostrophe literals, ending records at "/", adding blanks for nX and placing
// each item in its Fw.d field.
#include <cctype>

#include "records/end.h"
#include "records/record.h"
#include "records/records.h"
#include "text/fixed_field.h"

namespace hv::records {

namespace {

using text::format_fixed;
using text::max_field_width;

// Reads an unsigned decimal number at `i`, leaving `i` after it.
int read_number(std::string_view format, std::size_t& i) {
    int n = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        n = n * 10 + (format[i] - '0');
        ++i;
    }
    return n;
}

}  // namespace

void write_format(Unit unit, std::string_view format, std::initializer_list<float> items) {
    detail::begin_output_statement(unit);
    detail::Record record(unit);
    const float* item = items.begin();

    // The outer parentheses only enclose the list.
    std::size_t i = format.find('(');
    i = (i == std::string_view::npos) ? 0 : i + 1;
    while (i < format.size()) {
        const char c = format[i];
        if (c == ')') break;
        if (c == ' ' || c == ',') {
            ++i;
        } else if (c == '\'') {
            const std::size_t close = format.find('\'', i + 1);
            const std::size_t end = (close == std::string_view::npos) ? format.size() : close;
            record.place(format.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '/') {
            record.end();
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const int n = read_number(format, i);
            if (i < format.size() && (format[i] == 'X' || format[i] == 'x')) ++i;
            record.add_blanks(n);
        } else if (c == 'F' || c == 'f') {
            ++i;
            const int width = read_number(format, i);
            int decimals = 0;
            if (i < format.size() && format[i] == '.') {
                ++i;
                decimals = read_number(format, i);
            }
            if (item == items.end()) break;  // no item left: the record ends here
            char field[max_field_width];
            const int w = width < 1 ? 1 : (width > max_field_width ? max_field_width : width);
            format_fixed(*item++, w, decimals > w ? w : decimals, field);
            record.place(std::string_view(field, static_cast<std::size_t>(w)));
        } else {
            ++i;  // descriptors the system does not use are passed over
        }
    }
    record.end();
}

}  // namespace hv::records
