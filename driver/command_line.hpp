// The program's command line: options that answer the start-up questions,
// choose where the output files go and how many processors a run may use,
// and --help and --version.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "driver/dialogue.hpp"

namespace sgp4ephem::detail {

struct CommandLine {
  using Action = CommandAction;
  Action action = Action::kRun;
  GivenSettings given;  // kRun: what the options fixed
  std::string text;     // kHelp, kVersion: what to print; kUsageError: the report line
};

// ParseCommandLine
// Given:    args, the arguments after the program name.
// Returned: what to do. Every value is checked here: an unknown option, a
//           missing or extra value, a value outside what its option accepts
//           or a window given for a run type that takes none gives
//           kUsageError with one line naming the option and what it
//           accepts. Nothing is opened or created.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// RunCommandLine
// Given:    args, the arguments after the program name; in, the answers to
//           the questions the options leave; out, the console; err.
// Returned: the exit code: 0 after --help, --version or a normal run;
//           kExitUsage after a usage error (its line on err); else the
//           run's own (see RunProgram).
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace sgp4ephem::detail
