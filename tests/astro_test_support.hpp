// Helpers shared by the astrodynamics library tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "astro/math.hpp"
#include "text/console.hpp"

namespace sgp4ephem::detail::astro_test {

// Points the console at a string for the lifetime of the object and puts
// the previous destination back afterwards.
class ConsoleCapture {
 public:
  ConsoleCapture() : previous_(SetConsoleStream(text_)) {}
  ~ConsoleCapture() { SetConsoleStream(previous_); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::ostream& previous_;
};

// |actual - expected| <= tolerance in full 80-bit precision (gtest's
// EXPECT_NEAR goes through double and cannot see below 1e-16 relative).
inline ::testing::AssertionResult NearL(long double actual, long double expected,
                                        long double tolerance) {
  const long double diff = std::fabs(actual - expected);
  if (diff <= tolerance) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << std::setprecision(21) << "actual " << actual << ", expected " << expected
      << ", difference " << diff << " > tolerance " << tolerance;
  return ::testing::AssertionFailure() << out.str();
}

// One 80-bit unit in the last place just above 1.0.
constexpr long double kUlp1 = 1.0842021724855044340e-19L;

// A vector of the given components, its magnitude not set.
inline Vector3 Vec(long double x, long double y, long double z) {
  Vector3 v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

}  // namespace sgp4ephem::detail::astro_test
