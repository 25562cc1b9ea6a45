#include "bookstore/creader_storesettingsmenu.h"

#include "app/chrome/creader_styles.h"
#include "bookstore/creader_dlgabout.h"
#include "bookstore/creader_dlgfeedback.h"
#include "bookstore/creader_dlgproxysettings.h"
#include "bookstore/creader_dlgupdateprompt.h"
#include "bookstore/reader_openlink.h"
#include "bookstore/reader_servicerequest.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace store_settings_menu {

struct Entry {
  int hit;
  const char16_t* text;
  RECT rect;
};
constexpr Entry kEntries[] = {
    {CReader_StoreSettingsMenu::kUpdate, u"更新", {2, 16, 116, 46}},
    {CReader_StoreSettingsMenu::kFeedback, u"意见反馈", {2, 49, 116, 79}},
    {CReader_StoreSettingsMenu::kNetwork, u"网络设置", {2, 82, 116, 112}},
    {CReader_StoreSettingsMenu::kHelp, u"帮助", {2, 115, 116, 145}},
    {CReader_StoreSettingsMenu::kAbout, u"关于", {2, 148, 116, 178}},
};
constexpr RECT kSeparators[] = {
    {11, 46, 107, 49}, {11, 79, 107, 82}, {11, 112, 107, 115}, {11, 145, 107, 148}};

std::function<void(int)>& Opener() {
  static std::function<void(int)> opener;
  return opener;
}

}  // namespace store_settings_menu

CReader_StoreSettingsMenu::CReader_StoreSettingsMenu(FwWnd* parent)
    : CReader_StoreDialog(kTemplateId, parent) {}

void CReader_StoreSettingsMenu::SetOpenerForTests(std::function<void(int hit)> opener) {
  store_settings_menu::Opener() = std::move(opener);
}

int CReader_StoreSettingsMenu::HitTest(POINT client) {
  const RECT whole{0, 0, kWidth, kHeight};
  if (!::PtInRect(&whole, client)) return kOutside;
  for (const auto& entry : store_settings_menu::kEntries)
    if (::PtInRect(&entry.rect, client)) return entry.hit;
  return kNoEntry;
}

RECT CReader_StoreSettingsMenu::EntryRect(int hit) {
  for (const auto& entry : store_settings_menu::kEntries)
    if (entry.hit == hit) return entry.rect;
  return RECT{0, 0, 0, 0};
}

BOOL CReader_StoreSettingsMenu::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(21, FW_BOLD);
  ::SetWindowPos(m_hWnd, nullptr, position_.x, position_.y, kWidth, kHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetCapture(m_hWnd);
  return TRUE;
}

void CReader_StoreSettingsMenu::OnCancel() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  EndDialog(kClosed);
}

void CReader_StoreSettingsMenu::OnMouseMove(UINT flags, POINT point) {
  int hit = HitTest(point);
  if (hit < kUpdate) hit = 0;
  if (hit != hot_) {
    RECT old = EntryRect(hot_), now = EntryRect(hit);
    hot_ = hit;
    ::InvalidateRect(m_hWnd, &old, TRUE);
    ::InvalidateRect(m_hWnd, &now, TRUE);
  }
  CReader_StoreDialog::OnMouseMove(flags, point);
}

void CReader_StoreSettingsMenu::Open(int hit) {
  if (store_settings_menu::Opener()) {
    store_settings_menu::Opener()(hit);
    return;
  }
  switch (hit) {
    case kUpdate: {
      CReader_DlgUpdatePrompt dialog;
      dialog.DoModal();
      break;
    }
    case kFeedback: {
      CReader_DlgFeedback dialog;
      dialog.DoModal();
      break;
    }
    case kNetwork: {
      CReader_DlgProxySettings dialog(true);
      dialog.DoModal();
      break;
    }
    case kHelp:
      Reader_OpenLink(Reader_GetStoreAddress(StoreAddress::HelpPage));
      break;
    case kAbout: {
      CReader_DlgAbout dialog;
      dialog.DoModal();
      break;
    }
    default:
      break;
  }
}

BOOL CReader_StoreSettingsMenu::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (HitTest(point) == kOutside) {
        OnCancel();
        *result = 0;
        return TRUE;
      }
      break;
    case WM_LBUTTONUP: {
      const int hit = HitTest(point);
      if (hit == kOutside) {
        OnCancel();
        *result = 0;
        return TRUE;
      }
      if (hit >= kUpdate) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        EndDialog(IDOK);
        // Still inside the release: the entry's target opens now.
        Open(hit);
        *result = 0;
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) OnCancel();
      break;
    case WM_KILLFOCUS:
      OnCancel();
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_CONTROL || wParam == VK_MENU || wParam == VK_ESCAPE) {
        OnCancel();
        *result = 0;
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CReader_StoreDialog::OnWndMsg(message, wParam, lParam, result);
}

void CReader_StoreSettingsMenu::DrawImages(HDC dc, CReaderStyle& style, const RECT& client) {
  (void)client;
  for (const RECT& separator : store_settings_menu::kSeparators)
    style.DrawLoginDlgImage(dc, separator, u"LoginDlg\\tv_SetDlg_Separator_H.png");
  if (hot_ >= kUpdate) style.DrawMenuHighlight(dc, EntryRect(hot_));
}

void CReader_StoreSettingsMenu::DrawTexts(HDC dc, const RECT& client) {
  (void)client;
  for (const auto& entry : store_settings_menu::kEntries)
    DrawStoreText(dc, font_, bookstore::kStoreTextColor, entry.text, entry.rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
