#include "platform/kit/kit_toolbar_button.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"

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

void KitToolbarButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL,
                              BOOL highlighted) {
  if (IsSeparator()) return;  // the toolbar draws separators
  KitVisualManager* look = KitVisualManager::GetInstance();
  const auto state = (m_nStyle & KitButtonStyle::kPressed) ? KitVisualManager::ButtonsIsPressed
                     : (highlighted && !IsDisabled())      ? KitVisualManager::ButtonsIsHighlighted
                                                           : KitVisualManager::ButtonsIsRegular;
  look->OnFillButtonInterior(dc, this, rect, state);
  look->OnDrawButtonBorder(dc, this, rect, state);
  if (images && m_iImage >= 0) {
    const SIZE size = images->GetImageSize();
    const POINT at{rect.left + (rect.right - rect.left - size.cx) / 2,
                   rect.top + (rect.bottom - rect.top - size.cy) / 2};
    images->Draw(dc, m_iImage, at,
                 IsDisabled()  ? KitToolbarImages::State::kDisabled
                 : highlighted ? KitToolbarImages::State::kHighlighted
                               : KitToolbarImages::State::kNormal);
  }
}
