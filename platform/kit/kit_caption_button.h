// A button in the caption of a docking pane or a floating frame, known by
// the hit code it answers in the caption (the close button of a floating
// frame answers HTCLOSE). Buttons are laid out from the right, or from the
// left when left-aligned, and drawn through the current look.
#ifndef PLATFORM_KIT_KIT_CAPTION_BUTTON_H_
#define PLATFORM_KIT_KIT_CAPTION_BUTTON_H_

#include <string>

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"

// Hit codes of the kit's caption buttons.
inline constexpr UINT kKitHitPaneClose = 19;   // a pane's or a tab group's close
inline constexpr UINT kKitHitFrameClose = 20;  // HTCLOSE: a floating frame's close
inline constexpr UINT kKitHitMenu = 25;        // a menu button of the caption
inline constexpr UINT kKitHitPin = 28;         // auto-hide pin
inline constexpr UINT kKitHitCollapse = 29;    // a tab group's collapse/expand
// What a caption answers to WM_NCHITTEST outside its buttons: the kit runs
// its own drag from it (HTCAPTION would start the layer's move loop).
inline constexpr LRESULT kKitHitCaption = 0x100;

// The look's glyphs of caption buttons.
enum KitCaptionGlyph {
  kKitGlyphNone = -1,
  kKitGlyphClose = 0,
  kKitGlyphPin = 1,
  kKitGlyphPinned = 2,
  kKitGlyphMenu = 3
};

class KitCaptionButton : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitCaptionButton() = default;
  KitCaptionButton(UINT hit, BOOL left_align = FALSE) : m_nHit(hit), m_bLeftAlign(left_align) {}

  // The tooltip text; FALSE when the button has none.
  virtual BOOL GetTooltip(std::u16string& text) const;
  // The glyph drawn on the button (from the hit code; -1 none).
  virtual int GetGlyph() const;
  // Draws the button through the current look.
  virtual void OnDraw(HDC dc, BOOL active);
  // The button's size in the caption (square, the caption's height less 4).
  static SIZE GetSize(int caption_height);

  UINT m_nHit = kKitHitPaneClose;
  BOOL m_bLeftAlign = FALSE;
  BOOL m_bEnabled = TRUE;
  BOOL m_bHidden = FALSE;
  BOOL m_bPushed = FALSE;   // pressed with the pointer over it
  BOOL m_bFocused = FALSE;  // the pointer is over it
  BOOL m_bPinned = FALSE;   // a pin button of a pane shown in place
  RECT m_rect{0, 0, 0, 0};  // window coordinates of its owner
};

#endif  // PLATFORM_KIT_KIT_CAPTION_BUTTON_H_
