// Fuzz target: argument lists through the option parser.
//
// Input: the arguments after the program's name, each ended by a NUL byte
// (the last one may lack it).
//
// Whatever the arguments, the parser must decide one action and keep what
// its help and usage say: a usage error is one line naming what was wrong;
// a run's settings hold only values the options accept. Nothing is opened
// or run here. Any violation aborts, so libFuzzer keeps the input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.hpp"

namespace {

using sgp4ephem::detail::CommandLine;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "command_line_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

bool OneOf(char c, std::string_view accepted) { return accepted.find(c) != std::string_view::npos; }

void CheckRun(const sgp4ephem::detail::GivenSettings& given) {
  if (given.obsmode && !OneOf(*given.obsmode, "ai")) Fail("mode not a or i", "");
  if (given.time_input && !OneOf(*given.time_input, "med")) Fail("time input not m, e or d", "");
  if (given.constants_choice && *given.constants_choice != 721 && *given.constants_choice != 72 &&
      *given.constants_choice != 84) {
    Fail("constants not 721, 72 or 84", std::to_string(*given.constants_choice));
  }
  if (given.window) {
    const sgp4ephem::detail::RunWindow& window = *given.window;
    if (!std::isfinite(window.start) || !std::isfinite(window.stop) ||
        !std::isfinite(window.step)) {
      Fail("a window number that is not finite", "");
    }
    // A window is for a manual run only, its numbers minutes from the epoch.
    if (given.time_input && *given.time_input != 'm') Fail("window with time input e or d", "");
    if (given.run_type && OneOf(*given.run_type, "vcC")) Fail("window for run type v, c or C", "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    args.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  const CommandLine result = sgp4ephem::detail::ParseCommandLine(args);
  switch (result.action) {
    case CommandLine::Action::kUsageError:
      if (result.text.empty()) Fail("a usage error without its line", "");
      if (result.text.find('\n') != std::string::npos) {
        Fail("a usage error of more than one line", result.text);
      }
      break;
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion:
      if (result.text.empty()) Fail("no text for --help or --version", "");
      break;
    case CommandLine::Action::kRun: CheckRun(result.given); break;
    default: Fail("an action that is none of the four", "");
  }
  return 0;
}
