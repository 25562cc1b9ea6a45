#include "app/objects/ui/creader_toolbars.h"

#include <algorithm>

#include "app/chrome/creader_toolbarhost.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_workspace.h"

namespace {

CReader_UIManager* ToolbarManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

// Large icons go with the tabbed toolbar.
bool LargeIconMode() {
  CReader_App* app = Reader_GetApp();
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  return host && host->IsTabbedToolbar();
}

bool RegistryInUse() {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  return !workspace || workspace->IsUsingRegistry();
}

std::u16string WindowsSectionPath() { return KitGetRegSectionPath(u"Windows\\", nullptr); }

std::u16string HiddenButtonsKey(const std::u16string& base, const CKL_ByteString& toolbar) {
  CKL_WideString name = CKL_WideString::FromLocal(toolbar);
  return base + u"Toolbars\\ToolBarButtons\\" + static_cast<const char16_t*>(name);
}

// Kit toolbar window: control id below the frame's own bars, styles of a
// docked top bar, and the customize button's text.
constexpr int32_t kFirstToolbarControlId = 59597;
constexpr DWORD kToolbarControlStyle = 0x800;
constexpr DWORD kToolbarWindowStyle = 0x50402800;
constexpr UINT kCustomizeString = 63575;
constexpr UINT kKitDisabledStyle = 0x00040000;

}  // namespace

// ---- CReader_ToolButton ----

CReader_ToolButton::~CReader_ToolButton() {
  if (CReader_UIManager* manager = ToolbarManager()) {
    manager->RemoveToolButtonFromList(this);
    manager->UpdateButtonEnableOverride(this, nullptr);
  }
  DropClientRecord();
}

void CReader_ToolButton::DropClientRecord() {
  if (!client_record_) return;
  if (--client_record_->references == 0) {
    if (client_record_->release) client_record_->release(client_data_);
    delete client_record_;
  }
  client_record_ = nullptr;
}

void CReader_ToolButton::SetComputeEnabledProc(Reader_ToolButtonProc proc) {
  if (resource_id_) {
    if (CReader_UIManager* manager = ToolbarManager())
      manager->UpdateButtonEnableOverride(this, proc);
  }
  compute_enabled_ = proc;
}

void CReader_ToolButton::SetClientData(void* data, Reader_ToolButtonReleaseProc release) {
  client_data_ = data;
  if (!client_record_) client_record_ = new ClientRecord{1, nullptr};
  client_record_->release = release;
}

void CReader_ToolButton::CopyFrom(const CReader_ToolButton& other) {
  if (&other == this) return;
  command_id_ = other.command_id_;
  button_id_ = other.command_id_;
  separator_ = other.separator_;
  image_index_ = other.image_index_;
  owned_by_toolbar_ = other.owned_by_toolbar_;
  execute_ = other.execute_;
  compute_enabled_ = other.compute_enabled_;
  compute_marked_ = other.compute_marked_;
  name_ = other.name_;
  label_ = other.label_;
  tooltip_ = other.tooltip_;
  if (client_record_ != other.client_record_) {
    DropClientRecord();
    client_record_ = other.client_record_;
    if (client_record_) ++client_record_->references;
  }
  client_data_ = other.client_data_;
}

void CReader_ToolButton::SetLabel(const CKL_WideString& label) {
  label_ = label;
  if (kit_button_) kit_button_->m_strText = static_cast<const char16_t*>(label);
}

void CReader_ToolButton::SetButtonVisible(int32_t flag) {
  visible_ = flag ? 1 : 0;
  if (kit_button_ && (kit_button_->m_bVisible != FALSE) != (visible_ != 0)) {
    kit_button_->m_bVisible = visible_ ? TRUE : FALSE;
    kit_button_->OnShow(kit_button_->m_bVisible);
  }
}

void CReader_ToolButton::SetButtonEnabled(int32_t flag) {
  enabled_ = flag ? 1 : 0;
  if (!kit_button_) return;
  if (enabled_)
    kit_button_->m_nStyle &= ~kKitDisabledStyle;
  else
    kit_button_->m_nStyle |= kKitDisabledStyle;
}

