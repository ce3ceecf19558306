// Decimal number syntax shared by the element-set fields, the verification
// window and the console answers.
#pragma once

#include <cstdint>
#include <string_view>

namespace sgp4ephem::detail {

enum class ParseStatus { kOk, kMalformed, kOutOfRange };

// ParseDecimalReal
// Given:    text, the whole number: optional sign, digits with an optional
//           decimal point (".5" and "5." are accepted, a lone "." is not),
//           optional exponent of E or e, optional sign and digits.
// Returned: kOk with value set to the correctly rounded 80-bit value;
//           kMalformed for any other text (including empty); kOutOfRange
//           when the magnitude is beyond the 80-bit range.
ParseStatus ParseDecimalReal(std::string_view text, long double& value);

// ParseDecimalInteger
// Given:    text: optional sign and digits, nothing else.
// Returned: kOk with value set; kMalformed; kOutOfRange beyond 64 bits.
ParseStatus ParseDecimalInteger(std::string_view text, std::int64_t& value);

}  // namespace sgp4ephem::detail
