/*
 * Checks that the WGS-72 gravity model's looked-up ke equals a reference value to within 1e-15.
 */
#include <gtest/gtest.h>

#include "propagation/gravity.hpp"

TEST(GravityConstants, Wgs72KeFromMuAndRadius) {
  long double mpu, mu, r, ke, j2, j3, j4, j3j2;
  sgp4::GetGravityConstants(sgp4::GravityModel::Wgs72, mpu, mu, r, ke, j2, j3, j4, j3j2);
  EXPECT_NEAR(static_cast<double>(ke), 0.0743669161331734, 1e-15);
}
