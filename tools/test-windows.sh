#!/bin/bash
# Builds hidroveri.exe and its tests for Windows (MinGW-w64) in build-win and
# runs the whole CTest suite through wine: unit tests and end-to-end cases.
# Installs nothing: the cross compiler and wine must be there already.
#
#   tools/test-windows.sh    build dir build-win (HV_WIN_BUILD overrides);
#                            WERROR=ON (the default when CI is set), JOBS=2
#
# Wine runs in temporary prefixes that are removed at the end. Each prefix is
# created, and wine's background services started, with all three standard
# streams on /dev/null: those services inherit the streams of whoever starts
# them, and CTest would wait for them forever on its pipes.
set -euo pipefail

cd "$(dirname "$0")/.."
exec </dev/null  # nothing here reads input; under wine a closed standard input misbehaves
build=${HV_WIN_BUILD:-build-win}
wine=/usr/lib/wine/wine64

missing=()
for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix cmake ctest ninja python3 wineserver setpriv; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x "$wine" ] || missing+=("$wine")
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=("/usr/src/googletest (package googletest)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "test-windows: missing: ${missing[*]}" >&2
    echo "test-windows: apt-get install g++-mingw-w64-x86-64 wine wine64 googletest" >&2
    exit 2
fi

scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine" HV_WINE_NODAC_PREFIX="$scratch/wine-nodac" WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d;mscoree=;mshtml="
nodac=(setpriv --bounding-set=-dac_override,-dac_read_search)
cleanup() {
    for prefix in "$WINEPREFIX" "$HV_WINE_NODAC_PREFIX"; do
        [ -d "$prefix" ] || continue
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }

t=$(now)
mkdir -p "$WINEPREFIX"
"$wine" wineboot -i </dev/null >/dev/null 2>&1
wineserver -w  # the prefix is complete on disk once its first server has gone
# The second prefix, for runs without file-permission capabilities, shares the
# files of the first; wine replaces a file when it changes one.
cp -al "$WINEPREFIX" "$HV_WINE_NODAC_PREFIX"
# One server per prefix for all runs (tens of ms a run instead of a second),
# with the session's services started on /dev/null.
wineserver -p </dev/null >/dev/null 2>&1
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
WINEPREFIX=$HV_WINE_NODAC_PREFIX "${nodac[@]}" wineserver -p </dev/null >/dev/null 2>&1
WINEPREFIX=$HV_WINE_NODAC_PREFIX "${nodac[@]}" "$wine" cmd /c exit </dev/null >/dev/null 2>&1
echo "test-windows: wine prefixes ready in $(since "$t")"

t=$(now)
werror=${WERROR:-$([ -n "${CI:-}" ] && echo ON || echo OFF)}
jobs=${JOBS:-2}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DHV_WERROR="$werror" -DHV_TESTS=ON -DHV_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
echo "test-windows: built in $(since "$t")"

t=$(now)
status=0
ctest --test-dir "$build" --output-on-failure --timeout 120 -j "$jobs" || status=$?
echo "test-windows: tests ran in $(since "$t")"
exit $status
