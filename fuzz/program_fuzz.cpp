// Fuzz target: arbitrary bytes as the element-set file of a whole program
// run, in process, with a fixed catalogue-run dialogue (window -1440 to 1440
// minutes every 10): once with the improved mode and WGS-72, once with the
// afspc mode and WGS-84.
//
// The run must end with an exit code the help documents for such a file:
// 0 (the file exists and a catalogue run reads no numbers from it), or 100
// for an OMM file that cannot be read to its end (truncated JSON, unclosed
// XML), which writes nothing. Neither the ephemeris nor the console may show
// a non-finite number, and every satellite of the ephemeris must have been
// echoed on the console. Any violation aborts, so libFuzzer keeps the
// input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/program.hpp"
#include "tests/output_checks.hpp"
#include "text/io_error.hpp"

namespace {

constexpr const char* kElementFile = "fuzz.tle";
constexpr const char* kEphemerisFile = "ephmall.out";

// The scratch directory the runs take place in, and the directory to return
// to afterwards (libFuzzer writes its corpus and findings relative to it).
char g_scratch_path[] = "/tmp/sgp4-program-fuzz-XXXXXX";
int g_scratch_fd = -1;
int g_home_fd = -1;

[[noreturn]] void Fail(const std::string& what, const std::string& detail) {
  std::fprintf(stderr, "program_fuzz: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using sgp4ephem::detail::testing::HasNonFinite;

// CheckEchoes
// Given:    console, after the dialogue; ephemeris.
// Notes:    every satellite line of the ephemeris ("NNNNNN xx") has its
//           echo, the same number in width 6, on the console, in the same
//           order: no satellite is written that was not read as one.
void CheckEchoes(std::string_view console, std::string_view ephemeris) {
  constexpr std::string_view kMarker = " xx\r\n";
  std::size_t at = 0;
  std::size_t line_start = 0;
  while (line_start < ephemeris.size()) {
    std::size_t line_end = ephemeris.find("\r\n", line_start);
    if (line_end == std::string_view::npos) line_end = ephemeris.size();
    const std::string_view line = ephemeris.substr(line_start, line_end + 2 - line_start);
    line_start = line_end + 2;
    if (line.size() < kMarker.size() || line.substr(line.size() - kMarker.size()) != kMarker) {
      continue;
    }
    const std::string echo = std::string(line.substr(0, line.size() - kMarker.size())) + "\r\n";
    const std::size_t found = console.find(echo, at);
    if (found == std::string_view::npos || (found != 0 && console[found - 1] != '\n')) {
      Fail("a satellite written without its echo", std::string(line));
    }
    at = found + echo.size();
  }
}

void RunOnce(const char* answers, std::string_view file) {
  {
    std::ofstream out(kElementFile, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  std::istringstream in(answers);
  std::ostringstream console;
  std::ostringstream errors;
  const int exit_code = sgp4ephem::detail::RunProgram(in, console, errors);
  if (exit_code == sgp4ephem::detail::kIoReadFailed &&
      errors.str().find("cannot be read to its end") != std::string::npos) {
    return;  // a damaged OMM file, refused before anything is written
  }
  if (exit_code != 0) {
    Fail(std::string("exit code ") + std::to_string(exit_code) + " for \"" + answers + "\"",
         errors.str());
  }
  // The prompts themselves contain "infilename": check what follows them.
  const std::string text = console.str();
  const std::string_view last_prompt = "Input infilename \r\n";
  const std::size_t after = text.find(last_prompt);
  if (after == std::string::npos) Fail("no file-name prompt", text);
  if (HasNonFinite(std::string_view(text).substr(after + last_prompt.size()))) {
    Fail("non-finite number on the console", text);
  }
  const std::string ephemeris = ReadFile(kEphemerisFile);
  if (HasNonFinite(ephemeris)) Fail("non-finite number in the ephemeris", ephemeris);
  CheckEchoes(std::string_view(text).substr(after + last_prompt.size()), ephemeris);
}

// Removes the scratch directory and the files a run leaves in it.
void RemoveScratch() {
  for (const char* name : {kElementFile, kEphemerisFile, "ephm.dbg"}) {
    ::unlinkat(g_scratch_fd, name, 0);
  }
  ::rmdir(g_scratch_path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (::mkdtemp(g_scratch_path) == nullptr) Fail("cannot create a scratch directory", "");
  g_scratch_fd = ::open(g_scratch_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  g_home_fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_scratch_fd < 0 || g_home_fd < 0) Fail("cannot open the scratch directory", g_scratch_path);
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  if (::fchdir(g_scratch_fd) != 0) Fail("cannot enter the scratch directory", "");
  RunOnce("i\nc\n72\nfuzz.tle\n", file);
  RunOnce("a\nc\n84\nfuzz.tle\n", file);
  if (::fchdir(g_home_fd) != 0) Fail("cannot return from the scratch directory", "");
  return 0;
}
