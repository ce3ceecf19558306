// The command line: options that answer the start-up questions give the
// bytes of the dialogue with the same answers, bad command lines stop with
// the usage code before anything is opened, --output-dir, --help and
// --version. Each run is the built program in a scratch directory.
#include "driver/command_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::CrLfLines;
using testing::ProgramRun;
using testing::RunInDir;
using testing::ScratchDir;

using Words = std::vector<std::string>;

// Exit code expected whenever the command line is refused, whether at parsing or once a typed run
// type rules out a given --window.
constexpr int kUsage = 64;

// The start-up and window questions, as the console shows them.
const std::string kModePrompt = " Input obsmode afspc a, improved i ";
const std::string kRunPrompt = " Input type run v, c, m";
const std::string kTimeInputPrompt = "input mfe, epoch (YMDHMS), or dayofyr approach, m,e,d";
const std::string kConstantsPrompt = " Input constants 721 72 84";
// Only the file prompt carries its own CR LF; the other prompts leave the line open, so the
// console's next output continues on it.
const std::string kFilePrompt = "Input infilename \r\n";
const std::string kMinutesPrompt = "input start stop and delta min from epoch ";

// The public sample sets, and after them one whose perigee lies below the
// surface, so that the console has a failed step's line as well as echoes.
std::string RealSets() {
  // The appended set borrows the first line of testing::kPolarLeo and supplies its own second
  // line; the texts are joined as they are, with no line feed added between the data file and that
  // first line.
  return testing::ReadDataFile("sample.tle") + testing::kPolarLeo.line1 + "\n" +
         "2 00900  90.2170  69.6682 3000000 200.0471 222.5878 13.76510242 59057\n";
}

// The same sets with a verification window after column 70 of each second
// line, alternately around the epoch and after it.
std::string RealVerificationSets() {
  // Splits on line feeds and keeps only text that ends in one, so a final line without a line feed
  // would be dropped; RealSets ends each line with one.
  const std::vector<std::string> lines = [] {
    std::vector<std::string> split;
    const std::string sets = RealSets();
    std::size_t start = 0;
    for (std::size_t end; (end = sets.find('\n', start)) != std::string::npos; start = end + 1) {
      split.push_back(sets.substr(start, end - start));
    }
    return split;
  }();
  std::string file;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    file += lines[i];
    // Odd indexes are the second lines of two-line sets; i % 4 picks every other set, e.g. index 1
    // (first set) gets " -1440 1440 7.5", index 3 (second set) gets " 0 4320 20", index 5 the
    // first window again.
    if (i % 2 == 1) file += i % 4 == 1 ? " -1440 1440 7.5" : " 0 4320 20";
    file += "\n";
  }
  return file;
}

// Counts lines ending in a line feed and halves them, so it gives the number of two-line sets; an
// odd count rounds down, and a three-line file gives half its line count instead of its set count.
std::size_t SetCount(const std::string& sets) {
  std::size_t lines = 0;
  for (const char c : sets) lines += c == '\n';
  return lines / 2;
}

// Gives the empty string when times is zero.
std::string Repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// The console text with every occurrence of the given prompts taken out.
std::string WithoutPrompts(std::string console, const Words& prompts) {
  for (const std::string& prompt : prompts) {
    // Each search starts again at the front, so every occurrence goes, including one formed by
    // joining text around an earlier erasure; prompts are taken out in the order listed.
    for (std::size_t at; (at = console.find(prompt)) != std::string::npos;) {
      console.erase(at, prompt.size());
    }
  }
  return console;
}

std::size_t BareLineFeeds(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A line feed at the very start counts as bare; e.g. "a\r\nb\n" gives 1.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++count;
  }
  return count;
}

// The files of a scratch directory other than the test's own (dot files and
// the element-set file).
std::vector<std::string> FilesMade(const ScratchDir& dir) {
  std::vector<std::string> made;
  // Recursive, so files inside a created output directory are listed too, and so is the
  // directory's own name; an empty list therefore means no file and no directory was made.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.' && name != "sets.tle") made.push_back(name);
  }
  return made;
}

