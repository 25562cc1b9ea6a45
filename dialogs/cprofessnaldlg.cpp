#include "dialogs/cprofessnaldlg.h"

#include <algorithm>

#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "dialogs/reader_dialogsetup.h"
#include "dialogs/reader_floatingtoolbar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace professnal_dlg {

constexpr const char* kSeparatorName = "Separator";

// Toolbars whose buttons are never offered: the find bar, the format and
// property bars, and the favourite toolbar itself.
constexpr const char* kNotOffered[] = {"ShowHideToolBarFind", "Format", "Favorite", "Property"};

constexpr const char* kDefaultNames[] = {"FullScreen", "GoBack",      "GoForward",
                                         "Hand",       "Select Text", "Annot",
                                         "Line Tool",  "Oval Tool",   "Pencil Tool"};

bool NameIn(const CKL_ByteString& name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == CKL_ByteString(names[i])) return true;
  return false;
}

CKL_WideString SubSection(int index) {
  CKL_WideString section;
  section.Format(u"%s\\%d", CProfessnalDlg::kStoreSection, index);
  return section;
}

}  // namespace professnal_dlg

CProfessnalDlg::CProfessnalDlg(IReader_ToolbarModel* model, CReader_SettingsStore* store,
                               FwWnd* parent)
    : FwDialog(kTemplateId, parent), model_(model), store_(store) {}

BOOL CProfessnalDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  command_list_.SubclassDlgItem(kCommands, this);
  favorite_list_.SubclassDlgItem(kFavorites, this);
  CollectCommands();
  LoadStored();
  if (favorites_.empty()) LoadFromToolbar();
  RebuildRemaining();
  FillLists();
  return TRUE;
}

void CProfessnalDlg::CollectCommands() {
  offered_.clear();
  if (!model_) return;
  auto separator = std::make_unique<CReader_FavoriteCommand>();
  Reader_LoadString(separator->caption, kSeparatorText);
  separator->name = professnal_dlg::kSeparatorName;
  offered_.push_back(std::move(separator));
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (!toolbar || model_->IsToolbarDropDown(toolbar)) continue;
    if (professnal_dlg::NameIn(model_->GetToolbarName(toolbar), professnal_dlg::kNotOffered,
                               std::size(professnal_dlg::kNotOffered)))
      continue;
    for (int b = 0; b < model_->GetButtonCount(toolbar); ++b) {
      CReader_ToolButton* button = model_->GetButton(toolbar, b);
      if (!button || model_->GetButtonCommand(button) == 0 || model_->IsButtonEditOrCombo(button))
        continue;
      auto command = std::make_unique<CReader_FavoriteCommand>();
      command->button = button;
      command->caption = model_->GetButtonLabel(button);
      command->name = model_->GetButtonName(button);
      if (command->name.IsEmpty()) command->name = CKL_ByteString::FromUnicode(command->caption);
      command->imageIndex = model_->GetButtonImage(button);
      command->commandId = model_->GetButtonCommand(button);
      offered_.push_back(std::move(command));
    }
  }
}

CReader_FavoriteCommand* CProfessnalDlg::FindOffered(const CKL_ByteString& name) const {
  for (const auto& command : offered_)
    if (command->name == name) return command.get();
  return nullptr;
}

void CProfessnalDlg::LoadStored() {
  const int count = store_ ? store_->CountSubsections(kStoreSection) : 0;
  if (count <= 0) return;
  for (const auto& command : offered_) command->onFavorites = 0;
  favorites_.clear();
  for (int i = 1; i <= count; ++i) {
    const CKL_ByteString name = CKL_ByteString::FromUnicode(store_->ReadString(
        static_cast<const char16_t*>(professnal_dlg::SubSection(i)), u"ButtonName", u""));
    // Names of buttons that are gone are dropped, and so leave the list
    // at the next OK.
    CReader_FavoriteCommand* command = FindOffered(name);
    if (!command) continue;
    favorites_.push_back(command);
    if (!command->IsSeparator()) command->onFavorites = 1;
  }
}

CReader_Toolbar* CProfessnalDlg::FavoriteToolbar() const {
  return model_ ? model_->FindToolbar(CKL_ByteString("Favorite")) : nullptr;
}

