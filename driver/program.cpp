#include "driver/program.hpp"

#include <exception>
#include <filesystem>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "driver/dialogue.hpp"
#include "driver/element_source.hpp"
#include "driver/output_file.hpp"
#include "driver/run_loop.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr const char* kDebugFileName = "ephm.dbg";
constexpr const char* kProgramName = "sgp4ephem";

// OutputPath
// Returned: name in directory dir, or name itself when dir is empty.
std::string OutputPath(const std::string& dir, const char* name) {
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}

// MakeOutputDirectory
// Given:    dir, the directory for the output files; empty for the current
//           one.
// Notes:    creates dir and any missing parents. A failure raises the
//           run-time error that fits the system's reason: 5 no permission,
//           3 a file in the way of a directory, ...
void MakeOutputDirectory(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code error;
  // A symbolic link whose target is missing cannot be made a directory: it
  // is a path that leads nowhere, named with its target.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir, error)) &&
      !std::filesystem::exists(std::filesystem::status(dir, error))) {
    const std::filesystem::path target = std::filesystem::read_symlink(dir, error);
    ThrowIoError(kIoPathNotFound, "cannot create the directory \"" + dir +
                                      "\": it is a symbolic link to \"" + target.string() +
                                      "\", which does not exist");
  }
  std::filesystem::create_directories(dir, error);
  // An existing file of that name is reported as a file used as a directory.
  if (!error && !std::filesystem::is_directory(dir, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    ThrowIoError(IoErrorNumberFromErrno(error.value(), true),
                 "cannot create the directory \"" + dir + "\": " + error.message());
  }
}

// Writes out what a run had finished before it failed, so that the lines
// already computed are not lost; errors here are secondary and ignored.
void SaveWhatWasWritten(std::optional<OutputFile>& file) {
  if (!file) return;
  try {
    CloseOutputFile(*file);
  } catch (const IoError&) {
  }
}

// ReportRunTimeError
// Given:    error; the ephemeris file, if open; out, the console; err.
// Returned: the exit code, error.code, after keeping the lines written and
//           reporting "Runtime error N: ..." on err.
int ReportRunTimeError(const IoError& error, std::optional<OutputFile>& ephemeris,
                       std::ostream& out, std::ostream& err) {
  SaveWhatWasWritten(ephemeris);
  out.flush();
  err << RunTimeErrorLine(error) << '\n' << std::flush;
  return error.code;
}

}  // namespace

int RunProgram(const GivenSettings& given, std::istream& in, std::ostream& out, std::ostream& err) {
  std::ostream& previous_console = SetConsoleStream(out);
  ConsoleInput console{&in, &out};
  std::optional<ElementSource> elements;
  std::optional<OutputFile> ephemeris;
  std::optional<OutputFile> debug;
  int exit_code = 0;
  try {
    const RunSettings settings = RunDialogue(console, given);
    elements.emplace(OpenElementSource(settings.infilename));
    MakeOutputDirectory(settings.output_dir);
    ephemeris.emplace(
        CreateOutputFile(OutputPath(settings.output_dir, EphemerisFileName(settings.run_type))));
    debug.emplace(CreateOutputFile(OutputPath(settings.output_dir, kDebugFileName)));
    RunElementSets(settings, *elements, *ephemeris, console);
    const std::string note = NothingReadableNote(*elements, settings.infilename);
    if (!note.empty()) {
      out.flush();
      err << kProgramName << ": " << note << '\n' << std::flush;
    }
    CloseElementSource(*elements);
    CloseOutputFile(*ephemeris);
    CloseOutputFile(*debug);
    out.flush();
    if (!out) ThrowIoError(kIoWriteFailed, "cannot write to the console");
  } catch (const UsageError& error) {
    out.flush();
    err << kProgramName << ": " << error.message << '\n' << std::flush;
    exit_code = kExitUsage;
  } catch (const IoError& error) {
    exit_code = ReportRunTimeError(error, ephemeris, out, err);
  } catch (const std::bad_alloc&) {
    // Memory ran out (a limit on the process): reported like any run-time
    // error, with the classic heap-overflow number, never an abort.
    exit_code = ReportRunTimeError(IoError{kIoOutOfMemory, "out of memory"}, ephemeris, out, err);
  } catch (const std::exception& failure) {
    exit_code = ReportRunTimeError(IoError{kIoUnexpected, failure.what()}, ephemeris, out, err);
  }
  SetConsoleStream(previous_console);
  return exit_code;
}

int RunProgram(std::istream& in, std::ostream& out, std::ostream& err) {
  return RunProgram(GivenSettings{}, in, out, err);
}

}  // namespace sgp4ephem::detail
