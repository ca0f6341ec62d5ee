"""The workbook hidroveri-VERSION.xlsx as LibreOffice Calc computes it.

The formulas of the sheet "use in your workbook" are copied, as a user copies
them, into an added test sheet: one row per temperature from 1 to 40 in steps
of 0.01, one per 1/64 (temperatures that are the same number as a float and as
a double), one just below each whole degree, and the error inputs. The calculator gets a copy of the workbook per
input. LibreOffice, started once with recalculation on load forced, computes
them all and writes every sheet as CSV, as shown: the values with 15
significant digits (the most it writes), which resolves a float's unit in the
last place to about 1e-7 of it, and the display cells with their own formats.

HIDROVERI_WORKBOOK names the workbook, HIDROVERI_SHEET the program that wrote
it and HIDROVERI_TABLE hidroveri-table, whose --digits full gives the library's
floats and --digits report the console report's digits.
"""
import csv
import math
import os
import pathlib
import re
import struct
import subprocess
import zipfile

import openpyxl
import pytest

WORKBOOK = pathlib.Path(os.environ["HIDROVERI_WORKBOOK"])
SHEET_PROGRAM = os.environ["HIDROVERI_SHEET"]
TABLE = os.environ["HIDROVERI_TABLE"]
LIBRARY_DOCS = pathlib.Path(__file__).resolve().parents[2] / "docs" / "library.md"

QUANTITIES = ["rho_fresh", "nu_fresh", "pv_fresh", "rho_sea", "nu_sea", "pv_sea"]
LABELS = {"rho": "density", "nu": "kinematic viscosity", "pv": "vapour pressure"}
ROWS = {  # the formula rows of "use in your workbook", by their label
    "rho_fresh": "fresh water, density", "nu_fresh": "fresh water, kinematic viscosity",
    "pv_fresh": "fresh water, saturation vapour pressure", "rho_sea": "seawater, density",
    "nu_sea": "seawater, kinematic viscosity", "pv_sea": "seawater, saturation vapour pressure",
}
FULL = "0.00000000000000E+00"  # 15 significant digits
ERROR_INPUTS = [0.5, 40.01, "abc", "20,5", None]
# Just below each whole degree from 2 to 40, by a quarter of the float unit
# below it (half the unit above at a power of two): read as that degree, a
# float, which the library takes at the start of its own interval.
BELOW_KNOTS = [(k, k - 2.0 ** (math.floor(math.log2(k - 0.5)) - 25)) for k in range(2, 41)]

# Largest difference from the library's float, in its units in the last place:
# at temperatures that are floats, and at every 0.01 (where the library reads
# the nearest float).
BOUNDS = {"rho": (1.0, 2.0), "nu": (1.0, 2.0), "pv": (1.0, 2.0)}


def float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def ulp(f):
    """The distance from the positive float f to the next float up."""
    bits = struct.unpack("I", struct.pack("f", f))[0]
    return struct.unpack("f", struct.pack("I", bits + 1))[0] - f


def table(step, digits):
    """{temperature text: six texts} from hidroveri-table, 1 to 40."""
    out = subprocess.run([TABLE, "--step", step, "--digits", digits],
                         capture_output=True, text=True, check=True).stdout
    return {row[0]: row[1:] for row in csv.reader(out.splitlines()[1:])}


def sheet_range(workbook, name):
    """(sheet, cell) of a workbook-level name."""
    return next(iter(workbook.defined_names[name].destinations))


def libreoffice(files, out):
    """Every sheet of every file as CSV, as shown, recalculated on load, with
    one start of LibreOffice and a profile of its own."""
    profile = out / "profile"
    (profile / "user").mkdir(parents=True)
    (profile / "user" / "registrymodifications.xcu").write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<oor:items xmlns:oor="http://openoffice.org/2001/registry">\n'
        '<item oor:path="/org.openoffice.Office.Calc/Formula/Load">'
        '<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>\n'
        '</oor:items>\n')
    # Comma, double quote, UTF-8, from line 1, ..., as shown, all sheets.
    options = "44,34,76,1,,0,false,true,true,false,false,-1"
    subprocess.run(["soffice", f"-env:UserInstallation={profile.as_uri()}", "--headless", "--norestore",
                    "--convert-to", f"csv:Text - txt - csv (StarCalc):{options}", "--outdir", str(out),
                    *map(str, files)], check=True, capture_output=True, timeout=600)

    def sheet(file, name):
        with open(out / f"{file.stem}-{name}.csv", newline="", encoding="utf-8") as f:
            return list(csv.reader(f))
    return sheet


