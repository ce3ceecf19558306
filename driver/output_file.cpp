#include "driver/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "text/io_error.hpp"

namespace sgp4ephem::detail {

namespace {

// 64 KiB per write: few enough system calls on a catalogue run (about
// 14,000), and small enough that the buffer is still in the processor's
// cache when the kernel copies it out (measured on a catalogue run: 1 MiB
// cost about 4% more wall time, 32 KiB about 4% more through the calls).
constexpr std::size_t kBufferSize = 1 << 16;

[[noreturn]] void ThrowWriteError(const OutputFile& file, int err) {
  ThrowIoError(IoErrorNumberFromErrno(err, true),
               "cannot write the file \"" + file.name + "\": " + std::strerror(err));
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd(other.fd), name(std::move(other.name)), buffer(std::move(other.buffer)), used(other.used) {
  other.fd = -1;
  other.used = 0;
}

OutputFile::~OutputFile() {
  if (fd >= 0) ::close(fd);
}

OutputFile CreateOutputFile(const std::string& name) {
  OutputFile file;
  file.name = name;
  file.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) {
    const int err = errno;
    ThrowIoError(IoErrorNumberFromErrno(err, true),
                 "cannot create the file \"" + name + "\": " + std::strerror(err));
  }
  file.buffer.resize(kBufferSize);
  return file;
}

void FlushOutputFile(OutputFile& file) {
  std::size_t done = 0;
  while (done < file.used) {
    const ssize_t wrote = ::write(file.fd, file.buffer.data() + done, file.used - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      ThrowWriteError(file, errno);
    }
    // A write that takes nothing makes no progress: report it as a full disk.
    if (wrote == 0) ThrowWriteError(file, ENOSPC);
    done += static_cast<std::size_t>(wrote);
  }
  file.used = 0;
}

char* ReserveLine(OutputFile& file) {
  if (file.buffer.size() - file.used < kMaxLineLength) {
    if (file.fd < 0) {
      // Lines held in memory: the buffer grows instead.
      file.buffer.resize(file.buffer.size() < kMaxLineLength ? kBufferSize
                                                             : 2 * file.buffer.size());
    } else {
      FlushOutputFile(file);
    }
  }
  return file.buffer.data() + file.used;
}

void CommitLine(OutputFile& file, const char* end) {
  file.used = static_cast<std::size_t>(end - file.buffer.data());
}

void WriteText(OutputFile& file, std::string_view text) {
  while (!text.empty()) {
    if (file.used == file.buffer.size()) FlushOutputFile(file);
    const std::size_t room = file.buffer.size() - file.used;
    const std::size_t take = text.size() < room ? text.size() : room;
    std::memcpy(file.buffer.data() + file.used, text.data(), take);
    file.used += take;
    text.remove_prefix(take);
  }
}

void CloseOutputFile(OutputFile& file) {
  if (file.fd < 0) return;
  FlushOutputFile(file);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) ThrowWriteError(file, errno);
}

}  // namespace sgp4ephem::detail