void CProfessnalDlg::LoadFromToolbar() {
  CReader_Toolbar* favorite = FavoriteToolbar();
  if (!favorite || model_->GetButtonCount(favorite) == 0) {
    LoadDefaults();
    return;
  }
  for (int b = 0; b < model_->GetButtonCount(favorite); ++b) {
    CReader_ToolButton* button = model_->GetButton(favorite, b);
    const CKL_ByteString name = model_->GetButtonCommand(button) == 0
                                    ? CKL_ByteString(professnal_dlg::kSeparatorName)
                                    : model_->GetButtonName(button);
    CReader_FavoriteCommand* command = FindOffered(name);
    if (!command) continue;
    if (!command->IsSeparator()) command->onFavorites = 1;
    favorites_.push_back(command);
  }
}

void CProfessnalDlg::LoadDefaults() {
  for (const auto& command : offered_) {
    if (command->IsSeparator() ||
        !professnal_dlg::NameIn(command->name, professnal_dlg::kDefaultNames,
                                std::size(professnal_dlg::kDefaultNames)))
      continue;
    command->onFavorites = 1;
    favorites_.push_back(command.get());
  }
}

void CProfessnalDlg::RebuildRemaining() {
  remaining_.clear();
  for (const auto& command : offered_)
    if (!command->onFavorites) remaining_.push_back(command.get());
}

void CProfessnalDlg::FillLists() {
  command_list_.ResetContent();
  favorite_list_.ResetContent();
  for (CReader_FavoriteCommand* command : remaining_)
    command_list_.SetItemDataPtr(command_list_.AddString(command->caption), command);
  for (CReader_FavoriteCommand* command : favorites_)
    favorite_list_.SetItemDataPtr(favorite_list_.AddString(command->caption), command);
  command_list_.SetCurSel(0);
  favorite_list_.SetCurSel(0);
  UpdateButtons();
}

void CProfessnalDlg::UpdateButtons() {
  const int count = favorite_list_.GetCount();
  const int row = favorite_list_.GetCurSel();
  const bool any = count > 0 && row >= 0;
  ::EnableWindow(::GetDlgItem(m_hWnd, kRemove), any);
  ::EnableWindow(::GetDlgItem(m_hWnd, kUp), any && row != 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kDown), any && row != count - 1);
  ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, kReset), TRUE);
}

namespace professnal_dlg {

// The command of the list's selected row (what the row shows, whatever
// the list last painted).
CReader_FavoriteCommand* RowCommand(const CReader_CommandListBox& list, int row) {
  if (row < 0 || row >= list.GetCount()) return nullptr;
  return static_cast<CReader_FavoriteCommand*>(list.GetItemDataPtr(row));
}

void SelectRow(CReader_CommandListBox& list, int row) {
  const int count = list.GetCount();
  if (count == 0) return;
  list.SetCurSel(std::min(row, count - 1));
}

}  // namespace professnal_dlg

void CProfessnalDlg::OnAdd() {
  const int row = command_list_.GetCurSel();
  CReader_FavoriteCommand* command = professnal_dlg::RowCommand(command_list_, row);
  if (!command) return;
  favorites_.push_back(command);
  favorite_list_.SetItemDataPtr(favorite_list_.AddString(command->caption), command);
  // The separator stays offered: it can be added any number of times.
  if (!command->IsSeparator()) {
    command->onFavorites = 1;
    remaining_.erase(remaining_.begin() + row);
    command_list_.DeleteString(static_cast<UINT>(row));
    professnal_dlg::SelectRow(command_list_, row);
  }
  modified_ = true;
  UpdateButtons();
}

