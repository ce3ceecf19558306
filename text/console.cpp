#include "text/console.hpp"

#include <ostream>

namespace sgp4ephem::detail {

namespace {
// Per thread: a thread that steps satellites for the run loop sends its
// lines where the run loop tells it, independently of the run loop's own.
// Null: silent.
thread_local std::ostream* g_console = nullptr;
}  // namespace

std::ostream& SilentConsole() {
  // A stream without a buffer: nothing could be written to it anyway.
  static std::ostream silent(nullptr);
  return silent;
}

std::ostream& ConsoleStream() { return g_console != nullptr ? *g_console : SilentConsole(); }

std::ostream& SetConsoleStream(std::ostream& stream) {
  std::ostream& previous = ConsoleStream();
  g_console = &stream == &SilentConsole() ? nullptr : &stream;
  return previous;
}

void ConsoleWriteLine(std::string_view text) {
  if (g_console == nullptr) return;
  *g_console << text << "\r\n";
}

}  // namespace sgp4ephem::detail
