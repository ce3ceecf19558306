#include "driver/ephemeris_pipeline.hpp"

#include <cmath>
#include <memory>
#include <mutex>
#include <ostream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "astro/shown_elements.hpp"
#include "driver/ephemeris_writer.hpp"
#include "driver/worker_pipeline.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem::detail {

namespace {

// Satellites in flight per worker: enough that a worker finds the next
// satellite read while the writing stage is busy, few enough to keep the
// memory small (a catalogue satellite's lines are about 70 kB).
constexpr unsigned kSatellitesPerWorker = 4;
// A window of more steps than this is stepped by the writing stage, straight
// into the file, instead of being held in memory: at about 240 bytes a line,
// a satellite in flight then holds at most about half a megabyte of lines.
constexpr long double kMaxStepsHeld = 2048.0L;
// First room of a satellite's line buffer: a catalogue satellite's lines
// (289 steps) fit without growing it.
constexpr std::size_t kFirstLineRoom = 1 << 17;

// Where the step lines of a satellite go.
struct StepLines {
  OutputFile* file;
  long double mu;
};

// A step's line, with its classical elements and calendar date.
void WriteStep(void* context, long double time, const Vector3& position, const Vector3& velocity,
               long double julian_date) {
  const StepLines& lines = *static_cast<const StepLines*>(context);
  ShownCalendar calendar;
  ShownElements el;
  ShownStep(position, velocity, julian_date, lines.mu, el, calendar);
  WriteStepLine(*lines.file, time, position, velocity, el, calendar);
}

// Whether the window has more steps than a satellite may hold in memory
// (as StepThroughWindow counts them; a window it refuses holds none).
bool TooManyStepsToHold(const RunWindow& window) {
  const long double steps = WindowStepCount(window);
  return steps > kMaxStepsHeld && steps <= kMaxStepsPerSatellite;
}

// The satellites in flight, kept for reuse so that their buffers are
// allocated once per run rather than once per satellite. The reading stage
// takes, the writing stage gives back, each from one thread at a time but
// not the same one.
class WorkPool {
 public:
  SatelliteWork* Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) {
      owned_.push_back(std::make_unique<SatelliteWork>());
      owned_.back()->lines.buffer.resize(kFirstLineRoom);
      return owned_.back().get();
    }
    SatelliteWork* work = free_.back();
    free_.pop_back();
    return work;
  }
  void Give(SatelliteWork* work) {
    const std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(work);
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<SatelliteWork>> owned_;
  std::vector<SatelliteWork*> free_;
};

// Clears what the satellite before left in work.
void Reset(SatelliteWork& work) {
  work.rec = SatelliteRecord{};
  work.window = RunWindow{};
  work.steps_in_order = false;
  work.console_only = false;
  work.console.str("");
  work.console.clear();
  work.lines.used = 0;
  work.error = nullptr;
}

// StepSatellite
// Given:    settings; work, read.
// Returned: work.lines with the satellite line, the epoch line and (unless
//           work.steps_in_order) every step line; work.console with the
//           console lines of the steps; work.position and work.velocity as
//           the last step left them.
void StepSatellite(const PipelineSettings& settings, SatelliteWork& work) {
  const ConsoleRedirect redirect(work.console);
  SatelliteRecord& rec = work.rec;
  WriteSatelliteLine(work.lines, rec.satellite_number);
  rec.time_since_epoch = 0.0L;
  // No state of this satellite yet: a step at the epoch that fails without
  // writing one (a negative semi-latus rectum) leaves zeros, never the state
  // of the satellite the work held before.
  work.position = Vector3{};
  work.velocity = Vector3{};
  Propagate(settings.model, settings.obsmode, rec, 0.0L, work.position, work.velocity);
  // A failure at the epoch is reported as any failed step; the window then
  // takes no step.
  if (rec.error_code > 0) WriteStepErrorLine(rec.time_since_epoch, rec.error_code);
  WriteEpochLine(work.lines, rec.time_since_epoch, work.position, work.velocity);
  if (work.steps_in_order) return;
  StepLines lines{&work.lines, settings.mu};
  StepThroughWindow(settings.model, settings.obsmode, work.window, rec, work.position,
                    work.velocity, StepSink{&WriteStep, &lines});
}

