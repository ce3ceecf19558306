#!/usr/bin/env python3
"""Picks the bundled slice of the public catalogue by orbit class.

Reads a two-line catalogue (default ../shared/data/active.tle) and prints the
chosen sets, a comment line naming each class before its sets. The picks are
spread evenly over the catalogue order of each class, so the choice is the
same on every run over the same file. Used once to make slice.tle; kept so
the slice can be remade from a newer catalogue.

    tests/reference/select_slice.py [catalogue] > tests/reference/slice.tle
"""
import math
import sys

KE = 0.0743669161           # sqrt(GM) in Earth radii^1.5 per minute (WGS-72)
EARTH_RADIUS_KM = 6378.135
MINUTES_PER_DAY = 1440.0


def classify(line2):
    """Returns the list of classes a set belongs to."""
    inclination = float(line2[8:16])
    eccentricity = float("0." + line2[26:33].strip())
    revs_per_day = float(line2[52:63])
    n = revs_per_day * 2.0 * math.pi / MINUTES_PER_DAY        # radians per minute
    period = 2.0 * math.pi / n                                  # minutes
    a = (KE / n) ** (2.0 / 3.0)                                  # Earth radii
    perigee_km = (a * (1.0 - eccentricity) - 1.0) * EARTH_RADIUS_KM
    classes = []
    if period < 225.0:
        if perigee_km < 220.0:
            classes.append("near-Earth, perigee below 220 km (simplified drag)")
        else:
            classes.append("near-Earth, full drag")
    else:
        if 0.0034906585 < n < 0.0052359877:
            classes.append("deep space, one-day resonance")
            if inclination < 3.0 and eccentricity < 0.01:
                classes.append("deep space, geostationary")
        elif 0.00826 <= n <= 0.00924 and eccentricity >= 0.5:
            classes.append("deep space, half-day resonance, eccentric")
        else:
            classes.append("deep space, no resonance")
    if eccentricity >= 0.5:
        classes.append("high eccentricity")
    if inclination > 90.0:
        classes.append("retrograde")
    if inclination < 1.0:
        classes.append("near-zero inclination")
    if period >= 225.0 and inclination < 11.0:
        classes.append("deep space, inclination below the node-handling limit")
    return classes


WANTED = [
    ("near-Earth, full drag", 30),
    ("near-Earth, perigee below 220 km (simplified drag)", 16),
    ("deep space, no resonance", 16),
    ("deep space, half-day resonance, eccentric", 14),
    ("deep space, one-day resonance", 16),
    ("deep space, geostationary", 10),
    ("high eccentricity", 12),
    ("retrograde", 14),
    ("near-zero inclination", 12),
    ("deep space, inclination below the node-handling limit", 10),
]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "../shared/data/active.tle"
    with open(path, newline="") as f:
        lines = [l.rstrip("\r\n") for l in f]
    sets = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)
            if lines[i].startswith("1 ") and lines[i + 1].startswith("2 ")]
    members = {name: [] for name, _ in WANTED}
    for s in sets:
        for c in classify(s[1]):
            members[c].append(s)
    taken = set()
    for name, count in WANTED:
        pool = [s for s in members[name] if s[0][2:7] not in taken]
        step = max(1, len(pool) // count)
        picks = pool[::step][:count]
        print("# " + name)
        for line1, line2 in picks:
            taken.add(line1[2:7])
            print(line1)
            print(line2)


if __name__ == "__main__":
    main()
