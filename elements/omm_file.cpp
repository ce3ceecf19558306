#include "elements/omm_file.hpp"

#include <simdjson.h>

#include <cstddef>
#include <deque>
#include <new>
#include <optional>
#include <pugixml.hpp>

#include "elements/omm_fields.hpp"

namespace sgp4ephem::detail {

namespace {

constexpr char kCtrlZ = 26;  // end-of-file mark of text files
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kKvnFirstKeyword = "CCSDS_OMM_VERS";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

// The next line of text from pos (without its line end: LF, CR LF or a
// lone CR); pos moves past it.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  const std::size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    const std::string_view line = text.substr(pos);
    pos = text.size();
    return line;
  }
  const std::string_view line = text.substr(pos, end - pos);
  pos = end + 1;
  if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  return line;
}

// KVN key of a line: the text before '=', trimmed; empty without '='.
std::string_view KvnKey(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, equals));
}

void AddSet(OmmFile& file, const OmmText& text) {
  OmmSet set;
  if (auto error = OmmFields(text, set.fields)) {
    set.problem = OmmSetReport(*error, file.sets.size() + 1);
    set.keyword = std::move(error->keyword);
  }
  if (text.object_name) set.name = *text.object_name;
  file.sets.push_back(std::move(set));
}

// ---- KVN ----

// The keywords of a KVN message's header and metadata, which come before its
// data: after data they begin the next message, whether or not its
// CCSDS_OMM_VERS line is there.
constexpr std::string_view kKvnLeadingKeywords[] = {
    "CREATION_DATE", "ORIGINATOR", "MESSAGE_ID",      "OBJECT_NAME", "OBJECT_ID",
    "CENTER_NAME",   "REF_FRAME",  "REF_FRAME_EPOCH", "TIME_SYSTEM", "MEAN_ELEMENT_THEORY",
};

bool IsKvnLeadingKeyword(std::string_view key) {
  for (const std::string_view leading : kKvnLeadingKeywords) {
    if (key == leading) return true;
  }
  return false;
}

void ReadKvn(std::string_view text, OmmFile& file) {
  std::size_t pos = 0;
  std::optional<OmmText> set;
  bool in_data = false;  // the message has given a data keyword
  while (pos < text.size()) {
    const std::string_view line = Trim(NextLine(text, pos));
    if (line.empty() || line.substr(0, 7) == "COMMENT") continue;
    const std::size_t equals = line.find('=');
    // A line that is neither a comment nor KEYWORD = value holds nothing
    // this program reads.
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    // Units in brackets after the value.
    if (!value.empty() && value.back() == ']') {
      const std::size_t open = value.rfind('[');
      if (open != std::string_view::npos) value = Trim(value.substr(0, open));
    }
    const bool leading = IsKvnLeadingKeyword(key);
    if (key == kKvnFirstKeyword || !set || (leading && in_data)) {
      if (set) AddSet(file, *set);
      set.emplace();
      in_data = false;
      if (key == kKvnFirstKeyword) continue;
    }
    if (!leading) in_data = true;
    SetOmmValue(*set, key, value);
  }
  if (set) AddSet(file, *set);
}

// ---- CSV (RFC 4180) ----

// ReadCsvRow
// Given:    text; pos at the start of a row.
// Returned: true with fields set to the row's fields (quotes removed,
//           doubled quotes made single) and pos after its line end; false
//           with damage set when a quoted field is not closed.
bool ReadCsvRow(std::string_view text, std::size_t& pos, std::vector<std::string>& fields,
                std::string& damage) {
  fields.clear();
  fields.emplace_back();
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '"' && fields.back().empty()) {
      const std::size_t quote_start = pos;
      ++pos;
      for (;;) {
        if (pos >= text.size()) {
          damage = "a quoted CSV field opened at byte " + std::to_string(quote_start + 1) +
                   " is not closed";
          return false;
        }
        if (text[pos] == '"') {
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            fields.back() += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        fields.back() += text[pos++];
      }
      continue;
    }
    ++pos;
    if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      break;
    } else if (c == '\r') {
      if (pos < text.size() && text[pos] == '\n') ++pos;
      break;
    } else {
      fields.back() += c;
    }
  }
  return true;
}

bool IsEmptyRow(const std::vector<std::string>& fields) {
  return fields.size() == 1 && Trim(fields[0]).empty();
}

