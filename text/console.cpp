#include "text/console.hpp"

#include <iostream>

namespace sgp4ephem::detail {

namespace {
// Per thread: a thread that steps satellites for the run loop sends its
// lines where the run loop tells it, independently of the run loop's own.
thread_local std::ostream* g_console = &std::cout;
}  // namespace

std::ostream& ConsoleStream() { return *g_console; }

std::ostream& SetConsoleStream(std::ostream& stream) {
  std::ostream& previous = *g_console;
  g_console = &stream;
  return previous;
}

void ConsoleWriteLine(std::string_view text) { *g_console << text << "\r\n"; }

}  // namespace sgp4ephem::detail
