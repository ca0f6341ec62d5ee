// The run sequence: heading and prompt, the temperature, the console report,
// the report file, the final pause and the stop. One straight pass.
#include "driver/run.h"

#include "records/end.h"
#include "records/input.h"
#include "records/records.h"

namespace hv {

float G = 0.0f;
float T = 0.0f;

namespace {

constexpr const char* banner = "ITTC 2011 `E GORE TATLI/TUZLU SU YOGUNLUK VE VISKOZITE DEGERI HESAP PROGRAMI";
constexpr const char* prompt = "SUYUN SICAKLIK DEGERINI GIRIN (DERECE) ";
constexpr const char* temperature_line = "(' HAVUZ SUYU SICAKLIGI T  = ',F5.2,  '  derece')";
constexpr const char* report_file = "HIDROVERILERI.TXT";
constexpr const char* final_pause = "PROGRAMI SONLANDIRMAK ICIN `ENTER` TUSUNA BASIN";

}  // namespace

void run() {
    using records::Unit;
    records::start();

    G = 9.80665f;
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

    records::connect_report(report_file);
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
