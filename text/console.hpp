// Where the console lines of the model and the math go.
//
// The guarded math routines and the gravity-constant lookup report an
// impossible argument with one console line and carry on. They write through
// this sink, which takes nothing until a caller points it at a stream: the
// program points it at standard output, tests at a string stream to check
// the exact text, and a library user wherever (if anywhere) it wants them.
#pragma once

#include <iosfwd>
#include <string_view>

namespace sgp4ephem::detail {

// SilentConsole
// Returned: the stream that stands for "nowhere": console lines sent to it
//           are dropped unformatted; it must not be written to directly.
std::ostream& SilentConsole();

// ConsoleStream
// Returned: the stream the calling thread's console lines go to
//           (SilentConsole() until one is set).
std::ostream& ConsoleStream();

// SetConsoleStream
// Given:    stream, the new destination of console lines of the calling
//           thread (each thread has its own; a new thread starts silent);
//           SilentConsole() for none.
// Returned: the previous destination, so a caller can restore it.
std::ostream& SetConsoleStream(std::ostream& stream);

// Sends the calling thread's console lines to stream while it lives.
struct ConsoleRedirect {
  explicit ConsoleRedirect(std::ostream& stream) : previous(SetConsoleStream(stream)) {}
  ~ConsoleRedirect() { SetConsoleStream(previous); }
  ConsoleRedirect(const ConsoleRedirect&) = delete;
  ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;
  std::ostream& previous;
};

// ConsoleWriteLine
// Given:    text, one console line without its line end.
// Notes:    writes text and a line end, CR LF like every line the program
//           writes, to the console stream; nothing when it is silent.
void ConsoleWriteLine(std::string_view text);

}  // namespace sgp4ephem::detail
