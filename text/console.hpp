// Where the console lines of the model and the math go.
//
// The guarded math routines and the gravity-constant lookup report an
// impossible argument with one console line and carry on. They write through
// this sink, which defaults to standard output; tests point it at a string
// stream to check the exact text.
#pragma once

#include <iosfwd>
#include <string_view>

namespace sgp4ephem::detail {

// ConsoleStream
// Returned: the stream console lines currently go to (std::cout by default).
std::ostream& ConsoleStream();

// SetConsoleStream
// Given:    stream, the new destination of console lines of the calling
//           thread (each thread has its own; a new thread starts with
//           std::cout).
// Returned: the previous destination, so a caller can restore it.
std::ostream& SetConsoleStream(std::ostream& stream);

// ConsoleWriteLine
// Given:    text, one console line without its line end.
// Notes:    writes text and a line end, CR LF like every line the program
//           writes, to the console stream.
void ConsoleWriteLine(std::string_view text);

}  // namespace sgp4ephem::detail
