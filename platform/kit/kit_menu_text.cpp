#include "platform/kit/internal/kit_menu_text.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_system.h"

namespace kit_menu_text {

MenuFont::MenuFont(HDC dc) : dc_(dc) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font_ = CreateFontIndirectW(&metrics.lfMenuFont);
  old_ = SelectObject(dc_, font_);
}

MenuFont::~MenuFont() {
  SelectObject(dc_, old_);
  DeleteObject(font_);
}

MeasureDc::MeasureDc(HDC dc) : dc_(dc ? dc : CreateCompatibleDC(nullptr)), own_(!dc) {}

MeasureDc::~MeasureDc() {
  if (own_ && dc_) DeleteDC(dc_);
}

std::u16string Label(const std::u16string& text) {
  const size_t tab = text.find(u'\t');
  return tab == std::u16string::npos ? text : text.substr(0, tab);
}

std::u16string Shortcut(const std::u16string& text) {
  const size_t tab = text.find(u'\t');
  return tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

char16_t Mnemonic(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return Fold(text[i + 1]);
  }
  return 0;
}

SIZE TextSize(HDC dc, const std::u16string& text) {
  if (text.empty()) return SIZE{0, 0};
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace kit_menu_text
