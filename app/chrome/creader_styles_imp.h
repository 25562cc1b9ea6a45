// Drawing helpers the plain look's sources share.
#ifndef APP_CHROME_CREADER_STYLES_IMP_H_
#define APP_CHROME_CREADER_STYLES_IMP_H_

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>

#include "app/chrome/chrome_host.h"
#include "platform/framework/fw_object.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_menu_images.h"

namespace plain_look {

// The look that last set the kit's shared fonts, colours and glyphs. The
// kit makes the next look before it deletes the current one, so a look
// gives the shared data back only while no other look has taken it.
const void*& SharedDataOwner();

// A tab control's page frame and tabs drawn through look's operations on
// dc: the other tabs first, then the selected one raised by 2 pixels.
void DrawTabControlParts(KitVisualManager* look, HWND tab_control, HDC dc, const RECT& client);
// A tab control's WM_PAINT through look's operations: its background,
// then its parts, in `font` when one is given.
void PaintTabControl(KitVisualManager* look, HWND tab_control, HFONT font);
// The document message bar's painting: under a clip of the bar's rounded
// outline (the bar window's size, the client's without a window), `fill`
// paints client, then the text is drawn centred in text_colour. Clipped
// rather than given a window region, which would ask for the paint again.
void DrawDocMessage(HDC dc, FwWnd* bar, const RECT& client, const std::u16string& text,
                    COLORREF text_colour, const std::function<void()>& fill);
// The rectangle an owner-drawn tab of a tab control is painted in: its own
// moved 3 left and 1 up, a tab not selected reaching 4 further down.
RECT TabItemRect(const DRAWITEMSTRUCT* item, bool selected);
// The tab's image and, in `colour`, its text, inside `rect` (TabItemRect's),
// the selected tab's 1 lower.
void DrawTabItemContent(const DRAWITEMSTRUCT* item, const RECT& rect, bool selected,
                        COLORREF colour);

// The height of the bands of rows the kit copies a horizontal gradient
// down a rectangle with.
constexpr LONG kGradientBandHeight = 32;

inline void Fill(HDC dc, const RECT& rect, COLORREF start, COLORREF end, bool horizontal,
                 int start_flat = 0) {
  KitDrawManager(dc).FillGradient(rect, start, end, horizontal, start_flat);
}

inline void Solid(HDC dc, const RECT& rect, COLORREF color) {
  KitDrawManager(dc).FillSolid(rect, color);
}

inline void Frame(HDC dc, const RECT& rect, COLORREF top_left, COLORREF bottom_right) {
  KitDrawManager(dc).Draw3dRect(rect, top_left, bottom_right);
}

inline void HLine(HDC dc, LONG left, LONG right, LONG y, COLORREF color) {
  Solid(dc, RECT{left, y, right, y + 1}, color);
}

inline void VLine(HDC dc, LONG x, LONG top, LONG bottom, COLORREF color) {
  Solid(dc, RECT{x, top, x + 1, bottom}, color);
}

template <class T, class U>
inline bool IsA(U* object) {
  return object && FwDynamicDowncast<T>(const_cast<std::remove_const_t<U>*>(object)) != nullptr;
}

inline bool TabbedMode() { return Reader_ChromeIsTabbedToolbarMode() != 0; }

// The glyph centred in rect, in the colour given.
inline void Glyph(HDC dc, int glyph, const RECT& rect, KitMenuImages::Color color) {
  const LONG x = rect.left + (rect.right - rect.left - KitMenuImages::kSize) / 2;
  const LONG y = rect.top + (rect.bottom - rect.top - KitMenuImages::kSize) / 2;
  const RECT at{x, y, x + KitMenuImages::kSize, y + KitMenuImages::kSize};
  KitMenuImages::Draw(dc, glyph, at, color);
}

// Whether the display allows the look's own fills (more than 8 bits per
// pixel, no high contrast).
inline bool RichDisplay() {
  const KitGlobalData& global = KitGlobalData::Get();
  return !global.IsLowColor() && !global.IsHighContrast();
}

// Each channel scaled by percent, capped at 255.
inline COLORREF Lighten(COLORREF color, int percent) {
  auto scale = [percent](int c) { return std::min(255, c * percent / 100); };
  return RGB(scale(GetRValue(color)), scale(GetGValue(color)), scale(GetBValue(color)));
}

}  // namespace plain_look

#endif  // APP_CHROME_CREADER_STYLES_IMP_H_
