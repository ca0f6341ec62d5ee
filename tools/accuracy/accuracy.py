#!/usr/bin/python3
"""Compare the report of hidroveri with physical references.

    accuracy.py PROGRAM [--step 0.01] [--check] [--docs DIR]

Runs PROGRAM once per temperature from 1 to 40 degrees Celsius in steps of
--step, through a pipe, two runs at a time, each worker in its own scratch
directory (every run writes HIDROVERILERI.TXT). Reads the six values off the
console report and compares each with its reference (references.py), in
units of the last displayed digit. Prints a summary table.

At every whole degree on the grid it also compares the six displayed values
with the table rows the program interpolates (numeric/tables.cpp, the decimals
of the ITTC 2011 tables) rounded to the displayed digits, and exits with
status 1 if any differs. Where a table entry lies exactly halfway between two
displayed values, either is accepted.

--check   exit with status 1 when fresh-water density, fresh-water viscosity
          or seawater viscosity is ever more than one displayed unit from its
          reference.
--docs    write DIR/accuracy.md and DIR/accuracy.png; needs every whole
          degree from 1 to 40 on the grid.

Any run that fails, or whose report cannot be read, stops the tool with
status 2.
"""
import argparse
import decimal
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

import references

# key, report label, one displayed unit in the report's units, unit text
PROPERTIES = [
    ("fresh density", "TATLI SU YOGUNLUGU  Rho =", 0.01, "kg/m3"),
    ("fresh viscosity", "TATLI SU VISKOZITESI Nu =", 0.001, "× 10^-6 m2/s"),
    ("fresh vapour pressure", "TATLI SU BUH. BAS.  Pva =", 0.01, "Pa"),
    ("seawater density", "TUZLU SU YOGUNLUGU  Rho =", 0.01, "kg/m3"),
    ("seawater viscosity", "TUZLU SU VISKOZITESI Nu =", 0.001, "× 10^-6 m2/s"),
    ("seawater vapour pressure", "TUZLU SU BUH. BAS.  Pva =", 0.01, "Pa"),
]
GUARDED = ("fresh density", "fresh viscosity", "seawater viscosity")
VALUE = r"([^ ]+) "   # the field, up to the blank before the unit

# key: table, column, factor from the table's units to the report's
# (m2/s to 1e-6 m2/s, MPa to Pa)
TABLE_COLUMNS = {
    "fresh density": ("fresh", "rho", 1),
    "fresh viscosity": ("fresh", "nu", 10 ** 6),
    "fresh vapour pressure": ("fresh", "pv", 10 ** 6),
    "seawater density": ("sea", "rho", 1),
    "seawater viscosity": ("sea", "nu", 10 ** 6),
    "seawater vapour pressure": ("sea", "pv", 10 ** 6),
}
TABLES_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                             "..", "..", "numeric", "tables.cpp")


def table_rows():
    """Per property, the 40 table entries (rows 1 to 40 degrees) as exact
    decimals in the report's units, read from the program's own table source."""
    with open(TABLES_SOURCE) as f:
        src = f.read()
    rows = {}
    for key, (table, column, factor) in TABLE_COLUMNS.items():
        body = re.search(r"const Table %s = \{(.*?)\n\};" % table, src, re.S)
        col = body and re.search(r"\.%s = \{(.*?)\}" % column, body.group(1), re.S)
        entries = re.findall(r"([0-9][0-9.E+-]*)f", col.group(1)) if col else []
        if len(entries) != 40:
            sys.exit("accuracy: cannot read the %s.%s column of %s" % (table, column, TABLES_SOURCE))
        rows[key] = [decimal.Decimal(e) * factor for e in entries]
    return rows


def table_mismatches(rows, tables):
    """Checks the displayed values at the whole degrees of the grid against the
    table entries rounded to the displayed digits. Returns the number of values
    checked and a description of each that differs."""
    checked, bad = 0, []
    for t, shown, _ in rows:
        if t != int(t):
            continue
        for key, _, unit, _ in PROPERTIES:
            entry = tables[key][int(t) - 1]
            step = decimal.Decimal(str(unit))
            allowed = {entry.quantize(step, r) for r in (decimal.ROUND_HALF_DOWN, decimal.ROUND_HALF_UP)}
            checked += 1
            if decimal.Decimal(str(shown[key])).quantize(step) not in allowed:
                bad.append("%s at %d C shows %s, table %s" % (key, t, shown[key], entry.normalize()))
    return checked, bad


def grid(step):
    n = round(39 / step)
    return [round(1 + i * step, 2) for i in range(n + 1)]


