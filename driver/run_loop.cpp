#include "driver/run_loop.hpp"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/ephemeris_pipeline.hpp"
#include "driver/stepping.hpp"
#include "elements/element_set_reader.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"
#include "text/number_format.hpp"
#include "text/number_parse.hpp"

namespace sgp4 {

namespace {

// The verification window follows column 70 of the second line (column 70
// itself is a separator).
constexpr std::size_t kWindowColumn = 70;
// A time input that asks no window: the run window is left as it is.
constexpr char kNoWindowQuestion = '\0';

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// A line where a first line is due that is not one: a comment, a blank line,
// or the title line of a three-line set (it does not begin with '1' and the
// next line does).
bool IsSkippedLine(std::string_view line, LineReader& elements) {
  if (IsBlankLine(line)) return true;
  if (line.front() == '#') return true;
  return line.front() != '1' && PeekFirstChar(elements) == '1';
}

// ReadVerificationWindow
// Given:    line2, the whole second line.
// Returned: window_start, window_stop and window_step from the blank-
//           separated numbers after column 70; numbers the line lacks read
//           as 0. Anything that is not a decimal number raises error 106.
void ReadVerificationWindow(std::string_view line2, long double& window_start,
                            long double& window_stop, long double& window_step) {
  std::string_view rest = line2.size() > kWindowColumn ? line2.substr(kWindowColumn) : "";
  long double* const targets[3] = {&window_start, &window_stop, &window_step};
  for (long double* target : targets) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    std::size_t length = 0;
    while (length < rest.size() && rest[length] != ' ' && rest[length] != '\t') ++length;
    const std::string_view token = rest.substr(0, length);
    rest.remove_prefix(length);
    if (token.empty()) {
      *target = 0.0L;
      continue;
    }
    if (ParseDecimalReal(token, *target) != ParseStatus::kOk) {
      ThrowIoError(kIoInvalidNumber, "the verification window value \"" + std::string(token) +
                                         "\" is not a valid decimal number");
    }
  }
}

}  // namespace

void RunElementSets(const RunSettings& settings, LineReader& elements, OutputFile& ephemeris,
                    ConsoleInput& console) {
  const GravityModel model = GravityModelFor(settings.constants_choice);
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  PipelineSettings pipeline;
  pipeline.model = model;
  pipeline.obsmode = settings.obsmode;
  pipeline.mu = mu;
  pipeline.threads = settings.threads;
  // A verification or catalogue run asks nothing while it works through the
  // file; a manual run asks each satellite's window on the console.
  pipeline.interactive = settings.run_type != 'v' && settings.run_type != 'c';

  long double window_start = 0.0L, window_stop = 0.0L, window_step = 0.0L;
  std::string line1, line2;
  // The next element set, read and initialised: called for one satellite
  // at a time, in input order.
  const auto read = [&](SatelliteWork& work) -> bool {
    // ---- next element set: reading, verification window, initialisation ----
    if (AtEnd(elements)) return false;
    ReadLine(elements, line1);
    while (IsSkippedLine(line1, elements) && !AtEnd(elements)) ReadLine(elements, line1);
    // A first line with no second line after it is not used.
    if (AtEnd(elements)) return false;
    ReadLine(elements, line2);
    if (settings.run_type == 'v') {
      ReadVerificationWindow(line2, window_start, window_stop, window_step);
    }
    const std::string_view first(line1.data(), std::min(line1.size(), kElementLineLength));
    const std::string_view second(line2.data(), std::min(line2.size(), kElementLineLength));

    if (settings.window) {
      // The command line's window stands for every satellite's answer, and
      // the question is not asked.
      window_start = settings.window->start;
      window_stop = settings.window->stop;
      window_step = settings.window->step;
    }
    const char time_input = settings.window ? kNoWindowQuestion : settings.time_input;
    ReadElementSet(model, settings.obsmode, window_start, window_stop, window_step, first,
                   second, settings.run_type, time_input, work.rec, console);
    // ---- end of the next element set ----
    work.window = RunWindow{window_start, window_stop, window_step};
    return true;
  };
  RunPipeline(pipeline, read, ephemeris, ConsoleStream());
}

}  // namespace sgp4