bool CReader_ToolButton::SaveVisibility(const CKL_WideString& prefix) {
  if (!RegistryInUse() || !toolbar_) return false;
  std::u16string base = prefix.IsEmpty() ? WindowsSectionPath()
                                         : std::u16string(static_cast<const char16_t*>(prefix));
  KitRegistry registry(false);
  if (!registry.Open(HiddenButtonsKey(base, toolbar_->GetName()).c_str())) return false;
  CKL_WideString value_name = CKL_WideString::FromLocal(name_);
  return registry.Write(static_cast<const char16_t*>(value_name), static_cast<DWORD>(visible_));
}

CReader_ToolbarHandler* CReader_ToolButton::GetToolbarHandler() const {
  return toolbar_ ? toolbar_->GetHandler() : nullptr;
}

// ---- CReader_Toolbar ----

CReader_Toolbar::CReader_Toolbar() : host_(std::make_unique<CReader_ToolbarHost>()) {}

bool CReader_Toolbar::Create(FwWnd* frame, int32_t owned) {
  if (!frame) return false;
  CReader_UIManager* manager = ToolbarManager();
  int32_t toolbars = manager ? manager->GetToolbarCount() : 0;
  bool large = LargeIconMode();
  SIZE button = large ? SIZE{40, 40} : SIZE{32, 32};
  SIZE image = large ? SIZE{32, 32} : SIZE{24, 24};
  CKL_WideString customize;
  Reader_LoadString(customize, kCustomizeString);
  if (!host_->Create(
          frame, kToolbarControlStyle, kToolbarWindowStyle, title_, button, image, customize,
          static_cast<UINT>(kFirstToolbarControlId - Reader_GetMessageBarButtonCount() - toolbars)))
    return false;
  owned_by_manager_ = owned;
  return true;
}

CReader_Toolbar::~CReader_Toolbar() {
  std::vector<CReader_ToolButton*> buttons;
  buttons.swap(buttons_);
  for (CReader_ToolButton* button : buttons) {
    button->SetKitButton(nullptr);
    if (button->IsOwnedByToolbar())
      delete button;
    else
      button->SetToolbar(nullptr);
  }
}

CReader_ToolButton* CReader_Toolbar::FindButtonById(int32_t button_id) {
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetButtonId() == button_id) return button;
  }
  return nullptr;
}

CReader_ToolButton* CReader_Toolbar::FindButtonByCommand(int32_t command_id) {
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetCommandId() == command_id) return button;
  }
  return nullptr;
}

bool CReader_Toolbar::EnableButtonByName(const CKL_ByteString& name, int32_t enable) {
  CReader_ToolButton* button = FindButtonByName(name);
  if (!button) return false;
  button->SetButtonEnabled(enable ? 1 : 0);
  return true;
}

bool CReader_Toolbar::EnableButtonById(int32_t button_id, int32_t enable) {
  CReader_ToolButton* button = FindButtonById(button_id);
  if (!button) return false;
  button->SetButtonEnabled(enable ? 1 : 0);
  return true;
}

bool CReader_Toolbar::HideButtonByName(const CKL_ByteString& name, int32_t hide) {
  CReader_ToolButton* button = FindButtonByName(name);
  if (!button) return false;
  button->SetButtonVisible(hide ? 0 : 1);
  if (KitToolbar* window = host_->GetWindow(); window && window->m_hWnd) window->AdjustLayout();
  return true;
}

bool CReader_Toolbar::SetButtonHiddenById(int32_t button_id, int32_t hide) {
  CReader_ToolButton* button = FindButtonById(button_id);
  if (!button) return false;
  button->SetButtonVisible(hide ? 0 : 1);
  return true;
}

bool CReader_Toolbar::HideButtonById(int32_t button_id, int32_t hide) {
  if (!SetButtonHiddenById(button_id, hide)) return false;
  if (KitToolbar* window = host_->GetWindow(); window && window->m_hWnd) window->AdjustLayout();
  return true;
}

CReader_ToolButton* CReader_Toolbar::GetButton(int32_t index) {
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return buttons_[index];
}

CReader_ToolButton* CReader_Toolbar::FindButtonByName(const CKL_ByteString& name) {
  int32_t index = IndexOfButtonByName(name);
  return index < 0 ? nullptr : buttons_[index];
}

int32_t CReader_Toolbar::IndexOfButtonByName(const CKL_ByteString& name) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->GetName() == name) return static_cast<int32_t>(i);
  }
  return -1;
}

