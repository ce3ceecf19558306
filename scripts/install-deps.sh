#!/usr/bin/env bash
# Installs with apt-get whatever the project needs and is missing: the
# build tools, the libraries of the program, its tests and benchmarks,
# Python with matplotlib for the plots, pybind11, NumPy, pytest and pip for
# the Python package, and clang with clang-format and
# clang-tidy for the second build and the checks of scripts/test.sh. Nothing
# is done when everything is there; the package lists are updated only when
# something is missing. Needs root (or sudo) only then.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  clang clang-format clang-tidy
  libgtest-dev libbenchmark-dev libcli11-dev libsimdjson-dev libpugixml-dev libboost-dev
  zlib1g-dev
  python3 python3-matplotlib python3-pil
  python3-dev python3-numpy pybind11-dev python3-pybind11 python3-pytest python3-setuptools
  python3-pip python3-venv
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: missing ${missing[*]}; run as root to install them" >&2
    exit 1
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq </dev/null
"${sudo[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
