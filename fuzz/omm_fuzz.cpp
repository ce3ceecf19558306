// Fuzz target: arbitrary bytes through the OMM readers (JSON, XML, CSV,
// KVN) and, for every set that converts, the arithmetic into the satellite
// record; or, as a whole file, through the program's recognition of the
// file's form and the reader it picks (two-line sets included).
//
// Input: one byte, then the file's content. With the byte's top bit clear,
// its value modulo 4 chooses the reader (JSON, XML, CSV, KVN); with it set,
// the content is a whole element-set file opened as the program opens it
// (from a file in memory), its form told from the content.
//
// A set that converts must have a catalogue number of at most nine digits
// and an epoch day within its year; a two-line set handed out must be a
// first line and a second line of one catalogue number; each report is one
// line. Any violation aborts, so libFuzzer keeps the input. Crashes, hangs
// and sanitizer reports are findings too.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "driver/element_source.hpp"
#include "elements/element_fields.hpp"
#include "elements/omm_file.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"

namespace {

// The largest catalogue number OMM carries: nine digits.
constexpr std::int32_t kMaxCatalogueNumber = 999999999;
// Day of the year with its fraction: from 1.0 to the end of day 366, a leap
// second carrying it up to one second past (its last decimals may round to
// that second's end).
constexpr long double kFirstDay = 1.0L;
constexpr long double kLastDayEnd = 367.0L + 1.0L / 86400.0L;
// The top bit of the first byte: a whole file, its form told from it.
constexpr std::uint8_t kWholeFile = 0x80;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "omm_fuzz: %s\n", what);
  std::abort();
}

void CheckSets(const sgp4ephem::detail::OmmFile& file) {
  for (const sgp4ephem::detail::OmmSet& set : file.sets) {
    if (!set.problem.empty()) {
      if (set.problem.find('\n') != std::string::npos) Fail("a report of more than one line");
      continue;
    }
    if (set.fields.satellite_number < 0 || set.fields.satellite_number > kMaxCatalogueNumber) {
      Fail("catalogue number out of range");
    }
    if (!(set.fields.epoch_day >= kFirstDay && set.fields.epoch_day <= kLastDayEnd)) {
      Fail("epoch day outside its year");
    }
    sgp4ephem::detail::SatelliteRecord rec;
    sgp4ephem::detail::FieldsToRecord(
        sgp4ephem::detail::MinutesPerUnit(sgp4ephem::detail::GravityModel::Wgs72), set.fields, rec);
    if (!std::isfinite(rec.epoch_julian_date)) Fail("epoch Julian date not finite");
  }
}

// The two-line sets of a file, as the program takes them.
void CheckTwoLineSets(sgp4ephem::detail::ElementFileReader& reader) {
  while (sgp4ephem::detail::NextTwoLines(reader)) {
    if (reader.line1.compare(0, 2, "1 ") != 0) Fail("a first line that is none");
    if (reader.line2.compare(0, 2, "2 ") != 0) Fail("a second line that is none");
    if (sgp4ephem::detail::CatalogueNumberField(reader.line1) !=
        sgp4ephem::detail::CatalogueNumberField(reader.line2)) {
      Fail("a set of two catalogue numbers");
    }
    reader.reports.clear();
  }
  for (const sgp4ephem::detail::ElementFileReport& report : reader.reports) {
    const std::string& line = report.message;
    if (line.empty() || line.find('\n') != std::string::npos) Fail("a report that is no line");
  }
}

// content as an element-set file, opened by name as the program opens it.
void ReadWholeFile(std::string_view content) {
  const int fd = ::memfd_create("omm_fuzz", MFD_CLOEXEC);
  if (fd < 0) Fail("no file in memory");
  if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
    Fail("the file in memory could not be written");
  }
  try {
    sgp4ephem::detail::ElementSource source =
        sgp4ephem::detail::OpenElementSource("/proc/self/fd/" + std::to_string(fd));
    if (source.reader.format == sgp4ephem::detail::ElementFileFormat::kTwoLine) {
      CheckTwoLineSets(source.reader);
    } else {
      CheckSets(source.reader.omm);
    }
  } catch (const sgp4ephem::detail::IoError& error) {
    // The one failure a file can cause once it is open: an OMM file that
    // cannot be read to its end.
    if (error.code != sgp4ephem::detail::kIoReadFailed) Fail("an unexpected run-time error");
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::ostringstream console;  // the guarded math routines' lines
  std::ostream& previous = sgp4ephem::detail::SetConsoleStream(console);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & kWholeFile) != 0) {
    ReadWholeFile(text);
  } else {
    static const sgp4ephem::detail::ElementFileFormat kFormats[] = {
        sgp4ephem::detail::ElementFileFormat::kOmmJson,
        sgp4ephem::detail::ElementFileFormat::kOmmXml,
        sgp4ephem::detail::ElementFileFormat::kOmmCsv,
        sgp4ephem::detail::ElementFileFormat::kOmmKvn};
    CheckSets(sgp4ephem::detail::ReadOmmFile(kFormats[data[0] % 4], text));
  }
  sgp4ephem::detail::SetConsoleStream(previous);
  return 0;
}
