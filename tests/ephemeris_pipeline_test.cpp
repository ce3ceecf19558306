// The writer thread and the run loop's share of its work: whichever of them
// works out a step's elements and calendar date, the file must be the same
// byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "driver/ephemeris_pipeline.hpp"
#include "driver/output_file.hpp"
#include "program_test_support.hpp"

namespace sgp4 {
namespace {

using testing::ScratchDir;

// WGS-72 mu, km^3/s^2.
constexpr long double kMu = 398600.8L;

// States along an inclined, slightly eccentric low orbit and a retrograde
// one, with the Julian date advancing: enough variety that a field copied
// wrongly between the threads shows in some line.
void QueueSteps(EphemerisPipeline& pipeline, int count) {
  pipeline.Satellite(900);
  Vector3 position{7000.0L, 0.0L, 0.0L, 0.0L};
  Vector3 velocity{0.0L, 5.2L, 5.3L, 0.0L};
  pipeline.Epoch(0.0L, position, velocity);
  for (int i = 0; i < count; ++i) {
    const long double angle = 0.037L * i;
    const long double radius = 7000.0L + 40.0L * std::sin(0.5L * angle);
    const long double sense = (i / 100) % 2 == 0 ? 1.0L : -1.0L;  // prograde, retrograde
    position = Vector3{radius * std::cos(angle), sense * 0.6L * radius * std::sin(angle),
                       0.8L * radius * std::sin(angle), 0.0L};
    velocity = Vector3{-7.5L * std::sin(angle), sense * 4.5L * std::cos(angle),
                       6.0L * std::cos(angle) + 0.01L, 0.0L};
    pipeline.Step(i * 1.5L, position, velocity, 2461117.5L + i / 960.0L);
  }
}

// The file written through a pipeline that shares the writer's work from
// the given backlog on.
std::string EphemerisThrough(const ScratchDir& dir, const std::string& name,
                             std::uint64_t share_backlog, int steps) {
  std::ostringstream console;
  {
    EphemerisPipeline pipeline(console, share_backlog);
    OutputFile file = CreateOutputFile((dir.path() / name).string());
    pipeline.Begin(file, kMu, GravityModel::Wgs72, 'i');
    QueueSteps(pipeline, steps);
    pipeline.Finish();
    CloseOutputFile(file);
  }
  return dir.Read(name);
}

TEST(EphemerisPipeline, StepLinesAreTheSameWhicheverThreadWorksOutTheElements) {
  ScratchDir dir;
  constexpr int kSteps = 3000;
  // Backlog 0: the run loop works out nearly every step itself (all but the
  // first few before its first look at the writer); never: the writer does.
  const std::string shared = EphemerisThrough(dir, "shared.out", 0, kSteps);
  const std::string writer_only =
      EphemerisThrough(dir, "writer.out", std::numeric_limits<std::uint64_t>::max(), kSteps);
  ASSERT_FALSE(writer_only.empty());
  EXPECT_EQ(shared.size(), writer_only.size());
  EXPECT_TRUE(shared == writer_only) << "the files differ";
}

}  // namespace
}  // namespace sgp4
