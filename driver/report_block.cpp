// The property report lines: fresh water, seawater, the salinity note and the
// gravitational acceleration, written to one unit.
#include "driver/run.h"
#include "records/records.h"
#include "report/lines.h"
#include "water/watprop.h"

namespace hv {

namespace {

// The six results, program-lifetime and zero until WATPROP fills them. A
// rejected temperature leaves them as they were.
float PVF = 0.0f, NUF = 0.0f, RHOF = 0.0f;  // fresh water: Pa, m2/s, kg/m3
float PVS = 0.0f, NUS = 0.0f, RHOS = 0.0f;  // seawater

}  // namespace

void write_report_block(records::Unit unit) {
    using records::write_format;
    using report::in_micro;

    write_format(unit, report::gap);
    WATPROP(FRESH, T, PVF, NUF, RHOF);
    write_format(unit, report::fresh_lines.density, {RHOF});
    write_format(unit, report::fresh_lines.viscosity, {in_micro(NUF)});
    write_format(unit, report::fresh_lines.vapour_pressure, {PVF});

    write_format(unit, report::gap);
    WATPROP(SEA, T, PVS, NUS, RHOS);
    write_format(unit, report::sea_lines.density, {RHOS});
    write_format(unit, report::sea_lines.viscosity, {in_micro(NUS)});
    write_format(unit, report::sea_lines.vapour_pressure, {PVS});
    records::write_list(unit, report::salinity_note);

    write_format(unit, report::gap);
    write_format(unit, report::gravity_line, {G});
}

}  // namespace hv
