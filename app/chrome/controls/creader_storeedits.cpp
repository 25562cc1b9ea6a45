#include "app/chrome/controls/creader_storeedits.h"

#include "app/core/config/creader_runtimestate.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace store_edits {

constexpr COLORREF kGreyText = 0x666666;

}  // namespace store_edits

// ---- CReader_TextEdit --------------------------------------------------------

CReader_TextEdit::CReader_TextEdit()
    : brush_(::CreateSolidBrush(Reader_GetRuntimeState().clrTextViewBack)) {}

CReader_TextEdit::~CReader_TextEdit() {
  if (brush_) ::DeleteObject(brush_);
}

CKL_WideString CReader_TextEdit::WindowText() const { return FwGetWindowText(m_hWnd); }

void CReader_TextEdit::SetHint(const CKL_WideString& hint) {
  hint_ = hint;
  if (m_hWnd) ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(hint_));
}

BOOL CReader_TextEdit::OnEraseBkgnd(HDC) { return TRUE; }

HBRUSH CReader_TextEdit::CtlColor(HDC dc, UINT) {
  ::SetTextColor(dc, text_colour_);
  return brush_;
}

void CReader_TextEdit::OnSetFocus(FwWnd* old) {
  FwEdit::OnSetFocus(old);
  if (!hint_.IsEmpty() && WindowText() == hint_) ::SetWindowTextW(m_hWnd, u"");
}

void CReader_TextEdit::OnKillFocus(FwWnd* next) {
  FwEdit::OnKillFocus(next);
  if (!hint_.IsEmpty() && WindowText().IsEmpty())
    ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(hint_));
}

BOOL CReader_TextEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) OnTextChanged();
  return FwEdit::OnChildNotify(message, wParam, lParam, result);
}

void CReader_TextEdit::OnTextChanged() {
  if (m_nMaxLength > 0) {
    const CKL_WideString text = WindowText();
    if (text.GetLength() > m_nMaxLength) {
      // The whole text, from the start to the end of the last line.
      const int last = GetLineCount() - 1;
      SetSel(0, LineIndex(last) + LineLength(LineIndex(last)));
      ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
      const CKL_WideString kept = text.Left(m_nMaxLength);
      ReplaceSel(static_cast<const char16_t*>(kept));
    }
  }
  if (m_nMaxLines >= 2) {
    const bool has_bar = (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VSCROLL) != 0;
    const int lines = GetLineCount();
    if (lines > m_nMaxLines && !has_bar)
      ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    else if (lines <= m_nMaxLines && has_bar)
      ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
  }
}

// ---- CReader_HintEdit --------------------------------------------------------

void CReader_HintEdit::SetColors(COLORREF typed, COLORREF hint, int typed_now) {
  typed_colour_ = typed;
  hint_colour_ = hint;
  text_colour_ = typed_now ? typed : hint;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

CKL_WideString CReader_HintEdit::GetText() const {
  CKL_WideString text = WindowText();
  text.TrimLeft();
  text.TrimRight();
  if (!hint_.IsEmpty() && text == hint_) return CKL_WideString();
  return text;
}

void CReader_HintEdit::OnSetFocus(FwWnd* old) {
  FwEdit::OnSetFocus(old);
  if (!hint_.IsEmpty() && WindowText() == hint_) {
    text_colour_ = typed_colour_;
    ::SetWindowTextW(m_hWnd, u"");
  }
}

void CReader_HintEdit::OnKillFocus(FwWnd* next) {
  FwEdit::OnKillFocus(next);
  if (!hint_.IsEmpty() && WindowText().IsEmpty()) {
    text_colour_ = hint_colour_;
    ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(hint_));
  }
}

// ---- CReader_ColorEdit -------------------------------------------------------

CReader_ColorEdit::CReader_ColorEdit()
    : brush_(::CreateSolidBrush(Reader_GetRuntimeState().clrTextViewBack)),
      background_(Reader_GetRuntimeState().clrTextViewBack) {}

CReader_ColorEdit::~CReader_ColorEdit() {
  if (brush_) ::DeleteObject(brush_);
}

void CReader_ColorEdit::SetBrush(HBRUSH brush) {
  if (brush_ && brush_ != brush) ::DeleteObject(brush_);
  brush_ = brush;
}

HBRUSH CReader_ColorEdit::CtlColor(HDC dc, UINT) {
  ::SetBkColor(dc, background_);
  ::SetTextColor(dc, store_edits::kGreyText);
  return brush_;
}
