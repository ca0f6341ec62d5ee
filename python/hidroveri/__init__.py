"""Density, kinematic viscosity and saturation vapour pressure of fresh water
and 3.5 % seawater from 1 to 40 degrees Celsius: the values of the hidroveri
report, to the bit, from the hidroveri C library through ctypes.

    >>> import hidroveri
    >>> hidroveri.water_properties(20.0)
    WaterProperties(density=998.2072143554688, kinematic_viscosity=1.003400029730983e-06, vapour_pressure=2339.300048828125)

The temperature is converted to a 32-bit float, as the console program reads
it; the results are 32-bit floats widened to Python floats without change.
"""
import ctypes
import os
import sys
from collections import namedtuple
from collections.abc import Sequence

__all__ = ["WaterProperties", "water_properties", "version", "library_version"]

WaterProperties = namedtuple("WaterProperties", "density kinematic_viscosity vapour_pressure")
WaterProperties.__doc__ = "Density (kg/m3), kinematic viscosity (m2/s) and saturation vapour pressure (Pa)."

_WATERS = {"fresh": 1, "sea": 2}
_OK, _OUT_OF_RANGE, _NOT_A_NUMBER, _UNKNOWN_WATER = 0, 1, 2, 3
_SONAME = "libhidroveri.so.1"


def _load():
    """The library: HIDROVERI_LIBRARY if set, else the one installed with this
    module (the path _location records), else the SONAME through the loader."""
    candidates = []
    if os.environ.get("HIDROVERI_LIBRARY"):
        candidates.append(os.environ["HIDROVERI_LIBRARY"])
    try:
        from . import _location
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(__file__), _location.LIBRARY)))
    except ImportError:
        pass
    candidates.append(_SONAME)
    errors = []
    for path in candidates:
        try:
            lib = ctypes.CDLL(path)
        except OSError as error:
            errors.append(str(error))
            continue
        lib.hidroveri_water_properties.restype = ctypes.c_int
        lib.hidroveri_water_properties.argtypes = [ctypes.c_int, ctypes.c_float] + [ctypes.POINTER(ctypes.c_float)] * 3
        lib.hidroveri_version.restype = ctypes.c_char_p
        lib.hidroveri_version.argtypes = []
        return lib
    raise ImportError("hidroveri: cannot load the C library: " + "; ".join(errors))


_lib = _load()

version = library_version = _lib.hidroveri_version().decode("ascii")


def _one(kind, t, given=None):
    """The properties at the float t; `given` is t as the caller wrote it."""
    rho, nu, pv = ctypes.c_float(), ctypes.c_float(), ctypes.c_float()
    status = _lib.hidroveri_water_properties(kind, t, ctypes.byref(rho), ctypes.byref(nu), ctypes.byref(pv))
    if status == _OK:
        return WaterProperties(rho.value, nu.value, pv.value)
    if status == _NOT_A_NUMBER:
        raise ValueError("hidroveri: the temperature is not a number")
    if status == _OUT_OF_RANGE:
        raise ValueError(f"hidroveri: temperature {t if given is None else given!r} is outside 1 to 40 degrees Celsius")
    raise ValueError(f"hidroveri: unknown water (status {status})")


def _temperature(t):
    try:
        value = float(t)
    except (TypeError, ValueError):
        raise ValueError(f"hidroveri: temperature {t!r} is not a number") from None
    return value


def water_properties(t, water="fresh"):
    """The properties at t degrees Celsius (1 to 40) of water "fresh" or "sea"
    (3.5 % seawater).

    t may be a number (a WaterProperties back), a sequence of numbers (a list
    of WaterProperties back) or, with numpy, an array (a WaterProperties of
    three float32 arrays of t's shape back). Raises ValueError for an unknown
    water, a temperature outside 1 to 40 or one that is not a number.
    """
    kind = _WATERS.get(water)
    if kind is None:
        raise ValueError(f"hidroveri: unknown water {water!r}: 'fresh' or 'sea' expected")
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(t, numpy.ndarray):
        return _array(t, kind)
    if isinstance(t, Sequence) and not isinstance(t, (str, bytes)):
        return [_one(kind, _temperature(x), x) for x in t]
    return _one(kind, _temperature(t), t)


def _array(t, kind):
    import numpy

    flat = numpy.asarray(t, dtype=numpy.float32).ravel()
    out = numpy.empty((3, flat.size), dtype=numpy.float32)
    for i, x in enumerate(flat):
        out[:, i] = _one(kind, float(x))
    shape = numpy.shape(t)
    return WaterProperties(*(column.reshape(shape) for column in out))
