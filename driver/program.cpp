#include "driver/program.hpp"

#include <istream>
#include <optional>
#include <ostream>

#include "driver/dialogue.hpp"
#include "driver/line_reader.hpp"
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

}  // namespace

int RunProgram(std::istream& in, std::ostream& out, std::ostream& err) {
  std::ostream& previous_console = SetConsoleStream(out);
  ConsoleInput console{&in, &out};
  std::optional<LineReader> elements;
  std::optional<OutputFile> ephemeris;
  std::optional<OutputFile> debug;
  int exit_code = 0;
  try {
    const RunSettings settings = RunDialogue(console);
    elements.emplace(OpenLineReader(settings.infilename));
    ephemeris.emplace(CreateOutputFile(EphemerisFileName(settings.run_type)));
    debug.emplace(CreateOutputFile(kDebugFileName));
    RunElementSets(settings, *elements, *ephemeris, console);
    CloseLineReader(*elements);
    CloseOutputFile(*ephemeris);
    CloseOutputFile(*debug);
    out.flush();
    if (!out) ThrowIoError(kIoWriteFailed, "cannot write to the console");
  } catch (const IoError& error) {
    SaveWhatWasWritten(ephemeris);
    out.flush();
    err << RunTimeErrorLine(error) << '\n' << std::flush;
    exit_code = error.code;
  }
  SetConsoleStream(previous_console);
  return exit_code;
}

}  // namespace sgp4
