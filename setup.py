"""Builds the extension module sgp4ephem._core with CMake (the library alone
and the bindings, -DSGP4EPHEM_LIBRARY_ONLY=ON -DSGP4_PYTHON=ON) for
`pip install --no-build-isolation .`; the metadata is in pyproject.toml."""

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    """The version of the project() call in CMakeLists.txt."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(sgp4ephem VERSION ([0-9.]+)", text)
    if not match:
        raise RuntimeError("no project version in CMakeLists.txt")
    return match.group(1)


class CMakeExtension(Extension):
    """An extension module that CMake builds; setuptools compiles nothing."""

    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    """Configures and builds the module's target, putting the module where
    setuptools expects it, built for the interpreter running pip."""

    def build_extension(self, ext):
        output = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DSGP4EPHEM_LIBRARY_ONLY=ON",
            "-DSGP4_PYTHON=ON",
            f"-DPython_EXECUTABLE={sys.executable}",
            f"-DSGP4_PYTHON_OUTPUT_DIR={output}",
        ]
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 2))
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "sgp4ephem_python",
                        "-j", jobs], check=True)


setup(
    version=project_version(),
    ext_modules=[CMakeExtension("sgp4ephem._core")],
    cmdclass={"build_ext": CMakeBuild},
    # setuptools' own build directory, apart from CMake's build*/ trees.
    options={"build": {"build_base": "build-python"}},
)
