/*
 * Turns the program's arguments into the settings of a run, or into help, version or a one-line
 * usage error. ParseCommandLine declares the options on a CLI11 app, and each option writes its
 * text into a RawOptions. ParseArguments then parses the arguments and calls Given, which checks
 * every option that was given and fills a GivenSettings; a refused value throws UsageError through
 * Refuse. RunCommandLine acts on the outcome: it prints help or version text to out, writes a
 * usage line to err and returns kExitUsage, or hands the settings to RunProgram. The app keeps
 * references into raw, so raw must outlive the parse and the call to Given.
 */
#include "driver/command_line.hpp"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "driver/command_line_parse.hpp"
#include "driver/ephemeris_pipeline.hpp"
#include "driver/program.hpp"
#include "sgp4ephem/version.hpp"
#include "text/io_error.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

// Used as the app's name, as the word before the version, and as the prefix of every usage line on
// err.
constexpr const char* kProgramName = "sgp4ephem";

// What each option accepts, as its usage errors and the help text say it.
constexpr OptionValues kAccepted[] = {
    {"--mode", "a (afspc) or i (improved)"},
    {"--run", "one character: v (verification), c (catalogue), m or any other (manual)"},
    {"--time-input", "m (minutes from epoch), e (dates) or d (year and day of the year)"},
    {"--window", "three decimal numbers START STOP STEP, in minutes from each epoch"},
    {"--constants", "721, 72 or 84"},
    {"--output-dir", "a directory name, not empty"},
    {"--threads", "a whole number, 1 or more"},
};

// Added to a refusal that names no option in kAccepted, such as an unknown option or an extra
// argument (see RefusedLine).
constexpr const char* kEveryOption =
    "the options are --mode, --run, --time-input, --window, --constants, --output-dir, "
    "--threads, --help and --version, followed by at most one ELEMENT-FILE";

// Shared by Refuse and by ParseArguments, so option checks here and library refusals report what
// an option accepts in the same words.
constexpr OptionTable kOptions{kAccepted, kEveryOption};

// The usage error of option: its value, why it is refused, what it accepts.
[[noreturn]] void Refuse(std::string_view option, const std::string& problem) {
  // RefuseOption always throws, which is what makes the [[noreturn]] hold.
  RefuseOption(kOptions, option, problem);
}

// OneOf
// Returned: value's one character when it is one of accepted (any single
//           character when accepted is empty).
char OneOf(std::string_view option, const std::string& value, std::string_view accepted) {
  // A value is refused when it is not exactly one character, so an empty value is refused too. For
  // example, with accepted "ai", "ab" fails the size test and "x" fails the find; with accepted
  // "", any single character passes.
  if (value.size() != 1 || (!accepted.empty() && accepted.find(value[0]) == accepted.npos)) {
    Refuse(option, Quoted(value) + " is not accepted");
  }
  return value[0];
}

// The value is read into a 64-bit integer before the comparison, so a value too large for int16 is
// still refused as not accepted. The cast below cannot lose anything, because 721 is the largest
// value that passes.
std::int16_t ConstantsChoice(const std::string& value) {
  std::int64_t choice = 0;
  if (ParseDecimalInteger(value, choice) != ParseStatus::kOk ||
      (choice != 721 && choice != 72 && choice != 84)) {
    Refuse("--constants", Quoted(value) + " is not accepted");
  }
  return static_cast<std::int16_t>(choice);
}

// The window's numbers are read as the window question reads them, so that
// an option run and a dialogue run with the same numbers agree to the bit.
RunWindow Window(const std::vector<std::string>& values) {
  // values always holds exactly three strings, because the option is declared with expected(3) and
  // this is called only when --window was given.
  long double numbers[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    // The check stops at the first value that does not parse, and only that value is quoted in the
    // error.
    if (ParseDecimalReal(values[i], numbers[i]) != ParseStatus::kOk) {
      Refuse("--window", Quoted(values[i]) + " is not a decimal number in range");
    }
  }
  return RunWindow{numbers[0], numbers[1], numbers[2]};
}

