#include "passes/element_file.hpp"

#include <string_view>

#include "driver/element_source.hpp"
#include "library/conversions.hpp"

namespace sgp4ephem::detail {

namespace {

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == line.npos; }

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// TitleOf: a title line without the "0 " that the three-line form of some
// catalogues puts before it, and without trailing blanks.
std::string TitleOf(std::string_view line) {
  if (StartsWith(line, "0 ")) line.remove_prefix(2);
  const std::size_t end = line.find_last_not_of(" \t");
  return std::string(line.substr(0, end == line.npos ? 0 : end + 1));
}

// TwoLineSets: the sets of a two-line file, read line by line. A line where
// a first line is due that is neither blank, a '#' comment nor a first line
// is a title when the next line is a first line.
void TwoLineSets(LineReader& lines, const std::string& path, ElementFileSets& out) {
  std::vector<std::string> all;
  while (!AtEnd(lines)) {
    std::string line;
    ReadLine(lines, line);
    all.push_back(std::move(line));
  }
  std::string title;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string& line = all[i];
    if (IsBlank(line) || line.front() == '#') continue;
    if (!StartsWith(line, "1 ")) {
      title = TitleOf(line);
      continue;
    }
    const std::string second = i + 1 < all.size() ? all[i + 1] : std::string();
    const sgp4ephem::ReadResult read = sgp4ephem::ReadTwoLineElementSet(line, second);
    if (read) {
      out.sets.push_back(NamedElementSet{*read.element_set, title});
      ++i;
    } else {
      out.skipped.push_back(path + ", set at line " + std::to_string(i + 1) + ": " +
                            read.error.message + "; set skipped");
      // A first line without its second: the next line is read afresh.
      if (read.error.line == 2 && StartsWith(second, "1 ")) {
        title.clear();
        continue;
      }
      ++i;
    }
    title.clear();
  }
}

// OmmSets: the sets of an OMM file, as the console program's reader gives
// them: the fields from which a Satellite is initialised.
void OmmSets(const OmmFile& omm, ElementFileSets& out) {
  for (const OmmSet& omm_set : omm.sets) {
    if (!omm_set.problem.empty()) {
      out.skipped.push_back(omm_set.problem);
      continue;
    }
    NamedElementSet named;
    named.set.catalogue_number = omm_set.fields.satellite_number;
    named.set.epoch_year = omm_set.fields.full_year;
    named.set.epoch_day = omm_set.fields.epoch_day;
    named.set.source = SourceOf(omm_set.fields);
    out.sets.push_back(std::move(named));
  }
}

}  // namespace

ElementFileSets ReadElementFile(const std::string& path) {
  ElementSource source = OpenElementSource(path);
  ElementFileSets out;
  if (source.format == ElementFileFormat::kTwoLine) {
    TwoLineSets(source.lines, path, out);
  } else {
    OmmSets(source.omm, out);
  }
  CloseElementSource(source);
  return out;
}

}  // namespace sgp4ephem::detail
