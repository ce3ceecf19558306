#include "driver/dialogue.hpp"

#include "text/io_error.hpp"

namespace sgp4 {

RunSettings RunDialogue(ConsoleInput& console) {
  RunSettings settings;
  Prompt(console, " Input obsmode afspc a, improved i ");
  settings.obsmode = ReadAnswerChar(console, "operation mode");
  Prompt(console, " Input type run v, c, m");
  settings.run_type = ReadAnswerChar(console, "type of run");
  if (settings.run_type != 'v' && settings.run_type != 'c') {
    Prompt(console, "input mfe, epoch (YMDHMS), or dayofyr approach, m,e,d");
    settings.time_input = ReadAnswerChar(console, "time input");
  } else {
    settings.time_input = 'e';
  }
  Prompt(console, " Input constants 721 72 84");
  settings.constants_choice = ReadInteger16(console, "constants answer");
  DiscardRestOfLine(console);
  if (settings.constants_choice != 721 && settings.constants_choice != 72 &&
      settings.constants_choice != 84) {
    ThrowIoError(kIoOutOfRange, "the constants answer " +
                                    std::to_string(settings.constants_choice) +
                                    " is none of 721, 72 and 84");
  }
  // The file name is typed on a line of its own.
  Prompt(console, "Input infilename \r\n");
  settings.infilename = ReadAnswerLine(console, "element-set file name");
  return settings;
}

GravityModel GravityModelFor(std::int16_t constants_choice) {
  switch (constants_choice) {
    case 721:
      return GravityModel::Wgs72Old;
    case 84:
      return GravityModel::Wgs84;
    default:
      return GravityModel::Wgs72;
  }
}

const char* EphemerisFileName(char run_type) {
  if (run_type == 'v') return "ephmver.out";
  if (run_type == 'c') return "ephmall.out";
  return "ephm.out";
}

}  // namespace sgp4
