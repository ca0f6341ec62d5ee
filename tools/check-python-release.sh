#!/usr/bin/env bash
# The release's Python module as users install it (tools/check-release.sh
# runs it after making the release):
#   tools/check-python-release.sh DIST VERSION
#   - the wheel, in a fresh virtual environment, installed with --no-index:
#     every hundredth of a degree from 1 to 40, both waters, one at a time,
#     bit for bit the release's C library (from libhidroveri1_VERSION_amd64.deb);
#   - the wheel with --user, under Debian's python3 and a new HOME: the same as
#     numpy arrays;
#   - the Debian packages, installed with dpkg into an overlay of the system
#     that only a private mount namespace sees (root only, else skipped): the
#     module imports, postinst byte-compiled it, and removing the package
#     leaves no file and no folder of it.
# Each import runs with a clean environment: no PYTHONPATH, no HIDROVERI_LIBRARY.
set -euo pipefail
dist=$(cd "$1" && pwd)
version=$2
fail() { echo "check-python-release: $*" >&2; exit 1; }
wheel=$(ls "$dist"/hidroveri-"$version"-py3-none-*.whl) || fail "no wheel in $dist"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$dist/libhidroveri1_${version}_amd64.deb" "$scratch/lib"
library=$(find "$scratch/lib" -name "libhidroveri.so.*" -type f)

# PYTHON LIBRARY PREFIX HOME [numpy]: the module (from under PREFIX) against
# the library, bit for bit; with "numpy", as arrays.
compare() {
    (cd / && env -i PATH=/usr/bin:/bin HOME="$4" "$1" - "$2" "$3" "${5:-}") <<'PY'
import ctypes, struct, sys
import hidroveri
library, prefix, arrays = sys.argv[1:]
assert hidroveri.__file__.startswith(prefix), hidroveri.__file__
lib = ctypes.CDLL(library)
bits = lambda x: struct.pack("f", x)
temperatures = [n / 100 for n in range(100, 4001)]
for name, water in (("fresh", 1), ("sea", 2)):
    out = [ctypes.c_float() for _ in range(3)]
    expected = []
    for t in temperatures:
        assert lib.hidroveri_water_properties(water, ctypes.c_float(t), *map(ctypes.byref, out)) == 0
        expected.append(tuple(bits(v.value) for v in out))
    if arrays:
        import numpy
        got = hidroveri.water_properties(numpy.array(temperatures), name)
        got = list(zip(*(map(bits, column.tolist()) for column in got)))
    else:
        got = [tuple(map(bits, hidroveri.water_properties(t, name))) for t in temperatures]
    assert got == expected, f"{name}: the module's values differ from the library's"
print(f"{hidroveri.__file__}: {2 * len(temperatures)} points, the library's bits")
PY
}

/usr/bin/python3 -m venv "$scratch/venv"
"$scratch/venv/bin/pip" install -q --no-index "$wheel"
mkdir "$scratch/home" "$scratch/empty"
compare "$scratch/venv/bin/python" "$library" "$scratch/venv/" "$scratch/empty" || fail "the wheel in a virtual environment"
HOME=$scratch/home /usr/bin/python3 -m pip install -q --user --break-system-packages --no-index "$wheel" 2>/dev/null
compare /usr/bin/python3 "$library" "$scratch/home/.local/" "$scratch/home" numpy || fail "the wheel installed with --user"

export -f compare
status=0
unshare --mount --propagation private bash -euo pipefail -c '
    scratch=$1 dist=$2 version=$3 library=$4
    fail() { echo "check-python-release: $*" >&2; exit 1; }
    mkdir "$scratch/root"
    overlay() {  # the folder /$1 as an overlay that only this namespace sees
        mkdir -p "$scratch/root/$1/upper" "$scratch/root/$1/work" &&
        mount -t overlay overlay -o "lowerdir=/$1,upperdir=$scratch/root/$1/upper,workdir=$scratch/root/$1/work" "/$1"
    }
    { mount -t tmpfs tmpfs "$scratch/root" && overlay usr && overlay var && overlay etc; } 2>/dev/null || exit 77
    dpkg -i "$dist/libhidroveri1_${version}_amd64.deb" "$dist/python3-hidroveri_${version}_amd64.deb" >/dev/null
    module=/usr/lib/python3/dist-packages/hidroveri
    ls "$module"/__pycache__/__init__.*.pyc >/dev/null 2>&1 || fail "postinst did not byte-compile the module"
    compare /usr/bin/python3 "$library" "$module/" "$scratch/empty" numpy || fail "the Debian package"
    dpkg -r python3-hidroveri >/dev/null
    [ ! -e "$module" ] || fail "removing python3-hidroveri leaves $(find "$module")"
    echo "check-python-release: the Debian package byte-compiles on install and leaves nothing on removal"
' _ "$scratch" "$dist" "$version" "$library" || status=$?
if [ "$status" -eq 77 ] || { [ "$status" -ne 0 ] && ! unshare --mount true 2>/dev/null; }; then
    echo "check-python-release: skipped the Debian packages (dpkg into an overlay needs root and a mount namespace)"
elif [ "$status" -ne 0 ]; then
    exit "$status"
fi
