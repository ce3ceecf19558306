// The start-up dialogue and the run settings it fixes.
#pragma once

#include <cstdint>
#include <string>

#include "propagation/gravity.hpp"
#include "text/console_input.hpp"

namespace sgp4 {

struct RunSettings {
  char obsmode = 'i';     // 'a' afspc sidereal time and node handling, else improved
  char run_type = 'c';    // 'v' verification, 'c' catalogue, other: manual
  char time_input = 'e';  // manual window: 'm' minutes, 'e' dates, 'd' day of year
  std::int16_t constants_choice = 72;  // 721, 72 or 84
  std::string infilename;              // element-set file, as typed
  unsigned threads = 0;  // worker threads; 0: the processors the process may use
};

// RunDialogue
// Given:    console.
// Returned: the run settings from the answers to up to five questions.
// Notes:    a constants answer other than 721, 72 or 84 raises run-time error
//           201 before the file name is asked; see text/console_input.hpp
//           for the other answer errors.
RunSettings RunDialogue(ConsoleInput& console);

// GravityModelFor
// Given:    constants_choice, 721, 72 or 84.
// Returned: the gravity constant set it selects.
GravityModel GravityModelFor(std::int16_t constants_choice);

// EphemerisFileName
// Given:    run_type. Returned: "ephmver.out" for 'v', "ephmall.out" for
//           'c', "ephm.out" for any other character.
const char* EphemerisFileName(char run_type);

}  // namespace sgp4
