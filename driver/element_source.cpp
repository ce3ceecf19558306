#include "driver/element_source.hpp"

#include <algorithm>
#include <string_view>

#include "driver/run_type.hpp"
#include "driver/satellite_start.hpp"
#include "elements/element_fields.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

// The verification window follows column 70 of the second line (column 70
// itself is a separator).
constexpr std::size_t kWindowColumn = 70;
// Room that the JSON parser wants after the text (simdjson's padding).
constexpr std::size_t kParserPadding = 64;
// A first line longer than this is no KVN or CSV header: the form is told
// from what has been read by then (a two-line file's lines are 69 wide).
constexpr std::size_t kMaxFirstLineLength = 1 << 16;
// A time input that asks no window: the run window is left as it is.
constexpr char kNoWindowQuestion = '\0';
// A verification window value is quoted in its report up to this many
// characters.
constexpr std::size_t kMaxQuotedToken = 40;
// Column 63 of a first line: the ephemeris type; 4 marks a set fitted for
// another theory (SGP4-XP), whose mean elements mean something else.
constexpr std::size_t kEphemerisTypeColumn = 63;
constexpr char kOtherTheoryType = '4';
constexpr char kCtrlZ = 26;  // end-of-file mark of text files
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Every first line begins with '1' and a blank; a title such as "1HOPSAT"
// does not.
bool IsFirstLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '1' && line[1] == ' ';
}

bool IsSecondLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '2' && line[1] == ' ';
}

// ReadVerificationWindow
// Given:    line2, the whole second line.
// Returned: window_start, window_stop and window_step from the blank-
//           separated numbers after column 70; numbers the line lacks read
//           as 0. Anything that is not a decimal number raises error 106,
//           its text quoted with anything unprintable shown as '?'.
void ReadVerificationWindow(std::string_view line2, long double& window_start,
                            long double& window_stop, long double& window_step) {
  std::string_view rest = line2.size() > kWindowColumn ? line2.substr(kWindowColumn) : "";
  long double* const targets[3] = {&window_start, &window_stop, &window_step};
  for (long double* target : targets) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    std::size_t length = 0;
    while (length < rest.size() && rest[length] != ' ' && rest[length] != '\t') ++length;
    const std::string_view token = rest.substr(0, length);
    rest.remove_prefix(length);
    if (token.empty()) {
      *target = 0.0L;
      continue;
    }
    if (ParseDecimalReal(token, *target) != ParseStatus::kOk) {
      ThrowIoError(kIoInvalidNumber, "the verification window value " +
                                         QuotedValue(token, kMaxQuotedToken) +
                                         " is not a valid decimal number");
    }
  }
}

void Report(ElementSource& source, std::string line) {
  source.reports.push_back(std::move(line));
  source.refused = true;
}

// The report of the lines skipped since the last set, if any.
void ReportSkippedLines(ElementSource& source) {
  if (source.skipped_first == 0) return;
  const std::string lines = source.skipped_first == source.skipped_last
                                ? "Line " + std::to_string(source.skipped_first)
                                : "Lines " + std::to_string(source.skipped_first) + "-" +
                                      std::to_string(source.skipped_last);
  Report(source, lines + ": not part of an element set, skipped");
  source.skipped_first = source.skipped_last = 0;
}

void SkipLine(ElementSource& source, std::size_t number) {
  if (source.skipped_first == 0) source.skipped_first = number;
  source.skipped_last = number;
}

// A name line kept in suspense is no name after all: nothing follows it
// that it could name.
void SkipNameLine(ElementSource& source) {
  if (source.name_line != 0) SkipLine(source, source.name_line);
  source.name_line = 0;
}

void ReportSet(ElementSource& source, std::string_view line1, const std::string& what) {
  ReportSkippedLines(source);
  Report(source, "Satellite " + std::to_string(CatalogueNumberField(line1)) + ": " + what);
}

