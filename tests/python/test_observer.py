"""The observer's functions: published sidereal time, frames and geodetic
coordinates that undo each other, look angles of plain geometry, and the
passes the sgp4passes program lists."""

import json
import subprocess
from datetime import datetime, timezone

import numpy as np
import pytest

import sgp4ephem
from conftest import DATA, two_line_sets

J2000 = 2451545.0
SECONDS_PER_DAY = 86400.0


def test_sidereal_time_of_j2000():
    # GMST at 2000-01-01 12h UT1 is 280.46061837504 degrees (IAU 1982).
    gmst = sgp4ephem.sidereal_time(J2000, "improved", dtype=np.longdouble)
    assert abs(gmst - np.deg2rad(np.longdouble("280.46061837504"))) < 1e-12
    # The Earth's rotation plus the precession, rad/s.
    assert abs(sgp4ephem.sidereal_rate(J2000) - 7.2921158553e-5) < 1e-14
    dates = J2000 + np.arange(3) / 4
    many = sgp4ephem.sidereal_time(dates)
    assert many.shape == (3,) and many[0] == sgp4ephem.sidereal_time(J2000)


def test_frames_undo_each_other(active_slice):
    result = sgp4ephem.propagate_many(active_slice[:4], np.arange(0, 600, 60),
                                      dtype=np.longdouble)
    dates = active_slice[0].epoch_julian_date + np.arange(0, 600, 60) / 1440
    fixed = sgp4ephem.teme_to_earth_fixed(result.position, result.velocity, dates, "improved",
                                          polar_x=0.1, polar_y=0.3, ut1_minus_utc=-0.2,
                                          dtype=np.longdouble)
    back = sgp4ephem.earth_fixed_to_teme(*fixed, dates, "improved", polar_x=0.1, polar_y=0.3,
                                         ut1_minus_utc=-0.2, dtype=np.longdouble)
    np.testing.assert_allclose(back[0].astype(float), result.position.astype(float), atol=1e-9)
    np.testing.assert_allclose(back[1].astype(float), result.velocity.astype(float), atol=1e-12)
    # A turn about the axis: the z component and the length stay.
    np.testing.assert_allclose(np.linalg.norm(fixed[0].astype(float), axis=-1),
                               np.linalg.norm(result.position.astype(float), axis=-1))


@pytest.mark.parametrize("site", [(52.0, 4.4, 0.01), (-33.9, 151.2, 0.0), (90.0, 0.0, 1.0),
                                  (0.0, -179.5, 400.0)])
def test_geodetic_coordinates_and_back(site):
    position = sgp4ephem.earth_fixed_of(site, dtype=np.longdouble)
    geodetic = sgp4ephem.geodetic_of(position, dtype=np.longdouble)
    assert abs(geodetic.latitude - site[0]) < 1e-9
    assert abs(geodetic.height - site[2]) < 1e-9
    if abs(site[0]) < 90:
        assert abs(geodetic.longitude - site[1]) < 1e-9
    # On the equator at longitude 0 the point is (a + h, 0, 0).
    assert np.allclose(sgp4ephem.earth_fixed_of((0, 0, 1.0)), [6378.137 + 1.0, 0, 0], atol=1e-9)


def test_look_angles_of_a_point_overhead():
    site = sgp4ephem.Geodetic(45.0, 10.0, 0.2)
    up = sgp4ephem.earth_fixed_of(site) - sgp4ephem.earth_fixed_of((45.0, 10.0, 0.0))
    up /= np.linalg.norm(up)
    target = sgp4ephem.earth_fixed_of(site) + 500.0 * up
    look = sgp4ephem.look_angles(site, target, 2.0 * up)
    assert abs(look.elevation - 90.0) < 1e-6
    assert abs(look.range - 500.0) < 1e-9
    assert abs(look.range_rate - 2.0) < 1e-9  # receding