struct SameAnswers {
  // The label SCOPED_TRACE shows for the case.
  const char* what;
  // Element-set text written as sets.tle into both scratch directories.
  std::string sets;
  std::string dialogue;  // every answer typed
  Words options;         // some or all answers as options
  std::string typed;     // the answers still typed in the option run
  Words not_asked;       // the prompts the option run does not write
  // The output file whose bytes must match between the two runs.
  const char* ephemeris_file;
};

TEST(CommandLine, OptionsGiveTheBytesOfTheDialogueWithTheSameAnswers) {
  const std::string sets = RealSets();
  const std::string verification = RealVerificationSets();
  const std::size_t count = SetCount(sets);
  const Words all_start_up = {kModePrompt, kRunPrompt, kConstantsPrompt, kFilePrompt};
  const Words manual_start_up = {kModePrompt, kRunPrompt, kTimeInputPrompt, kConstantsPrompt,
                                 kFilePrompt};
  // Per satellite: a start and a stop date, each as year month day hour minute second, then a
  // third number, all typed once per set.
  const std::string dates = "2026 3 19 0 0 0\n2026 3 19 12 0 0\n45\n";
  // In each case the option words and the still-typed answers carry the same answers as the full
  // dialogue. The --threads case shows the thread count does not change the output bytes. In the
  // "--window, the run type asked" case the window implies time input m, so only mode and run type
  // are typed and neither the time-input prompt nor any per-set minutes prompt is written.
  const SameAnswers cases[] = {
      {"catalogue",
       sets,
       "i\nc\n72\nsets.tle\n",
       {"--mode", "i", "--run", "c", "--constants", "72", "sets.tle"},
       "",
       all_start_up,
       "ephmall.out"},
      {"catalogue, afspc mode, WGS-84, file after --",
       sets,
       "a\nc\n84\nsets.tle\n",
       {"--constants", "84", "--run", "c", "--mode", "a", "--", "sets.tle"},
       "",
       all_start_up,
       "ephmall.out"},
      {"three-line catalogue",
       testing::ReadDataFile("sample-3le.txt"),
       "i\nc\n721\nsets.tle\n",
       {"--mode=i", "--run=c", "--constants=721", "sets.tle"},
       "",
       all_start_up,
       "ephmall.out"},
      {"verification",
       verification,
       "i\nv\n721\nsets.tle\n",
       {"--mode", "i", "--run", "v", "--constants", "721", "sets.tle"},
       "",
       all_start_up,
       "ephmver.out"},
      {"manual, --window",
       sets,
       "a\nm\nm\n72\nsets.tle\n" + Repeated("-30.7 1000.3 13.7\n", count),
       {"--mode", "a", "--run", "m", "--window", "-30.7", "1000.3", "13.7", "--constants", "72",
        "sets.tle"},
       "",
       {kModePrompt, kRunPrompt, kTimeInputPrompt, kConstantsPrompt, kFilePrompt, kMinutesPrompt},
       "ephm.out"},
      {"manual run type V, --window with --time-input m, --threads",
       sets,
       "i\nV\nm\n84\nsets.tle\n" + Repeated("0 720 1e1\n", count),
       {"--time-input", "m", "--window", "0", "720", "1e1", "--run", "V", "--mode", "i",
        "--constants", "84", "--threads", "3", "sets.tle"},
       "",
       {kModePrompt, kRunPrompt, kTimeInputPrompt, kConstantsPrompt, kFilePrompt, kMinutesPrompt},
       "ephm.out"},
      {"manual, dates typed for each satellite",
       sets,
       "i\nm\ne\n84\nsets.tle\n" + Repeated(dates, count),
       {"--mode", "i", "--run", "m", "--time-input", "e", "--constants", "84", "sets.tle"},
       Repeated(dates, count),
       manual_start_up,
       "ephm.out"},
      {"run type and file given, the rest asked",
       sets,
       "a\nc\n84\nsets.tle\n",
       {"sets.tle", "--run", "c"},
       "a\n84\n",
       {kRunPrompt, kFilePrompt},
       "ephmall.out"},
      {"--window, the run type asked",
       sets,
       "i\nm\nm\n72\nsets.tle\n" + Repeated("0 100 30\n", count),
       {"--window", "0", "100", "30", "--constants", "72", "sets.tle"},
       "i\nm\n",
       {kTimeInputPrompt, kConstantsPrompt, kFilePrompt, kMinutesPrompt},
       "ephm.out"},
  };
  for (const SameAnswers& c : cases) {
    SCOPED_TRACE(c.what);
    // Separate directories so the two runs cannot overwrite or read each other's output.
    ScratchDir by_dialogue, by_options;
    by_dialogue.Write("sets.tle", c.sets);
    by_options.Write("sets.tle", c.sets);
    // The dialogue run gets no arguments; every answer comes from standard input.
    const ProgramRun dialogue = RunInDir(by_dialogue, c.dialogue);
    const ProgramRun options = RunInDir(by_options, c.typed, c.options);
    ASSERT_EQ(dialogue.exit_code, 0) << dialogue.errors;
    ASSERT_EQ(options.exit_code, 0) << options.errors;
    EXPECT_EQ(options.errors, "");
    const std::string ephemeris = by_dialogue.Read(c.ephemeris_file);
    // More than two lines per set, so that two empty or nearly empty outputs cannot pass the
    // comparison below.
    ASSERT_GT(CrLfLines(ephemeris).size(), 2 * SetCount(c.sets));
    EXPECT_EQ(by_options.Read(c.ephemeris_file), ephemeris);
    EXPECT_TRUE(by_options.Exists("ephm.dbg"));
    // Apart from the prompts it skips, the option run writes the same console bytes: echoes and
    // error lines match the dialogue's exactly.
    EXPECT_EQ(options.console, WithoutPrompts(dialogue.console, c.not_asked));
    // The prompts and every other line the option run writes end in CR LF.
    EXPECT_EQ(BareLineFeeds(options.console), 0u) << options.console;
  }
}

