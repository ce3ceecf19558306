// Exact number formats.
//
// Every real is an x87 80-bit extended value, that is m * 2^e with a 64-bit
// integer m (the explicit-integer-bit mantissa) and a binary exponent e. A
// decimal rounding of that value is exact integer arithmetic: the text for d
// decimals is round(m * 2^e * 10^d) with the point put back in. The common
// ephemeris values (a few thousand km, a few km/s, angles in degrees) need
// only one 64x64->128 bit product and a shift; everything else goes through
// a small fixed-capacity big integer that is slow but exact over the whole
// range of the type, denormals included.
#include "text/number_format.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sgp4ephem::detail {

namespace {

// The bit access below reads the x87 extended layout (64-bit mantissa with an
// explicit integer bit, then 15 exponent bits and the sign), little-endian.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended type");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "long double must have the x87 15-bit exponent");

using U128 = unsigned __int128;

// ---------------------------------------------------------------------------
// Decoding

enum class ValueKind { kFinite, kNaN, kPositiveInfinity, kNegativeInfinity };

struct DecodedReal {
  ValueKind kind;
  bool negative;           // sign bit; set for -0.0 as well
  std::uint64_t mantissa;  // m: the magnitude is m * 2^exponent
  int exponent;            // e, a power of two
};

// The helpers of the fixed form's fast path are forced inline: out of line,
// the 80-bit value and the result records would go through memory on every
// call of a routine that is itself only a few dozen instructions.

// Exponent bias of the extended format, plus 63 so that the 64-bit mantissa
// is read as an integer rather than as 1.xxx.
constexpr int kExponentBias = 16383 + 63;

// DecodeReal
// Given:    value, the address of any long double bit pattern.
// Returned: its kind and, for finite values, sign, 64-bit mantissa m and
//           binary exponent e with |value| = m * 2^e exactly.
// Notes:    denormals and pseudo-denormals (biased exponent 0) use the
//           exponent of biased value 1, as the FPU does. Unnormals, pseudo-
//           infinities and pseudo-NaNs are invalid operands to the FPU and
//           are reported as NaN.
[[gnu::always_inline]] inline DecodedReal DecodeReal(const long double* value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, value, sizeof(long double));
  std::uint64_t mantissa;
  std::memcpy(&mantissa, bytes, sizeof(mantissa));
  const unsigned sign_exponent =
      static_cast<unsigned>(bytes[8]) | (static_cast<unsigned>(bytes[9]) << 8);
  const bool negative = (sign_exponent & 0x8000u) != 0;
  const int biased = static_cast<int>(sign_exponent & 0x7FFFu);
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

  DecodedReal decoded{ValueKind::kFinite, negative, mantissa, 0};
  // Biased exponent 0x7FFF: infinity only with the integer bit alone set.
  if (biased == 0x7FFF) {
    if (mantissa == kIntegerBit) {
      decoded.kind = negative ? ValueKind::kNegativeInfinity : ValueKind::kPositiveInfinity;
    } else {
      decoded.kind = ValueKind::kNaN;
    }
    return decoded;
  }
  // Biased exponent 0: zero or denormal, scaled as biased exponent 1.
  if (biased == 0) {
    decoded.exponent = 1 - kExponentBias;
    return decoded;
  }
  // A non-zero biased exponent without the integer bit is an unnormal.
  if ((mantissa & kIntegerBit) == 0) {
    decoded.kind = ValueKind::kNaN;
    return decoded;
  }
  decoded.exponent = biased - kExponentBias;
  return decoded;
}

// ---------------------------------------------------------------------------
// Tables

// 5^k for k = 0..27; 5^27 < 2^63 is the last power of five below 2^64.
constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
  std::array<std::uint64_t, 28> table{};
  std::uint64_t power = 1;
  for (auto& entry : table) {
    entry = power;
    power *= 5;
  }
  return table;
}();

// 10^k for k = 0..19; 10^19 < 2^64.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> table{};
  std::uint64_t power = 1;
  for (auto& entry : table) {
    entry = power;
    power *= 10;
  }
  return table;
}();

