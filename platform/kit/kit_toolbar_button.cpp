#include "platform/kit/kit_toolbar_button.h"

#include <algorithm>

#include "platform/framework/fw_archive.h"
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

void KitToolbarButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
                              BOOL highlighted) {
  if (IsSeparator()) return;  // the toolbar draws separators
  KitVisualManager* look = KitVisualManager::GetInstance();
  // A checked button away from the pointer shows pressed in.
  const auto state = (m_nStyle & KitButtonStyle::kPressed) ? KitVisualManager::ButtonsIsPressed
                     : (highlighted && !IsDisabled())      ? KitVisualManager::ButtonsIsHighlighted
                     : IsChecked()                         ? KitVisualManager::ButtonsIsPressed
                                                           : KitVisualManager::ButtonsIsRegular;
  COLORREF text_color = COLORREF(-1);
  if (!(state == KitVisualManager::ButtonsIsPressed && highlighted && HasPressedBackground() &&
        look->OnDrawPressedButtonBackground(dc, rect, this, text_color)))
    look->OnFillButtonInterior(dc, this, rect, state);
  look->OnDrawButtonBorder(dc, this, rect, state);
  look->OnDrawButtonSeparator(dc, this, rect, state, horizontal);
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

namespace kit_toolbar_button {

bool ReadU32(FwArchive& archive, UINT& value) {
  return archive.Read(&value, sizeof value) == sizeof value;
}

}  // namespace kit_toolbar_button

void KitToolbarButton::Serialize(FwArchive& archive) {
  if (archive.IsStoring()) {
    const UINT fields[] = {GetSchema(),
                           m_nID,
                           static_cast<UINT>(m_iImage),
                           m_nStyle,
                           static_cast<UINT>(m_bVisible),
                           static_cast<UINT>(std::min<size_t>(m_strText.size(), kMaxArchivedText))};
    archive.Write(fields, sizeof fields);
    archive.Write(m_strText.data(), fields[5] * sizeof(char16_t));
    return;
  }
  // Everything is read before anything is applied, so a bad record
  // changes nothing.
  load_failed_ = TRUE;
  UINT schema = 0, id = 0, image = 0, style = 0, visible = 0, length = 0;
  using kit_toolbar_button::ReadU32;
  if (!ReadU32(archive, schema)) return;
  const UINT mine = GetSchema();
  if (schema != mine &&
      ((mine & kKitVersionableSchema) == 0 || (schema & kKitVersionableSchema) == 0))
    return;
  if (!ReadU32(archive, id) || !ReadU32(archive, image) || !ReadU32(archive, style) ||
      !ReadU32(archive, visible) || !ReadU32(archive, length) || length > kMaxArchivedText)
    return;
  std::u16string text(length, u'\0');
  if (length && archive.Read(text.data(), length * sizeof(char16_t)) != length * sizeof(char16_t))
    return;
  loaded_schema_ = schema;
  load_failed_ = FALSE;
  m_nID = id;
  m_iImage = static_cast<int>(image);
  m_nStyle = style;
  m_bVisible = visible != 0;
  m_strText = std::move(text);
}
