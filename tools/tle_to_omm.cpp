// tle_to_omm: writes a two-line (or three-line) element-set file as an Orbit
// Mean-Elements Message file, keeping every value's own digits.
//
//   tle_to_omm FORMAT input.tle > output
//
// FORMAT is one of
//   json-numbers  an array of objects, values as JSON numbers (B* and the
//                 second derivative in exponent form, 1.5614E-4)
//   json-strings  an array of objects, values as strings, with extra keys
//                 and a null
//   json-object   the first set alone, as one object
//   xml           <ndm> holding one <omm> per set, with a namespace
//                 declaration, comments and CR LF line ends
//   xml-omm       the first set alone, as an <omm> root element
//   csv           a header row and one row per set, the columns in an
//                 order of their own, names quoted (RFC 4180)
//   kvn           KEYWORD = value messages with units and COMMENT lines,
//                 the epoch in the day-of-year form
//
// The values are the two-line fields' digits: the eccentricity with its
// implied "0.", B* and the second derivative as decimals, the epoch's day
// fraction as a time of day to the microsecond (an 8-decimal day fraction
// is a whole number of 864-microsecond steps, so this is exact). Lines that
// are neither first nor second lines are taken as the next set's name.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "elements/element_fields.hpp"

namespace {

// One element set, with every value held as text so each field keeps its own digits; epoch and
// epoch_doy are the same instant in calendar and day-of-year form, while bstar/bstar_e and
// nddot/nddot_e are the plain and exponent forms that Implied makes.
struct Set {
  std::string name, id, epoch, epoch_doy, mean_motion, eccentricity, inclination, node, perigee,
      anomaly, ephemeris_type, classification, norad, element_set, rev, bstar, bstar_e, ndot, nddot,
      nddot_e;
};

// Only blanks are stripped, not tabs; an empty or all-blank text gives "".
std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// first and length are the two-line format's 1-based columns. A start past the end of the line
// gives "", and substr clips a field that runs past the end, so short lines give short or empty
// fields instead of throwing.
std::string Columns(const std::string& line, std::size_t first, std::size_t length) {
  if (first - 1 >= line.size()) return "";
  return Trim(line.substr(first - 1, length));
}

// A decimal as JSON writes it: no '+', a digit before the point.
std::string JsonDecimal(std::string text) {
  // ".5" becomes "0.5", "+12.5" becomes "12.5" and "-.00002182" becomes "-0.00002182": the sign is
  // taken off, a leading point gets its zero, then the minus goes back. Empty text stays empty.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  if (!text.empty() && text[0] == '.') text.insert(0, "0");
  return (negative ? "-" : "") + text;
}

// Mantissa and exponent fields ("-11606", "-4") as a decimal:
// plain -0.000011606, or in exponent form -1.1606E-5.
void Implied(const std::string& mantissa_field, const std::string& exponent_field,
             std::string& plain, std::string& exponent_form) {
  std::string digits = mantissa_field;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  digits = Trim(digits);
  // A blank exponent field counts as 0; "-4" gives -4 and "+0" gives 0. Text that std::stoi cannot
  // read makes it throw.
  const int exponent = std::stoi(exponent_field.empty() ? "0" : exponent_field);
  // An all-zero or empty mantissa gives "0" in both forms whatever the exponent, so " 00000-0"
  // becomes plain "0".
  if (digits.find_first_not_of('0') == std::string::npos) {
    plain = exponent_form = "0";
    return;
  }
  const std::string sign = negative ? "-" : "";
  // Fields "-11606" and "-4": the digits "11606" go after "0." and four zeros, giving
  // "-0.000011606".
  if (exponent <= 0) {
    plain = sign + "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
  } else {
    // For a positive exponent the digits are zero-padded to at least that many places before the
    // point goes in: "12345" with exponent 2 gives "12.345", and with 7 it gives "1234500.", whose
    // trailing point is then dropped.
    std::string padded = digits;
    while (padded.size() < static_cast<std::size_t>(exponent)) padded += '0';
    plain = sign + padded.substr(0, exponent) + "." + padded.substr(exponent);
    if (plain.back() == '.') plain.pop_back();
  }
  // 0.d1d2... x 10^e = d1.d2... x 10^(e-1); digits are normalised (d1 != 0)
  // in real files, but a leading zero is kept as it stands.
  exponent_form =
      sign + digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(exponent - 1);
}

// Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

Set FromLines(const std::string& name, const std::string& line1, const std::string& line2) {
  Set set;
  // A set read without a name line is called "UNKNOWN".
  set.name = name.empty() ? "UNKNOWN" : name;
  set.norad = std::to_string(sgp4ephem::detail::CatalogueNumberField(line1));
  // Column 8 holds the classification; a line too short to have one gets "U".
  set.classification = line1.size() >= 8 ? line1.substr(7, 1) : "U";
  const std::string designator = Columns(line1, 10, 8);
  // Columns 10-17 hold the international designator. "98067A" becomes "1998-067A", with years
  // 57-99 read as 19xx and 00-56 as 20xx. A designator shorter than 5 characters leaves id empty.
  if (designator.size() >= 5) {
    const int yy = std::stoi(designator.substr(0, 2));
    set.id = std::to_string(yy < 57 ? 2000 + yy : 1900 + yy) + "-" + designator.substr(2);
  }
  const int yy = std::stoi(Columns(line1, 19, 2));
  const int year = yy < 57 ? 2000 + yy : 1900 + yy;
  // Columns 21-32 hold the epoch day. Its fraction is cut or right-padded to exactly 8 digits, so
  // ".5" is read as "50000000".
  const std::string day = Columns(line1, 21, 12);
  const std::size_t point = day.find('.');
  const int day_of_year = std::stoi(day.substr(0, point));
  std::string fraction = point == std::string::npos ? "" : day.substr(point + 1);
  fraction.resize(8, '0');
  // One unit of the 8th decimal of a day is 864 microseconds.
  long long micro = std::stoll(fraction) * 864LL;
  // 50000000 x 864 = 43,200,000,000 microseconds, which is hour 12 with nothing left, giving
  // "T12:00:00.000000". The largest fraction, 99999999, gives 86,399,999,136 microseconds, so the
  // hour stays below 24.
  const int hour = static_cast<int>(micro / 3600000000LL);
  micro %= 3600000000LL;
  const int minute = static_cast<int>(micro / 60000000LL);
  micro %= 60000000LL;
  char time[32];
  std::snprintf(time, sizeof time, "T%02d:%02d:%02lld.%06lld", hour, minute, micro / 1000000LL,
                micro % 1000000LL);
  // The day of year is turned into a month by subtracting month lengths while the rest exceeds the
  // current month. Day 60 in a leap year leaves 29 after January and stops at February 29. In
  // other years it moves on to March 1. The month never passes December.
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0, rest = day_of_year;
  while (month < 11 && rest > kDays[month] + (month == 1 && IsLeap(year) ? 1 : 0)) {
    rest -= kDays[month] + (month == 1 && IsLeap(year) ? 1 : 0);
    ++month;
  }
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month + 1, rest);
  set.epoch = date + std::string(time);
  // The date buffer is reused for the day-of-year form, for example "2024-060", which the KVN
  // writer uses.
  std::snprintf(date, sizeof date, "%04d-%03d", year, day_of_year);
  set.epoch_doy = date + std::string(time);
  // Columns 34-43 hold the first derivative, written with a leading point, such as " .00001234".
  set.ndot = JsonDecimal(Columns(line1, 34, 10));
  // The second derivative (columns 45-50, exponent 51-52) and B* (columns 54-59, exponent 60-61)
  // are stored with an implied leading point.
  Implied(Columns(line1, 45, 6), Columns(line1, 51, 2), set.nddot, set.nddot_e);
  Implied(Columns(line1, 54, 6), Columns(line1, 60, 2), set.bstar, set.bstar_e);
  // A blank ephemeris type becomes "0", as do a blank element-set number and revolution below, so
  // the numeric JSON output never has an empty value.
  set.ephemeris_type = Columns(line1, 63, 1).empty() ? "0" : Columns(line1, 63, 1);
  set.element_set = Columns(line1, 65, 4);
  set.inclination = JsonDecimal(Columns(line2, 9, 8));
  set.node = JsonDecimal(Columns(line2, 18, 8));
  // The eccentricity field has an implied leading decimal point, so "0001234" becomes "0.0001234".
  // Its digits are copied as they stand, without JsonDecimal.
  set.eccentricity = "0." + Columns(line2, 27, 7);
  set.perigee = JsonDecimal(Columns(line2, 35, 8));
  set.anomaly = JsonDecimal(Columns(line2, 44, 8));
  set.mean_motion = JsonDecimal(Columns(line2, 53, 11));
  set.rev = Columns(line2, 64, 5);
  if (set.element_set.empty()) set.element_set = "0";
  if (set.rev.empty()) set.rev = "0";
  return set;
}

