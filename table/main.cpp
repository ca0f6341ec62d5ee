// hidroveri-table: the water properties at a range of temperatures, one row
// each, as CSV, TSV or a Markdown table, for spreadsheets and scripts.
//
// Each row's temperature is exact decimal arithmetic on the arguments, written
// out as text and read as a float as the console program reads a typed
// temperature, so a row gives the values the report gives for that text.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hidroveri/water.h"
#include "platform/platform.h"
#include "text/fixed_field.h"
#include "text/number_scan.h"

namespace {

constexpr std::int64_t max_rows = 100000;
constexpr int max_decimals = 6;

// A decimal number as an integer count of 10^-decimals.
struct Decimal {
    std::int64_t units;
    int decimals;
};

// Parses [+-]digits[.digits]; the message says what is wrong otherwise.
// Zeros that carry no value (leading ones, and those beyond the last decimal
// allowed) are read and dropped.
std::optional<Decimal> parse_decimal(const std::string& text, std::string& why) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t units = 0;
    int digits = 0, significant = 0, decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            ++digits;
            if (point && decimals == max_decimals) {
                if (ch == '0') continue;
                why = "at most " + std::to_string(max_decimals) + " decimals";
                return std::nullopt;
            }
            if (point) ++decimals;
            if ((units != 0 || ch != '0') && ++significant > 12) {
                why = "too many digits";
                return std::nullopt;
            }
            units = units * 10 + (ch - '0');
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            why = ch == ',' ? "a decimal point is expected, not a comma" : "a decimal number such as 20.5 is expected";
            return std::nullopt;
        }
    }
    if (digits == 0) {
        why = "a decimal number such as 20.5 is expected";
        return std::nullopt;
    }
    return Decimal{negative ? -units : units, decimals};
}

std::int64_t scaled(Decimal d, int decimals) {
    for (int i = d.decimals; i < decimals; ++i) d.units *= 10;
    return d.units;
}

std::string decimal_text(std::int64_t units, int decimals) {
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (decimals > 0) {
        if (digits.size() <= std::size_t(decimals)) digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - std::size_t(decimals), ".");
    }
    return units < 0 ? "-" + digits : digits;
}

struct Water {
    int kind;
    const char* name;
};

enum class Digits { report, full };

