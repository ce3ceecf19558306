#include "sgp4ephem/element_file.hpp"

#include <algorithm>
#include <utility>

#include "elements/element_fields.hpp"
#include "elements/element_file_reader.hpp"
#include "elements/element_values.hpp"
#include "library/conversions.hpp"
#include "text/io_error.hpp"

namespace sgp4ephem {

namespace {

ElementFileFormat PublicFormat(detail::ElementFileFormat format) {
  switch (format) {
    case detail::ElementFileFormat::kOmmJson: return ElementFileFormat::kOmmJson;
    case detail::ElementFileFormat::kOmmXml: return ElementFileFormat::kOmmXml;
    case detail::ElementFileFormat::kOmmCsv: return ElementFileFormat::kOmmCsv;
    case detail::ElementFileFormat::kOmmKvn: return ElementFileFormat::kOmmKvn;
    case detail::ElementFileFormat::kTwoLine: break;
  }
  return ElementFileFormat::kTwoLine;
}

// TakeReports
// Returned: the reports the reader has found so far moved to file.
void TakeReports(detail::ElementFileReader& reader, ElementFile& file) {
  for (detail::ElementFileReport& report : reader.reports) {
    file.reports.push_back(RecordReport{report.line, report.record, std::move(report.field),
                                        std::move(report.message)});
  }
  reader.reports.clear();
}

// TwoLineEntries
// Returned: the sets of a two-line file, each made from the first 69
//           columns of its lines as the program makes it, and the reports.
void TwoLineEntries(detail::ElementFileReader& reader, ElementFile& file) {
  for (;;) {
    const bool found = detail::NextTwoLines(reader);
    TakeReports(reader, file);
    if (!found) return;
    const std::string_view first(reader.line1.data(),
                                 std::min(reader.line1.size(), detail::kElementLineLength));
    const std::string_view second(reader.line2.data(),
                                  std::min(reader.line2.size(), detail::kElementLineLength));
    ElementFileEntry entry;
    // A sound set is the strict reader's, made as the program makes it (the
    // same fields through the same conversion); a set with a fault is made
    // as the program makes it, the faulty field read as 0.
    ReadResult strict = ReadTwoLineElementSet(first, second);
    if (strict) {
      entry.element_set = *strict.element_set;
    } else {
      entry.element_set = PublicSet(detail::ElementValuesOf(detail::TwoLineFields(first, second)));
      entry.fault = std::move(strict.error);
    }
    if (reader.has_name) entry.name = std::string(detail::NameOfLine(reader.name_text));
    entry.line = reader.line1_number;
    file.entries.push_back(std::move(entry));
  }
}

// OmmEntries
// Returned: the records of an OMM file that can be read, and the reports
//           of those that cannot.
void OmmEntries(detail::ElementFileReader& reader, ElementFile& file) {
  for (;;) {
    const detail::OmmSet* set = detail::NextOmmSet(reader);
    TakeReports(reader, file);
    if (set == nullptr) return;
    ElementFileEntry entry;
    entry.element_set = PublicSet(detail::ElementValuesOf(set->fields));
    entry.name = set->name;
    entry.record = reader.next_set;
    file.entries.push_back(std::move(entry));
  }
}

// Read
// Given:    reader, just opened; path, the file's name, or nullptr for text
//           in memory.
// Returned: everything the file holds; the reader closed.
ElementFile Read(detail::ElementFileReader& reader, const std::string* path) {
  ElementFile file;
  file.format = PublicFormat(reader.format);
  if (!reader.omm.damage.empty()) {
    file.error_code = detail::kIoReadFailed;
    file.error = path != nullptr
                     ? detail::OmmDamageMessage(*path, reader.omm.damage)
                     : "the element-set text cannot be read to its end: " + reader.omm.damage;
    return file;
  }
  if (reader.format == detail::ElementFileFormat::kTwoLine) {
    TwoLineEntries(reader, file);
  } else {
    OmmEntries(reader, file);
  }
  detail::CloseElementFileReader(reader);
  return file;
}

// Failed
// Returned: a file that could not be read at all: no sets, the message.
ElementFile Failed(const detail::IoError& error) {
  ElementFile file;
  file.error = error.message;
  file.error_code = error.code;
  return file;
}

}  // namespace

ElementFile ReadElementFile(const std::string& path) {
  try {
    detail::ElementFileReader reader = detail::OpenElementFileReader(path);
    return Read(reader, &path);
  } catch (const detail::IoError& error) {
    return Failed(error);
  }
}

ElementFile ReadElementText(std::string_view text) {
  try {
    detail::ElementFileReader reader = detail::ElementTextReader(text);
    return Read(reader, nullptr);
  } catch (const detail::IoError& error) {
    return Failed(error);
  }
}

}  // namespace sgp4ephem
