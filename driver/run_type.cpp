/*
 * Maps the run-type answer to its rules by exact character: 'v' and 'c' run without asking, and
 * any other character is a manual run.
 */
#include "driver/run_type.hpp"

namespace sgp4ephem::detail {

RunTypeRules RulesOfRunType(char run_type) {
  RunTypeRules rules{};
  rules.verification = run_type == 'v';
  rules.asks_window = run_type != 'v' && run_type != 'c';
  rules.catalogue_window = run_type == 'c' || run_type == 'C';
  if (run_type == 'v') {
    rules.ephemeris_file = "ephmver.out";
  } else if (run_type == 'c') {
    rules.ephemeris_file = "ephmall.out";
  } else {
    // Case matters here: an upper-case 'V' or 'C' falls through to this default file.
    rules.ephemeris_file = "ephm.out";
  }
  return rules;
}

}  // namespace sgp4ephem::detail
