// The element sets of a file for sgp4passes, with the names a three-line
// file gives them.
//
// The one place where the program reads element-set files: it goes through
// the console program's own reading (the format told by the content, the
// same line ends and comment lines), so that both read the same files the
// same way. When the library offers whole-file readers, this routine is
// the only one to change.
#pragma once

#include <string>
#include <vector>

#include "sgp4ephem/element_set.hpp"

namespace sgp4ephem::detail {

struct NamedElementSet {
  sgp4ephem::ElementSet set;
  std::string name;  // the title line of a three-line set; empty otherwise
};

struct ElementFileSets {
  std::vector<NamedElementSet> sets;  // in the file's order
  std::vector<std::string> skipped;   // one line per set that could not be read, and why
};

// ReadElementFile
// Given:    path, the file's name as typed.
// Returned: every element set of the file: two-line sets with or without a
//           title line before each ("0 " before a title is dropped), or OMM
//           records in JSON, XML, CSV or KVN (their names are not read yet).
//           A set with a field that is not a number is skipped and named in
//           skipped.
// Notes:    file faults raise the program's run-time I/O errors (IoError):
//           2 for a missing file, 5 without permission, 100 for a read
//           error or an OMM file that cannot be parsed to its end.
ElementFileSets ReadElementFile(const std::string& path);

}  // namespace sgp4ephem::detail
