#include "dialogs/creader_dlgmenuitem.h"

#include <cstring>
#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/reader_globalwndtree.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace globalwnd_menuitem {

constexpr const char* kExecutable[] = {
    "SaveAs",
    "AcroSendMail:SendMail",
    "Close",
    "GeneralInfo",
    "Print",
    "Quit",
    "FindSearch",
    "GeneralPrefs",
    "AddFileAttachment",
    "FirstPage",
    "PrevPage",
    "NextPage",
    "LastPage",
    "GoToPage",
    "GoBack",
    "GoForward",
    "ZoomViewTo",
    "ZoomViewIn",
    "ZoomViewOut",
    "ActualSize",
    "FitPage",
    "FitWidth",
    "FitVisible",
    "SinglePage",
    "OneColumn",
    "TwoPages",
    "TwoColumns",
    "FullScreen",
    "ShowHideFileAttachment",
    "ShowHideBookmarks",
    "ShowHideAnnotManager",
    "ShowHideOptCont",
    "ShowHideThumbnails",
    "ShowHideSignatures",
    "ShowHideToolbarCommenting",
    "ShowHideToolbarEditing",
    "HandMenuItem",
    "Find",
    "Annots:Tool:InkMenuItem",
    "Scan",
    "InsertPages",
    "ReplacePages",
    "ExtractPages",
    "CropPages",
    "RotatePages",
    "DeletePages",
};
static_assert(sizeof kExecutable / sizeof kExecutable[0] == 46);

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace globalwnd_menuitem

bool Reader_IsExecutableMenuItem(const CKL_ByteString& name) {
  const std::string bytes(static_cast<const char*>(name), static_cast<size_t>(name.GetLength()));
  for (const char* known : globalwnd_menuitem::kExecutable)
    if (bytes == known) return true;
  return false;
}

CKL_WideString Reader_CleanMenuTitle(const CKL_WideString& title) {
  std::u16string text;
  for (int i = 0; i < title.GetLength(); ++i)
    if (title[i] != u'&') text.push_back(title[i]);
  const size_t tab = text.find(u'\t');
  if (tab != std::u16string::npos && tab > 0) text.erase(tab);
  size_t begin = 0, end = text.size();
  while (begin < end && globalwnd_menuitem::IsSpace(text[begin])) ++begin;
  while (end > begin && globalwnd_menuitem::IsSpace(text[end - 1])) --end;
  return CKL_WideString(text.substr(begin, end - begin).c_str());
}

CReader_DlgMenuItem::CReader_DlgMenuItem(CReader_App* app, FwWnd* parent,
                                         const CKL_ByteString& name, CReader_MenuBar* bar)
    : CReader_GlobalWndDialog(app, kGlobalWndMenuItemDialog, parent), name_(name), bar_(bar) {}

HWND CReader_DlgMenuItem::Tree() const { return ::GetDlgItem(m_hWnd, kGlobalWndMenuItemTree); }

bool CReader_DlgMenuItem::Collect(CReader_Menu* menu) {
  bool any = false;
  const int32_t count = menu ? menu->GetItemCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    if (!item) continue;
    bool leads = Reader_IsExecutableMenuItem(item->GetName());
    if (CReader_Menu* sub = item->GetSubMenu()) leads = Collect(sub) || leads;
    if (leads) {
      shown_.insert(item);
      any = true;
    }
  }
  return any;
}

void CReader_DlgMenuItem::Fill(HWND tree, HTREEITEM parent, CReader_Menu* menu) {
  const int32_t count = menu->GetItemCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    if (!item || !shown_.count(item)) continue;
    const CKL_WideString title = Reader_CleanMenuTitle(item->GetTitle());
    if (CReader_Menu* sub = item->GetSubMenu()) {
      Fill(tree, globalwnd_tree::Insert(tree, parent, title, 0), sub);  // stays collapsed
    } else if (!item->IsSeparator()) {
      globalwnd_tree::Insert(tree, parent, title, reinterpret_cast<LPARAM>(item));
    }
  }
}

BOOL CReader_DlgMenuItem::OnInitDialog() {
  CReader_GlobalWndDialog::OnInitDialog();
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
  CReader_MenuBar* bar = bar_;
  if (!bar && app_) {
    if (CReader_UIManager* ui = app_->GetUIManager()) bar = ui->GetMenuBar();
  }
  if (!bar) return TRUE;
  const HWND tree = Tree();
  shown_.clear();
  const int32_t count = bar->GetItemCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_MenuItem* top = bar->GetItem(i);
    if (top && top->GetSubMenu() && Collect(top->GetSubMenu())) shown_.insert(top);
  }
  for (int32_t i = 0; i < count; ++i) {
    CReader_MenuItem* top = bar->GetItem(i);
    if (!top || !top->GetSubMenu() || !shown_.count(top)) continue;
    HTREEITEM root =
        globalwnd_tree::Insert(tree, nullptr, Reader_CleanMenuTitle(top->GetTitle()), 0);
    Fill(tree, root, top->GetSubMenu());
    ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  }
  HTREEITEM chosen = nullptr;
  if (name_.IsEmpty()) {
    chosen = globalwnd_tree::Next(tree, nullptr, TVGN_ROOT);
  } else {
    for (HTREEITEM item : globalwnd_tree::AllItems(tree)) {
      auto* menu_item = reinterpret_cast<CReader_MenuItem*>(globalwnd_tree::ItemData(tree, item));
      if (menu_item && menu_item->GetName() == name_) {
        chosen = item;
        break;
      }
    }
  }
  if (chosen) ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(chosen));
  OnSelected(globalwnd_tree::Selected(tree));
  return TRUE;
}

void CReader_DlgMenuItem::OnSelected(HTREEITEM item) {
  auto* menu_item =
      item ? reinterpret_cast<CReader_MenuItem*>(globalwnd_tree::ItemData(Tree(), item)) : nullptr;
  if (menu_item) {
    name_ = menu_item->GetName();
  } else if (item) {
    name_ = CKL_ByteString();
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), menu_item != nullptr);
}

BOOL CReader_DlgMenuItem::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kGlobalWndMenuItemTree) &&
      header->code == TVN_SELCHANGEDW) {
    OnSelected(reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
    return TRUE;
  }
  return CReader_GlobalWndDialog::OnNotify(wParam, lParam, result);
}
