// Fuzz target: the public library's readers and propagation, as a program
// linking the library uses them.
//
// Input: one option byte (its value modulo 3 chooses the gravity constants,
// the next bit the mode, the one after the reader), then text: with that
// bit clear its first two lines go to ReadTwoLineElementSet, and every later
// line of the form NAME=VALUE is one keyword of an OMM record for
// ReadOmmElementSet; with it set the text is a whole element-set file for
// ReadElementText (any form: two-line, OMM JSON, XML, CSV, KVN).
//
// A file read must give its sets in the file's order (rising lines or
// records), each report one line that says where it is, and no sets with
// an error; its first sets are propagated as below.
//
// Each set read is made a Satellite and propagated to 0, +-1e9 and 1e30
// minutes, NaN and both infinities. A refused set must carry its one-line
// message; every state must have a known error and finite vectors (zeros
// for a step with no finite result). Any violation aborts, so libFuzzer
// keeps the input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "sgp4ephem/sgp4ephem.hpp"

namespace {

[[noreturn]] void Fail(const char* what, long double t) {
  std::fprintf(stderr, "library_fuzz: %s at t = %Lg\n", what, t);
  std::abort();
}

bool Finite(const sgp4ephem::Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckRead(const sgp4ephem::ReadResult& result) {
  if (result) return;
  if (result.error.message.empty()) Fail("a refused set without its message", 0.0L);
  if (result.error.message.find('\n') != std::string::npos) {
    Fail("a read error of more than one line", 0.0L);
  }
}

void Propagate(const sgp4ephem::ReadResult& result, sgp4ephem::Gravity gravity,
               sgp4ephem::Mode mode) {
  CheckRead(result);
  if (!result) return;
  sgp4ephem::Satellite satellite(*result.element_set, gravity, mode);
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  const long double times[] = {0.0L,          1.0e9L,    -1.0e9L,   1.0e30L,
                               std::nanl(""), kInfinity, -kInfinity};
  for (const long double t : times) {
    const sgp4ephem::State state = satellite.Propagate(t);
    switch (state.error) {
      case sgp4ephem::StepError::None:
      case sgp4ephem::StepError::EccentricityOrAxisOutOfRange:
      case sgp4ephem::StepError::MeanMotionNotPositive:
      case sgp4ephem::StepError::PerturbedEccentricityOutOfRange:
      case sgp4ephem::StepError::NegativeSemiLatusRectum:
      case sgp4ephem::StepError::Decayed: break;
      default: Fail("an unknown step error", t);
    }
    if (!Finite(state.position) || !Finite(state.velocity)) Fail("a state not finite", t);
    // A time that is no number, or no finite one, has no state.
    if (!std::isfinite(t) && state.error == sgp4ephem::StepError::None) {
      Fail("no error for a time that is not finite", t);
    }
  }
}

// The most sets of a file that are propagated: enough to reach every kind
// of set, few enough that a file of many sets stays fast to fuzz.
constexpr std::size_t kMaxSetsPropagated = 4;

void ReadWholeText(std::string_view text, sgp4ephem::Gravity gravity, sgp4ephem::Mode mode) {
  const sgp4ephem::ElementFile file = sgp4ephem::ReadElementText(text);
  const bool two_line = file.format == sgp4ephem::ElementFileFormat::kTwoLine;
  if (file.error.empty() != (file.error_code == 0)) Fail("an error without its number", 0.0L);
  if (!file.error.empty() && (!file.entries.empty() || !file.reports.empty())) {
    Fail("sets or reports of a file that could not be read", 0.0L);
  }
  if (file.error.find('\n') != std::string::npos) Fail("an error of more than one line", 0.0L);
  std::size_t last = 0;
  for (const sgp4ephem::ElementFileEntry& entry : file.entries) {
    const std::size_t at = two_line ? entry.line : entry.record;
    if (at <= last || (two_line ? entry.record : entry.line) != 0) {
      Fail("a set out of the file's order", 0.0L);
    }
    last = at;
    if (entry.name.find('\n') != std::string::npos) Fail("a name of more than one line", 0.0L);
  }
  for (const sgp4ephem::RecordReport& report : file.reports) {
    if (report.message.empty() || report.message.find('\n') != std::string::npos) {
      Fail("a report that is not one line", 0.0L);
    }
    if ((two_line ? report.line : report.record) == 0) Fail("a report that says not where", 0.0L);
  }
  for (std::size_t i = 0; i < file.entries.size() && i < kMaxSetsPropagated; ++i) {
    sgp4ephem::ReadResult result;
    result.element_set = file.entries[i].element_set;
    Propagate(result, gravity, mode);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const sgp4ephem::Gravity gravity = static_cast<sgp4ephem::Gravity>(data[0] % 3);
  const sgp4ephem::Mode mode =
      (data[0] / 3) % 2 == 0 ? sgp4ephem::Mode::Improved : sgp4ephem::Mode::Afspc;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] / 6) % 2 == 1) {
    ReadWholeText(text, gravity, mode);
    return 0;
  }

  std::string_view lines[2];
  std::map<std::string, std::string> keywords;
  std::size_t start = 0;
  for (int index = 0; start <= text.size(); ++index) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (index < 2) {
      lines[index] = line;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      keywords[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
  }
  Propagate(sgp4ephem::ReadTwoLineElementSet(lines[0], lines[1]), gravity, mode);
  if (!keywords.empty()) Propagate(sgp4ephem::ReadOmmElementSet(keywords), gravity, mode);
  return 0;
}
