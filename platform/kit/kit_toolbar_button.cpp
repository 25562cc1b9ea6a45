#include "platform/kit/kit_toolbar_button.h"

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass KitToolbarButton::kClass =
    FwRuntimeClassOf<KitToolbarButton, FwObject>("KitToolbarButton");

KitToolbarButton::KitToolbarButton(UINT id, int image, const char16_t* text)
    : m_nID(id), m_iImage(image), m_strText(text ? text : u"") {}

void KitToolbarButton::CopyFrom(const KitToolbarButton& other) {
  m_nID = other.m_nID;
  m_iImage = other.m_iImage;
  m_strText = other.m_strText;
  m_nStyle = other.m_nStyle;
  m_bVisible = other.m_bVisible;
  m_dwdItemData = other.m_dwdItemData;
}

SIZE KitToolbarButton::OnCalculateSize(HDC, SIZE default_size, BOOL) { return default_size; }

void KitToolbarButton::OnDraw(HDC dc, const RECT& rect, BOOL, BOOL highlighted) {
  // The plain look: a shadow frame around checked, pressed and highlighted
  // buttons.
  if (IsSeparator()) return;
  if (IsChecked() || (m_nStyle & KitButtonStyle::kPressed) || (highlighted && !IsDisabled())) {
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    FrameRect(dc, &rect, shadow);
  }
}
