// Classical orbital elements from a position and velocity.
//
// The node, the argument of perigee and the true anomaly lose their meaning
// on equatorial and circular orbits; there the routine reports the marker
// 999999.1 and supplies the substitute angle that stays defined (argument of
// latitude, true longitude or longitude of perigee). The order of every
// operation is kept as written, since the elements are printed to the last
// digit.

#include "astro/classical_elements.hpp"

#include <cmath>

#include "astro/constants.hpp"
#include "astro/elementary.hpp"
#include "astro/math.hpp"

namespace sgp4ephem::detail {

namespace {

// Below this, a length, an eccentricity, an energy (in the units of the
// state) or an angle (rad) counts as zero.
constexpr long double kSmall = 1.0e-8L;

// Eccentricity below which the anomalies are all taken equal to the true
// anomaly: the difference, of order e, is beneath interest.
constexpr long double kCircularEcc = 1.0e-6L;

// The ellipse formulas are used below this eccentricity and the hyperbola
// formulas above the next one; in between the orbit is treated as a parabola
// (Barker's equation), where both lose accuracy.
constexpr long double kEllipticalEccMax = 0.999L;
constexpr long double kHyperbolicEccMin = 1.0001L;

// Margin (rad) kept inside the asymptote of a hyperbola, where the anomaly
// grows without bound.
constexpr long double kAsymptoteMargin = 1.0e-5L;

// Largest |true anomaly| (rad, just under 168 degrees) for the parabolic
// formula: beyond it tan(nu/2) grows too fast to be of use.
constexpr long double kParabolicTrueAnomalyMax = 2.93215311843210791L;

// Orbit shape and plane: (E)lliptical or hyperbolic / (C)ircular, and
// (I)nclined / (E)quatorial.
enum class OrbitClass {
  EllipticalInclined,
  EllipticalEquatorial,
  CircularInclined,
  CircularEquatorial
};

// A cosine formed from a ratio may round a little beyond +-1: clamp it.
long double ClampCosine(long double c) {
  if (std::fabs(c) > 1.0L) return Sign(c) * 1.0L;
  return c;
}

// An inclination of (nearly) 0 or pi puts the orbit in the equator.
bool IsEquatorial(long double incl) { return incl < kSmall || std::fabs(incl - kPi) < kSmall; }

}  // namespace

void StateToElements(Vector3 r, Vector3 v, long double mu, long double& p, long double& a,
                     long double& ecc, long double& incl, long double& node,
                     long double& arg_perigee, long double& true_anomaly, long double& mean_anomaly,
                     long double& arg_latitude, long double& true_longitude,
                     long double& lon_perigee) {
  Magnitude(r);
  Magnitude(v);
  Vector3 h;
  Cross(r, v, h);

  // No angular momentum (rectilinear motion, or a zero position or
  // velocity): there is no orbit plane and no element is defined.
  if (h.magnitude <= kSmall) {
    p = kUndefined;
    a = kUndefined;
    ecc = kUndefined;
    incl = kUndefined;
    node = kUndefined;
    arg_perigee = kUndefined;
    true_anomaly = kUndefined;
    mean_anomaly = kUndefined;
    arg_latitude = kUndefined;
    true_longitude = kUndefined;
    lon_perigee = kUndefined;
    return;
  }

  // Node vector: z-axis cross h, pointing to the ascending node.
  Vector3 n;
  n.x = -h.y;
  n.y = h.x;
  n.z = 0.0L;
  Magnitude(n);

  // Eccentricity vector, pointing to perigee with the length e.
  const long double c1 = v.magnitude * v.magnitude - mu / r.magnitude;
  const long double rv = Dot(r, v);
  Vector3 e_vec;
  e_vec.x = (c1 * r.x - rv * v.x) / mu;
  e_vec.y = (c1 * r.y - rv * v.y) / mu;
  e_vec.z = (c1 * r.z - rv * v.z) / mu;
  Magnitude(e_vec);

  // Specific energy; at (nearly) zero energy the orbit is a parabola and the
  // semi-major axis infinite.
  const long double energy = v.magnitude * v.magnitude * 0.5L - mu / r.magnitude;
  if (std::fabs(energy) > kSmall) {
    a = -mu / (2.0L * energy);
  } else {
    a = kInfinite;
  }

  ecc = e_vec.magnitude;
  p = h.magnitude * h.magnitude / mu;

  // Inclination; a cosine within 1e-8 of +-1 is snapped to it, so orbits
  // within about 1.4e-4 rad of the equator come out exactly 0 or pi.
  long double c = h.z / h.magnitude;
  if (std::fabs(std::fabs(c) - 1.0L) < kSmall && std::fabs(h.z) > 0.0L) {
    c = Sign(h.z) * 1.0L;
  }
  incl = ArcCos(c);

  OrbitClass orbit_class = OrbitClass::EllipticalInclined;
  if (ecc < kSmall) {
    orbit_class =
        IsEquatorial(incl) ? OrbitClass::CircularEquatorial : OrbitClass::CircularInclined;
  } else if (IsEquatorial(incl)) {
    orbit_class = OrbitClass::EllipticalEquatorial;
  }
  const bool elliptical = orbit_class == OrbitClass::EllipticalInclined ||
                          orbit_class == OrbitClass::EllipticalEquatorial;

  // Right ascension of the ascending node, whenever the node vector has a
  // direction (this may hold even for an orbit classed as equatorial).
  if (n.magnitude > kSmall) {
    node = ArcCos(ClampCosine(n.x / n.magnitude));
    if (n.y < 0.0L) node = kTwoPi - node;
  } else {
    node = kUndefined;
  }

  // Argument of perigee: node to perigee, past pi when perigee is south.
  if (orbit_class == OrbitClass::EllipticalInclined) {
    VectorAngle(n, e_vec, arg_perigee);
    if (e_vec.z < 0.0L) arg_perigee = kTwoPi - arg_perigee;
  } else {
    arg_perigee = kUndefined;
  }

  // True anomaly: perigee to position, past pi when moving inward.
  if (elliptical) {
    VectorAngle(e_vec, r, true_anomaly);
    if (rv < 0.0L) true_anomaly = kTwoPi - true_anomaly;
  } else {
    true_anomaly = kUndefined;
  }

  // Argument of latitude (circular inclined): node to position.
  if (orbit_class == OrbitClass::CircularInclined) {
    VectorAngle(n, r, arg_latitude);
    if (r.z < 0.0L) arg_latitude = kTwoPi - arg_latitude;
  } else {
    arg_latitude = kUndefined;
  }

  // Longitude of perigee (elliptical equatorial): x-axis to perigee, counted
  // the other way round on a retrograde orbit.
  if (ecc > kSmall && orbit_class == OrbitClass::EllipticalEquatorial) {
    lon_perigee = ArcCos(ClampCosine(e_vec.x / ecc));
    if (e_vec.y < 0.0L) lon_perigee = kTwoPi - lon_perigee;
    if (incl > kHalfPi) lon_perigee = kTwoPi - lon_perigee;
  } else {
    lon_perigee = kUndefined;
  }

  // True longitude (circular equatorial): x-axis to position, counted the
  // other way round on a retrograde orbit.
  if (r.magnitude > kSmall && orbit_class == OrbitClass::CircularEquatorial) {
    true_longitude = ArcCos(ClampCosine(r.x / r.magnitude));
    if (r.y < 0.0L) true_longitude = kTwoPi - true_longitude;
    if (incl > kHalfPi) true_longitude = kTwoPi - true_longitude;
  } else {
    true_longitude = kUndefined;
  }

  // The true anomaly may be the marker here; the mean anomaly then follows
  // the rules of AnomaliesFromTrueAnomaly for it.
  long double anomaly_unused;
  AnomaliesFromTrueAnomaly(ecc, true_anomaly, anomaly_unused, mean_anomaly);
}

void AnomaliesFromTrueAnomaly(long double ecc, long double nu, long double& e0, long double& m) {
  e0 = kInfinite;
  m = kInfinite;

  if (std::fabs(ecc) < kCircularEcc) {
    // (Nearly) circular: all anomalies coincide.
    m = nu;
    e0 = nu;
  } else if (ecc < kEllipticalEccMax) {
    // Ellipse: eccentric anomaly from its sine and cosine, then Kepler's
    // equation. d > 0 because e < 1.
    long double sin_nu, cos_nu;
    SineCosine(nu, sin_nu, cos_nu);
    const long double d = 1.0L + ecc * cos_nu;
    const long double sin_e = SquareRoot(1.0L - ecc * ecc) * sin_nu / d;
    const long double cos_e = (ecc + cos_nu) / d;
    e0 = ArcTan2(sin_e, cos_e);
    m = e0 - ecc * Sine(e0);
  } else if (ecc > kHyperbolicEccMin) {
    // Hyperbola: only inside the asymptote (true anomaly below
    // pi - arccos(1/e)), less a margin, where 1 + e cos nu > 0.
    if (kPi - ArcCos(1.0L / ecc) > std::fabs(nu) + kAsymptoteMargin) {
      const long double sinh_f =
          SquareRoot(ecc * ecc - 1.0L) * Sine(nu) / (1.0L + ecc * Cosine(nu));
      e0 = ArcSinh(sinh_f);
      m = ecc * Sinh(e0) - e0;
    }
  } else {
    // Near-parabolic: Barker's equation with B = tan(nu/2).
    if (std::fabs(nu) < kParabolicTrueAnomalyMax) {
      const long double b = Tan(nu * 0.5L);
      e0 = b;
      m = b + b * b * b / 3.0L;
    }
  }

  // The mean anomaly of a closed orbit goes into [0, 2pi); nothing else is
  // reduced, so markers and hyperbolic values pass unchanged.
  if (ecc < 1.0L && m < 0.0L) m = m + kTwoPi;
}

}  // namespace sgp4ephem::detail
