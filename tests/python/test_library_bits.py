"""Every bit of the package's numpy.longdouble results equals the C++
library's, printed by the helper program library_bits; float64 results are
those values rounded."""

import subprocess

import numpy as np
import pytest

import sgp4ephem
from conftest import DATA, REFERENCE, two_line_sets

# Times in minutes, exact in binary so that the helper's strtold and NumPy
# read the same values: before, at and after the epoch, up to ten days out.
MINUTES = np.array([-1440, -90.25, 0, 0.5, 37.75, 720, 1440, 14400], dtype=np.longdouble)

CASES = [
    (DATA / "active-subset-3le.txt", "72", "i"),
    (REFERENCE / "verify.tle", "721", "a"),
    (REFERENCE / "verify.tle", "84", "i"),
]


def hex_bits(values):
    """The 10 significant bytes of each 80-bit value, as the helper prints
    them."""
    values = np.ascontiguousarray(values, dtype=np.longdouble)
    raw = values.reshape(-1).view(np.uint8).reshape(-1, values.itemsize)[:, :10]
    return [bytes(row).hex() for row in raw]


def library_lines(helper, path, gravity, mode):
    """The helper's lines, by catalogue number and time index."""
    out = subprocess.run([helper, str(path), gravity, mode] + [str(m) for m in MINUTES],
                         check=True, capture_output=True, text=True).stdout
    table = {}
    for line in out.splitlines():
        fields = line.split()
        if fields[1] == "refused":
            table[int(fields[0])] = None
            continue
        table[(int(fields[0]), int(fields[1]))] = (int(fields[2]), fields[3:9], fields[9:])
    return table


@pytest.mark.parametrize("path, gravity, mode", CASES,
                         ids=[f"{p.name}-{g}-{m}" for p, g, m in CASES])
def test_longdouble_results_are_the_librarys_bits(library_bits, path, gravity, mode):
    expected = library_lines(library_bits, path, gravity, mode)
    satellites = [sgp4ephem.Satellite(sgp4ephem.read_tle(l1, l2), gravity, mode)
                  for _, l1, l2 in two_line_sets(path)]
    batch = sgp4ephem.propagate_many(satellites, MINUTES, dtype=np.longdouble, threads=2)
    checked = 0
    for s, satellite in enumerate(satellites):
        number = satellite.catalogue_number
        one = satellite.propagate(MINUTES, dtype=np.longdouble)
        for k, minutes in enumerate(MINUTES):
            error, vectors, elements = expected[(number, k)]
            state = satellite.state(minutes)
            # The batch, the array call and the single call, each to the bit.
            assert hex_bits(np.concatenate([batch.position[s, k], batch.velocity[s, k]])) == vectors
            assert hex_bits(np.concatenate([one.position[k], one.velocity[k]])) == vectors
            assert hex_bits(np.concatenate([state.position, state.velocity])) == vectors
            assert batch.error[s, k] == one.error[k] == int(state.error) == error
            classical = sgp4ephem.elements_of(state.position, state.velocity, gravity,
                                              dtype=np.longdouble)
            assert hex_bits(list(classical)) == elements
            checked += 1
    assert checked == len(expected) > 0


def test_float64_results_are_the_longdouble_ones_rounded(active_slice):
    exact = sgp4ephem.propagate_many(active_slice, MINUTES, dtype=np.longdouble)
    rounded = sgp4ephem.propagate_many(active_slice, MINUTES)
    assert rounded.position.dtype == np.float64 and exact.position.dtype == np.longdouble
    np.testing.assert_array_equal(rounded.position, exact.position.astype(np.float64))
    np.testing.assert_array_equal(rounded.velocity, exact.velocity.astype(np.float64))
    # The rounding loses bits: the 80-bit values are not all doubles.
    assert np.any(exact.position != exact.position.astype(np.float64).astype(np.longdouble))
