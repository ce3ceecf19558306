"""Bad input raises an exception that says what is wrong, with the
library's own details where it has them."""

import math

import numpy as np
import pytest

import sgp4ephem
from conftest import DATA, two_line_sets

NAME, LINE1, LINE2 = two_line_sets(DATA / "active-subset-3le.txt")[0]


def replaced(line, first_column, text):
    """line with text put at a column counted from 1."""
    return line[:first_column - 1] + text + line[first_column - 1 + len(text):]


# (line 1, line 2, field, line number, first column, last column)
BAD_SETS = [
    (replaced(LINE1, 21, "0x8"), LINE2, "epoch", 1, 21, 32),
    (LINE1, replaced(LINE2, 27, "00x4457"), "eccentricity", 2, 27, 33),
    (LINE1, replaced(LINE2, 9, " 9x.217"), "inclination", 2, 9, 16),
    (LINE1, replaced(LINE2, 53, "1x.76510242"), "mean_motion", 2, 53, 63),
    (LINE1, replaced(LINE2, 3, "00901"), "catalogue_number", 2, 3, 7),
]


@pytest.mark.parametrize("line1, line2, field, line, first, last", BAD_SETS,
                         ids=[case[2] for case in BAD_SETS])
def test_bad_two_line_field_raises_with_its_place(line1, line2, field, line, first, last):
    with pytest.raises(sgp4ephem.ElementSetError) as caught:
        sgp4ephem.read_tle(line1, line2)
    error = caught.value
    assert isinstance(error, ValueError)
    assert (error.line, error.first_column, error.last_column) == (line, first, last)
    assert field.replace("_", " ").split()[0] in str(error).lower()
    assert error.text == (line1 if line == 1 else line2)[first - 1:last]


OMM = {"NORAD_CAT_ID": "16908", "EPOCH": "2026-03-19T06:52:15.976992",
       "MEAN_MOTION": "12.44515698", "ECCENTRICITY": "0.0011302", "INCLINATION": "50.0091",
       "RA_OF_ASC_NODE": "63.8367", "ARG_OF_PERICENTER": "311.786",
       "MEAN_ANOMALY": "181.5544", "BSTAR": "-0.000044051", "MEAN_MOTION_DOT": "-0.00000104",
       "MEAN_MOTION_DDOT": "0"}


@pytest.mark.parametrize("change, keyword", [
    ({"MEAN_MOTION": None}, "MEAN_MOTION"),
    ({"BSTAR": "fast"}, "BSTAR"),
    ({"EPOCH": "2026-13-19T06:52:15"}, "EPOCH"),
    ({"MEAN_ELEMENT_THEORY": "DSST"}, "MEAN_ELEMENT_THEORY"),
])
def test_bad_omm_record_raises_naming_the_keyword(change, keyword):
    record = {**OMM, **change}
    record = {k: v for k, v in record.items() if v is not None}
    with pytest.raises(sgp4ephem.ElementSetError) as caught:
        sgp4ephem.read_omm(record)
    assert caught.value.field == keyword
    assert keyword in str(caught.value)


def test_omm_values_of_other_types_raise_type_error():
    with pytest.raises(TypeError, match="INCLINATION"):
        sgp4ephem.read_omm({**OMM, "INCLINATION": [50.0]})
    with pytest.raises(TypeError):
        sgp4ephem.read_omm({**OMM, 7: "x"})


@pytest.mark.parametrize("change, status", [
    # e >= 1: the model cannot follow the orbit.
    (dict(eccentricity=1.5), sgp4ephem.SatelliteStatus.EPOCH_STEP_FAILED),
    (dict(mean_motion=0.0), sgp4ephem.SatelliteStatus.EPOCH_STEP_FAILED),
])
def test_satellite_the_model_cannot_follow_raises(change, status):
    values = dict(catalogue_number=5, epoch_julian_date=2461120.5, mean_motion=15.5,
                  eccentricity=0.001, inclination=51.6, ascending_node=10.0,
                  argument_of_perigee=20.0, mean_anomaly=30.0)
    element_set = sgp4ephem.element_set_from_numbers(**{**values, **change})
    with pytest.raises(sgp4ephem.SatelliteError) as caught:
        sgp4ephem.Satellite(element_set)
    assert caught.value.status == status
    assert caught.value.epoch_error != sgp4ephem.StepError.NONE
    assert caught.value.element_set.catalogue_number == 5
    assert str(caught.value)


