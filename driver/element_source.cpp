#include "driver/element_source.hpp"

#include <algorithm>
#include <string_view>

#include "driver/run_type.hpp"
#include "driver/satellite_start.hpp"
#include "elements/element_fields.hpp"
#include "text/console.hpp"
#include "text/io_error.hpp"
#include "text/number_parse.hpp"

namespace sgp4ephem::detail {

namespace {

// The verification window follows column 70 of the second line (column 70
// itself is a separator).
constexpr std::size_t kWindowColumn = 70;
// A time input that asks no window: the run window is left as it is.
constexpr char kNoWindowQuestion = '\0';
// A verification window value is quoted in its report up to this many
// characters.
constexpr std::size_t kMaxQuotedToken = 40;

// ReadVerificationWindow
// Given:    line2, the whole second line.
// Returned: window_start, window_stop and window_step from the blank-
//           separated numbers after column 70; numbers the line lacks read
//           as 0. Anything that is not a decimal number raises error 106,
//           its text quoted with anything unprintable shown as '?'.
void ReadVerificationWindow(std::string_view line2, long double& window_start,
                            long double& window_stop, long double& window_step) {
  std::string_view rest = line2.size() > kWindowColumn ? line2.substr(kWindowColumn) : "";
  long double* const targets[3] = {&window_start, &window_stop, &window_step};
  for (long double* target : targets) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    std::size_t length = 0;
    while (length < rest.size() && rest[length] != ' ' && rest[length] != '\t') ++length;
    const std::string_view token = rest.substr(0, length);
    rest.remove_prefix(length);
    if (token.empty()) {
      *target = 0.0L;
      continue;
    }
    if (ParseDecimalReal(token, *target) != ParseStatus::kOk) {
      ThrowIoError(kIoInvalidNumber, "the verification window value " +
                                         QuotedValue(token, kMaxQuotedToken) +
                                         " is not a valid decimal number");
    }
  }
}

// AnswerWindowQuestion
// Given:    settings; the run window by reference.
// Returned: the time input to answer the window question with: the run's
//           own, or, when the command line gave the window, one that asks
//           nothing, the window then set to it for every satellite.
char AnswerWindowQuestion(const RunSettings& settings, long double& window_start,
                          long double& window_stop, long double& window_step) {
  if (!settings.window) return settings.time_input;
  window_start = settings.window->start;
  window_stop = settings.window->stop;
  window_step = settings.window->step;
  return kNoWindowQuestion;
}

// Writes what the reading found to report to the console, in order.
void WriteReports(ElementSource& source) {
  for (const ElementFileReport& report : source.reader.reports) ConsoleWriteLine(report.message);
  source.reader.reports.clear();
}

}  // namespace

ElementSource OpenElementSource(const std::string& name) {
  ElementSource source{.reader = OpenElementFileReader(name)};
  if (!source.reader.omm.damage.empty()) {
    ThrowIoError(kIoReadFailed, OmmDamageMessage(name, source.reader.omm.damage));
  }
  return source;
}

bool NextElementSet(ElementSource& source, const RunSettings& settings, GravityModel model,
                    long double& window_start, long double& window_stop, long double& window_step,
                    SatelliteRecord& rec, ConsoleInput& console) {
  ElementFileReader& reader = source.reader;
  if (reader.format == ElementFileFormat::kTwoLine) {
    const bool found = NextTwoLines(reader);
    WriteReports(source);
    if (!found) return false;
    if (RulesOfRunType(settings.run_type).verification) {
      ReadVerificationWindow(reader.line2, window_start, window_stop, window_step);
    }
    const std::string_view first(reader.line1.data(),
                                 std::min(reader.line1.size(), kElementLineLength));
    const std::string_view second(reader.line2.data(),
                                  std::min(reader.line2.size(), kElementLineLength));
    const char time_input = AnswerWindowQuestion(settings, window_start, window_stop, window_step);
    StartElementSet(model, settings.obsmode, window_start, window_stop, window_step,
                    TwoLineFields(first, second), settings.run_type, time_input, rec, console);
    ++source.sets_given;
    return true;
  }
  const OmmSet* set = NextOmmSet(reader);
  WriteReports(source);
  if (set == nullptr) return false;
  if (RulesOfRunType(settings.run_type).verification) {
    if (!source.window_notice_given) {
      ConsoleWriteLine("OMM sets carry no verification window: each gives its epoch line only");
      source.window_notice_given = true;
    }
    // As a second line without the three numbers: 0 to 0.
    window_start = window_stop = window_step = 0.0L;
  }
  const char time_input = AnswerWindowQuestion(settings, window_start, window_stop, window_step);
  StartElementSet(model, settings.obsmode, window_start, window_stop, window_step, set->fields,
                  settings.run_type, time_input, rec, console);
  ++source.sets_given;
  return true;
}

std::string NothingReadableNote(const ElementSource& source, const std::string& name) {
  if (source.sets_given > 0 || !source.reader.refused) return "";
  return "the element-set file \"" + name + "\" holds no element set that could be read";
}

void CloseElementSource(ElementSource& source) { CloseElementFileReader(source.reader); }

}  // namespace sgp4ephem::detail
