// A text file written through a large buffer, every write checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sgp4ephem::detail {

// Owns its file descriptor and buffer; the descriptor is closed (without a
// final flush) if the file goes away before CloseOutputFile, as when a run
// ends through a run-time error.
struct OutputFile {
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile();

  int fd = -1;
  std::string name;
  std::vector<char> buffer;
  std::size_t used = 0;
};

// Room a caller may reserve for one line with ReserveLine.
constexpr std::size_t kMaxLineLength = 1024;

// CreateOutputFile
// Given:    name, the file to create, or empty if it exists.
// Returned: the open file. Failures raise the run-time error that fits the
//           system's reason (5 no permission, 3 missing directory, ...).
OutputFile CreateOutputFile(const std::string& name);

// ReserveLine
// Returned: a pointer where up to kMaxLineLength characters may be written,
//           to be committed with CommitLine.
// Notes:    a file with no descriptor (fd -1) holds its lines in memory: its
//           buffer grows as needed instead of being written out.
char* ReserveLine(OutputFile& file);

// CommitLine
// Given:    end, one past the last character written after ReserveLine.
void CommitLine(OutputFile& file, const char* end);

// WriteText
// Given:    text, appended as it stands.
void WriteText(OutputFile& file, std::string_view text);

// FlushOutputFile
// Notes:    writes the buffer out; a failed write (disk full, I/O error)
//           raises run-time error 101.
void FlushOutputFile(OutputFile& file);

// CloseOutputFile
// Notes:    flushes and closes; failures raise run-time error 101.
void CloseOutputFile(OutputFile& file);

}  // namespace sgp4ephem::detail
