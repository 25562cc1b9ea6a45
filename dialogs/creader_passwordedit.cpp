#include "dialogs/creader_passwordedit.h"

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/reader_editmenu.h"
#include "platform/win/win.h"

const FwRuntimeClass CReader_PasswordEdit::kClass =
    FwRuntimeClassOf<CReader_PasswordEdit, FwEdit>("CReader_PasswordEdit");

CReader_PasswordEdit::CReader_PasswordEdit() {
  const char16_t mask[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0};
  placeholder = CKL_WideString(mask);
}

CKL_WideString CReader_PasswordEdit::GetText() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    const CKL_WideString text = Reader_GetEditWindowText(m_hWnd);
    if (!(text == placeholder)) storedText = text;
  }
  return storedText;
}

void CReader_PasswordEdit::PreSubclassWindow() {
  if (!storedText.IsEmpty()) ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(placeholder));
}

void CReader_PasswordEdit::GuardedPaste() {
  CReader_SystemHandle* handle = app ? Reader_GetSystemHandle(app) : nullptr;
  if (!handle) return;
  const CKL_WideString text = handle->GetClipboardText(m_hWnd);
  if (text.IsEmpty()) return;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] > 127) return;
  FwEdit::WindowProc(WM_PASTE, 0, 0);
}

void CReader_PasswordEdit::ShowContextMenu(LPARAM screen_point) {
  const bool read_only = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & ES_READONLY) != 0;
  // Delete follows the undo state, not the selection.
  const bool can_undo = ::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0) != 0;
  const Reader_EditMenuItem items[] = {
      {"Delete", kReaderEditDelete, can_undo && !read_only},
      {"Paste", kReaderEditPaste, !read_only && Reader_ClipboardHasText()},
  };
  switch (Reader_TrackEditMenu(m_hWnd, app, screen_point, items, 2)) {
    case kReaderEditPaste:
      GuardedPaste();
      break;
    case kReaderEditDelete:
      ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
      break;
    case kReaderEditUndo:
      ::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
      break;
    default:
      break;
  }
}

LRESULT CReader_PasswordEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = FwEdit::WindowProc(message, wParam, lParam);
      if (Reader_GetEditWindowText(m_hWnd) == placeholder) ::SetWindowTextW(m_hWnd, u"");
      return result;
    }
    case WM_CHAR:
      if (!Reader_IsControlDown()) break;
      if (wParam == 1) {
        ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
      } else if (wParam == 22) {
        GuardedPaste();
      } else if (wParam == 26) {
        ::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
      }
      return 0;
    case WM_CONTEXTMENU:
      ShowContextMenu(lParam);
      return 0;
    default:
      break;
  }
  return FwEdit::WindowProc(message, wParam, lParam);
}
