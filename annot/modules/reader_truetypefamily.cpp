#include "annot/modules/reader_truetypefamily.h"

#include "platform/win/win_paint.h"

namespace truetype_family_detail {

struct Search {
  LOGFONTW found{};
  bool ok = false;
};

int OnFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == u'@') return 1;
  search->found = *font;
  search->ok = true;
  return 0;
}

}  // namespace truetype_family_detail

int FindTrueTypeFamily(LOGFONTW* font) {
  if (!font) return 0;
  LOGFONTW query{};
  query.lfCharSet = font->lfCharSet;
  for (int i = 0; i < LF_FACESIZE - 1 && font->lfFaceName[i]; ++i)
    query.lfFaceName[i] = font->lfFaceName[i];
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  truetype_family_detail::Search search;
  EnumFontFamiliesExW(screen, &query, truetype_family_detail::OnFamily,
                      reinterpret_cast<LPARAM>(&search), 0);
  ReleaseDC(nullptr, screen);
  if (!search.ok) return 0;
  *font = search.found;
  return 1;
}
