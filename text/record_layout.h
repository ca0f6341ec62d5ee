// How list and format statements lay out their records, apart from where the
// records go: the console records write them to a unit, the page collects
// them as text. A Record takes the pieces in order: place(std::string_view),
// add_blanks(int) (blanks placed only when a later character of the record
// is) and end() (ends the record; the next character begins a new one).
#pragma once

#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "text/fixed_field.h"

namespace hv::text {

// Characters of a list record after its leading blank.
inline constexpr std::size_t list_room = 79;

// A list record: a leading blank, then the item, split into several records
// when it does not fit the room. No item: a blank record.
template <class Record>
void lay_out_list(std::string_view item, Record& record) {
    record.place(" ");
    while (item.size() >= list_room) {
        record.place(item.substr(0, list_room));
        item.remove_prefix(list_room);
        record.end();
        record.place(" ");
    }
    record.place(item);
    record.end();
}

namespace detail {

// Reads an unsigned decimal number at `i`, leaving `i` after it.
inline int read_number(std::string_view format, std::size_t& i) {
    int n = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        n = n * 10 + (format[i] - '0');
        ++i;
    }
    return n;
}

}  // namespace detail

// A format statement: the format text is carried out from left to right,
// placing apostrophe literals, ending records at "/", adding blanks for nX and
// placing each item in its Fw.d field; the last record ends with the text.
template <class Record>
void lay_out_format(std::string_view format, std::initializer_list<float> items, Record& record) {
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
            const int n = detail::read_number(format, i);
            if (i < format.size() && (format[i] == 'X' || format[i] == 'x')) ++i;
            record.add_blanks(n);
        } else if (c == 'F' || c == 'f') {
            ++i;
            const int width = detail::read_number(format, i);
            int decimals = 0;
            if (i < format.size() && format[i] == '.') {
                ++i;
                decimals = detail::read_number(format, i);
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

}  // namespace hv::text
