/*
 * Gathers the version macros into one LibraryVersion value.
 */
#include "sgp4ephem/version.hpp"

namespace sgp4ephem {

LibraryVersion Version() {
  return LibraryVersion{SGP4EPHEM_VERSION_MAJOR, SGP4EPHEM_VERSION_MINOR, SGP4EPHEM_VERSION_PATCH,
                        SGP4EPHEM_VERSION};
}

}  // namespace sgp4ephem
