// Propagates a whole catalogue of two-line element sets across threads with
// one batch call: every satellite to the same instants, one hour apart over
// a day from the latest epoch of the file, then reports the lowest and
// highest satellite at the first instant.
//
//   catalogue_batch FILE [THREADS]
//
// FILE holds two-line sets, with or without name lines; THREADS is the
// number of threads (default: every processor the process may use).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sgp4ephem/sgp4ephem.hpp>
#include <string>
#include <vector>

namespace {

constexpr double kEarthRadiusKm = 6378.135;  // WGS-72, for a rough height
constexpr int kInstants = 25;                // hourly over a day, both ends

// Satellites: every pair of lines that begin "1 " and "2 " makes one.
std::vector<sgp4ephem::Satellite> ReadCatalogue(std::istream& in, int& refused) {
  std::vector<sgp4ephem::Satellite> satellites;
  std::string previous, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("2 ", 0) == 0 && previous.rfind("1 ", 0) == 0) {
      const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(previous, line);
      if (!read) {
        std::cerr << "skipped: " << read.error.message << '\n';
        ++refused;
      } else {
        sgp4ephem::Satellite satellite(*read.element_set, sgp4ephem::Gravity::Wgs72,
                                       sgp4ephem::Mode::Improved);
        if (satellite.ok()) {
          satellites.push_back(std::move(satellite));
        } else {
          std::cerr << "skipped " << read.element_set->catalogue_number << ": "
                    << satellite.error_message() << '\n';
          ++refused;
        }
      }
    }
    previous = line;
  }
  return satellites;
}

double Height(const sgp4ephem::State& state) {
  const sgp4ephem::Vector& p = state.position;
  return std::sqrt(static_cast<double>(p.x * p.x + p.y * p.y + p.z * p.z)) - kEarthRadiusKm;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: catalogue_batch FILE [THREADS]\n";
    return 64;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "catalogue_batch: cannot open " << argv[1] << '\n';
    return 66;
  }
  sgp4ephem::BatchOptions options;
  if (argc == 3) options.threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));

  int refused = 0;
  const std::vector<sgp4ephem::Satellite> satellites = ReadCatalogue(in, refused);
  if (satellites.empty()) {
    std::cerr << "catalogue_batch: no element set in " << argv[1] << '\n';
    return 65;
  }
  long double latest = satellites.front().epoch_julian_date();
  for (const sgp4ephem::Satellite& s : satellites) {
    if (s.epoch_julian_date() > latest) latest = s.epoch_julian_date();
  }
  std::vector<long double> instants;
  for (int hour = 0; hour < kInstants; ++hour) instants.push_back(latest + hour / 24.0L);

  std::vector<sgp4ephem::State> states(satellites.size() * instants.size());
  const auto start = std::chrono::steady_clock::now();
  const sgp4ephem::BatchStatus status = sgp4ephem::PropagateBatch(
      satellites.data(), satellites.size(), instants.data(), instants.size(),
      sgp4ephem::TimeScale::JulianDate, states.data(), options);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (status != sgp4ephem::BatchStatus::Done) {
    std::cerr << "catalogue_batch: " << sgp4ephem::Describe(status) << '\n';
    return 1;
  }

  std::size_t failed = 0, lowest = 0, highest = 0;
  for (std::size_t s = 0; s < satellites.size(); ++s) {
    for (std::size_t t = 0; t < instants.size(); ++t) {
      if (states[s * instants.size() + t].error != sgp4ephem::StepError::None) ++failed;
    }
    const sgp4ephem::State& first = states[s * instants.size()];
    if (Height(first) < Height(states[lowest * instants.size()])) lowest = s;
    if (Height(first) > Height(states[highest * instants.size()])) highest = s;
  }
  std::printf("%zu satellites (%d sets skipped) x %zu instants: %zu states, %zu failed steps\n",
              satellites.size(), refused, instants.size(), states.size(), failed);
  std::printf("batch call: %.1f ms\n", std::chrono::duration<double, std::milli>(elapsed).count());
  const auto calendar = sgp4ephem::CalendarOf(instants.front());
  if (calendar) {
    std::printf("at %04d-%02d-%02d %02d:%02d UTC:\n", calendar->year, calendar->month,
                calendar->day, calendar->hour, calendar->minute);
  }
  std::printf("  lowest  %6d at %9.1f km\n", satellites[lowest].element_set().catalogue_number,
              Height(states[lowest * instants.size()]));
  std::printf("  highest %6d at %9.1f km\n", satellites[highest].element_set().catalogue_number,
              Height(states[highest * instants.size()]));
  return 0;
}
