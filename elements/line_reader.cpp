/*
 * Reads the element-set file through a POSIX descriptor into one buffer, whose unread part is
 * buffer[pos, len). Fill refills it only once pos reaches len, and ReadLine scans it line by line
 * across blocks. ReadAhead and ReadRestOfFile instead keep the unread text whole, so a caller can
 * look at more than one block before choosing how to read. Once end_of_data is set, no further
 * read is made.
 */
#include "elements/line_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "text/io_error.hpp"

namespace sgp4ephem::detail {

namespace {

// 64 KiB: the size of each read into an emptied buffer and the least room ReadAhead keeps after
// the unread text.
constexpr std::size_t kBlockSize = 1 << 16;
constexpr char kCtrlZ = 26;  // end-of-file mark of text files

[[noreturn]] void ThrowReadError(const LineReader& reader, int err) {
  ThrowIoError(IoErrorNumberFromErrno(err, false),
               "cannot read the element-set file \"" + reader.name + "\": " + std::strerror(err));
}

// ReadInto
// Given:    at, room, where in the buffer the next characters go.
// Returned: how many were read; 0 at the end of the file (end_of_data set).
std::size_t ReadInto(LineReader& reader, char* at, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(reader.fd, at, room);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0) {
      reader.end_of_data = true;
      return 0;
    }
    // A read broken by a signal (EINTR) is tried again; any other failure raises the error mapped
    // from errno.
    if (errno != EINTR) ThrowReadError(reader, errno);
  }
}

// Fill
// Returned: true when at least one unread character is in the buffer.
bool Fill(LineReader& reader) {
  if (reader.pos < reader.len) return true;
  // Back to the front only when everything has been taken, so no unread character is lost.
  reader.pos = reader.len = 0;
  if (reader.end_of_data) return false;
  reader.len = ReadInto(reader, reader.buffer.data(), reader.buffer.size());
  return reader.len > 0;
}

}  // namespace

LineReader::LineReader(LineReader&& other) noexcept
    : fd(other.fd),
      name(std::move(other.name)),
      buffer(std::move(other.buffer)),
      pos(other.pos),
      len(other.len),
      end_of_data(other.end_of_data),
      line_number(other.line_number) {
  // The moved-from reader no longer owns the descriptor, so its destructor leaves it open.
  other.fd = -1;
}

LineReader::~LineReader() {
  if (fd >= 0) ::close(fd);
}

LineReader OpenLineReader(const std::string& name) {
  LineReader reader;
  reader.name = name;
  reader.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader.fd < 0) {
    const int err = errno;
    ThrowIoError(IoErrorNumberFromErrno(err, false),
                 "cannot open the element-set file \"" + name + "\": " + std::strerror(err));
  }
  struct stat info;
  // A directory can be opened for reading, so fstat finds it, and its descriptor is closed before
  // the error is raised.
  if (::fstat(reader.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(reader.fd);
    ThrowIoError(IoErrorNumberFromErrno(EISDIR, false),
                 "cannot open the element-set file \"" + name + "\": " + std::strerror(EISDIR));
  }
  reader.buffer.resize(kBlockSize);
  return reader;
}

bool AtEnd(LineReader& reader) { return !Fill(reader) || reader.buffer[reader.pos] == kCtrlZ; }

int PeekFirstChar(LineReader& reader) {
  if (AtEnd(reader)) return -1;
  return static_cast<unsigned char>(reader.buffer[reader.pos]);
}

void ReadLine(LineReader& reader, std::string& line) {
  line.clear();
  ++reader.line_number;
  while (Fill(reader)) {
    const char* start = reader.buffer.data() + reader.pos;
    const char* stop = reader.buffer.data() + reader.len;
    const char* p = start;
    while (p < stop && *p != '\r' && *p != '\n' && *p != kCtrlZ) ++p;
    // Characters past kMaxKeptLineLength are consumed but not kept: with 4090 kept and 10 more
    // before the line end, room is 6, so 6 are appended while pos moves past all 10.
    const std::size_t room = kMaxKeptLineLength - line.size();
    const std::size_t take = static_cast<std::size_t>(p - start);
    line.append(start, take < room ? take : room);
    reader.pos += take;
    if (p == stop) continue;   // the line goes on in the next block
    // pos stays on the Ctrl-Z, so AtEnd keeps reporting the end of the file.
    if (*p == kCtrlZ) return;  // the end of the file also ends the line
    ++reader.pos;
    // CR LF is one line end; the LF may begin the next block, which is why Fill runs before it is
    // looked at.
    if (*p == '\r' && Fill(reader) && reader.buffer[reader.pos] == '\n') ++reader.pos;
    return;
  }
}

std::string_view UnreadText(const LineReader& reader) {
  return std::string_view(reader.buffer.data() + reader.pos, reader.len - reader.pos);
}

bool ReadAhead(LineReader& reader) {
  if (reader.end_of_data) return false;
  // The unread text moves to the front, and a whole block fits after it.
  std::vector<char>& buffer = reader.buffer;
  if (reader.pos > 0) {
    std::memmove(buffer.data(), buffer.data() + reader.pos, reader.len - reader.pos);
    reader.len -= reader.pos;
    reader.pos = 0;
  }
  if (buffer.size() - reader.len < kBlockSize) buffer.resize(reader.len + kBlockSize);
  const std::size_t got = ReadInto(reader, buffer.data() + reader.len, buffer.size() - reader.len);
  reader.len += got;
  return got > 0;
}

void ReadRestOfFile(LineReader& reader, std::string& text, std::size_t padding) {
  struct stat info;
  std::size_t expected = 0;
  // The size only sets the first reservation; a pipe gives none, and the text then grows as it is
  // read.
  if (::fstat(reader.fd, &info) == 0 && info.st_size > 0) {
    expected = static_cast<std::size_t>(info.st_size);
  }
  text.reserve(expected + padding);
  text.assign(UnreadText(reader));
  reader.pos = reader.len = 0;
  std::vector<char>& block = reader.buffer;
  while (!reader.end_of_data) {
    const std::size_t got = ReadInto(reader, block.data(), block.size());
    if (text.capacity() < text.size() + got + padding) {
      text.reserve(2 * (text.size() + got) + padding);
    }
    text.append(block.data(), got);
  }
}

void HoldText(LineReader& reader, std::string_view text) {
  reader.buffer.assign(text.begin(), text.end());
  reader.pos = 0;
  reader.len = text.size();
  // From here the held text is all there is: Fill and ReadAhead never read the descriptor again.
  reader.end_of_data = true;
  reader.line_number = 0;
}

void CloseLineReader(LineReader& reader) {
  if (reader.fd < 0) return;
  const int fd = reader.fd;
  // fd is cleared before close, so the destructor does not close it a second time after a failure.
  reader.fd = -1;
  if (::close(fd) != 0) ThrowReadError(reader, errno);
}

}  // namespace sgp4ephem::detail
