// Whole element-set files, in every form the program reads (two-line and
// three-line sets, OMM in JSON, XML, CSV and KVN), through the library's own
// readers: the sets the program runs and the reports it prints.
#include <pybind11/stl.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "python/src/bindings.hpp"
#include "python/src/convert.hpp"
#include "sgp4ephem/sgp4ephem.hpp"

namespace sgp4ephem::detail::python {

namespace {

// The program's run-time error numbers of a file that cannot be read.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;

// The enum class ElementFileFormat, kept alive by the module.
py::handle& FormatType() {
  static py::handle type;
  return type;
}

py::object FormatOf(ElementFileFormat format) {
  switch (format) {
    case ElementFileFormat::kTwoLine: return FormatType().attr("TWO_LINE");
    case ElementFileFormat::kOmmJson: return FormatType().attr("OMM_JSON");
    case ElementFileFormat::kOmmXml: return FormatType().attr("OMM_XML");
    case ElementFileFormat::kOmmCsv: return FormatType().attr("OMM_CSV");
    case ElementFileFormat::kOmmKvn: return FormatType().attr("OMM_KVN");
  }
  return py::none();  // not reached for a known value
}

// FaultOf
// Given:    fault, what the two-line reader finds wrong with an entry's lines.
// Returned: None when nothing, else an ElementSetError (not raised) with
//           the fault's message and attributes.
py::object FaultOf(const ReadError& fault) {
  if (fault.message.empty()) return py::none();
  py::object error = PackageExceptions().element_set_error(fault.message);
  error.attr("field") = fault.field;
  error.attr("text") = fault.text;
  error.attr("line") = fault.line;
  error.attr("first_column") = fault.first_column;
  error.attr("last_column") = fault.last_column;
  return error;
}

// Checked
// Given:    file, what a reader returned; path, the file's path (empty for
//           text).
// Returned: file when it could be read; otherwise raises: an OSError of the
//           errno that fits (FileNotFoundError, PermissionError) for a file
//           that cannot be opened or read, ValueError for OMM text that
//           cannot be parsed to its end.
ElementFile Checked(ElementFile file, const std::string& path) {
  if (file.error.empty()) return file;
  int number = 0;
  if (file.error_code == kFileNotFound || file.error_code == kPathNotFound) number = ENOENT;
  if (file.error_code == kAccessDenied) number = EACCES;
  // The library counts a directory as a file not found; Python has an
  // error of its own for it.
  std::error_code ignored;
  if (number == ENOENT && std::filesystem::is_directory(path, ignored)) number = EISDIR;
  const bool damaged_omm = file.format != ElementFileFormat::kTwoLine;
  if (path.empty() || (number == 0 && damaged_omm)) throw py::value_error(file.error);
  // OSError(errno, strerror, filename) is made the subclass of its errno
  // (FileNotFoundError, PermissionError), with Python's own wording; a
  // failed read keeps the library's message.
  const py::object os_error = py::reinterpret_borrow<py::object>(PyExc_OSError);
  const py::object error =
      number != 0 ? os_error(number, py::module_::import("os").attr("strerror")(number), path)
                  : os_error(EIO, file.error);
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

}  // namespace

void BindElementFile(py::module_& module) {
  py::object type = py::module_::import("enum").attr("Enum")(
      "ElementFileFormat",
      py::make_tuple(py::make_tuple("TWO_LINE", "two-line"), py::make_tuple("OMM_JSON", "omm-json"),
                     py::make_tuple("OMM_XML", "omm-xml"), py::make_tuple("OMM_CSV", "omm-csv"),
                     py::make_tuple("OMM_KVN", "omm-kvn")));
  type.attr("__module__") = "sgp4ephem";
  type.attr("__doc__") =
      "The form of an element-set file, told from its content: TWO_LINE (with\n"
      "or without name lines), OMM_JSON, OMM_XML, OMM_CSV, OMM_KVN.";
  module.attr("ElementFileFormat") = type;
  FormatType() = type;  // the module keeps it alive

  py::class_<RecordReport>(module, "RecordReport",
                           "A line, set or record of a file that was skipped, and why.")
      .def_readonly("line", &RecordReport::line, "line of the file, from 1 (0: not known)")
      .def_readonly("record", &RecordReport::record, "OMM record number from 1 (0: two-line)")
      .def_readonly("field", &RecordReport::field, "the field or keyword at fault, or ''")
      .def_readonly("message", &RecordReport::message,
                    "one line: the text the program prints on its console")
      .def("__str__", [](const RecordReport& r) { return r.message; })
      .def("__repr__", [](const RecordReport& r) {
        return "RecordReport(line=" + std::to_string(r.line) +
               ", record=" + std::to_string(r.record) +
               ", field=" + std::string(py::repr(py::str(r.field))) +
               ", message=" + std::string(py::repr(py::str(r.message))) + ")";
      });

  py::class_<ElementFileEntry>(module, "ElementFileEntry", "One element set of a file.")
      .def_readonly("element_set", &ElementFileEntry::element_set)
      .def_readonly("name", &ElementFileEntry::name, "the name line or OBJECT_NAME, or ''")
      .def_readonly("line", &ElementFileEntry::line, "first line of a two-line set, 0 for OMM")
      .def_readonly("record", &ElementFileEntry::record, "OMM record number, 0 for two-line")
      .def_property_readonly(
          "fault", [](const ElementFileEntry& e) { return FaultOf(e.fault); },
          "None, or an ElementSetError (not raised) for a two-line set with a field\n"
          "that is not a number: the program runs it with that field read as 0;\n"
          "skip such entries to keep only sound sets.")
      .def("__repr__", [](const ElementFileEntry& e) {
        return "ElementFileEntry(name=" + std::string(py::repr(py::str(e.name))) +
               ", catalogue_number=" + std::to_string(e.element_set.catalogue_number) +
               ", line=" + std::to_string(e.line) + ", record=" + std::to_string(e.record) +
               (e.fault.message.empty() ? "" : ", fault=" + e.fault.message) + ")";
      });

  py::class_<ElementFile>(module, "ElementFile",
                          "What an element-set file holds: its entries in the file's order\n"
                          "and a report for every line, set or record that was skipped.")
      .def_property_readonly("format", [](const ElementFile& f) { return FormatOf(f.format); })
      .def_readonly("entries", &ElementFile::entries)
      .def_readonly("reports", &ElementFile::reports)
      .def("__len__", [](const ElementFile& f) { return f.entries.size(); })
      .def(
          "__iter__",
          [](const ElementFile& f) {
            return py::make_iterator(f.entries.begin(), f.entries.end());
          },
          py::keep_alive<0, 1>())
      .def("__repr__", [](const ElementFile& f) {
        return "ElementFile(format=" + MemberName(FormatOf(f.format)) + ", " +
               std::to_string(f.entries.size()) + " entries, " + std::to_string(f.reports.size()) +
               " reports)";
      });

  module.def(
      "read_element_file",
      [](const py::object& path) {
        const std::string text =
            py::str(py::module_::import("os").attr("fsdecode")(path)).cast<std::string>();
        ElementFile file;
        {
          const py::gil_scoped_release release;
          file = ReadElementFile(text);
        }
        return Checked(std::move(file), text);
      },
      py::arg("path"),
      "Reads a whole element-set file: two-line sets (with or without a name\n"
      "line before each) or OMM records in JSON, XML, CSV or KVN, told by the\n"
      "content. Returns an ElementFile: the sets the program would run, with\n"
      "their names, and the reports it would print for what it skips. Raises\n"
      "FileNotFoundError, PermissionError or OSError for a file that cannot\n"
      "be read, ValueError for an OMM file that cannot be parsed to its end.");
  module.def(
      "read_element_text",
      [](const std::string& text) {
        ElementFile file;
        {
          const py::gil_scoped_release release;
          file = ReadElementText(text);
        }
        return Checked(std::move(file), "");
      },
      py::arg("text"),
      "Reads the content of an element-set file, as read_element_file reads a\n"
      "file; ValueError for OMM text that cannot be parsed to its end.");
}

}  // namespace sgp4ephem::detail::python