// The shortest text that reads back to the same float.
std::string full_text(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The report's field Fw.d of the value, without the field's leading blanks and
// with a zero before a bare point.
std::string field_text(float value, int width, int decimals) {
    char buffer[hv::text::max_field_width];
    hv::text::format_fixed(value, width, decimals, buffer);
    std::string text(buffer, std::size_t(width));
    text.erase(0, text.find_first_not_of(' '));
    if (text.starts_with('.')) text.insert(0, "0");
    return text;
}

std::vector<std::string> value_texts(float rho, float nu, float pv, Digits digits) {
    if (digits == Digits::full) return {full_text(rho), full_text(nu), full_text(pv)};
    // The report shows the viscosity in units of 1E-6 m2/s.
    const float micro = static_cast<float>(static_cast<double>(nu) * 1.0E6);
    return {field_text(rho, 7, 2), field_text(micro, 5, 3) + "e-06", field_text(pv, 7, 2)};
}

int fail(const std::string& message) {
    std::fprintf(stderr, "hidroveri-table: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Density, kinematic viscosity and saturation vapour pressure of fresh water and\n"
                 "3.5 % seawater, one row per temperature, bit-identical to the hidroveri report.",
                 "hidroveri-table"};
    std::string from = "1", to = "40", step = "1", water = "both", format = "csv", digits = "report";
    app.add_option("--from", from, "First temperature, degrees Celsius (1 to 40)")->type_name("T")->capture_default_str();
    app.add_option("--to", to, "Last temperature, degrees Celsius (1 to 40)")->type_name("T")->capture_default_str();
    app.add_option("--step", step, "Step between rows, above 0, at most 100000 rows")->type_name("S")->capture_default_str();
    app.add_option("--water", water, "fresh, sea (3.5 % seawater) or both")->type_name("WATER")->capture_default_str();
    app.add_option("--format", format, "csv, tsv or markdown")->type_name("FORMAT")->capture_default_str();
    app.add_option("--digits", digits,
                   "report (the console report's digits) or full (the shortest\ntext that reads back to the same 32-bit float)")
        ->type_name("DIGITS")->capture_default_str();
    app.footer("T and S are decimal numbers with a point, [+|-]digits[.digits], with at most six\n"
               "decimals (zeros after the sixth are ignored); no exponent, no comma.\n"
               "CSV lines end with CR LF, TSV and Markdown lines with LF, on every system.");
    app.set_version_flag("--version", std::string("hidroveri-table ") + hidroveri_version());
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }

    // The numbers.
    Decimal first{}, last{}, increment{};
    const struct {
        const char* name;
        const std::string& text;
        Decimal& value;
    } numbers[] = {{"--from", from, first}, {"--to", to, last}, {"--step", step, increment}};
    for (const auto& n : numbers) {
        std::string why;
        const auto value = parse_decimal(n.text, why);
        if (!value) return fail(std::string(n.name) + " " + n.text + ": " + why);
        n.value = *value;
    }
    const int decimals = std::max({first.decimals, last.decimals, increment.decimals});
    const std::int64_t one = scaled({1, 0}, decimals), forty = scaled({40, 0}, decimals);
    const std::int64_t lo = scaled(first, decimals), hi = scaled(last, decimals), dt = scaled(increment, decimals);
    if (lo < one || lo > forty) return fail("--from " + from + ": the temperature must be from 1 to 40");
    if (hi < one || hi > forty) return fail("--to " + to + ": the temperature must be from 1 to 40");
    if (lo > hi) return fail("--from " + from + " is above --to " + to);
    if (dt <= 0 || (hi - lo) / dt + 1 > max_rows)
        return fail("--step " + step + ": the step must be above 0 and give at most 100000 rows");

    // The words.
    std::vector<Water> waters;
    if (water == "fresh" || water == "both") waters.push_back({HIDROVERI_FRESH, "fresh"});
    if (water == "sea" || water == "both") waters.push_back({HIDROVERI_SEA, "sea"});
    if (waters.empty()) return fail("--water " + water + ": fresh, sea or both expected");
    const char* separator = format == "csv" ? "," : format == "tsv" ? "\t" : format == "markdown" ? " | " : nullptr;
    if (!separator) return fail("--format " + format + ": csv, tsv or markdown expected");
    if (digits != "report" && digits != "full") return fail("--digits " + digits + ": report or full expected");
    const Digits shown = digits == "full" ? Digits::full : Digits::report;
    const bool markdown = format == "markdown";
    // Each format has its own line end, the same on every system: CSV ends
    // its records with CR LF, as RFC 4180 and spreadsheets write it; TSV and
    // Markdown end lines with LF, as the tools that read them expect. The
    // table goes out as raw bytes, so no system's text mode changes them.
    const char* line_end = format == "csv" ? "\r\n" : "\n";

    std::string out;
    const auto put_row = [&](const std::vector<std::string>& cells) {
        if (markdown) out += "| ";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out += separator;
            out += cells[i];
        }
        if (markdown) out += " |";
        out += line_end;
    };

    std::vector<std::string> cells{"temperature (degC)"};
    for (const Water& w : waters) {
        for (const char* column : {" density (kg/m3)", " kinematic viscosity (m2/s)", " vapour pressure (Pa)"})
            cells.push_back(std::string(w.name) + column);
    }
    put_row(cells);
    if (markdown) {
        for (std::string& cell : cells) cell = "---:";
        put_row(cells);
    }

    for (std::int64_t units = lo; units <= hi; units += dt) {
        cells.assign(1, decimal_text(units, decimals));
        float t = 0.0f;
        if (hv::text::convert_real(cells[0], t)) return fail("no temperature in " + cells[0]);  // cannot happen
        for (const Water& w : waters) {
            float rho = 0.0f, nu = 0.0f, pv = 0.0f;
            if (hidroveri_water_properties(w.kind, t, &rho, &nu, &pv) != HIDROVERI_OK)
                return fail("no value at " + cells[0]);  // the range was checked above
            for (std::string& text : value_texts(rho, nu, pv, shown)) cells.push_back(std::move(text));
        }
        put_row(cells);
    }

    if (hv::platform::write_stream(hv::platform::Stream::output, out.data(), out.size()) != hv::platform::Fault::none) {
        std::fprintf(stderr, "hidroveri-table: cannot write the table\n");
        return 1;
    }
    return 0;
}
