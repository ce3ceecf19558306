// Element-set files in the four OMM forms: JSON, XML (NDM), CSV and KVN.
//
// The whole file is read into memory once and parsed before the run starts;
// each set keeps only its converted values (or the report of why it is
// skipped), so nothing else per set stays in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "elements/element_fields.hpp"

namespace sgp4ephem::detail {

enum class ElementFileFormat { kTwoLine, kOmmJson, kOmmXml, kOmmCsv, kOmmKvn };

// DetectElementFileFormat
// Given:    start, the first bytes of the file (a few kilobytes are enough).
// Returned: the format, from the content: after an optional UTF-8 byte-order
//           mark and white space, '[' or '{' is JSON when a keyword in
//           quotes follows in the first block, '<' XML when an omm element
//           does, a first line
//           "CCSDS_OMM_VERS = ..." KVN, a first line of comma-separated
//           names holding NORAD_CAT_ID CSV; anything else two-line sets.
ElementFileFormat DetectElementFileFormat(std::string_view start);

// One set of an OMM file: its values, or why it is skipped.
struct OmmSet {
  ElementFields fields;
  std::string problem;  // empty when the set runs, else the one-line report
  std::string keyword;  // the keyword at fault when it does not
  std::string name;     // OBJECT_NAME, or empty
};

struct OmmFile {
  std::vector<OmmSet> sets;  // in the file's order
  std::string damage;        // empty, or why the file cannot be read
};

// ReadOmmFile
// Given:    format, one of the OMM formats; text, the whole file (XML is
//           parsed in place, so the text is changed; JSON wants spare
//           capacity of simdjson's padding and gets it if missing).
// Returned: the sets; damage non-empty when the file cannot be parsed to
//           its end (truncated JSON, unclosed XML, unclosed CSV quote),
//           the sets then being unusable.
// Notes:    a character 26 ends the file.
OmmFile ReadOmmFile(ElementFileFormat format, std::string& text);

}  // namespace sgp4ephem::detail
