// Reading a program's arguments with CLI11, shared by the programs
// (sgp4ephem, sgp4passes): the parse itself, and what help, version and a
// refused command line give. Each program declares its own options and turns
// their typed values into its settings.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "driver/dialogue.hpp"
#include "sgp4ephem/version.hpp"

namespace sgp4ephem::detail {

// OneLine
// Returned: text with every byte that is not printable ASCII (a line end
//           or a terminal escape typed into an argument) shown as '?': a
//           usage error is one line on the console.
std::string OneLine(std::string text);

// ParseArguments
// Given:    app, with the program's options declared; args, the arguments
//           after the program's name; program, its name; help, the text of
//           --help; usage_line, the report of a command line the option
//           library refused (a callable taking the CLI::ParseError);
//           settle, called after the arguments are read, turning the typed
//           values into the program's settings (it throws UsageError for a
//           value it refuses).
// Returned: the action; text, what to print for help, version or a usage
//           error (one line), left alone for kRun.
template <typename UsageLine, typename Settle>
CommandAction ParseArguments(CLI::App& app, const std::vector<std::string>& args,
                             const char* program, const char* help, const UsageLine& usage_line,
                             const Settle& settle, std::string& text) {
  try {
    // The library takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    settle();
    return CommandAction::kRun;
  } catch (const CLI::CallForHelp&) {
    text = help;
    return CommandAction::kHelp;
  } catch (const CLI::CallForVersion&) {
    text = std::string(program) + " " + SGP4EPHEM_VERSION + "\n";
    return CommandAction::kVersion;
  } catch (const CLI::ParseError& error) {
    text = OneLine(usage_line(error));
    return CommandAction::kUsageError;
  } catch (const UsageError& error) {
    text = OneLine(error.message);
    return CommandAction::kUsageError;
  }
}

}  // namespace sgp4ephem::detail
