// The element-set file as a source of element sets, whatever its form: two-
// line sets (with or without title lines) or OMM in JSON, XML, CSV or KVN.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "driver/dialogue.hpp"
#include "elements/element_file_reader.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

// The program's element-set file: the shared reader of its structure
// (elements/element_file_reader.hpp) and what the run keeps about it.
struct ElementSource {
  ElementFileReader reader;
  bool window_notice_given = false;
  std::size_t sets_given = 0;  // element sets handed out so far
};

// OpenElementSource
// Given:    name, the element-set file's path as typed.
// Returned: the source, its format recognised from the content and an OMM
//           file read whole (see OpenElementFileReader).
// Notes:    a missing file raises run-time error 2 (see OpenLineReader); an
//           OMM file that cannot be parsed to its end (truncated JSON,
//           unclosed XML) raises run-time error 100 naming the damage,
//           before any output file exists; memory running out while it is
//           parsed raises std::bad_alloc.
ElementSource OpenElementSource(const std::string& name);

// NextElementSet
// Given:    source; settings; model; the run window by reference; rec;
//           console.
// Returned: false at the end of the file; true when the next element set
//           is in rec, echoed on the console, its window fixed (from the
//           second line after column 70 in a verification run, asked for in
//           a manual run, forced in a catalogue run) and rec initialised.
// Notes:    the reports of what was skipped before it (see NextTwoLines and
//           NextOmmSet) go to the console first. In a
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