TEST(CommandLine, EveryAnswerGivenLeavesOnlyEchoesAndErrorLines) {
  ScratchDir dir;
  dir.Write("sets.tle", RealSets());
  // Every start-up question and the window are answered by options and standard input is empty, so
  // any prompt written would show in the console.
  const ProgramRun run = RunInDir(dir, "",
                                  {"--mode", "i", "--run", "m", "--window", "0", "1440", "60",
                                   "--constants", "72", "sets.tle"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::vector<std::string> lines = CrLfLines(run.console);
  // Eight echo lines, one per set, and the failed step's line last.
  ASSERT_EQ(lines.size(), 9u) << run.console;
  // The sunk set's step fails; its time is the model's business here.
  EXPECT_TRUE(std::regex_match(
      lines.back(), std::regex(R"(\*\*\* Error: t:= [ -]\d\.\d{14}E[+-]\d{4}\*\*\* code =   6)")))
      << lines.back();
  // With the error line removed, the rest must be the echoes in file order.
  lines.pop_back();
  const std::vector<std::string> echoes = {"   900", "  2826", " 45756", " 43229",
                                           " 26857", " 19548", " 14129", "   900"};
  EXPECT_EQ(lines, echoes);
}

TEST(CommandLine, ConsoleLinesEndWithCrLf) {
  // Echoes, a failed step's line and a refused window's line, in a run
  // asked at the console: nothing but the prompts lacks its CR LF.
  ScratchDir dir;
  dir.Write("sets.tle", RealSets());
  const std::size_t count = SetCount(RealSets());
  // The first set's window has a zero step, which the program refuses with a "never reaches" line;
  // the remaining sets each get a full day in hourly steps.
  const ProgramRun run =
      RunInDir(dir, "i\nm\nm\n72\nsets.tle\n0 10 0\n" + Repeated("0 1440 60\n", count - 1));
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.console.find("never reaches"), std::string::npos);
  EXPECT_NE(run.console.find("*** code =   6\r\n"), std::string::npos);
  EXPECT_EQ(BareLineFeeds(run.console), 0u) << run.console;
  const std::string without_prompts = WithoutPrompts(
      run.console,
      {kModePrompt, kRunPrompt, kTimeInputPrompt, kConstantsPrompt, kFilePrompt, kMinutesPrompt});
  // Without the prompts the console ends on CR LF, so the last line the program writes is
  // complete.
  EXPECT_EQ(without_prompts.substr(without_prompts.size() - 2), "\r\n");
  // An echo per set, the refused window and the failed step.
  EXPECT_EQ(CrLfLines(without_prompts).size(), count + 2);
}

struct BadCommandLine {
  Words arguments;
  // Text the error report must contain, which need not be the argument as typed (e.g. "--fo?o").
  const char* names;     // the option the report names
  const char* accepted;  // and what it says the option accepts
};

TEST(CommandLine, BadOptionsStopWithTheUsageCodeBeforeAnyFileIsOpened) {
  const Words window = {"--window", "0", "10", "1"};
  // Appends a complete, valid window, so that the refusal comes from the combination and not from
  // the window's own numbers.
  const auto with_window = [&window](Words more) {
    more.insert(more.end(), window.begin(), window.end());
    return more;
  };
  // Among the cases: a repeated option is refused even when each value is valid, "1,5" is not a
  // decimal number, "1e99999" is out of range, and a window followed by another option is refused
  // because the option takes the place of its third number.
  const BadCommandLine cases[] = {
      {{"--foo"}, "--foo", "--mode, --run, --time-input, --window"},
      {{"-x"}, "-x", "--mode, --run, --time-input, --window"},
      {{"more.tle"}, "more.tle", "at most one ELEMENT-FILE"},
      {{"--constants", "73"}, "--constants", "721, 72 or 84"},
      {{"--constants", "72.0"}, "--constants", "721, 72 or 84"},
      {{"--constants"}, "--constants", "721, 72 or 84"},
      {{"--mode", "x"}, "--mode", "a (afspc) or i (improved)"},
      {{"--mode", "ai"}, "--mode", "a (afspc) or i (improved)"},
      {{"--mode", "a", "--mode", "i"}, "--mode", "a (afspc) or i (improved)"},
      {{"--run", ""}, "--run", "one character"},
      {{"--run", "vc"}, "--run", "one character"},
      {{"--time-input", "x"}, "--time-input", "m (minutes from epoch), e (dates) or d"},
      {{"--window", "0", "10"}, "--window", "three decimal numbers"},
      {{"--window", "0", "10", "--constants", "72"}, "--window", "three decimal numbers"},
      {{"--window", "0", "x", "10"}, "--window", "three decimal numbers"},
      {{"--window", "0", "10", "1,5"}, "--window", "three decimal numbers"},
      {{"--window", "0", "1e99999", "10"}, "--window", "three decimal numbers"},
      {with_window({"--time-input", "e"}), "--window", "time input m"},
      {with_window({"--time-input", "d"}), "--window", "time input m"},
      {with_window({"--run", "v"}), "--window", "manual run"},
      {with_window({"--run", "c"}), "--window", "manual run"},
      {with_window({"--run", "C"}), "--window", "manual run"},
      {{"--threads", "0"}, "--threads", "1 or more"},
      {{"--threads", "-2"}, "--threads", "1 or more"},
      {{"--threads", "1.5"}, "--threads", "1 or more"},
      {{"--threads", "many"}, "--threads", "1 or more"},
      {{"--threads", "99999999999999"}, "--threads", "1 or more"},
      {{"--output-dir", ""}, "--output-dir", "a directory name"},
      {{"--output-dir"}, "--output-dir", "a directory name"},
      // A line end or a terminal escape in an argument is shown as '?'.
      {{"--fo\no"}, "--fo?o", "--mode, --run, --time-input, --window"},
      {{"--mode", "\x1b[2J"}, "\"?[2J\"", "a (afspc) or i (improved)"},
  };
  for (const BadCommandLine& c : cases) {
    // An element-set file that exists: still nothing is opened.
    Words arguments = {"sets.tle"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    // Brackets around each word keep empty arguments and whitespace visible in the trace.
    for (const std::string& word : arguments) shown += " [" + word + "]";
    SCOPED_TRACE(shown);
    ScratchDir dir;
    dir.Write("sets.tle", RealSets());
    // A complete dialogue is typed as well, so only the refusal itself keeps the console empty and
    // the directory unchanged.
    const ProgramRun run = RunInDir(dir, "i\nc\n72\nsets.tle\n", arguments);
    EXPECT_EQ(run.exit_code, kUsage);
    EXPECT_EQ(run.console, "");
    ASSERT_EQ(run.errors.rfind("sgp4ephem: ", 0), 0u) << run.errors;
    // The report is a single line: its only line feed is its last byte.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    // A terminal escape given in an argument never reaches the report as raw ESC.
    EXPECT_EQ(run.errors.find('\x1b'), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.names), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.accepted), std::string::npos) << run.errors;
    // Neither an output file nor a directory is created.
    EXPECT_EQ(FilesMade(dir), std::vector<std::string>{});
  }
}

