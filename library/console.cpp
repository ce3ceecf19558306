#include "sgp4ephem/console.hpp"

#include "text/console.hpp"

namespace sgp4ephem {

std::ostream& SetConsoleStream(std::ostream& stream) {
  return sgp4ephem::detail::SetConsoleStream(stream);
}

}  // namespace sgp4ephem
