/*
 * Swaps the console stream; null stands for the silent console, both when passed in and when
 * returned.
 */
#include "sgp4ephem/console.hpp"

#include "text/console.hpp"

namespace sgp4ephem {

std::ostream* SetConsoleStream(std::ostream* stream) {
  std::ostream& silent = detail::SilentConsole();
  std::ostream& previous = detail::SetConsoleStream(stream != nullptr ? *stream : silent);
  return &previous == &silent ? nullptr : &previous;
}

}  // namespace sgp4ephem