std::vector<Set> ReadSets(std::istream& in) {
  std::vector<Set> sets;
  std::string line, name, line1;
  while (std::getline(in, line)) {
    // The trailing CR of a CR LF file is stripped, so the "1 " and "2 " prefix tests and the name
    // work the same either way.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A first line is held until a second line completes the set; a later first line replaces an
    // unmatched earlier one.
    if (line.rfind("1 ", 0) == 0) {
      line1 = line;
    } else if (line.rfind("2 ", 0) == 0 && !line1.empty()) {
      sets.push_back(FromLines(name, line1, line));
      // Both are cleared so the next set needs its own first line and does not inherit this set's
      // name.
      line1.clear();
      name.clear();
    } else if (!line.empty() && line[0] != '#') {
      // The "0 " prefix of a three-line name line is dropped. Lines starting with '#' and blank
      // lines are skipped, and if several name lines come before a set, the last one wins.
      name = Trim(line.rfind("0 ", 0) == 0 ? line.substr(2) : line);
    }
  }
  return sets;
}

// Each '"' gets quote_escape put before it. With '\\' (JSON) backslashes are doubled too, giving
// \" and \\. With '"' (CSV) a quote becomes "".
std::string Escaped(const std::string& text, char quote_escape) {
  std::string out;
  for (const char c : text) {
    if (c == '"') out += quote_escape;
    if (c == '\\' && quote_escape == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Only &, < and > are replaced, because values go into element text only, never into attributes.
std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// numbers decides between bare values and quoted strings. Name, id, epoch and classification are
// always strings. B* and the second derivative use their exponent forms when bare and their plain
// forms when quoted.
void WriteJsonObject(std::ostream& out, const Set& s, bool numbers) {
  const auto str = [](const std::string& v) { return "\"" + Escaped(v, '\\') + "\""; };
  const auto num = [&](const std::string& v) { return numbers ? v : str(v); };
  out << "{\"OBJECT_NAME\":" << str(s.name) << ",\"OBJECT_ID\":" << str(s.id)
      << ",\"EPOCH\":" << str(s.epoch) << ",\"MEAN_MOTION\":" << num(s.mean_motion)
      << ",\"ECCENTRICITY\":" << num(s.eccentricity) << ",\"INCLINATION\":" << num(s.inclination)
      << ",\"RA_OF_ASC_NODE\":" << num(s.node) << ",\"ARG_OF_PERICENTER\":" << num(s.perigee)
      << ",\"MEAN_ANOMALY\":" << num(s.anomaly) << ",\"EPHEMERIS_TYPE\":" << num(s.ephemeris_type)
      << ",\"CLASSIFICATION_TYPE\":" << str(s.classification)
      << ",\"NORAD_CAT_ID\":" << num(s.norad) << ",\"ELEMENT_SET_NO\":" << num(s.element_set)
      << ",\"REV_AT_EPOCH\":" << num(s.rev) << ",\"BSTAR\":" << (numbers ? s.bstar_e : str(s.bstar))
      << ",\"MEAN_MOTION_DOT\":" << num(s.ndot)
      << ",\"MEAN_MOTION_DDOT\":" << (numbers ? s.nddot_e : str(s.nddot));
  // Only the string form adds these keys, including the two nulls.
  if (!numbers) {
    out << ",\"CCSDS_OMM_VERS\":\"2.0\",\"MEAN_ELEMENT_THEORY\":\"SGP4\",\"DECAY_DATE\":null,"
           "\"RCS_SIZE\":{\"value\":null}";
  }
  out << "}";
}

void WriteJson(std::ostream& out, const std::vector<Set>& sets, bool numbers) {
  out << "[";
  for (std::size_t i = 0; i < sets.size(); ++i) {
    // Objects are separated by a comma and newline; an empty list gives "[]".
    if (i > 0) out << ",\n";
    WriteJsonObject(out, sets[i], numbers);
  }
  out << "]\n";
}

// indent starts every line, so the same writer serves an <omm> nested in <ndm> (" ") and one at
// the root (""). attributes is put into the start tag, and every line ends in CR LF.
void WriteXmlOmm(std::ostream& out, const Set& s, const char* indent, const char* attributes) {
  const std::string nl = "\r\n";
  const std::string in = indent;
  const auto el = [&](const char* name, const std::string& value, const std::string& pad) {
    out << pad << "<" << name << ">" << XmlText(value) << "</" << name << ">" << nl;
  };
  out << in << "<omm" << attributes << " id=\"CCSDS_OMM_VERS\" version=\"2.0\">" << nl;
  out << in << " <header><CREATION_DATE/><ORIGINATOR/></header>" << nl;
  out << in << " <body>" << nl << in << "  <segment>" << nl << in << "   <metadata>" << nl;
  const std::string p4 = in + "    ", p5 = in + "     ";
  el("OBJECT_NAME", s.name, p4);
  el("OBJECT_ID", s.id, p4);
  el("CENTER_NAME", "EARTH", p4);
  el("REF_FRAME", "TEME", p4);
  el("TIME_SYSTEM", "UTC", p4);
  el("MEAN_ELEMENT_THEORY", "SGP4", p4);
  out << in << "   </metadata>" << nl << in << "   <data>" << nl;
  out << p4 << "<!-- mean elements -->" << nl << p4 << "<meanElements>" << nl;
  el("EPOCH", s.epoch, p5);
  el("MEAN_MOTION", s.mean_motion, p5);
  el("ECCENTRICITY", s.eccentricity, p5);
  el("INCLINATION", s.inclination, p5);
  el("RA_OF_ASC_NODE", s.node, p5);
  el("ARG_OF_PERICENTER", s.perigee, p5);
  el("MEAN_ANOMALY", s.anomaly, p5);
  out << p4 << "</meanElements>" << nl << p4 << "<tleParameters>" << nl;
  el("EPHEMERIS_TYPE", s.ephemeris_type, p5);
  el("CLASSIFICATION_TYPE", s.classification, p5);
  el("NORAD_CAT_ID", s.norad, p5);
  el("ELEMENT_SET_NO", s.element_set, p5);
  el("REV_AT_EPOCH", s.rev, p5);
  el("BSTAR", s.bstar, p5);
  el("MEAN_MOTION_DOT", s.ndot, p5);
  el("MEAN_MOTION_DDOT", s.nddot, p5);
  out << p4 << "</tleParameters>" << nl << in << "   </data>" << nl << in << "  </segment>" << nl
      << in << " </body>" << nl << in << "</omm>" << nl;
}

void WriteXml(std::ostream& out, const std::vector<Set>& sets) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- written by tle_to_omm -->\r\n"
         "<ndm xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"https://sanaregistry.org/r/ndmxml_unqualified/"
         "ndmxml-3.0.0-master-3.0.xsd\">\r\n";
  for (const Set& s : sets) WriteXmlOmm(out, s, " ", "");
  out << "</ndm>\r\n";
}

// Only the name is quoted in CSV rows; the other fields are two-line digits, signs and dashes,
// written bare.
std::string CsvField(const std::string& text) { return "\"" + Escaped(text, '"') + "\""; }

void WriteCsv(std::ostream& out, const std::vector<Set>& sets) {
  out << "NORAD_CAT_ID,OBJECT_NAME,EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT,MEAN_MOTION,"
         "ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,"
         "EPHEMERIS_TYPE,CLASSIFICATION_TYPE,OBJECT_ID,ELEMENT_SET_NO,REV_AT_EPOCH\r\n";
  for (const Set& s : sets) {
    out << s.norad << "," << CsvField(s.name) << "," << s.epoch << "," << s.bstar << "," << s.ndot
        << "," << s.nddot << "," << s.mean_motion << "," << s.eccentricity << "," << s.inclination
        << "," << s.node << "," << s.perigee << "," << s.anomaly << "," << s.ephemeris_type << ","
        << s.classification << "," << s.id << "," << s.element_set << "," << s.rev << "\r\n";
  }
}

void WriteKvn(std::ostream& out, const std::vector<Set>& sets) {
  for (const Set& s : sets) {
    // The creation date is a fixed text, the same for every set. Each set becomes a whole message
    // of its own, ending in a blank line.
    out << "CCSDS_OMM_VERS = 2.0\nCOMMENT written by tle_to_omm\nCREATION_DATE = "
           "2026-03-19T12:00:00\nORIGINATOR = TLE_TO_OMM\n\n"
        << "OBJECT_NAME = " << s.name << "\nOBJECT_ID = " << s.id
        << "\nCENTER_NAME = EARTH\nREF_FRAME = TEME\nTIME_SYSTEM = UTC\n"
           "MEAN_ELEMENT_THEORY = SGP4\n\n"
        << "EPOCH                = " << s.epoch_doy << "\nMEAN_MOTION          = " << s.mean_motion
        << " [rev/day]\nECCENTRICITY         = " << s.eccentricity
        << "\nINCLINATION          = " << s.inclination
        << " [deg]\nRA_OF_ASC_NODE       = " << s.node
        << " [deg]\nARG_OF_PERICENTER    = " << s.perigee
        << " [deg]\nMEAN_ANOMALY         = " << s.anomaly
        << " [deg]\nEPHEMERIS_TYPE       = " << s.ephemeris_type
        << "\nCLASSIFICATION_TYPE  = " << s.classification << "\nNORAD_CAT_ID         = " << s.norad
        << "\nELEMENT_SET_NO       = " << s.element_set << "\nREV_AT_EPOCH         = " << s.rev
        << "\nBSTAR                = " << s.bstar << " [1/ER]\nMEAN_MOTION_DOT      = " << s.ndot
        << " [rev/day**2]\nMEAN_MOTION_DDOT     = " << s.nddot << " [rev/day**3]\n\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tle_to_omm json-numbers|json-strings|json-object|xml|xml-omm|csv|kvn "
                 "input.tle > output\n";
    return 2;
  }
  const std::string format = argv[1];
  // The file is read in binary so the CR of CR LF files reaches ReadSets, which strips it.
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "tle_to_omm: cannot open " << argv[2] << "\n";
    return 2;
  }
  const std::vector<Set> sets = ReadSets(in);
  std::ostream& out = std::cout;
  if (format == "json-numbers") {
    WriteJson(out, sets, true);
  } else if (format == "json-strings") {
    WriteJson(out, sets, false);
  } else if (format == "json-object" && !sets.empty()) {
    WriteJsonObject(out, sets[0], true);
    out << "\n";
  } else if (format == "xml") {
    WriteXml(out, sets);
  } else if (format == "xml-omm" && !sets.empty()) {
    out << "<?xml version=\"1.0\"?>\r\n";
    WriteXmlOmm(out, sets[0], "", " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  } else if (format == "csv") {
    WriteCsv(out, sets);
  } else if (format == "kvn") {
    WriteKvn(out, sets);
  } else {
    std::cerr << "tle_to_omm: unknown format " << format << " (or no sets)\n";
    return 2;
  }
  // The flush makes a failed write show in the stream state, which turns into exit status 1.
  out.flush();
  return out ? 0 : 1;
}