void ReadCsv(std::string_view text, OmmFile& file) {
  std::size_t pos = 0;
  std::vector<std::string> header, row;
  while (pos < text.size() && header.empty()) {
    if (!ReadCsvRow(text, pos, row, file.damage)) return;
    if (!IsEmptyRow(row)) header = row;
  }
  for (std::string& name : header) name = std::string(Trim(name));
  while (pos < text.size()) {
    if (!ReadCsvRow(text, pos, row, file.damage)) return;
    if (IsEmptyRow(row)) continue;
    OmmText set;
    // Fields beyond the header's columns have no keyword and are ignored;
    // an empty field is an absent value.
    for (std::size_t i = 0; i < row.size() && i < header.size(); ++i) {
      if (!Trim(row[i]).empty()) SetOmmValue(set, header[i], row[i]);
    }
    AddSet(file, set);
  }
}

// ---- XML ----

// The element name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first element among node's children, if any.
pugi::xml_node FirstChildElement(const pugi::xml_node& node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

// ElementText
// Given:    node, an element without child elements; pieces, where text
//           that has to be put together is kept.
// Returned: its text: all of its character data, also when comments,
//           processing instructions or CDATA sections split it.
std::string_view ElementText(const pugi::xml_node& node, std::deque<std::string>& pieces) {
  pugi::xml_node first;
  bool several = false;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
    if (first) {
      several = true;
      break;
    }
    first = child;
  }
  if (!first) return {};
  if (!several) return first.value();
  std::string& text = pieces.emplace_back();
  for (pugi::xml_node child = first; child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    }
  }
  return text;
}

// ReadXmlOmm
// Given:    omm, an <omm> element.
// Returned: its set added to file: the text of every element below it
//           whose name is a keyword read. An element with child elements
//           holds them (any text of its own is no value); one without
//           holds a value.
void ReadXmlOmm(const pugi::xml_node& omm, OmmFile& file) {
  OmmText set;
  std::deque<std::string> pieces;  // texts put together, alive until the set is added
  // Depth-first walk without recursion, so that deep nesting cannot
  // exhaust the stack.
  pugi::xml_node node = omm.first_child();
  while (node && node != omm) {
    if (node.type() == pugi::node_element) {
      if (const pugi::xml_node child = FirstChildElement(node)) {
        node = child;
        continue;
      }
      SetOmmValue(set, LocalName(node), ElementText(node, pieces));
    }
    while (node != omm && !node.next_sibling()) node = node.parent();
    if (node != omm) node = node.next_sibling();
  }
  AddSet(file, set);
}

void ReadXml(std::string& text, OmmFile& file) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer_inplace(
      text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  // Memory running out is no damage of the file.
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) {
    file.damage = std::string("XML error at byte ") + std::to_string(result.offset + 1) + ": " +
                  result.description();
    return;
  }
  const pugi::xml_node root = document.document_element();
  if (LocalName(root) == "omm") {
    ReadXmlOmm(root, file);
    return;
  }
  if (LocalName(root) != "ndm") {
    file.damage = "the XML file holds no <ndm> or <omm> element";
    return;
  }
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == "omm") ReadXmlOmm(child, file);
  }
}

// ---- JSON ----

// The damage a JSON error stands for; memory running out is no damage of
// the file and is raised as such.
std::string JsonDamage(simdjson::error_code error) {
  if (error == simdjson::MEMALLOC) throw std::bad_alloc();
  return std::string("JSON error: ") + simdjson::error_message(error);
}

// ReadJsonObject
// Given:    object, one set.
// Returned: the set added to file; false with file.damage set when the
//           JSON is broken inside it.
bool ReadJsonObject(simdjson::ondemand::object object, OmmFile& file) {
  OmmText set;
  for (auto field : object) {
    std::string_view key;
    simdjson::ondemand::value value;
    if (auto error = field.unescaped_key().get(key)) return file.damage = JsonDamage(error), false;
    if (auto error = field.value().get(value)) return file.damage = JsonDamage(error), false;
    simdjson::ondemand::json_type type;
    if (auto error = value.type().get(type)) return file.damage = JsonDamage(error), false;
    switch (type) {
      case simdjson::ondemand::json_type::null:
        if (auto error = value.is_null().error()) return file.damage = JsonDamage(error), false;
        ClearOmmValue(set, key);  // an absent value
        break;
      case simdjson::ondemand::json_type::string: {
        std::string_view text;
        if (auto error = value.get_string().get(text)) {
          return file.damage = JsonDamage(error), false;
        }
        SetOmmValue(set, key, text);
        break;
      }
      case simdjson::ondemand::json_type::number:
      case simdjson::ondemand::json_type::boolean:
        // The number's own text: no conversion through a double.
        SetOmmValue(set, key, value.raw_json_token());
        break;
      default:
        // An array or object where a value is due (the parser skips it):
        // reported as not a number if its keyword is one read.
        SetOmmValue(set, key, "[...]");
        break;
    }
  }
  AddSet(file, set);
  return true;
}

