// A run asked for several workers when the system refuses every new thread,
// or all but a few: the run goes on with the threads there are (down to the
// calling thread alone), with the same output. The refusal is the system's
// own: a child process limited in the processes of its user (RLIMIT_NPROC),
// where creating a thread fails as it would on a machine at its process
// limit.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "driver/dialogue.hpp"
#include "driver/element_source.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/output_file.hpp"
#include "driver/run_loop.hpp"
#include "driver/worker_pipeline.hpp"
#include "program_test_support.hpp"
#include "test_support.hpp"
#include "text/console.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ScratchDir;

// The workers asked for: the calling thread and three more.
constexpr unsigned kThreads = 4;

// RefuseNewThreads
// Returned: whether this process could be limited so that the system
//           refuses it any new thread or process: at most one process for
//           its user. The super-user is never held to that limit, so it
//           first becomes the unprivileged user "nobody".
bool RefuseNewThreads() {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    return false;
  }
  const rlimit one_process{1, 1};
  return ::setrlimit(RLIMIT_NPROC, &one_process) == 0;
}

// Returned: whether the system refuses to start a thread now.
bool ThreadRefused() {
  try {
    std::thread thread([] {});
    thread.join();
    return false;
  } catch (const std::system_error&) {
    return true;
  }
}

// Returned: whether a child process can be made to have every thread
// refused here (it cannot where the user's processes are never limited).
bool SystemCanRefuseThreads() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(RefuseNewThreads() && ThreadRefused() ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Stages that record how the satellites went through them: the order each
// was written in and the thread that stepped it. A step may take a pause,
// so that the other workers find satellites to step meanwhile.
struct RecordingStages final : PipelineStages {
  explicit RecordingStages(std::size_t count, std::chrono::milliseconds pause = {})
      : works(count), step_pause(pause) {}

  SatelliteWork* Read() override { return read == works.size() ? nullptr : &works[read++]; }
  void Step(SatelliteWork& work) override {
    std::this_thread::sleep_for(step_pause);
    const std::lock_guard<std::mutex> lock(mutex);
    step_threads.push_back(std::this_thread::get_id());
    work.console << "stepped";
  }
  void Write(SatelliteWork& work) override {
    written.push_back(static_cast<std::size_t>(&work - works.data()));
  }

  // The threads that stepped a satellite, each once.
  std::vector<std::thread::id> StepThreads() const {
    std::vector<std::thread::id> threads;
    for (const std::thread::id thread : step_threads) {
      if (std::find(threads.begin(), threads.end(), thread) == threads.end()) {
        threads.push_back(thread);
      }
    }
    return threads;
  }

  std::vector<SatelliteWork> works;
  std::chrono::milliseconds step_pause;
  std::size_t read = 0;
  std::mutex mutex;
  std::vector<std::thread::id> step_threads;
  std::vector<std::size_t> written;
};

constexpr std::size_t kSatellites = 40;

TEST(WorkerFallback, WithThreadsTheWorkersAreAllThere) {
  // When the system gives the threads: workers of kThreads threads, more
  // than one of them stepping, the satellites written in order.
  RecordingStages stages(kSatellites, std::chrono::milliseconds(2));
  EXPECT_EQ(RunOnWorkers(stages, kThreads, 2), kThreads);
  ASSERT_EQ(stages.written.size(), kSatellites);
  for (std::size_t i = 0; i < kSatellites; ++i) EXPECT_EQ(stages.written[i], i);
  const std::size_t threads = stages.StepThreads().size();
  EXPECT_GT(threads, 1u);
  EXPECT_LE(threads, kThreads);
}

// Ends the process (a child of its own) after a failed check: what failed on
// the error stream, exit status 1.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::_Exit(1);
}

// In a child process: the system refuses every thread, and the workers
// asked for are kThreads. Exit status 0, with a last line saying so, if
// every satellite went through the calling thread alone, in order.
[[noreturn]] void StepWithEveryThreadRefused() {
  if (!RefuseNewThreads()) Fail("the process limit could not be set");
  if (!ThreadRefused()) Fail("a thread was started in spite of the process limit");
  RecordingStages stages(kSatellites);
  if (RunOnWorkers(stages, kThreads, 2) != 1) Fail("workers of more than one thread");
  if (stages.read != kSatellites || stages.written.size() != kSatellites) {
    Fail("not every satellite was read and written");
  }
  for (std::size_t i = 0; i < kSatellites; ++i) {
    if (stages.written[i] != i) Fail("satellites written out of order");
    if (stages.works[i].console.str() != "stepped") Fail("a satellite was not stepped");
    if (stages.step_threads[i] != std::this_thread::get_id()) {
      Fail("a satellite was stepped on another thread");
    }
  }
  std::fprintf(stderr, "every satellite went through the calling thread alone\n");
  std::_Exit(0);
}

TEST(WorkerFallback, NoThreadFromTheSystemLeavesAllTheWorkToTheCallingThread) {
  if (!SystemCanRefuseThreads()) {
    GTEST_SKIP() << "no process limit here makes the system refuse a thread";
  }
  // A child process started afresh: the test process may hold worker
  // threads from other tests, which a forked copy would lack.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StepWithEveryThreadRefused(), ::testing::ExitedWithCode(0),
              "every satellite went through the calling thread alone");
}