// Accepts 1 to UINT_MAX: "0" and "-3" are refused. A count above kMaxThreads passes this check and
// is reported later in RunCommandLine.
unsigned Threads(const std::string& value) {
  std::int64_t threads = 0;
  // Above UINT_MAX the count cannot be stored; no machine has that many.
  if (ParseDecimalInteger(value, threads) != ParseStatus::kOk || threads < 1 ||
      threads > static_cast<std::int64_t>(UINT_MAX)) {
    Refuse("--threads", Quoted(value) + " is not accepted");
  }
  return static_cast<unsigned>(threads);
}

// Everything the options hold as typed, before it is checked.
struct RawOptions {
  // Whether an option was given is read from app.count, not from these strings, because an empty
  // string can be typed as a value (for example --output-dir "").
  std::string mode, run, time_input, constants, output_dir, threads, infilename;
  std::vector<std::string> window;
};

// The text of --help. Every option declared in DeclareOptions is listed
// here, with its values.
constexpr const char* kHelp = R"(Usage: sgp4ephem [OPTIONS] [ELEMENT-FILE]

Satellite ephemerides from element sets with the SGP4/SDP4 model.
Each option answers one of the start-up questions, which is then not asked;
the questions left are asked on the console, in their usual order. With no
arguments every question is asked.

  ELEMENT-FILE              the element-set file: two-line sets, with or
                            without a name line before each, or OMM records
                            in JSON, XML, CSV or KVN (told by the content)
  --mode a|i                operation mode: a afspc (1970-based sidereal
                            time), i improved (IAU-82 sidereal time)
  --run v|c|m               run type: v verification (the window of each set
                            follows column 70 of its second line), c catalogue
                            (-1440 to 1440 minutes from each epoch, every 10),
                            m manual (a window per satellite); any other
                            single character runs as at the question
  --time-input m|e|d        how the windows of a manual run are typed:
                            m minutes from epoch, e dates (y m d h m s),
                            d year and day of the year
  --window START STOP STEP  the window of every satellite of a manual run, in
                            minutes from each epoch (three decimal numbers);
                            no window is asked. Implies --time-input m; refused
                            with --time-input e or d and with run type v, c
                            or C (also when the run type is answered at the
                            console)
  --constants 721|72|84     gravity constants: 721 old WGS-72, 72 WGS-72,
                            84 WGS-84
  --output-dir DIR          where the ephemeris file and ephm.dbg go, created
                            if missing (default: the current directory)
  --threads N               how many processors the run may use, 1 or more
                            (default: as many as it may use; at most 256)
  -h, --help                print this help and exit
  --version                 print the version and exit

Files written, in DIR or else the current directory:
  ephmver.out   the ephemeris of a verification run (run type v)
  ephmall.out   the ephemeris of a catalogue run (run type c)
  ephm.out      the ephemeris of any other run type
  ephm.dbg      created empty
Their lines, and the console lines of a run, end with CR LF.

Exit codes:
  0     a normal run, --help, --version
  2     the element-set file does not exist, or is a directory
  3     a path that cannot be followed (a file used as a directory, a name
        too long)
  4     too many open files
  5     no permission to read the element-set file, or to create an output
        file or directory
  64    a bad command line: an unknown option, a missing, extra or bad value
        (one line on standard error names the option and what it accepts;
        nothing is opened or created)
  100   a read error, or standard input ended where an answer was due
  101   a write error on an output file or the console (disk full, console
        closed)
  106   an answer or verification window value that is not a decimal number
  201   a number outside what its question accepts (constants other than
        721, 72 and 84, an integer outside -32768 to 32767)
  203   memory ran out
  217   any other failure of the run-time library

Example: a catalogue run over sets.tle, WGS-72 constants, the files in out/:
  sgp4ephem --mode i --run c --constants 72 --output-dir out sets.tle
)";

