#include "elements/element_file_reader.hpp"

#include <cstdint>
#include <utility>

#include "elements/element_fields.hpp"

namespace sgp4ephem::detail {

namespace {

// Room that the JSON parser wants after the text (simdjson's padding).
constexpr std::size_t kParserPadding = 64;
// A first line longer than this is no KVN or CSV header: the form is told
// from what has been read by then (a two-line file's lines are 69 wide).
constexpr std::size_t kMaxFirstLineLength = 1 << 16;
// Column 63 of a first line: the ephemeris type; 4 marks a set fitted for
// another theory (SGP4-XP), whose mean elements mean something else.
constexpr std::size_t kEphemerisTypeColumn = 63;
constexpr char kOtherTheoryType = '4';
constexpr char kCtrlZ = 26;  // end-of-file mark of text files
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The "0 " some catalogues put before a name line.
constexpr std::string_view kNamePrefix = "0 ";

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Every first line begins with '1' and a blank; a name such as "1HOPSAT"
// does not.
bool IsFirstLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '1' && line[1] == ' ';
}

bool IsSecondLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '2' && line[1] == ' ';
}

void Report(ElementFileReader& reader, std::size_t line, std::string field, std::string message) {
  reader.reports.push_back(ElementFileReport{line, 0, std::move(field), std::move(message)});
  reader.refused = true;
}

// The report of the lines skipped since the last set, if any.
void ReportSkippedLines(ElementFileReader& reader) {
  if (reader.skipped_first == 0) return;
  const std::string lines = reader.skipped_first == reader.skipped_last
                                ? "Line " + std::to_string(reader.skipped_first)
                                : "Lines " + std::to_string(reader.skipped_first) + "-" +
                                      std::to_string(reader.skipped_last);
  Report(reader, reader.skipped_first, "", lines + ": not part of an element set, skipped");
  reader.skipped_first = reader.skipped_last = 0;
}

void SkipLine(ElementFileReader& reader, std::size_t number) {
  if (reader.skipped_first == 0) reader.skipped_first = number;
  reader.skipped_last = number;
}

// A name line kept in suspense is no name after all: nothing follows it
// that it could name.
void SkipNameLine(ElementFileReader& reader) {
  if (reader.name_line != 0) SkipLine(reader, reader.name_line);
  reader.name_line = 0;
}

// ReportSet
// Given:    field, the field at fault; what, the rest of the report.
// Returned: the current set (line1) reported as skipped, after the lines
//           skipped before it.
void ReportSet(ElementFileReader& reader, const char* field, const std::string& what) {
  ReportSkippedLines(reader);
  Report(reader, reader.line1_number, field,
         "Satellite " + std::to_string(CatalogueNumberField(reader.line1)) + ": " + what);
}

// TakeLine
// Returned: false at the end of the file; else true with line and its line
//           number: the line put back before, or the next from the file.
bool TakeLine(ElementFileReader& reader, std::string& line, std::size_t& number) {
  if (reader.has_pending) {
    line.swap(reader.pending_line);
    number = reader.pending_number;
    reader.has_pending = false;
    return true;
  }
  LineReader& lines = reader.lines;
  if (AtEnd(lines)) return false;
  ReadLine(lines, line);
  number = lines.line_number;
  if (number == 1 && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    line.erase(0, kByteOrderMark.size());
  }
  return true;
}

// The next line that is not blank (false at the end of the file).
bool TakeNonBlankLine(ElementFileReader& reader, std::string& line, std::size_t& number) {
  while (TakeLine(reader, line, number)) {
    if (!IsBlankLine(line)) return true;
  }
  return false;
}

// TakeFirstLine
// Returned: true with reader.line1 holding the next first line, and its
//           name line if it has one; false at the end of the file. Lines
//           before it are skipped as NextTwoLines describes.
bool TakeFirstLine(ElementFileReader& reader) {
  std::size_t number = 0;
  while (TakeNonBlankLine(reader, reader.line1, number)) {
    if (IsFirstLine(reader.line1)) {
      reader.line1_number = number;
      reader.has_name = reader.name_line != 0;
      reader.name_line = 0;
      return true;
    }
    SkipNameLine(reader);
    if (reader.line1.front() == '#') continue;
    // A second line here has lost its first line: it names nothing.
    if (IsSecondLine(reader.line1)) {
      SkipLine(reader, number);
    } else {
      reader.name_line = number;
      // Kept by exchange, not copied: the line's buffer is used again.
      reader.name_text.swap(reader.line1);
    }
  }
  SkipNameLine(reader);
  ReportSkippedLines(reader);
  return false;
}

