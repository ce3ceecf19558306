// The text of sgp4passes' output: an aligned table per satellite, CSV rows
// or one JSON document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "passes/passes_command_line.hpp"
#include "sgp4ephem/observer.hpp"

namespace sgp4ephem::detail {

// One point of a pass's track in the sky.
struct TrackPoint {
  long double julian_date = 0.0L;  // UTC
  long double azimuth = 0.0L;      // degrees
  long double elevation = 0.0L;    // degrees
};

// What was found for one satellite.
struct SatellitePasses {
  std::int32_t catalogue_number = 0;
  std::string name;
  std::vector<sgp4ephem::Pass> passes;          // those to show
  std::vector<std::vector<TrackPoint>> tracks;  // per pass, when a track was asked for
  sgp4ephem::StepError error = sgp4ephem::StepError::None;
  long double error_julian_date = 0.0L;
};

// UtcText
// Given:    julian_date (UTC); separator between date and time (' ' or 'T').
// Returned: "YYYY-MM-DD hh:mm:ss.sss", rounded to the millisecond.
std::string UtcText(long double julian_date, char separator);

// ReportOpening / ReportEnding
// Given:    settings.
// Returned: what comes before the first satellite (the text form's heading,
//           the CSV header row, the JSON document's start) and after the
//           last.
std::string ReportOpening(const PassesSettings& settings);
std::string ReportEnding(const PassesSettings& settings);

// SatelliteReport
// Given:    settings; found, one satellite's passes; first, whether no
//           satellite has been written before (the JSON separator).
// Returned: its part of the output; empty when it has no pass and no error.
std::string SatelliteReport(const PassesSettings& settings, const SatellitePasses& found,
                            bool first);

}  // namespace sgp4ephem::detail
