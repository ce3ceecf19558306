// One file built with the flags of pkg-config alone: reads a real element
// set, propagates it, and checks the program's step-line text of a state.
#include <sgp4ephem/sgp4ephem.hpp>

#include <iostream>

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
  const sgp4ephem::State state = satellite.Propagate(360.0L);
  if (state.error != sgp4ephem::StepError::None) {
    std::cerr << sgp4ephem::Describe(state.error) << '\n';
    return 1;
  }
  std::cout << sgp4ephem::StepLine(state, sgp4ephem::Gravity::Wgs72);
  std::cout << "sgp4ephem " << SGP4EPHEM_VERSION << '\n';
  return 0;
}