// "00" "01" ... "99": two digits per division by 100.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> table{};
  for (int i = 0; i < 100; ++i) {
    table[2 * i] = static_cast<char>('0' + i / 10);
    table[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return table;
}();

// The fixed form switches to the scientific form at this magnitude.
constexpr U128 kTenToThe36 = static_cast<U128>(1000000000000000000ULL) * 1000000000000000000ULL;

// Largest decimal count of the fixed form; more would overflow the 64-char
// room the callers leave (1 sign + 36 integer digits + '.' + 18 = 56).
constexpr int kMaxDecimals = 18;

// Significant digits of the scientific form: at least 2, at most 18 (the
// 18 digits that tell every 64-bit mantissa apart, and 10^18 < 2^64).
constexpr int kMinSignificant = 2;
constexpr int kMaxSignificant = 18;

// ---------------------------------------------------------------------------
// Digits

// DecimalDigitCount
// Given:    value. Returned: its number of decimal digits (1 for 0).
// Notes:    bits * 1233 / 4096 is floor(bits * log10 2) for bits <= 64 (1233
//           / 4096 = 0.30103 against log10 2 = 0.3010300); one comparison
//           then settles the digit that the bit length leaves open.
[[gnu::always_inline]] inline int DecimalDigitCount(std::uint64_t value) {
  // value | 1 has the same digit count (no power of ten above 1 is odd) and
  // gives 0 one digit.
  const std::uint64_t odd = value | 1;
  const int bits = 64 - __builtin_clzll(odd);
  const int guess = (bits * 1233) >> 12;
  return guess + (odd >= kPowersOfTen[guess] ? 1 : 0);
}

// WriteLowDigitsOfGroup
// Given:    end, one past the last character to write; value, below 10^8;
//           count, 0 to 8.
// Returned: end - count, the first character written.
// Notes:    writes the low count digits of value, with leading zeros, by
//           two-digit table entries. The four pairs come from independent
//           constant divisions, so they do not form one long chain of
//           multiplications; every byte goes straight to its place, so
//           nothing written is read back (a read-back of several small
//           stores cannot be forwarded and stalls).
[[gnu::always_inline]] inline char* WriteLowDigitsOfGroup(char* end, std::uint32_t value,
                                                          int count) {
  const std::uint32_t high = value / 10000;
  const std::uint32_t low = value % 10000;
  // Pairs from the right; `next` is the pair that holds an odd last digit.
  // Plain scalars and a cascade of tests: a small array here would be
  // stored as one vector and read back piecewise, which stalls.
  std::uint32_t next = low % 100;
  if (count >= 2) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * next], 2);
    next = low / 100;
  }
  if (count >= 4) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * next], 2);
    next = high % 100;
  }
  if (count >= 6) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * next], 2);
    next = high / 100;
  }
  if (count >= 8) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * next], 2);
  } else if ((count & 1) != 0) {
    *--end = kDigitPairs[2 * next + 1];
  }
  return end;
}

// WriteLowDigits
// Given:    end, one past the last character to write; value; count, 0 to
//           20.
// Returned: end - count, the first character written.
// Notes:    the low count digits of value with leading zeros (all of them
//           when count is its digit count), in groups of eight.
[[gnu::always_inline]] inline char* WriteLowDigits(char* end, std::uint64_t value, int count) {
  // More than eight digits: peel off the low group of eight.
  while (count > 8) {
    const std::uint64_t upper = value / 100000000;
    end = WriteLowDigitsOfGroup(end, static_cast<std::uint32_t>(value - upper * 100000000), 8);
    value = upper;
    count -= 8;
  }
  return WriteLowDigitsOfGroup(end, static_cast<std::uint32_t>(value % 100000000), count);
}

// FillBlanks
// Given:    out; count, 0 or more. Notes: writes count blanks.
[[gnu::always_inline]] inline void FillBlanks(char* out, std::size_t count) {
  std::memset(out, ' ', count);
}

// PaddingFor
// Given:    width; length of a text. Returned: the blanks that right-align
//           the text in width, 0 when it does not fit (written whole).
[[gnu::always_inline]] inline std::size_t PaddingFor(int width, std::size_t length) {
  return width > 0 && static_cast<std::size_t>(width) > length
             ? static_cast<std::size_t>(width) - length
             : 0;
}

// WritePadded
// Given:    out; width; text of length characters.
// Returned: the number of characters written: text right-aligned in width
//           with blanks, or text alone when it is not shorter than width.
std::size_t WritePadded(char* out, int width, const char* text, std::size_t length) {
  const std::size_t pad = PaddingFor(width, length);
  FillBlanks(out, pad);
  std::memcpy(out + pad, text, length);
  return pad + length;
}

// AppendSpecial
// Given:    out; kind, a non-finite kind; width.
// Returned: characters written: "Nan", "+Inf" or "-Inf" right-aligned.
[[gnu::noinline, gnu::cold]] std::size_t AppendSpecial(char* out, ValueKind kind, int width) {
  switch (kind) {
    case ValueKind::kPositiveInfinity: return WritePadded(out, width, "+Inf", 4);
    case ValueKind::kNegativeInfinity: return WritePadded(out, width, "-Inf", 4);
    default: return WritePadded(out, width, "Nan", 3);
  }
}

