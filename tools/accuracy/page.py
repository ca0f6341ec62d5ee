"""Writes docs/accuracy.md and docs/accuracy.png from the figures of accuracy.py."""
import decimal
import math
import os
import textwrap

import gsw
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt

import references

NAMES = {
    "fresh density": ("Fresh-water density", "IAPWS-95 at 0.101325 MPa"),
    "fresh viscosity": ("Fresh-water viscosity", "IAPWS 2008 / IAPWS-95 density"),
    "fresh vapour pressure": ("Fresh-water vapour pressure", "IAPWS-95 saturation pressure"),
    "seawater density": ("Seawater density", "TEOS-10 at atmospheric pressure"),
    "seawater viscosity": ("Seawater viscosity", "Sharqawy et al. (2010) / TEOS-10 density"),
    "seawater vapour pressure": ("Seawater vapour pressure", "Sharqawy et al. (2010), Raoult's law"),
}


# What one displayed unit is, for the panel titles.
UNIT_LABELS = {
    "fresh density": "1 unit = 0.01 kg/m³",
    "fresh viscosity": "1 unit = 0.001·10⁻⁶ m²/s",
    "fresh vapour pressure": "1 unit = 0.01 Pa",
    "seawater density": "1 unit = 0.01 kg/m³",
    "seawater viscosity": "1 unit = 0.001·10⁻⁶ m²/s",
    "seawater vapour pressure": "1 unit = 0.01 Pa",
}
SEA_PRESSURE = 10.1325   # dbar: one standard atmosphere above the sea surface


def _pressure_offsets(temps):
    """TEOS-10 seawater density at one extra atmosphere minus that at
    atmospheric pressure, in kg/m3, at each temperature."""
    sa = references.SA
    return [float(gsw.rho(sa, gsw.CT_from_t(sa, t, SEA_PRESSURE), SEA_PRESSURE)
                  - gsw.rho(sa, gsw.CT_from_t(sa, t, 0), 0)) for t in temps]


def _coarse_from(entries):
    """The first whole degree whose table entry (in Pa) carries only 0.1 Pa:
    five significant digits of a value of 1000 Pa or more."""
    return next(t for t, e in enumerate(entries, 1) if e >= 1000)


def _worst(s, below=None, above=None):
    return max(abs(e) for t, e in zip(s["temps"], s["err"])
               if (below is None or t < below) and (above is None or t >= above))


def _halfway(tables, properties):
    """Table entries that lie exactly halfway between two displayed values."""
    found = []
    for key, _, unit, _ in properties:
        step = decimal.Decimal(str(unit))
        for t, e in enumerate(tables[key], 1):
            if e.quantize(step, decimal.ROUND_HALF_DOWN) != e.quantize(step, decimal.ROUND_HALF_UP):
                found.append("%s at %d\u00a0°C" % (NAMES[key][0].lower(), t))
    return found


def _percent(x):
    """x as a percentage to two significant digits, in plain decimals."""
    p = 100 * x
    digits = max(0, 1 - math.floor(math.log10(p))) if p > 0 else 0
    return "%.*f %%" % (digits, p)


def _figure(path, stats, properties, tables):
    fig, axes = plt.subplots(2, 3, figsize=(12, 7.2), sharex=True)
    handles = {}
    for ax, (key, _, unit, _) in zip(axes.flat, properties):
        s = stats[key]
        handles["band"] = ax.axhspan(-1, 1, color="tab:green", alpha=0.15, lw=0,
                                     label="within one displayed unit of the reference")
        ax.axhline(0, color="grey", lw=0.6)
        if key.endswith("vapour pressure"):
            coarse = _coarse_from(tables[key])
            handles["coarse"] = ax.axvspan(coarse, 40, color="tab:orange", alpha=0.12, lw=0,
                                           label="table carries only 0.1 Pa (10 displayed units)")
            ax.axvline(coarse, color="tab:orange", lw=0.8)
        handles["points"], = ax.plot(s["temps"], s["err"], ".", ms=1.5, color="tab:blue",
                                     label="report minus reference, one point per temperature")
        if key == "seawater density":
            offset = [d / unit for d in _pressure_offsets(range(1, 41))]
            handles["offset"], = ax.plot(range(1, 41), offset, "-", color="tab:red", lw=1.4,
                                         label="offset of the ITTC seawater table: TEOS-10 at one "
                                               "extra atmosphere minus at atmospheric pressure")
            ax.text(20.5, 2.3, "red: the table's offset from\nTEOS-10 at atmospheric pressure",
                    color="tab:red", ha="center", va="center", fontsize=8.5)
        ax.set_title("%s\n%s" % (NAMES[key][0], UNIT_LABELS[key]), fontsize=10)
        ax.grid(alpha=0.3)
    for ax in axes[:, 0]:
        ax.set_ylabel("report − reference\n(displayed units)")
    for ax in axes[1]:
        ax.set_xlabel("temperature (°C)")
    order = ("points", "band", "offset", "coarse")
    fig.legend([handles[k] for k in order], [handles[k].get_label() for k in order],
               loc="lower center", ncol=2, fontsize=9, frameon=False, markerscale=6)
    fig.suptitle("Error of the report against the physical references, in displayed units",
                 fontsize=11)
    fig.tight_layout(rect=(0, 0.08, 1, 1))
    fig.savefig(path, dpi=90, metadata={"Software": None})
    plt.close(fig)


