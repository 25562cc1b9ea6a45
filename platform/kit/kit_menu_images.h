// The kit's menu glyphs: 37 glyphs of 9 x 9 pixels (check marks, arrows,
// window buttons, pins, tree marks ...) drawn centred in one of five
// colours. The built-in glyphs come from the kit's pack; a program replaces
// them with a bitmap of its own drawn in the same order (magenta
// RGB(255, 0, 255) transparent; any other pixel is ink, the darker the more
// opaque).
#ifndef PLATFORM_KIT_KIT_MENU_IMAGES_H_
#define PLATFORM_KIT_KIT_MENU_IMAGES_H_

#include <string>

#include "platform/gdi/gdi_types.h"

class KitMenuImages {
 public:
  // The glyph table. The numbers are fixed: callers draw glyphs by number
  // (2 and 12 the menu-button arrows, 13 and 24 the menu scroll arrows, 14
  // and 17 the tab-group glyphs, 20 and 21 the expanded and collapsed
  // marks, 29 to 32 the arrows of scroll-button pairs), and replacement
  // bitmaps hold glyph n at x = 9 n.
  enum Glyph {
    kCheck = 0,
    kRadio = 1,
    kArrowDown = 2,  // a menu button's drop-down arrow
    kArrowLeft = 3,
    kArrowRight = 4,
    kArrowUp = 5,
    kClose = 6,
    kMinimize = 7,
    kMaximize = 8,
    kRestore = 9,
    kPin = 10,
    kPinHorizontal = 11,
    kSubMenuArrow = 12,  // the arrow of a menu button that opens to the side
    kScrollUp = 13,
    kTabList = 14,
    kCustomize = 15,
    kCustomizeVertical = 16,
    kTabGroupCollapse = 17,
    kMore = 18,
    kHelp = 19,
    kExpanded = 20,
    kCollapsed = 21,
    kPageLeft = 22,
    kPageRight = 23,
    kScrollDown = 24,
    kFirst = 25,
    kLast = 26,
    kNewWindow = 27,
    kFloat = 28,
    // The pairs of scroll buttons: the first button 29 (across) or 30
    // (up and down), the second 31 or 32.
    kArrowLeftLarge = 29,
    kArrowUpLarge = 30,
    kArrowRightLarge = 31,
    kArrowDownLarge = 32,
    kDockLeft = 33,
    kDockRight = 34,
    kDockTop = 35,
    kDockBottom = 36,
  };
  static constexpr int kCount = 37;
  static constexpr int kSize = 9;
  static constexpr COLORREF kTransparent = 0x00FF00FF;

  // The colour variants, in the order their colours are listed.
  enum Color { kGray, kDarkGray, kLightGray, kWhite, kBlack };
  static COLORREF ColorOf(Color color);

  // Replaces the glyphs with those of bitmap (9 pixels high, a multiple of
  // 9 wide; glyphs past its width keep their current picture). FALSE, and
  // nothing changed, for a null or malformed bitmap. The caller keeps the
  // bitmap.
  static BOOL Load(HBITMAP bitmap);
  // The same from bitmap resource id of module.
  static BOOL Load(UINT id, HMODULE module);
  // Back to the kit's built-in glyphs. FALSE when the kit's pack has none.
  static BOOL Reset();
  // A look's glyph set from a file (".png" through the installed image
  // codecs, else a Windows bitmap): back to the built-in glyphs first, so a
  // file that does not load leaves those. FALSE then.
  static BOOL ResetAndLoad(const std::u16string& path);
  // TRUE while glyphs of the program's are in use.
  static BOOL IsCustom();

  // Draws glyph centred in rect. FALSE for an unknown glyph number.
  static BOOL Draw(HDC dc, int glyph, const RECT& rect, Color color = kBlack);
  // The same in any colour.
  static BOOL DrawColored(HDC dc, int glyph, const RECT& rect, COLORREF color);
  // The ink of pixel (x, y) of glyph, 0 (clear) to 255 (solid); for tests.
  static BYTE Ink(int glyph, int x, int y);
};

#endif  // PLATFORM_KIT_KIT_MENU_IMAGES_H_
