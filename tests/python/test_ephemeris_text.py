"""The program's ephemeris, made line by line in Python from the sets the
library's file reader gives, equals the file the program writes for the same
run, byte for byte."""

import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import sgp4ephem
from conftest import DATA, REFERENCE

# Near-zero window starts: the epoch line stands for the first step.
EPOCH_TOLERANCE = 1e-6

# (element-set file, mode, constants, window or None for a catalogue run)
RUNS = [
    (DATA / "active-subset-3le.txt", "i", "72", None),
    (DATA / "active-subset-3le.txt", "a", "84", None),
    (DATA / "active-subset-3le.txt", "i", "721", None),
    # Deep-space and resonant orbits, sets that fail in the window (the
    # failed step's line ends the satellite), fractional steps whose times
    # are sums of 80-bit steps.
    (REFERENCE / "verify.tle", "i", "72", ("-1440", "4320", "20")),
    (REFERENCE / "verify.tle", "a", "721", ("-100", "1000", "7.3")),
    # OMM files, whose values the reader takes from their digits.
    (DATA / "omm" / "strings.json", "i", "72", None),
    (DATA / "omm" / "sets.xml", "a", "84", None),
    (DATA / "omm" / "sets.kvn", "i", "721", ("0", "720", "45")),
]
# A whole catalogue, when SGP4_LARGE_CATALOGUE names one (a run of a few
# minutes): every set the program runs, name lines and all.
if os.environ.get("SGP4_LARGE_CATALOGUE"):
    RUNS.append((Path(os.environ["SGP4_LARGE_CATALOGUE"]), "i", "72", None))


def step_times(start, stop, step):
    """The step times of a window, as the program sums them in 80 bits."""
    start, stop, step = (np.longdouble(value) for value in (start, stop, step))
    time = start - step if abs(start) > EPOCH_TOLERANCE else start
    while time < stop:
        time = min(time + step, stop)
        yield time


def ephemeris(path, gravity, mode, window):
    """The ephemeris text of a run, made with the package."""
    start, stop, step = window or ("-1440", "1440", "10")
    out = []
    for entry in sgp4ephem.read_element_file(path):
        element_set = entry.element_set
        satellite = sgp4ephem.Satellite(element_set, gravity, mode)
        out.append(sgp4ephem.satellite_line(element_set.catalogue_number))
        out.append(sgp4ephem.epoch_line(satellite.state(0)))
        for time in step_times(start, stop, step):
            state = satellite.state(time)
            out.append(sgp4ephem.step_line(state, gravity))
            if state.error != sgp4ephem.StepError.NONE:
                break
    return "".join(out).encode("ascii")


@pytest.mark.parametrize("path, mode, constants, window", RUNS,
                         ids=[f"{p.name}-{m}-{c}" for p, m, c, _ in RUNS])
def test_step_lines_equal_the_programs(program, tmp_path, path, mode, constants, window):
    command = [program, "--mode", mode, "--constants", constants, "--output-dir", str(tmp_path)]
    command += ["--run", "m", "--window", *window] if window else ["--run", "c"]
    subprocess.run(command + [str(path)], check=True, stdout=subprocess.DEVNULL)
    expected = (tmp_path / ("ephm.out" if window else "ephmall.out")).read_bytes()
    made = ephemeris(path, constants, mode, window)
    assert made.count(b"\r\n") == expected.count(b"\r\n")
    for number, (a, b) in enumerate(zip(made.split(b"\r\n"), expected.split(b"\r\n")), 1):
        assert a == b, f"line {number} differs"
    assert made == expected
