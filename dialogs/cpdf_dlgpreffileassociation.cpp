#include "dialogs/cpdf_dlgpreffileassociation.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/win/win.h"

CPDF_DlgPrefFileAssociation::CPDF_DlgPrefFileAssociation(CReader_Preferences* preferences,
                                                         IPDF_PreferencesHost* host)
    : CPDF_DlgPrefPage(kTemplateId, preferences),
      host_(host),
      browser_display_(host && host->IsBrowserDisplayOn()) {}

void CPDF_DlgPrefFileAssociation::MoveOnto(int id, int place, bool keep_size) {
  HWND item = ::GetDlgItem(m_hWnd, id);
  HWND target = ::GetDlgItem(m_hWnd, place);
  if (!item || !target) return;
  RECT rect{}, own{};
  ::GetWindowRect(target, &rect);
  ::GetWindowRect(item, &own);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  const int width = keep_size ? own.right - own.left : rect.right - rect.left;
  const int height = keep_size ? own.bottom - own.top : rect.bottom - rect.top;
  ::SetWindowPos(item, nullptr, rect.left, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPDF_DlgPrefFileAssociation::Fill() {
  CheckDlgButton(kCheckAtStart, preferences_->bCheckRegister ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDisplayInBrowser, browser_display_ ? BST_CHECKED : BST_UNCHECKED);
  if (!host_) return;
  auto hide = [this](int id) { ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE); };
  if (host_->DefaultReaderPolicyMode() == 1) {
    hide(kMakeDefault);
    MoveOnto(kDisplayInBrowser, kCheckAtStart, false);
    hide(kCheckAtStart);
    hide(kRestoreLabel);
    hide(kRestore);
  }
  if (host_->EmbedReaderPolicyMode() == 1) {
    MoveOnto(kMakeDefault, kDisplayInBrowser, true);
    hide(kDisplayInBrowser);
    hide(kRestoreLabel);
    hide(kRestore);
  }
}

BOOL CPDF_DlgPrefFileAssociation::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && host_) {
    if (LOWORD(wParam) == kMakeDefault) {
      if (host_->IsDefaultReader()) {
        CKL_WideString text;
        Reader_LoadString(text, kAlreadyDefault);
        Reader_DialogMessage(m_hWnd, text, MB_OKCANCEL | MB_ICONINFORMATION);
      } else {
        host_->RegisterAsDefault();
      }
      return TRUE;
    }
    if (LOWORD(wParam) == kRestore) {
      host_->RestoreAssociations();
      return TRUE;
    }
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

bool CPDF_DlgPrefFileAssociation::Save() {
  if (!m_hWnd) return true;
  preferences_->bCheckRegister = IsChecked(kCheckAtStart) ? 1 : 0;
  const bool display = IsChecked(kDisplayInBrowser);
  if (display != browser_display_ && host_)
    host_->RunElevated(display ? u"-displayinbrowser" : u"-undisplayinbrowser");
  return true;
}
