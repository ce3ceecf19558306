// One file built with the flags of pkg-config alone: reads a real element
// set, propagates it, and checks the program's step-line text of a state;
// the same set as an OMM record must give the same line, and the library
// linked must be the version of its headers.
#include <iostream>
#include <map>
#include <sgp4ephem/sgp4ephem.hpp>
#include <string>

int main() {
  const auto read = sgp4ephem::ReadTwoLineElementSet(
      "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
      "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057");
  if (!read) {
    std::cerr << read.error.message << '\n';
    return 1;
  }
  sgp4ephem::Satellite satellite(*read.element_set, sgp4ephem::Gravity::Wgs72,
                                 sgp4ephem::Mode::Improved);
  if (!satellite.ok()) {
    std::cerr << satellite.error_message() << '\n';
    return 1;
  }
  const sgp4ephem::State state = satellite.Propagate(360.0L);
  if (state.error != sgp4ephem::StepError::None) {
    std::cerr << sgp4ephem::Describe(state.error) << '\n';
    return 1;
  }
  const std::string line = sgp4ephem::StepLine(state, sgp4ephem::Gravity::Wgs72);
  std::cout << line;

  const std::map<std::string, std::string> omm = {
      {"NORAD_CAT_ID", "900"},           {"EPOCH", "2026-03-19T06:00:50.156064"},
      {"MEAN_MOTION", "13.76510242"},    {"ECCENTRICITY", "0.0024457"},
      {"INCLINATION", "90.2170"},        {"RA_OF_ASC_NODE", "69.6682"},
      {"ARG_OF_PERICENTER", "200.0471"}, {"MEAN_ANOMALY", "222.5878"},
      {"BSTAR", "0.00058848"},           {"MEAN_MOTION_DOT", "0.00000586"},
      {"MEAN_MOTION_DDOT", "0"},         {"MEAN_ELEMENT_THEORY", "SGP4"}};
  const auto from_omm = sgp4ephem::ReadOmmElementSet(omm);
  if (!from_omm) {
    std::cerr << from_omm.error.message << '\n';
    return 1;
  }
  sgp4ephem::Satellite omm_satellite(*from_omm.element_set, sgp4ephem::Gravity::Wgs72,
                                     sgp4ephem::Mode::Improved);
  if (sgp4ephem::StepLine(omm_satellite.Propagate(360.0L), sgp4ephem::Gravity::Wgs72) != line) {
    std::cerr << "the OMM record gives another step line\n";
    return 1;
  }
  const sgp4ephem::LibraryVersion version = sgp4ephem::Version();
  if (std::string(version.text) != SGP4EPHEM_VERSION || version.major != SGP4EPHEM_VERSION_MAJOR ||
      version.minor != SGP4EPHEM_VERSION_MINOR || version.patch != SGP4EPHEM_VERSION_PATCH) {
    std::cerr << "headers " << SGP4EPHEM_VERSION << ", library " << version.text << '\n';
    return 1;
  }
  std::cout << "sgp4ephem " << version.text << '\n';
  return 0;
}
