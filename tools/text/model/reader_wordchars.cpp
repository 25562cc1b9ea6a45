#include "tools/text/model/reader_wordchars.h"

#include <array>

namespace reader_wordchars {

// Latin-1: the ASCII digits and letters, the ordinal indicators, the micro
// sign and the accented letters (without the multiplication and division
// signs). The superscript digits are No, not Nd.
constexpr std::array<bool, 256> MakeTable() {
  std::array<bool, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  table[0xAA] = table[0xB5] = table[0xBA] = true;
  for (int c = 0xC0; c <= 0xFF; ++c) table[c] = c != 0xD7 && c != 0xF7;
  return table;
}

constexpr std::array<bool, 256> kAlphaNumeric = MakeTable();

}  // namespace reader_wordchars

bool Reader_IsAlphaNumeric(char16_t unit) {
  return unit < 256 && reader_wordchars::kAlphaNumeric[unit];
}

bool Reader_IsWordChar(char16_t unit) {
  return Reader_IsAlphaNumeric(unit) || unit == u'.' || unit == u'-';
}
