#include "dialogs/creader_dlgfileformat.h"

#include <utility>

#include "platform/system/win_constants.h"
#include "platform/win/win.h"

CReader_DlgFileFormat::CReader_DlgFileFormat(CReader_App* app, FwWnd* parent,
                                             std::vector<int32_t> allowed, int32_t current)
    : CReader_GlobalWndDialog(app, kGlobalWndFileFormatDialog, parent),
      allowed_(std::move(allowed)),
      index_(current) {}

std::vector<CReader_DlgFileFormat::Entry> CReader_DlgFileFormat::BuildEntries(
    const CKL_WideString& names, const std::vector<int32_t>& allowed, int32_t current,
    int32_t* selected) {
  std::vector<CKL_WideString> pieces;
  const char16_t* text = static_cast<const char16_t*>(names);
  const int length = names.GetLength();
  int start = 0;
  for (int at = 0; at <= length; ++at) {
    if (at < length && text[at] != u'\n') continue;
    if (at > start) pieces.emplace_back(text + start, at - start);
    start = at + 1;
  }
  std::vector<Entry> entries;
  int32_t found = -1;
  for (int32_t index : allowed) {
    if (index < 0 || index >= static_cast<int32_t>(pieces.size())) continue;
    if (index == current && found < 0) found = static_cast<int32_t>(entries.size());
    entries.push_back(Entry{pieces[index], index});
  }
  if (selected) *selected = entries.empty() ? -1 : (found < 0 ? 0 : found);
  return entries;
}

BOOL CReader_DlgFileFormat::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  int32_t selected = -1;
  const std::vector<Entry> entries =
      BuildEntries(LoadText(kGlobalWndFormatNames), allowed_, index_, &selected);
  for (const Entry& entry : entries) {
    const LRESULT at =
        SendDlgItemMessage(kGlobalWndFileFormatList, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<const char16_t*>(entry.name)));
    if (at >= 0)
      SendDlgItemMessage(kGlobalWndFileFormatList, CB_SETITEMDATA, static_cast<WPARAM>(at),
                         static_cast<LPARAM>(entry.index));
  }
  if (selected >= 0) {
    SendDlgItemMessage(kGlobalWndFileFormatList, CB_SETCURSEL, static_cast<WPARAM>(selected));
    TakeSelection();
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), index_ >= 0);
  return TRUE;
}

void CReader_DlgFileFormat::TakeSelection() {
  const LRESULT at = SendDlgItemMessage(kGlobalWndFileFormatList, CB_GETCURSEL);
  if (at < 0) return;
  index_ = static_cast<int32_t>(
      SendDlgItemMessage(kGlobalWndFileFormatList, CB_GETITEMDATA, static_cast<WPARAM>(at)));
}

BOOL CReader_DlgFileFormat::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kGlobalWndFileFormatList && HIWORD(wParam) == CBN_SELCHANGE) {
    TakeSelection();
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}
