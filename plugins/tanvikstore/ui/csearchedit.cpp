#include "plugins/tanvikstore/ui/csearchedit.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_input.h"
#include "plugins/tanvikstore/ui/csearchwnd.h"

int CSearchEditEventHandle::OnEnter() {
  if (!window_) return 0;
  window_->Search();
  return 1;
}

CSearchEdit::~CSearchEdit() {
  if (m_hWnd) DestroyWindow();
}

std::u16string CSearchEdit::Text() const {
  const int length = GetWindowTextLengthW(m_hWnd);
  std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
  const int got = GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

BOOL CSearchEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    const UINT code = HIWORD(wParam);
    if (code == EN_SETFOCUS) {
      if (Text() == placeholder_) SetWindowTextW(u"");
      colour_ = kTextColour;
      Invalidate();
    } else if (code == EN_KILLFOCUS) {
      if (GetWindowTextLengthW(m_hWnd) == 0) {
        SetWindowTextW(placeholder_.c_str());
        colour_ = kPlaceholderColour;
        Invalidate();
      }
    }
  }
  return FwEdit::OnChildNotify(message, wParam, lParam, result);
}

HBRUSH CSearchEdit::CtlColor(HDC dc, UINT) {
  ::SetTextColor(dc, colour_);
  SetBkColor(dc, RGB(255, 255, 255));
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

BOOL CSearchEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
    const std::u16string text = Text();
    if (handler_ && handler_->OnEnter()) {
      // Hidden and shown again so the caret goes back to the start.
      ShowWindow(SW_HIDE);
      ShowWindow(SW_SHOW);
      SetWindowTextW(text.c_str());
      colour_ = kTextColour;
      return TRUE;
    }
  }
  return FwEdit::PreTranslateMessage(msg);
}
