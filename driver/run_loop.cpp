#include "driver/run_loop.hpp"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/element_source.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/stepping.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"
#include "text/number_format.hpp"

namespace sgp4 {

namespace {

// When the writer has fewer jobs than this left, the next satellite is
// handed to it whole, so that it is not left idle (about a tenth of a
// millisecond of its work).
constexpr std::uint64_t kHandOverBacklog = 64;

void CheckConsole() {
  if (!ConsoleStream()) ThrowIoError(kIoWriteFailed, "cannot write to the console");
}

void QueueStep(void* context, long double time, const Vector3& position,
               const Vector3& velocity, long double julian_date) {
  static_cast<EphemerisPipeline*>(context)->Step(time, position, velocity, julian_date);
}

// Sends the calling thread's console lines to stream while it lives.
struct ConsoleRedirect {
  explicit ConsoleRedirect(std::ostream& stream) : previous(SetConsoleStream(stream)) {}
  ~ConsoleRedirect() { SetConsoleStream(previous); }
  ConsoleRedirect(const ConsoleRedirect&) = delete;
  ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;
  std::ostream& previous;
};

// Hands the console text gathered so far to the pipeline, in its turn.
void HandOverConsoleText(std::ostringstream& pending, EphemerisPipeline& pipeline) {
  if (pending.tellp() <= 0) return;
  pipeline.Console(pending.str());
  pending.str("");
}

}  // namespace

void RunElementSets(const RunSettings& settings, ElementSource& elements, OutputFile& ephemeris,
                    EphemerisPipeline& pipeline, ConsoleInput& console) {
  const GravityModel model = GravityModelFor(settings.constants_choice);
  long double minutes_per_unit = 0.0L, mu = 0.0L, earth_radius = 0.0L, ke = 0.0L, j2 = 0.0L,
              j3 = 0.0L, j4 = 0.0L, j3_over_j2 = 0.0L;
  GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2);

  // A verification or catalogue run asks nothing while it works through the
  // file, so each satellite's console text can travel with its lines and
  // the writer can step whole satellites too. A manual run keeps its console
  // lines in step with its questions.
  const bool hand_over = settings.run_type == 'v' || settings.run_type == 'c';
  std::ostream& console_out = ConsoleStream();
  std::ostringstream pending;
  const ConsoleRedirect redirect(hand_over ? static_cast<std::ostream&>(pending) : console_out);
  pipeline.Begin(ephemeris, mu, model, settings.obsmode);

  SatelliteRecord rec;
  long double window_start = 0.0L, window_stop = 0.0L, window_step = 0.0L;
  Vector3 position, velocity;
  bool last_handed_over = false;

  while (NextElementSet(elements, settings, model, window_start, window_stop, window_step, rec,
                        console)) {
    pipeline.Satellite(rec.satellite_number);

    rec.time_since_epoch = 0.0L;
    Propagate(model, settings.obsmode, rec, 0.0L, position, velocity);
    if (rec.error_code == kStepNegativeSemiLatusRectum && last_handed_over) {
      // This step leaves the vectors as they were: as the last step of the
      // satellite before left them, on the writer's side.
      pipeline.LastStepState(position, velocity);
    }
    pipeline.Epoch(rec.time_since_epoch, position, velocity);

    const RunWindow window{window_start, window_stop, window_step};
    if (hand_over && pipeline.Backlog() < kHandOverBacklog) {
      HandOverConsoleText(pending, pipeline);
      pipeline.StepSatellite(SatelliteTask{rec, window, position, velocity});
      last_handed_over = true;
    } else {
      StepThroughWindow(model, settings.obsmode, window, rec, position, velocity,
                        StepSink{&QueueStep, &pipeline});
      last_handed_over = false;
      if (hand_over) {
        HandOverConsoleText(pending, pipeline);
      } else {
        CheckConsole();
      }
    }
  }
  HandOverConsoleText(pending, pipeline);
  pipeline.Finish();
}

}  // namespace sgp4
