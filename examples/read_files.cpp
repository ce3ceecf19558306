// Reads element-set files of any form the program reads (two-line and
// three-line sets, OMM in JSON, XML, CSV or KVN) and prints each set's
// name, catalogue number, epoch and distance from the Earth's centre at the
// epoch; what was skipped goes to standard error.
//
//   read_files FILE...      e.g. an OMM file and a three-line file
#include <cmath>
#include <cstdio>
#include <sgp4ephem/sgp4ephem.hpp>

namespace {

const char* FormatName(sgp4ephem::ElementFileFormat format) {
  switch (format) {
    case sgp4ephem::ElementFileFormat::kTwoLine: return "two-line sets";
    case sgp4ephem::ElementFileFormat::kOmmJson: return "OMM JSON";
    case sgp4ephem::ElementFileFormat::kOmmXml: return "OMM XML";
    case sgp4ephem::ElementFileFormat::kOmmCsv: return "OMM CSV";
    case sgp4ephem::ElementFileFormat::kOmmKvn: return "OMM KVN";
  }
  return "?";
}

// Prints one file; returns false when it could not be read at all.
bool PrintFile(const char* path) {
  const sgp4ephem::ElementFile file = sgp4ephem::ReadElementFile(path);
  if (!file.error.empty()) {
    std::fprintf(stderr, "read_files: %s\n", file.error.c_str());
    return false;
  }
  std::printf("%s: %s, %zu sets\n", path, FormatName(file.format), file.entries.size());
  for (const sgp4ephem::RecordReport& report : file.reports) {
    std::fprintf(stderr, "read_files: %s: %s\n", path, report.message.c_str());
  }
  for (const sgp4ephem::ElementFileEntry& entry : file.entries) {
    // A two-line set with a field that is not a number: the program would
    // run it with the field as 0; here it is left out.
    if (!entry.fault.message.empty()) {
      std::fprintf(stderr, "read_files: %s, line %zu: %s\n", path, entry.line,
                   entry.fault.message.c_str());
      continue;
    }
    sgp4ephem::Satellite satellite(entry.element_set, sgp4ephem::Gravity::Wgs72,
                                   sgp4ephem::Mode::Improved);
    const sgp4ephem::Checked<sgp4ephem::CalendarTime> date =
        sgp4ephem::CalendarOf(entry.element_set.epoch_julian_date);
    const sgp4ephem::CalendarTime epoch = date ? *date : sgp4ephem::CalendarTime{};
    const sgp4ephem::State state = satellite.Propagate(0.0L);
    const sgp4ephem::Vector& r = state.position;
    std::printf("  %-24s %9d  %04d-%02d-%02d %02d:%02d  %10.3Lf km\n",
                entry.name.empty() ? "(no name)" : entry.name.c_str(),
                static_cast<int>(entry.element_set.catalogue_number), epoch.year, epoch.month,
                epoch.day, epoch.hour, epoch.minute, std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: read_files FILE...\n");
    return 64;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (!PrintFile(argv[i])) status = 1;
  }
  return status;
}
