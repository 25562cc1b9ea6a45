#include "dialogs/creader_dlgpermission.h"

#include "dialogs/reader_globalwndtree.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace globalwnd_permission {

struct ItemRow {
  int code;
  uint32_t text;
  // The bits a checked item stands for, and its description (0 none).
  int32_t bits;
  uint32_t description;
};

// In tree order; a root is followed by its children.
constexpr ItemRow kRows[] = {
    {CReader_DlgPermission::kPrintRoot, 30039, 0, 0},
    {CReader_DlgPermission::kPrintLow, 30040, 0x4, 30050},
    {CReader_DlgPermission::kPrintHigh, 30041, 0x804, 30051},
    {CReader_DlgPermission::kChangeRoot, 30042, 0, 0},
    {CReader_DlgPermission::kFillForm, 30044, 0x100, 30053},
    {CReader_DlgPermission::kComment, 30043, 0x20, 30052},
    {CReader_DlgPermission::kManagePages, 30046, 0x400, 30055},
    {CReader_DlgPermission::kModify, 30045, 0x8, 30054},
    {CReader_DlgPermission::kExtractRoot, 30047, 0, 0},
    {CReader_DlgPermission::kScreenReader, 30049, 0x200, 30057},
    {CReader_DlgPermission::kExtract, 30048, 0x10, 30056},
};

constexpr int32_t kEveryBit = 0x4 | 0x8 | 0x10 | 0x20 | 0x100 | 0x200 | 0x400 | 0x800;

const ItemRow* RowOf(int code) {
  for (const ItemRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace globalwnd_permission

LRESULT CReader_PermissionTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_SPACE && dialog && !dialog->OnSpaceKey()) return 0;
  return FwWnd::WindowProc(message, wParam, lParam);
}

CReader_DlgPermission::CReader_DlgPermission(CReader_App* app, int32_t permissions, FwWnd* parent)
    : CReader_GlobalWndDialog(app, kGlobalWndPermissionDialog, parent),
      permissions_(permissions),
      items_(11, nullptr) {
  tree_.dialog = this;
}

const std::vector<int>& CReader_DlgPermission::Codes() {
  static const std::vector<int> codes = [] {
    std::vector<int> all;
    for (const auto& row : globalwnd_permission::kRows) all.push_back(row.code);
    return all;
  }();
  return codes;
}

bool CReader_DlgPermission::ShowsChecked(int code, int32_t p) {
  switch (code) {
    case kPrintLow:
      return p & 0x4;
    case kPrintHigh:
      return (p & 0x4) && (p & 0x800);
    case kFillForm:
      return p & (0x20 | 0x8 | 0x100);
    case kComment:
      return p & 0x20;
    case kManagePages:
      return p & (0x8 | 0x400);
    case kModify:
      return p & 0x8;
    case kScreenReader:
      return p & (0x10 | 0x200);
    case kExtract:
      return p & 0x10;
    default:
      return false;
  }
}

int32_t CReader_DlgPermission::BitsOf(const std::vector<int>& checked_codes) {
  // The union of the checked items' bits: an unchecked item takes nothing
  // away, so low-resolution printing stays granted when the high-resolution
  // item (which also stands for 0x4) is unchecked.
  int32_t bits = 0;
  for (int code : checked_codes)
    if (const auto* row = globalwnd_permission::RowOf(code)) bits |= row->bits;
  const int32_t all = globalwnd_permission::kEveryBit;
  return (bits & all) == all ? kReaderAllPermissions : bits;
}

std::vector<std::pair<int, bool>> CReader_DlgPermission::Dependents(int code, bool checked) {
  switch (code) {
    case kPrintLow:
      if (!checked) return {{kPrintHigh, false}};
      break;
    case kPrintHigh:
      if (checked) return {{kPrintLow, true}};
      break;
    case kFillForm:
      if (!checked) return {{kComment, false}, {kModify, false}};
      break;
    case kComment:
      if (checked) return {{kFillForm, true}};
      break;
    case kManagePages:
      if (!checked) return {{kModify, false}};
      break;
    case kModify:
      if (checked) return {{kManagePages, true}, {kFillForm, true}};
      break;
    case kScreenReader:
      if (!checked) return {{kExtract, false}};
      break;
    case kExtract:
      if (checked) return {{kScreenReader, true}};
      break;
    default:
      break;
  }
  return {};
}

