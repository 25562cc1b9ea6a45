#include "dialogs/creader_contextedit.h"

#include <string>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/reader_editmenu.h"
#include "platform/win/win.h"

namespace context_edit_detail {

bool IsLowerLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool IsLocalMark(char16_t c) { return c == u'.' || c == u'-' || c == u'_'; }

bool IsValidLocalPart(const std::u16string& local) {
  if (local.size() < 3 || local.size() > 30) return false;
  for (size_t i = 0; i < local.size(); ++i) {
    const char16_t c = local[i];
    if (!IsLowerLetterOrDigit(c) && !IsLocalMark(c)) return false;
    if (IsLocalMark(c) && (i == 0 || i + 1 == local.size() || IsLocalMark(local[i - 1])))
      return false;
  }
  return true;
}

bool IsValidLabel(const std::u16string& label) {
  if (label.empty() || label.size() > 63) return false;
  if (label.front() == u'-' || label.back() == u'-') return false;
  for (size_t i = 0; i < label.size(); ++i) {
    const char16_t c = label[i];
    if (c == u'-') {
      if (label[i - 1] == u'-') return false;
    } else if (!IsLowerLetterOrDigit(c)) {
      return false;
    }
  }
  return true;
}

bool IsValidDomain(const std::u16string& domain) {
  if (domain.size() < 3 || domain.size() > 255) return false;
  const size_t dot = domain.find(u'.');
  if (dot == std::u16string::npos || domain.front() == u'.' || domain.back() == u'.') return false;
  if (domain.find(u"..") != std::u16string::npos) return false;
  size_t start = 0;
  while (start <= domain.size()) {
    size_t end = domain.find(u'.', start);
    if (end == std::u16string::npos) end = domain.size();
    if (!IsValidLabel(domain.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

std::u16string Lower(const CKL_WideString& text) {
  CKL_WideString lower = text;
  lower.MakeLower();
  return std::u16string(static_cast<const char16_t*>(lower),
                        static_cast<size_t>(lower.GetLength()));
}

bool IsWhite(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x0b || c == 0x0c;
}

}  // namespace context_edit_detail

const FwRuntimeClass CReader_ContextEdit::kClass =
    FwRuntimeClassOf<CReader_ContextEdit, FwEdit>("CReader_ContextEdit");

void CReader_ContextEdit::CopySelection() {
  const CKL_WideString selected = Reader_GetEditSelection(m_hWnd);
  if (selected.IsEmpty() || !app) return;
  if (CReader_SystemHandle* handle = Reader_GetSystemHandle(app))
    handle->SetClipboardText(m_hWnd, selected);
}

CKL_WideString CReader_ContextEdit::GetMenuText(const CKL_ByteString& name) const {
  return Reader_GetEditMenuText(app, name);
}

bool CReader_ContextEdit::HasValidEmailList() const {
  std::u16string text = context_edit_detail::Lower(Reader_GetEditWindowText(m_hWnd));
  size_t first = 0;
  while (first < text.size() && context_edit_detail::IsWhite(text[first])) ++first;
  text.erase(0, first);
  if (text.compare(0, 7, u"mailto:") == 0) text.erase(0, 7);
  bool tested = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u';', start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) {
      const std::u16string piece = text.substr(start, end - start);
      if (!Reader_IsValidEmailAddress(
              CKL_WideString(piece.c_str(), static_cast<int>(piece.size()))))
        return false;
      tested = true;
    }
    start = end + 1;
  }
  return tested;
}

void CReader_ContextEdit::ShowContextMenu(LPARAM screen_point) {
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  const bool password = (style & ES_PASSWORD) != 0;
  const bool read_only = (style & ES_READONLY) != 0;
  const bool can_copy = !Reader_GetEditSelection(m_hWnd).IsEmpty() && !password;
  const Reader_EditMenuItem items[] = {
      {"Copy", kReaderEditCopy, can_copy},
      {"Cut", kReaderEditCut, can_copy && !read_only},
      {"Delete", kReaderEditDelete, can_copy && !read_only},
      {"Paste", kReaderEditPaste, !read_only && Reader_ClipboardHasText()},
  };
  switch (Reader_TrackEditMenu(m_hWnd, app, screen_point, items, 4)) {
    case kReaderEditCopy:
      CopySelection();
      break;
    case kReaderEditCut:
      CopySelection();
      ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
      break;
    case kReaderEditDelete:
      ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
      break;
    case kReaderEditPaste:
      ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
      break;
    case kReaderEditUndo:
      ::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
      break;
    default:
      break;
  }
}

LRESULT CReader_ContextEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam == 3 && Reader_IsControlDown()) {
    if (!(::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & ES_PASSWORD)) CopySelection();
    return 0;
  }
  if (message == WM_CONTEXTMENU) {
    ShowContextMenu(lParam);
    return 0;
  }
  return FwEdit::WindowProc(message, wParam, lParam);
}

bool Reader_IsValidEmailAddress(const CKL_WideString& address) {
  const std::u16string text = context_edit_detail::Lower(address);
  const size_t at = text.find(u'@');
  if (at == std::u16string::npos || text.find(u'@', at + 1) != std::u16string::npos) return false;
  if (at == 0 || at + 1 == text.size()) return false;
  return context_edit_detail::IsValidLocalPart(text.substr(0, at)) &&
         context_edit_detail::IsValidDomain(text.substr(at + 1));
}
