#include "driver/element_source.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
// A time input that asks no window: the run window is left as it is.
constexpr char kNoWindowQuestion = '\0';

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

// A line where a first line is due that is not one: a comment, a blank line,
// or the title line of a three-line set (it is not a first line and the
// next line begins with '1').
bool IsSkippedLine(std::string_view line, LineReader& elements) {
  if (IsBlankLine(line)) return true;
  if (line.front() == '#') return true;
  return !IsFirstLine(line) && PeekFirstChar(elements) == '1';
}

// ReadVerificationWindow
// Given:    line2, the whole second line.
// Returned: window_start, window_stop and window_step from the blank-
//           separated numbers after column 70; numbers the line lacks read
//           as 0. Anything that is not a decimal number raises error 106.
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
      ThrowIoError(kIoInvalidNumber, "the verification window value \"" + std::string(token) +
                                         "\" is not a valid decimal number");
    }
  }
}

void ReportMissingSecondLine(std::string_view line1) {
  ConsoleWriteLine("Satellite " + std::to_string(CatalogueNumberField(line1)) +
                   ": second line missing, first line skipped");
}

// NextTwoLines
// Returned: true with source.line1 and source.line2 holding the next set's
//           lines; false at the end of the file.
bool NextTwoLines(ElementSource& source) {
  LineReader& elements = source.lines;
  std::string& line1 = source.line1;
  for (;;) {
    if (source.has_pending) {
      line1.swap(source.pending_line);
      source.has_pending = false;
    } else {
      if (AtEnd(elements)) return false;
      ReadLine(elements, line1);
    }
    while (IsSkippedLine(line1, elements) && !AtEnd(elements)) ReadLine(elements, line1);
    if (AtEnd(elements)) {
      // The last line: a first line lacks its second; anything else is not used.
      if (IsFirstLine(line1)) ReportMissingSecondLine(line1);
      return false;
    }
    ReadLine(elements, source.line2);
    if (IsFirstLine(line1) && IsFirstLine(source.line2)) {
      ReportMissingSecondLine(line1);
      source.pending_line.swap(source.line2);
      source.has_pending = true;
      continue;
    }
    return true;
  }
}

// ReadWholeFile
// Returned: text, the rest of the reader's file (what is buffered and what
//           follows), with spare room for the JSON parser's padding.
void ReadWholeFile(LineReader& reader, std::string& text) {
  struct stat info;
  std::size_t expected = 0;
  if (::fstat(reader.fd, &info) == 0 && info.st_size > 0) {
    expected = static_cast<std::size_t>(info.st_size);
  }
  text.reserve(expected + kParserPadding);
  text.assign(reader.buffer.data() + reader.pos, reader.len - reader.pos);
  reader.pos = reader.len;
  std::vector<char>& block = reader.buffer;
  for (;;) {
    const ssize_t got = ::read(reader.fd, block.data(), block.size());
    if (got > 0) {
      if (text.capacity() < text.size() + static_cast<std::size_t>(got) + kParserPadding) {
        text.reserve(2 * (text.size() + static_cast<std::size_t>(got)) + kParserPadding);
      }
      text.append(block.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0) break;
    if (errno != EINTR) {
      const int err = errno;
      ThrowIoError(
          IoErrorNumberFromErrno(err, false),
          "cannot read the element-set file \"" + reader.name + "\": " + std::strerror(err));
    }
  }
  reader.end_of_data = true;
  reader.pos = reader.len = 0;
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

}  // namespace

ElementSource OpenElementSource(const std::string& name) {
  ElementSource source{.lines = OpenLineReader(name)};
  PeekFirstChar(source.lines);  // fills the first block
  const LineReader& reader = source.lines;
  source.format = DetectElementFileFormat(
      std::string_view(reader.buffer.data() + reader.pos, reader.len - reader.pos));
  if (source.format == ElementFileFormat::kTwoLine) return source;
  std::string text;
  ReadWholeFile(source.lines, text);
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
    if (!NextTwoLines(source)) return false;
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
    return true;
  }
  while (source.next_set < source.omm.sets.size()) {
    const OmmSet& set = source.omm.sets[source.next_set++];
    if (!set.problem.empty()) {
      ConsoleWriteLine(set.problem);
      continue;
    }
    if (RulesOfRunType(settings.run_type).verification) {
      if (!source.window_notice_given) {
        ConsoleWriteLine("OMM sets carry no verification window: each gives its epoch line only");
        source.window_notice_given = true;
      }
      // As a second line without the three numbers: 0 to 0.
      window_start = window_stop = window_step = 0.0L;
    }
    const char time_input = AnswerWindowQuestion(settings, window_start, window_stop, window_step);
    StartElementSet(model, settings.obsmode, window_start, window_stop, window_step, set.fields,
                    settings.run_type, time_input, rec, console);
    return true;
  }
  return false;
}

void CloseElementSource(ElementSource& source) { CloseLineReader(source.lines); }

}  // namespace sgp4ephem::detail