HWND CReader_DlgPermission::Tree() const { return ::GetDlgItem(m_hWnd, kGlobalWndPermissionTree); }

int CReader_DlgPermission::CodeOf(HTREEITEM item) const {
  return item ? static_cast<int>(globalwnd_tree::ItemData(Tree(), item)) : -1;
}

BOOL CReader_DlgPermission::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  tree_.SubclassDlgItem(kGlobalWndPermissionTree, this);
  const HWND tree = Tree();
  globalwnd_tree::GiveCheckBoxes(tree);
  HTREEITEM root = nullptr;
  auto expand = [tree](HTREEITEM item) {
    if (item) ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
  };
  for (const auto& row : globalwnd_permission::kRows) {
    const bool is_root = IsRoot(row.code);
    if (is_root) expand(root);  // the previous root, now that its children are in
    HTREEITEM item =
        globalwnd_tree::Insert(tree, is_root ? nullptr : root, LoadText(row.text), row.code);
    items_[static_cast<size_t>(row.code)] = item;
    if (is_root) {
      globalwnd_tree::SetStateImage(tree, item, globalwnd_tree::kNoBox);
      root = item;
    } else {
      globalwnd_tree::SetChecked(tree, item, ShowsChecked(row.code, permissions_));
    }
  }
  expand(root);
  return TRUE;
}

void CReader_DlgPermission::ApplyDependents(int code, bool checked) {
  for (const auto& [other, state] : Dependents(code, checked)) {
    if (HTREEITEM item = items_[static_cast<size_t>(other)])
      globalwnd_tree::SetChecked(Tree(), item, state);
  }
}

bool CReader_DlgPermission::OnSpaceKey() {
  const HWND tree = Tree();
  HTREEITEM item = globalwnd_tree::Selected(tree);
  if (!item) return true;
  const int code = CodeOf(item);
  if (IsRoot(code)) return false;
  ApplyDependents(code, !globalwnd_tree::IsChecked(tree, item));
  return true;
}

void CReader_DlgPermission::RebuildBits() {
  std::vector<int> checked;
  for (HTREEITEM item : globalwnd_tree::AllItems(Tree())) {
    const int code = CodeOf(item);
    if (!IsRoot(code) && globalwnd_tree::IsChecked(Tree(), item)) checked.push_back(code);
  }
  permissions_ = BitsOf(checked);
}

void CReader_DlgPermission::ShowDescription(HTREEITEM item) {
  const auto* row = globalwnd_permission::RowOf(CodeOf(item));
  const CKL_WideString text =
      row && row->description ? LoadText(row->description) : CKL_WideString();
  ::SetDlgItemTextW(m_hWnd, kGlobalWndPermissionDescription, static_cast<const char16_t*>(text));
}

BOOL CReader_DlgPermission::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->idFrom != static_cast<UINT_PTR>(kGlobalWndPermissionTree))
    return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
  const HWND tree = Tree();
  switch (header->code) {
    case TVN_SELCHANGEDW:
      ShowDescription(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
      return TRUE;
    case NM_CLICK:
      // The tree toggled the box while the press was processed: the item
      // already shows the state it takes.
      if (HTREEITEM item = globalwnd_tree::CheckBoxAtCursor(tree)) {
        const int code = CodeOf(item);
        if (!IsRoot(code)) {
          ApplyDependents(code, globalwnd_tree::IsChecked(tree, item));
          ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        }
      }
      *result = 0;
      return TRUE;
    case NM_KILLFOCUS:
      RebuildBits();
      return TRUE;
    default:
      break;
  }
  return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
}
