// A process locale whose decimal point is a comma, for the tests that read
// numbers under it: an installed one, or one generated into a scratch
// directory when the machine has none.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace sgp4ephem::detail::testing {

// While it lives, allocations are not reported as leaks: glibc's newlocale
// does not free the search path it builds from LOCPATH, a leak of the C
// library's that the leak checker would blame on the test.
struct LocaleLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  LocaleLeaksIgnored() { __lsan_disable(); }
  ~LocaleLeaksIgnored() { __lsan_enable(); }
#endif
};

class CommaDecimalLocale {
 public:
  // Sets the C and the C++ global locale of the process to one with a
  // decimal comma (German), generating it with localedef when none is
  // installed. available() tells whether that worked.
  CommaDecimalLocale() : previous_c_(std::setlocale(LC_ALL, nullptr)) {
    if (const char* path = std::getenv("LOCPATH")) previous_locpath_ = path;
    if (!Select() && Generate()) Select();
  }
  ~CommaDecimalLocale() {
    [[maybe_unused]] const LocaleLeaksIgnored leaks_ignored;
    std::locale::global(previous_cpp_);
    std::setlocale(LC_ALL, previous_c_.c_str());
    if (previous_locpath_) {
      setenv("LOCPATH", previous_locpath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
    if (!generated_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(generated_, ignored);
    }
  }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool available() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  static constexpr const char* kCandidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};

  // Takes the first candidate the C library knows whose decimal point is a
  // comma, as the process's C and C++ locale.
  bool Select() {
    [[maybe_unused]] const LocaleLeaksIgnored leaks_ignored;
    for (const char* candidate : kCandidates) {
      if (std::setlocale(LC_ALL, candidate) == nullptr) continue;
      if (std::localeconv()->decimal_point != std::string(",")) continue;
      try {
        std::locale::global(std::locale(candidate));
      } catch (const std::runtime_error&) {
        continue;  // the C++ library cannot open it
      }
      name_ = candidate;
      return true;
    }
    std::setlocale(LC_ALL, previous_c_.c_str());
    return false;
  }

  // Compiles the German locale from the system's sources into a scratch
  // directory and points LOCPATH at it.
  bool Generate() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sgp4ephem-locale-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    generated_ = pattern;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.UTF-8' > /dev/null 2>&1";
    // localedef warns about some sources and still writes the locale (exit
    // code 1): whether it can then be loaded is what counts; -1 is a shell
    // that could not be started.
    if (std::system(command.c_str()) == -1) return false;
    return setenv("LOCPATH", pattern.c_str(), 1) == 0;
  }

  std::string previous_c_;
  std::locale previous_cpp_;
  std::optional<std::string> previous_locpath_;
  std::filesystem::path generated_;
  std::string name_;
};

}  // namespace sgp4ephem::detail::testing