// The writing stage: the lines and console text of each satellite in turn.
class InOrderWriter {
 public:
  InOrderWriter(const PipelineSettings& settings, OutputFile& file, std::ostream& console)
      : settings_(settings), file_(file), console_(console) {}

  // Writes work's console text and lines; raises the error work carries
  // after its console text, or a write error.
  void Write(SatelliteWork& work) {
    const std::string_view text = work.console.view();
    if (!text.empty()) console_ << text;
    CheckConsole();
    if (work.console_only) return;
    WriteText(file_, std::string_view(work.lines.buffer.data(), work.lines.used));
    if (work.error) std::rethrow_exception(work.error);
    if (work.steps_in_order) {
      const ConsoleRedirect redirect(console_);
      StepLines lines{&file_, settings_.mu};
      StepThroughWindow(settings_.model, settings_.obsmode, work.window, work.rec, work.position,
                        work.velocity, StepSink{&WriteStep, &lines});
      CheckConsole();
    }
  }

 private:
  void CheckConsole() {
    if (!console_) ThrowIoError(kIoWriteFailed, "cannot write to the console");
  }

  const PipelineSettings& settings_;
  OutputFile& file_;
  std::ostream& console_;
};

// The three stages of a run over the satellites.
class SatelliteStages final : public PipelineStages {
 public:
  SatelliteStages(const PipelineSettings& settings, const ReadSatellite& read, OutputFile& file,
                  std::ostream& console)
      : settings_(settings), read_(read), console_(console), writer_(settings, file, console) {}

  SatelliteWork* Read() override { return ReadNext(); }

  void Step(SatelliteWork& work) override {
    if (!work.error && !work.console_only) StepSatellite(settings_, work);
  }

  void Write(SatelliteWork& work) override {
    writer_.Write(work);
    pool_.Give(&work);
  }

 private:
  SatelliteWork* ReadNext() {
    if (ended_) return nullptr;
    SatelliteWork* work = pool_.Take();
    Reset(*work);
    try {
      // The dialogue of an interactive run goes to the console as it is
      // asked; otherwise the console text waits for the satellite's turn.
      const ConsoleRedirect redirect(settings_.interactive ? console_ : work->console);
      if (!read_(*work)) {
        ended_ = true;
        if (work->console.tellp() > 0) {
          work->console_only = true;
          return work;
        }
        pool_.Give(work);
        return nullptr;
      }
      work->steps_in_order = TooManyStepsToHold(work->window);
    } catch (...) {
      // Raised in this satellite's turn, once everything before it is
      // written; nothing is read after it.
      work->error = std::current_exception();
      ended_ = true;
    }
    return work;
  }

  const PipelineSettings& settings_;
  const ReadSatellite& read_;
  std::ostream& console_;
  InOrderWriter writer_;
  WorkPool pool_;
  bool ended_ = false;  // the reading stage's
};

}  // namespace

void RunPipeline(const PipelineSettings& settings, const ReadSatellite& read, OutputFile& file,
                 std::ostream& console) {
  unsigned threads = settings.threads > 0 ? settings.threads : ProcessorsAvailable();
  if (threads > kMaxThreads) threads = kMaxThreads;
  SatelliteStages stages(settings, read, file, console);
  // An interactive run has one satellite in flight: it is written before
  // the next one's dialogue begins.
  RunOnWorkers(stages, threads, settings.interactive ? 0 : kSatellitesPerWorker,
               kSatellitesPerWorker * kFirstLineRoom);
}

}  // namespace sgp4ephem::detail