// EmitFixedParts
// Given:    out; width; negative, whether to write '-'; whole, the integer
//           part; fraction, the decimals as an integer below 10^decimals;
//           decimals, 0 to 18.
// Returned: characters written: "[-]whole.fraction" right-aligned in width;
//           no point when decimals is 0.
// Notes:    written from the right end straight into out.
[[gnu::always_inline]] inline std::size_t EmitFixedParts(char* out, int width, bool negative,
                                                         std::uint64_t whole,
                                                         std::uint64_t fraction, int decimals) {
  const int whole_digits = DecimalDigitCount(whole);
  const std::size_t length = static_cast<std::size_t>(negative) +
                             static_cast<std::size_t>(whole_digits) +
                             (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
  const std::size_t pad = PaddingFor(width, length);
  char* cursor = out + pad + length;
  if (decimals > 0) {
    cursor = WriteLowDigits(cursor, fraction, decimals);
    *--cursor = '.';
  }
  cursor = WriteLowDigits(cursor, whole, whole_digits);
  if (negative) *--cursor = '-';
  FillBlanks(out, pad);
  return pad + length;
}

// EmitFixedText
// Given:    out; width; negative; digits, ndigits decimal digits of
//           round(|x| * 10^decimals) with at least decimals + 1 of them.
// Returned: characters written, as EmitFixedParts.
std::size_t EmitFixedText(char* out, int width, bool negative, const char* digits, int ndigits,
                          int decimals) {
  const std::size_t length = static_cast<std::size_t>(negative) +
                             static_cast<std::size_t>(ndigits) + (decimals > 0 ? 1 : 0);
  const std::size_t pad = PaddingFor(width, length);
  char* cursor = out;
  FillBlanks(cursor, pad);
  cursor += pad;
  if (negative) *cursor++ = '-';
  const int whole = ndigits - decimals;
  std::memcpy(cursor, digits, static_cast<std::size_t>(whole));
  cursor += whole;
  if (decimals > 0) {
    *cursor++ = '.';
    std::memcpy(cursor, digits + whole, static_cast<std::size_t>(decimals));
    cursor += decimals;
  }
  return static_cast<std::size_t>(cursor - out);
}

// ---------------------------------------------------------------------------
// Fixed fields in machine words

// Eight '0' characters, and eight blanks, as one word each.
constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;
constexpr std::uint64_t kAsciiBlanks = 0x2020202020202020u;
// '-' is a blank with these bits flipped.
constexpr std::uint64_t kBlankToMinus = 0x2du ^ 0x20u;

// EightDigitValues
// Given:    value, below 10^8.
// Returned: its eight decimal digits (leading zeros included) as byte values
//           0-9, the first digit in the lowest byte (so that a little-endian
//           store puts them in reading order).
// Notes:    splits into 4-digit halves, then 2-digit and 1-digit lanes, each
//           division by a multiplication and shift valid for the lane's
//           range (v/100 = v*10486 >> 20 for v < 43699; v/10 = v*103 >> 10
//           for v < 179). No lane's product reaches the next lane. No
//           loads and one store, against four table reads and stores.
[[gnu::always_inline]] inline std::uint64_t EightDigitValues(std::uint32_t value) {
  const std::uint64_t high = value / 10000u;
  const std::uint64_t low = value % 10000u;
  std::uint64_t x = high | (low << 32);
  const std::uint64_t hundreds = ((x * 10486u) >> 20) & 0x0000007F0000007Fu;
  x = hundreds | ((x - hundreds * 100u) << 16);
  const std::uint64_t tens = ((x * 103u) >> 10) & 0x000F000F000F000Fu;
  return tens | ((x - tens * 10u) << 8);
}

// StoreLowBytes
// Given:    to; word; count, 1 to 8.
// Notes:    stores the last count bytes of the little-endian word (its
//           high-order bytes) at to; a fixed-size store when count is a
//           constant at the call.
[[gnu::always_inline]] inline void StoreLowBytes(char* to, std::uint64_t word, int count) {
  const std::uint64_t shifted = word >> (8 * (8 - count));
  std::memcpy(to, &shifted, static_cast<std::size_t>(count));
}

// Largest decimals of the word path: two words of fraction digits.
constexpr int kMaxWordDecimals = 16;
// The word path's whole part: eight digits at most.
constexpr std::uint64_t kTenToThe8 = 100000000u;

// EmitFixedWords
// Given:    out; width; negative; whole and fraction as from RoundFixedFast;
//           d, 1 to 16.
// Returned: true with the field written (exactly width characters) when the
//           text "[-]whole.fraction" fits width and the sign and whole part
//           fit one word (at most eight characters); false, with nothing
//           written, otherwise.
// Notes:    the same text as EmitFixedParts, built in machine words with
//           few branches: the fraction's digits are stored first, then the
//           point, then the whole part with its sign and blanks in one word,
//           right to left so that each store may cover junk bytes of the
//           one before; only a field wider than the word needs more blanks
//           in front. Writes nothing outside [out, out + width).
[[gnu::always_inline]] inline bool EmitFixedWords(char* out, int width, bool negative,
                                                  std::uint64_t whole, std::uint64_t fraction,
                                                  int d) {
  const int whole_room = width - d - 1;  // characters left of the point
  if (whole >= kTenToThe8 || whole_room < 1) return false;
  const std::uint64_t whole_values = EightDigitValues(static_cast<std::uint32_t>(whole));
  // Leading zeros of the eight digits, keeping at least one digit.
  const int leading = whole_values == 0 ? 7 : __builtin_ctzll(whole_values) / 8;
  const int sign = negative ? 1 : 0;
  const int whole_length = 8 - leading + sign;
  if (whole_length > 8 || whole_length > whole_room) return false;

  char* const end = out + width;
  char* const point = end - d - 1;
  // Fraction: the last d digits of one or two eight-digit words.
  if (d <= 8) {
    const std::uint64_t word = EightDigitValues(static_cast<std::uint32_t>(fraction)) | kAsciiZeros;
    // Where the field has room, the whole word: its leading zeros land on
    // the point and the whole part, which are stored next.
    if (width >= 8) {
      std::memcpy(end - 8, &word, 8);
    } else {
      StoreLowBytes(end - d, word, d);
    }
  } else {
    const std::uint64_t upper = fraction / kTenToThe8;
    const std::uint64_t lower_word =
        EightDigitValues(static_cast<std::uint32_t>(fraction - upper * kTenToThe8)) | kAsciiZeros;
    std::memcpy(end - 8, &lower_word, 8);
    StoreLowBytes(end - d, EightDigitValues(static_cast<std::uint32_t>(upper)) | kAsciiZeros,
                  d - 8);
  }
  *point = '.';

  // Whole part: leading zeros become blanks, and the last of them a '-'
  // for a negative value (there is one: whole_length <= 8).
  const std::uint64_t blank_mask = leading == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * leading);
  std::uint64_t word = ((whole_values | kAsciiZeros) & ~blank_mask) | (kAsciiBlanks & blank_mask);
  word ^= (static_cast<std::uint64_t>(sign) * kBlankToMinus) << ((8 * leading - 8) & 63);
  if (whole_room >= 8) {
    std::memcpy(point - 8, &word, 8);
    FillBlanks(out, static_cast<std::size_t>(whole_room - 8));
  } else {
    StoreLowBytes(point - whole_room, word, whole_room);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Fast exact rounding in 128 bits

// RoundFixedFast
// Given:    m, e with magnitude m * 2^e; d, decimals 0 to 18.
// Returned: true for a magnitude below 2^64, with the magnitude rounded half
//           away from zero to d decimals as whole (integer part) and
//           fraction (the decimals, below 10^d); false for 2^64 or more.
// Notes:    the bits below the binary point, F, stand for F / 2^s with
//           s = -e; F * 10^d < 2^64 * 10^18 < 2^124 fits 128 bits, and its
//           top part F * 10^d / 2^s is the decimals. The dropped part is at
//           least one half exactly when the highest dropped bit is set, so
//           a tie rounds up, away from zero. Splitting on the binary point
//           avoids a division by 10^d to separate the two parts.
[[gnu::always_inline]] inline bool RoundFixedFast(std::uint64_t m, int e, int d,
                                                  std::uint64_t& whole, std::uint64_t& fraction) {
  if (e >= 0) {
    // An integer: below 2^64 only when m < 2^(64 - e).
    if (e >= 64 || (e > 0 && (m >> (64 - e)) != 0)) return false;
    whole = m << e;
    fraction = 0;
    return true;
  }
  const int s = -e;
  std::uint64_t below_point;
  // With s >= 64 every bit of m lies below the point.
  if (s < 64) {
    whole = m >> s;
    below_point = m & ((std::uint64_t{1} << s) - 1);
  } else {
    whole = 0;
    below_point = m;
  }
  // F * 10^d < 2^124 <= 2^(s - 1), less than half a unit: rounds to 0.
  if (s >= 125) {
    fraction = 0;
    return true;
  }
  const U128 scaled = static_cast<U128>(below_point) * kPowersOfTen[d];
  fraction = static_cast<std::uint64_t>(scaled >> s) +
             (static_cast<std::uint64_t>(scaled >> (s - 1)) & 1u);
  // Rounded up to a whole unit: carry into the integer part (whole is
  // below 2^63 here, since s >= 1, so it cannot wrap).
  if (fraction == kPowersOfTen[d]) {
    fraction = 0;
    ++whole;
  }
  return true;
}

// RoundScaledFast
// Given:    m, e with magnitude m * 2^e; decimals d, 0 to 27.
// Returned: true with q = m * 2^e * 10^d rounded half away from zero, when q
//           is below 2^64; false when q needs more than 64 bits.
// Notes:    m * 10^d * 2^e = (m * 5^d) * 2^(e + d); m * 5^d < 2^64 * 2^63
//           fits 128 bits exactly. The dropped part is at least one half
//           exactly when the highest dropped bit is set, so a tie (that bit
//           set and all below clear) rounds up, away from zero.
[[gnu::always_inline]] inline bool RoundScaledFast(std::uint64_t m, int e, int d,
                                                   std::uint64_t& q) {
  const U128 product = static_cast<U128>(m) * kPowersOfFive[d];
  const int shift = e + d;
  if (shift >= 0) {
    // An integer: it fits 64 bits only when product < 2^(64 - shift).
    if (shift >= 64 || (product >> (64 - shift)) != 0) return false;
    q = static_cast<std::uint64_t>(product << shift);
    return true;
  }
  const int dropped = -shift;
  // product < 2^127 <= 2^(dropped - 1), half a unit: rounds to 0.
  if (dropped >= 128) {
    q = 0;
    return true;
  }
  const U128 whole = product >> dropped;
  // More than 64 bits before rounding.
  if ((whole >> 64) != 0) return false;
  const std::uint64_t round_up = static_cast<std::uint64_t>(product >> (dropped - 1)) & 1u;
  q = static_cast<std::uint64_t>(whole) + round_up;
  // 2^64 - 1 rounded up wraps to 0.
  return q >= round_up;
}

// ---------------------------------------------------------------------------
// Exact big integers (slow path)

// Limbs of 32 bits. The largest operand is m * 5^4969 for the smallest
// denormal in the scientific form (64 + 11538 bits), or m * 2^11406 against
// 5^4915 * 2^63 for the largest finite value: at most 363 limbs.
constexpr int kMaxLimbs = 400;

struct BigInteger {
  int size = 0;  // limbs in use; the top one is non-zero; 0 means zero
  std::uint32_t limb[kMaxLimbs];
};

// CheckRoom
// Given:    limbs, a size an operation is about to produce.
// Notes:    the bound of kMaxLimbs follows from the range of long double;
//           exceeding it would be a logic error, so stop rather than corrupt.
void CheckRoom(int limbs) {
  if (limbs > kMaxLimbs) std::abort();
}

// BigSet
// Given:    value. Returned: a := value.
void BigSet(BigInteger& a, std::uint64_t value) {
  a.limb[0] = static_cast<std::uint32_t>(value);
  a.limb[1] = static_cast<std::uint32_t>(value >> 32);
  a.size = a.limb[1] != 0 ? 2 : (a.limb[0] != 0 ? 1 : 0);
}

// BigToU64
// Given:    a, below 2^64. Returned: its value.
std::uint64_t BigToU64(const BigInteger& a) {
  std::uint64_t value = 0;
  for (int i = a.size - 1; i >= 0; --i) value = (value << 32) | a.limb[i];
  return value;
}

// BigMultiplySmall
// Given:    a; factor, 1 to 2^32 - 1. Returned: a := a * factor.
void BigMultiplySmall(BigInteger& a, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < a.size; ++i) {
    const std::uint64_t product = static_cast<std::uint64_t>(a.limb[i]) * factor + carry;
    a.limb[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    CheckRoom(a.size + 1);
    a.limb[a.size++] = static_cast<std::uint32_t>(carry);
  }
}

// BigMultiplyPowerOfFive
// Given:    a; power, 0 or more. Returned: a := a * 5^power.
// Notes:    steps of 5^13, the largest power of five below 2^32.
void BigMultiplyPowerOfFive(BigInteger& a, int power) {
  while (power >= 13) {
    BigMultiplySmall(a, static_cast<std::uint32_t>(kPowersOfFive[13]));
    power -= 13;
  }
  if (power > 0) {
    BigMultiplySmall(a, static_cast<std::uint32_t>(kPowersOfFive[power]));
  }
}

// BigShiftLeft
// Given:    a; bits, 0 or more. Returned: a := a * 2^bits.
void BigShiftLeft(BigInteger& a, int bits) {
  if (a.size == 0 || bits == 0) return;
  const int limbs = bits / 32;
  const int rest = bits % 32;
  const int new_size = a.size + limbs + 1;
  CheckRoom(new_size);
  a.limb[new_size - 1] = 0;
  for (int i = a.size - 1; i >= 0; --i) {
    const std::uint64_t wide = static_cast<std::uint64_t>(a.limb[i]) << rest;
    a.limb[i + limbs + 1] |= static_cast<std::uint32_t>(wide >> 32);
    a.limb[i + limbs] = static_cast<std::uint32_t>(wide);
  }
  std::fill(a.limb, a.limb + limbs, 0u);
  a.size = new_size;
  while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

// BigShiftRight
// Given:    a; bits, 0 or more. Returned: a := floor(a / 2^bits).
void BigShiftRight(BigInteger& a, int bits) {
  const int limbs = bits / 32;
  const int rest = bits % 32;
  if (limbs >= a.size) {
    a.size = 0;
    return;
  }
  const int new_size = a.size - limbs;
  for (int i = 0; i < new_size; ++i) {
    std::uint64_t wide = a.limb[i + limbs];
    if (i + limbs + 1 < a.size) {
      wide |= static_cast<std::uint64_t>(a.limb[i + limbs + 1]) << 32;
    }
    a.limb[i] = static_cast<std::uint32_t>(wide >> rest);
  }
  a.size = new_size;
  while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

// BigTestBit
// Given:    a; bit, 0 or more. Returned: whether bit number bit of a is set.
bool BigTestBit(const BigInteger& a, int bit) {
  const int index = bit / 32;
  if (index >= a.size) return false;
  return ((a.limb[index] >> (bit % 32)) & 1u) != 0;
}

// BigAddOne
// Given:    a. Returned: a := a + 1.
void BigAddOne(BigInteger& a) {
  for (int i = 0; i < a.size; ++i) {
    if (++a.limb[i] != 0) return;
  }
  CheckRoom(a.size + 1);
  a.limb[a.size++] = 1;
}

// BigCompare
// Given:    a, b. Returned: -1, 0 or 1 as a <, =, > b.
int BigCompare(const BigInteger& a, const BigInteger& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  }
  return 0;
}

// BigSubtract
// Given:    a, b with a >= b. Returned: a := a - b.
void BigSubtract(BigInteger& a, const BigInteger& b) {
  std::int64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    std::int64_t difference =
        static_cast<std::int64_t>(a.limb[i]) - borrow - (i < b.size ? b.limb[i] : 0);
    borrow = difference < 0 ? 1 : 0;
    a.limb[i] = static_cast<std::uint32_t>(difference);
  }
  while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

// BigDivideSmall
// Given:    a; divisor, 1 to 2^32 - 1.
// Returned: a := floor(a / divisor); the remainder.
std::uint32_t BigDivideSmall(BigInteger& a, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = a.size - 1; i >= 0; --i) {
    const std::uint64_t wide = (remainder << 32) | a.limb[i];
    a.limb[i] = static_cast<std::uint32_t>(wide / divisor);
    remainder = wide % divisor;
  }
  while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
  return static_cast<std::uint32_t>(remainder);
}

// BigDivideWordQuotient
// Given:    numerator, denominator > 0 with numerator < denominator * 2^64.
// Returned: floor(numerator / denominator); numerator := the remainder.
// Notes:    binary long division, one quotient bit per step.
std::uint64_t BigDivideWordQuotient(BigInteger& numerator, const BigInteger& denominator) {
  BigInteger shifted = denominator;
  BigShiftLeft(shifted, 63);
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    if (BigCompare(numerator, shifted) >= 0) {
      BigSubtract(numerator, shifted);
      quotient |= std::uint64_t{1} << bit;
    }
    BigShiftRight(shifted, 1);
  }
  return quotient;
}

// RoundScaledExact
// Given:    m, e with magnitude m * 2^e; d, any power of ten.
// Returned: q := m * 2^e * 10^d rounded half away from zero.
// Notes:    for d < 0 the caller guarantees the result is below 2^64 (the
//           scientific form asks for at most 19 digits). With
//           x * 10^d = m * 5^d * 2^(e + d), the divisor is a power of two
//           whenever d >= 0, and the rounding then reads one bit.
void RoundScaledExact(std::uint64_t m, int e, int d, BigInteger& q) {
  const int shift = e + d;
  BigSet(q, m);
  if (d >= 0) {
    BigMultiplyPowerOfFive(q, d);
    if (shift >= 0) {
      BigShiftLeft(q, shift);
      return;
    }
    const bool round_up = BigTestBit(q, -shift - 1);
    BigShiftRight(q, -shift);
    if (round_up) BigAddOne(q);
    return;
  }
  BigInteger denominator;
  BigSet(denominator, 1);
  BigMultiplyPowerOfFive(denominator, -d);
  if (shift >= 0) {
    BigShiftLeft(q, shift);
  } else {
    BigShiftLeft(denominator, -shift);
  }
  const std::uint64_t whole = BigDivideWordQuotient(q, denominator);
  // Twice the remainder against the divisor: at least equal is a half.
  BigShiftLeft(q, 1);
  const bool round_up = BigCompare(q, denominator) >= 0;
  BigSet(q, whole + (round_up ? 1 : 0));
}

// ---------------------------------------------------------------------------
// Scientific form

// FloorLog10Estimate
// Given:    m > 0, e. Returned: an estimate of floor(log10(m * 2^e)).
// Notes:    floor(b * log10 2) for b = floor(log2 x); log10 x lies in
//           [b log10 2, (b + 1) log10 2), so the result is the true value
//           or one below. 1292913986 = floor(log10(2) * 2^32) gives exactly
//           floor(b * log10 2) for every b from -16600 to 16500 (checked
//           one by one), which covers -16445 to 16383; the products stay
//           below 2^46.
int FloorLog10Estimate(std::uint64_t m, int e) {
  const int binary = 63 - __builtin_clzll(m) + e;
  return static_cast<int>((static_cast<std::int64_t>(binary) * 1292913986LL) >> 32);
}

// AppendScientificDigits
// Given:    out; width; decoded, a finite value; significant, 2 to 18.
// Returned: characters written: sign char, d.ddd, 'E', exponent sign and four
//           exponent digits, right-aligned in width.
// Notes:    q = round(|x| * 10^(significant - 1 - k)) must land in
//           [10^(significant-1), 10^significant). A k one too small (from the
//           estimate) or a carry to 10^significant both give q too large;
//           trying k + 1 is right in either case, since rounding |x| at the
//           next digit of a value that already rounded up to 10^significant
//           gives 10^(significant-1) again.
[[gnu::noinline]] std::size_t AppendScientificDigits(char* out, int width,
                                                     const DecodedReal& decoded, int significant) {
  std::uint64_t q = 0;
  int k = 0;
  if (decoded.mantissa != 0) {
    k = FloorLog10Estimate(decoded.mantissa, decoded.exponent);
    for (;;) {
      const int d = significant - 1 - k;
      // 0..27 is the window of RoundScaledFast (5^27 < 2^63).
      if (d < 0 || d > 27 || !RoundScaledFast(decoded.mantissa, decoded.exponent, d, q)) {
        BigInteger big;
        RoundScaledExact(decoded.mantissa, decoded.exponent, d, big);
        q = BigToU64(big);
      }
      if (q >= kPowersOfTen[significant]) {
        ++k;
      } else if (q < kPowersOfTen[significant - 1]) {
        --k;  // never for a correct estimate; kept so k cannot be too high
      } else {
        break;
      }
    }
  }

  // Sign, first digit, point, the other digits, 'E', sign, four digits.
  const std::size_t length = static_cast<std::size_t>(significant) + 8;
  const std::size_t pad = PaddingFor(width, length);
  char* cursor = out + pad + length;
  // |k| <= 4952 over the whole range of the type: four digits always do.
  cursor = WriteLowDigits(cursor, static_cast<std::uint64_t>(k < 0 ? -k : k), 4);
  *--cursor = k < 0 ? '-' : '+';
  *--cursor = 'E';
  cursor = WriteLowDigits(cursor, q, significant - 1);
  *--cursor = '.';
  *--cursor = static_cast<char>('0' + q / kPowersOfTen[significant - 1]);
  *--cursor = decoded.negative ? '-' : ' ';
  FillBlanks(out, pad);
  return pad + length;
}

// AppendFixedExact
// Given:    out; width; decoded, a finite value of magnitude 2^64 or more
//           and below 10^36 (a whole number); d, decimals 0 to 18.
// Returned: characters written, as EmitFixedText.
// Notes:    round(|x| * 10^d) runs to 54 digits here, so it is formed as a
//           big integer; kept out of line so the fast path's stack frame
//           does not carry the big integer.
[[gnu::noinline]] std::size_t AppendFixedExact(char* out, int width, const DecodedReal& decoded,
                                               int d) {
  BigInteger big;
  RoundScaledExact(decoded.mantissa, decoded.exponent, d, big);
  char digits[64];
  char* const end = digits + sizeof(digits);
  char* first = end;
  while (big.size != 0) {
    // Nine digits per division: 10^9 < 2^32.
    const std::uint32_t chunk = BigDivideSmall(big, 1000000000u);
    first = WriteLowDigits(first, chunk, big.size != 0 ? 9 : DecimalDigitCount(chunk));
  }
  while (end - first < d + 1) *--first = '0';
  return EmitFixedText(out, width, decoded.negative, first, static_cast<int>(end - first), d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Public routines

std::size_t AppendInteger(char* out, std::int64_t value, int width) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic is exact for INT64_MIN as well.
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                           : static_cast<std::uint64_t>(value);
  const int digits = DecimalDigitCount(magnitude);
  const std::size_t length = static_cast<std::size_t>(digits) + static_cast<std::size_t>(negative);
  const std::size_t pad = PaddingFor(width, length);
  char* cursor = WriteLowDigits(out + pad + length, magnitude, digits);
  if (negative) *--cursor = '-';
  FillBlanks(out, pad);
  return pad + length;
}

std::size_t AppendFixedStored(char* out, const long double* value, int width, int decimals) {
  const DecodedReal decoded = DecodeReal(value);
  if (decoded.kind != ValueKind::kFinite) {
    return AppendSpecial(out, decoded.kind, width);
  }
  const int d = std::clamp(decimals, 0, kMaxDecimals);
  const std::uint64_t m = decoded.mantissa;
  const int e = decoded.exponent;

  // Magnitude test against 10^36 (about 2^119.6). With e >= 0 the value is
  // normal, m >= 2^63, so e >= 57 means at least 2^120; below that m * 2^e
  // fits 128 bits and compares exactly.
  if (e >= 57 || (e >= 0 && (static_cast<U128>(m) << e) >= kTenToThe36)) {
    return AppendScientificDigits(out, width, decoded, kMaxSignificant);
  }

  std::uint64_t whole;
  std::uint64_t fraction;
  if (RoundFixedFast(m, e, d, whole, fraction)) {
    // The everyday field (a modest number in a field wide enough) in
    // machine words; anything else digit by digit.
    if (d >= 1 && d <= kMaxWordDecimals &&
        EmitFixedWords(out, width, decoded.negative, whole, fraction, d)) {
      return static_cast<std::size_t>(width);
    }
    return EmitFixedParts(out, width, decoded.negative, whole, fraction, d);
  }

  return AppendFixedExact(out, width, decoded, d);
}

std::size_t AppendFixed(char* out, long double value, int width, int decimals) {
  return AppendFixedStored(out, &value, width, decimals);
}

std::size_t AppendScientific(char* out, long double value, int width) {
  const DecodedReal decoded = DecodeReal(&value);
  if (decoded.kind != ValueKind::kFinite) {
    return AppendSpecial(out, decoded.kind, width);
  }
  // Eight characters are not digits: sign, point, 'E', exponent sign and
  // four exponent digits.
  const int significant = std::clamp(width - 8, kMinSignificant, kMaxSignificant);
  return AppendScientificDigits(out, width, decoded, significant);
}

std::string FormatInteger(std::int64_t value, int width) {
  std::string text(std::max<std::size_t>(width > 0 ? width : 0, kFieldCapacity), '\0');
  text.resize(AppendInteger(text.data(), value, width));
  return text;
}

std::string FormatFixed(long double value, int width, int decimals) {
  std::string text(std::max<std::size_t>(width > 0 ? width : 0, kFieldCapacity), '\0');
  text.resize(AppendFixed(text.data(), value, width, decimals));
  return text;
}

std::string FormatScientific(long double value, int width) {
  std::string text(std::max<std::size_t>(width > 0 ? width : 0, kFieldCapacity), '\0');
  text.resize(AppendScientific(text.data(), value, width));
  return text;
}

}  // namespace sgp4ephem::detail
