// A program with names of its own that the library's internals once had
// (in a namespace sgp4, and in the global namespace), with the same
// signatures: it must link against the static library and run.
#include <cstdint>
#include <cstdio>
#include <sgp4ephem/sgp4ephem.hpp>
#include <string_view>

namespace sgp4 {
long double GreenwichSiderealTime(long double julian_date) { return julian_date * 0.0L + 1.0L; }
long double Power(long double base, long double exponent) { return base + exponent; }
void JulianDate(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, long double,
                long double& julian_date) {
  julian_date = 2.0L;
}
void ConsoleWriteLine(std::string_view) {}
struct SatelliteRecord {
  int satellite_number = 3;
};
}  // namespace sgp4

long double GreenwichSiderealTime(long double julian_date) { return julian_date * 0.0L + 4.0L; }
long double Power(long double base, long double exponent) { return base * exponent; }
void ConsoleWriteLine(std::string_view) {}

int main() {
  long double julian_date = 0.0L;
  sgp4::JulianDate(2026, 3, 19, 0, 0, 0.0L, julian_date);
  sgp4::ConsoleWriteLine("mine");
  ConsoleWriteLine("mine too");
  const bool own = sgp4::GreenwichSiderealTime(1.0L) == 1.0L && sgp4::Power(2.0L, 3.0L) == 5.0L &&
                   julian_date == 2.0L && sgp4::SatelliteRecord{}.satellite_number == 3 &&
                   GreenwichSiderealTime(1.0L) == 4.0L && Power(2.0L, 3.0L) == 6.0L;
  // And the library's own, which uses its internal sidereal time and
  // power functions.
  const auto read = sgp4ephem::ReadTwoLineElementSet(
      "1 19548U 88091B   26078.05140972 -.00000293  00000+0  00000+0 0  9997",
      "2 19548  12.6702 341.5915 0042295 354.0796 170.5695  1.00272995124488");
  if (!read) return 1;
  sgp4ephem::Satellite satellite(*read.element_set, sgp4ephem::Gravity::Wgs72,
                                 sgp4ephem::Mode::Improved);
  const sgp4ephem::State state = satellite.Propagate(720.0L);
  const bool library = satellite.ok() && state.error == sgp4ephem::StepError::None &&
                       state.position.x * state.position.x > 4.0e8L;  // beyond 20000 km
  std::printf("own names %s, library %s\n", own ? "kept" : "LOST", library ? "works" : "FAILS");
  return own && library ? 0 : 1;
}
