// Files as they come off the web, and machines that say no. Each case is a
// row of a table: the input, what the console (and standard error) show,
// and the ephemeris written: never numbers that belong to no satellite,
// never a set dropped without a word, never an abort.
//
// The expected ephemeris is spelled out as that of a clean file holding the
// sets that must run (the program's own output for it, byte for byte), plus
// any line written in full.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program_test_support.hpp"
#include "test_support.hpp"

namespace sgp4ephem::detail {
namespace {

using testing::ConsoleAfterDialogue;
using testing::ProgramRun;
using testing::RunInDir;
using testing::ScratchDir;

const std::string kLeo1 = testing::kPolarLeo.line1;
const std::string kLeo2 = testing::kPolarLeo.line2;
const std::string kGeo1 = testing::kGeostationary.line1;
const std::string kGeo2 = testing::kGeostationary.line2;
const std::string kLeo = kLeo1 + "\n" + kLeo2 + "\n";
const std::string kGeo = kGeo1 + "\n" + kGeo2 + "\n";

// The answers of a catalogue run (improved mode, WGS-72) over "sets.in".
constexpr const char* kCatalogueAnswers = "i\nc\n72\nsets.in\n";

// The epoch line of a set whose step at the epoch fails: no state.
const std::string kZeroEpochLine =
    "       0.00000000       0.00000000       0.00000000       0.00000000   0.000000000    "
    "0.000000000    0.000000000\r\n";

// The console line of a step at the epoch that fails with code.
std::string EpochErrorLine(int code) {
  return "*** Error: t:=  0.00000000000000E+0000*** code =   " + std::to_string(code) + "\r\n";
}

// The report of a file that gives no element set at all.
const std::string kNothingReadable =
    "sgp4ephem: the element-set file \"sets.in\" holds no element set that could be read\n";

// EphemerisOf
// Given:    clean, a two-line file of well-formed sets.
// Returned: the ephemeris a catalogue run writes for it (run once per
//           file, then kept).
std::string EphemerisOf(const std::string& clean) {
  static std::map<std::string, std::string> known;
  const auto found = known.find(clean);
  if (found != known.end()) return found->second;
  ScratchDir dir;
  dir.Write("sets.in", clean);
  EXPECT_EQ(RunInDir(dir, kCatalogueAnswers).exit_code, 0);
  return known[clean] = dir.Read("ephmall.out");
}

// Every line end of text replaced by line_end.
std::string WithLineEnds(const std::string& text, const std::string& line_end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? line_end : std::string(1, c);
  return out;
}

// line with the columns from first_column (from 1) replaced by field.
std::string WithField(std::string line, std::size_t first_column, const std::string& field) {
  line.replace(first_column - 1, field.size(), field);
  return line;
}

// ---- OMM texts of the two sets, in each form ----

struct Keyword {
  const char* name;
  const char* value;
};

// The polar LEO and the geostationary set with the digits of their two-line
// sets: they give the two-line sets' ephemerides byte for byte.
const std::vector<Keyword> kLeoKeywords = {
    {"NORAD_CAT_ID", "900"},           {"EPOCH", "2026-03-19T06:00:50.156064"},
    {"MEAN_MOTION", "13.76510242"},    {"ECCENTRICITY", "0.0024457"},
    {"INCLINATION", "90.2170"},        {"RA_OF_ASC_NODE", "69.6682"},
    {"ARG_OF_PERICENTER", "200.0471"}, {"MEAN_ANOMALY", "222.5878"},
    {"BSTAR", "0.00058848"},           {"MEAN_MOTION_DOT", "0.00000586"},
    {"MEAN_MOTION_DDOT", "0"},
};
const std::vector<Keyword> kGeoKeywords = {
    {"NORAD_CAT_ID", "19548"},
    {"EPOCH", "2026-03-19T01:14:01.799808"},
    {"MEAN_MOTION", "1.00272995"},
    {"ECCENTRICITY", "0.0042295"},
    {"INCLINATION", "12.6702"},
    {"RA_OF_ASC_NODE", "341.5915"},
    {"ARG_OF_PERICENTER", "354.0796"},
    {"MEAN_ANOMALY", "170.5695"},
    {"BSTAR", "0"},
    {"MEAN_MOTION_DOT", "-0.00000293"},
    {"MEAN_MOTION_DDOT", "0"},
};

// keywords with name's value replaced (value nullptr: name left out), or a
// keyword added at the end.
std::vector<Keyword> With(std::vector<Keyword> keywords, const char* name, const char* value) {
  for (auto it = keywords.begin(); it != keywords.end(); ++it) {
    if (std::string(it->name) != name) continue;
    if (value == nullptr) {
      keywords.erase(it);
    } else {
      it->value = value;
    }
    return keywords;
  }
  keywords.push_back({name, value});
  return keywords;
}

std::string JsonObject(const std::vector<Keyword>& keywords) {
  std::string json = "{";
  for (const Keyword& k : keywords) {
    json += std::string(json.size() > 1 ? "," : "") + "\"" + k.name + "\":\"" + k.value + "\"";
  }
  return json + "}";
}

// One KVN message; header false leaves out its CCSDS_OMM_VERS line.
std::string KvnMessage(const std::vector<Keyword>& keywords, bool header = true) {
  std::string kvn = header ? "CCSDS_OMM_VERS = 3.0\n" : "";
  kvn +=
      "CREATION_DATE = 2026-03-20T00:00:00\nORIGINATOR = TEST\n\nOBJECT_NAME = SAT\n"
      "TIME_SYSTEM = UTC\nMEAN_ELEMENT_THEORY = SGP4\n\n";
  for (const Keyword& k : keywords) kvn += std::string(k.name) + " = " + k.value + "\n";
  return kvn;
}

std::string XmlOmm(const std::vector<Keyword>& keywords) {
  std::string xml = "<omm><body><segment><data>";
  for (const Keyword& k : keywords) {
    xml += std::string("<") + k.name + ">" + k.value + "</" + k.name + ">";
  }
  return xml + "</data></segment></body></omm>";
}

std::string XmlFile(const std::string& omms) {
  return "<?xml version=\"1.0\"?>\n<ndm>" + omms + "</ndm>\n";
}

// A CSV file: the header of the first set's names, a row per set.
std::string Csv(const std::vector<std::vector<Keyword>>& sets) {
  std::string csv;
  for (const Keyword& k : sets.front()) csv += std::string(csv.empty() ? "" : ",") + k.name;
  for (const std::vector<Keyword>& set : sets) {
    csv += "\n";
    for (std::size_t i = 0; i < set.size(); ++i) csv += std::string(i ? "," : "") + set[i].value;
  }
  return csv + "\n";
}

// text as UTF-16 (little-endian, with its byte-order mark).
std::string Utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (const char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// ---- the table of files ----

struct FileCase {
  const char* what;
  std::string file;       // the element-set file's bytes
  std::string console;    // the console after the dialogue
  std::string ephemeris;  // the ephemeris file
  std::string errors;     // standard error
  // 0: a plain file; otherwise the file comes through a FIFO, this many
  // bytes at a time, with a pause between them.
  std::size_t piece = 0;
};

std::vector<FileCase> FileCases() {
  const std::string leo_geo = EphemerisOf(kLeo + kGeo);
  const std::string leo = EphemerisOf(kLeo);
  const std::string geo = EphemerisOf(kGeo);
  const std::string leo_console = "   900\r\n";
  const std::string both_console = "   900\r\n 19548\r\n";
  const std::string skipped_set = "Satellite 900: second line missing, first line skipped\r\n";
  const std::string a_long_note(70000, 'x');
  std::string kvn_cr = WithLineEnds(KvnMessage(kLeoKeywords), "\r");
  return {
      // Two-line files: lines that are no part of a set.
      {"a two-line header before the sets", "Active sats\nSource: x\n" + kLeo + kGeo,
       "Line 1: not part of an element set, skipped\r\n" + both_console, leo_geo, ""},
      {"a header before a three-line file", "Active sats\nSource: x\nCALSPHERE 1\n" + kLeo,
       "Lines 1-2: not part of an element set, skipped\r\n" + leo_console, leo, ""},
      {"two trailing lines", kLeo + "END\nEOF\n",
       leo_console + "Lines 3-4: not part of an element set, skipped\r\n", leo, ""},
      {"a name with no first line after it", "ISS (ZARYA)\n# comment\nCALSPHERE 1\n" + kLeo,
       "Line 1: not part of an element set, skipped\r\n" + leo_console, leo, ""},
      {"a name at the end of the file", kLeo + "ISS (ZARYA)\n",
       leo_console + "Line 3: not part of an element set, skipped\r\n", leo, ""},
      {"two-line sets followed by OMM text",
       kLeo + "CCSDS_OMM_VERS = 3.0\nNORAD_CAT_ID = 900\nEPOCH = 2026-03-19T06:00:50\n",
       leo_console + "Lines 3-5: not part of an element set, skipped\r\n", leo, ""},
      {"a second line without its first line", kLeo + kLeo2 + "\n" + kGeo,
       leo_console + "Line 3: not part of an element set, skipped\r\n 19548\r\n", leo_geo, ""},
      // Where a second line is due.
      {"a comment where the second line is due", kLeo1 + "\n# note\n" + kLeo2 + "\n" + kGeo,
       skipped_set + "Line 3: not part of an element set, skipped\r\n 19548\r\n", geo, ""},
      {"a name line where the second line is due", kLeo1 + "\nSYNCOM\n" + kGeo,
       skipped_set + " 19548\r\n", geo, ""},
      {"a second line of another satellite", kLeo1 + "\n" + kGeo2 + "\n" + kGeo,
       "Satellite 900: second line is of satellite 19548, set skipped\r\n 19548\r\n", geo, ""},
      {"ephemeris type 4", WithField(kLeo1, 63, "4") + "\n" + kLeo2 + "\n" + kGeo,
       "Satellite 900: ephemeris type 4 is for another theory (SGP4-XP), set skipped\r\n"
       " 19548\r\n",
       geo, ""},
      // Blank lines and line ends.
      {"a double-spaced file", WithLineEnds(kLeo + kGeo, "\n\n"), both_console, leo_geo, ""},
      {"CR CR LF line ends", WithLineEnds(kLeo + kGeo, "\r\r\n"), both_console, leo_geo, ""},
      {"blank lines and blanks before and between the sets", "\n  \n\t\n" + kLeo + " \n" + kGeo,
       both_console, leo_geo, ""},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + kLeo, leo_console, leo, ""},
      // A step at the epoch that fails: its own zeros, and its error line.
      {"eccentricity 0.9999999 after another set",
       kLeo + kLeo1 + "\n" + WithField(kLeo2, 27, "9999999") + "\n",
       leo_console + leo_console + EpochErrorLine(4), leo + "   900 xx\r\n" + kZeroEpochLine, ""},
      {"mean motion 0 after another set",
       kLeo + kLeo1 + "\n" + WithField(kLeo2, 53, " 0.00000000") + "\n",
       leo_console + leo_console + EpochErrorLine(2), leo + "   900 xx\r\n" + kZeroEpochLine, ""},
      {"OMM eccentricity 1.5 after another set",
       "[" + JsonObject(kLeoKeywords) + "," +
           JsonObject(With(kLeoKeywords, "ECCENTRICITY", "1.5")) + "]",
       leo_console + leo_console + EpochErrorLine(4), leo + "   900 xx\r\n" + kZeroEpochLine, ""},
      // OMM files recognised and read whole.
      {"JSON whose first 64 KiB are a note",
       "[{\"NOTE\":\"" + a_long_note + "\"," + JsonObject(kLeoKeywords).substr(1) + "]",
       leo_console, leo, ""},
      {"JSON through a FIFO in small pieces", "[" + JsonObject(kLeoKeywords) + "]", leo_console,
       leo, "", 5},
      {"KVN through a FIFO in small pieces", KvnMessage(kLeoKeywords), leo_console, leo, "", 5},
      {"CSV through a FIFO in small pieces", Csv({kLeoKeywords, kGeoKeywords}), both_console,
       leo_geo, "", 5},
      {"KVN with CR line ends", kvn_cr, leo_console, leo, ""},
      {"a KVN message without its CCSDS_OMM_VERS line",
       KvnMessage(kLeoKeywords) + "\n" + KvnMessage(kGeoKeywords, false), both_console, leo_geo,
       ""},
      {"a JSON keyword given twice",
       "[" + JsonObject(kLeoKeywords).insert(1, "\"EPOCH\":\"2026-03-20T00:00:00\",") + "," +
           JsonObject(kGeoKeywords) + "]",
       "OMM set 1 (catalogue number 900): EPOCH is given twice, set skipped\r\n 19548\r\n", geo,
       ""},
      {"a JSON keyword given twice, once null",
       "[{\"MEAN_MOTION\":null," + JsonObject(kLeoKeywords).substr(1) + "," +
           JsonObject(kGeoKeywords) + "]",
       "OMM set 1 (catalogue number 900): MEAN_MOTION is given twice, set skipped\r\n"
       " 19548\r\n",
       geo, ""},
      {"an XML keyword given twice",
       XmlFile(XmlOmm(kLeoKeywords).insert(5, "<BSTAR>0</BSTAR>") + XmlOmm(kGeoKeywords)),
       "OMM set 1 (catalogue number 900): BSTAR is given twice, set skipped\r\n 19548\r\n", geo,
       ""},
      // The header names MEAN_ANOMALY a second time (a blank after it).
      {"a CSV keyword given twice",
       Csv({With(kLeoKeywords, "MEAN_ANOMALY ", "222.5878"),
            With(kGeoKeywords, "MEAN_ANOMALY ", "170.5695")}),
       "OMM set 1 (catalogue number 900): MEAN_ANOMALY is given twice, set skipped\r\n"
       "OMM set 2 (catalogue number 19548): MEAN_ANOMALY is given twice, set skipped\r\n",
       "", kNothingReadable},
      {"a KVN keyword given twice",
       KvnMessage(kLeoKeywords) + "INCLINATION = 90.2170\n" + KvnMessage(kGeoKeywords),
       "OMM set 1 (catalogue number 900): INCLINATION is given twice, set skipped\r\n"
       " 19548\r\n",
       geo, ""},
      {"XML values split by a comment, a processing instruction and CDATA",
       XmlFile(XmlOmm(With(With(With(kLeoKeywords, "EPOCH", "2026-03-19T06:00<!-- x -->:50.156064"),
                                "MEAN_MOTION", "13.76<?pi x?>510242"),
                           "ECCENTRICITY", "0.00<![CDATA[24]]>457"))),
       leo_console, leo, ""},
      {"XML text before the child elements",
       XmlFile("<omm><body>a note<segment>more<data>" +
               XmlOmm(kLeoKeywords).substr(std::string("<omm><body><segment><data>").size())),
       leo_console, leo, ""},
      // Files that give no element set: said on standard error.
      {"an OMM file of keywords in lower case",
       "[{\"norad_cat_id\":\"900\",\"epoch\":\"2026-03-19T06:00:50\"}]\n",
       "Line 1: not part of an element set, skipped\r\n", "", kNothingReadable},
      {"a UTF-16 file", Utf16(kLeo), "Lines 1-3: not part of an element set, skipped\r\n", "",
       kNothingReadable},
      {"a semicolon CSV", "NORAD_CAT_ID;EPOCH;MEAN_MOTION\n900;2026-03-19T06:00:50;13.76\n",
       "Lines 1-2: not part of an element set, skipped\r\n", "", kNothingReadable},
      {"only rejected OMM records",
       "[" + JsonObject(With(kLeoKeywords, "MEAN_MOTION", nullptr)) + "]",
       "OMM set 1 (catalogue number 900): MEAN_MOTION is missing, set skipped\r\n", "",
       kNothingReadable},
      {"only first lines", kLeo1 + "\n", skipped_set, "", kNothingReadable},
      {"only comments", "# one\n# two\n", "", "", ""},
      {"an empty file", "", "", "", ""},
  };
}

// Writes text into the FIFO at path, piece bytes at a time with a pause
// after each, so that the reader gets it in small reads.
void WriteInPieces(const std::filesystem::path& path, const std::string& text, std::size_t piece) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    const std::size_t size = std::min(piece, text.size() - at);
    if (::write(fd, text.data() + at, size) != static_cast<ssize_t>(size)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::close(fd);
}

TEST(MessyInput, FilesAsTheyComeOffTheWeb) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ProgramRun run;
    if (c.piece == 0) {
      dir.Write("sets.in", c.file);
      run = RunInDir(dir, kCatalogueAnswers);
    } else {
      const std::filesystem::path fifo = dir.path() / "sets.in";
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
      std::thread writer(WriteInPieces, fifo, c.file, c.piece);
      run = RunInDir(dir, kCatalogueAnswers);
      writer.join();
    }
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(ConsoleAfterDialogue(run), c.console);
    EXPECT_TRUE(dir.Read("ephmall.out") == c.ephemeris) << "the ephemeris differs";
    EXPECT_EQ(run.errors, c.errors);
  }
}

