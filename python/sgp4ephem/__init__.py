"""sgp4ephem: Earth satellites by the SGP4/SDP4 model, in 80-bit precision.

The model runs in x87 extended precision (numpy.longdouble); every result
can be had with every bit (dtype=numpy.longdouble) or as float64.

    import numpy, sgp4ephem
    elements = sgp4ephem.read_tle(line1, line2)
    satellite = sgp4ephem.Satellite(elements, gravity="wgs72", mode="improved")
    position, velocity, error = satellite.propagate(numpy.arange(0, 1440, 10))

Element sets: read_element_file and read_element_text (whole files in
every form the program reads, with the reports of what is skipped),
read_tle, read_omm, element_set_from_text, element_set_from_numbers. Satellites: Satellite (state, state_at,
propagate, propagate_jd) and propagate_many / propagate_many_jd, many
satellites to many times across threads without the GIL. Elements and
dates: elements_of, julian_date, calendar_of, calendar_of_day_of_year.
The program's ephemeris text: satellite_line, epoch_line, step_line. An
observer's sky: sidereal_time, teme_to_earth_fixed, geodetic_of,
look_angles, sun_at, illumination_of, find_passes.
"""

from ._core import (
    CalendarTime,
    ClassicalElements,
    Ellipsoid,
    ElementFile,
    ElementFileEntry,
    ElementFileFormat,
    ElementSet,
    ElementSetError,
    Geodetic,
    Gravity,
    Illumination,
    LookAngles,
    MeanElements,
    Mode,
    Pass,
    PassList,
    RecordReport,
    Propagation,
    Satellite,
    SatelliteError,
    SatelliteStatus,
    State,
    StepError,
    SunPosition,
    WGS84_ELLIPSOID,
    __version__,
    calendar_of,
    calendar_of_day_of_year,
    earth_fixed_of,
    earth_fixed_to_teme,
    element_set_from_numbers,
    element_set_from_text,
    elements_of,
    epoch_line,
    find_passes,
    geodetic_of,
    illumination_of,
    julian_date,
    look_angles,
    look_angles_teme,
    propagate_many,
    propagate_many_jd,
    read_element_file,
    read_element_text,
    read_omm,
    read_tle,
    satellite_line,
    sidereal_rate,
    sidereal_time,
    step_line,
    sun_at,
    teme_to_earth_fixed,
)

__all__ = [name for name in dir() if not name.startswith("_")] + ["__version__"]
