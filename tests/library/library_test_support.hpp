// Helpers of the library's tests: the test data as text and as lines, and
// the ephemeris of a catalogue run made with the library.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines: the non-empty lines of text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// SetEphemeris: the lines a catalogue run writes for one set, built with
// the library alone: one day either side of the epoch every 10 minutes.
inline std::string SetEphemeris(const sgp4ephem::ElementSet& set, sgp4ephem::Gravity gravity,
                                sgp4ephem::Mode mode) {
  constexpr long double kStart = -1440.0L, kStop = 1440.0L, kStep = 10.0L;
  sgp4ephem::Satellite satellite(set, gravity, mode);
  std::string text = sgp4ephem::SatelliteLine(set.catalogue_number);
  const sgp4ephem::State epoch = satellite.Propagate(0.0L);
  text += sgp4ephem::EpochLine(epoch);
  if (epoch.error != sgp4ephem::StepError::None) return text;
  // The program's stepping: the window start is one step past the first
  // time, each time the last plus the step, the last one clamped.
  long double t = kStart - kStep;
  while (t < kStop) {
    t = t + kStep > kStop ? kStop : t + kStep;
    const sgp4ephem::State state = satellite.Propagate(t);
    text += sgp4ephem::StepLine(state, gravity);
    if (state.error != sgp4ephem::StepError::None) break;
  }
  return text;
}

}  // namespace sgp4ephem::testing
