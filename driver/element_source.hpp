// The element-set file as a source of element sets, whatever its form: two-
// line sets (with or without title lines) or OMM in JSON, XML, CSV or KVN.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "driver/dialogue.hpp"
#include "driver/line_reader.hpp"
#include "elements/omm_file.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

struct ElementSource {
  ElementFileFormat format = ElementFileFormat::kTwoLine;
  LineReader lines;  // the open file; read line by line for two-line sets
  // A line read where a second line was due that is none: looked at again
  // where a first line is due.
  std::string pending_line{};
  std::size_t pending_number = 0;
  bool has_pending = false;
  std::string line1{}, line2{};
  // Lines where a first line was due that belong to no set, not yet
  // reported: the first and the last of them (0: none).
  std::size_t skipped_first = 0;
  std::size_t skipped_last = 0;
  // A line that is a set's name line if a first line follows it (0: none).
  std::size_t name_line = 0;
  // What the reading found to report, in the order found, one line each.
  std::vector<std::string> reports{};
  OmmFile omm{};  // the sets of an OMM file, read when it is opened
  std::size_t next_set = 0;
  bool window_notice_given = false;
  std::size_t sets_given = 0;  // element sets handed out so far
  bool refused = false;        // a line, set or record was reported and skipped
};

// OpenElementSource
// Given:    name, the element-set file's path as typed.
// Returned: the source, its format recognised from the content: from the
//           whole file when it begins with '[', '{' or '<' (JSON, XML),
//           else from its first line (KVN, CSV, two-line sets), however
//           the system hands the file over (a pipe in small pieces too).
//           An OMM file is read and parsed whole here.
// Notes:    a missing file raises run-time error 2 (see OpenLineReader); an
//           OMM file that cannot be parsed to its end (truncated JSON,
//           unclosed XML) raises run-time error 100 naming the damage,
//           before any output file exists; memory running out while it is
//           parsed raises std::bad_alloc.
ElementSource OpenElementSource(const std::string& name);

// NextTwoLines
// Given:    source, a two-line file.
// Returned: true with source.line1 and source.line2 holding the next set's
//           lines; false at the end of the file. What was skipped on the
//           way is in source.reports, one line each:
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
bool NextTwoLines(ElementSource& source);

// NextElementSet
// Given:    source; settings; model; the run window by reference; rec;
//           console.
// Returned: false at the end of the file; true when the next element set
//           is in rec, echoed on the console, its window fixed (from the
//           second line after column 70 in a verification run, asked for in
//           a manual run, forced in a catalogue run) and rec initialised.
// Notes:    the reports of what was skipped before it (see NextTwoLines; an
//           OMM set that cannot run) go to the console first. In a
//           verification run OMM sets have no window (it reads as 0 to 0:
//           the epoch line only), which is said once on the console.
bool NextElementSet(ElementSource& source, const RunSettings& settings, GravityModel model,
                    long double& window_start, long double& window_stop, long double& window_step,
                    SatelliteRecord& rec, ConsoleInput& console);

// NothingReadableNote
// Given:    source, after the last element set; name, the file's name.
// Returned: empty when the file gave an element set, or held nothing that
//           was skipped (no content, or comments only); otherwise one line
//           saying that the file holds no element set that could be read.
std::string NothingReadableNote(const ElementSource& source, const std::string& name);

// CloseElementSource
// Notes:    a failed close raises run-time error 100.
void CloseElementSource(ElementSource& source);

}  // namespace sgp4ephem::detail
