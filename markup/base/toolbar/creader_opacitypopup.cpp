#include "markup/base/toolbar/creader_opacitypopup.h"

#include <cstdlib>
#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/base/toolbar/reader_toolbarpack.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace opacitypopup_detail {

constexpr uint32_t kOpacityTemplate = 26068;
constexpr int kSliderId = 26071;
constexpr int kEditId = 26073;
constexpr uint32_t kIntegerMessage = 26077;
constexpr uint32_t kRangeMessage = 26075;
constexpr int kMaxText = 260;

// One popup loop at a time.
bool g_loop_running = false;

struct LoopFlag {
  LoopFlag() { g_loop_running = true; }
  ~LoopFlag() { g_loop_running = false; }
};

bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP ||
         message == WM_MBUTTONDOWN || message == WM_MBUTTONUP;
}

void ShowMessage(CReader_App* app, const CKL_WideString& text, HWND owner) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui) ui->MessageBox(text, MB_ICONEXCLAMATION, CKL_WideString(), nullptr, 0, owner);
}

}  // namespace opacitypopup_detail

using namespace opacitypopup_detail;

// ---- the slider ----

const FwRuntimeClass CPRO_OpacitySlider::kClass =
    FwRuntimeClassOf<CPRO_OpacitySlider, FwSliderCtrl>("CPRO_OpacitySlider");

void CPRO_OpacitySlider::Tell(UINT message) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document || !m_hWnd) return;
  if (HWND parent = ::GetParent(m_hWnd))
    SendMessageW(parent, message, reinterpret_cast<WPARAM>(document), 0);
}

void CPRO_OpacitySlider::OnSetFocus(FwWnd* old) {
  FwSliderCtrl::OnSetFocus(old);
  Tell(kOpacityEditBegin);
}

void CPRO_OpacitySlider::OnKillFocus(FwWnd* next) {
  FwSliderCtrl::OnKillFocus(next);
  Tell(kOpacityEditEnd);
}

bool Reader_IsOpacityLoopRunning() { return g_loop_running; }

// ---- the popup ----

CReader_OpacityPopup::CReader_OpacityPopup(CReader_App* app, int32_t left, int32_t top,
                                           int32_t opacity)
    : app_(app), value_(opacity) {
  window_ = RECT{left, top, left, top};
}

CReader_OpacityPopup::~CReader_OpacityPopup() {
  if (m_hWnd) DestroyWindow();
}

BOOL CReader_OpacityPopup::Create() {
  CReader_ToolbarPackScope scope;
  template_ = scope.CopyDialogTemplate(kOpacityTemplate);
  if (template_.empty()) return FALSE;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr);
}

BOOL CReader_OpacityPopup::OnInitDialog() {
  FwDialog::OnInitDialog();
  ++updating_;
  if (app_) {
    CReader_ToolbarPackScope scope;
    if (scope.pack()) app_->TranslateWindow(scope.pack(), m_hWnd, kOpacityTemplate);
    CReader_UIManager* ui = app_->GetUIManager();
    if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  }
  slider_.SubclassDlgItem(kSliderId, this);
  slider_.SetApp(app_);
  slider_.SetRange(0, 100, FALSE);
  slider_.SetPos(100 - value_);
  SetEditText(value_);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  window_ =
      RECT{window_.left, window_.top, window_.left + client.right, window_.top + client.bottom};
  RECT desktop{};
  ::GetClientRect(GetDesktopWindow(), &desktop);
  const LONG right_over = window_.right - desktop.right;
  const LONG bottom_over = window_.bottom - desktop.bottom;
  if (right_over > 0) OffsetRect(&window_, -right_over, 0);
  if (bottom_over > 0) OffsetRect(&window_, 0, -bottom_over);
  ::MoveWindow(m_hWnd, window_.left, window_.top, window_.right - window_.left,
               window_.bottom - window_.top, TRUE);
  --updating_;
  return TRUE;
}

void CReader_OpacityPopup::Show(int command) {
  if (m_hWnd) ::ShowWindow(m_hWnd, command);
}

void CReader_OpacityPopup::MoveTo(int32_t left, int32_t top) {
  if (!m_hWnd) return;
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  const LONG width = r.right - r.left, height = r.bottom - r.top;
  RECT desktop{};
  ::GetClientRect(GetDesktopWindow(), &desktop);
  LONG x = left, y = top;
  if (x + width > desktop.right) x = desktop.right - width;
  if (y + height > desktop.bottom) y = desktop.bottom - height;
  if (x < desktop.left) x = desktop.left;
  if (y < desktop.top) y = desktop.top;
  ::MoveWindow(m_hWnd, x, y, width, height, TRUE);
  window_ = RECT{x, y, x + width, y + height};
}

void CReader_OpacityPopup::SetEditText(int32_t value) {
  if (!m_hWnd) return;
  const std::u16string text = [value] {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  }();
  SetDlgItemTextW(m_hWnd, kEditId, text.c_str());
}

