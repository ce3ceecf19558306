// Fuzz target: arbitrary bytes through the OMM readers (JSON, XML, CSV,
// KVN), the format recogniser and, for every set that converts, the
// arithmetic into the satellite record.
//
// Input: one byte choosing the reader (its value modulo 4: JSON, XML, CSV,
// KVN), then the file's content.
//
// A set that converts must have a catalogue number of at most nine digits
// and an epoch day within its year; any violation aborts, so libFuzzer
// keeps the input. Crashes, hangs and sanitizer reports are findings too.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "elements/element_fields.hpp"
#include "elements/omm_file.hpp"
#include "text/console.hpp"

namespace {

// The largest catalogue number OMM carries: nine digits.
constexpr std::int32_t kMaxCatalogueNumber = 999999999;
// Day of the year with its fraction: from 1.0 to the end of day 366 (a leap
// second may carry it just past).
constexpr long double kFirstDay = 1.0L;
constexpr long double kPastLastDay = 367.0L + 1.0L / 86400.0L;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "omm_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const sgp4ephem::detail::ElementFileFormat kFormats[] = {
      sgp4ephem::detail::ElementFileFormat::kOmmJson, sgp4ephem::detail::ElementFileFormat::kOmmXml,
      sgp4ephem::detail::ElementFileFormat::kOmmCsv, sgp4ephem::detail::ElementFileFormat::kOmmKvn};
  const sgp4ephem::detail::ElementFileFormat format = kFormats[data[0] % 4];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)sgp4ephem::detail::DetectElementFileFormat(text);

  std::ostringstream console;  // the guarded math routines' lines
  std::ostream& previous = sgp4ephem::detail::SetConsoleStream(console);
  const sgp4ephem::detail::OmmFile file = sgp4ephem::detail::ReadOmmFile(format, text);
  for (const sgp4ephem::detail::OmmSet& set : file.sets) {
    if (!set.problem.empty()) continue;
    if (set.fields.satellite_number < 0 || set.fields.satellite_number > kMaxCatalogueNumber) {
      Fail("catalogue number out of range");
    }
    if (!(set.fields.epoch_day >= kFirstDay && set.fields.epoch_day < kPastLastDay)) {
      Fail("epoch day outside its year");
    }
    sgp4ephem::detail::SatelliteRecord rec;
    sgp4ephem::detail::FieldsToRecord(
        sgp4ephem::detail::MinutesPerUnit(sgp4ephem::detail::GravityModel::Wgs72), set.fields, rec);
    if (!std::isfinite(rec.epoch_julian_date)) Fail("epoch Julian date not finite");
  }
  sgp4ephem::detail::SetConsoleStream(previous);
  return 0;
}
