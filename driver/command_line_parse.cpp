#include "driver/command_line_parse.hpp"

namespace sgp4ephem::detail {

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c < ' ' || c > '~') c = '?';
  }
  return text;
}

}  // namespace sgp4ephem::detail