def read_report(stdout, t):
    """The six displayed values of one console report, or an error text."""
    text = stdout.decode("ascii", "replace")
    if "\n" in text.replace("\r\n", ""):
        return "a line does not end in CR LF"
    m = re.search(r"HAVUZ SUYU SICAKLIGI T  = *" + VALUE, text)
    if not m or m.group(1) != ("%.2f" % t).lstrip("0"):
        return "temperature line missing or wrong"
    shown = {}
    for key, label, _, _ in PROPERTIES:
        m = re.search(re.escape(label) + " *" + VALUE, text)
        try:
            shown[key] = float(m.group(1))
        except (AttributeError, ValueError):
            return "no readable value after '%s'" % label
    return shown


_scratch = None


def _start_worker(root):
    global _scratch
    _scratch = os.path.join(root, str(os.getpid()))
    os.mkdir(_scratch)


def _evaluate(job):
    program, t = job
    try:
        run = subprocess.run([program], input=b"%.2f\n\n" % t, cwd=_scratch,
                             capture_output=True, timeout=60)
        shown = read_report(run.stdout, t) if run.returncode == 0 \
            else "exit status %d" % run.returncode
    except (OSError, subprocess.TimeoutExpired) as e:
        shown = str(e)
    return t, shown, references.references(t)


def evaluate(program, temps, workers=2):
    """[(t, displayed values, reference values)] for every temperature."""
    references.check()
    with tempfile.TemporaryDirectory(prefix="hv-accuracy-") as root, \
            multiprocessing.Pool(workers, _start_worker, (root,)) as pool:
        rows = pool.map(_evaluate, [(program, t) for t in temps], chunksize=8)
    bad = [(t, shown) for t, shown, _ in rows if isinstance(shown, str)]
    for t, why in bad[:5]:
        print("accuracy: run at %.2f: %s" % (t, why), file=sys.stderr)
    if bad:
        sys.exit(2)
    return rows


def statistics(rows):
    """Per property: errors in displayed units and the summary figures."""
    stats = {}
    temps = [t for t, _, _ in rows]
    for key, _, unit, _ in PROPERTIES:
        err = [(shown[key] - ref[key]) / unit for _, shown, ref in rows]
        rel = max(abs(shown[key] - ref[key]) / ref[key] for _, shown, ref in rows)
        same = [round(shown[key] / unit) == round(ref[key] / unit) for _, shown, ref in rows]
        worst = max(range(len(err)), key=lambda i: abs(err[i]))
        stats[key] = {
            "temps": temps, "err": err, "unit": unit,
            "max": err[worst], "at": temps[worst],
            "equal": sum(same) / len(same),
            "within": sum(abs(e) <= 1 for e in err) / len(err),
            "mean": sum(err) / len(err), "rel": rel,
        }
    return stats


def summary(stats):
    lines = ["%-26s %12s %8s %8s %8s" % ("property", "max error", "at C", "equal", "<=1 unit")]
    for key, _, _, _ in PROPERTIES:
        s = stats[key]
        lines.append("%-26s %+12.2f %8.2f %7.1f%% %7.1f%%" % (
            key, s["max"], s["at"], 100 * s["equal"], 100 * s["within"]))
    return "\n".join(lines)


def failures(stats):
    return ["%s: %+.2f displayed units at %.2f C" % (k, stats[k]["max"], stats[k]["at"])
            for k in GUARDED if abs(stats[k]["max"]) > 1 + 1e-9]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program")
    ap.add_argument("--step", type=float, default=0.01)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--docs")
    args = ap.parse_args()

    temps = grid(args.step)
    tables = table_rows()
    rows = evaluate(os.path.abspath(args.program), temps)
    stats = statistics(rows)
    print("%d temperatures, %.2f to %.2f C in steps of %g; errors in displayed units"
          % (len(temps), temps[0], temps[-1], args.step))
    print(summary(stats))
    checked, departures = table_mismatches(rows, tables)
    print("whole degrees: %d of %d displayed values are the table entries rounded to the displayed digits"
          % (checked - len(departures), checked))
    for line in departures[:10]:
        print("accuracy: ITTC table not reproduced: " + line, file=sys.stderr)
    bad = failures(stats)
    for line in bad:
        print("accuracy: more than one displayed unit off: " + line, file=sys.stderr)
    if args.docs and not departures:
        if checked != 40 * len(PROPERTIES):
            sys.exit("accuracy: --docs needs every whole degree on the grid; use a step that divides 1")
        import page
        page.write(args.docs, stats, args.step, PROPERTIES, tables, checked)
    if departures or (args.check and bad):
        sys.exit(1)


if __name__ == "__main__":
    main()
