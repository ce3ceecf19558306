// The observer's geometry: sidereal time, TEME to Earth-fixed and back,
// geodetic coordinates, look angles, the Sun and the Earth's shadow.
// Published values come from the field's standard references, to the digits
// they print.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astro/constants.hpp"
#include "astro_test_support.hpp"
#include "observer/earth_fixed.hpp"
#include "observer/geodetic.hpp"
#include "observer/geometry.hpp"
#include "observer/look_angles.hpp"
#include "observer/shadow.hpp"
#include "observer/sun.hpp"
#include "propagation/init_common.hpp"

namespace sgp4ephem::detail {
namespace {

using astro_test::NearL;

constexpr long double kSecondsPerDay = 86400.0L;
constexpr long double kJulianDate1950 = 2433281.5L;
// One unit in the last place of an 80-bit value of magnitude x.
long double Ulp(long double x) {
  return std::nextafter(std::fabs(x), std::numeric_limits<long double>::infinity()) - std::fabs(x);
}

// Seconds of sidereal time of an angle in radians.
long double SiderealSeconds(long double radians) { return radians / kTwoPi * kSecondsPerDay; }

// ---- Sidereal time ----

// The sidereal time of a date is the one the model initialises with: the
// same bits, in both forms, for epochs on either side of 1970 and at the
// 'a' form's whole-day nudge.
TEST(SiderealTime, SameBitsAsTheModelsInitialisation) {
  const long double epochs[] = {2460754.25058051L,  2451545.0L,      2440587.5L,
                                2440587.49999999L,  2436000.123456L, 2488000.75L,
                                2459000.5000000001L};
  for (const char obsmode : {'a', 'i'}) {
    for (const long double jd : epochs) {
      MeanElements elements;
      elements.eccentricity = 0.001L;
      elements.inclination = 0.9L;
      elements.mean_motion = 0.06L;
      CommonInitValues common;
      InitCommon(GravityModel::Wgs72, obsmode, jd - kJulianDate1950, elements, common);
      EXPECT_EQ(SiderealAngle(jd, obsmode), common.sidereal_time_epoch)
          << obsmode << " " << static_cast<double>(jd);
    }
  }
}

// Meeus, Astronomical Algorithms (2nd ed.), examples 12.a and 12.b: the mean
// sidereal time at Greenwich on 1987 April 10 at 0h UT is 13h10m46.3668s,
// at 19h21m00s UT 8h34m57.0896s.
TEST(SiderealTime, MeeusExamples) {
  EXPECT_TRUE(NearL(SiderealSeconds(SiderealAngle(2446895.5L, 'i')), 47446.3668L, 5e-5L));
  EXPECT_TRUE(NearL(SiderealSeconds(SiderealAngle(2446896.30625L, 'i')), 30897.0896L, 5e-5L));
}

// The rate is the derivative of the angle: a central difference over 10 s
// (the realised interval of the two Julian dates, which lie on a grid of
// 2e-8 s) agrees to the rounding of the angle over 20 s. The IAU-82 form
// sums up to 1e9 seconds of time before reducing them, a rounding of 1e-14
// rad; the 1970-based one about 1e-18 rad. Away from the 'a' form's day
// boundary.
TEST(SiderealTime, RateIsTheAnglesDerivative) {
  constexpr long double kHalfStep = 10.0L;  // s
  for (const char obsmode : {'a', 'i'}) {
    for (const long double jd : {2460754.3L, 2451545.2L, 2440000.7L}) {
      const long double jd_ahead = jd + kHalfStep / kSecondsPerDay;
      const long double jd_behind = jd - kHalfStep / kSecondsPerDay;
      const long double difference =
          (SiderealAngle(jd_ahead, obsmode) - SiderealAngle(jd_behind, obsmode)) /
          ((jd_ahead - jd_behind) * kSecondsPerDay);
      const long double rounding = obsmode == 'a' ? 1e-18L : 1e-15L;
      EXPECT_TRUE(NearL(SiderealAngleRate(jd, obsmode), difference, rounding)) << obsmode;
      EXPECT_TRUE(NearL(SiderealAngleRate(jd, obsmode), 7.2921158553e-5L, 1e-14L));
    }
  }
}

// ---- TEME and the Earth-fixed frame ----

struct FrameCase {
  Vector3 position, velocity;
  long double jd;
  EarthOrientation orientation;
};

const FrameCase kFrameCases[] = {
    {{5094.18016210L, 6127.64465950L, 6380.34453270L, 0},
     {-4.746131487L, 0.785818041L, 5.531931288L, 0},
     2453101.827411875L,
     {'i', -0.4399619L, -0.140682L / 206264.806L, 0.333309L / 206264.806L}},
    {{-7000.0L, 0.5L, -12.25L, 0}, {0.001L, -7.5L, 0.3L, 0}, 2460754.25L, {'a', 0.0L, 0.0L, 0.0L}},
    {{42164.0L, -3.0L, 1.0L, 0},
     {0.0002L, 3.0746L, 0.0L, 0},
     2440587.5L,
     {'a', 0.1L, 1e-6L, -2e-6L}},
    {{0.0L, 0.0L, 6600.0L, 0}, {7.7L, 0.0L, 0.0L, 0}, 2451545.0L, {'i', 0.0L, 0.0L, 0.0L}},
};

// Turning to the Earth-fixed frame and back gives the vectors to their last
// few bits (a few ulps of the largest component).
TEST(EarthFixed, RoundTripToTheLastBits) {
  for (const FrameCase& c : kFrameCases) {
    Vector3 r, v, r2, v2;
    TemeToEarthFixed(c.position, c.velocity, c.jd, c.orientation, r, v);
    EarthFixedToTeme(r, v, c.jd, c.orientation, r2, v2);
    const long double r_tol = 8.0L * Ulp(Length(c.position));
    const long double v_tol =
        8.0L * Ulp(Length(c.velocity)) + 8.0L * Ulp(Length(c.position)) * 1e-4L;
    EXPECT_TRUE(NearL(r2.x, c.position.x, r_tol));
    EXPECT_TRUE(NearL(r2.y, c.position.y, r_tol));
    EXPECT_TRUE(NearL(r2.z, c.position.z, r_tol));
    EXPECT_TRUE(NearL(v2.x, c.velocity.x, v_tol));
    EXPECT_TRUE(NearL(v2.y, c.velocity.y, v_tol));
    EXPECT_TRUE(NearL(v2.z, c.velocity.z, v_tol));
  }
}

// The Earth-fixed velocity is the time derivative of the Earth-fixed
// position of a point moving with the TEME velocity: a central difference
// over +-1 s (the realised interval of the Julian dates) agrees to its
// truncation error, |r'''| h^2 / 6: for a point moving straight in TEME
// about 3 w^2 |v| / 6 with the frame's turn rate w, 2e-8 km/s here.
TEST(EarthFixed, VelocityIsThePositionsDerivative) {
  constexpr long double kHalfStep = 1.0L;  // s
  for (const FrameCase& c : kFrameCases) {
    Vector3 r, v, ahead, behind;
    TemeToEarthFixed(c.position, c.velocity, c.jd, c.orientation, r, v);
    const auto moved_to = [&c](long double jd, Vector3& fixed) {
      const long double dt = (jd - c.jd) * kSecondsPerDay;
      const Vector3 moved{c.position.x + c.velocity.x * dt, c.position.y + c.velocity.y * dt,
                          c.position.z + c.velocity.z * dt, 0.0L};
      Vector3 ignored_velocity;
      TemeToEarthFixed(moved, c.velocity, jd, c.orientation, fixed, ignored_velocity);
      return dt;
    };
    const long double dt_ahead = moved_to(c.jd + kHalfStep / kSecondsPerDay, ahead);
    const long double dt_behind = moved_to(c.jd - kHalfStep / kSecondsPerDay, behind);
    const long double span = dt_ahead - dt_behind;
    EXPECT_TRUE(NearL(v.x, (ahead.x - behind.x) / span, 3e-8L));
    EXPECT_TRUE(NearL(v.y, (ahead.y - behind.y) / span, 3e-8L));
    EXPECT_TRUE(NearL(v.z, (ahead.z - behind.z) / span, 3e-8L));
  }
}

// Vallado, Crawford, Hujsak and Kelso, "Revisiting Spacetrack Report #3"
// (AIAA 2006-6753), the TEME to ITRF example: 2004 April 6 07:51:28.386009
// UTC, UT1-UTC -0.4399619 s, x_p -0.140682", y_p 0.333309". The example was
// worked with a double-precision Julian date, whose grid at that date is 40
// us: a turn about z of up to 3e-9 rad, 2.4e-5 km at this radius, in x and
// y; z, which the turn leaves alone, holds to the 0.1 mm printed. Its
// velocity takes the Earth's angular velocity 7.29211514670698e-5 rad/s,
// here the sidereal time's own rate (so that the velocity is the
// position's derivative): they differ by the precession rate, 7.1e-12
// rad/s, 6e-8 km/s at this radius.
TEST(EarthFixed, PublishedTemeToItrfExample) {
  const FrameCase& c = kFrameCases[0];
  Vector3 r, v;
  TemeToEarthFixed(c.position, c.velocity, c.jd, c.orientation, r, v);
  EXPECT_TRUE(NearL(r.x, -1033.4793830L, 2.5e-5L));
  EXPECT_TRUE(NearL(r.y, 7901.2952754L, 2.5e-5L));
  EXPECT_TRUE(NearL(r.z, 6380.3565958L, 5e-8L));
  EXPECT_TRUE(NearL(v.x, -3.225636520L, 1e-7L));
  EXPECT_TRUE(NearL(v.y, -2.872451450L, 1e-7L));
  EXPECT_TRUE(NearL(v.z, 5.531924446L, 1e-7L));
}

// ---- Geodetic coordinates ----

// Points at every latitude class (poles, equator, mid-latitudes, both
// hemispheres) and heights from below the surface to beyond the Moon.
TEST(Geodetic, RoundTripsToTheLastBits) {
  const long double latitudes[] = {90.0L, 89.9999999L, 45.0L,  33.356111L, 0.0L,
                                   1e-9L, -0.5L,       -45.0L, -89.99L,    -90.0L};
  const long double longitudes[] = {0.0L, 179.999L, -104.883L, 180.0L, -0.000001L};
  const long double heights[] = {-30.0L, 0.0L, 0.002187L, 420.0L, 35786.0L, 400000.0L};
  for (const long double lat : latitudes) {
    for (const long double lon : longitudes) {
      for (const long double h : heights) {
        const GeodeticPoint p{lat * kDegToRad, lon * kDegToRad, h};
        const Vector3 r = EarthFixedOfGeodetic(p, kWgs84);
        const GeodeticPoint back = GeodeticOfEarthFixed(r, kWgs84);
        // 0.1 mm is 1e-7 km; the round trip holds to far less.
        EXPECT_TRUE(NearL(back.height, h, 1e-12L + 16.0L * Ulp(h + 6400.0L)))
            << lat << " " << lon << " " << h;
        EXPECT_TRUE(NearL(back.latitude, p.latitude, 8.0L * Ulp(kHalfPi))) << lat << " " << h;
        // The longitude is undefined on the axis.
        if (std::fabs(lat) != 90.0L) {
          const long double dlon = std::remainder(back.longitude - p.longitude, kTwoPi);
          EXPECT_TRUE(NearL(dlon, 0.0L, 8.0L * Ulp(kPi))) << lat << " " << lon;
        }
        const Vector3 again = EarthFixedOfGeodetic(back, kWgs84);
        const long double tol = 16.0L * Ulp(Length(r));
        EXPECT_TRUE(NearL(again.x, r.x, tol));
        EXPECT_TRUE(NearL(again.y, r.y, tol));
        EXPECT_TRUE(NearL(again.z, r.z, tol));
      }
    }
  }
}

// Vallado, Fundamentals of Astrodynamics and Applications, example 7-1: a
// site at 39.007 N, 104.883 W, 2187 m on WGS-84 is at (-1275.1219,
// -4797.9890, 3994.2975) km. Meeus, Astronomical Algorithms, example 11.a:
// Palomar, 33 21'22" N, 1706 m, on the IAU 1976 ellipsoid (6378.14 km,
// 1/298.257) has rho sin phi' = 0.546861, rho cos phi' = 0.836339 (Earth
// radii).
TEST(Geodetic, PublishedSiteCoordinates) {
  const Vector3 r = EarthFixedOfGeodetic(
      GeodeticPoint{39.007L * kDegToRad, -104.883L * kDegToRad, 2.187L}, kWgs84);
  EXPECT_TRUE(NearL(r.x, -1275.1219L, 5e-5L));
  EXPECT_TRUE(NearL(r.y, -4797.9890L, 5e-5L));
  EXPECT_TRUE(NearL(r.z, 3994.2975L, 5e-5L));

  constexpr Ellipsoid kIau1976{6378.14L, 1.0L / 298.257L};
  const long double lat = (33.0L + 21.0L / 60.0L + 22.0L / 3600.0L) * kDegToRad;
  const Vector3 palomar = EarthFixedOfGeodetic(GeodeticPoint{lat, 0.0L, 1.706L}, kIau1976);
  EXPECT_TRUE(NearL(palomar.z / kIau1976.equatorial_radius, 0.546861L, 5e-7L));
  EXPECT_TRUE(NearL(palomar.x / kIau1976.equatorial_radius, 0.836339L, 5e-7L));
}

// ---- Look angles ----

// A target straight above the site is at elevation 90 degrees, one along
// each local axis at its azimuth.
TEST(LookAngles, DirectionsOfTheLocalAxes) {
  const Site site = SiteAt(GeodeticPoint{-33.9L * kDegToRad, 18.4L * kDegToRad, 0.05L}, kWgs84);
  struct Direction {
    Vector3 axis;
    long double azimuth_deg, elevation_deg;
  };
  const Direction directions[] = {
      {site.up, 0.0L, 90.0L},
      {site.north, 0.0L, 0.0L},
      {site.east, 90.0L, 0.0L},
      {Scaled(site.north, -1.0L), 180.0L, 0.0L},
      {Scaled(site.east, -1.0L), 270.0L, 0.0L},
      {Scaled(site.up, -1.0L), 0.0L, -90.0L},
  };
  for (const Direction& d : directions) {
    const Vector3 target =
        Vector3{site.position.x + 800.0L * d.axis.x, site.position.y + 800.0L * d.axis.y,
                site.position.z + 800.0L * d.axis.z, 0.0L};
    const LookAngles look = LookAnglesFrom(site, target, Vector3{});
    EXPECT_TRUE(NearL(look.elevation * kRadToDeg, d.elevation_deg, 1e-15L));
    // At the zenith and the nadir the azimuth is undefined.
    if (std::fabs(d.elevation_deg) != 90.0L) {
      EXPECT_TRUE(NearL(look.azimuth * kRadToDeg, d.azimuth_deg, 1e-15L));
    }
    EXPECT_TRUE(NearL(look.range, 800.0L, 1e-12L));
  }
}

// Range rate and elevation rate equal the central differences of range and
// elevation along a straight path, to the difference's truncation error
// (f''' h^2 / 6 with h = 1 ms: about (v/rho)^2 v h^2 / 6 = 5e-11 km/s and
// (v/rho)^3 h^2 / 6 = 6e-14 rad/s here) and its rounding (1e-13 km and
// 1e-19 rad over 2 ms).
TEST(LookAngles, RatesAreTheDerivatives) {
  const Site site = SiteAt(GeodeticPoint{52.0L * kDegToRad, 4.4L * kDegToRad, 0.0L}, kWgs84);
  const Vector3 velocities[] = {{7.0L, -2.0L, 0.5L, 0}, {-0.3L, 0.2L, 6.9L, 0}};
  const long double offsets[][3] = {{300.0L, 900.0L, 700.0L}, {-2000.0L, 50.0L, 100.0L}};
  constexpr long double kHalfStep = 0.001L;
  for (const Vector3& v : velocities) {
    for (const auto& o : offsets) {
      const auto at = [&](long double dt) {
        const Vector3 r{site.position.x + o[0] + v.x * dt, site.position.y + o[1] + v.y * dt,
                        site.position.z + o[2] + v.z * dt, 0.0L};
        return LookAnglesFrom(site, r, v);
      };
      const LookAngles now = at(0.0L), ahead = at(kHalfStep), behind = at(-kHalfStep);
      EXPECT_TRUE(NearL(now.range_rate, (ahead.range - behind.range) / (2.0L * kHalfStep), 2e-10L));
      EXPECT_TRUE(NearL(now.elevation_rate,
                        (ahead.elevation - behind.elevation) / (2.0L * kHalfStep), 2e-13L));
    }
  }
}

// ---- The Sun ----

// Meeus, Astronomical Algorithms, example 25.a: on 1992 October 13.0 TD the
// Sun's apparent right ascension is 198.38083 degrees, its declination
// -7.78507 degrees, its distance 0.99766 AU. The series is good to 0.01
// degree, the distance to about 1e-4 AU.
TEST(Sun, MeeusExample) {
  const SunPosition sun = SunAt(2448908.5L);
  EXPECT_TRUE(NearL(sun.right_ascension * kRadToDeg, 198.38083L, 0.01L));
  EXPECT_TRUE(NearL(sun.declination * kRadToDeg, -7.78507L, 0.01L));
  EXPECT_TRUE(NearL(sun.distance / 149597870.7L, 0.99766L, 2e-4L));
  EXPECT_TRUE(NearL(Length(sun.position), sun.distance, 1e-6L));
}

// ---- The shadow ----

// A low satellite straight behind the Earth is in the umbra, one on the
// Sun's side is sunlit, and one just past the shadow's edge is in the
// penumbra: the umbra narrows and the penumbra widens away from the Earth.
TEST(Shadow, ConicalModel) {
  const Vector3 sun{149597870.7L, 0.0L, 0.0L, 0.0L};
  constexpr long double kRadius = 6378.137L;
  struct Case {
    Vector3 satellite;
    Illumination expected;
  };
  const Case cases[] = {
      {{-7000.0L, 0.0L, 0.0L, 0}, Illumination::kUmbra},
      {{7000.0L, 0.0L, 0.0L, 0}, Illumination::kSunlit},
      {{0.0L, 7000.0L, 0.0L, 0}, Illumination::kSunlit},
      // Beside the cylinder of the Earth's radius, 8 km out, 7000 km behind:
      // the penumbra there is some 30 km wide.
      {{-7000.0L, kRadius + 8.0L, 0.0L, 0}, Illumination::kPenumbra},
      // Inside the cylinder by 8 km: the umbra's cone has narrowed by 30 km.
      {{-7000.0L, kRadius - 8.0L, 0.0L, 0}, Illumination::kPenumbra},
      {{-7000.0L, kRadius - 60.0L, 0.0L, 0}, Illumination::kUmbra},
      {{-7000.0L, kRadius + 60.0L, 0.0L, 0}, Illumination::kSunlit},
      {{-100.0L, 0.0L, 0.0L, 0}, Illumination::kUmbra},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IlluminationOf(ShadowAnglesOf(c.satellite, sun, kRadius)), c.expected)
        << static_cast<double>(c.satellite.y);
  }
}

}  // namespace
}  // namespace sgp4ephem::detail
