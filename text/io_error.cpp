/*
 * Translates C library errno values into the program's run-time error numbers, where the same
 * errno can differ between input and output files. It also builds the quoted, printable-only text
 * and the one-line report used when an IoError ends the program.
 */
#include "text/io_error.hpp"

#include <cerrno>
#include <utility>

namespace sgp4ephem::detail {

void ThrowIoError(int code, std::string message) { throw IoError{code, std::move(message)}; }

int IoErrorNumberFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT: return writing ? kIoPathNotFound : kIoFileNotFound;
    case EISDIR:
      // A directory is not an element-set file; it cannot be an output file.
      return writing ? kIoAccessDenied : kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kIoPathNotFound;
    case EMFILE:
    case ENFILE: return kIoTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return kIoAccessDenied;
    // Any unlisted errno falls back to a generic read or write failure.
    default: return writing ? kIoWriteFailed : kIoReadFailed;
  }
}

std::string QuotedValue(std::string_view value, std::size_t max_length) {
  std::string out = "\"";
  for (std::size_t i = 0; i < value.size() && i < max_length; ++i) {
    const char c = value[i];
    out += (c >= ' ' && c <= '~') ? c : '?';
  }
  // For example, "abcdef" with max_length 4 gives "abcd..." inside quotes.
  if (value.size() > max_length) out += "...";
  return out + "\"";
}

std::string RunTimeErrorLine(const IoError& error) {
  return "Runtime error " + std::to_string(error.code) + ": " + error.message;
}

}  // namespace sgp4ephem::detail
