// Propagates one element set and prints its position and velocity every two
// hours for a day from the epoch.
//
//   propagate                      a built-in set (a polar satellite)
//   propagate 'LINE 1' 'LINE 2'    the set given
#include <cstdio>
#include <iostream>
#include <sgp4ephem/sgp4ephem.hpp>

int main(int argc, char** argv) {
  const char* line1 = "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991";
  const char* line2 = "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057";
  // Exactly two arguments replace both built-in lines; any other count besides none is a usage
  // error with exit status 64.
  if (argc == 3) {
    line1 = argv[1];
    line2 = argv[2];
  } else if (argc != 1) {
    std::cerr << "usage: propagate ['LINE 1' 'LINE 2']\n";
    return 64;
  }

  const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(line1, line2);
  if (!read) {
    std::cerr << "propagate: " << read.error.message << '\n';
    return 1;
  }
  // WGS-72 constants and the improved mode are fixed here; ok() is checked because initialisation
  // can refuse a set that read without error.
  sgp4ephem::Satellite satellite(*read.element_set, sgp4ephem::Gravity::Wgs72,
                                 sgp4ephem::Mode::Improved);
  if (!satellite.ok()) {
    std::cerr << "propagate: " << satellite.error_message() << '\n';
    return 1;
  }

  std::printf("satellite %d\n", read.element_set->catalogue_number);
  std::printf("%10s %14s %14s %14s %12s %12s %12s\n", "minutes", "x km", "y km", "z km", "vx km/s",
              "vy km/s", "vz km/s");
  // Minutes 0, 120, … 1440 give 13 rows including both ends. The first step with an error prints
  // its code and description and ends the table, so no later rows follow.
  for (int minutes = 0; minutes <= 1440; minutes += 120) {
    const sgp4ephem::State s = satellite.Propagate(minutes);
    if (s.error != sgp4ephem::StepError::None) {
      std::printf("%10d  error %d: %s\n", minutes, static_cast<int>(s.error),
                  sgp4ephem::Describe(s.error));
      break;
    }
    std::printf("%10.1Lf %14.6Lf %14.6Lf %14.6Lf %12.8Lf %12.8Lf %12.8Lf\n", s.minutes_since_epoch,
                s.position.x, s.position.y, s.position.z, s.velocity.x, s.velocity.y, s.velocity.z);
  }
  return 0;
}
