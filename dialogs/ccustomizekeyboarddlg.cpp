#include "dialogs/ccustomizekeyboarddlg.h"

#include "app/core/config/creader_acceltable.h"
#include "app/core/config/reader_language.h"
#include "app/objects/ui/creader_menus.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace customize_keyboard {

std::u16string Str(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

CKL_WideString WithoutAmpersands(CKL_WideString text) {
  text.Remove(u'&');
  return text;
}

// Menu texts carry the shortcut hint after a tab.
CKL_WideString WithoutHint(const CKL_WideString& text) {
  const int tab = text.Find(u'\t');
  return tab < 0 ? text : text.Left(tab);
}

bool SameKey(const CReader_AccelEntry& a, const CReader_AccelEntry& b) {
  constexpr uint8_t kMask = kAccelVirtualKey | kAccelShift | kAccelControl | kAccelAlt;
  return (a.flags & kMask) == (b.flags & kMask) && a.key == b.key;
}

}  // namespace customize_keyboard

using customize_keyboard::Str;

CCustomizeKeyboardDlg::CCustomizeKeyboardDlg(CReader_MenuBar* menu_bar,
                                             CReader_AccelManager* accelerators, FwWnd* parent)
    : FwDialog(kTemplateId, parent), menu_bar_(menu_bar), accelerators_(accelerators) {}

BOOL CCustomizeKeyboardDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  category_list_.SubclassDlgItem(kCategories, this);
  command_list_.SubclassDlgItem(kCommands, this);
  key_edit_.SubclassDlgItem(kKeyEdit, this);
  BuildCategories();
  for (const auto& [name, commands] : categories_) category_list_.AddString(name.c_str());
  category_list_.SetCurSel(0);
  OnCategoryChange();
  return TRUE;
}

void CCustomizeKeyboardDlg::BuildCategories() {
  categories_.clear();
  if (!menu_bar_) return;
  for (int32_t i = 0; i < menu_bar_->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu_bar_->GetItem(i);
    if (!item || !item->IsVisible() || !item->GetSubMenu()) continue;
    const CKL_WideString category = customize_keyboard::WithoutAmpersands(item->GetTitle());
    CollectMenu(item->GetSubMenu(), category, CKL_WideString());
  }
}

void CCustomizeKeyboardDlg::CollectMenu(CReader_Menu* menu, const CKL_WideString& category,
                                        const CKL_WideString& prefix) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    if (!item || !item->IsVisible()) continue;
    const int32_t id = item->GetCommandId();
    if (CReader_Menu* sub = item->GetSubMenu()) {
      CollectMenu(sub, category,
                  prefix + customize_keyboard::WithoutAmpersands(item->GetTitle()) + u"->");
      continue;
    }
    if (id == 0 || id == kRecentFileCommand || item->IsSeparator() || id < 0 || id > 0xFFFF)
      continue;
    CommandMap& commands = categories_[Str(category)];
    const uint32_t key = static_cast<uint32_t>(id);
    if (commands.count(key)) continue;
    auto record = std::make_unique<CReader_ShortcutCommand>();
    record->commandId = key;
    record->displayText = prefix + customize_keyboard::WithoutHint(
                                       customize_keyboard::WithoutAmpersands(item->GetTitle()));
    record->imageIndex = item->GetImageIndex();
    if (accelerators_) {
      if (const CReader_AccelEntry* entry =
              accelerators_->Current().Lookup(static_cast<uint16_t>(key)))
        record->shortcut = CReader_ShortcutEntry{entry->flags, entry->key};
    }
    commands[key] = std::move(record);
  }
}

