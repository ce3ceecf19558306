"""Tests of scripts/plot-ephemeris.

The ephemerides are made by the program itself (path in SGP4EPHEM) from
real element sets in tests/data/plot: a low orbit, a geostationary one and
a 12-hour eccentric one, and the low orbit with a drag term that makes it
decay. Run with the system interpreter, which has matplotlib:

    SGP4EPHEM=build/sgp4ephem /usr/bin/python3 -B tests/plot_ephemeris_test.py
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import types

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SCRIPT = os.path.join(ROOT, "scripts", "plot-ephemeris")
DATA = os.path.join(HERE, "data", "plot")
PROGRAM = os.path.abspath(os.environ.get("SGP4EPHEM", os.path.join(ROOT, "build", "sgp4ephem")))

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

LOW, GEOSTATIONARY, ECCENTRIC = 25544, 41942, 40296


def load_script():
    """The script as a module (its name has no .py, so it is not importable)."""
    module = types.ModuleType("plot_ephemeris")
    module.__file__ = SCRIPT
    with open(SCRIPT) as f:
        exec(compile(f.read(), SCRIPT, "exec"), module.__dict__)
    return module


pe = load_script()


def run_program(directory, tle_name, constants="72"):
    """Runs a verification run of the program on a set file of tests/data/plot
    in directory; returns the ephemeris path and the console text."""
    shutil.copy(os.path.join(DATA, tle_name), directory)
    answers = "i\nv\n%s\n%s\n" % (constants, tle_name)
    done = subprocess.run([PROGRAM], input=answers.encode(), cwd=directory,
                          capture_output=True, timeout=120, check=True)
    return os.path.join(directory, "ephmver.out"), done.stdout.decode("ascii")


def element_set(tle_name, number):
    """Returns the second line of the set of that number in a file of tests/data/plot."""
    with open(os.path.join(DATA, tle_name)) as f:
        for line in f:
            if line.startswith("2 ") and int(line[2:7]) == number:
                return line
    raise KeyError(number)


def run_script(*args, cwd):
    return subprocess.run([sys.executable, SCRIPT, *args], cwd=cwd, capture_output=True,
                          text=True, timeout=300)


class Fixture(unittest.TestCase):
    """One temporary directory with the program's ephemerides, shared by a class."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="plot-ephemeris-test-")
        three = os.path.join(cls.dir, "three")
        decaying = os.path.join(cls.dir, "decaying")
        os.mkdir(three)
        os.mkdir(decaying)
        cls.ephemeris, _ = run_program(three, "three-orbits.tle")
        cls.decaying, cls.decaying_console = run_program(decaying, "decaying.tle")
        tracks, _ = pe.read_ephemeris(cls.ephemeris, [LOW, GEOSTATIONARY, ECCENTRIC])
        cls.values = {t.number: pe.panel_values(t) for t in tracks}
        cls.tracks = {t.number: t for t in tracks}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)


class SiderealTimeTest(unittest.TestCase):
    def test_published_values(self):
        # (UT1 date and time, GMST in degrees as published). A wrong day
        # fraction, epoch or century rate is off by far more than the
        # tolerance, which covers the rounding of the published digits.
        cases = [
            # Vallado, Fundamentals of Astrodynamics and Applications, Example 3-5.
            ((1992, 8, 20, 12, 14, 0.0), 152.578787810),
            # Meeus, Astronomical Algorithms, Example 12.a (13h10m46.3668s).
            ((1987, 4, 10, 0, 0, 0.0), 197.693195),
            # Meeus, Example 12.b (8h34m57.0896s).
            ((1987, 4, 10, 19, 21, 0.0), 128.7378734),
        ]
        for when, expected in cases:
            with self.subTest(when=when):
                got = math.degrees(pe.gmst_radians(*when))
                self.assertAlmostEqual(got, expected, delta=5e-7)

    def test_julian_day_numbers(self):
        # J2000 noon; the Gregorian reform (4 Oct 1582 Julian is followed by
        # 15 Oct Gregorian, JDN 2299161); a leap day.
        for date, jdn in (((2000, 1, 1), 2451545), ((1582, 10, 15), 2299161),
                          ((2024, 2, 29), 2460370), ((2024, 3, 1), 2460371)):
            with self.subTest(date=date):
                self.assertEqual(pe.julian_day_number(*date), jdn)


