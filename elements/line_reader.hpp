// Line-by-line reading of the element-set file.
//
// A line ends at CR, LF or CR LF; a character 26 (Ctrl-Z) ends the file. The
// file is read in blocks, so memory stays flat whatever its size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sgp4ephem::detail {

// Longest part of a line that is kept; the rest of a longer line is read and
// dropped. Far beyond any element-set line with its verification window.
constexpr std::size_t kMaxKeptLineLength = 4096;

// Owns its file descriptor: it is closed when the reader goes away, also when
// a run ends early through a run-time error.
struct LineReader {
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  LineReader(LineReader&& other) noexcept;
  LineReader& operator=(LineReader&&) = delete;
  ~LineReader();

  int fd = -1;
  std::string name;
  std::vector<char> buffer;
  std::size_t pos = 0;
  std::size_t len = 0;
  bool end_of_data = false;     // the system reported the end of the file
  std::size_t line_number = 0;  // lines taken so far: the last one taken has this number
};

// OpenLineReader
// Given:    name, the file's path as typed.
// Returned: a reader positioned at the file's start.
// Notes:    a missing file raises run-time error 2, a directory 2, no
//           permission 5 (see IoErrorNumberFromErrno).
LineReader OpenLineReader(const std::string& name);

// AtEnd
// Returned: true when no character is left before the end of the file or a
//           Ctrl-Z. Read errors raise run-time error 100.
bool AtEnd(LineReader& reader);

// PeekFirstChar
// Returned: the next character (the first of the next line after ReadLine),
//           or -1 at the end of the file.
int PeekFirstChar(LineReader& reader);

// ReadLine
// Given:    reader.
// Returned: line, the next line without its line end (at most
//           kMaxKeptLineLength characters are kept); reader.line_number
//           counts it.
void ReadLine(LineReader& reader, std::string& line);

// UnreadText
// Returned: the characters read from the file and not yet taken as lines.
std::string_view UnreadText(const LineReader& reader);

// ReadAhead
// Returned: true when more of the file was appended to the unread text
//           (which stays whole, the buffer growing as needed); false at the
//           end of the file. Read errors raise run-time error 100.
bool ReadAhead(LineReader& reader);

// ReadRestOfFile
// Returned: text, the unread text and everything after it to the end of
//           the file, with room after it for extra bytes of padding.
// Notes:    the reader is then at the end of the file.
void ReadRestOfFile(LineReader& reader, std::string& text, std::size_t padding);

// HoldText
// Given:    text, the whole file as read by ReadRestOfFile.
// Returned: reader takes its lines from text from now on (line numbers
//           counted from its start).
void HoldText(LineReader& reader, std::string_view text);

// CloseLineReader
// Notes:    a failed close raises run-time error 100.
void CloseLineReader(LineReader& reader);

}  // namespace sgp4ephem::detail
