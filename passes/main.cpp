// sgp4passes: passes of satellites over a site, from element sets with the
// SGP4/SDP4 model.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "passes/passes_run.hpp"

int main(int argc, char** argv) {
  // A closed output pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return sgp4ephem::detail::RunPassesCommandLine(args, std::cout, std::cerr);
}
