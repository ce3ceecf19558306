// Angle constants shared by the model and the astrodynamics routines, as the
// 80-bit values nearest to the true numbers.
#pragma once

namespace sgp4ephem::detail {

constexpr long double kPi = 3.14159265358979323846264338328L;
constexpr long double kHalfPi = 1.5707963267948966192564044797L;
constexpr long double kThreeHalvesPi = 4.71238898038468985787763365636L;
constexpr long double kTwoPi = 6.2831853071795864770256179188L;

// Degrees to radians, and radians to degrees for the ephemeris angles.
constexpr long double kDegToRad = 0.0174532925199432957691391462423L;
constexpr long double kRadToDeg = 57.2957795130823208766546184022L;

// Minutes in a day: the model counts time in minutes, Julian dates in days.
constexpr long double kMinutesPerDay = 1440.0L;

// Markers that stand in for a value: undefined for the orbit at hand, and
// infinite or not computed.
constexpr long double kUndefined = 999999.1L;
constexpr long double kInfinite = 999999.9L;

}  // namespace sgp4ephem::detail
