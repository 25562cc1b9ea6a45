#include "platform/kit/kit_ribbon_edit.h"

#include <algorithm>

#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitRibbonEditCtrl::kClass =
    FwRuntimeClassOf<KitRibbonEditCtrl, FwEdit>("KitRibbonEditCtrl");
const FwRuntimeClass KitRibbonEdit::kClass =
    FwRuntimeClassOf<KitRibbonEdit, KitRibbonElement>("KitRibbonEdit");

namespace kit_ribbon_edit {

std::u16string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return std::u16string();
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::clamp(got, 0, length)));
  return text;
}

// The messages through which the user changes a field's text.
bool IsUserEdit(UINT message) {
  switch (message) {
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
      return true;
    default:
      return false;
  }
}

// The element's state as the frame's update handlers set it: enabled or
// not, and a text only while the user is not typing.
class EditCmdUI : public FwCmdUI {
 public:
  explicit EditCmdUI(KitRibbonEdit& element) : element_(element) {}
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    if (element_.IsDisabled() != !on) {
      element_.SetDisabled(!on);
      changed = true;
    }
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(const char16_t* text) override {
    const std::u16string next = text ? text : u"";
    if (element_.HasFocus() || element_.IsModified() || next == element_.GetText()) return;
    element_.SetText(next.c_str());
    changed = true;
  }
  bool changed = false;

 private:
  KitRibbonEdit& element_;
};

}  // namespace kit_ribbon_edit

// --- The field -----------------------------------------------------------------

LRESULT KitRibbonEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND self = m_hWnd;
  const bool enter_or_escape =
      (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) ||
      (message == WM_CHAR && (wParam == u'\r' || wParam == 0x1B));
  if (enter_or_escape) {
    // While a combo box's list is open, Enter and Escape close it.
    const HWND parent = ::GetParent(self);
    const FwWnd* host = element_.GetParentWnd();
    const bool list_open = parent && (!host || parent != host->m_hWnd) &&
                           SendMessageW(parent, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (!list_open) {
      // Their characters would only beep in a single-line field.
      if (message == WM_CHAR) return 0;
      // The command may end this window; nothing of it is touched after.
      if (wParam == VK_RETURN)
        element_.OnEnter();
      else
        element_.OnEscape();
      return 0;
    }
  }
  const bool user_edit = kit_ribbon_edit::IsUserEdit(message);
  const bool program_text = message == WM_SETTEXT;
  std::u16string before;
  if (user_edit) before = kit_ribbon_edit::WindowText(self);
  const LRESULT result = FwEdit::WindowProc(message, wParam, lParam);
  // The look may frame a focused field apart.
  if ((message == WM_SETFOCUS || message == WM_KILLFOCUS) && IsWindow(self)) element_.Redraw();
  if ((user_edit || program_text) && IsWindow(self)) {
    std::u16string now = kit_ribbon_edit::WindowText(self);
    if (program_text || now != before) element_.OnControlText(before, now, program_text);
  }
  return result;
}

BOOL KitRibbonEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The element reports what counts (its command); the field's own codes
  // stay away from the host's frame. A combo box that holds the field
  // needs them itself.
  const FwWnd* host = element_.GetParentWnd();
  if (message == WM_COMMAND && host && ::GetParent(m_hWnd) == host->m_hWnd) return TRUE;
  return FwEdit::OnChildNotify(message, wParam, lParam, result);
}

// --- The element ---------------------------------------------------------------

KitRibbonEdit::KitRibbonEdit(UINT id, int width, const char16_t* text)
    : KitRibbonElement(id, text), m_nWidth(width > 0 ? width : kDefaultWidth) {
  committed_ = m_strText;
}

KitRibbonEdit::~KitRibbonEdit() { DestroyControl(); }

void KitRibbonEdit::CopyFrom(const KitRibbonElement& other) {
  if (&other == this) return;
  KitRibbonElement::CopyFrom(other);
  const auto* edit = FwDynamicDowncast<KitRibbonEdit>(const_cast<KitRibbonElement*>(&other));
  if (!edit) return;
  m_nWidth = edit->m_nWidth;
  if (HWND field = edit->GetEditHwnd()) m_strText = kit_ribbon_edit::WindowText(field);
  // What the other shows is this one's program text, typed or not.
  ShowProgramText(m_strText);
}

