#include "passes/passes_run.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "driver/dialogue.hpp"
#include "sgp4ephem/element_file.hpp"
#include "sgp4ephem/satellite.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr const char* kProgramName = "sgp4passes";
constexpr long double kSecondsPerDay = 86400.0L;

// TrackOf: the look angles along a pass every step seconds, its ends
// included.
std::vector<TrackPoint> TrackOf(sgp4ephem::Satellite& satellite, const PassesSettings& s,
                                const sgp4ephem::Pass& pass) {
  std::vector<TrackPoint> track;
  const long double length = (pass.set.julian_date - pass.rise.julian_date) * kSecondsPerDay;
  const long double count = std::ceil(length / s.track_step);
  const long long n = count > 0.0L ? static_cast<long long>(count) : 0;
  for (long long k = 0; k <= n; ++k) {
    const long double jd =
        k == n ? pass.set.julian_date : pass.rise.julian_date + k * s.track_step / kSecondsPerDay;
    const sgp4ephem::State state = satellite.PropagateToJulianDate(jd);
    if (state.error != sgp4ephem::StepError::None) break;
    const sgp4ephem::LookAngles look = sgp4ephem::LookAnglesOf(s.site, state, satellite.mode());
    track.push_back(TrackPoint{jd, look.azimuth, look.elevation});
  }
  return track;
}

// The results of the workers, taken in the file's order by the writer.
struct Results {
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<std::optional<std::string>> reports;  // the part of the output of each set
  std::vector<std::string> notes;                   // its lines for standard error
  std::atomic<std::size_t> next_to_compute{0};
  std::atomic<bool> stop{false};
  bool out_of_memory = false;
};

// Compute: the report of set i, into results.
void Compute(const PassesSettings& s, const std::vector<sgp4ephem::ElementFileEntry>& sets,
             std::size_t i, Results& results) {
  std::string report, note;
  try {
    std::string console;
    const SatellitePasses found = SatelliteFound(s, sets[i], console);
    // Only the JSON separator depends on what came before; the writer puts
    // it in (see Write).
    report = SatelliteReport(s, found, true);
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
      while (!line.empty() && line.back() == '\r') line.pop_back();
      note += std::string(kProgramName) + ": satellite " + std::to_string(found.catalogue_number) +
              ": " + line + "\n";
    }
    if (s.format == PassFormat::kCsv && found.error != sgp4ephem::StepError::None) {
      note += std::string(kProgramName) + ": satellite " + std::to_string(found.catalogue_number) +
              ": propagation failed at " + UtcText(found.error_julian_date, ' ') +
              " UTC: " + sgp4ephem::Describe(found.error) + "\n";
    }
  } catch (const std::bad_alloc&) {
    const std::lock_guard<std::mutex> lock(results.mutex);
    results.out_of_memory = true;
    results.stop = true;
    results.ready.notify_all();
    return;
  }
  const std::lock_guard<std::mutex> lock(results.mutex);
  results.reports[i] = std::move(report);
  results.notes[i] = std::move(note);
  results.ready.notify_all();
}

void Work(const PassesSettings& s, const std::vector<sgp4ephem::ElementFileEntry>& sets,
          Results& results) {
  for (;;) {
    if (results.stop) return;
    const std::size_t i = results.next_to_compute.fetch_add(1);
    if (i >= sets.size()) return;
    Compute(s, sets, i, results);
  }
}

// Write: every set's report in the file's order, as each is ready; the
// calling thread computes sets itself while it waits. Returns false when
// the output cannot be written.
bool Write(const PassesSettings& s, const std::vector<sgp4ephem::ElementFileEntry>& sets,
           Results& results, std::ostream& out, std::ostream& err) {
  bool first = true;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    std::unique_lock<std::mutex> lock(results.mutex);
    while (!results.reports[i] && !results.out_of_memory) {
      if (results.next_to_compute.load() < sets.size()) {
        lock.unlock();
        const std::size_t j = results.next_to_compute.fetch_add(1);
        if (j < sets.size()) Compute(s, sets, j, results);
        lock.lock();
        continue;
      }
      results.ready.wait(lock);
    }
    if (results.out_of_memory) return true;
    std::string report = std::move(*results.reports[i]);
    std::string note = std::move(results.notes[i]);
    results.reports[i].reset();
    lock.unlock();
    err << note;
    if (report.empty()) continue;
    // The JSON form separates satellites by commas.
    if (s.format == PassFormat::kJson && !first) report.insert(report.begin(), ',');
    first = false;
    out << report;
    if (!out) return false;
  }
  return true;
}