void CCustomizeKeyboardDlg::Enable(int id, bool enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

CKL_WideString CCustomizeKeyboardDlg::SelectedCategory() const {
  const int row = category_list_.GetCurSel();
  CKL_WideString name;
  if (row >= 0) category_list_.GetText(row, name);
  return name;
}

CReader_ShortcutCommand* CCustomizeKeyboardDlg::SelectedCommand() const {
  const int row = command_list_.GetCurSel();
  if (row < 0) return nullptr;
  return static_cast<CReader_ShortcutCommand*>(command_list_.GetItemDataPtr(row));
}

void CCustomizeKeyboardDlg::ShowPath(const CReader_ShortcutCommand& command) {
  if (command.displayText.IsEmpty()) return;
  SetDlgItemText(kPath, SelectedCategory() + u"->" + command.displayText + u" :");
  ::ShowWindow(::GetDlgItem(m_hWnd, kPath), SW_SHOW);
}

void CCustomizeKeyboardDlg::OnCategoryChange() {
  command_list_.ResetContent();
  const auto found = categories_.find(Str(SelectedCategory()));
  if (found != categories_.end()) {
    for (const auto& [id, record] : found->second) {
      const int row = command_list_.AddString(record->displayText);
      command_list_.SetItemDataPtr(row, record.get());
    }
  }
  Enable(kAssign, false);
  command_list_.SetCurSel(0);
  if (CReader_ShortcutCommand* command = SelectedCommand()) {
    Enable(kRemove, command->shortcut.has_value());
    ShowPath(*command);
  }
  ResetKeyCapture();
}

void CCustomizeKeyboardDlg::OnCommandChange() {
  CReader_ShortcutCommand* command = SelectedCommand();
  if (!command) return;
  Enable(kRemove, command->shortcut.has_value());
  ShowPath(*command);
}

void CCustomizeKeyboardDlg::ResetKeyCapture() {
  filling_ = true;
  key_edit_.ResetKey();
  filling_ = false;
  SetDlgItemText(kAssignedLabel, CKL_WideString());
  SetDlgItemText(kHolder, CKL_WideString());
}

void CCustomizeKeyboardDlg::OnKeyCaptured() {
  Enable(kAssign, false);
  SetDlgItemText(kAssignedLabel, CKL_WideString());
  SetDlgItemText(kHolder, CKL_WideString());
  const ACCEL& accel = key_edit_.GetAccel();
  if (accel.key == 0) return;
  CKL_WideString text;
  Reader_LoadString(text, kAssigned);
  SetDlgItemText(kAssignedLabel, text);
  const CReader_AccelEntry captured{static_cast<uint8_t>(accel.fVirt), accel.key};
  if (accelerators_ && accelerators_->Current().HasCommandFor(captured)) {
    for (const auto& [category, commands] : categories_) {
      for (const auto& [id, record] : commands) {
        if (record->shortcut &&
            customize_keyboard::SameKey(
                CReader_AccelEntry{record->shortcut->flags, record->shortcut->key}, captured)) {
          SetDlgItemText(kHolder, CKL_WideString(category.c_str()) + u"->" + record->displayText);
          return;
        }
      }
    }
    // Held by a command no menu lists: still taken.
    return;
  }
  Reader_LoadString(text, kUnassigned);
  SetDlgItemText(kHolder, text);
  Enable(kAssign, accelerators_ != nullptr);
}

void CCustomizeKeyboardDlg::SyncShortcut(uint32_t command_id) {
  const CReader_AccelEntry* entry =
      accelerators_ ? accelerators_->Current().Lookup(static_cast<uint16_t>(command_id)) : nullptr;
  for (auto& [category, commands] : categories_) {
    const auto found = commands.find(command_id);
    if (found == commands.end()) continue;
    if (entry)
      found->second->shortcut = CReader_ShortcutEntry{entry->flags, entry->key};
    else
      found->second->shortcut.reset();
  }
}

void CCustomizeKeyboardDlg::OnAssign() {
  CReader_ShortcutCommand* command = SelectedCommand();
  const ACCEL& accel = key_edit_.GetAccel();
  if (!command || !accelerators_ || accel.key == 0) return;
  // One entry per command: a new key replaces the old one, which is free
  // from then on.
  accelerators_->Current().Add(CReader_AccelEntry{static_cast<uint8_t>(accel.fVirt), accel.key},
                               static_cast<uint16_t>(command->commandId));
  SyncShortcut(command->commandId);
  command_list_.Invalidate();
  ResetKeyCapture();
  Enable(kRemove, true);
}

void CCustomizeKeyboardDlg::OnRemove() {
  Enable(kRemove, false);
  CReader_ShortcutCommand* command = SelectedCommand();
  if (!command || !command->shortcut || !accelerators_) return;
  accelerators_->Current().Remove(static_cast<uint16_t>(command->commandId));
  SyncShortcut(command->commandId);
  command_list_.Invalidate();
  ResetKeyCapture();
}

void CCustomizeKeyboardDlg::OnResetAll() {
  CKL_WideString question;
  Reader_LoadString(question, kResetQuestion);
  if (Reader_DialogMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const int category_row = category_list_.GetCurSel();
  const int command_row = command_list_.GetCurSel();
  if (accelerators_) accelerators_->ResetToDefaults();
  command_list_.ResetContent();
  category_list_.ResetContent();
  BuildCategories();
  for (const auto& [name, commands] : categories_) category_list_.AddString(name.c_str());
  category_list_.SetCurSel(category_row);
  OnCategoryChange();
  command_list_.SetCurSel(command_row);
  OnCommandChange();
  ResetKeyCapture();
}

void CCustomizeKeyboardDlg::Apply() {
  if (!accelerators_) return;
  accelerators_->ComputeUserChanges();
  accelerators_->SaveUserChanges();
}

BOOL CCustomizeKeyboardDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kCategories:
      if (code == LBN_SELCHANGE) OnCategoryChange();
      return TRUE;
    case kCommands:
      if (code == LBN_SELCHANGE) OnCommandChange();
      return TRUE;
    case kKeyEdit:
      if (code == EN_CHANGE && !filling_) OnKeyCaptured();
      return TRUE;
    case kAssign:
      if (code == BN_CLICKED) OnAssign();
      return TRUE;
    case kRemove:
      if (code == BN_CLICKED) OnRemove();
      return TRUE;
    case kResetAll:
      if (code == BN_CLICKED) OnResetAll();
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}
