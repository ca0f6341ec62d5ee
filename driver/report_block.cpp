// The property report lines: fresh water, seawater, the salinity note and the
// gravitational acceleration, written to one unit.
#include "driver/run.h"
#include "records/records.h"
#include "water/watprop.h"

namespace hv {

namespace {

// The six results, program-lifetime and zero until WATPROP fills them. A
// rejected temperature leaves them as they were.
float PVF = 0.0f, NUF = 0.0f, RHOF = 0.0f;  // fresh water: Pa, m2/s, kg/m3
float PVS = 0.0f, NUS = 0.0f, RHOS = 0.0f;  // seawater

// The viscosity line shows units of 1E-6 m2/s; the product is not kept.
float in_micro(float nu) { return static_cast<float>(static_cast<double>(nu) * 1.0E6); }

}  // namespace

void write_report_block(records::Unit unit) {
    using records::write_format;

    write_format(unit, "(/)");
    WATPROP(FRESH, T, PVF, NUF, RHOF);
    write_format(unit, "(' TATLI SU YOGUNLUGU  Rho = ',F7.2, ' kg/m3')", {RHOF});
    write_format(unit, "(' TATLI SU VISKOZITESI Nu = ',F5.3,' *10^-6 m2/s')", {in_micro(NUF)});
    write_format(unit, "(' TATLI SU BUH. BAS.  Pva = ',F7.2, ' Pa')", {PVF});

    write_format(unit, "(/)");
    WATPROP(SEA, T, PVS, NUS, RHOS);
    write_format(unit, "(' TUZLU SU YOGUNLUGU  Rho = ',F7.2, ' kg/m3')", {RHOS});
    write_format(unit, "(' TUZLU SU VISKOZITESI Nu = ',F5.3,' *10^-6 m2/s')", {in_micro(NUS)});
    write_format(unit, "(' TUZLU SU BUH. BAS.  Pva = ',F7.2, ' Pa')", {PVS});
    records::write_list(unit, "Not: Tuzlu su ITTC `ye gore %3.5 tuz icermektedir");

    write_format(unit, "(/)");
    write_format(unit, "(' YERCEKIMI IVMESI G      = ',F7.5,  ' m/sn2')", {G});
}

}  // namespace hv
