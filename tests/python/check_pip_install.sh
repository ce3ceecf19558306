#!/usr/bin/env bash
# Installs the Python package as the documentation tells a user to, with pip
# into a fresh virtual environment that sees Debian's NumPy, and uses it
# from outside the source tree.
#
#   check_pip_install.sh SOURCE-DIR WORK-DIR PYTHON
set -euo pipefail
source_dir=$1
work=$2
python=$3

rm -rf "$work"
mkdir -p "$work"
"$python" -m venv --system-site-packages "$work/venv"
# No index: everything needed is on the machine (setuptools, pybind11 and
# NumPy from Debian); --no-build-isolation lets the build use them.
"$work/venv/bin/pip" install --no-build-isolation --no-index "$source_dir"

cd "$work"
"$work/venv/bin/python" - "$work/venv" <<'PY'
import sys

import numpy as np

import sgp4ephem

venv = sys.argv[1]
assert sgp4ephem.__file__.startswith(venv), f"imported from {sgp4ephem.__file__}"
element_set = sgp4ephem.read_tle(
    "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
    "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057")
satellite = sgp4ephem.Satellite(element_set)
result = sgp4ephem.propagate_many([satellite, satellite], np.arange(0, 1440, 10),
                                  dtype=np.longdouble)
assert result.position.shape == (2, 144, 3) and not result.error.any()
line = sgp4ephem.epoch_line(satellite.state(0))
assert line.startswith("       0.00000000    1208.37126270"), line
print("installed:", sgp4ephem.__file__, sgp4ephem.__version__)
PY