class LineTest(unittest.TestCase):
    """Step lines as the program writes them, from a catalogue run."""

    def test_step_lines(self):
        cases = [
            # Undefined node, perigee and true anomaly: each marker touches
            # the field before it; the date still follows.
            (b"     650.00000000   -4596.24490004   41915.07401306     -26.77818607"
             b"  -3.056261336   -0.335136941    0.000128924     42166.2964 0.000000"
             b"    0.03647  182.4801357295727.9468857295727.9468857295727.94688"
             b" 2026  19   3 12:43: 5.55",
             [650.0, -4596.24490004, 41915.07401306, -26.77818607, -3.056261336,
              -0.335136941, 0.000128924, 42166.2964, 0.0, 0.03647],
             (2026, 3, 19, 12, 43, 5.55)),
            # Seconds below ten, written blank-padded.
            (b"   -1440.00000000   -1069.77738590   -3551.08759353   -6464.38198663"
             b"   1.768900859    6.075126856   -3.647083936      7432.3358 0.003411"
             b"   90.22897   73.63399   96.56612  143.59106  143.35856 2026  18   3  7:40: 2.06",
             [-1440.0, -1069.77738590, -3551.08759353, -6464.38198663, 1.768900859,
              6.075126856, -3.647083936, 7432.3358, 0.003411, 90.22897],
             (2026, 3, 18, 7, 40, 2.06)),
            # A step with no orbit plane: zero state, every element undefined.
            (b"     630.00000000       0.00000000       0.00000000       0.00000000"
             b"   0.000000000    0.000000000    0.000000000    999999.1000999999.100000"
             b"57295727.9468857295727.9468857295727.9468857295727.9468857295727.94688"
             b" 2026  19   3 13:36:36.14",
             [630.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, math.nan, math.nan, math.nan],
             (2026, 3, 19, 13, 36, 36.14)),
        ]
        for line, values, date in cases:
            with self.subTest(line=line[:17]):
                got_values, got_date = pe.parse_step_line(line)
                np.testing.assert_array_equal(got_values, values)
                self.assertEqual(got_date, date)

    def test_lines_that_are_not_step_lines(self):
        good = (b"       1.00000000    5993.80405597    3199.54799780     359.94157926"
                b"  -2.524039412    4.043912279    5.989959440      6806.0564 0.000727"
                b"   51.65414   25.69189   67.39131  296.47645  296.55097 2026  19   3  3:07:36.14")
        self.assertIsNotNone(pe.parse_step_line(good))
        for bad in (good[:150],                                  # cut short
                    good.replace(b"6806.0564", b"6806.056x"),   # a letter in a field
                    good.replace(b"6806.0564", b"6806.05640"),  # a field's decimals wrong
                    good[:112],                                  # an epoch line
                    b"2 25544  51.6344  25.6919 0006229 207.4819 152.5840 15.48370465557798"):
            with self.subTest(bad=bad[-30:]):
                self.assertIsNone(pe.parse_step_line(bad))


