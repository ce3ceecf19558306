// The console program with the number of worker threads given on the
// command line, for bench/catalogue.sh where the program itself takes no
// options: the same dialogue, files and run as sgp4ephem, run time errors
// reported the same way.
//
//   catalogue_run --threads N < answers      (0: the processors the process may use)
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "driver/dialogue.hpp"
#include "driver/line_reader.hpp"
#include "driver/output_file.hpp"
#include "driver/run_loop.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

int main(int argc, char** argv) {
  using namespace sgp4;
  std::signal(SIGPIPE, SIG_IGN);
  const unsigned threads =
      argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0;
  SetConsoleStream(std::cout);
  ConsoleInput console{&std::cin, &std::cout};
  std::optional<OutputFile> ephemeris;
  try {
    RunSettings settings = RunDialogue(console);
    settings.threads = threads;
    LineReader elements = OpenLineReader(settings.infilename);
    ephemeris.emplace(CreateOutputFile(EphemerisFileName(settings.run_type)));
    OutputFile debug = CreateOutputFile("ephm.dbg");
    RunElementSets(settings, elements, *ephemeris, console);
    CloseOutputFile(*ephemeris);
    CloseOutputFile(debug);
    std::cout.flush();
  } catch (const IoError& error) {
    if (ephemeris) {
      try {
        CloseOutputFile(*ephemeris);
      } catch (const IoError&) {
      }
    }
    std::cout.flush();
    std::cerr << RunTimeErrorLine(error) << '\n';
    return error.code;
  }
  return 0;
}