// Declares the options on app, each writing its text into raw.
void DeclareOptions(CLI::App& app, RawOptions& raw) {
  // CLI11 throws CallForHelp for these flags, and ParseArguments answers it with kHelp.
  app.set_help_flag("-h,--help");
  // Throwing here ends the parse. ParseArguments builds the printed line itself from the program
  // name and the version, not from this exception.
  app.add_flag_callback("--version",
                        [] { throw CLI::CallForVersion(std::string(SGP4EPHEM_VERSION), 0); });
  app.add_option("--mode", raw.mode);
  app.add_option("--run", raw.run);
  app.add_option("--time-input", raw.time_input);
  // Exactly three values: an element-set file after them is not taken in.
  app.add_option("--window", raw.window)->expected(3)->allow_extra_args(false);
  app.add_option("--constants", raw.constants);
  app.add_option("--output-dir", raw.output_dir);
  app.add_option("--threads", raw.threads);
  // The one positional argument. A second one is an extra argument, which CLI11 refuses as a
  // ParseError.
  app.add_option("ELEMENT-FILE", raw.infilename);
}

// Given
// Returned: the checked settings of the options given in app.
GivenSettings Given(const CLI::App& app, const RawOptions& raw) {
  // Counts rather than values decide which settings are filled in; any optional left empty means
  // the question is asked.
  const auto set = [&app](const char* name) { return app.count(name) > 0; };
  GivenSettings given;
  if (set("--mode")) given.obsmode = OneOf("--mode", raw.mode, "ai");
  // An empty accepted set lets any single character through as the run type; RulesOfRunType
  // decides what it means.
  if (set("--run")) given.run_type = OneOf("--run", raw.run, "");
  if (set("--time-input")) given.time_input = OneOf("--time-input", raw.time_input, "med");
  if (set("--window")) {
    given.window = Window(raw.window);
    // This relies on --time-input being settled above. For example, "--time-input e --window 0 10
    // 1" throws "--window: given with --time-input e; ...".
    if (given.time_input && *given.time_input != 'm') {
      throw UsageError{std::string("--window: given with --time-input ") + *given.time_input +
                       "; accepted only with time input m, its numbers being minutes from "
                       "each epoch"};
    }
    // Checked here only when --run was given. Otherwise RunDialogue makes the same check once the
    // run type is answered at the console.
    if (given.run_type) {
      const std::string conflict = WindowConflict(*given.run_type);
      if (!conflict.empty()) throw UsageError{conflict};
    }
  }
  if (set("--constants")) given.constants_choice = ConstantsChoice(raw.constants);
  if (set("ELEMENT-FILE")) given.infilename = raw.infilename;
  if (set("--output-dir")) {
    // Refused because an empty output_dir already means the current directory in the settings.
    if (raw.output_dir.empty()) Refuse("--output-dir", "an empty name is not accepted");
    given.output_dir = raw.output_dir;
  }
  // Only 1 or more gets here; 0 in GivenSettings means no --threads was given.
  if (set("--threads")) given.threads = Threads(raw.threads);
  return given;
}

}  // namespace

// app and raw are locals. The settle lambda captures them by reference and runs inside
// ParseArguments, while both are still alive.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App app;
  app.name(kProgramName);
  RawOptions raw;
  DeclareOptions(app, raw);
  CommandLine result;
  // result.given is filled only when the arguments parse and Given returns; any other action
  // leaves it default.
  result.action = ParseArguments(
      app, args, kProgramName, kHelp, kOptions, [&] { result.given = Given(app, raw); },
      result.text);
  return result;
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  const CommandLine command_line = ParseCommandLine(args);
  switch (command_line.action) {
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion:
      // The flush makes a failed write show in out's state before the exit code is chosen.
      out << command_line.text << std::flush;
      if (out) return 0;
      // The code of the write error is also the exit code, 101 as the help text lists it.
      err << RunTimeErrorLine(IoError{kIoWriteFailed, "cannot write to the console"}) << '\n';
      return kIoWriteFailed;
    case CommandLine::Action::kUsageError:
      // text has already been passed through OneLine, so the report is one line however the
      // argument was typed.
      err << kProgramName << ": " << command_line.text << '\n' << std::flush;
      return kExitUsage;
    case CommandLine::Action::kRun: break;
  }
  // A warning only. The run continues, and the count is passed to RunProgram unchanged.
  if (command_line.given.threads > kMaxThreads) {
    err << kProgramName << ": --threads " << command_line.given.threads << ": a run uses at most "
        << kMaxThreads << " threads; " << kMaxThreads << " are used" << '\n'
        << std::flush;
  }
  return RunProgram(command_line.given, in, out, err);
}

}  // namespace sgp4ephem::detail
