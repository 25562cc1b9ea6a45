#include "platform/kit/kit_caption_button.h"

#include "platform/kit/kit_visual_manager.h"

const FwRuntimeClass KitCaptionButton::kClass =
    FwRuntimeClassOf<KitCaptionButton, FwObject>("KitCaptionButton");

BOOL KitCaptionButton::GetTooltip(std::u16string& text) const {
  text.clear();
  return FALSE;
}

int KitCaptionButton::GetGlyph() const {
  switch (m_nHit) {
    case kKitHitPaneClose:
    case kKitHitFrameClose:
      return kKitGlyphClose;
    case kKitHitPin:
      return m_bPinned ? kKitGlyphPinned : kKitGlyphPin;
    case kKitHitMenu:
      return kKitGlyphMenu;
    default:
      return kKitGlyphNone;
  }
}

void KitCaptionButton::OnDraw(HDC dc, BOOL active) {
  if (m_bHidden) return;
  KitVisualManager::GetInstance()->OnDrawCaptionButton(dc, this, active, !m_bEnabled);
}

SIZE KitCaptionButton::GetSize(int caption_height) {
  const LONG side = caption_height > 6 ? caption_height - 4 : 2;
  return SIZE{side, side};
}
