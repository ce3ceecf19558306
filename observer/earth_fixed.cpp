#include "observer/earth_fixed.hpp"

#include "astro/elementary.hpp"
#include "propagation/init_common.hpp"

namespace sgp4ephem::detail {

namespace {

// Julian date of 1949 December 31 0h, where the 'a' mode counts its days.
constexpr long double kJulianDate1950 = 2433281.5L;
constexpr long double kSecondsPerDay = 86400.0L;

// The polar-motion turn: its angles' sines and cosines.
struct PolarTurn {
  long double sx, cx, sy, cy;
};

PolarTurn PolarTurnOf(const EarthOrientation& orientation) {
  PolarTurn t{};
  SineCosine(orientation.polar_x, t.sx, t.cx);
  SineCosine(orientation.polar_y, t.sy, t.cy);
  return t;
}

bool HasPolarMotion(const EarthOrientation& orientation) {
  return orientation.polar_x != 0.0L || orientation.polar_y != 0.0L;
}

// PefToItrf: v turned by R1(-y) R2(-x).
Vector3 PefToItrf(const Vector3& v, const PolarTurn& t) {
  // R2(-x): x' = cx x + sx z, z' = -sx x + cx z.
  const long double x1 = t.cx * v.x + t.sx * v.z;
  const long double z1 = -t.sx * v.x + t.cx * v.z;
  // R1(-y): y'' = cy y - sy z', z'' = sy y + cy z'.
  return Vector3{x1, t.cy * v.y - t.sy * z1, t.sy * v.y + t.cy * z1, 0.0L};
}

// ItrfToPef: PefToItrf undone, R2(x) R1(y).
Vector3 ItrfToPef(const Vector3& v, const PolarTurn& t) {
  const long double y1 = t.cy * v.y + t.sy * v.z;
  const long double z1 = -t.sy * v.y + t.cy * v.z;
  return Vector3{t.cx * v.x - t.sx * z1, y1, t.sx * v.x + t.cx * z1, 0.0L};
}

long double Ut1(long double utc_julian_date, const EarthOrientation& orientation) {
  return utc_julian_date + orientation.ut1_minus_utc / kSecondsPerDay;
}

}  // namespace

long double SiderealAngle(long double ut1_julian_date, char obsmode) {
  if (obsmode == 'a') return SiderealTime1970(ut1_julian_date - kJulianDate1950);
  return GreenwichSiderealTime(ut1_julian_date);
}

long double SiderealAngleRate(long double ut1_julian_date, char obsmode) {
  if (obsmode == 'a') return SiderealRate1970(ut1_julian_date - kJulianDate1950);
  return GreenwichSiderealRate(ut1_julian_date);
}

void TemeToEarthFixed(const Vector3& position, const Vector3& velocity, long double utc_julian_date,
                      const EarthOrientation& orientation, Vector3& fixed_position,
                      Vector3& fixed_velocity) {
  const long double ut1 = Ut1(utc_julian_date, orientation);
  const long double theta = SiderealAngle(ut1, orientation.obsmode);
  const long double rate = SiderealAngleRate(ut1, orientation.obsmode);
  long double s = 0.0L, c = 0.0L;
  SineCosine(theta, s, c);
  // R3(theta): the frame turns eastward with the Earth.
  const Vector3 r{c * position.x + s * position.y, -s * position.x + c * position.y, position.z,
                  0.0L};
  // d/dt of R3(theta) r: the turned velocity less rate x (turned position).
  const Vector3 v{c * velocity.x + s * velocity.y + rate * r.y,
                  -s * velocity.x + c * velocity.y - rate * r.x, velocity.z, 0.0L};
  if (!HasPolarMotion(orientation)) {
    fixed_position = r;
    fixed_velocity = v;
    return;
  }
  const PolarTurn turn = PolarTurnOf(orientation);
  fixed_position = PefToItrf(r, turn);
  fixed_velocity = PefToItrf(v, turn);
}

void EarthFixedToTeme(const Vector3& fixed_position, const Vector3& fixed_velocity,
                      long double utc_julian_date, const EarthOrientation& orientation,
                      Vector3& position, Vector3& velocity) {
  Vector3 r = fixed_position, v = fixed_velocity;
  if (HasPolarMotion(orientation)) {
    const PolarTurn turn = PolarTurnOf(orientation);
    r = ItrfToPef(fixed_position, turn);
    v = ItrfToPef(fixed_velocity, turn);
  }
  const long double ut1 = Ut1(utc_julian_date, orientation);
  const long double theta = SiderealAngle(ut1, orientation.obsmode);
  const long double rate = SiderealAngleRate(ut1, orientation.obsmode);
  long double s = 0.0L, c = 0.0L;
  SineCosine(theta, s, c);
  // The inertial velocity in PEF axes: the Earth's turn added back.
  const long double vx = v.x - rate * r.y;
  const long double vy = v.y + rate * r.x;
  position = Vector3{c * r.x - s * r.y, s * r.x + c * r.y, r.z, 0.0L};
  velocity = Vector3{c * vx - s * vy, s * vx + c * vy, v.z, 0.0L};
}

}  // namespace sgp4ephem::detail
