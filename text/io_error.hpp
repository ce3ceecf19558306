// Run-time I/O errors of the console program.
//
// Every file and console operation is checked at once; a failure ends the
// program with a run-time error number as its exit code. The numbers follow
// the classic run-time library numbering that the program's users know.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sgp4ephem::detail {

enum IoErrorNumber : int {
  kIoFileNotFound = 2,  // element-set file missing (or not a file)
  kIoPathNotFound = 3,  // a directory in the path is missing
  kIoTooManyFiles = 4,
  kIoAccessDenied = 5,     // no permission, read-only file system
  kIoReadFailed = 100,     // read error, or input ended where an answer was due
  kIoWriteFailed = 101,    // write error, disk full
  kIoInvalidNumber = 106,  // an answer or window value is not a decimal number
  kIoOutOfRange = 201,     // a number outside what its question accepts
  kIoOutOfMemory = 203,    // memory ran out
  kIoUnexpected = 217,     // any other failure of the run-time library
};

// Thrown by the I/O layer; the program body reports it and exits with code.
struct IoError {
  int code;
  std::string message;  // what failed, e.g. which file and the system's reason
};

// ThrowIoError
// Given:    code, the run-time error number; message, what failed.
// Notes:    never returns.
[[noreturn]] void ThrowIoError(int code, std::string message);

// IoErrorNumberFromErrno
// Given:    err, a C library errno value; writing, true for an output file.
// Returned: the run-time error number that reports it.
int IoErrorNumberFromErrno(int err, bool writing);

// QuotedValue
// Given:    value, text from a file or the command line, for a report;
//           max_length, how many of its characters are shown at most.
// Returned: value in double quotes, each byte that is not printable ASCII
//           shown as '?' (a terminal escape read from a file must not act on
//           the console), cut to max_length characters followed by "..."
//           when longer.
std::string QuotedValue(std::string_view value, std::size_t max_length);

// RunTimeErrorLine
// Given:    error.
// Returned: the one-line report "Runtime error N: message".
std::string RunTimeErrorLine(const IoError& error);

}  // namespace sgp4ephem::detail