// TakeLine
// Returned: false at the end of the file; else true with line and its line
//           number: the line put back before, or the next from the file.
bool TakeLine(ElementSource& source, std::string& line, std::size_t& number) {
  if (source.has_pending) {
    line.swap(source.pending_line);
    number = source.pending_number;
    source.has_pending = false;
    return true;
  }
  LineReader& reader = source.lines;
  if (AtEnd(reader)) return false;
  ReadLine(reader, line);
  number = reader.line_number;
  if (number == 1 && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    line.erase(0, kByteOrderMark.size());
  }
  return true;
}

// The next line that is not blank (false at the end of the file).
bool TakeNonBlankLine(ElementSource& source, std::string& line, std::size_t& number) {
  while (TakeLine(source, line, number)) {
    if (!IsBlankLine(line)) return true;
  }
  return false;
}

// TakeFirstLine
// Returned: true with source.line1 holding the next first line; false at
//           the end of the file. Lines before it are skipped as
//           NextTwoLines describes.
bool TakeFirstLine(ElementSource& source) {
  std::size_t number = 0;
  while (TakeNonBlankLine(source, source.line1, number)) {
    if (IsFirstLine(source.line1)) {
      source.name_line = 0;
      return true;
    }
    SkipNameLine(source);
    if (source.line1.front() == '#') continue;
    // A second line here has lost its first line: it names nothing.
    if (IsSecondLine(source.line1)) {
      SkipLine(source, number);
    } else {
      source.name_line = number;
    }
  }
  SkipNameLine(source);
  ReportSkippedLines(source);
  return false;
}

// ElementSourceFor
// Given:    reader, just opened.
// Returned: the source with its format told from the content; text holding
//           the whole file when it is an OMM file.
ElementSource ElementSourceFor(LineReader reader, std::string& text) {
  ElementSource source{.lines = std::move(reader)};
  LineReader& lines = source.lines;
  PeekFirstChar(lines);  // the first block
  for (;;) {
    std::string_view start = UnreadText(lines);
    const std::size_t end = start.find(kCtrlZ);
    const bool whole = lines.end_of_data || end != std::string_view::npos;
    start = start.substr(0, end);
    if (start.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      start.remove_prefix(kByteOrderMark.size());
    }
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    // Blank lines before the content are read on, up to the length of a
    // first line (a file of nothing but blanks holds no set either way).
    if (first == std::string_view::npos && !whole && start.size() < kMaxFirstLineLength) {
      ReadAhead(lines);
      continue;
    }
    const char lead = first == std::string_view::npos ? '\0' : start[first];
    if (lead == '[' || lead == '{' || lead == '<') {
      // JSON and XML tell their form anywhere in the file.
      ReadRestOfFile(lines, text, kParserPadding);
      source.format = DetectElementFileFormat(text);
      if (source.format == ElementFileFormat::kTwoLine) HoldText(lines, text);
      return source;
    }
    const bool first_line_whole = first != std::string_view::npos &&
                                  start.find_first_of("\r\n", first) != std::string_view::npos;
    if (!whole && !first_line_whole && start.size() < kMaxFirstLineLength) {
      ReadAhead(lines);
      continue;
    }
    source.format = DetectElementFileFormat(start);
    if (source.format != ElementFileFormat::kTwoLine) ReadRestOfFile(lines, text, kParserPadding);
    return source;
  }
}

// AnswerWindowQuestion
// Given:    settings; the run window by reference.
// Returned: the time input to answer the window question with: the run's
//           own, or, when the command line gave the window, one that asks
//           nothing, the window then set to it for every satellite.
char AnswerWindowQuestion(const RunSettings& settings, long double& window_start,
                          long double& window_stop, long double& window_step) {
  if (!settings.window) return settings.time_input;
  window_start = settings.window->start;
  window_stop = settings.window->stop;
  window_step = settings.window->step;
  return kNoWindowQuestion;
}

// Writes what the reading found to report to the console, in order.
void WriteReports(ElementSource& source) {
  for (const std::string& line : source.reports) ConsoleWriteLine(line);
  source.reports.clear();
}

