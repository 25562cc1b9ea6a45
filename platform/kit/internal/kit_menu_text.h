// Text helpers shared by the kit's menu classes.
#ifndef PLATFORM_KIT_INTERNAL_KIT_MENU_TEXT_H_
#define PLATFORM_KIT_INTERNAL_KIT_MENU_TEXT_H_

#include <string>

#include "platform/gdi/gdi_types.h"

namespace kit_menu_text {

// The menu font selected into a DC for a scope.
class MenuFont {
 public:
  explicit MenuFont(HDC dc);
  ~MenuFont();
  MenuFont(const MenuFont&) = delete;
  MenuFont& operator=(const MenuFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// A DC to measure text on: `dc` when given, else a memory DC with the
// screen's metrics. The screen's own DC would compose every window's pixels
// for it, which measuring never reads.
class MeasureDc {
 public:
  explicit MeasureDc(HDC dc);
  ~MeasureDc();
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  bool own_;
};

// The text before and after the first tab.
std::u16string Label(const std::u16string& text);
std::u16string Shortcut(const std::u16string& text);
// The folded character after the first single '&', or 0.
char16_t Mnemonic(const std::u16string& text);
char16_t Fold(char16_t c);
SIZE TextSize(HDC dc, const std::u16string& text);

}  // namespace kit_menu_text

#endif  // PLATFORM_KIT_INTERNAL_KIT_MENU_TEXT_H_
