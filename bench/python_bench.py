#!/usr/bin/python3
"""The Python module on arrays against TEOS-10's gsw.rho (Debian's
python3-gsw), a numpy ufunc, on the same seawater temperatures in one process,
taking turns; then one temperature per call.

    /usr/bin/python3 bench/python_bench.py [--size N] [--runs R]

prints the median time per element of each, wall clock and the process's CPU
time (which leaves out the time other programs take from a busy machine), and
their ratio. hidroveri gives density, kinematic viscosity and vapour pressure
for each element, gsw.rho the density alone. Import the module the usual way
(installed, or PYTHONPATH=build/.../python for a build's)."""
import argparse
import statistics
import sys
import time
import timeit

import numpy

import hidroveri


def timed(call):
    """(wall, CPU) seconds of one call."""
    wall, cpu = time.perf_counter(), time.process_time()
    call()
    return time.perf_counter() - wall, time.process_time() - cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1_000_000, help="temperatures per array (default 10^6)")
    parser.add_argument("--runs", type=int, default=7, help="runs of each, for the medians (default 7)")
    args = parser.parse_args()
    try:
        import gsw
    except ImportError:
        sys.exit("python_bench: gsw is missing (Debian: apt install python3-gsw)")

    t = numpy.linspace(1.0, 40.0, args.size)  # float64, as a log holds them
    absolute_salinity = 35.16504  # g/kg: 3.5 % seawater of reference composition
    runs = {"hidroveri": [], "gsw": []}
    for _ in range(args.runs):
        runs["hidroveri"].append(timed(lambda: hidroveri.water_properties(t, "sea")))
        runs["gsw"].append(timed(lambda: gsw.rho(absolute_salinity, t, 0.0)))
    per_element = {name: [statistics.median(r[i] for r in times) / args.size * 1e9 for i in (0, 1)]
                   for name, times in runs.items()}

    calls = max(1, min(100_000, args.size // 10))
    one = [[min(timeit.repeat("f(20.5, 'sea')", number=calls, repeat=args.runs, timer=timer,
                              globals={"f": hidroveri.water_properties})) / calls * 1e6]
           for timer in (time.perf_counter, time.process_time)]

    print(f"hidroveri {hidroveri.version}, {args.size} seawater temperatures (float64), "
          f"median of {args.runs} runs taking turns; wall / CPU time")
    h, g = per_element["hidroveri"], per_element["gsw"]
    print(f"  hidroveri.water_properties(t, 'sea')  {h[0]:8.2f} / {h[1]:8.2f} ns per element")
    print(f"  gsw.rho(SA, t, 0)                     {g[0]:8.2f} / {g[1]:8.2f} ns per element")
    print(f"  gsw.rho / hidroveri                   {g[0] / h[0]:8.2f} / {g[1] / h[1]:8.2f}")
    print(f"  one temperature, best of {args.runs} x {calls} calls  {one[0][0]:8.3f} / {one[1][0]:8.3f} us per call")


if __name__ == "__main__":
    main()
