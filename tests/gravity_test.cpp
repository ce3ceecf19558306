// Gravity constant sets.
#include "propagation/gravity.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

// Every field starts at -1, so a value still -1 after Get shows that GetGravityConstants left that
// output unwritten; the unknown-model test relies on this.
struct Constants {
  long double minutes_per_unit = -1, mu = -1, earth_radius = -1, ke = -1, j2 = -1, j3 = -1, j4 = -1,
              j3_over_j2 = -1;
};

// Passes each field by reference in the order GetGravityConstants takes them: minutes per unit,
// mu, radius, ke, j2, j3, j4, then j3/j2.
Constants Get(GravityModel model) {
  Constants c;
  GetGravityConstants(model, c.minutes_per_unit, c.mu, c.earth_radius, c.ke, c.j2, c.j3, c.j4,
                      c.j3_over_j2);
  return c;
}

TEST(GravityConstants, ThreeSets) {
  struct Case {
    GravityModel model;
    double mu, radius, ke, minutes_per_unit, j2, j3, j4, j3_over_j2;
  };
  // Rows follow the Case field order, so ke comes before minutes per unit here, unlike the order
  // of Get's outputs.
  const Case cases[] = {
      {GravityModel::Wgs72Old, 398600.79964, 6378.135, 0.0743669161, 13.4468397029576, 0.001082616,
       -0.00000253881, -0.00000165597, -0.00234506972001153},
      {GravityModel::Wgs72, 398600.8, 6378.135, 0.0743669161331734, 13.4468396969593, 0.001082616,
       -0.00000253881, -0.00000165597, -0.00234506972001153},
      {GravityModel::Wgs84, 398600.5, 6378.137, 0.0743668531687138, 13.4468510820450,
       0.00108262998905, -0.00000253215306, -0.00000161098761, -0.00233889055874200},
  };
  for (const Case& c : cases) {
    // The model's enum value labels a failure, since all three rows run the same checks.
    SCOPED_TRACE(static_cast<int>(c.model));
    const Constants got = Get(c.model);
    // Stored values are the literals; derived ones agree to 15 digits.
    EXPECT_EQ(static_cast<double>(got.mu), c.mu);
    EXPECT_EQ(static_cast<double>(got.earth_radius), c.radius);
    EXPECT_NEAR(static_cast<double>(got.ke), c.ke, 1e-16);
    EXPECT_NEAR(static_cast<double>(got.minutes_per_unit), c.minutes_per_unit, 1e-13);
    EXPECT_EQ(static_cast<double>(got.j2), c.j2);
    EXPECT_EQ(static_cast<double>(got.j3), c.j3);
    EXPECT_EQ(static_cast<double>(got.j4), c.j4);
    EXPECT_NEAR(static_cast<double>(got.j3_over_j2), c.j3_over_j2, 1e-17);
    // Derived within the last bit of 80-bit arithmetic.
    EXPECT_LE(std::fabs(got.minutes_per_unit * got.ke - 1.0L), 2e-19L);
    // Scaled by |j3|, about 2.5e-6, so the bound is relative; an absolute 2e-19 would allow far
    // more than one bit of error.
    EXPECT_LE(std::fabs(got.j3_over_j2 * got.j2 - got.j3), 2e-19L * std::fabs(got.j3));
  }
}

TEST(GravityConstants, OldWgs72KeepsItsStoredKe) {
  const Constants old_set = Get(GravityModel::Wgs72Old);
  EXPECT_EQ(old_set.ke, 0.0743669161L);
  const long double r = old_set.earth_radius;
  // The old set's ke must differ from the value this formula derives from radius and mu, showing
  // that its ke is kept as stored.
  EXPECT_NE(old_set.ke, 60.0L / std::sqrt(r * r * r / old_set.mu));
  // WGS-84's ke is about 6.3e-8 below WGS-72's.
  EXPECT_NEAR(static_cast<double>(Get(GravityModel::Wgs72).ke - Get(GravityModel::Wgs84).ke),
              6.3e-8, 0.05e-8);
}

TEST(GravityConstants, UnknownModelWritesOneLineAndLeavesOutputsAlone) {
  testing::ConsoleCapture capture;
  // Casting 3 gives a model that the function rejects with the single console line checked below.
  const Constants got = Get(static_cast<GravityModel>(3));
  EXPECT_EQ(capture.text(), "unknown gravity option \r\n");
  // These outputs keep their -1 start, so the function returns without writing them.
  EXPECT_EQ(got.mu, -1.0L);
  EXPECT_EQ(got.ke, -1.0L);
  EXPECT_EQ(got.j3_over_j2, -1.0L);
}

}  // namespace
}  // namespace sgp4ephem::detail
