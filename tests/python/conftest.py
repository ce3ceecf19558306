"""Shared fixtures of the Python package's tests: the test data, the
program and the C++ helper that prints the library's bits."""

import os
from pathlib import Path

import pytest

import sgp4ephem

DATA = Path(__file__).resolve().parent.parent / "data"
REFERENCE = Path(__file__).resolve().parent.parent / "reference"


def two_line_sets(path):
    """The (name, line1, line2) of every set of a two-line or three-line
    file, for the tests that compare with other readers."""
    sets = []
    name = ""
    first = None
    for line in Path(path).read_text(encoding="ascii").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        if line.startswith("1 "):
            first = line
        elif line.startswith("2 ") and first is not None:
            sets.append((name, first, line))
            first, name = None, ""
        else:
            name = line.strip()
    return sets


def executable(variable):
    """The program an environment variable names (CTest sets them), or a
    skip when the tests run outside CTest without it."""
    path = os.environ.get(variable)
    if not path or not Path(path).exists():
        pytest.skip(f"{variable} is not set to a built program")
    return path


@pytest.fixture(scope="session")
def program():
    return executable("SGP4EPHEM")


@pytest.fixture(scope="session")
def passes_program():
    return executable("SGP4PASSES")


@pytest.fixture(scope="session")
def library_bits():
    return executable("SGP4_LIBRARY_BITS")


@pytest.fixture(scope="session")
def active_slice():
    """Satellites of the slice of the active catalogue, WGS-72, improved."""
    return [sgp4ephem.Satellite(sgp4ephem.read_tle(l1, l2), "wgs72", "improved")
            for _, l1, l2 in two_line_sets(DATA / "active-subset-3le.txt")]
