// Helpers shared by the tests: console capture and records built from real
// element sets.
#pragma once

#include <sstream>
#include <string>

#include "elements/element_set_reader.hpp"
#include "propagation/propagator.hpp"
#include "text/console.hpp"

namespace sgp4ephem::detail::testing {

// Sends console lines to a string for the lifetime of the object.
class ConsoleCapture {
 public:
  ConsoleCapture() : previous_(&SetConsoleStream(captured_)) {}
  ~ConsoleCapture() { SetConsoleStream(*previous_); }
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::ostream* previous_;
};

// A record read and initialised from two element-set lines, as a
// verification run would (no window dialogue).
// The record of an element set read as a verification run reads it; what
// the reader and the initialisation write goes to the current console.
inline SatelliteRecord ReadVerificationSet(const std::string& line1, const std::string& line2,
                                           GravityModel model, char obsmode) {
  SatelliteRecord rec;
  ReadElementSet(model, obsmode, line1, line2, rec);
  return rec;
}

inline SatelliteRecord RecordFromLines(const std::string& line1, const std::string& line2,
                                       GravityModel model = GravityModel::Wgs72,
                                       char obsmode = 'i') {
  ConsoleCapture capture;
  return ReadVerificationSet(line1, line2, model, obsmode);
}

// Real element sets of each orbit class.
struct ElementSet {
  const char* name;
  const char* line1;
  const char* line2;
};

inline constexpr ElementSet kPolarLeo{
    "near-Earth, full drag",
    "1 00900U 64063C   26078.25058051  .00000586  00000+0  58848-3 0  9991",
    "2 00900  90.2170  69.6682 0024457 200.0471 222.5878 13.76510242 59057"};
inline constexpr ElementSet kLowPerigee{
    "near-Earth, perigee below 220 km",
    "1 45756U 20038AC  26078.32214390  .01325557  11841-4  61685-3 0  9993",
    "2 45756  52.9933   5.9106 0004144 192.7498 167.3436 16.21014796320253"};
inline constexpr ElementSet kDeepSpace{
    "deep space, no resonance",
    "1 26857U 01026A   26071.66028907  .00000003  00000+0  00000+0 0  9992",
    "2 26857  44.8728 267.5036 0017568  31.4209 328.7141  3.92402209201783"};
inline constexpr ElementSet kGeostationary{
    "deep space, one-day resonance",
    "1 19548U 88091B   26078.05140972 -.00000293  00000+0  00000+0 0  9997",
    "2 19548  12.6702 341.5915 0042295 354.0796 170.5695  1.00272995124488"};
inline constexpr ElementSet kMolniya{
    "deep space, half-day resonance",
    "1 14129U 83058B   26077.56028265  .00000122  00000+0  00000+0 0  9990",
    "2 14129  25.9170 234.7574 6043564  90.5700 334.5381  2.05871844293622"};

inline SatelliteRecord RecordFor(const ElementSet& set, GravityModel model = GravityModel::Wgs72,
                                 char obsmode = 'i') {
  return RecordFromLines(set.line1, set.line2, model, obsmode);
}

}  // namespace sgp4ephem::detail::testing
