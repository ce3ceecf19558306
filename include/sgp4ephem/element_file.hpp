// Whole element-set files: every set of a file (or of its text in memory) in
// the file's order, and a report for every line, set or record that could
// not be read. These are the console program's own readers: a file gives
// here exactly the sets the program runs and the reports it prints.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sgp4ephem/element_set.hpp"
#include "sgp4ephem/export.hpp"

namespace sgp4ephem {

// The form of a file, told from its content (never from its name).
// Three-line files (a name line before each set) are kTwoLine.
enum class ElementFileFormat { kTwoLine, kOmmJson, kOmmXml, kOmmCsv, kOmmKvn };

// A line, set or record of a file that was skipped, and why.
struct RecordReport {
  std::size_t line = 0;    // line of the file the report is about, from 1 (0: not known, e.g. OMM)
  std::size_t record = 0;  // OMM record number from 1 (0 for two-line files)
  std::string field;       // the field or keyword at fault, or empty
  std::string message;     // one line: the same text the program prints on its console
};

// One element set of a file.
struct ElementFileEntry {
  ElementSet element_set;
  std::string name;        // the name line / OBJECT_NAME, or empty
  std::size_t line = 0;    // first line of the set (two-line), 0 for OMM
  std::size_t record = 0;  // OMM record number from 1, 0 for two-line
  // Two-line sets: the first fault ReadTwoLineElementSet finds in the set's
  // lines (a field that is not a number, an epoch day beyond its year...),
  // its message empty when it finds none. The program runs such a set with
  // the faulty field read as 0; a caller that wants only sound sets skips
  // those with a fault. Always empty for OMM records, which are refused
  // (and reported) when a value is faulty.
  ReadError fault;
};

// What a file holds.
struct ElementFile {
  ElementFileFormat format = ElementFileFormat::kTwoLine;
  std::vector<ElementFileEntry> entries;  // in the file's order
  std::vector<RecordReport> reports;      // in the order found
  std::string error;  // non-empty when the file could not be opened or read at all
                      // (the message), or the OMM file is damaged (truncated JSON...)
  // With error: the program's run-time error number for it (its exit code):
  // 2 file not found (or a directory), 3 path not found, 5 access denied,
  // 100 read failed or OMM damaged. 0 without error.
  int error_code = 0;
};

// ReadElementFile
// Given:    path, an element-set file: two-line sets (with or without a name
//           line before each), or OMM records in JSON, XML, CSV or KVN.
// Returned: its sets and reports. The form is told from the content: a
//           file that begins (after blanks and a UTF-8 byte-order mark) with
//           '[' or '{' and names an OMM keyword is JSON, with '<' and an omm
//           element XML, a first line "CCSDS_OMM_VERS = ..." KVN, a first
//           line of comma-separated names holding NORAD_CAT_ID CSV; anything
//           else is read as two-line sets. Lines end at LF, CR LF or CR; a
//           character 26 (Ctrl-Z) ends the file.
//           Two-line files: blank lines and lines beginning with '#' are
//           skipped silently, and so is a name line before a first line
//           (its text, without a leading "0 " and trailing blanks, becomes
//           the entry's name). Reported and skipped: other lines that are
//           no part of a set (a run of them as one report), a first line
//           without its second line, a second line of another catalogue
//           number, a set of ephemeris type 4 (for another theory). A
//           field that is not a number is taken as 0, as the program takes
//           it: to refuse such sets, read their lines with
//           ReadTwoLineElementSet.
//           OMM files: a record that cannot be read (as ReadOmmElementSet
//           refuses one) is reported by its record number and keyword.
//           error is set, with no entries, when the file cannot be opened
//           (missing, a directory, no permission), a read fails, or an OMM
//           file cannot be parsed to its end.
// Notes:    memory running out raises std::bad_alloc. The result does not
//           depend on the process's locale.
SGP4EPHEM_API ElementFile ReadElementFile(const std::string& path);

// ReadElementText
// Given:    text, the content of an element-set file.
// Returned: its sets and reports, as ReadElementFile reads a file.
SGP4EPHEM_API ElementFile ReadElementText(std::string_view text);

}  // namespace sgp4ephem