def write(docs, stats, step, properties, tables, checked):
    os.makedirs(docs, exist_ok=True)
    _figure(os.path.join(docs, "accuracy.png"), stats, properties, tables)
    n = len(stats["fresh density"]["temps"])
    rows = []
    for key, _, _, unit_text in properties:
        s = stats[key]
        rows.append("| %s | %s | %+.2f (%.2g %s) | %.2f | %s | %.1f %% | %.1f %% |" % (
            NAMES[key][0], NAMES[key][1], s["max"], abs(s["max"]) * s["unit"], unit_text,
            s["at"], _percent(s["rel"]), 100 * s["equal"], 100 * s["within"]))
    sea = stats["seawater density"]
    fv, sv = stats["fresh vapour pressure"], stats["seawater vapour pressure"]
    coarse_f = _coarse_from(tables["fresh vapour pressure"])
    coarse_s = _coarse_from(tables["seawater vapour pressure"])
    offsets = _pressure_offsets(range(1, 41))
    halfway = _halfway(tables, properties)
    f = {
        # No line break inside "21 °C" or "fresh-water".
        "halfway": "" if not halfway else "\n" + textwrap.fill(
            "Where a table entry lies exactly halfway between two displayed values (%s), "
            "either neighbour counts." % ", ".join(halfway), 79,
            break_on_hyphens=False).replace("\u00a0", " "),
        "n": n, "step": step, "rows": "\n".join(rows), "checked": checked,
        "sea_mean": sea["mean"] * sea["unit"], "offset": sum(offsets) / len(offsets),
        "offset_lo": min(offsets), "offset_hi": max(offsets),
        "sea_within": 100 * sea["within"],
        "sea_lo": min(sea["err"]), "sea_hi": max(sea["err"]),
        "coarse_f": coarse_f, "coarse_s": coarse_s,
        "pv_low": max(_worst(fv, below=coarse_f - 1), _worst(sv, below=coarse_f - 1)),
        "pv_high": max(_worst(fv, above=coarse_f), _worst(sv, above=coarse_f)),
        "low_end": coarse_f - 1,
        "pv_rel": _percent(max(fv["rel"], sv["rel"])),
        "rho_rel": _percent(sea["rel"]),
        "nu_worst": max(abs(stats[k]["max"]) for k in ("fresh viscosity", "seawater viscosity")),
        "rho_worst": abs(stats["fresh density"]["max"]),
    }
    with open(os.path.join(docs, "accuracy.md"), "w") as out:
        out.write(TEXT.format(**f))