TEST(CommandLine, WindowForARunTypeAnsweredAtTheConsoleThatTakesNone) {
  // The run type is known only once answered: the run stops there, before
  // the next question and before any file.
  for (const char* run_type : {"v", "c", "C"}) {
    SCOPED_TRACE(run_type);
    ScratchDir dir;
    dir.Write("sets.tle", RealSets());
    // The window comes as an option while the run type is typed, so the conflict can only be found
    // after the second answer.
    const ProgramRun run = RunInDir(dir, std::string("i\n") + run_type + "\n72\nsets.tle\n",
                                    {"--window", "0", "10", "1"});
    EXPECT_EQ(run.exit_code, kUsage);
    // Exactly the mode and run-type prompts: the constants question is never asked.
    EXPECT_EQ(run.console, kModePrompt + kRunPrompt);
    EXPECT_EQ(run.errors.rfind(
                  "sgp4ephem: --window: not with run type '" + std::string(run_type) + "'", 0),
              0u)
        << run.errors;
    EXPECT_EQ(FilesMade(dir), std::vector<std::string>{});
  }
}

TEST(CommandLine, OutputDirectoryIsCreatedAndHoldsBothFiles) {
  ScratchDir dir;
  dir.Write("sets.tle", RealSets());
  const ProgramRun reference = RunInDir(dir, "i\nc\n72\nsets.tle\n");
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  const std::string expected = dir.Read("ephmall.out");

  ScratchDir other;
  other.Write("sets.tle", RealSets());
  // The file is named as an argument, so only three answers are typed, and the two-level directory
  // runs/first does not exist yet.
  const ProgramRun run = RunInDir(other, "i\nc\n72\n", {"--output-dir", "runs/first", "sets.tle"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(other.Read("runs/first/ephmall.out"), expected);
  EXPECT_TRUE(other.Exists("runs/first/ephm.dbg"));
  // Nothing is written to the working directory when an output directory is given.
  EXPECT_FALSE(other.Exists("ephmall.out"));
  EXPECT_FALSE(other.Exists("ephm.dbg"));

  // An existing directory is used as it is.
  const ProgramRun again = RunInDir(other, "i\nc\n72\nsets.tle\n", {"--output-dir", "runs/first"});
  ASSERT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(other.Read("runs/first/ephmall.out"), expected);
}

struct FailedRun {
  const char* what;
  Words arguments;
  int exit_code;
};

TEST(CommandLine, RunTimeErrorsOfFilesNamedOnTheCommandLine) {
  const FailedRun cases[] = {
      // The element-set file is opened first: nothing is created for a
      // missing one, not even the output directory.
      {"missing element-set file", {"missing.tle"}, 2},
      {"missing element-set file and an output directory",
       {"--output-dir", "out", "missing.tle"},
       2},
      {"an output directory in the way of a file", {"--output-dir", "sets.tle/out", "sets.tle"}, 3},
      {"an output directory that is a file", {"--output-dir", "sets.tle", "sets.tle"}, 3},
  };
  for (const FailedRun& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("sets.tle", RealSets());
    // Mode, run type and constants as options with empty standard input, so the run needs no
    // answers and any failure comes from the files.
    Words arguments = {"--mode", "i", "--run", "c", "--constants", "72"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run = RunInDir(dir, "", arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    // Each code has its own prefix: 2 for the element-set file, 3 for the output directory.
    EXPECT_EQ(run.errors.rfind("Runtime error " + std::to_string(c.exit_code) + ": ", 0), 0u)
        << run.errors;
    // In the last two cases the directory cannot be made under, or in place of, the existing file,
    // and nothing else is left behind.
    EXPECT_EQ(FilesMade(dir), std::vector<std::string>{});
  }
}

TEST(CommandLine, HelpListsEveryOptionTheFilesAndTheExitCodes) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    ScratchDir dir;
    // No answers: help reads nothing, asks nothing and makes no file.
    const ProgramRun run = RunInDir(dir, "", {"--mode", "i", flag});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    // The usage line ends in a bare line feed, unlike the dialogue's CR LF lines.
    EXPECT_EQ(run.console.rfind("Usage: sgp4ephem [OPTIONS] [ELEMENT-FILE]\n", 0), 0u);
    // Each exit code is matched at the start of a line indented two blanks and followed by a
    // blank, so "\n  2 " cannot match inside "\n  201 ".
    for (const char* text : {"ELEMENT-FILE",
                             "--mode a|i",
                             "--run v|c|m",
                             "--time-input m|e|d",
                             "--window START STOP STEP",
                             "--constants 721|72|84",
                             "--output-dir DIR",
                             "--threads N",
                             "--help",
                             "--version",
                             "ephmver.out",
                             "ephmall.out",
                             "ephm.out",
                             "ephm.dbg",
                             "\n  0 ",
                             "\n  2 ",
                             "\n  3 ",
                             "\n  4 ",
                             "\n  5 ",
                             "\n  64 ",
                             "\n  100 ",
                             "\n  101 ",
                             "\n  106 ",
                             "\n  201 ",
                             "\n  203 ",
                             "\n  217 "}) {
      EXPECT_NE(run.console.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(FilesMade(dir), std::vector<std::string>{});
  }
}

TEST(CommandLine, ValuesAreKeptAsGiven) {
  // Parsed directly, without starting the program; spaces inside a path or file name stay part of
  // the value.
  const CommandLine parsed = ParseCommandLine(
      {"--threads", "3", "--output-dir", "runs/a b", "--window", "-30.7", "1000.3", "1.37e1",
       "--mode", "a", "--run", "V", "--constants", "721", "dir/sets file.tle"});
  // On failure the parser's text is shown.
  ASSERT_EQ(parsed.action, CommandLine::Action::kRun) << parsed.text;
  const GivenSettings& given = parsed.given;
  EXPECT_EQ(given.threads, 3u);
  EXPECT_EQ(given.output_dir, "runs/a b");
  EXPECT_EQ(given.obsmode, 'a');
  EXPECT_EQ(given.run_type, 'V');
  EXPECT_EQ(given.time_input, std::nullopt);  // the window's 'm' is the dialogue's to fill in
  EXPECT_EQ(given.constants_choice, 721);
  EXPECT_EQ(given.infilename, "dir/sets file.tle");
  // The window's numbers are the 80-bit values the window question reads.
  std::istringstream typed("-30.7 1000.3 1.37e1\n");
  std::ostringstream prompts;
  ConsoleInput console{&typed, &prompts};
  ASSERT_TRUE(given.window.has_value());
  EXPECT_EQ(given.window->start, ReadReal(console, "start"));
  EXPECT_EQ(given.window->stop, ReadReal(console, "stop"));
  EXPECT_EQ(given.window->step, ReadReal(console, "step"));

  // Nothing given: every question is asked, threads and directory default.
  const CommandLine none = ParseCommandLine({});
  EXPECT_EQ(none.action, CommandLine::Action::kRun);
  EXPECT_FALSE(none.given.obsmode || none.given.run_type || none.given.time_input ||
               none.given.constants_choice || none.given.infilename || none.given.window);
  // Zero threads and an empty directory mean neither option was given.
  EXPECT_EQ(none.given.threads, 0u);
  EXPECT_EQ(none.given.output_dir, "");
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  ScratchDir dir;
  const ProgramRun run = RunInDir(dir, "", {"--version"});
  EXPECT_EQ(run.exit_code, 0);
  // The macro is joined to the literal, so SGP4_PROJECT_VERSION must expand to a string literal;
  // the line ends in a bare line feed.
  EXPECT_EQ(run.console, "sgp4ephem " SGP4_PROJECT_VERSION "\n");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace sgp4ephem::detail
