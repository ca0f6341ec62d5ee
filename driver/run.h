// The run sequence and the property report lines.
#pragma once

#include "records/units.h"

namespace hv {

// Program-lifetime values of the run, zero until the run sets them.
extern float G;  // gravitational acceleration, m/s2
extern float T;  // water temperature, degrees Celsius

// The report block: the six property lines, the salinity note and the
// gravitational acceleration, written to the given unit.
void write_report_block(records::Unit unit);

// The whole run, from the heading to the stop. Never returns.
[[noreturn]] void run();

}  // namespace hv