@pytest.fixture(scope="module")
def calc(tmp_path_factory):
    """Builds the test files, has LibreOffice compute them, and returns what
    the checks need."""
    tmp = tmp_path_factory.mktemp("sheet")
    book = openpyxl.load_workbook(WORKBOOK)
    use = book["use in your workbook"]
    formulas = {}
    for row in use.iter_rows():
        label, formula = row[0].value, row[2].value
        for q, text in ROWS.items():
            if label == text:
                formulas[q] = formula
    assert sorted(formulas) == sorted(QUANTITIES)

    # The display: the named cells' formats, and the viscosity as the report
    # shows it, in 10^-6 m2/s, from the calculator's row of it.
    calculator_name, _ = sheet_range(book, "hv_T")
    calculator = book[calculator_name]
    shown = {}
    for q in QUANTITIES:
        name, ref = sheet_range(book, "hv_" + q)
        shown[q] = calculator[ref.replace("$", "")].number_format
    for row in calculator.iter_rows():
        for c in row:
            m = re.match(r"=ROUND\(hv_(nu_\w+)\*1000000", str(c.value))
            if m:
                shown[m.group(1)] = (c.value, c.number_format)
    assert all(isinstance(shown[q], tuple) for q in ("nu_fresh", "nu_sea"))

    decimal = [f"{1 + i / 100:.2f}" for i in range(3901)]
    binary = [1 + i / 64 for i in range(39 * 64 + 1)]
    inputs = [float(t) for t in decimal] + binary + [t for _, t in BELOW_KNOTS] + ERROR_INPUTS
    test = book.create_sheet("test")
    for r, t in enumerate(inputs, start=1):
        test.cell(r, 1, t)
        for i, q in enumerate(QUANTITIES):
            value = test.cell(r, 2 + i, re.sub(r"\bA2\b", f"A{r}", formulas[q]))
            value.number_format = FULL
            display = test.cell(r, 8 + i)
            if isinstance(shown[q], tuple):  # the calculator's formula, for this row's value
                display.value = re.sub(rf"\bhv_{q}\b", value.coordinate, shown[q][0])
                display.number_format = shown[q][1]
            else:
                display.value, display.number_format = f"={value.coordinate}", shown[q]
    book.save(tmp / "test.xlsx")

    # The calculator, one copy per input.
    files = [tmp / "test.xlsx"]
    for i, t in enumerate([20.5] + ERROR_INPUTS):
        book = openpyxl.load_workbook(WORKBOOK)
        name, ref = sheet_range(book, "hv_T")
        book[name][ref.replace("$", "")] = t
        files.append(tmp / f"calculator-{i}.xlsx")
        book.save(files[-1])

    # The workbook as written, every formula cell shown in full, to compare
    # with the results cached in the file.
    book = openpyxl.load_workbook(WORKBOOK)
    for ws in book.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if isinstance(c.value, str) and c.value.startswith("=") and c.data_type == "f":
                    c.number_format = FULL
    book.save(tmp / "cached.xlsx")
    files.append(tmp / "cached.xlsx")

    sheet = libreoffice(files, tmp / "out")
    return {"sheet": sheet, "files": files, "test": sheet(files[0], "test"), "decimal": decimal,
            "binary": binary, "calculator": calculator_name}


def ulps(calc_rows, temperatures, library):
    """{quantity: largest |sheet - library| in the library float's ulps}."""
    worst = dict.fromkeys(QUANTITIES, 0.0)
    for row, t in zip(calc_rows, temperatures):
        for i, q in enumerate(QUANTITIES):
            f = float32(float(library[t][i]))
            worst[q] = max(worst[q], abs(float(row[1 + i]) - f) / ulp(f))
    return worst


def test_values_within_float_units_of_the_library(calc):
    rows = calc["test"]
    n = len(calc["decimal"])
    at_decimals = ulps(rows[:n], calc["decimal"], table("0.01", "full"))
    binary = table("0.015625", "full")
    at_binary = ulps(rows[n:n + len(calc["binary"])], [f"{t:.6f}" for t in calc["binary"]], binary)
    m = n + len(calc["binary"])
    at_knots = ulps(rows[m:m + len(BELOW_KNOTS)], [str(k) for k, _ in BELOW_KNOTS], table("1", "full"))
    for q in QUANTITIES:
        on_floats, at_hundredths = BOUNDS[q.split("_")[0]]
        assert at_binary[q] <= on_floats, (q, at_binary[q])
        assert at_knots[q] <= on_floats, (q, at_knots[q])
        assert at_decimals[q] <= at_hundredths, (q, at_decimals[q])
    print("largest differences in float ulps: at floats", at_binary, "at every 0.01", at_decimals,
          "just below whole degrees", at_knots)


def listed_exceptions():
    """{(quantity, temperature text)} of the docs' table of display exceptions."""
    listed = set()
    waters = {"fresh water": "fresh", "seawater": "sea"}
    names = {v: k for k, v in LABELS.items()}
    for line in LIBRARY_DOCS.read_text().splitlines():
        m = re.fullmatch(r"\| (fresh water|seawater) \| (density|kinematic viscosity|vapour pressure) "
                         r"\| (\d+) \| ([0-9., ]+) \|", line)
        if m:
            temperatures = m.group(4).split(", ")
            assert len(temperatures) == int(m.group(3)), line
            listed |= {(names[m.group(2)] + "_" + waters[m.group(1)], t) for t in temperatures}
    return listed


