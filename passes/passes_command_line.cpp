/*
 * Turns sgp4passes' arguments into a checked PassesSettings or a one-line usage error.
 * ParsePassesCommandLine declares every option as raw text on a CLI::App and hands it to
 * ParseArguments with a callback that runs Settings. Settings checks each value against its range
 * and refuses it through RefuseOption and the kOptions table, so the message names the option and
 * what it accepts. ParseUtc reads the start date by hand with ReadDigits and Expect, checks every
 * field's range, and only then converts the date to a Julian date.
 */
#include "passes/passes_command_line.hpp"

#include <CLI/CLI.hpp>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "astro/calendar.hpp"
#include "driver/command_line_parse.hpp"
#include "driver/dialogue.hpp"
#include "sgp4ephem/version.hpp"
#include "text/io_error.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

// Used both as the CLI::App's name and as the name ParseArguments is given.
constexpr const char* kProgramName = "sgp4passes";
// The calendar of the element sets is right from 1901 to 2099.
constexpr long long kFirstYear = 1901;
// ParseUtc refuses a year outside these bounds before any conversion, which also keeps the year
// inside the std::int16_t the calendar functions take.
constexpr long long kLastYear = 2099;
// A window longer than this many days is refused: element sets lose their
// meaning within weeks, and a run over centuries is a typing error.
constexpr long double kMaxDays = 3660.0L;
// A site far below or above the ellipsoid is a unit error (metres typed as
// km or the reverse), m.
constexpr long double kMinHeight = -12000.0L;
// Bounds in metres, checked before the division by kMetresPerKm; the site's height is stored in
// km, so 35 m becomes 0.035.
constexpr long double kMaxHeight = 100000000.0L;
constexpr long double kMetresPerKm = 1000.0L;
// Track points closer than a millisecond say nothing more.
constexpr long double kMinTrackStep = 0.001L;

// What each option accepts, as its usage errors and the help text say it.
constexpr OptionValues kAccepted[] = {
    {"--site",
     "three decimal numbers LAT LON HEIGHT_M: geodetic latitude -90 to 90 and longitude -180 to "
     "360 (degrees, east positive), height above the WGS-84 ellipsoid in metres"},
    {"--start", "a UTC date YYYY-MM-DD or YYYY-MM-DDThh:mm[:ss[.sss]] from 1901 to 2099"},
    {"--days", "a decimal number above 0, at most 3660"},
    {"--min-elevation", "a decimal number of degrees, -90 to 90"},
    {"--constants", "721, 72 or 84"},
    {"--mode", "a (afspc) or i (improved)"},
    {"--format", "text, csv or json"},
    {"--threads", "a whole number, 1 or more"},
    {"--track-step", "a decimal number of seconds, 0.001 or more (with --format json)"},
};

// Given whole in the usage error for a missing ELEMENT-FILE, and as the table's general line.
constexpr const char* kEveryOption =
    "the options are --site, --start, --days, --min-elevation, --visible-only, --constants, "
    "--mode, --format, --threads, --track-step, --help and --version, followed by one "
    "ELEMENT-FILE";

// RefuseOption and AcceptedBy look up an option's accepted text in this table by the option's
// name.
constexpr OptionTable kOptions{kAccepted, kEveryOption};

// The usage error of option: its value, why it is refused, what it accepts.
[[noreturn]] void Refuse(std::string_view option, const std::string& problem) {
  // Marked noreturn, so code after a Refuse call runs only for an accepted value.
  RefuseOption(kOptions, option, problem);
}

// Number: the option's value as a decimal number within [lo, hi].
long double Number(std::string_view option, const std::string& text, long double lo,
                   long double hi) {
  long double value = 0.0L;
  // Both bounds are inclusive, so --days 0 passes here and is refused later; the negated test also
  // refuses NaN, since every comparison with NaN is false.
  if (ParseDecimalReal(text, value) != ParseStatus::kOk || !(value >= lo && value <= hi)) {
    Refuse(option, Quoted(text) + " is not accepted");
  }
  return value;
}

// ReadDigits: n digits from text at pos into value.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t n, long long& value) {
  // Needs exactly n digits: "2026-03" read with n = 4 gives 2026 and moves pos to 4. On a failure
  // pos stays put, though value may hold a partial number.
  if (pos + n > text.size()) return false;
  value = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const char c = text[pos + k];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += n;
  return true;
}

// Consumes one exact character; pos is unchanged on a mismatch.
bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// The options exactly as typed; CLI fills these fields and Settings converts them, so a bad value
// is reported with its own text.
struct RawOptions {
  std::vector<std::string> site;
  std::string start, days, min_elevation, constants, mode, format, threads, track_step, file;
  bool visible_only = false;
};

// Printed as is for --help; keep its ranges and exit codes in step with kAccepted and the checks
// below.
constexpr const char* kHelp =
    R"(Usage: sgp4passes --site LAT LON HEIGHT_M --start UTC --days N [OPTIONS] ELEMENT-FILE