def test_values_that_are_not_finite_are_refused():
    with pytest.raises(sgp4ephem.ElementSetError) as caught:
        sgp4ephem.element_set_from_numbers(
            catalogue_number=5, epoch_julian_date=2461120.5, mean_motion=15.5,
            eccentricity=0.001, inclination=math.nan, ascending_node=10.0,
            argument_of_perigee=20.0, mean_anomaly=30.0)
    assert caught.value.field == "inclination"


@pytest.mark.parametrize("call, exception, message", [
    (lambda s: sgp4ephem.Satellite(s.element_set, gravity="wgs99"), ValueError, "gravity"),
    (lambda s: sgp4ephem.Satellite(s.element_set, mode="x"), ValueError, "mode"),
    (lambda s: sgp4ephem.Satellite(s.element_set, gravity=73), ValueError, "gravity"),
    (lambda s: s.propagate("10"), TypeError, "minutes"),
    (lambda s: s.propagate(None), TypeError, "minutes"),
    (lambda s: s.propagate([[1, 2], [3]]), TypeError, "minutes"),
    (lambda s: s.propagate(10, dtype=np.float32), ValueError, "dtype"),
    (lambda s: s.propagate(10, threads=-1), ValueError, "threads"),
    (lambda s: s.state([1, 2]), TypeError, "single"),
    (lambda s: s.propagate_jd([1, 2, 3], [0.1, 0.2]), ValueError, "broadcast"),
    (lambda s: sgp4ephem.propagate_many([s, "x"], [0]), TypeError, r"satellites\[1\]"),
    (lambda s: sgp4ephem.elements_of([1, 2], [3, 4]), ValueError, r"\(\.\.\., 3\)"),
    (lambda s: sgp4ephem.elements_of([1, 2, 3], [[3, 4, 5]]), ValueError, "shape"),
    (lambda s: sgp4ephem.step_line(s.state(0), "none"), ValueError, "gravity"),
    (lambda s: sgp4ephem.look_angles((1, 2), [7000, 0, 0], [0, 7, 0]), ValueError, "site"),
])
def test_bad_arguments_raise(active_slice, call, exception, message):
    with pytest.raises(exception, match=message):
        call(active_slice[0])


@pytest.mark.parametrize("call, message", [
    (lambda: sgp4ephem.julian_date(2023, 2, 29), ""),
    (lambda: sgp4ephem.julian_date(2026, 13, 1), ""),
    (lambda: sgp4ephem.julian_date(1900, 6, 1), ""),
    (lambda: sgp4ephem.julian_date(2026, 1, 1, 24), ""),
    (lambda: sgp4ephem.julian_date(2026, 1, 1, 0, 0, 60), ""),
    (lambda: sgp4ephem.julian_date(2026, 1, 1, 0, 0, math.nan), ""),
    (lambda: sgp4ephem.julian_date(70000, 1, 1), "year"),
    (lambda: sgp4ephem.calendar_of(math.nan), ""),
    (lambda: sgp4ephem.calendar_of(2488070.5 + 365), ""),
    (lambda: sgp4ephem.calendar_of_day_of_year(2023, 366), ""),
    (lambda: sgp4ephem.calendar_of_day_of_year(2024, 0.5), ""),
])
def test_dates_that_are_not_kept_raise(call, message):
    with pytest.raises(ValueError, match=message) as caught:
        call()
    assert str(caught.value)
