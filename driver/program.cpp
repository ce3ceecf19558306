#include "driver/program.hpp"

#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

#include "driver/dialogue.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/element_source.hpp"
#include "driver/output_file.hpp"
#include "driver/run_loop.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

namespace sgp4 {

namespace {

constexpr const char* kDebugFileName = "ephm.dbg";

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

int RunProgram(std::istream& in, std::ostream& out, std::ostream& err) {
  std::ostream& previous_console = SetConsoleStream(out);
  ConsoleInput console{&in, &out};
  std::optional<ElementSource> elements;
  std::optional<OutputFile> ephemeris;
  std::optional<OutputFile> debug;
  int exit_code = 0;
  try {
    const RunSettings settings = RunDialogue(console);
    // The writer thread starts before the files are opened (see
    // EphemerisPipeline), and has finished before they are closed.
    EphemerisPipeline pipeline(out);
    elements.emplace(OpenElementSource(settings.infilename));
    ephemeris.emplace(CreateOutputFile(EphemerisFileName(settings.run_type)));
    debug.emplace(CreateOutputFile(kDebugFileName));
    RunElementSets(settings, *elements, *ephemeris, pipeline, console);
    pipeline.Finish();
    CloseElementSource(*elements);
    CloseOutputFile(*ephemeris);
    CloseOutputFile(*debug);
    out.flush();
    if (!out) ThrowIoError(kIoWriteFailed, "cannot write to the console");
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

}  // namespace sgp4
