"""Batches across threads, and calls from several Python threads at once,
give the bits of one call at a time."""

import threading

import numpy as np
import pytest

import sgp4ephem
from conftest import REFERENCE, two_line_sets

# A day before the epochs to three after: some sets of verify.tle fail in
# it, and there are enough steps (over 4096 per thread) for the batch to use
# every thread it is given.
MINUTES = np.arange(-1440, 4321, 10, dtype=np.longdouble)


@pytest.fixture(scope="module")
def satellites(active_slice):
    deep = [sgp4ephem.Satellite(sgp4ephem.read_tle(l1, l2), "wgs72", "improved")
            for _, l1, l2 in two_line_sets(REFERENCE / "verify.tle")]
    return active_slice + deep


@pytest.fixture(scope="module")
def one_at_a_time(satellites):
    """Each satellite stepped through the times, one call at a time."""
    shape = (len(satellites), len(MINUTES))
    position = np.empty(shape + (3,), dtype=np.longdouble)
    velocity = np.empty(shape + (3,), dtype=np.longdouble)
    error = np.empty(shape, dtype=np.int16)
    for s, satellite in enumerate(satellites):
        copy = sgp4ephem.Satellite(satellite.element_set, satellite.gravity, satellite.mode)
        for k, minutes in enumerate(MINUTES):
            state = copy.state(minutes)
            position[s, k], velocity[s, k], error[s, k] = state.position, state.velocity, int(
                state.error)
    return position, velocity, error


def assert_same(result, expected):
    np.testing.assert_array_equal(result.position, expected[0])
    np.testing.assert_array_equal(result.velocity, expected[1])
    np.testing.assert_array_equal(result.error, expected[2])


@pytest.mark.parametrize("threads", [1, 2, 3, 0])
def test_batch_over_threads_equals_one_call_at_a_time(satellites, one_at_a_time, threads):
    result = sgp4ephem.propagate_many(satellites, MINUTES, dtype=np.longdouble, threads=threads)
    assert result.position.shape == (len(satellites), len(MINUTES), 3)
    assert result.error.dtype == np.int16
    # Some sets of the file fail within the window: their errors are there.
    assert np.any(result.error != 0) and np.any(result.error == 0)
    assert_same(result, one_at_a_time)


def test_batches_from_several_python_threads_at_once(satellites, one_at_a_time):
    results = [None] * 4

    def run(index):
        results[index] = sgp4ephem.propagate_many(satellites, MINUTES, dtype=np.longdouble,
                                                  threads=2)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(results))]
    for thread in threads:
        thread.start()
    # The GIL is released by the batches: this thread steps a satellite
    # meanwhile, which must not disturb them.
    stepped = sgp4ephem.Satellite(satellites[0].element_set)
    for minutes in MINUTES:
        stepped.state(minutes)
    for thread in threads:
        thread.join()
    for result in results:
        assert_same(result, one_at_a_time)


def test_batch_leaves_the_satellites_unchanged(satellites):
    # A satellite's carried state is its last step's; NEGATIVE_SEMI_LATUS_
    # RECTUM repeats it. The batch works on copies.
    satellite = sgp4ephem.Satellite(satellites[0].element_set)
    before = satellite.state(123.0)
    sgp4ephem.propagate_many([satellite], MINUTES)
    satellite.propagate(MINUTES)
    assert repr(satellite.state(123.0)) == repr(before)


def test_julian_dates_as_whole_days_and_fractions(satellites):
    epoch = satellites[0].epoch_julian_date
    whole = np.floor(epoch.astype(np.float64)) + np.arange(-1, 2, dtype=np.float64)
    fraction = np.linspace(0, 0.75, 4)[:, None]  # broadcast: (4, 3) dates
    result = sgp4ephem.propagate_many_jd(satellites[:5], whole, fraction, dtype=np.longdouble)
    assert result.position.shape == (5, 4, 3, 3)
    for s, satellite in enumerate(satellites[:5]):
        for i in range(4):
            for j in range(3):
                state = satellite.state_at(whole[j], fraction[i, 0])
                np.testing.assert_array_equal(result.position[s, i, j], state.position)
                # The same instant as one 80-bit date.
                same = satellite.state_at(np.longdouble(whole[j]) + np.longdouble(fraction[i, 0]))
                np.testing.assert_array_equal(same.velocity, state.velocity)
    one = satellites[2].propagate_jd(whole, fraction, dtype=np.longdouble)
    np.testing.assert_array_equal(one.position, result.position[2])


def test_minutes_of_any_shape_and_a_single_time(satellites):
    minutes = MINUTES[:12].reshape(3, 4)
    result = satellites[1].propagate(minutes, dtype=np.longdouble)
    assert result.position.shape == (3, 4, 3) and result.error.shape == (3, 4)
    single = satellites[1].propagate(minutes[2, 1], dtype=np.longdouble)
    assert single.position.shape == (3,) and single.error.shape == ()
    np.testing.assert_array_equal(single.position, result.position[2, 1])
    # A Python float takes a path of its own (no arrays of times).
    number = satellites[1].propagate(float(minutes[2, 1]), dtype=np.longdouble)
    assert number.position.shape == (3,) and number.error.shape == ()
    np.testing.assert_array_equal(number.position, result.position[2, 1])
    np.testing.assert_array_equal(number.velocity, result.velocity[2, 1])
    empty = sgp4ephem.propagate_many([], minutes)
    assert empty.position.shape == (0, 3, 4, 3)