Passes of satellites over a site: when each rises above the elevation mask,
culminates and sets, where to look (azimuth from north through east,
elevation), and whether the pass can be seen (the satellite sunlit while the
Sun is at least 6 degrees below the horizon). Satellites are propagated with
the SGP4/SDP4 model; times are UTC, found to 0.1 ms and shown to the
millisecond.

  ELEMENT-FILE              two-line sets, with or without a name line
                            before each, or OMM records in JSON, XML, CSV or
                            KVN (told by the content)
  --site LAT LON HEIGHT_M   the observer: geodetic latitude and longitude in
                            degrees (north and east positive), height above
                            the WGS-84 ellipsoid in metres
  --start UTC               the window's start: YYYY-MM-DD (0h) or
                            YYYY-MM-DDThh:mm[:ss[.sss]], UTC
  --days N                  the window's length in days (decimals allowed)
  --min-elevation DEG       the elevation mask in degrees (default 0)
  --visible-only            only the passes that can be seen
  --constants 721|72|84     gravity constants: 721 old WGS-72, 72 WGS-72
                            (default), 84 WGS-84
  --mode a|i                operation mode: a afspc (1970-based sidereal
                            time), i improved (IAU-82 sidereal time; default)
  --format text|csv|json    text: a table per satellite (default); csv: one
                            row per pass; json: one document
  --threads N               how many processors to use (default: all)
  --track-step SECONDS      with --format json, the look angles along each
                            pass every SECONDS (for a sky chart)
  -h, --help                print this help and exit
  --version                 print the version and exit

In the text table a rise marked '<' is the window's start (the satellite was
already up), a set marked '>' the window's end (still up) or the last step
before the propagation failed. Sets that cannot be read are named on
standard error and skipped; so are the model's own console lines.

Exit codes:
  0     passes listed (possibly none)
  2     the element-set file does not exist, or is a directory
  3     a path that cannot be followed
  4     too many open files
  5     no permission to read the element-set file
  64    a bad command line (one line on standard error names the option)
  100   a read error, or an OMM file that cannot be read to its end
  101   a write error on standard output
  203   memory ran out

Example: what the ISS does over Paris tonight, seen passes only:
  sgp4passes --site 48.8566 2.3522 35 --start 2026-03-19T18:00 --days 0.5 \
             --min-elevation 10 --visible-only stations.tle
)";

// expected(3) with allow_extra_args(false) takes exactly three values after --site, so the
// positional ELEMENT-FILE is not taken as a fourth. The --version callback throws
// CLI::CallForVersion, which ends the parse.
void DeclareOptions(CLI::App& app, RawOptions& raw) {
  app.set_help_flag("-h,--help");
  app.add_flag_callback("--version",
                        [] { throw CLI::CallForVersion(std::string(SGP4EPHEM_VERSION), 0); });
  app.add_option("--site", raw.site)->expected(3)->allow_extra_args(false);
  app.add_option("--start", raw.start);
  app.add_option("--days", raw.days);
  app.add_option("--min-elevation", raw.min_elevation);
  app.add_flag("--visible-only", raw.visible_only);
  app.add_option("--constants", raw.constants);
  app.add_option("--mode", raw.mode);
  app.add_option("--format", raw.format);
  app.add_option("--threads", raw.threads);
  app.add_option("--track-step", raw.track_step);
  app.add_option("ELEMENT-FILE", raw.file);
}

// Required: the usage error of a required option left out.
void Required(const CLI::App& app, const char* name) {
  // count is the number of times the option was given; zero means it was left out.
  if (app.count(name) == 0)
    throw UsageError{std::string(name) + ": missing; accepted: " + AcceptedBy(kOptions, name)};
}

