#include "shell/view/creader_textviewedit.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/view/creader_textviewer.h"

const FwRuntimeClass CReader_TextViewEdit::kClass =
    FwRuntimeClassOf<CReader_TextViewEdit, FwEdit>("CReader_TextViewEdit");

namespace textviewedit {

constexpr DWORD kEditStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_NOHIDESEL | ES_READONLY;
// The document's permission to extract (and so copy) its text.
constexpr uint32_t kCopyPermission = 0x10;
constexpr uint32_t kExclamationIcon = 0x30;

bool IsBlank(char16_t c) { return c == u' '; }

}  // namespace textviewedit

CReader_TextViewEdit::CReader_TextViewEdit()
    : background_(CreateSolidBrush(Reader_GetRuntimeState().clrTextViewBack)) {}

CReader_TextViewEdit::~CReader_TextViewEdit() {
  if (background_) DeleteObject(background_);
}

BOOL CReader_TextViewEdit::CreateEdit(CReader_TextViewer* viewer, const RECT& rect) {
  viewer_ = viewer;
  if (!Create(textviewedit::kEditStyle, rect, viewer, kEditId)) return FALSE;
  SendMessageW(m_hWnd, EM_SETREADONLY, TRUE, 0);
  return TRUE;
}

int CReader_TextViewEdit::OnCreate(CREATESTRUCTW* cs) {
  if (FwEdit::OnCreate(cs) == -1) return -1;
  SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(Reader_GetRuntimeState().hTextViewFont),
               FALSE);
  return 0;
}

void CReader_TextViewEdit::SetBackground(COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  if (background_) DeleteObject(background_);
  background_ = brush;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

HBRUSH CReader_TextViewEdit::CtlColor(HDC dc, UINT /*ctl_type*/) {
  const CReader_RuntimeState& state = Reader_GetRuntimeState();
  SetTextColor(dc, state.clrTextViewText);
  SetBkColor(dc, state.clrTextViewBack);
  return background_;
}

CKL_WideString CReader_TextViewEdit::GetText() const {
  return m_hWnd ? FwGetWindowText(m_hWnd) : CKL_WideString();
}

// ---------------------------------------------------------------------------
// Input.

bool CReader_TextViewEdit::CanCopyText() const {
  CPDFView* view = viewer_ ? viewer_->GetView() : nullptr;
  CPDFDoc* doc = view ? view->GetPDFDoc() : nullptr;
  if (!doc || !doc->GetReaderDocument()) return true;
  return (doc->GetPDFDoc().GetPermissions() & textviewedit::kCopyPermission) != 0;
}

BOOL CReader_TextViewEdit::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && (msg->wParam == 'C' || msg->wParam == 'c') &&
      GetKeyState(VK_CONTROL) < 0 && !CanCopyText())
    return TRUE;
  return FwEdit::PreTranslateMessage(msg);
}

void CReader_TextViewEdit::OnContextMenu(FwWnd* /*wnd*/, POINT screen) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(kMenuId));
  if (!menu) return;
  if (HMENU popup = GetSubMenu(menu, 0)) {
    Reader_TranslateMenu(module, menu, MAKEINTRESOURCEW(kMenuId));
    FwFrameWnd* main = Reader_GetMainFrame();
    HWND target = main && main->m_hWnd ? main->m_hWnd : m_hWnd;
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, target, nullptr);
  }
  DestroyMenu(menu);
}

BOOL CReader_TextViewEdit::OnMouseWheel(UINT flags, short delta, POINT screen) {
  if (viewer_ && viewer_->m_hWnd)
    SendMessageW(viewer_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)),
                 MAKELPARAM(screen.x, screen.y));
  return FwEdit::OnMouseWheel(flags, delta, screen);
}

void CReader_TextViewEdit::OnLButtonDown(UINT flags, POINT point) {
  FwEdit::OnLButtonDown(flags, point);
  HideCaret(m_hWnd);
}

void CReader_TextViewEdit::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (CPDFView* view = viewer_ ? viewer_->GetView() : nullptr) view->TranslateViewKey(vk);
  FwEdit::OnKeyDown(vk, repeat, flags);
}

