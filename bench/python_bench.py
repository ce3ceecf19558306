#!/usr/bin/env python3
"""Processor time per propagation of the Python package's batch call against
the C++ library's (build/bench/library_bench), and the cost of a loop of
single calls from Python.

    /usr/bin/python3 bench/python_bench.py [--build build] [--repeats 5]

The work is that of bench/batch_bench.cpp: the satellites of the catalogue
slice over a catalogue window (one day either side of each epoch, every 10
minutes). Processor time is the whole process's (time.process_time), so
that a batch's threads are counted; each figure is the median of the
repeats. The package is imported from BUILD/python; the C++ figures come
from running BUILD/bench/library_bench when it is there.
"""

import argparse
import json
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def satellites_of_slice(sgp4ephem):
    lines = [l for l in (ROOT / "tests" / "data" / "catalogue-slice.tle").read_text().splitlines()
             if l.strip()]
    return [sgp4ephem.Satellite(sgp4ephem.read_tle(lines[i], lines[i + 1]), "wgs72", "improved")
            for i in range(0, len(lines) - 1, 2)]


def per_call(function, count, repeats):
    """Median processor time of function() over repeats, divided by count, ns."""
    times = []
    for _ in range(repeats):
        start = time.process_time()
        function()
        times.append(time.process_time() - start)
    return statistics.median(times) / count * 1e9


def cxx_round(build):
    """One run of the C++ batch bench: processor time per propagation, ns,
    by benchmark name (OneCallAtATime, Batch/1, Batch/2, Batch/0)."""
    program = build / "bench" / "library_bench"
    if not program.exists():
        return {}
    out = subprocess.run([str(program), "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    return {entry["run_name"].replace("/process_time", ""): entry["cpu_per_propagation"] * 1e9
            for entry in json.loads(out)["benchmarks"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--repeats", type=int, default=5)
    args = parser.parse_args()
    sys.path.insert(0, str(args.build.resolve() / "python"))
    import numpy as np
    import sgp4ephem

    satellites = satellites_of_slice(sgp4ephem)
    minutes = np.arange(-1440, 1441, 10, dtype=np.float64)
    count = len(satellites) * len(minutes)
    print(f"{len(satellites)} satellites x {len(minutes)} times = {count} propagations, "
          f"median of {args.repeats}; processor time per propagation:")
    # The C++ and the Python batches take turns, round by round, so that a
    # machine busy with other work slows both alike.
    batches = [(threads, dtype) for threads in (1, 2, 0) for dtype in (np.float64, np.longdouble)]
    python_times = {key: [] for key in batches}
    cxx_times = {}
    for _ in range(args.repeats):
        for name, ns in cxx_round(args.build).items():
            cxx_times.setdefault(name, []).append(ns)
        for threads, dtype in batches:
            python_times[(threads, dtype)].append(per_call(
                lambda: sgp4ephem.propagate_many(satellites, minutes, dtype=dtype,
                                                 threads=threads), count, 1))
    cxx = {name: statistics.median(values) for name, values in cxx_times.items()}
    rows = []
    one = satellites[0]
    cxx_one = cxx.get("OneCallAtATime")
    for threads, dtype in batches:
        rows.append((f"propagate_many threads={threads} {np.dtype(dtype).name}",
                     statistics.median(python_times[(threads, dtype)]),
                     cxx.get(f"Batch/{threads}"), f"C++ PropagateBatch threads={threads}"))

    # One satellite, one time per call: what a Python loop pays.
    loop_minutes = [float(m) for m in minutes]

    def state_loop():
        for m in loop_minutes:
            one.state(m)

    def propagate_loop():
        for m in loop_minutes:
            one.propagate(m)

    for label, function in [("Satellite.state(t), one call per time", state_loop),
                            ("Satellite.propagate(t), one call per time", propagate_loop)]:
        ns = per_call(function, len(loop_minutes), args.repeats * 20)
        rows.append((label, ns, cxx_one, "C++ Satellite::Propagate, one call at a time"))

    width = max(len(r[0]) for r in rows)
    for label, ns, reference, reference_label in rows:
        line = f"  {label:<{width}}  {ns:9.1f} ns"
        if reference:
            line += f"   {reference_label}: {reference:.1f} ns ({(ns / reference - 1) * 100:+.1f} %)"
        print(line)


if __name__ == "__main__":
    main()