void ReadJson(std::string& text, OmmFile& file) {
  const std::size_t length = text.size();
  if (text.capacity() < length + simdjson::SIMDJSON_PADDING) {
    text.reserve(length + simdjson::SIMDJSON_PADDING);
  }
  simdjson::ondemand::parser parser;
  simdjson::ondemand::document document;
  if (auto error = parser.iterate(text.data(), length, text.capacity()).get(document)) {
    file.damage = JsonDamage(error);
    return;
  }
  simdjson::ondemand::json_type type;
  if (auto error = document.type().get(type)) {
    file.damage = JsonDamage(error);
    return;
  }
  if (type == simdjson::ondemand::json_type::object) {
    simdjson::ondemand::object object;
    if (auto error = document.get_object().get(object)) {
      file.damage = JsonDamage(error);
      return;
    }
    if (!ReadJsonObject(object, file)) return;
  } else if (type == simdjson::ondemand::json_type::array) {
    simdjson::ondemand::array array;
    if (auto error = document.get_array().get(array)) {
      file.damage = JsonDamage(error);
      return;
    }
    for (auto element : array) {
      simdjson::ondemand::object object;
      if (auto error = element.get_object().get(object)) {
        file.damage = JsonDamage(error) + " (set " + std::to_string(file.sets.size() + 1) +
                      " is not an object)";
        return;
      }
      if (!ReadJsonObject(object, file)) return;
    }
  } else {
    file.damage = "the JSON file holds neither an array nor an object";
    return;
  }
  // Past the last value there is no location left to point at.
  const char* after = nullptr;
  if (!document.current_location().get(after)) file.damage = "the JSON file goes on after its end";
}

}  // namespace

ElementFileFormat DetectElementFileFormat(std::string_view start) {
  std::string_view text = WithoutByteOrderMark(start);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (text.empty()) return ElementFileFormat::kTwoLine;
  // JSON and XML by their first character and a sign of OMM in the first
  // block (a keyword in quotes, an <omm> element), so that stray bytes that
  // happen to begin with a bracket are still read as lines.
  if (text.front() == '[' || text.front() == '{') {
    for (const std::string_view key :
         {"\"NORAD_CAT_ID\"", "\"EPOCH\"", "\"MEAN_MOTION\"", "\"CCSDS_OMM_VERS\""}) {
      if (text.find(key) != std::string_view::npos) return ElementFileFormat::kOmmJson;
    }
    return ElementFileFormat::kTwoLine;
  }
  if (text.front() == '<') {
    if (text.find("<omm") != std::string_view::npos ||
        text.find(":omm") != std::string_view::npos) {
      return ElementFileFormat::kOmmXml;
    }
    return ElementFileFormat::kTwoLine;
  }
  std::size_t pos = 0;
  const std::string_view first = NextLine(text, pos);
  if (KvnKey(first) == kKvnFirstKeyword) return ElementFileFormat::kOmmKvn;
  if (first.find(',') != std::string_view::npos) {
    std::size_t field_start = 0;
    while (field_start <= first.size()) {
      std::size_t comma = first.find(',', field_start);
      if (comma == std::string_view::npos) comma = first.size();
      std::string_view name = Trim(first.substr(field_start, comma - field_start));
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
      }
      if (name == "NORAD_CAT_ID") return ElementFileFormat::kOmmCsv;
      field_start = comma + 1;
    }
  }
  return ElementFileFormat::kTwoLine;
}

OmmFile ReadOmmFile(ElementFileFormat format, std::string& text) {
  const std::size_t end = text.find(kCtrlZ);
  if (end != std::string::npos) text.resize(end);
  const std::size_t mark =
      WithoutByteOrderMark(text).size() < text.size() ? kByteOrderMark.size() : 0;
  OmmFile file;
  switch (format) {
    case ElementFileFormat::kOmmJson:
      if (mark != 0) text.erase(0, mark);
      ReadJson(text, file);
      break;
    case ElementFileFormat::kOmmXml: ReadXml(text, file); break;
    case ElementFileFormat::kOmmCsv: ReadCsv(std::string_view(text).substr(mark), file); break;
    case ElementFileFormat::kOmmKvn: ReadKvn(std::string_view(text).substr(mark), file); break;
    case ElementFileFormat::kTwoLine: file.damage = "not an OMM file"; break;
  }
  return file;
}

}  // namespace sgp4ephem::detail