// SoundSets
// Given:    path, the element-set file; err.
// Returned: the file's sets that can be read, in its order (through the
//           library's reader, the console program's own). Each line or set
//           the reader skips, and each two-line set with a field that is
//           not a number (which the console program would run with the
//           field as 0), is named on err, one line each.
// Notes:    a file that cannot be read raises its run-time error.
std::vector<sgp4ephem::ElementFileEntry> SoundSets(const std::string& path, std::ostream& err) {
  sgp4ephem::ElementFile file = sgp4ephem::ReadElementFile(path);
  if (!file.error.empty()) ThrowIoError(file.error_code, file.error);
  for (const sgp4ephem::RecordReport& report : file.reports) {
    err << kProgramName << ": " << path << ": " << report.message << "\n";
  }
  std::vector<sgp4ephem::ElementFileEntry> sound;
  sound.reserve(file.entries.size());
  for (sgp4ephem::ElementFileEntry& entry : file.entries) {
    if (!entry.fault.message.empty()) {
      err << kProgramName << ": " << path << ", set at line " << entry.line << ": "
          << entry.fault.message << "; set skipped\n";
      continue;
    }
    sound.push_back(std::move(entry));
  }
  return sound;
}

}  // namespace

SatellitePasses SatelliteFound(const PassesSettings& s, const sgp4ephem::ElementFileEntry& named,
                               std::string& console) {
  std::ostringstream captured;
  std::ostream& previous = SetConsoleStream(captured);
  sgp4ephem::Satellite satellite(named.element_set, s.gravity, s.mode);
  sgp4ephem::PassOptions options;
  options.min_elevation = s.min_elevation;
  const sgp4ephem::PassList list =
      sgp4ephem::FindPasses(satellite, s.site, s.start, s.start + s.days, options);
  SatellitePasses found;
  found.catalogue_number = named.element_set.catalogue_number;
  found.name = named.name;
  found.error = list.error;
  found.error_julian_date = list.error_julian_date;
  for (const sgp4ephem::Pass& pass : list.passes) {
    if (s.visible_only && !pass.visible) continue;
    found.passes.push_back(pass);
    if (s.track_step > 0.0L) found.tracks.push_back(TrackOf(satellite, s, pass));
  }
  SetConsoleStream(previous);
  console = captured.str();
  return found;
}

int RunPasses(const PassesSettings& s, std::ostream& out, std::ostream& err) {
  try {
    const std::vector<sgp4ephem::ElementFileEntry> sets = SoundSets(s.file, err);
    out << ReportOpening(s);
    Results results;
    results.reports.resize(sets.size());
    results.notes.resize(sets.size());
    const unsigned wanted =
        s.threads ? s.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers =
        std::min<std::size_t>(wanted - 1, sets.size() > 1 ? sets.size() - 1 : 0);
    std::vector<std::thread> workers;
    for (std::size_t k = 0; k < helpers; ++k) {
      try {
        workers.emplace_back(Work, std::cref(s), std::cref(sets), std::ref(results));
      } catch (const std::system_error&) {
        // The system gives no more threads (a process limit): the run goes
        // on with those it has; the calling thread computes too.
        break;
      }
    }
    const bool written = Write(s, sets, results, out, err);
    results.stop = true;
    for (std::thread& worker : workers) worker.join();
    if (results.out_of_memory) ThrowIoError(kIoOutOfMemory, "memory ran out");
    if (written) out << ReportEnding(s) << std::flush;
    if (!written || !out) ThrowIoError(kIoWriteFailed, "cannot write the report");
    return 0;
  } catch (const IoError& error) {
    err << RunTimeErrorLine(error) << "\n" << std::flush;
    return error.code;
  } catch (const std::bad_alloc&) {
    err << RunTimeErrorLine(IoError{kIoOutOfMemory, "memory ran out"}) << "\n" << std::flush;
    return kIoOutOfMemory;
  }
}

int RunPassesCommandLine(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  const PassesCommandLine command_line = ParsePassesCommandLine(args);
  switch (command_line.action) {
    case PassesCommandLine::Action::kHelp:
    case PassesCommandLine::Action::kVersion:
      out << command_line.text << std::flush;
      if (out) return 0;
      err << RunTimeErrorLine(IoError{kIoWriteFailed, "cannot write to the console"}) << '\n';
      return kIoWriteFailed;
    case PassesCommandLine::Action::kUsageError:
      err << kProgramName << ": " << command_line.text << '\n' << std::flush;
      return kExitUsage;
    case PassesCommandLine::Action::kRun: break;
  }
  return RunPasses(command_line.settings, out, err);
}

}  // namespace sgp4ephem::detail
