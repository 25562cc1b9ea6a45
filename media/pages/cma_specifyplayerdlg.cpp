#include "media/pages/cma_specifyplayerdlg.h"

#include <algorithm>

#include "media/core/creader_mediamodule.h"
#include "media/core/media_strings.h"
#include "media/pages/creader_mediapage.h"
#include "platform/win/win.h"

namespace specify_player_dlg {

CKL_WideString Text(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::vector<char16_t> text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  ::GetWindowTextW(window, text.data(), length + 1);
  return CKL_WideString(text.data());
}

void Add(HWND list, const CKL_WideString& text) {
  ::SendMessageW(list, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
}

void Select(HWND list, const CKL_WideString& text, int fallback) {
  const LRESULT found =
      text.IsEmpty() ? CB_ERR
                     : ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(found == CB_ERR ? fallback : found), 0);
}

}  // namespace specify_player_dlg

namespace spd = specify_player_dlg;

CMA_SpecifyPlayerDlg::CMA_SpecifyPlayerDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_SpecifyPlayerDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CMA_SpecifyPlayerDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  HWND names = ::GetDlgItem(m_hWnd, kNameList);
  for (uint32_t id :
       {kMediaStringFlashPlayer, kMediaStringBuiltInPlayer, kMediaStringWindowsMediaPlayer})
    spd::Add(names, Media_LoadString(app_, id));
  if (Media_IsPlayerAvailableCached(app_, u"RMP", false))
    spd::Add(names, Media_LoadString(app_, kMediaStringRealPlayer));
  if (Media_IsPlayerAvailableCached(app_, u"QUICKTIME", false))
    spd::Add(names, Media_LoadString(app_, kMediaStringQuickTimePlayer));
  HWND statuses = ::GetDlgItem(m_hWnd, kStatusList);
  for (const CKL_WideString& line :
       Media_SplitLines(Media_LoadString(app_, kMediaStringPlayerStatuses), 3))
    spd::Add(statuses, line);
  // An empty name picks the first player; an empty status "Preferred".
  spd::Select(names, name, name.IsEmpty() ? 0 : -1);
  spd::Select(statuses, status, status.IsEmpty() ? 1 : -1);
  ::SetDlgItemTextW(m_hWnd, kVersionEdit, u"0");
  return TRUE;
}

void CMA_SpecifyPlayerDlg::OnOK() {
  name = spd::Text(::GetDlgItem(m_hWnd, kNameList));
  status = spd::Text(::GetDlgItem(m_hWnd, kStatusList));
  FwDialog::OnOK();
}
