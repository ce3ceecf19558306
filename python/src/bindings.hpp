// The parts of the extension module sgp4ephem._core, each adding its
// classes and functions to the module.
#pragma once

#include <pybind11/pybind11.h>

namespace sgp4ephem::detail::python {

// BindEnums: Gravity, Mode, StepError, SatelliteStatus, Illumination.
void BindEnums(pybind11::module_& module);
// BindElements: element sets and their readers, calendar dates, classical
// elements.
void BindElements(pybind11::module_& module);
// BindElementFile: whole element-set files and texts, their entries and
// reports.
void BindElementFile(pybind11::module_& module);
// BindPropagation: Satellite, State, the batch calls and the ephemeris text.
void BindPropagation(pybind11::module_& module);
// BindObserver: sidereal time, Earth-fixed and geodetic positions, look
// angles, the Sun, the shadow and passes.
void BindObserver(pybind11::module_& module);

}  // namespace sgp4ephem::detail::python