void KitRibbonEdit::SetText(const char16_t* text) { ShowProgramText(text ? text : u""); }

void KitRibbonEdit::ShowProgramText(const std::u16string& text) {
  m_strText = text;
  committed_ = text;
  modified_ = false;
  // The field reports the change back as the program's (OnControlText).
  if (HWND field = GetEditHwnd()) ::SetWindowTextW(field, text.c_str());
}

void KitRibbonEdit::OnControlText(const std::u16string& before, const std::u16string& now,
                                  bool by_program) {
  m_strText = now;
  if (by_program) {
    committed_ = now;
    modified_ = false;
    return;
  }
  if (!modified_) {
    committed_ = before;
    modified_ = true;
  }
  OnEditChange();
}

void KitRibbonEdit::SetWidth(int width) {
  // The host lays the element out again on its next layout.
  m_nWidth = width > 0 ? width : kDefaultWidth;
}

HWND KitRibbonEdit::GetHwnd() const { return GetEditHwnd(); }

HWND KitRibbonEdit::GetEditHwnd() const {
  return edit_ && edit_->m_hWnd && IsWindow(edit_->m_hWnd) ? edit_->m_hWnd : nullptr;
}

BOOL KitRibbonEdit::HasFocus() const {
  HWND field = GetEditHwnd();
  return field && ::GetFocus() == field;
}

void KitRibbonEdit::OnEnter() {
  committed_ = m_strText;
  modified_ = false;
  NotifyCommand();
}

void KitRibbonEdit::OnEscape() {
  if (modified_) ShowProgramText(committed_);
  if (HWND field = GetEditHwnd()) SendMessageW(field, EM_SETSEL, 0, -1);
}

SIZE KitRibbonEdit::GetRegularSize(HDC) { return SIZE{m_nWidth, kHeight}; }

RECT KitRibbonEdit::ControlRect() const {
  RECT r = m_rect;
  InflateRect(&r, -1, -1);
  return r;
}

BOOL KitRibbonEdit::CreateControl(FwWnd* host, const RECT& rect) {
  auto edit = std::make_unique<KitRibbonEditCtrl>(*this);
  if (!edit->Create(WS_CHILD | ES_AUTOHSCROLL, rect, host, m_nID)) return FALSE;
  edit_ = std::move(edit);
  ShowProgramText(m_strText);
  return TRUE;
}

void KitRibbonEdit::DestroyControl() {
  if (edit_ && edit_->m_hWnd && IsWindow(edit_->m_hWnd)) edit_->DestroyWindow();
  edit_.reset();
}

void KitRibbonEdit::MoveControl(const RECT& rect, bool shown) {
  HWND field = GetEditHwnd();
  if (!field) return;
  if (!shown) {
    ::ShowWindow(field, SW_HIDE);
    return;
  }
  ::SetWindowPos(field, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::EnableWindow(field, !m_bIsDisabled);
}

void KitRibbonEdit::OnAfterChangeRect(HDC) {
  const bool shown = m_bIsVisible && !IsRectEmpty(&m_rect);
  FwWnd* host = m_pParentWnd;
  if (shown && !GetHwnd() && host && host->m_hWnd) {
    // The host paints around the field, never over it.
    ::SetWindowLongW(host->m_hWnd, GWL_STYLE,
                     ::GetWindowLongW(host->m_hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
    if (!CreateControl(host, ControlRect())) return;
  }
  MoveControl(ControlRect(), shown);
}

void KitRibbonEdit::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitVisualManager::GetInstance()->OnDrawRibbonEditBorder(dc, this);
}

void KitRibbonEdit::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  if (m_nID == 0 || m_nID == UINT(-1) || !target) return;
  kit_ribbon_edit::EditCmdUI state(*this);
  state.m_nID = m_nID;
  state.m_pOther = m_pParentWnd;
  state.DoUpdate(target, disable_if_no_handler);
  if (!state.changed) return;
  if (HWND control = GetHwnd()) ::EnableWindow(control, !m_bIsDisabled);
  Redraw();
}

void KitRibbonEdit::SetParentWnd(FwWnd* host) {
  if (host != m_pParentWnd) DestroyControl();
  KitRibbonElement::SetParentWnd(host);
}
