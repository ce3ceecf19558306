// sgp4ephem: satellite ephemerides from two-line element sets with the
// SGP4/SDP4 model.
#include <csignal>
#include <iostream>

#include "driver/program.hpp"

int main() {
  // A closed console pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  return sgp4::RunProgram(std::cin, std::cout, std::cerr);
}
