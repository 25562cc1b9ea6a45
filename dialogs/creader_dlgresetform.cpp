#include "dialogs/creader_dlgresetform.h"

#include <algorithm>
#include <utility>

#include "dialogs/creader_globalwnd.h"
#include "dialogs/reader_globalwndtree.h"
#include "pdf/interactive/cpdf_field.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

CReader_DlgResetForm::CReader_DlgResetForm(CReader_App* app, FwWnd* parent,
                                           const CPDF_InteractiveForm* form, int32_t all_fields,
                                           std::vector<CPDF_Field*> fields)
    : CReader_GlobalWndDialog(app, kGlobalWndResetFormDialog, parent),
      form_(form),
      all_fields_(all_fields),
      fields_(std::move(fields)) {}

HWND CReader_DlgResetForm::Tree() const { return ::GetDlgItem(m_hWnd, kGlobalWndResetFormTree); }

BOOL CReader_DlgResetForm::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  const HWND tree = Tree();
  globalwnd_tree::GiveCheckBoxes(tree);
  std::vector<CPDF_Field*> fields;
  GlobalWnd_CollectSortedFields(form_, &fields);
  for (CPDF_Field* field : fields) {
    if (field->GetFieldType() == CPDF_Field::kTypePushButton) continue;
    HTREEITEM item = globalwnd_tree::Insert(tree, nullptr, field->GetFullName(),
                                            reinterpret_cast<LPARAM>(field));
    const bool chosen =
        all_fields_ || std::find(fields_.begin(), fields_.end(), field) != fields_.end();
    if (item) globalwnd_tree::SetChecked(tree, item, chosen);
  }
  UpdateButtons();
  return TRUE;
}

void CReader_DlgResetForm::UpdateButtons() {
  const HWND tree = Tree();
  bool some_checked = false, some_unchecked = false;
  for (HTREEITEM item : globalwnd_tree::Roots(tree))
    (globalwnd_tree::IsChecked(tree, item) ? some_checked : some_unchecked) = true;
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndResetFormSelectAll), some_unchecked);
  ::EnableWindow(::GetDlgItem(m_hWnd, kGlobalWndResetFormDeselectAll), some_checked);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), some_checked);
}

void CReader_DlgResetForm::CheckAll(bool checked) {
  for (HTREEITEM item : globalwnd_tree::Roots(Tree()))
    globalwnd_tree::SetChecked(Tree(), item, checked);
  UpdateButtons();
}

BOOL CReader_DlgResetForm::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kGlobalWndResetFormSelectAll ||
                                       LOWORD(wParam) == kGlobalWndResetFormDeselectAll)) {
    CheckAll(LOWORD(wParam) == kGlobalWndResetFormSelectAll);
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnCommand(wParam, lParam);
}

BOOL CReader_DlgResetForm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->idFrom != static_cast<UINT_PTR>(kGlobalWndResetFormTree))
    return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
  const HWND tree = Tree();
  if (header->code == NM_CLICK) {
    // The tree toggled the box while the press was processed.
    if (HTREEITEM item = globalwnd_tree::CheckBoxAtCursor(tree)) {
      ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
      UpdateButtons();
      *result = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (header->code == TVN_KEYDOWN &&
      reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey == VK_SPACE) {
    // The buttons show the state after the tree's own toggle, which follows.
    if (HTREEITEM item = globalwnd_tree::Selected(tree)) {
      const bool was = globalwnd_tree::IsChecked(tree, item);
      globalwnd_tree::SetChecked(tree, item, !was);
      UpdateButtons();
      globalwnd_tree::SetChecked(tree, item, was);
    }
    *result = 0;
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
}

void CReader_DlgResetForm::OnOK() {
  const HWND tree = Tree();
  const std::vector<HTREEITEM> items = globalwnd_tree::Roots(tree);
  std::vector<CPDF_Field*> checked;
  for (HTREEITEM item : items)
    if (globalwnd_tree::IsChecked(tree, item))
      checked.push_back(reinterpret_cast<CPDF_Field*>(globalwnd_tree::ItemData(tree, item)));
  all_fields_ = items.size() == checked.size() ? 1 : 0;
  fields_.clear();
  if (!all_fields_) fields_ = std::move(checked);
  CReader_GlobalWndDialog::OnOK();
}