// NextOmmSet
// Returned: the next OMM set that can run, or nullptr at the end; the sets
//           before it that cannot are reported.
const OmmSet* NextOmmSet(ElementSource& source) {
  while (source.next_set < source.omm.sets.size()) {
    const OmmSet& set = source.omm.sets[source.next_set++];
    if (set.problem.empty()) return &set;
    Report(source, set.problem);
  }
  return nullptr;
}

}  // namespace

bool NextTwoLines(ElementSource& source) {
  std::size_t number = 0;
  while (TakeFirstLine(source)) {
    if (!TakeNonBlankLine(source, source.line2, number)) {
      ReportSet(source, source.line1, "second line missing, first line skipped");
      return false;
    }
    if (!IsSecondLine(source.line2)) {
      ReportSet(source, source.line1, "second line missing, first line skipped");
      source.pending_line.swap(source.line2);
      source.pending_number = number;
      source.has_pending = true;
      continue;
    }
    const std::int32_t first_number = CatalogueNumberField(source.line1);
    const std::int32_t second_number = CatalogueNumberField(source.line2);
    if (second_number != first_number) {
      ReportSet(source, source.line1,
                "second line is of satellite " + std::to_string(second_number) + ", set skipped");
      continue;
    }
    if (source.line1.size() >= kEphemerisTypeColumn &&
        source.line1[kEphemerisTypeColumn - 1] == kOtherTheoryType) {
      ReportSet(source, source.line1,
                "ephemeris type 4 is for another theory (SGP4-XP), set skipped");
      continue;
    }
    ReportSkippedLines(source);
    return true;
  }
  return false;
}

ElementSource OpenElementSource(const std::string& name) {
  std::string text;
  ElementSource source = ElementSourceFor(OpenLineReader(name), text);
  if (source.format == ElementFileFormat::kTwoLine) return source;
  source.omm = ReadOmmFile(source.format, text);
  if (!source.omm.damage.empty()) {
    ThrowIoError(kIoReadFailed, "the element-set file \"" + name +
                                    "\" cannot be read to its end: " + source.omm.damage);
  }
  return source;
}

bool NextElementSet(ElementSource& source, const RunSettings& settings, GravityModel model,
                    long double& window_start, long double& window_stop, long double& window_step,
                    SatelliteRecord& rec, ConsoleInput& console) {
  if (source.format == ElementFileFormat::kTwoLine) {
    const bool found = NextTwoLines(source);
    WriteReports(source);
    if (!found) return false;
    if (RulesOfRunType(settings.run_type).verification) {
      ReadVerificationWindow(source.line2, window_start, window_stop, window_step);
    }
    const std::string_view first(source.line1.data(),
                                 std::min(source.line1.size(), kElementLineLength));
    const std::string_view second(source.line2.data(),
                                  std::min(source.line2.size(), kElementLineLength));
    const char time_input = AnswerWindowQuestion(settings, window_start, window_stop, window_step);
    StartElementSet(model, settings.obsmode, window_start, window_stop, window_step,
                    TwoLineFields(first, second), settings.run_type, time_input, rec, console);
    ++source.sets_given;
    return true;
  }
  const OmmSet* set = NextOmmSet(source);
  WriteReports(source);
  if (set == nullptr) return false;
  if (RulesOfRunType(settings.run_type).verification) {
    if (!source.window_notice_given) {
      ConsoleWriteLine("OMM sets carry no verification window: each gives its epoch line only");
      source.window_notice_given = true;
    }
    // As a second line without the three numbers: 0 to 0.
    window_start = window_stop = window_step = 0.0L;
  }
  const char time_input = AnswerWindowQuestion(settings, window_start, window_stop, window_step);
  StartElementSet(model, settings.obsmode, window_start, window_stop, window_step, set->fields,
                  settings.run_type, time_input, rec, console);
  ++source.sets_given;
  return true;
}

std::string NothingReadableNote(const ElementSource& source, const std::string& name) {
  if (source.sets_given > 0 || !source.refused) return "";
  return "the element-set file \"" + name + "\" holds no element set that could be read";
}

void CloseElementSource(ElementSource& source) { CloseLineReader(source.lines); }

}  // namespace sgp4ephem::detail