void CReader_OpacityPopup::SetValue(int32_t percent) {
  ++updating_;
  value_ = percent;
  if (slider_.m_hWnd) slider_.SetPos(100 - percent);
  SetEditText(percent);
  --updating_;
}

BOOL CReader_OpacityPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
    OnEditChanged();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_OpacityPopup::OnEditChanged() {
  if (updating_ || !m_hWnd) return;
  char16_t buffer[kMaxText + 1] = {};
  const int length = GetDlgItemTextW(m_hWnd, kEditId, buffer, kMaxText + 1);
  std::string ascii;
  for (int i = 0; i < length; ++i)
    ascii.push_back(buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : ' ');
  const long number = std::strtol(ascii.c_str(), nullptr, 10);
  if (length <= 0) {
    ShowMessage(app_, Reader_LoadToolbarString(app_, kIntegerMessage), m_hWnd);
    return;
  }
  int32_t value = static_cast<int32_t>(number);
  if (number > 100 || number < 0) {
    CKL_WideString text;
    const CKL_WideString format = Reader_LoadToolbarString(app_, kRangeMessage);
    text.Format(static_cast<const char16_t*>(format), 0, 100);
    ShowMessage(app_, text, m_hWnd);
    value = number > 100 ? 100 : 0;
    ++updating_;
    SetEditText(value);
    --updating_;
  }
  value_ = value;
  last_typed_ = value;
  if (slider_.m_hWnd) slider_.SetPos(100 - value);
  if (owner_) owner_->OnOpacityChanged(value);
}

BOOL CReader_OpacityPopup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case kOpacityEditBegin:
      if (owner_) owner_->OnOpacityEditBegin();
      *result = 0;
      return TRUE;
    case kOpacityEditEnd:
      if (owner_) owner_->OnOpacityEditEnd();
      *result = 0;
      return TRUE;
    case WM_NCACTIVATE:
      if (!wParam) OnCancel();
      break;
    default:
      break;
  }
  return FwDialog::OnMessage(message, wParam, lParam, result);
}

void CReader_OpacityPopup::OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  if (slider_.m_hWnd) {
    value_ = 100 - slider_.GetPos();
    ++updating_;
    SetEditText(value_);
    --updating_;
    if (owner_) owner_->OnOpacityChanged(value_);
  }
  FwDialog::OnVScroll(code, pos, scroll_bar);
}

void CReader_OpacityPopup::OnCancel() {
  // A popup already closed keeps what its closing decided.
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return;
  dismissed_ = 1;
  Show(SW_HIDE);
}

int32_t CReader_OpacityPopup::ClickCheck(HWND window) {
  if (!m_hWnd || window == m_hWnd || ::IsChild(m_hWnd, window)) return 0;
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
    POINT cursor{};
    GetCursorPos(&cursor);
    dismissed_ = PtInRect(&button_, cursor) ? 0 : 1;
  }
  Show(SW_HIDE);
  return 1;
}

bool CReader_OpacityPopup::FilterLoopMessage(MSG* msg) {
  // Once ended, a message posted again belongs to the loop outside, even
  // when a pump inside this loop's last step takes it.
  if (loop_ended_) return false;
  FwThread* thread = FwGetThread();
  if (thread) {
    // The idle time of the message before this one.
    thread->OnIdle(idle_count_++);
    if (!thread->IsIdleMessage(msg)) idle_count_ = 0;
  }
  if (msg->message == WM_NCLBUTTONDOWN) {
    Show(SW_HIDE);
    loop_ended_ = true;
    PostMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    plat::EndNestedLoop(m_hWnd, 0);
    return true;
  }
  if (IsPress(msg->message)) {
    POINT screen{static_cast<int16_t>(LOWORD(msg->lParam)),
                 static_cast<int16_t>(HIWORD(msg->lParam))};
    ::ClientToScreen(msg->hwnd, &screen);
    RECT popup{};
    ::GetWindowRect(m_hWnd, &popup);
    if (!PtInRect(&popup, screen)) {
      // A press on the opacity button closes the popup (its losing the
      // activation may have hidden it already); the button's command,
      // which follows, must not open it again.
      const bool on_button = msg->message == WM_LBUTTONDOWN && PtInRect(&button_, screen);
      if (on_button) dismissed_ = 0;
      if (::IsWindowVisible(m_hWnd)) {
        if (!on_button) dismissed_ = 1;
        Show(SW_HIDE);
      }
      loop_ended_ = true;
      PostMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
      plat::EndNestedLoop(m_hWnd, 0);
      return true;
    }
  }
  return thread && thread->PumpFilter(msg);
}

void CReader_OpacityPopup::RunLoop() {
  if (!m_hWnd || g_loop_running) return;
  LoopFlag flag;
  loop_ended_ = false;
  plat::NestedLoopParams params;
  params.window = m_hWnd;
  params.owner = nullptr;
  params.disable_owner = false;
  params.pre_dispatch = [this](MSG* msg) { return FilterLoopMessage(msg); };
  plat::RunNestedLoop(params);
}
