// The structure of an element-set file, whatever its form: two-line sets
// (with or without name lines) or OMM in JSON, XML, CSV or KVN. It gives the
// sets in the file's order and a report for each line, set or record that is
// skipped; what is done with them (the console program's run, the library's
// readers) is its callers' business. No console, no run settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "elements/line_reader.hpp"
#include "elements/omm_file.hpp"

namespace sgp4ephem::detail {

// One line, set or record skipped, and why.
struct ElementFileReport {
  std::size_t line = 0;    // the line of the file it is about, from 1 (0: not known)
  std::size_t record = 0;  // the OMM record, from 1 (0 for two-line files)
  std::string field;       // the field or keyword at fault, or empty
  std::string message;     // one line, as the console program prints it
};

struct ElementFileReader {
  ElementFileFormat format = ElementFileFormat::kTwoLine;
  LineReader lines;  // the open file (or text); read line by line for two-line sets
  // A line read where a second line was due that is none: looked at again
  // where a first line is due.
  std::string pending_line{};
  std::size_t pending_number = 0;
  bool has_pending = false;
  // The current set's lines, the line number of its first line and, when
  // has_name, its name line as read.
  std::string line1{}, line2{};
  std::size_t line1_number = 0;
  std::string name_text{};
  bool has_name = false;
  // Lines where a first line was due that belong to no set, not yet
  // reported: the first and the last of them (0: none).
  std::size_t skipped_first = 0;
  std::size_t skipped_last = 0;
  // A line that is a set's name line if a first line follows it (0: none);
  // its text is in name_text.
  std::size_t name_line = 0;
  // What the reading found to report, in the order found; the caller takes
  // them out as it goes.
  std::vector<ElementFileReport> reports{};
  OmmFile omm{};  // the sets of an OMM file, read when it is opened
  std::size_t next_set = 0;
  bool refused = false;  // a line, set or record was reported and skipped
};

// OpenElementFileReader
// Given:    name, the element-set file's path as typed.
// Returned: the reader, its format recognised from the content: from the
//           whole file when it begins with '[', '{' or '<' (JSON, XML),
//           else from its first line (KVN, CSV, two-line sets), however
//           the system hands the file over (a pipe in small pieces too).
//           An OMM file is read and parsed whole here; an OMM file that
//           cannot be parsed to its end (truncated JSON, unclosed XML) has
//           omm.damage set and no sets.
// Notes:    a missing file raises run-time error 2 (see OpenLineReader), a
//           read error 100; memory running out while it is parsed raises
//           std::bad_alloc.
ElementFileReader OpenElementFileReader(const std::string& name);

// ElementTextReader
// Given:    text, the whole of an element-set file in memory.
// Returned: the reader of it, as OpenElementFileReader reads a file.
ElementFileReader ElementTextReader(std::string_view text);

// NextTwoLines
// Given:    reader, of a two-line file.
// Returned: true with reader.line1 and reader.line2 holding the next set's
//           lines (line1_number the first one's number, has_name and
//           name_text its name line); false at the end of the file. What
//           was skipped on the way is in reader.reports:
//           - where a first line is due, blank lines and '#' comments are
//             skipped silently, and so is a name line (any other line that
//             is not a second line) before a first line, blank lines
//             between them allowed; every other line is skipped and
//             reported by its line number, a run of them (up to the next
//             set) as one range;
//           - where a second line is due, blank lines are skipped; a line
//             that does not begin with '2' and a blank leaves the first line
//             reported as missing its second line, and is itself looked at
//             again as a possible first or name line;
//           - a second line of another catalogue number, and a first line of
//             ephemeris type 4 (column 63: a set for another theory), are
//             reported and their set skipped.
// Notes:    a UTF-8 byte-order mark before the first line is dropped.
bool NextTwoLines(ElementFileReader& reader);

// NextOmmSet
// Given:    reader, of an OMM file.
// Returned: the next OMM set that can run, or nullptr at the end; each set
//           before it that cannot is in reader.reports.
const OmmSet* NextOmmSet(ElementFileReader& reader);

// NameOfLine
// Given:    line, a name line of a three-line set.
// Returned: the name: without the "0 " that some catalogues put before it
//           and without trailing blanks.
std::string_view NameOfLine(std::string_view line);

// OmmDamageMessage
// Given:    name, the file's name as typed; damage, why its OMM content
//           cannot be read to its end (omm.damage).
// Returned: the one-line message that reports it.
std::string OmmDamageMessage(const std::string& name, const std::string& damage);

// CloseElementFileReader
// Notes:    a failed close raises run-time error 100.
void CloseElementFileReader(ElementFileReader& reader);

}  // namespace sgp4ephem::detail
