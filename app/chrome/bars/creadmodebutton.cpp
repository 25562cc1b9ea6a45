#include "app/chrome/bars/creadmodebutton.h"

#include "app/chrome/chrome_runtime_class.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReadModeButton, KitButton);

HBITMAP Reader_LoadPackImageBitmap(int image_id) {
  if (image_id < 0) return nullptr;
  std::unique_ptr<CKL_Bitmap> image = Reader_LoadPackImage(static_cast<KL_UINT32>(image_id));
  if (!image) return nullptr;
  return Reader_CreatePremultipliedSection(image.get());
}

void Reader_DecodePackImagesAhead(std::initializer_list<int> image_ids) {
  IReader_ImagePackage* package = Reader_GetPictureResourcePackage();
  for (int id : image_ids)
    if (id >= 0) Reader_DecodePackPngsAhead(package, {static_cast<KL_UINT32>(id)});
}

BOOL Reader_CreatePackImageButton(KitButton* button, FwWnd* parent, UINT id, DWORD style,
                                  bool square, const CKL_WideString& tooltip, int normal_image_id) {
  if (!button || !parent || !parent->m_hWnd) return FALSE;
  HBITMAP image = Reader_LoadPackImageBitmap(normal_image_id);
  BITMAP info{};
  if (image) GetObjectW(image, sizeof info, &info);
  const RECT rect{0, 0, info.bmWidth + 2, (square ? info.bmWidth : info.bmHeight) + 2};
  if (!button->Create(u"", style | WS_CHILD | BS_PUSHBUTTON, rect, parent, id)) {
    if (image) DeleteObject(image);
    return FALSE;
  }
  if (image) button->SetImage(image);
  button->SetTooltip(tooltip);
  return TRUE;
}

BOOL Reader_ShowPackImage(KitButton* button, int image_id) {
  if (image_id == -1 || !button || !button->m_hWnd) return FALSE;
  HBITMAP image = Reader_LoadPackImageBitmap(image_id);
  if (!image) return FALSE;
  // The button keeps its own copy of the picture it draws.
  button->SetImage(image);
  ::RedrawWindow(button->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return TRUE;
}

BOOL CReadModeButton::CreateButton(FwWnd* parent, UINT id, const CKL_WideString& tooltip,
                                   int normal_image_id, int alternate_image_id) {
  if (!Reader_CreatePackImageButton(this, parent, id, 0, false, tooltip, normal_image_id))
    return FALSE;
  if (GetImage()) shown_image_id_ = normal_image_id;
  normal_image_id_ = normal_image_id;
  alternate_image_id_ = alternate_image_id;
  m_bTransparent = TRUE;
  return TRUE;
}

BOOL CReadModeButton::SetImageById(int image_id) {
  if (!Reader_ShowPackImage(this, image_id)) return FALSE;
  shown_image_id_ = image_id;
  return TRUE;
}

void CReadModeButton::OnFillBackground(HDC dc, const RECT& client) {
  KitVisualManager* look = KitVisualManager::GetInstance();
  if (pressed_ && highlighted_) {
    COLORREF text = 0;
    look->OnDrawPushButtonBackground(dc, client, this, ODS_SELECTED, text);
    return;
  }
  FwWnd* parent = FwWnd::FromHandlePermanent(::GetParent(m_hWnd));
  look->OnFillBarBackground(dc, dynamic_cast<KitControlBar*>(parent), client);
}

void CReadModeButton::OnDrawBorder(HDC dc, RECT& client, UINT state) {
  FwWnd* parent = FwWnd::FromHandlePermanent(::GetParent(m_hWnd));
  KitVisualManager::GetInstance()->OnDrawTabButtonBorder(dc, client, this, state,
                                                         dynamic_cast<KitTabWnd*>(parent));
}

void CReadModeButton::OnDrawFocusRect(HDC, const RECT&) {}

bool CReadModeButton::OnClick(HWND self) {
  if (m_bCheckButton) SetChecked(!IsChecked());
  HWND target = ::GetWindow(self, GW_OWNER);
  if (!target) target = ::GetParent(self);
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(self));
  if (target) ::SendMessageW(target, WM_COMMAND, id, reinterpret_cast<LPARAM>(self));
  return ::IsWindow(self);  // the command may take the button away
}
