// The sgp4passes command line: the site, the window, the mask and the
// model's settings, the output form and the threads; --help and --version.
#pragma once

#include <string>
#include <vector>

#include "driver/dialogue.hpp"
#include "sgp4ephem/observer.hpp"
#include "sgp4ephem/types.hpp"

namespace sgp4ephem::detail {

enum class PassFormat { kText, kCsv, kJson };

struct PassesSettings {
  sgp4ephem::Geodetic site;          // degrees, degrees, km
  long double start = 0.0L;          // UTC Julian date
  long double days = 0.0L;           // length of the window
  long double min_elevation = 0.0L;  // degrees
  bool visible_only = false;
  sgp4ephem::Gravity gravity = sgp4ephem::Gravity::Wgs72;
  int constants_choice = 72;  // as typed: 721, 72 or 84
  sgp4ephem::Mode mode = sgp4ephem::Mode::Improved;
  PassFormat format = PassFormat::kText;
  unsigned threads = 0;           // 0: as many as the machine has
  long double track_step = 0.0L;  // s between track points (JSON); 0: no track
  std::string start_text;         // the start as typed, for the output's heading
  std::string file;
};

struct PassesCommandLine {
  using Action = CommandAction;
  Action action = Action::kRun;
  PassesSettings settings;  // kRun
  std::string text;         // kHelp, kVersion: what to print; kUsageError: the report line
};

// ParsePassesCommandLine
// Given:    args, the arguments after the program name.
// Returned: what to do. Every value is checked here; a missing, unknown,
//           extra or bad one gives kUsageError with one line naming the
//           option and what it accepts. Nothing is opened.
PassesCommandLine ParsePassesCommandLine(const std::vector<std::string>& args);

// ParseUtc
// Given:    text, "YYYY-MM-DD" or "YYYY-MM-DDThh:mm[:ss[.s...]]", with a 'T'
//           or a blank between date and time and an optional trailing 'Z'.
// Returned: true with julian_date (UTC) when text is such a date from 1901
//           to 2099 with every field in its range.
bool ParseUtc(const std::string& text, long double& julian_date);

}  // namespace sgp4ephem::detail
