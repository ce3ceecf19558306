"""Element sets from every form give the same satellite to the last bit;
calendar conversions against published dates; reprs and attributes."""

import json

import numpy as np
import pytest

import sgp4ephem
from conftest import DATA, two_line_sets

MEAN = ["mean_motion_dot", "mean_motion_ddot", "drag_term", "inclination", "ascending_node",
        "eccentricity", "argument_of_perigee", "mean_anomaly", "mean_motion"]


def same_set(a, b):
    assert a.catalogue_number == b.catalogue_number
    assert a.epoch_julian_date == b.epoch_julian_date
    for name in MEAN:
        assert getattr(a.elements, name) == getattr(b.elements, name), name


def test_omm_records_give_the_two_line_sets_bits():
    records = json.loads((DATA / "omm" / "strings.json").read_text(encoding="utf-8"))
    sets = two_line_sets(DATA / "omm" / "sets.tle")
    assert len(records) == len(sets) > 0
    for record, (_, line1, line2) in zip(records, sets):
        same_set(sgp4ephem.read_omm(record), sgp4ephem.read_tle(line1, line2))


def test_omm_numbers_as_python_floats_and_ints():
    # A JSON file with numbers: Python reads them as floats, whose shortest
    # repr is the digits written, so the set is still the two-line set's.
    records = json.loads((DATA / "omm" / "numbers.json").read_text(encoding="utf-8"))
    sets = two_line_sets(DATA / "omm" / "sets.tle")
    assert any(isinstance(v, float) for v in records[0].values())
    for record, (_, line1, line2) in zip(records, sets):
        same_set(sgp4ephem.read_omm(record), sgp4ephem.read_tle(line1, line2))


def test_text_gives_the_digits_and_numbers_give_the_doubles():
    _, line1, line2 = two_line_sets(DATA / "active-subset-3le.txt")[0]
    from_lines = sgp4ephem.read_tle(line1, line2)
    text = dict(catalogue_number="900", epoch="2026-078T06:00:50.156064",
                mean_motion="13.76510242", eccentricity="0.0024457", inclination="90.2170",
                ascending_node="69.6682", argument_of_perigee="200.0471",
                mean_anomaly="222.5878", drag_term="0.58848e-3", mean_motion_dot=".00000586")
    from_text = sgp4ephem.element_set_from_text(**text)
    same_set(from_text, from_lines)
    # The double nearest 0.0024457 is not the two-line set's 24457 / 10^7.
    from_numbers = sgp4ephem.element_set_from_numbers(
        catalogue_number=900, epoch_julian_date=from_lines.epoch_julian_date,
        mean_motion=13.76510242, eccentricity=0.0024457, inclination=90.217,
        ascending_node=69.6682, argument_of_perigee=200.0471, mean_anomaly=222.5878,
        drag_term=0.58848e-3, mean_motion_dot=0.00000586)
    assert from_numbers.elements.eccentricity == np.longdouble(0.0024457)
    assert from_numbers.elements.eccentricity != from_lines.elements.eccentricity
    assert from_numbers.epoch_julian_date == from_lines.epoch_julian_date


@pytest.mark.parametrize("date, julian_date", [
    # Published: J2000.0, the Unix epoch, the Modified Julian Date's origin
    # plus 40000 days (1968-05-24 0h = JD 2440000.5).
    ((2000, 1, 1, 12, 0, 0), 2451545.0),
    ((1970, 1, 1, 0, 0, 0), 2440587.5),
    ((1968, 5, 24, 0, 0, 0), 2440000.5),
    ((2024, 2, 29, 18, 0, 0), 2460370.25),
    ((1901, 1, 1, 0, 0, 0), 2415385.5),
])
def test_julian_dates_and_back(date, julian_date):
    assert sgp4ephem.julian_date(*date) == julian_date
    calendar = sgp4ephem.calendar_of(julian_date)
    assert (calendar.year, calendar.month, calendar.day, calendar.hour, calendar.minute) == \
        date[:5]
    assert abs(calendar.seconds - date[5]) < 1e-6
    assert calendar == sgp4ephem.CalendarTime(*date[:5], seconds=calendar.seconds)


