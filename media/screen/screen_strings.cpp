#include "media/screen/screen_strings.h"

#include <string>

namespace screen_strings {

// The pack's English texts, which stand in until the media pack's loader
// serves them.
struct Row {
  uint32_t id;
  const char16_t* text;
};
constexpr Row kTexts[] = {
    {kMediaTextRenditionFrom, u"Rendition from %s"},
    {kMediaTextClipFrom, u"Media clip from %s"},
    {kMediaTextAnnotFrom, u"Annotation from %s"},
};

}  // namespace screen_strings

CKL_WideString Screen_LoadString(IReader_App* /*app*/, uint32_t id) {
  for (const screen_strings::Row& row : screen_strings::kTexts)
    if (row.id == id) return row.text;
  return CKL_WideString();
}

CKL_WideString Screen_FormatString(const CKL_WideString& format, const CKL_WideString& argument) {
  const std::u16string_view text(static_cast<const char16_t*>(format),
                                 static_cast<size_t>(format.GetLength()));
  const std::u16string_view value(static_cast<const char16_t*>(argument),
                                  static_cast<size_t>(argument.GetLength()));
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u's') {
      out += value;
      ++i;
    } else {
      out += text[i];
    }
  }
  return CKL_WideString(out.data(), static_cast<int>(out.size()));
}
