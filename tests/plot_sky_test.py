"""Tests of scripts/plot-sky, the sky chart of an sgp4passes pass list.

The pass list is made by the program itself (path in SGP4PASSES) from real
element sets in tests/data. Run with the system interpreter:

    SGP4PASSES=build/sgp4passes /usr/bin/python3 -B tests/plot_sky_test.py
"""

import json
import math
import os
import subprocess
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SCRIPT = os.path.join(ROOT, "scripts", "plot-sky")
SETS = os.path.join(HERE, "data", "active-subset-3le.txt")
PROGRAM = os.path.abspath(os.environ.get("SGP4PASSES", os.path.join(ROOT, "build", "sgp4passes")))
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def load_script():
    module = types.ModuleType("plot_sky")
    module.__file__ = SCRIPT
    with open(SCRIPT) as f:
        exec(compile(f.read(), SCRIPT, "exec"), module.__dict__)
    return module


ps = load_script()


def pass_list(directory, *extra):
    """Runs the program over the three-line sets, one night over Paris, and
    returns the path of its JSON output."""
    path = os.path.join(directory, "passes.json")
    with open(path, "wb") as out:
        subprocess.run([PROGRAM, "--site", "48.85", "2.35", "35", "--start", "2026-03-19T18:00",
                        "--days", "0.25", "--min-elevation", "10", "--format", "json", *extra, SETS],
                       stdout=out, check=True, timeout=120)
    return path


class PlotSkyTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def test_tracks_run_from_rise_to_set(self):
        site, passes = ps.read_passes(pass_list(self.dir.name, "--track-step", "20"))
        self.assertAlmostEqual(site["latitude"], 48.85)
        self.assertTrue(passes)
        with open(os.path.join(self.dir.name, "passes.json")) as f:
            document = json.load(f)
        first = document["satellites"][0]["passes"][0]
        self.assertEqual(passes[0]["points"][0], (first["rise"]["azimuth"], first["rise"]["elevation"]))
        self.assertEqual(passes[0]["points"][-1], (first["set"]["azimuth"], first["set"]["elevation"]))
        for p in passes:
            # A track point every 20 s, and the mask kept along it (to what
            # 0.1 ms of motion changes the elevation at the ends).
            self.assertGreaterEqual(min(el for _, el in p["points"]), 10.0 - 1e-3)

    def test_without_track_a_pass_is_its_three_points(self):
        _, passes = ps.read_passes(pass_list(self.dir.name))
        self.assertTrue(all(len(p["points"]) == 3 for p in passes))

    def test_polar_mapping(self):
        theta, r = ps.polar([(0.0, 90.0), (90.0, 0.0), (270.0, 45.0)])
        self.assertEqual(r, [0.0, 90.0, 45.0])
        self.assertEqual(theta, [0.0, math.pi / 2, 3 * math.pi / 2])

    def test_writes_a_chart_and_refuses_what_is_not_a_pass_list(self):
        source = pass_list(self.dir.name, "--track-step", "30")
        out = os.path.join(self.dir.name, "sky.png")
        self.assertEqual(ps.run([source, "-o", out, "--max-passes", "3"]), 0)
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), PNG_SIGNATURE)
        for content in ("not json", json.dumps({"passes": []})):
            bad = os.path.join(self.dir.name, "bad.json")
            with open(bad, "w") as f:
                f.write(content)
            self.assertEqual(ps.run([bad, "-o", os.path.join(self.dir.name, "no.png")]), 1)
            self.assertFalse(os.path.exists(os.path.join(self.dir.name, "no.png")))
        self.assertEqual(ps.run([source, "-s", "1", "-o", os.path.join(self.dir.name, "no.png")]), 1)


if __name__ == "__main__":
    unittest.main()
