// The start-up dialogue and the run settings it fixes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "driver/stepping.hpp"
#include "propagation/gravity.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

struct RunSettings {
  char obsmode = 'i';                  // 'a' afspc sidereal time and node handling, else improved
  char run_type = 'c';                 // 'v' verification, 'c' catalogue, other: manual
  char time_input = 'e';               // manual window: 'm' minutes, 'e' dates, 'd' day of year
  std::int16_t constants_choice = 72;  // 721, 72 or 84
  std::string infilename;              // element-set file, as typed
  // A manual run's window for every satellite (minutes from each epoch),
  // given on the command line; when absent each satellite's is asked.
  std::optional<RunWindow> window;
  std::string output_dir;  // where the output files go; empty: the current directory
  unsigned threads = 0;    // processors the run may use; 0: as many as it may
};

// The command line's part in a run: answers given as options (a question
// whose answer is here is not asked) and the settings no question asks.
struct GivenSettings {
  std::optional<char> obsmode;
  std::optional<char> run_type;
  std::optional<char> time_input;
  std::optional<std::int16_t> constants_choice;
  std::optional<std::string> infilename;
  std::optional<RunWindow> window;  // implies time input 'm'
  std::string output_dir;
  unsigned threads = 0;
};

// The exit code of a command line the program cannot run: the usage code
// of the BSD sysexits convention (EX_USAGE).
constexpr int kExitUsage = 64;

// What a program's command line asks for: a run, its help text, its
// version, or nothing (the command line is refused).
enum class CommandAction { kRun, kHelp, kVersion, kUsageError };

// Thrown for a command line the program cannot run; nothing has been opened
// or created yet. message names the option and what it accepts.
struct UsageError {
  std::string message;
};

// RunDialogue
// Given:    console; given, what the command line fixed (nothing by
//           default).
// Returned: the run settings from the answers given and from the answers to
//           the questions still asked, up to five, in their usual order.
// Notes:    a constants answer other than 721, 72 or 84 raises run-time error
//           201 before the file name is asked; see text/console_input.hpp
//           for the other answer errors. A window given for a run type,
//           answered at the console, that takes no typed window raises
//           UsageError before the next question.
RunSettings RunDialogue(ConsoleInput& console, const GivenSettings& given = {});

// WindowConflict
// Given:    run_type.
// Returned: empty when a manual window may be given for run_type, else the
//           reason why not: 'v' reads its windows from the file, 'c' and 'C'
//           use the catalogue window.
std::string WindowConflict(char run_type);

// GravityModelFor
// Given:    constants_choice, 721, 72 or 84.
// Returned: the gravity constant set it selects.
GravityModel GravityModelFor(std::int16_t constants_choice);

// EphemerisFileName
// Given:    run_type. Returned: "ephmver.out" for 'v', "ephmall.out" for
//           'c', "ephm.out" for any other character.
const char* EphemerisFileName(char run_type);

}  // namespace sgp4ephem::detail
