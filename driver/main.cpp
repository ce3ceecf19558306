// sgp4ephem: satellite ephemerides from two-line element sets with the
// SGP4/SDP4 model.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "driver/command_line.hpp"

int main(int argc, char** argv) {
  // A closed console pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return sgp4ephem::detail::RunCommandLine(args, std::cin, std::cout, std::cerr);
}