// ---- the table of machines that say no ----

// A limit the program runs under.
struct Limit {
  enum Kind { kNone, kProcesses, kAddressSpace } kind = kNone;
  rlim_t value = 0;  // processes (threads) of the user; bytes of address space
};

// A user of its own for a run under a process limit: the limit counts every
// process of the user, so none but the program's may be among them.
uid_t PrivateUser() { return static_cast<uid_t>(2000000000 + ::getpid() % 1000000); }

// RunLimited
// Given:    dir, where the program runs and the element-set file is;
//           arguments, after the program's name (they answer every
//           question: standard input is empty); limit.
// Returned: the exit code (-1 for a signal), console and standard error.
// Notes:    under a process limit a copy of the program in dir runs as
//           PrivateUser(), dir handed over to it, without the leak check of
//           a sanitizer build (its helper process would count against the
//           limit). The copy: the build tree may lie in a directory other
//           users cannot enter (a checkout under mktemp -d, mode 0700).
ProgramRun RunLimited(const ScratchDir& dir, const std::vector<std::string>& arguments,
                      const Limit& limit) {
  const uid_t user = PrivateUser();
  std::string program = SGP4_PROGRAM_PATH;
  if (limit.kind == Limit::kProcesses) {
    std::error_code error;
    program = (dir.path() / ".program").string();
    std::filesystem::copy_file(SGP4_PROGRAM_PATH, program, error);
    if (error) return {-2, "", "the program could not be copied: " + error.message()};
    bool handed = ::chown(dir.path().c_str(), user, 0) == 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), error)) {
      handed = handed && ::lchown(entry.path().c_str(), user, 0) == 0;
    }
    if (!handed || error) return {-2, "", "the scratch directory could not be handed over"};
  }
  const pid_t pid = testing::StartInDir(
      dir, "/dev/null", arguments,
      [&limit, user] {
        if (limit.kind == Limit::kProcesses) {
          ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
          if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
            return false;
          }
        }
        const rlimit value{limit.value, limit.value};
        if (limit.kind == Limit::kProcesses) return ::setrlimit(RLIMIT_NPROC, &value) == 0;
        if (limit.kind == Limit::kAddressSpace) return ::setrlimit(RLIMIT_AS, &value) == 0;
        return true;
      },
      program);
  int status = 0;
  ProgramRun run{-1, "", ""};
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  }
  run.console = dir.Read(".console");
  run.errors = dir.Read(".errors");
  return run;
}

