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

// When the writer has fewer jobs than this left, the next satellite is
// handed to it whole, so that it is not left idle (about a tenth of a
// millisecond of its work).
constexpr std::uint64_t kHandOverBacklog = 64;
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

void RunElementSets(const RunSettings& settings, LineReader& elements, OutputFile& ephemeris,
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
  std::string line1, line2;
  bool last_handed_over = false;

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

    if (settings.window) {
      // The command line's window stands for every satellite's answer, and
      // the question is not asked.
      window_start = settings.window->start;
      window_stop = settings.window->stop;
      window_step = settings.window->step;
    }
    const char time_input = settings.window ? kNoWindowQuestion : settings.time_input;
    ReadElementSet(model, settings.obsmode, window_start, window_stop, window_step, first,
                   second, settings.run_type, time_input, rec, console);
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