TEXT = """\
# How accurate is the report?

<!-- Generated by tools/accuracy/accuracy.py (`make accuracy`); edit the tool, not this page. -->

hidroveri shows six water properties. This page compares each displayed value
with an independent physical reference at {n} temperatures, 1.00 to 40.00 °C
in steps of {step:g} °C, one run of the program per temperature, exactly as a
user would type it.

**At every whole degree the report reproduces the ITTC table**: all {checked}
displayed values (six properties at 1, 2, ..., 40 °C) are the table entries
rounded to the displayed digits. The tool that writes this page checks it on
every run and fails if one differs.{halfway}

Errors are counted in **displayed units**, one unit in the last digit the report
shows: 0.01 kg/m3 for density, 0.001 × 10^-6 m2/s for viscosity, 0.01 Pa for
vapour pressure. A correctly rounded value is never more than half a unit from
its reference. "Same digits" is the share of temperatures where the report shows
exactly the reference rounded to the displayed digits; "within one unit" the
share where the error is at most one unit. The largest relative error is the
largest error divided by the reference value.

| Property | Reference | Largest error, units (physical) | at °C | Largest relative error | Same digits | Within one unit |
|---|---|---|---|---|---|---|
{rows}

![Error of the six displayed values against temperature](accuracy.png)

Each panel plots, for one property, the displayed value minus its reference in
displayed units; the panel's title says what one unit is. The green band is
one unit either side of the reference. In the seawater-density panel the red
line is how much TEOS-10 density rises at one atmosphere of extra pressure:
the ITTC seawater table carries that density, so the points sit around the
line, not around zero. In the vapour-pressure panels the orange region is
where the table carries only 0.1 Pa, ten displayed units, so points outside
the band there show the table's resolution, not an interpolation error.

## What the tables carry

The program interpolates the ITTC 2011 tables of fresh water and seawater (one
row per whole degree) with a not-a-knot cubic spline. The tables themselves
set how close it can get:

- **Rounding.** Densities are tabled to 4 decimals (0.0001 kg/m3, a hundredth
  of a displayed unit). Viscosities and vapour pressures are tabled to 5
  significant digits.
- **Seawater density.** The seawater density column sits about 0.045 kg/m3 above
  the TEOS-10 density at atmospheric pressure: the tables reproduce TEOS-10 at
  one atmosphere of extra pressure (sea pressure 10.1325 dbar). Measured here,
  the displayed seawater density lies on average {sea_mean:.4f} kg/m3 above the
  reference, and TEOS-10 itself rises by {offset:.4f} kg/m3 on average
  ({offset_lo:.4f} to {offset_hi:.4f} kg/m3) from atmospheric pressure to one
  extra atmosphere. That offset, not the
  interpolation, puts the displayed seawater density {sea_lo:.1f} to
  {sea_hi:.1f} units above its reference ({sea_within:.1f} % of the
  temperatures within one unit).
- **Vapour pressure.** Tabled in MPa to 5 significant digits, the vapour pressure
  is known to 0.01 Pa under 1000 Pa but only to 0.1 Pa from 1000 Pa up: from
  {coarse_f} °C for fresh water and {coarse_s} °C for seawater. The report's second
  decimal is then finer than the data: it comes from the spline, not from the
  tables. Measured here, the largest vapour-pressure error is {pv_low:.2f} units
  below {low_end} °C, where every row near by carries 0.01 Pa, and {pv_high:.2f} units
  from {coarse_f} °C up.
- **Seawater viscosity and vapour pressure** are compared with the
  correlations of Sharqawy, Lienhard and Zubair (2010), which are fitted to
  measurements (the viscosity to within about 1.5 %). Agreement to a displayed
  unit shows that the report follows those correlations, not that real
  seawater does to the last digit.

## What this means for you

- **Fresh-water density and both viscosities** can be taken as displayed. The
  largest error is {rho_worst:.2f} units for density and {nu_worst:.2f} units
  for viscosity; where the last digit differs from the reference's, the
  reference lies close to halfway between two displayed values. The test suite
  fails if any of these three ever moves more than one unit from its reference.
- **Seawater density** is the ITTC value, as the report's note promises. If you
  need TEOS-10 at atmospheric pressure, subtract 0.045 kg/m3. The difference is
  at most {rho_rel} of the value: far too small to matter for resistance
  work, but visible in the second decimal.
- **Vapour pressure**: read it to 0.1 Pa from {coarse_f} °C up; the last digit
  carries no information. The relative error is at most {pv_rel}, far below
  what matters for a cavitation number.

## References

- IAPWS R6-95(2018): Wagner and Pruss, the IAPWS-95 formulation for ordinary
  water; density solved at 0.101325 MPa, saturation pressure from the phase
  equilibrium of the same equation.
- IAPWS R12-08: Huber et al. (2009), viscosity of ordinary water, evaluated at
  the IAPWS-95 state above.
- TEOS-10 (IOC, SCOR and IAPSO 2010): seawater density at absolute salinity
  35.16504 g/kg, in-situ temperature converted to Conservative Temperature, sea
  pressure 0.
- Sharqawy, Lienhard and Zubair (2010), "Thermophysical properties of seawater:
  a review of existing correlations and data", Desalination and Water Treatment
  16, 354-380: viscosity ratio (their eq. 22) times the IAPWS 2008 value above,
  divided by the TEOS-10 density; vapour pressure by Raoult's law,
  p_sw = p_w / (1 + 0.57357 S / (1000 - S)), S in g/kg.

Computed with Debian's python3-iapws and python3-gsw; the coefficients are in
`tools/accuracy/references.py`.

Regenerate with `make accuracy`, which builds the program and runs
`tools/accuracy/accuracy.py build/release/driver/hidroveri --docs docs`.
"""
