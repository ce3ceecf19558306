// Prints the exact bits of the C++ library's results, for the Python
// package's tests to compare with: for every two-line set of a file (a name
// line before a set is skipped) made into a satellite, the state at each
// time given, and the classical elements of that state.
//
//   library_bits FILE GRAVITY MODE MINUTES...
//
// GRAVITY is 721, 72 or 84, MODE a or i; MINUTES decimal numbers (read with
// strtold, so the caller gives values that are exact in binary). One line
// per satellite and time:
//
//   catalogue minutes-index error x y z vx vy vz e0 ... e10
//
// every real as the 20 hexadecimal digits of its 10 bytes (x87 extended,
// little-endian), the error as its number. A set the library refuses, or a
// satellite that is not Ready, prints "catalogue refused".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"

namespace {

// The 80-bit value's significant bytes.
constexpr std::size_t kExtendedBytes = 10;

// Hex
// Given:    value.
// Returned: its 10 significant bytes as 20 hexadecimal digits, low byte first.
std::string Hex(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof(long double));
  std::string out;
  char digits[3];
  for (std::size_t i = 0; i < kExtendedBytes; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    out += digits;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: library_bits FILE GRAVITY MODE MINUTES...\n";
    return 2;
  }
  const std::string gravity_text = argv[2];
  const sgp4ephem::Gravity gravity = gravity_text == "721"  ? sgp4ephem::Gravity::Wgs72Old
                                     : gravity_text == "84" ? sgp4ephem::Gravity::Wgs84
                                                            : sgp4ephem::Gravity::Wgs72;
  const sgp4ephem::Mode mode =
      argv[3][0] == 'a' ? sgp4ephem::Mode::Afspc : sgp4ephem::Mode::Improved;
  std::vector<long double> minutes;
  for (int i = 4; i < argc; ++i) minutes.push_back(std::strtold(argv[i], nullptr));

  std::ifstream in(argv[1]);
  std::string line;
  std::string first;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("1 ", 0) == 0) {
      first = line;
      continue;
    }
    if (line.rfind("2 ", 0) != 0 || first.empty()) continue;
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(first, line);
    first.clear();
    if (!read) continue;
    sgp4ephem::Satellite satellite(*read.element_set, gravity, mode);
    const std::int32_t number = read.element_set->catalogue_number;
    if (!satellite.ok()) {
      std::cout << number << " refused\n";
      continue;
    }
    for (std::size_t k = 0; k < minutes.size(); ++k) {
      const sgp4ephem::State s = satellite.Propagate(minutes[k]);
      const sgp4ephem::ClassicalElements e = sgp4ephem::ElementsOf(s.position, s.velocity, gravity);
      std::cout << number << ' ' << k << ' ' << static_cast<int>(s.error);
      for (const long double v :
           {s.position.x, s.position.y, s.position.z, s.velocity.x, s.velocity.y, s.velocity.z}) {
        std::cout << ' ' << Hex(v);
      }
      for (const long double v :
           {e.semi_latus_rectum, e.semi_major_axis, e.eccentricity, e.inclination, e.ascending_node,
            e.argument_of_perigee, e.true_anomaly, e.mean_anomaly, e.argument_of_latitude,
            e.true_longitude, e.longitude_of_perigee}) {
        std::cout << ' ' << Hex(v);
      }
      std::cout << '\n';
    }
  }
  return 0;
}
