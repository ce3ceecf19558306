#include "text/console.hpp"

#include <iostream>

namespace sgp4 {

namespace {
std::ostream* g_console = &std::cout;
}

std::ostream& ConsoleStream() { return *g_console; }

std::ostream& SetConsoleStream(std::ostream& stream) {
  std::ostream& previous = *g_console;
  g_console = &stream;
  return previous;
}

void ConsoleWriteLine(std::string_view text) {
  *g_console << text << '\n';
}

}  // namespace sgp4
