// Fuzz target: two arbitrary lines through the element-set reader, the
// propagator's initialisation and one propagation step per time of a short
// window, as the run loop would take them.
//
// Input: line 1, a line end, line 2, and optionally a line end and two
// option bytes: the first chooses the gravity constants (its value modulo
// 3), the second the operation mode ('a' or anything else).
//
// Every step must leave an error code the run loop knows, and every number
// that reaches the output (state, classical elements, calendar fields, the
// console) must be finite. Any violation aborts, so libFuzzer keeps the
// input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "astro/calendar.hpp"
#include "astro/classical_elements.hpp"
#include "astro/constants.hpp"
#include "elements/element_set_reader.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"

namespace {

using sgp4ephem::detail::GravityModel;
using sgp4ephem::detail::kMinutesPerDay;
using sgp4ephem::detail::SatelliteRecord;
using sgp4ephem::detail::Vector3;

// The window: twelve hours before to one day after the epoch every two
// hours: long enough to cross perigee on most orbits and to take resonant
// orbits through a few integrator steps of 720 minutes either way, short
// enough for many runs a second.
constexpr long double kWindowStart = -720.0L;
constexpr long double kWindowStop = 1440.0L;
constexpr long double kWindowStep = 120.0L;

[[noreturn]] void Fail(const char* what, long double t, long double value) {
  std::fprintf(stderr, "element_set_fuzz: %s at t = %Lg: %Lg\n", what, t, value);
  std::abort();
}

void CheckFinite(const char* what, long double t, long double value) {
  if (!std::isfinite(value)) Fail(what, t, value);
}

void CheckState(long double t, const SatelliteRecord& rec, const Vector3& position,
                const Vector3& velocity) {
  switch (rec.error_code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6: break;
    default: Fail("unknown error code", t, rec.error_code);
  }
  CheckFinite("position x", t, position.x);
  CheckFinite("position y", t, position.y);
  CheckFinite("position z", t, position.z);
  CheckFinite("position length", t, position.magnitude);
  CheckFinite("velocity x", t, velocity.x);
  CheckFinite("velocity y", t, velocity.y);
  CheckFinite("velocity z", t, velocity.z);
  CheckFinite("speed", t, velocity.magnitude);
}

// The classical elements and the calendar fields of one step line.
void CheckStepLine(long double t, long double mu, const SatelliteRecord& rec,
                   const Vector3& position, const Vector3& velocity) {
  long double p, a, ecc, incl, node, arg_perigee, true_anomaly, mean_anomaly, arg_latitude,
      true_longitude, lon_perigee;
  sgp4ephem::detail::StateToElements(position, velocity, mu, p, a, ecc, incl, node, arg_perigee,
                                     true_anomaly, mean_anomaly, arg_latitude, true_longitude,
                                     lon_perigee);
  CheckFinite("semi-major axis", t, a);
  CheckFinite("eccentricity", t, ecc);
  CheckFinite("inclination", t, incl);
  CheckFinite("node", t, node);
  CheckFinite("argument of perigee", t, arg_perigee);
  CheckFinite("true anomaly", t, true_anomaly);
  CheckFinite("mean anomaly", t, mean_anomaly);

  std::int16_t year, month, day, hour, minute;
  long double seconds;
  sgp4ephem::detail::JulianDateToCalendar(rec.epoch_julian_date + t / kMinutesPerDay, year, month,
                                          day, hour, minute, seconds);
  CheckFinite("seconds", t, seconds);
}

void CheckConsole(const std::string& text) {
  // The number formats write non-finite values as "Nan", "+Inf", "-Inf".
  if (text.find("Nan") != std::string::npos || text.find("Inf") != std::string::npos) {
    std::fprintf(stderr, "element_set_fuzz: non-finite number on the console:\n%s\n", text.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end1 = input.find('\n');
  const std::string_view line1 = input.substr(0, end1);
  std::string_view line2;
  std::string_view options;
  if (end1 != std::string_view::npos) {
    const std::string_view rest = input.substr(end1 + 1);
    const std::size_t end2 = rest.find('\n');
    line2 = rest.substr(0, end2);
    if (end2 != std::string_view::npos) options = rest.substr(end2 + 1);
  }
  GravityModel model = GravityModel::Wgs72;
  char obsmode = 'i';
  if (!options.empty()) {
    model = static_cast<GravityModel>(static_cast<std::uint8_t>(options[0]) % 3);
  }
  if (options.size() > 1 && options[1] == 'a') obsmode = 'a';

  long double minutes_per_unit, mu, earth_radius, ke, j2, j3, j4, j3_over_j2;
  sgp4ephem::detail::GetGravityConstants(model, minutes_per_unit, mu, earth_radius, ke, j2, j3, j4,
                                         j3_over_j2);

  std::ostringstream console_text;
  std::ostream& previous = sgp4ephem::detail::SetConsoleStream(console_text);
  std::istringstream no_answers;
  std::ostringstream prompts;
  sgp4ephem::detail::ConsoleInput console{&no_answers, &prompts};

  // The run loop hands over at most 69 columns of each line.
  const std::string_view first = line1.substr(0, sgp4ephem::detail::kElementLineLength);
  const std::string_view second = line2.substr(0, sgp4ephem::detail::kElementLineLength);
  SatelliteRecord rec;
  long double start = kWindowStart, stop = kWindowStop, step = kWindowStep;
  sgp4ephem::detail::ReadElementSet(model, obsmode, start, stop, step, first, second, 'v', 'e', rec,
                                    console);

  // The epoch dates every step line.
  CheckFinite("epoch Julian date", 0.0L, rec.epoch_julian_date);

  Vector3 position, velocity;
  rec.time_since_epoch = 0.0L;
  sgp4ephem::detail::Propagate(model, obsmode, rec, 0.0L, position, velocity);
  CheckState(0.0L, rec, position, velocity);
  // Like the run loop: a failure at the epoch ends the satellite.
  for (long double t = kWindowStart; rec.error_code == 0 && t <= kWindowStop; t += kWindowStep) {
    sgp4ephem::detail::Propagate(model, obsmode, rec, t, position, velocity);
    CheckState(t, rec, position, velocity);
    CheckStepLine(t, mu, rec, position, velocity);
  }

  sgp4ephem::detail::SetConsoleStream(previous);
  CheckConsole(console_text.str());
  return 0;
}
