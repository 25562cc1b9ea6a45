#include "app/chrome/creader_toolbarhost.h"

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CPDFToolBar::kClass = FwRuntimeClassOf<CPDFToolBar, KitToolbar>("CPDFToolBar");

void CPDFToolBar::SendButtonCommand(KitToolbarButton& button) {
  if (!owner_ || !IsWindow(owner_)) {
    KitToolbar::SendButtonCommand(button);
    return;
  }
  if (button.IsDisabled() || button.IsSeparator() || button.m_nID == 0) return;
  if (KitHostCallbacks* callbacks = KitHostCallbacks::Get())
    callbacks->OnButtonCommand(button.m_nID);
  SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(button.m_nID, BN_CLICKED),
               reinterpret_cast<LPARAM>(m_hWnd));
}

CReader_ToolbarHost::~CReader_ToolbarHost() {
  if (!window_ || !window_->m_hWnd) return;
  // A floating bar leaves its mini frame first: the frame would keep
  // pointing at it, and a frame left without bars closes.
  if (auto* floating = dynamic_cast<KitMiniFrame*>(window_->GetParent())) {
    floating->RemoveBar(window_.get());
    PostMessageW(floating->m_hWnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  }
  window_->DestroyWindow();
}

bool CReader_ToolbarHost::Create(FwWnd* parent, DWORD control_style, DWORD style,
                                 const CKL_WideString& title, SIZE button, SIZE image,
                                 const CKL_WideString& customize_text, UINT id) {
  if (!parent || window_) return false;
  std::unique_ptr<KitToolbar> window;
  if (drop_down_)
    window = std::make_unique<KitDropDownToolbar>();
  else
    window = std::make_unique<CPDFToolBar>();
  window->m_bAutoDelete = FALSE;
  if (!window->CreateEx(parent, control_style, style, RECT{1, 1, 1, 1}, id)) return false;
  window->SetWindowTextW(static_cast<const char16_t*>(title));
  window->SetLockedSizes(button, image);
  window->EnableCustomizeButton(TRUE, static_cast<const char16_t*>(customize_text));
  window_ = std::move(window);
  return true;
}

void CReader_ToolbarHost::SetTitle(const CKL_WideString& title) {
  if (window_ && window_->m_hWnd) window_->SetWindowTextW(static_cast<const char16_t*>(title));
}

KitToolbarButton* CReader_ToolbarHost::InsertButton(const KitToolbarButton& button, int index) {
  if (!window_) return nullptr;
  int at = window_->InsertButton(button, index);
  return at < 0 ? nullptr : window_->GetButton(at);
}

KitToolbarButton* CReader_ToolbarHost::InsertSeparator(int index) {
  if (!window_) return nullptr;
  int at = window_->InsertSeparator(index);
  return at < 0 ? nullptr : window_->GetButton(at);
}

bool CReader_ToolbarHost::RemoveButton(const KitToolbarButton* button) {
  if (!window_ || !button) return false;
  for (int i = 0; i < window_->GetCount(); ++i) {
    if (window_->GetButton(i) == button) return window_->RemoveButton(i) != FALSE;
  }
  return false;
}

KitToolbarButton* CReader_ToolbarHost::FindButton(UINT command_id) const {
  if (!window_) return nullptr;
  int index = window_->CommandToIndex(command_id);
  return index < 0 ? nullptr : window_->GetButton(index);
}

KitToolbarButton* CReader_ToolbarHost::ReplaceButton(UINT command_id,
                                                     const KitToolbarButton& button) {
  if (!window_) return nullptr;
  return ReplaceButtonAt(window_->CommandToIndex(command_id), button);
}

KitToolbarButton* CReader_ToolbarHost::ReplaceButton(const KitToolbarButton* old,
                                                     const KitToolbarButton& button) {
  if (!window_ || !old) return nullptr;
  for (int i = 0; i < window_->GetCount(); ++i) {
    if (window_->GetButton(i) == old) return ReplaceButtonAt(i, button);
  }
  return nullptr;
}

KitToolbarButton* CReader_ToolbarHost::ReplaceButtonAt(int index, const KitToolbarButton& button) {
  if (index < 0) return nullptr;
  window_->RemoveButton(index);
  int at = window_->InsertButton(button, index);
  if (at < 0) return nullptr;
  if (window_->m_hWnd) window_->AdjustLayout();
  return window_->GetButton(at);
}

bool CReader_ToolbarHost::SetButtons(const std::vector<UINT>& ids) {
  if (!window_) return false;
  return window_->SetButtons(ids.data(), static_cast<int>(ids.size())) != FALSE;
}

bool CReader_ToolbarHost::Reparent(FwWnd* parent) {
  if (!window_ || !window_->m_hWnd || !parent || !parent->m_hWnd) return false;
  return ::SetParent(window_->m_hWnd, parent->m_hWnd) != nullptr;
}
