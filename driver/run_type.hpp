// What the type of run, the operator's one-character answer, decides.
#pragma once

namespace sgp4ephem::detail {

// The run type's part in a run. 'v' and 'c' are the verification and
// catalogue runs; every other answer is a manual run. An upper-case 'C' is a
// manual run in every respect but one: its windows are asked and then
// replaced by the catalogue window.
struct RunTypeRules {
  bool verification;           // 'v': each window from the second line after column 70
  bool asks_window;            // neither 'v' nor 'c': each satellite's window is asked
  bool catalogue_window;       // 'c' or 'C': -1440 to 1440 minutes every 10
  const char* ephemeris_file;  // "ephmver.out" ('v'), "ephmall.out" ('c'), "ephm.out"
};

// RulesOfRunType
// Given:    run_type, as answered.
// Returned: what it decides.
RunTypeRules RulesOfRunType(char run_type);

}  // namespace sgp4ephem::detail