class PhysicsTest(Fixture):
    """The values behind the panels, checked against what the orbits must do."""

    def test_geostationary_satellite_stays_on_station(self):
        v = self.values[GEOSTATIONARY]
        self.assertEqual(len(v["t"]), 289)
        self.assertFalse(v["failed"].any())
        # Station-keeping holds it to a few hundredths of a degree.
        self.assertLess(np.ptp(v["lon"]), 1.0)
        # Its name gives its slot, 36 degrees west.
        self.assertAlmostEqual(np.mean(v["lon"]), -36.0, delta=0.5)
        self.assertLess(np.max(np.abs(v["lat"])), 0.1)
        # 35,786 km is the height of a circular orbit of one sidereal day;
        # e ~ 1e-4 moves it by a few km.
        self.assertLess(np.max(np.abs(v["altitude"] - 35786.0)), 50.0)

    def test_low_orbit_period_and_westward_drift(self):
        v = self.values[LOW]
        t, lat, lon = v["t"], v["lat"], v["lon"]
        # Northward equator crossings, interpolated between one-minute steps.
        k = np.where((lat[:-1] < 0.0) & (lat[1:] >= 0.0))[0]
        frac = -lat[k] / (lat[k + 1] - lat[k])
        crossing_t = t[k] + frac * (t[k + 1] - t[k])
        self.assertGreaterEqual(len(crossing_t), 15)
        period = np.mean(np.diff(crossing_t))
        mean_motion = float(element_set("three-orbits.tle", LOW)[52:63])
        # From one equator crossing to the next differs from 1440/n by the
        # J2 terms, of order 1.5 J2 (R/a)^2 ~ 0.15 %.
        self.assertAlmostEqual(period / (1440.0 / mean_motion), 1.0, delta=0.003)
        # Each revolution the track crosses the equator further west by the
        # Earth's turn during it plus the regression of the node
        # (-1.5 n J2 (R/a)^2 cos i).
        dlon = lon[k + 1] - lon[k]
        crossing_lon = lon[k] + frac * np.where(dlon > 180.0, dlon - 360.0, dlon)
        shift = np.mod(np.diff(crossing_lon) + 180.0, 360.0) - 180.0
        n_rad_per_min = mean_motion * 2.0 * math.pi / 1440.0
        ke = 0.0743669161  # WGS-72, Earth radii^1.5 per minute
        a_over_r = (ke / n_rad_per_min) ** (2.0 / 3.0)
        incl = math.radians(float(element_set("three-orbits.tle", LOW)[8:16]))
        node_rate = math.degrees(-1.5 * n_rad_per_min * 0.001082616 / a_over_r ** 2 * math.cos(incl))
        earth_rate = 360.98564736629 / 1440.0  # deg per minute of UT1
        expected = -(earth_rate - node_rate) * period
        np.testing.assert_allclose(shift, expected, atol=0.01)

    def test_eccentric_orbit_elements(self):
        v = self.values[ECCENTRIC]
        line2 = element_set("three-orbits.tle", ECCENTRIC)
        mean_motion = float(line2[52:63]) * 2.0 * math.pi / 86400.0  # rad/s
        kepler_a = (398600.8 / mean_motion ** 2) ** (1.0 / 3.0)
        # Osculating elements swing about the mean ones by the J2 terms.
        self.assertAlmostEqual(np.median(v["a"]) / kepler_a, 1.0, delta=0.002)
        self.assertAlmostEqual(np.median(v["e"]), float("0." + line2[26:33]), delta=0.001)
        self.assertAlmostEqual(np.median(v["i"]), float(line2[8:16]), delta=0.02)
        # Perigee and apogee heights of a 12-hour orbit of e = 0.67.
        self.assertAlmostEqual(np.min(v["altitude"]), kepler_a * (1 - 0.6683) - 6378.135, delta=100)
        self.assertAlmostEqual(np.max(v["altitude"]), kepler_a * (1 + 0.6683) - 6378.135, delta=100)

    def test_dates_agree_with_times_across_shifted_lines(self):
        # The geostationary satellite's lines carry undefined-element
        # markers that shift the date columns; every step's date must still
        # be its epoch plus its time.
        with open(self.ephemeris, "rb") as f:
            self.assertIn(pe.UNDEFINED_ANGLE, f.read())
        for number, v in self.values.items():
            with self.subTest(satellite=number):
                epoch = v["jd"] - v["t"] / 1440.0
                self.assertLess(np.ptp(epoch) * 86400.0, 0.011)  # seconds written to 0.01 s


class FailedStepTest(Fixture):
    def test_decayed_step_is_left_out(self):
        tracks, _ = pe.read_ephemeris(self.decaying)
        self.assertIn("code =   6", self.decaying_console)
        v = pe.panel_values(tracks[0])
        self.assertEqual(v["failed"].tolist(), [False] * (len(v["t"]) - 1) + [True])
        for name in ("altitude", "a", "e", "i", "lat", "lon"):
            with self.subTest(panel=name):
                self.assertTrue(np.isnan(v[name][-1]))
                self.assertFalse(np.isnan(v[name][:-1]).any())

    def test_file_shows_failures_by_state(self):
        track = pe.Track(1, 1)
        rows = [
            (10.0, 7000.0, 0.0, 0.0, 0.0, 7.5, 0.0, 7000.0, 0.001, 51.6),   # ordinary
            (20.0, 7000.0, 0.0, 0.0, 0.0, 7.5, 0.0, 7000.0, 0.001, 51.6),   # state repeated
            (30.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, math.nan, math.nan, math.nan),  # no numbers
            (40.0, 6000.0, 0.0, 0.0, 0.0, 7.5, 0.0, 6000.0, 0.001, 51.6),   # inside the Earth
            (50.0, 7000.0, 0.0, 0.0, 0.0, 12.0, 0.0, -9000.0, 1.2, 51.6),   # not an ellipse
            (60.0, 7100.0, 0.0, 0.0, 0.0, 7.4, 0.0, 7100.0, 0.0, math.nan),  # ordinary
        ]
        for row in rows:
            for name, value in zip(pe.Track.COLUMNS, row):
                track.columns[name].append(value)
        self.assertEqual(pe.failed_steps(track).tolist(),
                         [False, True, True, True, True, False])

    def test_console_error_lines(self):
        path = os.path.join(self.dir, "console.txt")
        with open(path, "w") as f:
            f.write(self.decaying_console)
        self.assertEqual(pe.read_console_failures(path), {LOW: [630.0]})


