// Each program's options and exit codes are written three times: in its
// --help, in its man page and in its page of the docs. These tests read the
// lists out of each (the help text as the program prints it) and compare them
// both ways, so that an option or a code added to, or dropped from, one of
// them and not the others fails with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/command_line.hpp"
#include "passes/passes_command_line.hpp"

namespace sgp4ephem::detail {
namespace {

using Names = std::set<std::string>;

std::string ReadDoc(const std::string& name) {
  const std::string path = std::string(SGP4_DOCS_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == text.npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// OptionNames
// Given:    tags, the words that name each option entry, such as
//           "--window START STOP STEP", "-h, --help" or "ELEMENT-FILE".
// Returned: the names they give: the first word of each, and every word
//           after a comma ("-h" and "--help"); the value words are left out.
Names OptionNames(const std::vector<std::string>& tags) {
  Names names;
  for (const std::string& tag : tags) {
    std::istringstream words(tag);
    bool name_next = true;
    for (std::string word; words >> word;) {
      const bool comma = word.back() == ',';
      if (comma) word.pop_back();
      if (name_next && !word.empty()) names.insert(word);
      name_next = comma;
    }
  }
  return names;
}

// ----------------------------------------------------------------- --help

std::string EphemerisHelp() {
  const CommandLine command_line = ParseCommandLine({"--help"});
  EXPECT_EQ(command_line.action, CommandLine::Action::kHelp);
  return command_line.text;
}

std::string PassesHelp() {
  const PassesCommandLine command_line = ParsePassesCommandLine({"--help"});
  EXPECT_EQ(command_line.action, PassesCommandLine::Action::kHelp);
  return command_line.text;
}

// An option entry of a help text is indented by two blanks and begins with a
// dash or, for the element-set file, a capital; its description follows
// after two or more blanks.
Names HelpOptions(const std::string& help) {
  std::vector<std::string> tags;
  for (const std::string& line : Lines(help)) {
    if (!StartsWith(line, "  ") || line.size() < 3) continue;
    const char first = line[2];
    if (first != '-' && !std::isupper(static_cast<unsigned char>(first))) continue;
    tags.push_back(line.substr(2, line.find("  ", 2) - 2));
  }
  return OptionNames(tags);
}

// The codes under "Exit codes:", each at the start of a line indented by two
// blanks, up to the blank line that ends the list.
Names HelpExitCodes(const std::string& help) {
  Names codes;
  bool in_list = false;
  for (const std::string& line : Lines(help)) {
    if (line == "Exit codes:") {
      in_list = true;
    } else if (in_list && line.empty()) {
      break;
    } else if (in_list && StartsWith(line, "  ") && line.size() > 2 &&
               std::isdigit(static_cast<unsigned char>(line[2]))) {
      codes.insert(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return codes;
}

// -------------------------------------------------------------- man pages

// A roff line without its macro and font changes, quotes and escapes:
// `.BR \-h ", " \-\-help` is "-h, --help".
std::string Unroffed(const std::string& line) {
  std::string text = line.substr(std::min(line.find(' '), line.size()));
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'f') {
      i += 2;  // \fB, \fI, \fR, \fP
    } else if (text[i] == '\\' && i + 1 < text.size()) {
      plain += text[++i];  // \- and other escaped characters
    } else if (text[i] != '"') {
      plain += text[i];
    }
  }
  // "-h ,  --help": the comma belongs to the word before it.
  std::string joined;
  for (const char c : plain) {
    if (c == ',') joined = Trimmed(joined);
    joined += c;
  }
  return Trimmed(joined);
}

// The tags of the tagged paragraphs (the line after each .TP) of the man
// page's section title, unroffed.
std::vector<std::string> ManTags(const std::string& man_page, const std::string& title) {
  const std::vector<std::string> lines = Lines(man_page);
  std::vector<std::string> tags;
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (StartsWith(lines[i], ".SH")) in_section = Unroffed(lines[i]) == title;
    if (in_section && lines[i] == ".TP" && i + 1 < lines.size()) {
      tags.push_back(Unroffed(lines[i + 1]));
    }
  }
  return tags;
}

Names ManOptions(const std::string& man_page) { return OptionNames(ManTags(man_page, "OPTIONS")); }

Names ManExitCodes(const std::string& man_page) {
  const std::vector<std::string> tags = ManTags(man_page, "EXIT STATUS");
  return Names(tags.begin(), tags.end());
}

// ------------------------------------------------------------- docs pages

// The first cells of the table rows under the page's headings of that name
// (any level), up to the next heading, without their backticks. Lines of
// code blocks are not headings, whatever they begin with.
std::vector<std::string> PageFirstCells(const std::string& page, const std::string& heading) {
  std::vector<std::string> cells;
  bool in_code = false, in_section = false;
  int row = 0;
  for (const std::string& line : Lines(page)) {
    if (StartsWith(line, "```")) in_code = !in_code;
    if (in_code) continue;
    if (StartsWith(line, "#")) {
      in_section = Trimmed(line.substr(line.find_first_not_of('#'))) == heading;
      row = 0;
    } else if (in_section && StartsWith(line, "|")) {
      // The first two rows are the header and its rule.
      if (++row <= 2) continue;
      // The cell ends at the first bar that is not written \| in it.
      std::string cell;
      for (std::size_t i = 1; i < line.size() && line[i] != '|'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        if (line[i] != '`') cell += line[i];
      }
      cells.push_back(Trimmed(cell));
    }
  }
  return cells;
}

Names PageOptions(const std::string& page) { return OptionNames(PageFirstCells(page, "Options")); }

Names PageExitCodes(const std::string& page) {
  const std::vector<std::string> cells = PageFirstCells(page, "Exit codes");
  return Names(cells.begin(), cells.end());
}

// ------------------------------------------------------------------ tests

// The names of want missing from got, one line for the report.
std::string Missing(const Names& want, const Names& got) {
  std::string missing;
  for (const std::string& name : want) {
    if (got.count(name) == 0) missing += " " + name;
  }
  return missing;
}

// Each program: its help text, its man page and its page of the docs (with
// an "Options" and an "Exit codes" table), both in docs/.
struct Program {
  const char* name;
  std::string (*help)();
  const char* man_page;
  const char* page;
};

constexpr Program kPrograms[] = {
    {"sgp4ephem", EphemerisHelp, "sgp4ephem.1", "user-guide.md"},
    {"sgp4passes", PassesHelp, "sgp4passes.1", "observer.md"},
};

// Each list: how to read it out of a help text, one entry every help text
// has (so that a help text the reader no longer understands fails rather
// than gives an empty list), and how to read it out of the man page and the
// page of the docs.
struct List {
  const char* what;
  Names (*help)(const std::string&);
  const char* always;
  Names (*man_page)(const std::string&);
  Names (*page)(const std::string&);
};

constexpr List kLists[] = {
    {"options", HelpOptions, "--help", ManOptions, PageOptions},
    {"exit codes", HelpExitCodes, "0", ManExitCodes, PageExitCodes},
};

TEST(DocsAgree, ManPageAndDocsListWhatHelpLists) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const std::string help_text = program.help();
    const std::string man_page = ReadDoc(program.man_page);
    const std::string page = ReadDoc(program.page);
    for (const List& list : kLists) {
      SCOPED_TRACE(list.what);
      const Names help = list.help(help_text);
      ASSERT_EQ(help.count(list.always), 1u) << help_text;
      const std::pair<std::string, Names> documents[] = {
          {std::string("docs/") + program.man_page, list.man_page(man_page)},
          {std::string("docs/") + program.page, list.page(page)},
      };
      for (const auto& [document, names] : documents) {
        EXPECT_EQ(Missing(help, names), "") << list.what << " of --help missing from " << document;
        EXPECT_EQ(Missing(names, help), "")
            << list.what << " of " << document << " missing from --help";
      }
    }
  }
}

}  // namespace
}  // namespace sgp4ephem::detail
