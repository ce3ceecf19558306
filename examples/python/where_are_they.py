#!/usr/bin/env python3
"""Where the satellites of an element-set file are: one batch call
propagates every satellite to the same instants, and each is shown by the
point below it (latitude, longitude) and its height, now or at a given UTC
time; --plot draws their heights over the following hours. The file may be
in any form the program reads: two-line sets, with or without name lines,
or OMM records in JSON, XML, CSV or KVN.

    python3 examples/python/where_are_they.py tests/data/active-subset-3le.txt \\
        --at 2026-03-19T12:00 --hours 6 --plot heights.png
"""

import argparse
from datetime import datetime, timezone

import numpy as np

import sgp4ephem


def read_sets(path):
    """(name, element set) of every sound set of an element-set file in any
    form the program reads; what the reader skips is reported."""
    file = sgp4ephem.read_element_file(path)
    for report in file.reports:
        print(f"{path}: {report}")
    sets = []
    for entry in file:
        if entry.fault is not None:  # a field that is not a number
            print(f"{path}:{entry.line}: {entry.fault}")
            continue
        sets.append((entry.name, entry.element_set))
    return sets


def julian_date_of(moment):
    """Julian date (UTC) of a datetime, as whole days and a fraction."""
    whole = sgp4ephem.julian_date(moment.year, moment.month, moment.day)
    fraction = (moment.hour * 3600 + moment.minute * 60 + moment.second
                + moment.microsecond / 1e6) / 86400
    return np.float64(whole), fraction


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", help="an element-set file: two-line sets or OMM records")
    parser.add_argument("--at", help="UTC time, YYYY-MM-DDThh:mm (default: now)")
    parser.add_argument("--hours", type=float, default=3.0, help="span of the plot")
    parser.add_argument("--plot", help="write a PNG of the heights over --hours")
    args = parser.parse_args()

    moment = (datetime.fromisoformat(args.at).replace(tzinfo=timezone.utc) if args.at
              else datetime.now(timezone.utc))
    named = read_sets(args.file)
    satellites, names = [], []
    for name, element_set in named:
        try:
            satellites.append(sgp4ephem.Satellite(element_set, "wgs72", "improved"))
            names.append(name or str(element_set.catalogue_number))
        except sgp4ephem.SatelliteError as error:
            print(f"{element_set.catalogue_number}: {error}")

    # Every satellite at the same instants: now, then every minute.
    whole, fraction = julian_date_of(moment)
    fractions = fraction + np.arange(0, args.hours * 60 + 1) / 1440
    result = sgp4ephem.propagate_many_jd(satellites, whole, fractions)
    dates = whole + fractions
    fixed, _ = sgp4ephem.teme_to_earth_fixed(result.position, result.velocity, dates)
    where = sgp4ephem.geodetic_of(fixed)

    print(f"{'satellite':<26} {'latitude':>9} {'longitude':>10} {'height km':>10}  at "
          f"{moment:%Y-%m-%d %H:%M:%S} UTC")
    for s, name in enumerate(names):
        if result.error[s, 0] != sgp4ephem.StepError.NONE:
            print(f"{name:<26} {sgp4ephem.StepError(result.error[s, 0]).description}")
            continue
        print(f"{name:<26} {where.latitude[s, 0]:9.3f} {where.longitude[s, 0]:10.3f} "
              f"{where.height[s, 0]:10.1f}")

    if args.plot:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        figure, axes = plt.subplots(figsize=(9, 5))
        hours = np.arange(len(fractions)) / 60
        for s, name in enumerate(names):
            good = result.error[s] == sgp4ephem.StepError.NONE
            axes.plot(hours[good], where.height[s][good], linewidth=0.8, label=name)
        axes.set_xlabel(f"hours after {moment:%Y-%m-%d %H:%M} UTC")
        axes.set_ylabel("height above WGS-84, km")
        axes.set_yscale("log")
        if len(names) <= 12:
            axes.legend(fontsize="small")
        figure.tight_layout()
        figure.savefig(args.plot, dpi=100)
        print(f"heights plotted in {args.plot}")


if __name__ == "__main__":
    main()
