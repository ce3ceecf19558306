/*
 * Asks the start-up questions in a fixed order: operation mode, run type, time input (only for a
 * run type that asks a window), constants, then the file name. Each answer comes from
 * GivenSettings when the command line gave it and is read from the console otherwise. A --window
 * that conflicts with the run type is refused right after the run type is known, before any later
 * question.
 */
#include "driver/dialogue.hpp"

#include <string_view>

#include "driver/run_type.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem::detail {

namespace {

// AnswerChar
// Returned: the answer given on the command line, or else the first
//           character typed after prompt.
char AnswerChar(ConsoleInput& console, const std::optional<char>& given, std::string_view prompt,
                std::string_view what) {
  // A given answer is taken as it is; Given already checked it on the command line.
  if (given) return *given;
  Prompt(console, prompt);
  return ReadAnswerChar(console, what);
}

std::int16_t AskConstants(ConsoleInput& console) {
  Prompt(console, " Input constants 721 72 84");
  const std::int16_t choice = ReadInteger16(console, "constants answer");
  // The rest of the line is dropped first, so the next answer starts on a fresh line even when the
  // value is refused.
  DiscardRestOfLine(console);
  if (choice != 721 && choice != 72 && choice != 84) {
    // Refused after the line is read, so the error comes before the file name is asked.
    ThrowIoError(kIoOutOfRange,
                 "the constants answer " + std::to_string(choice) + " is none of 721, 72 and 84");
  }
  return choice;
}

}  // namespace

RunSettings RunDialogue(ConsoleInput& console, const GivenSettings& given) {
  RunSettings settings;
  settings.obsmode =
      AnswerChar(console, given.obsmode, " Input obsmode afspc a, improved i ", "operation mode");
  settings.run_type = AnswerChar(console, given.run_type, " Input type run v, c, m", "type of run");
  // The same check Given makes, repeated for a run type answered at the console rather than with
  // --run.
  if (given.window) {
    const std::string conflict = WindowConflict(settings.run_type);
    if (!conflict.empty()) throw UsageError{conflict};
  }
  if (RulesOfRunType(settings.run_type).asks_window) {
    // A window given on the command line is in minutes from the epoch.
    const std::optional<char> time_input =
        given.window ? std::optional<char>('m') : given.time_input;
    settings.time_input = AnswerChar(
        console, time_input, "input mfe, epoch (YMDHMS), or dayofyr approach, m,e,d", "time input");
  } else {
    settings.time_input = 'e';
  }
  settings.constants_choice =
      given.constants_choice ? *given.constants_choice : AskConstants(console);
  if (given.infilename) {
    settings.infilename = *given.infilename;
  } else {
    // The file name is typed on a line of its own.
    Prompt(console, "Input infilename \r\n");
    settings.infilename = ReadAnswerLine(console, "element-set file name");
  }
  settings.window = given.window;
  settings.output_dir = given.output_dir;
  settings.threads = given.threads;
  return settings;
}

std::string WindowConflict(char run_type) {
  const RunTypeRules rules = RulesOfRunType(run_type);
  const char* reason = nullptr;
  // Verification is tested before catalogue. A run type with neither rule, such as 'm', gets an
  // empty string and may take a window.
  if (rules.verification) {
    reason = "a verification run reads each window after column 70 of the set's second line";
  } else if (rules.catalogue_window) {
    reason = "every satellite of this run gets the catalogue window";
  } else {
    return "";
  }
  return std::string("--window: not with run type '") + run_type + "': " + reason +
         "; accepted only in a manual run (any run type but v, c and C)";
}

GravityModel GravityModelFor(std::int16_t constants_choice) {
  switch (constants_choice) {
    case 721: return GravityModel::Wgs72Old;
    case 84: return GravityModel::Wgs84;
    // 72 falls through to the default; callers pass only 721, 72 or 84, as already checked.
    default: return GravityModel::Wgs72;
  }
}

const char* EphemerisFileName(char run_type) { return RulesOfRunType(run_type).ephemeris_file; }

}  // namespace sgp4ephem::detail