// LimitThreads
// Given:    extra, the threads the process may start besides those it has
//           (its own, and any a sanitizer's runtime keeps).
// Returned: whether the process could be limited so: it becomes a user of
//           its own (the process limit counts all of a user's processes and
//           threads, and no other process may be among them).
bool LimitThreads(rlim_t extra) {
  const uid_t user = static_cast<uid_t>(2100000000 + ::getpid() % 1000000);
  if (::geteuid() != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 ||
      ::setuid(user) != 0) {
    return false;
  }
  // A sanitizer's runtime starts a thread of its own at the first thread
  // start: one is started and ended first, so that it is counted here.
  std::thread([] {}).join();
  std::error_code error;
  rlim_t threads = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++threads;
  }
  const rlimit limit{threads + extra, threads + extra};
  return !error && threads > 0 && ::setrlimit(RLIMIT_NPROC, &limit) == 0;
}

// In a child process: the system lets two threads start and refuses the
// rest, and eight workers are asked for, in two runs one after the other.
// Exit status 0, with a last line saying so, if both runs took every
// satellite in order on workers of three threads.
[[noreturn]] void StepTwiceWithTwoThreadsGiven() {
  if (!LimitThreads(2)) Fail("the process limit could not be set");
  for (int run = 0; run < 2; ++run) {
    RecordingStages stages(kSatellites, std::chrono::milliseconds(2));
    if (RunOnWorkers(stages, 8, 2) != 3) Fail("not workers of the three threads there are");
    if (stages.read != kSatellites || stages.written.size() != kSatellites) {
      Fail("not every satellite was read and written");
    }
    for (std::size_t i = 0; i < kSatellites; ++i) {
      if (stages.written[i] != i) Fail("satellites written out of order");
      if (stages.works[i].console.str() != "stepped") Fail("a satellite was not stepped");
    }
    const std::size_t threads = stages.StepThreads().size();
    if (threads < 2 || threads > 3) Fail("not stepped on the threads the system gave");
  }
  std::fprintf(stderr, "both runs went on with the threads there were\n");
  std::_Exit(0);
}

TEST(WorkerFallback, SomeThreadsFromTheSystemAreUsedRunAfterRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "a user of its own needs the super-user";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StepTwiceWithTwoThreadsGiven(), ::testing::ExitedWithCode(0),
              "both runs went on with the threads there were");
}

// A catalogue run on threads from elements to ephemeris, both opened
// beforehand; the ephemeris is closed. Returned: its console text.
std::string CatalogueRun(unsigned threads, ElementSource& elements, OutputFile& ephemeris) {
  std::ostringstream console_text;
  std::istringstream no_input;
  ConsoleInput console{&no_input, &console_text};
  std::ostream& previous = SetConsoleStream(console_text);
  RunSettings settings;
  settings.threads = threads;
  RunElementSets(settings, elements, ephemeris, console);
  CloseOutputFile(ephemeris);
  SetConsoleStream(previous);
  return console_text.str();
}

// In a child process: a whole catalogue run on the calling thread alone, then
// the same run asked for kThreads threads when the system refuses every
// thread. Exit status 0, with a last line saying so, if the two runs wrote
// the same ephemeris and console text.
[[noreturn]] void RunWithEveryThreadRefused() {
  const ScratchDir dir;
  dir.Write("sets.tle", testing::ReadDataFile("sample.tle"));
  const std::string sets = (dir.path() / "sets.tle").string();
  std::string expected_console;
  {
    ElementSource elements = OpenElementSource(sets);
    OutputFile ephemeris = CreateOutputFile((dir.path() / "one.out").string());
    expected_console = CatalogueRun(1, elements, ephemeris);
  }
  const std::string expected = dir.Read("one.out");
  if (expected.empty()) Fail("the run on one thread wrote nothing");
  // Opened before the limit: the user the run ends as need not reach them.
  ElementSource elements = OpenElementSource(sets);
  OutputFile ephemeris = CreateOutputFile((dir.path() / "threads.out").string());
  if (::geteuid() == 0 && ::chown(dir.path().c_str(), 65534, 65534) != 0) {
    Fail("the scratch directory could not be handed over");
  }
  if (!RefuseNewThreads()) Fail("the process limit could not be set");
  if (!ThreadRefused()) Fail("a thread was started in spite of the process limit");
  const std::string console = CatalogueRun(kThreads, elements, ephemeris);
  const bool same = dir.Read("threads.out") == expected && console == expected_console;
  std::error_code ignored;
  std::filesystem::remove_all(dir.path(), ignored);
  if (!same) Fail("the run differs from the run on one thread");
  std::fprintf(stderr, "the same ephemeris and console as on one thread\n");
  std::_Exit(0);
}

TEST(WorkerFallback, NoThreadFromTheSystemGivesTheOutputOfOneThread) {
  if (!SystemCanRefuseThreads()) {
    GTEST_SKIP() << "no process limit here makes the system refuse a thread";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithEveryThreadRefused(), ::testing::ExitedWithCode(0),
              "the same ephemeris and console as on one thread");
}

}  // namespace
}  // namespace sgp4ephem::detail