bool CReader_Toolbar::HasButtonNamed(const CKL_ByteString& name) {
  CReader_UIManager* manager = ToolbarManager();
  if (!manager) return false;
  for (int32_t i = 0; i < manager->GetToolbarCount(); ++i) {
    if (manager->GetToolbar(i)->FindButtonByName(name)) return true;
  }
  return false;
}

CReader_ToolButton* CReader_Toolbar::AddButton(const CReader_ToolButtonDesc* desc, int32_t index) {
  if (!desc) return nullptr;
  if (!(name_ == kReaderFavoriteToolbar) && HasButtonNamed(desc->name)) return nullptr;
  return AddButtonFromDescriptor(desc, index);
}

CReader_ToolButton* CReader_Toolbar::AddButtonFromDescriptor(const CReader_ToolButtonDesc* desc,
                                                             int32_t index) {
  if (!desc) return nullptr;
  // The icon the current mode needs must be there before an id is taken.
  if (!desc->separator) {
    bool has_icon =
        LargeIconMode() ? (desc->large_icon || desc->normal_icon) : desc->normal_icon != nullptr;
    if (!has_icon) return nullptr;
  }
  auto* button = new CReader_ToolButton;
  button->SetToolbar(this);
  button->SetName(desc->name);
  if (desc->separator) {
    button->SetSeparator(1);
  } else {
    int32_t id = Reader_AllocCommandId();
    button->SetButtonId(id);
    button->SetCommandId(id);
  }
  InsertButton(button, index);
  return button;
}

void CReader_Toolbar::InsertButton(CReader_ToolButton* button, int32_t index) {
  if (!button) return;
  button->SetToolbar(this);
  int32_t at = index < 0 || index >= GetButtonCount() ? -1 : index;
  if (at < 0)
    buttons_.push_back(button);
  else
    buttons_.insert(buttons_.begin() + at, button);
  if (host_->GetWindow()) {
    KitToolbarButton* kit =
        button->IsSeparator()
            ? host_->InsertSeparator(at)
            : host_->InsertButton(
                  KitToolbarButton(static_cast<UINT>(button->GetCommandId()),
                                   button->GetImageIndex(),
                                   static_cast<const char16_t*>(button->GetLabel())),
                  at);
    button->SetKitButton(kit);
    button->SetButtonVisible(button->IsButtonVisible());
    button->SetButtonEnabled(button->IsButtonEnabled());
    if (host_->GetWindow()->m_hWnd) host_->GetWindow()->AdjustLayout();
  }
  if (CReader_UIManager* manager = ToolbarManager()) manager->AddToolButton(button, 1);
}

bool CReader_Toolbar::AddButtonInstance(CReader_ToolButton* button, int32_t index) {
  if (!button) return false;
  if (!(name_ == kReaderFavoriteToolbar) && HasButtonNamed(button->GetName())) return false;
  InsertButton(button, index);
  return true;
}

void CReader_Toolbar::RemoveButton(CReader_ToolButton* button) {
  auto it = std::find(buttons_.begin(), buttons_.end(), button);
  if (it == buttons_.end()) return;
  buttons_.erase(it);
  host_->RemoveButton(button->GetKitButton());
  button->SetKitButton(nullptr);
  if (CReader_UIManager* manager = ToolbarManager()) manager->RemoveToolButtonFromList(button);
  delete button;
}

void CReader_Toolbar::SetTitle(const CKL_WideString& title) {
  title_ = title;
  host_->SetTitle(title);
}

void CReader_Toolbar::SaveHiddenButtons() {
  if (!RegistryInUse()) return;
  CKL_WideString prefix(WindowsSectionPath().c_str());
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetCommandId() == 0 || button->IsButtonVisible() || button->GetName().IsEmpty())
      continue;
    button->SaveVisibility(prefix);
  }
}

void CReader_Toolbar::ApplyHiddenButtons() {
  KitRegistry registry(true);
  if (!registry.Open(HiddenButtonsKey(WindowsSectionPath(), name_).c_str())) return;
  for (CReader_ToolButton* button : buttons_) {
    CKL_ByteString name = button->GetName();
    if (name.IsEmpty()) continue;
    CKL_WideString value_name = CKL_WideString::FromLocal(name);
    if (registry.HasValue(static_cast<const char16_t*>(value_name))) button->SetButtonVisible(0);
  }
}

CKL_WideString CReader_Toolbar::GetDisplayTitle() const {
  return display_title_.IsEmpty() ? title_ : display_title_;
}
