#include "driver/run_loop.hpp"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "driver/ephemeris_pipeline.hpp"
#include "elements/element_set_reader.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"
#include "text/number_format.hpp"
#include "text/number_parse.hpp"

namespace sgp4 {

namespace {

constexpr long double kMinutesPerDay = 1440.0L;
// A window start within this of the epoch (minutes) counts as the epoch,
// whose line is already written: stepping then begins one step after it.
constexpr long double kEpochTolerance = 1.0e-8L;
// A window of more steps than this for one satellite (over 2 GB of lines)
// is refused rather than written: only a garbled or mistyped window asks
// for it, and it would run for hours.
constexpr long double kMaxStepsPerSatellite = 1.0e7L;
// The verification window follows column 70 of the second line (column 70
// itself is a separator).
constexpr std::size_t kWindowColumn = 70;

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

void WriteStepErrorLine(long double step_time, std::int16_t error_code) {
  ConsoleWriteLine("*** Error: t:= " + FormatScientific(step_time, 23) +
                   "*** code = " + FormatInteger(error_code, 3));
}

void WriteWindowErrorLine(long double window_step) {
  ConsoleWriteLine("*** Error: time step" + FormatScientific(window_step, 23) +
                   " minutes never reaches the stop time; no steps for this satellite");
}

void WriteTooManyStepsLine(long double steps) {
  ConsoleWriteLine("*** Error: window of" + FormatScientific(steps, 23) +
                   " steps is more than 10000000; no steps for this satellite");
}

void CheckConsole() {
  if (!ConsoleStream()) ThrowIoError(kIoWriteFailed, "cannot write to the console");
}

// StepThroughWindow
// Given:    model, obsmode; the run window (minutes); rec,
//           initialised and propagated to the epoch; position, velocity.
// Returned: a step line per time step handed to the pipeline, from the
//           window start to its stop, until a step fails (reported on the
//           console).
void StepThroughWindow(GravityModel model, char obsmode, long double window_start,
                       long double window_stop, long double window_step, SatelliteRecord& rec,
                       Vector3& position, Vector3& velocity, EphemerisPipeline& pipeline) {
  // The first step lands on the window start; a start at the epoch, whose
  // line is already written, steps from it.
  long double step_time = window_start;
  if (std::fabs(window_start) > kEpochTolerance) step_time = step_time - window_step;

  if (rec.error_code == kStepOk && step_time < window_stop && window_step > 0.0L) {
    const long double steps = (window_stop - step_time) / window_step;
    if (steps > kMaxStepsPerSatellite) {
      WriteTooManyStepsLine(steps);
      return;
    }
  }

  while (step_time < window_stop && rec.error_code == kStepOk) {
    long double next = step_time + window_step;
    // A step that is zero, negative, or too small to change the time would
    // never reach the stop time.
    if (!(next > step_time)) {
      WriteWindowErrorLine(window_step);
      return;
    }
    if (next > window_stop) next = window_stop;
    step_time = next;

    Propagate(model, obsmode, rec, step_time, position, velocity);
    if (rec.error_code > 0) WriteStepErrorLine(step_time, rec.error_code);
    const long double step_jd = rec.epoch_julian_date + step_time / kMinutesPerDay;
    pipeline.Step(step_time, position, velocity, step_jd);
  }
}

}  // namespace

void RunElementSets(const RunSettings& settings, LineReader& elements, OutputFile& ephemeris,
                    ConsoleInput& console) {
  const GravityModel model = GravityModelFor(settings.constants_choice);
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  EphemerisPipeline pipeline(ephemeris, mu);
  SatelliteRecord rec;
  long double window_start = 0.0L, window_stop = 0.0L, window_step = 0.0L;
  Vector3 position, velocity;
  std::string line1, line2;

  while (!AtEnd(elements)) {
    ReadLine(elements, line1);
    while (IsSkippedLine(line1, elements) && !AtEnd(elements)) ReadLine(elements, line1);
    // A first line with no second line after it is not used.
    if (AtEnd(elements)) break;
    ReadLine(elements, line2);
    if (settings.run_type == 'v') {
      ReadVerificationWindow(line2, window_start, window_stop, window_step);
    }
    const std::string_view first(line1.data(), std::min(line1.size(), kElementLineLength));
    const std::string_view second(line2.data(), std::min(line2.size(), kElementLineLength));

    ReadElementSet(model, settings.obsmode, window_start, window_stop, window_step, first,
                   second, settings.run_type, settings.time_input, rec, console);
    pipeline.Satellite(rec.satellite_number);

    rec.time_since_epoch = 0.0L;
    Propagate(model, settings.obsmode, rec, 0.0L, position, velocity);
    pipeline.Epoch(rec.time_since_epoch, position, velocity);

    StepThroughWindow(model, settings.obsmode, window_start, window_stop, window_step, rec,
                      position, velocity, pipeline);
    CheckConsole();
  }
  pipeline.Finish();
}

}  // namespace sgp4
