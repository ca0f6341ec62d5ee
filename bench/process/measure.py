#!/usr/bin/python3
"""Times whole runs of the program against the floor and SciPy (see run.sh).

    measure.py BUILD_DIR RUNS

Each run is one process started with "20\\n\\n" waiting in a pipe on standard
input and standard output on /dev/null, in a folder of its own where the
report file of the previous run is replaced. The candidates take turns, so
that a change in the machine's load falls on all of them alike. Wall time is
from the start of the process to its end as seen by this script; CPU time is
the user and system time of the process. Peak memory is the maximum resident
set size that /usr/bin/time reports; the program and the floor are measured in
the same rounds as their times. A process started from this script would
report this script's own peak, which a new program inherits at exec.
"""
import os
import statistics
import subprocess
import sys
import time

INPUT = b"20\n\n"
HERE = os.path.dirname(os.path.abspath(__file__))


def c_bytes(name, data):
    return f"static const unsigned char {name}[] = {{{','.join(str(b) for b in data)}}};\n"


def reference_run(command, folder):
    """Standard output and report file of one run, which must end with status 0."""
    os.makedirs(folder, exist_ok=True)
    done = subprocess.run(command, input=INPUT, stdout=subprocess.PIPE, cwd=folder, check=True)
    with open(os.path.join(folder, "HIDROVERILERI.TXT"), "rb") as f:
        return done.stdout, f.read()


def timed_run(command, folder):
    """Wall and CPU seconds of one run."""
    read_end, write_end = os.pipe()
    os.write(write_end, INPUT)
    os.close(write_end)
    os.chdir(folder)
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, read_end, 0),
                                       (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(read_end)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def peak_memory_kib(command, folder):
    """Maximum resident set size of one run, in KiB."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, input=INPUT, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, cwd=folder, check=True)
    return int(done.stderr.decode().split()[-1])


def main(build, runs):
    build = os.path.abspath(build)
    work = os.path.join(build, "process")
    program = [os.path.join(build, "driver", "hidroveri")]

    # The floor writes exactly the bytes of the program's own run.
    console, report = reference_run(program, os.path.join(work, "reference"))
    with open(os.path.join(work, "report_bytes.h"), "w") as f:
        f.write(c_bytes("console_bytes", console) + c_bytes("report_bytes", report))
    # The floor as C programs are usually linked, and linked as the program
    # is: statically, position-independent.
    floor = os.path.join(work, "floor")
    subprocess.run(["cc", "-O2", "-I", work, "-o", floor, os.path.join(HERE, "floor.c")], check=True)
    subprocess.run(["cc", "-O2", "-static-pie", "-I", work, "-o", floor + "-static", os.path.join(HERE, "floor.c")],
                   check=True)

    candidates = {
        "hidroveri": (program, runs),
        "floor (C)": ([floor], runs),
        "floor, static-pie": ([floor + "-static"], runs),
        "SciPy": (["/usr/bin/python3", os.path.join(HERE, "scipy_report.py")], max(20, runs // 10)),
    }
    folders = {name: os.path.join(work, f"in-{i}") for i, name in enumerate(candidates)}
    for name, (command, _) in candidates.items():
        got = reference_run(command, folders[name])
        same = "same bytes" if got == (console, report) else "DIFFERENT bytes"
        print(f"{name:17} {same} as the program on standard output and in the report file")

    load_before = os.getloadavg()
    times = {name: [] for name in candidates}
    peaks = {name: [] for name in candidates}
    for round_ in range(runs):
        for name, (command, count) in candidates.items():
            if round_ < count:
                times[name].append(timed_run(command, folders[name]))
                if name != "SciPy" or round_ < 5:
                    peaks[name].append(peak_memory_kib(command, folders[name]))
    load_after = os.getloadavg()

    print(f"\nload average (1 min) {load_before[0]:.2f} before, {load_after[0]:.2f} after, on "
          f"{os.cpu_count()} cores")
    print(f"{'':17} {'runs':>5} {'wall median':>12} {'CPU median':>11} {'peak RSS':>9}")
    medians = {}
    for name in candidates:
        wall = statistics.median(t[0] for t in times[name])
        cpu = statistics.median(t[1] for t in times[name])
        rss = statistics.median(peaks[name])
        medians[name] = (wall, cpu, rss)
        print(f"{name:17} {len(times[name]):5} {wall * 1e3:9.3f} ms {cpu * 1e3:8.3f} ms {rss:6.0f} KiB")
    program = medians["hidroveri"]
    print()
    for floor_name in ("floor (C)", "floor, static-pie"):
        floor_ = medians[floor_name]
        print(f"hidroveri / {floor_name + ':':18} wall {program[0] / floor_[0]:.2f}x (target 1.15x), "
              f"CPU {program[1] / max(floor_[1], 1e-6):.2f}x, "
              f"peak memory {program[2] / floor_[2]:.2f}x (target 1.2x)")
    print(f"SciPy / hidroveri: wall {medians['SciPy'][0] / program[0]:.1f}x, "
          f"CPU {medians['SciPy'][1] / max(program[1], 1e-6):.1f}x")

if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
