#include "dialogs/creader_dlgcalcorder.h"

#include <utility>

#include "pdf/interactive/cpdf_field.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

CReader_DlgCalcOrder::CReader_DlgCalcOrder(CReader_App* app, FwWnd* parent,
                                           std::vector<CPDF_Field*> fields)
    : CReader_GlobalWndDialog(app, kGlobalWndCalcOrderDialog, parent),
      given_(std::move(fields)),
      fields_(given_) {}

int CReader_DlgCalcOrder::Count() {
  const LRESULT count = SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETCOUNT);
  return count < 0 ? 0 : static_cast<int>(count);
}

BOOL CReader_DlgCalcOrder::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  for (CPDF_Field* field : given_) {
    const CKL_WideString name = field ? field->GetFullName() : CKL_WideString();
    const LRESULT at =
        SendDlgItemMessage(kGlobalWndCalcOrderList, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
    if (at >= 0)
      SendDlgItemMessage(kGlobalWndCalcOrderList, LB_SETITEMDATA, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(field));
  }
  if (Count() > 0) SendDlgItemMessage(kGlobalWndCalcOrderList, LB_SETCURSEL, 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
  UpdateMoves();
  return TRUE;
}

void CReader_DlgCalcOrder::UpdateMoves() {
  const int count = Count();
  const int selected = static_cast<int>(SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETCURSEL));
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndCalcOrderUp), count > 0 && selected != 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndCalcOrderDown), count > 0 && selected != count - 1);
}

BOOL CReader_DlgCalcOrder::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kGlobalWndCalcOrderList && code == LBN_SELCHANGE) {
    UpdateMoves();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == kGlobalWndCalcOrderUp || id == kGlobalWndCalcOrderDown)) {
    Move(id == kGlobalWndCalcOrderUp ? -1 : 1);
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

void CReader_DlgCalcOrder::Move(int step) {
  const int from = static_cast<int>(SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETCURSEL));
  const int to = from + step;
  if (from < 0 || to < 0 || to >= Count()) return;
  // The entry (text and field) is taken out and put back one place over.
  const LRESULT data =
      SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETITEMDATA, static_cast<WPARAM>(from));
  const LRESULT length =
      SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETTEXTLEN, static_cast<WPARAM>(from));
  std::u16string text(length > 0 ? static_cast<size_t>(length) : 0, u'\0');
  SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETTEXT, static_cast<WPARAM>(from),
                     reinterpret_cast<LPARAM>(text.data()));
  SendDlgItemMessage(kGlobalWndCalcOrderList, LB_DELETESTRING, static_cast<WPARAM>(from));
  SendDlgItemMessage(kGlobalWndCalcOrderList, LB_INSERTSTRING, static_cast<WPARAM>(to),
                     reinterpret_cast<LPARAM>(text.c_str()));
  SendDlgItemMessage(kGlobalWndCalcOrderList, LB_SETITEMDATA, static_cast<WPARAM>(to), data);
  SendDlgItemMessage(kGlobalWndCalcOrderList, LB_SETCURSEL, static_cast<WPARAM>(to));
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), OrderChanged());
  UpdateMoves();
}

bool CReader_DlgCalcOrder::OrderChanged() {
  const int count = Count();
  if (given_.empty() || count != static_cast<int>(given_.size())) return false;
  for (int i = 0; i < count; ++i) {
    const auto* at = reinterpret_cast<CPDF_Field*>(
        SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETITEMDATA, static_cast<WPARAM>(i)));
    if (at != given_[static_cast<size_t>(i)]) return true;
  }
  return false;
}

void CReader_DlgCalcOrder::OnOK() {
  fields_.clear();
  const int count = Count();
  for (int i = 0; i < count; ++i)
    fields_.push_back(reinterpret_cast<CPDF_Field*>(
        SendDlgItemMessage(kGlobalWndCalcOrderList, LB_GETITEMDATA, static_cast<WPARAM>(i))));
  CReader_GlobalWndDialog::OnOK();
}
