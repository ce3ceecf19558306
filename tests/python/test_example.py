"""The example script runs on a real file, shows every satellite where the
package's own calls put it, and writes its plot."""

import os
import subprocess
import sys
from pathlib import Path

import numpy as np

import sgp4ephem
from conftest import DATA, two_line_sets

EXAMPLE = Path(__file__).resolve().parent.parent.parent / "examples" / "python" / \
    "where_are_they.py"


def test_example_shows_every_satellite_and_plots(tmp_path):
    plot = tmp_path / "heights.png"
    path = DATA / "active-subset-3le.txt"
    out = subprocess.run([sys.executable, str(EXAMPLE), str(path), "--at", "2026-03-19T12:00",
                          "--hours", "2", "--plot", str(plot)],
                         check=True, capture_output=True, text=True,
                         env={**os.environ, "MPLBACKEND": "Agg"}).stdout
    rows = out.splitlines()[1:-1]
    sets = two_line_sets(path)
    assert len(rows) == len(sets)
    # The first satellite's row, worked out here with single calls.
    name, line1, line2 = sets[0]
    satellite = sgp4ephem.Satellite(sgp4ephem.read_tle(line1, line2))
    jd = sgp4ephem.julian_date(2026, 3, 19, 12)
    state = satellite.state_at(jd)
    fixed = sgp4ephem.teme_to_earth_fixed(state.position, state.velocity, jd)
    where = sgp4ephem.geodetic_of(fixed[0])
    assert rows[0].split()[-3:] == [f"{where.latitude:.3f}", f"{where.longitude:.3f}",
                                    f"{where.height:.1f}"]
    assert rows[0].startswith(name)
    assert plot.stat().st_size > 10000 and plot.read_bytes()[:4] == b"\x89PNG"