def test_look_angles_from_teme_are_those_of_the_turned_state(active_slice):
    satellite = active_slice[3]
    result = satellite.propagate(np.arange(0, 100, 10))
    dates = satellite.epoch_julian_date.astype(float) + np.arange(0, 100, 10) / 1440
    site = (52.0, 4.4, 0.01)
    direct = sgp4ephem.look_angles_teme(site, result.position, result.velocity, dates)
    turned = sgp4ephem.teme_to_earth_fixed(result.position, result.velocity, dates)
    via = sgp4ephem.look_angles(site, *turned)
    for a, b in zip(direct, via):
        np.testing.assert_allclose(a, b, rtol=1e-12, atol=1e-9)


def test_sun_and_shadow():
    # Near the March equinox of 2026 (20 March 14:46 UTC) the Sun crosses the
    # equator: declination near 0, right ascension near 0.
    sun = sgp4ephem.sun_at(sgp4ephem.julian_date(2026, 3, 20, 14, 46))
    assert abs(sun.declination) < 0.02 and min(sun.right_ascension, 360 - sun.right_ascension) < 0.05
    assert 1.47e8 < sun.distance < 1.53e8
    sun_direction = sun.position.astype(float) / float(sun.distance)
    jd = sgp4ephem.julian_date(2026, 3, 20, 14, 46)
    assert sgp4ephem.illumination_of(7000 * sun_direction, jd) == sgp4ephem.Illumination.SUNLIT
    assert sgp4ephem.illumination_of(-7000 * sun_direction, jd) == sgp4ephem.Illumination.UMBRA
    both = sgp4ephem.illumination_of(np.array([7000, -7000])[:, None] * sun_direction, jd)
    assert list(both) == [sgp4ephem.Illumination.SUNLIT, sgp4ephem.Illumination.UMBRA]


def julian_date_of(text):
    """The Julian date of the program's "YYYY-MM-DDThh:mm:ss.sssZ"."""
    moment = datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%fZ").replace(tzinfo=timezone.utc)
    return J2000 + (moment - datetime(2000, 1, 1, 12, tzinfo=timezone.utc)).total_seconds() / \
        SECONDS_PER_DAY


def test_passes_are_the_programs(passes_program):
    site = (52.0, 4.4, 0.01)
    out = subprocess.run([passes_program, "--site", "52.0", "4.4", "10", "--start", "2026-03-19",
                          "--days", "1", "--min-elevation", "5", "--format", "json",
                          str(DATA / "passes-slice.tle")],
                         check=True, capture_output=True, text=True).stdout
    expected = {s["catalogue_number"]: s["passes"] for s in json.loads(out)["satellites"]}
    start = sgp4ephem.julian_date(2026, 3, 19)
    compared = 0
    for _, line1, line2 in two_line_sets(DATA / "passes-slice.tle"):
        satellite = sgp4ephem.Satellite(sgp4ephem.read_tle(line1, line2))
        found = sgp4ephem.find_passes(satellite, site, start, start + 1, min_elevation=5)
        assert found.error == sgp4ephem.StepError.NONE
        # The program leaves out the satellites without a pass.
        theirs = expected.get(satellite.catalogue_number, [])
        assert len(found) == len(theirs)
        for ours, their in zip(found, theirs):
            for point in ("rise", "set"):
                # The program shows the times to the millisecond, the angles
                # to 1e-4 degree.
                jd = getattr(ours, point).julian_date
                assert abs(jd - julian_date_of(their[point]["time"])) * SECONDS_PER_DAY < 6e-4
                assert abs(getattr(ours, point).look.azimuth - their[point]["azimuth"]) < 1e-3
            # At the top the elevation is flat in time: its time is the
            # least sharp of the three, its elevation the sharpest.
            top = ours.culmination.look.elevation
            assert abs(top - their["culmination"]["elevation"]) < 1e-4
            assert ours.rises_in_window == their["rises_in_window"]
            assert ours.sets_in_window == their["sets_in_window"]
            assert ours.visible == their["visible"]
            compared += 1
    assert compared > 0
