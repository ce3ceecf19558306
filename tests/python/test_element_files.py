"""Whole files and texts through the library's readers: every form gives
the two-line sets' bits, names come along, and what is skipped is reported
as the program reports it."""

import os
import subprocess

import pytest

import sgp4ephem
from conftest import DATA, two_line_sets

MEAN = ["mean_motion_dot", "mean_motion_ddot", "drag_term", "inclination", "ascending_node",
        "eccentricity", "argument_of_perigee", "mean_anomaly", "mean_motion"]

FORMS = [
    ("sets.tle", sgp4ephem.ElementFileFormat.TWO_LINE),
    ("strings.json", sgp4ephem.ElementFileFormat.OMM_JSON),
    ("numbers.json", sgp4ephem.ElementFileFormat.OMM_JSON),
    ("sets.xml", sgp4ephem.ElementFileFormat.OMM_XML),
    ("sets.csv", sgp4ephem.ElementFileFormat.OMM_CSV),
    ("sets.kvn", sgp4ephem.ElementFileFormat.OMM_KVN),
]


@pytest.mark.parametrize("name, form", FORMS, ids=[name for name, _ in FORMS])
def test_every_form_gives_the_two_line_sets(name, form):
    path = DATA / "omm" / name
    expected = [sgp4ephem.read_tle(l1, l2) for _, l1, l2 in two_line_sets(DATA / "omm" / "sets.tle")]
    for read in (sgp4ephem.read_element_file(path), sgp4ephem.read_element_file(str(path)),
                 sgp4ephem.read_element_text(path.read_text(encoding="utf-8"))):
        assert read.format == form
        assert read.reports == [] and len(read) == len(expected)
        for entry, element_set in zip(read, expected):
            got = entry.element_set
            assert got.catalogue_number == element_set.catalogue_number
            assert got.epoch_julian_date == element_set.epoch_julian_date
            for field in MEAN:
                assert getattr(got.elements, field) == getattr(element_set.elements, field)
            assert entry.fault is None
            if form != sgp4ephem.ElementFileFormat.TWO_LINE:
                assert entry.name and entry.record > 0 and entry.line == 0


def test_three_line_names_and_lines():
    path = DATA / "active-subset-3le.txt"
    read = sgp4ephem.read_element_file(path)
    sets = two_line_sets(path)
    assert [entry.name for entry in read] == [name for name, _, _ in sets]
    assert [entry.line for entry in read] == list(range(2, 3 * len(sets), 3))
    assert "CALSPHERE 1" in repr(read.entries[0]) and "29 entries" in repr(read)


MESSY = (
    "garbage before the sets\n"
    "more of it\n"
    "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991\n"
    "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057\n"
    "1 00902U 64063E   26078.31946829  .00000056  00000+0  69920-4 0  9995\n"
    "2 00903  90.2289  73.6573 0020221 124.7791 302.6098 13.52892581844112\n"
    "1 00902U 64063E   26078.31946829  .00000056  00000+0  69920-4 0  9995\n"
    "2 00902  90.2289  73.6573 0020221 124.77x1 302.6098 13.52892581844112\n"
    "1 25994U 99068A   26078.23084544  .00000368  00000+0  84122-4 0  9991\n"
)


def test_messy_text_is_reported_as_the_program_reports_it(program, tmp_path):
    read = sgp4ephem.read_element_text(MESSY)
    assert [entry.element_set.catalogue_number for entry in read] == [900, 902]
    # A field that is not a number: the program runs the set with it as 0.
    fault = read.entries[1].fault
    assert isinstance(fault, sgp4ephem.ElementSetError) and fault.field
    assert (fault.line, fault.first_column) == (2, 35)
    assert [report.line for report in read.reports] == [1, 5, 9]
    path = tmp_path / "messy.tle"
    path.write_text(MESSY, encoding="ascii")
    console = subprocess.run([program, "--mode", "i", "--run", "c", "--constants", "72",
                              "--output-dir", str(tmp_path), str(path)],
                             check=True, capture_output=True, text=True).stdout
    printed = [line for line in console.splitlines() if line.strip() and
               not line.strip().isdigit()]
    assert [report.message for report in read.reports] == printed
    assert str(read.reports[0]) == read.reports[0].message
    assert sgp4ephem.read_element_file(path).reports[0].field == read.reports[0].field


def test_files_that_cannot_be_read_raise(tmp_path):
    with pytest.raises(FileNotFoundError) as caught:
        sgp4ephem.read_element_file(tmp_path / "missing.tle")
    assert caught.value.filename == str(tmp_path / "missing.tle") and str(caught.value)
    with pytest.raises(IsADirectoryError):
        sgp4ephem.read_element_file(tmp_path)
    locked = tmp_path / "locked.tle"
    locked.write_text("", encoding="ascii")
    locked.chmod(0)
    if not os.access(locked, os.R_OK):  # root reads it all the same
        with pytest.raises(PermissionError):
            sgp4ephem.read_element_file(locked)
    damaged = '[{"NORAD_CAT_ID": "900", "EPOCH": "2026-03-19T06:00:00", "MEAN_MOTION": '
    with pytest.raises(ValueError):
        sgp4ephem.read_element_text(damaged)
    (tmp_path / "damaged.json").write_text(damaged, encoding="ascii")
    with pytest.raises(ValueError):
        sgp4ephem.read_element_file(tmp_path / "damaged.json")
    with pytest.raises(TypeError):
        sgp4ephem.read_element_file(42)
