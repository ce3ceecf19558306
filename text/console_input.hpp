// Answers typed at the console (or piped in), read by the program's rules:
// a one-character answer is the first character of its line, a line answer
// is the whole line, numbers are free-format tokens separated by blanks or
// line ends. Lines may end with LF, CR LF or a lone CR.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sgp4ephem::detail {

struct ConsoleInput {
  std::istream* in;
  std::ostream* out;  // where prompts go
  // A CR ended the last line: a LF right after it belongs to that line end.
  bool skip_line_feed = false;
};

// Prompt
// Given:    console; text, the question, written as it stands (no line end
//           is added) and flushed so it shows before the program waits.
// Notes:    a failed console write raises run-time error 101.
void Prompt(ConsoleInput& console, std::string_view text);

// ReadAnswerChar
// Given:    console; what, the question's subject for the error report.
// Returned: the first character typed, or '\n' for an empty line; the rest
//           of the line is discarded.
// Notes:    input that has ended raises run-time error 100.
char ReadAnswerChar(ConsoleInput& console, std::string_view what);

// ReadAnswerLine
// Given:    console; what.
// Returned: the whole typed line without its line end, of any length.
// Notes:    input that has ended raises run-time error 100.
std::string ReadAnswerLine(ConsoleInput& console, std::string_view what);

// ReadReal / ReadInteger16
// Given:    console; what.
// Returned: the next number, skipping blanks and line ends before it. The
//           character after the number is left unread.
// Notes:    a token that is not a decimal number raises run-time error 106,
//           an integer outside -32768..32767 raises 201, and input that has
//           ended raises 100.
long double ReadReal(ConsoleInput& console, std::string_view what);
std::int16_t ReadInteger16(ConsoleInput& console, std::string_view what);

// DiscardRestOfLine
// Given:    console. Returned: the rest of the current line, including its
//           line end, is consumed (nothing more at the end of the input).
void DiscardRestOfLine(ConsoleInput& console);

}  // namespace sgp4ephem::detail
