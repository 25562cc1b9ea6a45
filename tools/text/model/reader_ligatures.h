// The letters of the Unicode Latin ligature characters, which page text
// shows in their place.
#ifndef TOOLS_TEXT_MODEL_READER_LIGATURES_H_
#define TOOLS_TEXT_MODEL_READER_LIGATURES_H_

#include <array>

struct Reader_LigatureExpansion {
  char16_t ligature;
  const char16_t* letters;
};

// Sorted by character. A constant, so runs built on several threads at
// once read it without a lock.
inline constexpr std::array<Reader_LigatureExpansion, 7> Reader_LigatureExpansions = {{
    {0xFB00, u"ff"},
    {0xFB01, u"fi"},
    {0xFB02, u"fl"},
    {0xFB03, u"ffi"},
    {0xFB04, u"ffl"},
    {0xFB05, u"St"},
    {0xFB06, u"st"},
}};

// Borrowed (static): the letters of the ligature, or null when the unit is
// no ligature of the table.
const char16_t* Reader_ExpandLigature(char16_t unit);

#endif  // TOOLS_TEXT_MODEL_READER_LIGATURES_H_
