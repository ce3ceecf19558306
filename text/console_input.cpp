/*
 * Reads console answers from a stream one character at a time, taking LF, CR LF and a lone CR each
 * as one line end. A CR only sets skip_line_feed on the ConsoleInput, and the next NextChar or
 * PeekChar then drops a LF that follows it. That state carries from call to call, so one
 * ConsoleInput must serve the whole dialogue. Character and line answers consume their whole line,
 * while numbers are read as tokens that leave the following character unread. Ended input, a bad
 * stream and invalid or out-of-range numbers are raised through ThrowIoError.
 */
#include "text/console_input.hpp"

#include <istream>
#include <ostream>

#include "text/io_error.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// NextChar
// Returned: the next character of the input, or kEnd. A LF that completes a
//           CR line end is passed over.
int NextChar(ConsoleInput& console) {
  int c = console.in->get();
  // The LF is looked for on the next read, not when the CR arrives, so a lone CR typed at a
  // console does not wait for one more character.
  if (console.skip_line_feed) {
    console.skip_line_feed = false;
    if (c == '\n') c = console.in->get();
  }
  return c;
}

// PeekChar
// Returned: the character NextChar would return, without taking it.
int PeekChar(ConsoleInput& console) {
  // Peeking drops a pending LF too, so the character shown is the one NextChar returns next.
  if (console.skip_line_feed && console.in->peek() == '\n') {
    console.in->get();
    console.skip_line_feed = false;
  }
  return console.in->peek();
}

// Consumes the line end whose first character c has just been read.
void FinishLineEnd(ConsoleInput& console, int c) {
  if (c == '\r') console.skip_line_feed = true;
}

void CheckReadable(ConsoleInput& console, std::string_view what) {
  if (console.in->bad()) {
    ThrowIoError(kIoReadFailed, "cannot read the " + std::string(what) + " from standard input");
  }
}

[[noreturn]] void InputEnded(std::string_view what) {
  ThrowIoError(kIoReadFailed,
               "standard input ended before the " + std::string(what) + " was given");
}

// ReadToken
// Returned: the next run of non-blank characters, after skipping blanks and
//           line ends; the character after it is left unread.
std::string ReadToken(ConsoleInput& console, std::string_view what) {
  int c = NextChar(console);
  while (c != kEnd && (IsBlank(c) || IsLineEnd(c))) {
    FinishLineEnd(console, c);
    c = NextChar(console);
  }
  // A bad stream is reported before ended input, because a failed read also returns kEnd.
  CheckReadable(console, what);
  if (c == kEnd) InputEnded(what);
  std::string token(1, static_cast<char>(c));
  for (;;) {
    const int next = PeekChar(console);
    if (next == kEnd || IsBlank(next) || IsLineEnd(next)) break;
    token.push_back(static_cast<char>(console.in->get()));
  }
  CheckReadable(console, what);
  // Reaching the end while peeking leaves eofbit and failbit set; clearing them, but not badbit,
  // lets later reads be tried.
  console.in->clear(console.in->rdstate() & ~std::ios::eofbit & ~std::ios::failbit);
  return token;
}

}  // namespace

void Prompt(ConsoleInput& console, std::string_view text) {
  *console.out << text << std::flush;
  // The stream is tested after the flush, so a failed flush also raises kIoWriteFailed.
  if (!*console.out) ThrowIoError(kIoWriteFailed, "cannot write to the console");
}

char ReadAnswerChar(ConsoleInput& console, std::string_view what) {
  const int c = NextChar(console);
  CheckReadable(console, what);
  if (c == kEnd) InputEnded(what);
  if (IsLineEnd(c)) {
    FinishLineEnd(console, c);
    return '\n';
  }
  // Typing "yes" answers 'y'; the rest of the line and its line end are dropped.
  DiscardRestOfLine(console);
  return static_cast<char>(c);
}

std::string ReadAnswerLine(ConsoleInput& console, std::string_view what) {
  std::string line;
  int c = NextChar(console);
  CheckReadable(console, what);
  if (c == kEnd) InputEnded(what);
  // A last line with no line end is still returned; FinishLineEnd on kEnd does nothing.
  while (c != kEnd && !IsLineEnd(c)) {
    line.push_back(static_cast<char>(c));
    c = NextChar(console);
  }
  FinishLineEnd(console, c);
  CheckReadable(console, what);
  console.in->clear(console.in->rdstate() & ~std::ios::eofbit & ~std::ios::failbit);
  return line;
}

long double ReadReal(ConsoleInput& console, std::string_view what) {
  const std::string token = ReadToken(console, what);
  long double value = 0.0L;
  if (ParseDecimalReal(token, value) != ParseStatus::kOk) {
    ThrowIoError(kIoInvalidNumber,
                 "the " + std::string(what) + " \"" + token + "\" is not a valid decimal number");
  }
  return value;
}

std::int16_t ReadInteger16(ConsoleInput& console, std::string_view what) {
  const std::string token = ReadToken(console, what);
  std::int64_t value = 0;
  const ParseStatus status = ParseDecimalInteger(token, value);
  if (status == ParseStatus::kMalformed) {
    ThrowIoError(kIoInvalidNumber,
                 "the " + std::string(what) + " \"" + token + "\" is not a valid whole number");
  }
  // The range is checked after a 64-bit parse: 40000 parses as kOk and then fails the INT16_MAX
  // test, and a kOutOfRange parse gets the same error.
  if (status == ParseStatus::kOutOfRange || value < INT16_MIN || value > INT16_MAX) {
    ThrowIoError(kIoOutOfRange, "the " + std::string(what) + " " + token +
                                    " is outside the range -32768 to 32767");
  }
  return static_cast<std::int16_t>(value);
}

void DiscardRestOfLine(ConsoleInput& console) {
  int c = NextChar(console);
  while (c != kEnd && !IsLineEnd(c)) c = NextChar(console);
  FinishLineEnd(console, c);
  console.in->clear(console.in->rdstate() & ~std::ios::eofbit & ~std::ios::failbit);
}

}  // namespace sgp4ephem::detail
