/*
 * Turns the passes found for each satellite into report text in one of three formats: plain
 * columns, CSV rows or one JSON document. ReportOpening writes the heading with the site and
 * search window, SatelliteReport writes one block per satellite, and ReportEnding closes the
 * document, so the three must be called in that order. Every time is printed through UtcText,
 * which rounds a Julian date to the millisecond and turns it into a Gregorian date and clock time.
 * In JSON, the first flag decides whether a block is preceded by a comma.
 */
#include "passes/pass_report.hpp"

#include <cmath>
#include <cstdio>

namespace sgp4ephem::detail {

namespace {

// The Unix epoch, 1970 January 1 0h, as a Julian date.
constexpr long double kUnixEpochJulianDate = 2440587.5L;
// The floating value scales a Julian date into milliseconds; the integer one splits that rounded
// count into days and the time of day.
constexpr long double kMillisecondsPerDay = 86400000.0L;
constexpr long long kMillisecondsPerDayInt = 86400000;

// Printf: one formatted piece of text.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char buffer[160];
  // snprintf returns a negative count on an encoding error; the string is then empty.
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  return std::string(buffer, n < 0 ? 0 : static_cast<std::size_t>(n));
}

// Shown: value as printed with the given decimals, a value that rounds to
// zero shown as 0 rather than -0.
long double Shown(long double value, int decimals) {
  // With 1 decimal the threshold is 0.05, so -0.04 prints as 0.0 and not -0.0.
  return std::fabs(value) < 0.5L * std::pow(10.0L, -decimals) ? 0.0L : value;
}

// CivilFromDays: the Gregorian date of a count of days from 1970-01-01.
void CivilFromDays(long long days, long long& year, long long& month, long long& day) {
  // The count is shifted so that day 0 is 0000-03-01, which puts each leap day at the end of its
  // year; era is a 400-year cycle of 146097 days, floored for negative counts. Example: days 0
  // gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so day 1, month 1, year 1970.
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March (0) to February (11), and 153 days span each five-month run.
  const long long mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the shifted year, so they belong to the next civil year.
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

const char* IlluminationName(sgp4ephem::Illumination i) {
  switch (i) {
    case sgp4ephem::Illumination::Sunlit: return "sunlit";
    case sgp4ephem::Illumination::Penumbra: return "penumbra";
    case sgp4ephem::Illumination::Umbra: return "umbra";
  }
  // Reached only for a value outside the three enumerators.
  return "sunlit";
}

// Any mode other than Afspc is shown as "i".
const char* ModeName(sgp4ephem::Mode mode) { return mode == sgp4ephem::Mode::Afspc ? "a" : "i"; }

// JsonString: text as a JSON string, quoted and escaped.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += Printf("\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// CsvField: text as one CSV field, quoted when it holds a comma, a quote
// or a line end.
std::string CsvField(const std::string& text) {
  // Text without a comma, quote or line end is written unquoted.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    // A quote inside a quoted field is doubled.
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string ErrorText(const SatellitePasses& found) {
  return std::string("propagation failed at ") + UtcText(found.error_julian_date, ' ') +
         " UTC: " + sgp4ephem::Describe(found.error);
}

// ---- text ----

// The table's heading, in the widths of TextPoint and TextReport.
std::string TextColumns() {
  // Each time is 23 characters after TextPoint's one-character mark, so the headings start with a
  // blank to line up under the times.
  return Printf("  %-24s %6s %6s  %-24s %6s %6s %10s  %-24s %6s %6s  %s\n", " Rise (UTC)", "Az",
                "El", " Culmination (UTC)", "Az", "El", "Range km", " Set (UTC)", "Az", "El",
                "Visible");
}

std::string TextPoint(const sgp4ephem::PassPoint& p, char mark) {
  return Printf("%c%s %6.1Lf %6.1Lf", mark, UtcText(p.julian_date, ' ').c_str(),
                Shown(p.look.azimuth, 1), Shown(p.look.elevation, 1));
}

std::string TextReport(const SatellitePasses& found) {
  std::string text = "\n" + std::to_string(found.catalogue_number);
  if (!found.name.empty()) text += " " + found.name;
  text += "\n";
  if (!found.passes.empty()) text += TextColumns();
  for (const sgp4ephem::Pass& p : found.passes) {
    // A '<' mark shows a rise that is the window's start, and a '>' mark shows a set that is the
    // window's end.
    text += "  " + TextPoint(p.rise, p.rises_in_window ? ' ' : '<') + "  " +
            TextPoint(p.culmination, ' ') + Printf(" %10.1Lf", p.culmination.look.range) + "  " +
            TextPoint(p.set, p.sets_in_window ? ' ' : '>') + (p.visible ? "  yes" : "  no") + "\n";
  }
  // The failure is written after any passes found before it.
  if (found.error != sgp4ephem::StepError::None) text += "   " + ErrorText(found) + "\n";
  return text;
}

// ---- CSV ----

constexpr const char* kCsvHeader =
    "catalogue_number,name,rise_utc,rise_azimuth,rise_elevation,rise_in_window,"
    "culmination_utc,culmination_azimuth,culmination_elevation,culmination_range_km,"
    "culmination_illumination,culmination_sun_elevation,set_utc,set_azimuth,set_elevation,"
    "set_in_window,visible\n";

std::string CsvPoint(const sgp4ephem::PassPoint& p) {
  return UtcText(p.julian_date, 'T') + "Z" +
         Printf(",%.4Lf,%.4Lf", Shown(p.look.azimuth, 4), Shown(p.look.elevation, 4));
}

std::string CsvReport(const SatellitePasses& found) {
  std::string text;
  // Number and name lead every row of this satellite, so each row stands alone under the 17-column
  // header.
  const std::string lead =
      std::to_string(found.catalogue_number) + "," + CsvField(found.name) + ",";
  for (const sgp4ephem::Pass& p : found.passes) {
    // The window flags are written as 1 or 0.
    text += lead + CsvPoint(p.rise) + (p.rises_in_window ? ",1," : ",0,") +
            CsvPoint(p.culmination) +
            Printf(",%.3Lf,%s,%.3Lf,", p.culmination.look.range,
                   IlluminationName(p.culmination.illumination), p.culmination.sun_elevation) +
            CsvPoint(p.set) + (p.sets_in_window ? ",1," : ",0,") + (p.visible ? "1" : "0") + "\n";
  }
  return text;
}

// ---- JSON ----

std::string JsonPoint(const sgp4ephem::PassPoint& p) {
  return "{\"time\":\"" + UtcText(p.julian_date, 'T') + "Z\"" +
         Printf(
             ",\"azimuth\":%.4Lf,\"elevation\":%.4Lf,\"range_km\":%.3Lf,\"range_rate_km_s\":%.6Lf",
             p.look.azimuth, p.look.elevation, p.look.range, p.look.range_rate) +
         ",\"illumination\":\"" + IlluminationName(p.illumination) + "\"" +
         Printf(",\"sun_elevation\":%.3Lf}", p.sun_elevation);
}

std::string JsonTrack(const std::vector<TrackPoint>& track) {
  std::string text = ",\"track\":[";
  for (std::size_t i = 0; i < track.size(); ++i) {
    text += (i ? "," : "") + ("{\"time\":\"" + UtcText(track[i].julian_date, 'T') + "Z\"") +
            Printf(",\"azimuth\":%.4Lf,\"elevation\":%.4Lf}", Shown(track[i].azimuth, 4),
                   Shown(track[i].elevation, 4));
  }
  return text + "]";
}

std::string JsonReport(const SatellitePasses& found, bool first) {
  std::string text = first ? "\n" : ",\n";
  text += "{\"catalogue_number\":" + std::to_string(found.catalogue_number) +
          ",\"name\":" + JsonString(found.name) + ",\"passes\":[";
  for (std::size_t i = 0; i < found.passes.size(); ++i) {
    const sgp4ephem::Pass& p = found.passes[i];
    text += std::string(i ? "," : "") + "\n {\"rise\":" + JsonPoint(p.rise) +
            ",\"rises_in_window\":" + (p.rises_in_window ? "true" : "false") +
            ",\"culmination\":" + JsonPoint(p.culmination) + ",\"set\":" + JsonPoint(p.set) +
            ",\"sets_in_window\":" + (p.sets_in_window ? "true" : "false") +
            ",\"visible\":" + (p.visible ? "true" : "false");
    // A track is written only when one exists at the pass's index; without it the pass has no
    // "track" key.
    if (i < found.tracks.size()) text += JsonTrack(found.tracks[i]);
    text += "}";
  }
  text += "]";
  if (found.error != sgp4ephem::StepError::None) {
    text += ",\"error\":{\"code\":" + std::to_string(static_cast<int>(found.error)) +
            ",\"time\":\"" + UtcText(found.error_julian_date, 'T') +
            "Z\",\"message\":" + JsonString(sgp4ephem::Describe(found.error)) + "}";
  }
  return text + "}";
}

}  // namespace

std::string UtcText(long double julian_date, char separator) {
  // Rounding to whole milliseconds comes before the split, so a time a fraction of a millisecond
  // before midnight is printed as the next day's 00:00:00.000 rather than as 24:00.
  const long long ms = std::llround((julian_date - kUnixEpochJulianDate) * kMillisecondsPerDay);
  // Floor division, so that dates before 1970 fall on their own day.
  long long days = ms / kMillisecondsPerDayInt;
  long long in_day = ms % kMillisecondsPerDayInt;
  // Example: ms -1 gives days 0 and in_day -1, corrected to day -1 at 86399999, which prints as
  // 1969-12-31 23:59:59.999.
  if (in_day < 0) {
    in_day += kMillisecondsPerDayInt;
    --days;
  }
  long long year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  return Printf("%04lld-%02lld-%02lld%c%02lld:%02lld:%02lld.%03lld", year, month, day, separator,
                in_day / 3600000, in_day / 60000 % 60, in_day / 1000 % 60, in_day % 1000);
}

std::string ReportOpening(const PassesSettings& s) {
  switch (s.format) {
    case PassFormat::kText:
      // The height is held in km and printed in metres, and "day" is made plural unless days is
      // exactly 1.
      return Printf(
          "Passes over %.6Lf %.6Lf, %.1Lf m (WGS-84), above %.1Lf deg, from %s UTC for "
          "%Lg day%s; constants %d, mode %s%s\n",
          s.site.latitude, s.site.longitude, s.site.height * 1000.0L, s.min_elevation,
          UtcText(s.start, ' ').c_str(), s.days, s.days == 1.0L ? "" : "s", s.constants_choice,
          ModeName(s.mode), s.visible_only ? "; visible passes only" : "");
    // The CSV opening is only the header row, and each satellite then adds its rows.
    case PassFormat::kCsv: return kCsvHeader;
    case PassFormat::kJson:
      // The opening leaves the "satellites" array open; ReportEnding closes it and the outer
      // object.
      return Printf(
                 "{\"site\":{\"latitude\":%.9Lf,\"longitude\":%.9Lf,\"height_m\":%.3Lf},"
                 "\"min_elevation\":%.6Lf,",
                 s.site.latitude, s.site.longitude, s.site.height * 1000.0L, s.min_elevation) +
             "\"start\":\"" + UtcText(s.start, 'T') + "Z\"" +
             Printf(",\"days\":%.9Lg,\"constants\":%d,\"mode\":\"%s\",\"visible_only\":%s,", s.days,
                    s.constants_choice, ModeName(s.mode), s.visible_only ? "true" : "false") +
             "\"satellites\":[";
  }
  // Reached only for a format outside the three enumerators.
  return "";
}

std::string ReportEnding(const PassesSettings& s) {
  // Text and CSV need no closing text.
  return s.format == PassFormat::kJson ? "\n]}\n" : "";
}

std::string SatelliteReport(const PassesSettings& settings, const SatellitePasses& found,
                            bool first) {
  // A satellite with no passes and no failure prints nothing, not even its name; since JSON commas
  // follow first, first must be true for the first block that is not empty.
  if (found.passes.empty() && found.error == sgp4ephem::StepError::None) return "";
  switch (settings.format) {
    case PassFormat::kText: return TextReport(found);
    case PassFormat::kCsv: return CsvReport(found);
    case PassFormat::kJson: return JsonReport(found, first);
  }
  return "";
}

}  // namespace sgp4ephem::detail