PassesSettings Settings(const CLI::App& app, const RawOptions& raw) {
  // An option that was not given keeps its PassesSettings default.
  const auto set = [&app](const char* name) { return app.count(name) > 0; };
  Required(app, "--site");
  Required(app, "--start");
  Required(app, "--days");
  // Checked after the three required options, so a bare command reports --site first.
  if (!set("ELEMENT-FILE")) throw UsageError{"ELEMENT-FILE: missing; " + std::string(kEveryOption)};
  PassesSettings s;
  // raw.site holds three strings here: --site was counted above and takes exactly three values.
  // Longitude may be given either from -180 to 180 or from 0 to 360.
  s.site.latitude = Number("--site", raw.site[0], -90.0L, 90.0L);
  s.site.longitude = Number("--site", raw.site[1], -180.0L, 360.0L);
  s.site.height = Number("--site", raw.site[2], kMinHeight, kMaxHeight) / kMetresPerKm;
  // s.start_text keeps the typed form for the report's heading, while s.start holds the Julian
  // date.
  if (!ParseUtc(raw.start, s.start)) Refuse("--start", Quoted(raw.start) + " is not accepted");
  s.start_text = raw.start;
  s.days = Number("--days", raw.days, 0.0L, kMaxDays);
  // Together with Number's inclusive range, the accepted days are (0, 3660].
  if (!(s.days > 0.0L)) Refuse("--days", Quoted(raw.days) + " is not accepted");
  if (set("--min-elevation")) {
    s.min_elevation = Number("--min-elevation", raw.min_elevation, -90.0L, 90.0L);
  }
  s.visible_only = raw.visible_only;
  if (set("--constants")) {
    // Parsed as an integer, so "72.0" is refused.
    std::int64_t choice = 0;
    if (ParseDecimalInteger(raw.constants, choice) != ParseStatus::kOk ||
        (choice != 721 && choice != 72 && choice != 84)) {
      Refuse("--constants", Quoted(raw.constants) + " is not accepted");
    }
    s.constants_choice = static_cast<int>(choice);
    // 721 gives Wgs72Old, 84 gives Wgs84 and 72 gives Wgs72; constants_choice keeps the number as
    // typed.
    s.gravity = choice == 721
                    ? sgp4ephem::Gravity::Wgs72Old
                    : (choice == 84 ? sgp4ephem::Gravity::Wgs84 : sgp4ephem::Gravity::Wgs72);
  }
  if (set("--mode")) {
    // Only the single letters are accepted; "afspc" and "improved" are refused.
    if (raw.mode != "a" && raw.mode != "i") Refuse("--mode", Quoted(raw.mode) + " is not accepted");
    s.mode = raw.mode == "a" ? sgp4ephem::Mode::Afspc : sgp4ephem::Mode::Improved;
  }
  if (set("--format")) {
    if (raw.format == "text") {
      s.format = PassFormat::kText;
    } else if (raw.format == "csv") {
      s.format = PassFormat::kCsv;
    } else if (raw.format == "json") {
      s.format = PassFormat::kJson;
    } else {
      Refuse("--format", Quoted(raw.format) + " is not accepted");
    }
  }
  if (set("--threads")) {
    std::int64_t threads = 0;
    // Above UINT_MAX the count cannot be stored; no machine has that many.
    if (ParseDecimalInteger(raw.threads, threads) != ParseStatus::kOk || threads < 1 ||
        threads > static_cast<std::int64_t>(UINT_MAX)) {
      Refuse("--threads", Quoted(raw.threads) + " is not accepted");
    }
    // The cast keeps the value, since it was checked to lie in [1, UINT_MAX].
    s.threads = static_cast<unsigned>(threads);
  }
  if (set("--track-step")) {
    // The upper bound is the longest window in seconds: 3660 × 86400 = 316,224,000. The format
    // test needs s.format to be set already, so this block must stay after the --format block, or
    // every json run would be refused.
    s.track_step = Number("--track-step", raw.track_step, kMinTrackStep, kMaxDays * 86400.0L);
    if (s.format != PassFormat::kJson) {
      throw UsageError{"--track-step: given without --format json; accepted: " +
                       AcceptedBy(kOptions, "--track-step")};
    }
  }
  s.file = raw.file;
  return s;
}

}  // namespace

bool ParseUtc(const std::string& text_in, long double& julian_date) {
  std::string_view text = text_in;
  // Only one trailing 'Z' is removed; "…ZZ" fails later.
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  std::size_t pos = 0;
  long long year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') ||
      !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') ||
      !ReadDigits(text, pos, 2, day)) {
    return false;
  }
  long double seconds = 0.0L;
  if (pos < text.size()) {
    // The date may be followed only by 'T' or a blank and a time; after this, hh:mm is required.
    if (text[pos] != 'T' && text[pos] != ' ') return false;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, minute)) {
      return false;
    }
    if (pos < text.size()) {
      if (!Expect(text, pos, ':')) return false;
      // The seconds must start with two digits and may carry a fraction: "05" and "05.5" pass,
      // while "5.5" (a '.' second), "055" (no '.' third) and "-5" (a sign) fail.
      const std::string_view rest = text.substr(pos);
      // Two digits, then an optional fraction: no sign, exponent or blank.
      if (rest.size() < 2 || rest.find_first_not_of("0123456789.") != rest.npos || rest[0] == '.' ||
          rest[1] == '.' || (rest.size() > 2 && rest[2] != '.')) {
        return false;
      }
      if (ParseDecimalReal(rest, seconds) != ParseStatus::kOk) return false;
    }
  }
  // Shape alone is not enough: 2025-02-29 fails on DaysInMonth, and 23:59:60 fails because seconds
  // must stay below 60. The fields cannot be negative, since only digits were read.
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month)) ||
      hour > 23 || minute > 59 || !(seconds < 60.0L)) {
    return false;
  }
  // Each cast keeps its value, because every field was range-checked above.
  JulianDate(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
             static_cast<std::int16_t>(day), static_cast<std::int16_t>(hour),
             static_cast<std::int16_t>(minute), seconds, julian_date);
  return true;
}

PassesCommandLine ParsePassesCommandLine(const std::vector<std::string>& args) {
  CLI::App app;
  app.name(kProgramName);
  // raw must outlive ParseArguments, because the options declared on app write into it and the
  // Settings callback reads it.
  RawOptions raw;
  DeclareOptions(app, raw);
  PassesCommandLine result;
  result.action = ParseArguments(
      app, args, kProgramName, kHelp, kOptions, [&] { result.settings = Settings(app, raw); },
      result.text);
  return result;
}

}  // namespace sgp4ephem::detail
