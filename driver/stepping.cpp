#include "driver/stepping.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "astro/constants.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/number_format.hpp"

namespace sgp4ephem::detail {

namespace {

// A window start within this of the epoch (minutes) counts as the epoch,
// whose line is already written: stepping then begins one step after it.
constexpr long double kEpochTolerance = 1.0e-8L;

void WriteWindowErrorLine(long double window_step) {
  ConsoleWriteLine("*** Error: time step" + FormatScientific(window_step, 23) +
                   " minutes never reaches the stop time; no steps for this satellite");
}

void WriteTooManyStepsLine(long double steps) {
  ConsoleWriteLine("*** Error: window of" + FormatScientific(steps, 23) +
                   " steps is more than 10000000; no steps for this satellite");
}

// The time of the step before the first: a start at the epoch, whose line
// is already written, steps from it; any other start is the first step.
long double TimeBeforeFirstStep(const RunWindow& window) {
  long double step_time = window.start;
  if (std::fabs(window.start) > kEpochTolerance) step_time = step_time - window.step;
  return step_time;
}

}  // namespace

void WriteStepErrorLine(long double step_time, std::int16_t error_code) {
  ConsoleWriteLine("*** Error: t:= " + FormatScientific(step_time, 23) +
                   "*** code = " + FormatInteger(error_code, 3));
}

long double WindowStepCount(const RunWindow& window) {
  const long double step_time = TimeBeforeFirstStep(window);
  if (!(step_time < window.stop && window.step > 0.0L)) return 0.0L;
  return (window.stop - step_time) / window.step;
}

void StepThroughWindow(GravityModel model, char obsmode, const RunWindow& window,
                       SatelliteRecord& rec, Vector3& position, Vector3& velocity,
                       const StepSink& sink) {
  long double step_time = TimeBeforeFirstStep(window);
  if (rec.error_code == kStepOk) {
    const long double steps = WindowStepCount(window);
    if (steps > kMaxStepsPerSatellite) {
      WriteTooManyStepsLine(steps);
      return;
    }
  }

  while (step_time < window.stop && rec.error_code == kStepOk) {
    long double next = step_time + window.step;
    // A step that is zero, negative, or too small to change the time would
    // never reach the stop time.
    if (!(next > step_time)) {
      WriteWindowErrorLine(window.step);
      return;
    }
    if (next > window.stop) next = window.stop;
    step_time = next;

    Propagate(model, obsmode, rec, step_time, position, velocity);
    if (rec.error_code > 0) WriteStepErrorLine(step_time, rec.error_code);
    const long double step_jd = rec.epoch_julian_date + step_time / kMinutesPerDay;
    sink.emit(sink.context, step_time, position, velocity, step_jd);
  }
}

}  // namespace sgp4ephem::detail