void CReader_TextViewEdit::OnSysKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (CPDFView* view = viewer_ ? viewer_->GetView() : nullptr) view->TranslateViewKey(vk);
  FwEdit::OnSysKeyDown(vk, repeat, flags);
}

// ---------------------------------------------------------------------------
// Find.

CKL_WideString CReader_TextViewEdit::GetFindDefault() const {
  int start = 0;
  int end = 0;
  if (m_hWnd) GetSel(start, end);
  if (end > start) {
    CKL_WideString text = GetText();
    if (end <= text.GetLength()) return text.Mid(start, end - start);
  }
  return Reader_GetPreferences().FindInfo.find_text;
}

DWORD CReader_TextViewEdit::GetFindFlags() const {
  const CReader_TextSearchOptions& find = Reader_GetPreferences().FindInfo;
  DWORD flags = 0;
  if (find.bMatchCase) flags |= FR_MATCHCASE;
  if (find.bMatchWholeWord) flags |= FR_WHOLEWORD;
  if (find.bSearchDown) flags |= FR_DOWN;
  return flags;
}

LRESULT CReader_TextViewEdit::OnFindMessage(WPARAM /*wParam*/, LPARAM lParam) {
  const auto* record = reinterpret_cast<const FINDREPLACEW*>(lParam);
  if (!record) return 0;
  CReader_TextSearchOptions& find = Reader_GetPreferences().FindInfo;
  find.bMatchWholeWord = (record->Flags & FR_WHOLEWORD) ? 1 : 0;
  find.bMatchCase = (record->Flags & FR_MATCHCASE) ? 1 : 0;
  find.bSearchDown = (record->Flags & FR_DOWN) ? 1 : 0;
  find.find_text = CKL_WideString(record->lpstrFindWhat ? record->lpstrFindWhat : u"");
  if ((record->Flags & FR_DIALOGTERM) || !(record->Flags & FR_FINDNEXT)) return 0;
  FindNext(find.find_text, find.bSearchDown != 0, find.bMatchCase != 0, find.bMatchWholeWord != 0);
  return 0;
}

bool CReader_TextViewEdit::IsWholeWord(const CKL_WideString& text, int32_t start, int32_t length) {
  const int32_t size = text.GetLength();
  if (length <= 0 || start < 0 || start + length > size) return false;
  const char16_t first = text[start];
  const char16_t last = text[start + length - 1];
  const bool starts = start == 0 || textviewedit::IsBlank(text[start - 1]) ||
                      text[start - 1] == u'\n' || textviewedit::IsBlank(first);
  // The end of the text ends a word as a line end does.
  const int32_t after = start + length;
  const bool ends = after == size || textviewedit::IsBlank(text[after]) || text[after] == u'\r' ||
                    textviewedit::IsBlank(last);
  return starts && ends;
}

bool CReader_TextViewEdit::FindNext(const CKL_WideString& text, bool down, bool match_case,
                                    bool whole_word) {
  search_started_ = 1;
  if (!m_hWnd) return false;
  int start = 0;
  int end = 0;
  GetSel(start, end);
  CKL_WideString content = GetText();
  CKL_WideString wanted = text;
  if (!match_case) {
    content.MakeLower();
    wanted.MakeLower();
  }
  const int length = wanted.GetLength();
  auto accepted = [&](int at) { return !whole_word || IsWholeWord(content, at, length); };
  int found = -1;
  if (length > 0) {
    if (down) {
      for (int at = content.Find(wanted, end); at >= 0; at = content.Find(wanted, at + 1)) {
        if (accepted(at)) {
          found = at;
          break;
        }
      }
    } else {
      for (int at = content.Find(wanted, 0); at >= 0 && at < start;
           at = content.Find(wanted, at + 1)) {
        if (accepted(at)) found = at;
      }
    }
  }
  if (found >= 0) {
    SetSel(found, found + length);
    SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
    return true;
  }
  CKL_WideString message;
  Reader_LoadString(message, kNotFoundStringId);
  message += u" '";
  message += wanted;
  message += u"'. ";
  CKL_WideString title;
  Reader_GetProductName(title);
  CReader_App* app = Reader_GetApp();
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
    ui->MessageBox(message, textviewedit::kExclamationIcon, title, nullptr, 0, nullptr);
  return false;
}
