#include "dialogs/creader_dlgshowhidefield.h"

#include <vector>

#include "dialogs/creader_globalwnd.h"
#include "pdf/interactive/cpdf_field.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

CReader_DlgShowHideField::CReader_DlgShowHideField(CReader_App* app, FwWnd* parent,
                                                   const CPDF_InteractiveForm* form, int32_t show,
                                                   CPDF_Field* field)
    : CReader_GlobalWndDialog(app, kGlobalWndShowHideDialog, parent),
      form_(form),
      show_(show),
      field_(field) {}

BOOL CReader_DlgShowHideField::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  HWND list = ::GetDlgItem(m_hWnd, kGlobalWndShowHideList);
  ::SetFocus(list);
  std::vector<CPDF_Field*> fields;
  GlobalWnd_CollectSortedFields(form_, &fields);
  LRESULT chosen = -1;
  for (CPDF_Field* field : fields) {
    const CKL_WideString name = field->GetFullName();
    const LRESULT at = ::SendMessageW(list, LB_ADDSTRING, 0,
                                      reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
    if (at < 0) continue;
    ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(field));
    if (field == field_ && chosen < 0) chosen = at;
  }
  if (chosen < 0 && !fields.empty()) chosen = 0;
  if (chosen >= 0) ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  ::CheckDlgButton(m_hWnd, show_ ? kGlobalWndShowHideShow : kGlobalWndShowHideHide, BST_CHECKED);
  UpdateOk();
  return FALSE;  // the focus is set
}

void CReader_DlgShowHideField::UpdateOk() {
  const LRESULT selected = SendDlgItemMessage(kGlobalWndShowHideList, LB_GETCURSEL);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), selected >= 0);
}

BOOL CReader_DlgShowHideField::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kGlobalWndShowHideList && HIWORD(wParam) == LBN_SELCHANGE) {
    UpdateOk();
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

void CReader_DlgShowHideField::OnOK() {
  const LRESULT selected = SendDlgItemMessage(kGlobalWndShowHideList, LB_GETCURSEL);
  if (selected < 0) return;
  show_ = ::IsDlgButtonChecked(m_hWnd, kGlobalWndShowHideShow) == BST_CHECKED ? 1 : 0;
  field_ = reinterpret_cast<CPDF_Field*>(
      SendDlgItemMessage(kGlobalWndShowHideList, LB_GETITEMDATA, static_cast<WPARAM>(selected)));
  CReader_GlobalWndDialog::OnOK();
}
