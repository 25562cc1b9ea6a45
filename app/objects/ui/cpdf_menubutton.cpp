#include "app/objects/ui/cpdf_menubutton.h"

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_menudrawhandler.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/kit/kit_popup_menu_bar.h"

READER_RUNTIME_CLASS(CPDF_MenuButton, KitToolbarMenuButton);
READER_RUNTIME_CLASS(CReader_OwnerDrawMenuButton, KitToolbarMenuButton);

// ---- CPDF_MenuButton ----

CPDF_MenuButton::CPDF_MenuButton(CReader_MenuItem* item) : item_(item) {
  m_dwdItemData = reinterpret_cast<DWORD_PTR>(item);
}

CPDF_MenuButton::CPDF_MenuButton(UINT id, HMENU menu, int image, CReader_MenuItem* item,
                                 const char16_t* text, BOOL user_image)
    : KitToolbarMenuButton(id, menu, image, text, user_image), item_(item) {
  m_dwdItemData = reinterpret_cast<DWORD_PTR>(item);
}

CPDF_MenuButton::~CPDF_MenuButton() {
  if (item_ && shows_item_) CReader_MenuItem::ForgetKitButton(item_, this);
}

BOOL CPDF_MenuButton::InsertSubItem(const KitToolbarMenuButton& button, int index) {
  if (!KitToolbarMenuButton::InsertSubItem(button, index)) return FALSE;
  const int at = index == -1 ? GetSubItemCount() - 1 : index;
  CReader_MenuItem::AdoptKitButtons(GetSubItem(at));
  return TRUE;
}

void CPDF_MenuButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarMenuButton::CopyFrom(other);
  if (const auto* same = FwDynamicDowncast<CPDF_MenuButton>(
          const_cast<FwObject*>(static_cast<const FwObject*>(&other))))
    item_ = same->item_;
}

// ---- CReader_OwnerDrawMenuButton ----

CReader_OwnerDrawMenuButton::CReader_OwnerDrawMenuButton(CReader_MenuDrawHandler* handler, UINT id,
                                                         HMENU menu, int image,
                                                         const char16_t* text, BOOL user_image)
    : KitToolbarMenuButton(id, menu, image, text, user_image), handler_(handler) {}

void CReader_OwnerDrawMenuButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarMenuButton::CopyFrom(other);
  if (const auto* same = FwDynamicDowncast<CReader_OwnerDrawMenuButton>(
          const_cast<FwObject*>(static_cast<const FwObject*>(&other))))
    handler_ = same->handler_;
}

bool CReader_OwnerDrawMenuButton::InPopupEntry() const {
  return handler_ && !IsSeparator() && FwDynamicDowncast<KitPopupMenuBar>(m_pWndParent);
}

SIZE CReader_OwnerDrawMenuButton::OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) {
  if (!InPopupEntry()) return KitToolbarMenuButton::OnCalculateSize(dc, default_size, horizontal);
  int32_t width = 0, height = 0;
  handler_->Measure(static_cast<int32_t>(m_nID), &width, &height);
  return SIZE{width, height};
}

void CReader_OwnerDrawMenuButton::OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images,
                                         BOOL horizontal, BOOL highlighted) {
  if (!InPopupEntry()) {
    KitToolbarMenuButton::OnDraw(dc, rect, images, horizontal, highlighted);
    return;
  }
  handler_->Draw(dc, rect, static_cast<int32_t>(m_nID), highlighted ? 1 : 0);
}
