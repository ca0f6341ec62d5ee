#!/usr/bin/env bash
# The whole run as a process, timed against the floor and against SciPy.
#
#   bench/process/run.sh [RUNS]      (default 200; SciPy gets RUNS/10, at least 20)
#
# Builds the program (Release: on Linux the static executable) in
# build/process, then measure.py times it fed "20\n\n" through a pipe against
# floor.c (the same bytes, one write each; linked as usual and static-pie) and
# scipy_report.py (the same report with SciPy's not-a-knot CubicSpline), taking
# turns, and prints median wall and CPU times, peak memory and the program's
# ratios to both floors.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/process -G Ninja -DCMAKE_BUILD_TYPE=Release -DHV_TESTS=OFF >/dev/null
cmake --build build/process --target hidroveri >/dev/null
exec /usr/bin/python3 bench/process/measure.py build/process "${1:-200}"
