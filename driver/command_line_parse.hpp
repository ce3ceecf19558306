// Reading a program's arguments with CLI11, shared by the programs
// (sgp4ephem, sgp4passes): the parse itself, and what help, version and a
// refused command line give. Each program declares its own options and turns
// their typed values into its settings.
#pragma once

#include <CLI/CLI.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/dialogue.hpp"
#include "sgp4ephem/version.hpp"

namespace sgp4ephem::detail {

// What each option of a program accepts, as its usage errors and its help
// text say it; every_option lists the options for a command line the option
// library refused without naming one.
struct OptionValues {
  const char* name;
  const char* accepted;
};
struct OptionTable {
  std::span<const OptionValues> options;
  const char* every_option;
};

// AcceptedBy
// Returned: what option accepts, as table says ("" for an option it lacks).
std::string AcceptedBy(const OptionTable& table, std::string_view option);

// RefuseOption
// Given:    table; option; problem, why its value is refused.
// Notes:    throws the UsageError "OPTION: PROBLEM; accepted: ...".
[[noreturn]] void RefuseOption(const OptionTable& table, std::string_view option,
                               const std::string& problem);

// Quoted
// Returned: a value as typed, in quotes, with bytes that are not printable
//           ASCII (a terminal escape) shown as '?'.
std::string Quoted(const std::string& value);

// RefusedLine
// Returned: the report of a command line the option library refused: its
//           message, and what the option it names accepts (or, for an
//           unknown option or extra argument, what the options are).
std::string RefusedLine(const OptionTable& table, const CLI::ParseError& error);

// OneLine
// Returned: text with every byte that is not printable ASCII (a line end
//           or a terminal escape typed into an argument) shown as '?': a
//           usage error is one line on the console.
std::string OneLine(std::string text);

// ParseArguments
// Given:    app, with the program's options declared; args, the arguments
//           after the program's name; program, its name; help, the text of
//           --help; table, what its options accept; settle, called after the arguments are read,
//           turning the typed values into the program's settings (it throws UsageError for a value
//           it refuses).
// Returned: the action; text, what to print for help, version or a usage
//           error (one line), left alone for kRun.
template <typename Settle>
CommandAction ParseArguments(CLI::App& app, const std::vector<std::string>& args,
                             const char* program, const char* help, const OptionTable& table,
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
    text = OneLine(RefusedLine(table, error));
    return CommandAction::kUsageError;
  } catch (const UsageError& error) {
    text = OneLine(error.message);
    return CommandAction::kUsageError;
  }
}

}  // namespace sgp4ephem::detail
