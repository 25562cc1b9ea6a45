#include "app/chrome/bars/creader_hintlabel.h"

#include <string>

#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

void CReader_HintLabel::SetText(const CKL_WideString& text) {
  m_strText = text;
  // The static control's own procedure would draw the text at once in its
  // plain form; the window's default procedure only keeps it.
  ::DefWindowProcW(m_hWnd, WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(m_strText)));
}

void CReader_HintLabel::OnPaint() {
  auto* style = FwDynamicDowncast<CDefaultStyle>(KitVisualManager::GetInstance());
  if (!style) {
    KitStatic::OnPaint();
    return;
  }
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  style->OnDrawHintWindow(dc, this,
                          std::u16string(static_cast<const char16_t*>(m_strText),
                                         static_cast<size_t>(m_strText.GetLength())));
  EndPaint(m_hWnd, &ps);
}
