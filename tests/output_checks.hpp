// Checks of the program's text output shared by the tests and the fuzz
// targets (no test framework needed).
#pragma once

#include <cstddef>
#include <string_view>

namespace sgp4ephem::detail::testing {

// HasNonFinite
// Given:    text, console or ephemeris output.
// Returned: whether it holds a spelling the number formats give a
//           non-finite value ("Nan", "+Inf", "-Inf"), in any case.
inline bool HasNonFinite(std::string_view text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    const char a = static_cast<char>(text[i] | 0x20);
    const char b = static_cast<char>(text[i + 1] | 0x20);
    const char c = static_cast<char>(text[i + 2] | 0x20);
    if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f')) return true;
  }
  return false;
}

}  // namespace sgp4ephem::detail::testing