// ReaderFor
// Given:    lines, just opened (a file, or text held in memory).
// Returned: the reader with its format told from the content; text holding
//           the whole file when it is an OMM file.
ElementFileReader ReaderFor(LineReader lines, std::string& text) {
  ElementFileReader reader{.lines = std::move(lines)};
  LineReader& in = reader.lines;
  PeekFirstChar(in);  // the first block
  for (;;) {
    std::string_view start = UnreadText(in);
    const std::size_t end = start.find(kCtrlZ);
    const bool whole = in.end_of_data || end != std::string_view::npos;
    start = start.substr(0, end);
    if (start.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      start.remove_prefix(kByteOrderMark.size());
    }
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    // Blank lines before the content are read on, up to the length of a
    // first line (a file of nothing but blanks holds no set either way).
    if (first == std::string_view::npos && !whole && start.size() < kMaxFirstLineLength) {
      ReadAhead(in);
      continue;
    }
    const char lead = first == std::string_view::npos ? '\0' : start[first];
    if (lead == '[' || lead == '{' || lead == '<') {
      // JSON and XML tell their form anywhere in the file.
      ReadRestOfFile(in, text, kParserPadding);
      reader.format = DetectElementFileFormat(text);
      if (reader.format == ElementFileFormat::kTwoLine) HoldText(in, text);
      return reader;
    }
    const bool first_line_whole = first != std::string_view::npos &&
                                  start.find_first_of("\r\n", first) != std::string_view::npos;
    if (!whole && !first_line_whole && start.size() < kMaxFirstLineLength) {
      ReadAhead(in);
      continue;
    }
    reader.format = DetectElementFileFormat(start);
    if (reader.format != ElementFileFormat::kTwoLine) ReadRestOfFile(in, text, kParserPadding);
    return reader;
  }
}

// Opened
// Given:    lines, just opened.
// Returned: the reader, an OMM file's sets read.
ElementFileReader Opened(LineReader lines) {
  std::string text;
  ElementFileReader reader = ReaderFor(std::move(lines), text);
  if (reader.format != ElementFileFormat::kTwoLine) reader.omm = ReadOmmFile(reader.format, text);
  return reader;
}

}  // namespace

bool NextTwoLines(ElementFileReader& reader) {
  std::size_t number = 0;
  while (TakeFirstLine(reader)) {
    if (!TakeNonBlankLine(reader, reader.line2, number)) {
      ReportSet(reader, "second line", "second line missing, first line skipped");
      return false;
    }
    if (!IsSecondLine(reader.line2)) {
      ReportSet(reader, "second line", "second line missing, first line skipped");
      reader.pending_line.swap(reader.line2);
      reader.pending_number = number;
      reader.has_pending = true;
      continue;
    }
    const std::int32_t first_number = CatalogueNumberField(reader.line1);
    const std::int32_t second_number = CatalogueNumberField(reader.line2);
    if (second_number != first_number) {
      ReportSet(reader, "catalogue number",
                "second line is of satellite " + std::to_string(second_number) + ", set skipped");
      continue;
    }
    if (reader.line1.size() >= kEphemerisTypeColumn &&
        reader.line1[kEphemerisTypeColumn - 1] == kOtherTheoryType) {
      ReportSet(reader, "ephemeris type",
                "ephemeris type 4 is for another theory (SGP4-XP), set skipped");
      continue;
    }
    ReportSkippedLines(reader);
    return true;
  }
  return false;
}

const OmmSet* NextOmmSet(ElementFileReader& reader) {
  while (reader.next_set < reader.omm.sets.size()) {
    const OmmSet& set = reader.omm.sets[reader.next_set++];
    if (set.problem.empty()) return &set;
    reader.reports.push_back(ElementFileReport{0, reader.next_set, set.keyword, set.problem});
    reader.refused = true;
  }
  return nullptr;
}

ElementFileReader OpenElementFileReader(const std::string& name) {
  return Opened(OpenLineReader(name));
}

ElementFileReader ElementTextReader(std::string_view text) {
  LineReader lines;
  HoldText(lines, text);
  return Opened(std::move(lines));
}

std::string_view NameOfLine(std::string_view line) {
  if (line.substr(0, kNamePrefix.size()) == kNamePrefix) line.remove_prefix(kNamePrefix.size());
  const std::size_t end = line.find_last_not_of(" \t");
  return line.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

std::string OmmDamageMessage(const std::string& name, const std::string& damage) {
  return "the element-set file \"" + name + "\" cannot be read to its end: " + damage;
}

void CloseElementFileReader(ElementFileReader& reader) { CloseLineReader(reader.lines); }

}  // namespace sgp4ephem::detail