class CommandTest(Fixture):
    def assertPicture(self, path):
        with open(path, "rb") as f:
            self.assertEqual(f.read(8), PNG_SIGNATURE)

    def test_picture_of_the_first_satellites(self):
        done = run_script(self.ephemeris, "-o", "three.png", cwd=self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        self.assertPicture(os.path.join(self.dir, "three.png"))

    def test_chosen_satellites_are_the_only_ones_kept(self):
        tracks, numbers = pe.read_ephemeris(self.ephemeris, [ECCENTRIC, LOW], full_scan=True)
        self.assertEqual([t.number for t in tracks], [ECCENTRIC, LOW])
        self.assertEqual([len(t) for t in tracks], [576, 1440])
        self.assertEqual(numbers, {LOW, GEOSTATIONARY, ECCENTRIC})
        first, _ = pe.read_ephemeris(self.ephemeris, first=1)
        self.assertEqual([t.number for t in first], [LOW])

    def test_difference_with_itself_is_zero(self):
        done = run_script(self.ephemeris, "--diff", self.ephemeris, "-o", "self.png",
                          cwd=self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        self.assertEqual(len(done.stdout.splitlines()), 3)
        self.assertPicture(os.path.join(self.dir, "self.png"))
        for track in self.tracks.values():
            t, dr, dv, only_first, only_second = pe.differences(track, track)
            # The epoch line takes part as time 0.
            self.assertEqual(len(t), len(set(track.columns["t"]) | {0.0}))
            self.assertFalse(dr.any() or dv.any())
            self.assertEqual((only_first, only_second), ([], []))

    def test_difference_of_two_runs(self):
        # WGS-84 against WGS-72 constants: metres apart, never zero; the
        # second file is cut after the low orbit's first 100 steps.
        other_dir = os.path.join(self.dir, "wgs84")
        os.makedirs(other_dir, exist_ok=True)
        other, _ = run_program(other_dir, "three-orbits.tle", constants="84")
        with open(other, "rb") as f:
            lines = f.readlines()[:102]
        cut = os.path.join(other_dir, "cut.out")
        with open(cut, "wb") as f:
            f.writelines(lines)
        done = run_script(self.ephemeris, "--diff", cut, "-o", "diff.png", cwd=self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("satellite %d only in" % GEOSTATIONARY, done.stderr)
        self.assertIn("satellite %d only in" % ECCENTRIC, done.stderr)
        self.assertIn("satellite %d: 1340 time(s) only in" % LOW, done.stderr)
        self.assertRegex(done.stdout, r"^%d: 101 steps, largest position difference 0\.0\d+ km"
                         % LOW)
        track, = pe.read_ephemeris(cut, [LOW])[0]
        t, dr, dv, _, _ = pe.differences(self.tracks[LOW], track)
        self.assertTrue((dr > 0).all() and (dr < 1.0).all() and (dv > 0).all())
        self.assertPicture(os.path.join(self.dir, "diff.png"))

    def test_refused_input(self):
        with open(os.path.join(DATA, "three-orbits.tle"), "rb") as f:
            element_sets = f.read()
        with open(self.ephemeris, "rb") as f:
            good = f.read().split(b"\r\n")
        cases = {
            "element-sets": element_sets,
            "binary": bytes(range(256)) * 4,
            "empty": b"",
            "cut-step": b"\r\n".join(good[:3] + [good[3][:150]] + good[4:10]),
            "no-epoch-line": b"\r\n".join(good[:1] + good[2:10]),
            "cut-after-satellite-line": good[0] + b"\r\n",
        }
        for name, content in cases.items():
            with self.subTest(file=name):
                path = os.path.join(self.dir, name)
                with open(path, "wb") as f:
                    f.write(content)
                done = run_script(path, "-o", name + ".png", cwd=self.dir)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, name + ".png")))
        for args, out in ((["-s", "99999"], "refused.png"),
                          (["-s", str(LOW), "-s", "12345"], "refused.png"),
                          (["--diff", os.path.join(self.dir, "binary")], "refused.png"),
                          ([], os.path.join("no-such-directory", "refused.png"))):
            with self.subTest(args=args, out=out):
                done = run_script(self.ephemeris, *args, "-o", out, cwd=self.dir)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, out)))


if __name__ == "__main__":
    unittest.main()
