"""The Python module over the library: the same values as the C library (the
table tool's full digits, which read back to the library's floats), the
failures as ValueError, and the sequence and array forms."""
import math
import os
import subprocess

import pytest

import hidroveri

TABLE = os.environ["HIDROVERI_TABLE"]
TEMPERATURES = [1.0, 4.0, 20.0, 20.01, 33.333, 39.99, 40.0]


def float32(x):
    """x rounded to a 32-bit float, as a Python float."""
    import struct
    return struct.unpack("f", struct.pack("f", x))[0]


def library_rows(water):
    """{temperature text: (density, viscosity, vapour pressure)} from the C
    library, through hidroveri-table --digits full."""
    rows = {}
    for t in TEMPERATURES:
        out = subprocess.run([TABLE, "--from", str(t), "--to", str(t), "--water", water, "--digits", "full"],
                             capture_output=True, text=True, check=True).stdout
        rows[t] = tuple(float32(float(v)) for v in out.splitlines()[1].split(",")[1:])
    return rows


@pytest.mark.parametrize("water", ["fresh", "sea"])
def test_values_are_the_librarys(water):
    expected = library_rows(water)
    for t in TEMPERATURES:
        got = hidroveri.water_properties(t, water)
        assert isinstance(got, hidroveri.WaterProperties)
        assert tuple(got) == expected[t], t
    assert hidroveri.water_properties(TEMPERATURES, water) == [expected[t] for t in TEMPERATURES]


def test_fresh_is_the_default_and_the_fields_are_named():
    p = hidroveri.water_properties(20)
    assert p == hidroveri.water_properties(20.0, "fresh")
    assert (round(p.density, 2), round(p.kinematic_viscosity * 1e6, 3), round(p.vapour_pressure, 2)) == \
        (998.21, 1.003, 2339.3)


@pytest.mark.parametrize("t, water, message", [
    (0.999, "fresh", "outside 1 to 40"),
    (40.001, "sea", "outside 1 to 40"),
    (math.inf, "fresh", "outside 1 to 40"),
    (-math.inf, "sea", "outside 1 to 40"),
    (math.nan, "fresh", "not a number"),
    ("twenty", "fresh", "not a number"),
    (20.0, "salt", "unknown water 'salt'"),
    ([20.0, 50.0], "fresh", "outside 1 to 40"),
])
def test_failures_raise_value_error(t, water, message):
    with pytest.raises(ValueError, match=message):
        hidroveri.water_properties(t, water)


def test_arrays_give_arrays_of_the_same_shape():
    numpy = pytest.importorskip("numpy")
    t = numpy.array([[1.0, 20.0], [20.01, 40.0]])
    got = hidroveri.water_properties(t, "sea")
    assert all(column.shape == (2, 2) and column.dtype == numpy.float32 for column in got)
    for i, x in numpy.ndenumerate(t):
        assert tuple(float(column[i]) for column in got) == hidroveri.water_properties(float(x), "sea")
    with pytest.raises(ValueError, match="not a number"):
        hidroveri.water_properties(numpy.array([20.0, numpy.nan]))


def test_version_is_the_librarys():
    out = subprocess.run([TABLE, "--version"], capture_output=True, text=True, check=True).stdout
    assert out == f"hidroveri-table {hidroveri.version}\n"