void CProfessnalDlg::OnRemove() {
  const int row = favorite_list_.GetCurSel();
  const int count = favorite_list_.GetCount();
  if (row == 0 && count == 1) {
    CKL_WideString text;
    Reader_LoadString(text, kCannotRemoveAll);
    Reader_DialogMessage(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CReader_FavoriteCommand* command = professnal_dlg::RowCommand(favorite_list_, row);
  if (!command) return;
  if (!command->IsSeparator()) {
    remaining_.push_back(command);
    command_list_.SetItemDataPtr(command_list_.AddString(command->caption), command);
    command->onFavorites = 0;
  }
  favorites_.erase(favorites_.begin() + row);
  favorite_list_.DeleteString(static_cast<UINT>(row));
  professnal_dlg::SelectRow(favorite_list_, row);
  modified_ = true;
  UpdateButtons();
  ::SetFocus(::GetDlgItem(m_hWnd, kRemove));
}

void CProfessnalDlg::Move(int by, int focus_id) {
  const int row = favorite_list_.GetCurSel();
  const int target = row + by;
  if (row < 0 || target < 0 || target >= favorite_list_.GetCount()) return;
  CReader_FavoriteCommand* command = favorites_[row];
  std::swap(favorites_[row], favorites_[target]);
  favorite_list_.DeleteString(static_cast<UINT>(row));
  favorite_list_.SetItemDataPtr(favorite_list_.InsertString(target, command->caption), command);
  favorite_list_.SetCurSel(target);
  UpdateButtons();
  ::SetFocus(::GetDlgItem(m_hWnd, focus_id));
  modified_ = true;
}

void CProfessnalDlg::OnResetList() {
  favorites_.clear();
  for (const auto& command : offered_) command->onFavorites = 0;
  LoadDefaults();
  RebuildRemaining();
  FillLists();
  modified_ = true;
}

void CProfessnalDlg::RebuildToolbar() {
  CReader_Toolbar* favorite = FavoriteToolbar();
  if (!favorite) return;
  while (model_->GetButtonCount(favorite) > 0)
    model_->RemoveButton(favorite, model_->GetButton(favorite, 0));
  KitToolbar* bar =
      model_->GetToolbarHost(favorite) ? model_->GetToolbarHost(favorite)->GetWindow() : nullptr;
  for (CReader_FavoriteCommand* command : favorites_) {
    // The copy keeps the source's menu when the source is a menu button.
    if (command->IsSeparator())
      model_->AppendSeparator(favorite);
    else
      model_->AppendCopy(favorite, command->button, false);
    if (bar) bar->AdjustLayout();
  }
  if (bar) {
    CKL_WideString text;
    Reader_LoadString(text, kCustomizeText);
    bar->EnableCustomizeButton(TRUE, static_cast<const char16_t*>(text));
  }
}

void CProfessnalDlg::SaveStored() {
  if (!store_) return;
  store_->DeleteSection(kStoreSection);
  for (size_t i = 0; i < favorites_.size(); ++i) {
    const CKL_WideString name = CKL_WideString::FromLocal(favorites_[i]->name);
    store_->WriteString(
        static_cast<const char16_t*>(professnal_dlg::SubSection(static_cast<int>(i) + 1)),
        u"ButtonName", static_cast<const char16_t*>(name));
  }
}

void CProfessnalDlg::Apply() {
  if (!model_) return;
  if (favorites_.empty()) LoadDefaults();
  if (modified_) RebuildToolbar();
  SaveStored();
  CReader_Toolbar* favorite = FavoriteToolbar();
  if (favorite) model_->UpdateSeparators(favorite);
  Clear();
  // The manager's records of Favorite's buttons went with the rebuild.
  model_->ForgetFavoriteRecords();
  if (favorite)
    if (CReader_ToolbarHost* host = model_->GetToolbarHost(favorite))
      Reader_RefloatToolbar(host->GetWindow());
}

void CProfessnalDlg::Clear() {
  if (command_list_.m_hWnd) command_list_.ResetContent();
  if (favorite_list_.m_hWnd) favorite_list_.ResetContent();
  favorites_.clear();
  remaining_.clear();
  offered_.clear();
}

void CProfessnalDlg::OnCancel() {
  Clear();
  FwDialog::OnCancel();
}

BOOL CProfessnalDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kAdd:
      if (code == BN_CLICKED) OnAdd();
      return TRUE;
    case kRemove:
      if (code == BN_CLICKED) OnRemove();
      return TRUE;
    case kUp:
      if (code == BN_CLICKED) Move(-1, kUp);
      return TRUE;
    case kDown:
      if (code == BN_CLICKED) Move(1, kDown);
      return TRUE;
    case kReset:
      if (code == BN_CLICKED) OnResetList();
      return TRUE;
    case kCommands:
      if (code == LBN_DBLCLK) OnAdd();
      if (code == LBN_SELCHANGE) UpdateButtons();
      return TRUE;
    case kFavorites:
      if (code == LBN_DBLCLK) OnRemove();
      if (code == LBN_SELCHANGE) UpdateButtons();
      return TRUE;
    default:
      return FwDialog::OnCommand(wParam, lParam);
  }
}
