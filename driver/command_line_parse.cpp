/*
 * Builds the single-line usage reports of refused arguments: the table supplies what an option
 * accepts, and unprintable bytes become '?'.
 */
#include "driver/command_line_parse.hpp"

#include "text/io_error.hpp"

namespace sgp4ephem::detail {

std::string AcceptedBy(const OptionTable& table, std::string_view option) {
  for (const OptionValues& values : table.options) {
    if (option == values.name) return values.accepted;
  }
  return "";
}

void RefuseOption(const OptionTable& table, std::string_view option, const std::string& problem) {
  throw UsageError{std::string(option) + ": " + problem +
                   "; accepted: " + AcceptedBy(table, option)};
}

std::string Quoted(const std::string& value) { return QuotedValue(value, value.size()); }

std::string RefusedLine(const OptionTable& table, const CLI::ParseError& error) {
  const std::string message = error.what();
  for (const OptionValues& values : table.options) {
    const std::string name = values.name;
    // A prefix test on "NAME:", so "--threads: ..." picks the --threads entry. The colon keeps one
    // option's name from matching a longer one that starts with it.
    if (message.rfind(name + ":", 0) == 0) return message + "; accepted: " + values.accepted;
  }
  return message + "; " + table.every_option;
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    // Bytes at or above 0x80 are caught by whichever test applies: c < ' ' when char is signed, c
    // > '~' when it is unsigned.
    if (c < ' ' || c > '~') c = '?';
  }
  return text;
}

}  // namespace sgp4ephem::detail
