// The run sequence: heading and prompt, the temperature, the console report,
// the report file, the final pause and the stop. One straight pass.
#include "driver/run.h"

#include "records/end.h"
#include "records/input.h"
#include "records/records.h"
#include "report/lines.h"

namespace hv {

float G = 0.0f;
float T = 0.0f;

namespace {

constexpr const char* prompt = "SUYUN SICAKLIK DEGERINI GIRIN (DERECE) ";
constexpr const char* final_pause = "PROGRAMI SONLANDIRMAK ICIN `ENTER` TUSUNA BASIN";

}  // namespace

void run() {
    using records::Unit;
    using report::banner;
    using report::temperature_line;
    records::start();

    G = report::gravity;
    records::write_list(Unit::console);
    records::write_list(Unit::console);
    records::write_list(Unit::console, banner);
    records::write_list(Unit::console);
    records::write_list(Unit::console);
    records::write_list(Unit::console, prompt);
    records::write_list(Unit::console);
    records::read_real(T);
    records::write_format(Unit::console, "(/)");
    records::write_format(Unit::console, temperature_line, {T});
    write_report_block(Unit::console);

    records::connect_report(report::file_name);
    records::write_list(Unit::report);
    records::write_list(Unit::report, banner);
    records::write_list(Unit::report);
    records::write_format(Unit::report, temperature_line, {T});
    write_report_block(Unit::report);
    records::disconnect_report();

    records::write_list(Unit::console);
    records::pause(final_pause);
    records::stop();
}

}  // namespace hv