def test_day_of_year_and_the_carry_of_seconds():
    # Day 60.75 of a leap year is 29 February, 18 h.
    leap = sgp4ephem.calendar_of_day_of_year(2024, 60.75)
    assert (leap.month, leap.day, leap.hour) == (2, 29, 18)
    # 23:59:59.99995 shows as 59.9999 or more: carried into the next year.
    carried = sgp4ephem.calendar_of(sgp4ephem.julian_date(2025, 12, 31, 23, 59, 59.99995))
    assert (carried.year, carried.month, carried.day, carried.hour, carried.minute) == \
        (2026, 1, 1, 0, 0)


def test_elements_of_a_known_orbit():
    # A circular equatorial orbit of radius 7000 km at the circular speed
    # sqrt(mu / r) of WGS-84's mu = 398600.5 km^3/s^2.
    speed = np.sqrt(np.longdouble("398600.5") / 7000)
    e = sgp4ephem.elements_of([7000, 0, 0], [0, speed, 0], "wgs84", dtype=np.longdouble)
    assert abs(e.semi_major_axis - 7000) < 1e-9
    assert abs(e.eccentricity) < 1e-15
    assert abs(e.inclination) < 1e-12
    # Arrays of states: one row per state, each as the single call gives it.
    states = np.array([[7000.0, 0, 0], [0, 8000.0, 100]])
    rates = np.array([[0, 7.5, 0], [-6.0, 0, 1.0]])
    many = sgp4ephem.elements_of(states, rates)
    assert many.inclination.shape == (2,)
    for i in range(2):
        assert sgp4ephem.elements_of(states[i], rates[i]).inclination == many.inclination[i]


def test_reprs_and_attributes(active_slice):
    satellite = active_slice[0]
    assert "catalogue_number=900" in repr(satellite) and "WGS72" in repr(satellite)
    assert "inclination=90.217" in repr(satellite.element_set)
    state = satellite.state(0)
    assert repr(state).startswith("State(minutes_since_epoch=0.0")
    assert state.position.dtype == np.longdouble and state.julian_date.dtype == np.longdouble
    assert satellite.gravity == sgp4ephem.Gravity.WGS72
    assert satellite.mode == sgp4ephem.Mode.IMPROVED
    assert sgp4ephem.StepError.DECAYED == 6 and sgp4ephem.StepError.DECAYED.description
    assert sgp4ephem.satellite_line(900) == "   900 xx\r\n"
    assert sgp4ephem.__version__.count(".") == 2
    for name in ("read_tle", "Satellite", "propagate_many", "find_passes"):
        assert getattr(sgp4ephem, name).__doc__


@pytest.mark.parametrize("gravity", ["wgs72old", "721", 721, "WGS-72 old",
                                     sgp4ephem.Gravity.WGS72_OLD])
def test_gravity_by_name_number_or_enum(active_slice, gravity):
    satellite = sgp4ephem.Satellite(active_slice[0].element_set, gravity, "a")
    assert satellite.gravity == sgp4ephem.Gravity.WGS72_OLD
    assert satellite.mode == sgp4ephem.Mode.AFSPC


def test_pickles_keep_every_bit(active_slice):
    import pickle

    minutes = np.arange(-600, 600, 7.25)
    for satellite in active_slice[:5]:
        element_set = pickle.loads(pickle.dumps(satellite.element_set))
        assert element_set == satellite.element_set
        same_set(element_set, satellite.element_set)
        again = pickle.loads(pickle.dumps(satellite))
        assert (again.gravity, again.mode) == (satellite.gravity, satellite.mode)
        a = again.propagate(minutes, dtype=np.longdouble)
        b = satellite.propagate(minutes, dtype=np.longdouble)
        np.testing.assert_array_equal(a.position, b.position)
    # Sets that differ in one value, or only in its last bit, are not equal.
    first, second = active_slice[0].element_set, active_slice[1].element_set
    assert first != second
    state = first.__getstate__()
    raw = bytearray(state[1])
    raw[10 * 4] ^= 1  # the lowest bit of the inclination
    changed = sgp4ephem.ElementSet.__new__(sgp4ephem.ElementSet)
    changed.__setstate__((state[0], bytes(raw)))
    assert changed != first
    assert abs(changed.elements.inclination - first.elements.inclination) < 1e-15