// count OMM records of the polar LEO set in form (as file_form writes one
// set), about 28 MB: read in well under 100 MB, parsed only in more.
std::string ManySets(std::size_t count, const std::string& one, const std::string& before,
                     const std::string& between, const std::string& after) {
  std::string text = before;
  text.reserve(before.size() + count * (one.size() + between.size()) + after.size());
  for (std::size_t i = 0; i < count; ++i) text += (i ? between : "") + one;
  return text + after;
}

struct MachineCase {
  const char* what;
  // After those of an improved-mode WGS-72 run over sets.in: the run type
  // and any other.
  std::vector<std::string> arguments;
  std::string file;  // the element-set file
  Limit limit;
  int exit_code;
  std::string errors;     // standard error
  std::string ephemeris;  // the ephemeris file
  const char* ephemeris_name = "ephmall.out";
  void (*prepare)(const ScratchDir&) = nullptr;
};

constexpr rlim_t kMegabyte = 1 << 20;

std::vector<MachineCase> MachineCases() {
  const std::string sample = testing::ReadDataFile("sample.tle");
  const std::string sample_ephemeris = EphemerisOf(sample);
  return {
      {"a process limit that refuses every thread, 8 threads asked",
       {"--run", "c", "--threads", "8"},
       sample,
       {Limit::kProcesses, 1},
       0,
       "",
       sample_ephemeris},
      {"a process limit that lets two threads start, 8 threads asked",
       {"--run", "c", "--threads", "8"},
       sample,
       {Limit::kProcesses, 3},
       0,
       "",
       sample_ephemeris},
      {"an address-space limit of 20 MB, 64 threads asked",
       {"--run", "c", "--threads", "64"},
       sample,
       {Limit::kAddressSpace, 20 * kMegabyte},
       0,
       "",
       sample_ephemeris},
      {"an address-space limit of 40 MB, 64 threads asked",
       {"--run", "c", "--threads", "64"},
       sample,
       {Limit::kAddressSpace, 40 * kMegabyte},
       0,
       "",
       sample_ephemeris},
      {"an address-space limit of 60 MB, 64 threads asked",
       {"--run", "c", "--threads", "64"},
       sample,
       {Limit::kAddressSpace, 60 * kMegabyte},
       0,
       "",
       sample_ephemeris},
      {"an address-space limit of 100 MB, 64 threads asked",
       {"--run", "c", "--threads", "64"},
       sample,
       {Limit::kAddressSpace, 100 * kMegabyte},
       0,
       "",
       sample_ephemeris},
      {"memory running out while a JSON file is parsed",
       {"--run", "c"},
       ManySets(100000, JsonObject(kLeoKeywords), "[", ",", "]"),
       {Limit::kAddressSpace, 100 * kMegabyte},
       203,
       "Runtime error 203: out of memory\n",
       ""},
      {"memory running out while an XML file is parsed",
       {"--run", "c"},
       XmlFile(ManySets(60000, XmlOmm(kLeoKeywords), "", "", "")),
       {Limit::kAddressSpace, 80 * kMegabyte},
       203,
       "Runtime error 203: out of memory\n",
       ""},
      {"more threads than a run uses",
       {"--run", "c", "--threads", "1000"},
       kLeo,
       {},
       0,
       "sgp4ephem: --threads 1000: a run uses at most 256 threads; 256 are used\n",
       EphemerisOf(kLeo)},
      {"a dangling symbolic link as the output directory",
       {"--run", "c", "--output-dir", "out"},
       kLeo,
       {},
       3,
       "Runtime error 3: cannot create the directory \"out\": it is a symbolic link to "
       "\"missing\", which does not exist\n",
       "",
       "out/ephmall.out",
       [](const ScratchDir& dir) {
         std::filesystem::create_symlink("missing", dir.path() / "out");
       }},
      {"terminal escapes in a verification window value",
       {"--run", "v"},
       kLeo1 + "\n" + kLeo2 + " 0 \x1b[2J\x07 10\n",
       {},
       106,
       "Runtime error 106: the verification window value \"?[2J?\" is not a valid decimal "
       "number\n",
       "",
       "ephmver.out"},
  };
}

TEST(MessyInput, MachinesThatSayNo) {
  for (const MachineCase& c : MachineCases()) {
    SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
    if (c.limit.kind == Limit::kAddressSpace) {
      std::printf("skipped (the address sanitizer reserves more address space): %s\n", c.what);
      continue;
    }
#endif
    if (c.limit.kind == Limit::kProcesses && ::geteuid() != 0) {
      std::printf("skipped (a user of its own needs the super-user): %s\n", c.what);
      continue;
    }
    ScratchDir dir;
    dir.Write("sets.in", c.file);
    if (c.prepare != nullptr) c.prepare(dir);
    std::vector<std::string> arguments = {"--mode", "i", "--constants", "72"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back("sets.in");
    const ProgramRun run = RunLimited(dir, arguments, c.limit);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_TRUE(dir.Read(c.ephemeris_name) == c.ephemeris) << "the ephemeris differs";
  }
}

}  // namespace
}  // namespace sgp4ephem::detail