def test_display_digits_are_the_reports_but_the_listed(calc):
    report = table("0.01", "report")
    found = set()
    for row, t in zip(calc["test"], calc["decimal"]):
        for i, q in enumerate(QUANTITIES):
            expected = report[t][i].removesuffix("e-06")
            if row[7 + i] != expected:
                found.add((q, t))
    assert found == listed_exceptions(), "the table of docs/library.md would be:\n" + "\n".join(table_rows(found))


def table_rows(exceptions):
    """The docs' table rows for a set of display exceptions."""
    rows = []
    for q in QUANTITIES:
        kind, water = q.split("_")
        ts = sorted((t for p, t in exceptions if p == q), key=float)
        if ts:
            water = "fresh water" if water == "fresh" else "seawater"
            rows.append(f"| {water} | {LABELS[kind]} | {len(ts)} | {', '.join(ts)} |")
    return rows


def test_error_inputs_give_na(calc):
    for row in calc["test"][-len(ERROR_INPUTS):]:
        assert row[1:13] == ["#N/A"] * 12, row


def test_calculator(calc):
    book = openpyxl.load_workbook(WORKBOOK)
    cells = {}
    for name in ["hv_T"] + ["hv_" + q for q in QUANTITIES]:
        _, ref = sheet_range(book, name)
        col, row = openpyxl.utils.cell.coordinate_from_string(ref.replace("$", ""))
        cells[name] = (row - 1, openpyxl.utils.cell.column_index_from_string(col) - 1)
    r, c = cells["hv_T"]
    note = (r, c + 2)  # beside the temperature and its unit
    library = table("0.5", "full")["20.5"]
    report = table("0.5", "report")["20.5"]
    for i, t in enumerate([20.5] + ERROR_INPUTS):
        shown = calc["sheet"](calc["files"][1 + i], calc["calculator"])
        at = lambda cell: shown[cell[0]][cell[1]]
        values = [at(cells["hv_" + q]) for q in QUANTITIES]
        if t == 20.5:
            assert at(note) == ""
            for j, q in enumerate(QUANTITIES):
                if q.startswith("nu"):  # the report's form is the row below, in 10^-6 m2/s
                    assert shown[cells["hv_" + q][0] + 1][cells["hv_" + q][1]] == report[j].removesuffix("e-06")
                    assert abs(float(values[j]) - float(library[j])) <= 0.0005e-6
                else:
                    assert values[j] == report[j], q
        else:
            assert values == ["#N/A"] * 6, t
            assert at(note).startswith("#N/A: "), t


def test_cached_results_are_what_libreoffice_computes(calc):
    """A program that shows the results stored in the file, as LibreOffice
    does by default with files that name Excel as their writer, shows what
    the formulas compute."""
    cached = openpyxl.load_workbook(WORKBOOK, data_only=True)
    formulas = openpyxl.load_workbook(WORKBOOK)
    checked = 0
    for ws in formulas.worksheets:
        shown = calc["sheet"](calc["files"][-1], ws.title)
        for row in ws.iter_rows():
            for c in row:
                if c.data_type != "f":
                    continue
                value, got = cached[ws.title][c.coordinate].value, shown[c.row - 1][c.column - 1]
                if isinstance(value, str) or value is None:
                    assert got == (value or ""), c.coordinate
                else:
                    assert float(got) == pytest.approx(value, rel=1e-14), (ws.title, c.coordinate)
                checked += 1
    assert checked >= 6 + 2 + 7


def test_workbook_holds_no_macro_no_link_and_only_common_functions():
    with zipfile.ZipFile(WORKBOOK) as z:
        names = z.namelist()
        xml = {n: z.read(n).decode() for n in names if n.endswith((".xml", ".rels"))}
    assert not [n for n in names if re.search(r"vba|externalLink|connections|oleObject|activeX|\.bin$", n, re.I)]
    assert "macroEnabled" not in xml["[Content_Types].xml"]
    assert not [n for n, text in xml.items() if 'TargetMode="External"' in text]
    functions = set()
    for n, text in xml.items():
        if n.startswith("xl/worksheets/"):
            assert 't="array"' not in text and " cm=" not in text, n  # no array or dynamic-array formulas
            for formula in re.findall(r"<f>(.*?)</f>", text):
                functions |= set(re.findall(r"([A-Z][A-Z0-9.]*)\(", formula))
    assert functions == {"IF", "AND", "ISNUMBER", "INDEX", "MATCH", "NA", "ROUND"}


def test_same_time_same_bytes(tmp_path):
    paths = [tmp_path / "a.xlsx", tmp_path / "b.xlsx"]
    for p in paths:
        subprocess.run([SHEET_PROGRAM, str(p), "1700000000"], check=True)
    assert paths[0].read_bytes() == paths[1].read_bytes()
    with zipfile.ZipFile(paths[0]) as z:
        assert {i.date_time for i in z.infolist()} == {(1980, 1, 1, 0, 0, 0)}
        assert "2023-11-14T22:13:20Z" in z.read("docProps/core.xml").decode()
