// The element-set file as a source of element sets, whatever its form: two-
// line sets (with or without title lines) or OMM in JSON, XML, CSV or KVN.
#pragma once

#include <cstddef>
#include <string>

#include "driver/dialogue.hpp"
#include "driver/line_reader.hpp"
#include "elements/omm_file.hpp"
#include "propagation/gravity.hpp"
#include "propagation/satellite_record.hpp"
#include "text/console_input.hpp"

namespace sgp4ephem::detail {

struct ElementSource {
  ElementFileFormat format = ElementFileFormat::kTwoLine;
  LineReader lines;            // the open file; read line by line for two-line sets
  std::string pending_line{};  // a first line read where a second line was due
  bool has_pending = false;
  std::string line1{}, line2{};
  OmmFile omm{};  // the sets of an OMM file, read when it is opened
  std::size_t next_set = 0;
  bool window_notice_given = false;
};

// OpenElementSource
// Given:    name, the element-set file's path as typed.
// Returned: the source, its format recognised from the content; an OMM file
//           is read and parsed whole here.
// Notes:    a missing file raises run-time error 2 (see OpenLineReader); an
//           OMM file that cannot be parsed to its end (truncated JSON,
//           unclosed XML) raises run-time error 100 naming the damage,
//           before any output file exists.
ElementSource OpenElementSource(const std::string& name);

// NextElementSet
// Given:    source; settings; model; the run window by reference; rec;
//           console.
// Returned: false at the end of the file; true when the next element set
//           is in rec, echoed on the console, its window fixed (from the
//           second line after column 70 in a verification run, asked for in
//           a manual run, forced in a catalogue run) and rec initialised.
// Notes:    two-line files: '#' lines, blank lines and title lines (a line
//           not beginning with '1' and a blank, followed by a line that
//           begins with '1') are skipped where a first line is due; a first
//           line followed by another first line or by the end of the file
//           is reported as missing its second line and skipped. OMM files:
//           a set that cannot run is reported and skipped; in a
//           verification run the sets have no window (it reads as 0 to 0:
//           the epoch line only), which is said once on the console.
bool NextElementSet(ElementSource& source, const RunSettings& settings, GravityModel model,
                    long double& window_start, long double& window_stop, long double& window_step,
                    SatelliteRecord& rec, ConsoleInput& console);

// CloseElementSource
// Notes:    a failed close raises run-time error 100.
void CloseElementSource(ElementSource& source);

}  // namespace sgp4ephem::detail
