#include "platform/kit/kit_combo_edit.h"

#include "platform/kit/kit_toolbar_button.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitComboEdit::kClass = FwRuntimeClassOf<KitComboEdit, FwEdit>("KitComboEdit");

namespace kit_combo_edit {

std::u16string TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace kit_combo_edit

void KitComboEdit::SetTextQuietly(const char16_t* text) {
  last_text_ = text ? text : u"";
  quiet_ = true;
  if (m_hWnd) ::SetWindowTextW(m_hWnd, last_text_.c_str());
  quiet_ = false;
}

void KitComboEdit::Report(UINT code) {
  FwWnd* toolbar = button_.m_pWndParent;
  if (!toolbar || !toolbar->m_hWnd) return;
  SendMessageW(toolbar->m_hWnd, WM_COMMAND, MAKEWPARAM(button_.m_nID, code),
               reinterpret_cast<LPARAM>(button_.GetHwnd()));
}

LRESULT KitComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND self = m_hWnd;
  const LRESULT result = FwEdit::WindowProc(message, wParam, lParam);
  // Every path that edits the text (keys, clipboard, undo, replacements)
  // ends here; a change the kit made itself is not the user's.
  if (quiet_ || !IsWindow(self) || message == WM_DESTROY || message == WM_NCDESTROY) return result;
  if (message == WM_CHAR || message == WM_KEYDOWN || message == WM_PASTE || message == WM_CUT ||
      message == WM_CLEAR || message == WM_UNDO || message == EM_REPLACESEL ||
      message == WM_SETTEXT || message == EM_UNDO) {
    std::u16string now = kit_combo_edit::TextOf(self);
    if (now != last_text_) {
      last_text_ = std::move(now);
      OnEditChange();
    }
  }
  return result;
}

void KitComboEdit::OnEditChange() {
  if (repaint_on_change_ && m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
  Report(CBN_EDITCHANGE);
}

void KitComboEdit::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (vk == VK_RETURN) {
    Report(0);
    return;
  }
  if (vk == VK_ESCAPE) {
    // Back to the text the button shows.
    Report(CBN_SELENDCANCEL);
    return;
  }
  FwEdit::OnKeyDown(vk, repeat, flags);
}

void KitComboEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Enter and Esc were handled as keys; single-line edits would beep.
  if (ch == u'\r' || ch == 0x1B) return;
  FwEdit::OnChar(ch, repeat, flags);
}
