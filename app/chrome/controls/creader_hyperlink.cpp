#include "app/chrome/controls/creader_hyperlink.h"

#include "app/chrome/controls/reader_shellopen.h"
#include "app/chrome/reader_messagebox.h"
#include "app/core/config/reader_language.h"
#include "base/ckl_bytestring.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/shell/mapi_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace hyperlink {

constexpr UINT_PTR kToolId = 1;
constexpr UINT kMailLoadFailed = 61840;
constexpr UINT kMailSendFailed = 61842;
constexpr int kHelpCursorId = 106;

struct ErrorRow {
  int code;
  const char16_t* reason;
};

constexpr ErrorRow kErrors[] = {
    {0, u"The operating system is out\nof memory or resources."},
    {2, u"The specified file was not found."},
    {3, u"The specified path was not found."},
    {5, u"The operating system denied\naccess to the specified file."},
    {8, u"There was not enough memory to complete the operation."},
    {11, u"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, u"A sharing violation occurred. "},
    {27, u"The filename association is\nincomplete or invalid."},
    {28, u"The DDE transaction could not\nbe completed because the request timed out."},
    {29, u"The DDE transaction failed."},
    {30,
     u"The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
     u"processed."},
    {31, u"There is no application associated\nwith the given filename extension."},
    {32, u"The specified dynamic-link library was not found."},
};

using SendMailProc = ULONG (*)(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG);

}  // namespace hyperlink

CReader_HyperLink::CReader_HyperLink()
    : link_colour_(RGB(0, 0, 238)),
      visited_colour_(RGB(85, 26, 139)),
      hover_colour_(GetSysColor(COLOR_HIGHLIGHT)) {}

CReader_HyperLink::~CReader_HyperLink() {
  link_font_.DeleteObject();
  if (cursor_) DestroyCursor(cursor_);
}

void CReader_HyperLink::SetURL(const CKL_WideString& url, int32_t mail) {
  target_ = url;
  mail_ = mail;
  if (!m_hWnd) return;
  PositionWindow();
  if (tooltip_.m_hWnd) tooltip_.UpdateTipText(target_, this, hyperlink::kToolId);
}

CKL_WideString CReader_HyperLink::GetURL() const { return target_; }

void CReader_HyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover) {
  link_colour_ = link;
  visited_colour_ = visited;
  hover_colour_ = hover == 0xFFFFFFFF ? GetSysColor(COLOR_HIGHLIGHT) : hover;
  if (m_hWnd) Invalidate(TRUE);
}

COLORREF CReader_HyperLink::GetLinkColour() const { return link_colour_; }
COLORREF CReader_HyperLink::GetVisitedColour() const { return visited_colour_; }
COLORREF CReader_HyperLink::GetHoverColour() const { return hover_colour_; }

void CReader_HyperLink::SetVisited(int32_t visited) {
  visited_ = visited;
  if (m_hWnd) Invalidate(TRUE);
}

int32_t CReader_HyperLink::GetVisited() const { return visited_; }

void CReader_HyperLink::SetLinkCursor(HCURSOR cursor) {
  cursor_ = cursor;
  if (!cursor_) SetDefaultCursor();
}

HCURSOR CReader_HyperLink::GetLinkCursor() const { return cursor_; }

void CReader_HyperLink::SetUnderline(int32_t underline) {
  underline_ = underline;
  if (!m_hWnd) return;
  ApplyFont();
  Invalidate(TRUE);
}

int32_t CReader_HyperLink::GetUnderline() const { return underline_; }

void CReader_HyperLink::SetAutoSize(int32_t auto_size) {
  adjust_to_fit_ = auto_size;
  if (m_hWnd) PositionWindow();
}

int32_t CReader_HyperLink::GetAutoSize() const { return adjust_to_fit_; }

CKL_WideString CReader_HyperLink::ErrorText(int error) {
  CKL_WideString text = u"Unable to open hyperlink:\n\n";
  for (const hyperlink::ErrorRow& row : hyperlink::kErrors) {
    if (row.code == error) {
      text += row.reason;
      return text;
    }
  }
  CKL_WideString reason;
  reason.Format(u"Unknown Error (%d) occurred.", error);
  text += reason;
  return text;
}

void CReader_HyperLink::ReportError(int error) {
  // The UI manager shows a box with these flags as the program's own box,
  // under the program's name.
  Reader_OwnMessageBox(nullptr, ErrorText(error), MB_ICONEXCLAMATION);
}

void CReader_HyperLink::PositionWindow() {
  if (!m_hWnd || !adjust_to_fit_) return;
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  if (HWND parent = ::GetParent(m_hWnd))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  const CKL_WideString text = FwGetWindowText(m_hWnd);
  SIZE extent{};
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = link_font_.m_hObject ? SelectObject(dc, link_font_.m_hObject) : nullptr;
  GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
  if (old) SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);

  const DWORD style = GetStyle();
  if (style & SS_CENTERIMAGE) {
    const LONG spare = (rect.bottom - rect.top - extent.cy) / 2;
    rect.top += spare;
    rect.bottom -= spare;
  } else {
    rect.bottom = rect.top + extent.cy;
  }
  const DWORD alignment = style & SS_TYPEMASK;
  if (alignment == SS_CENTER) {
    const LONG spare = (rect.right - rect.left - extent.cx) / 2;
    rect.left += spare;
    rect.right -= spare;
  } else if (alignment == SS_RIGHT) {
    rect.left = rect.right - extent.cx;
  } else {
    rect.right = rect.left + extent.cx;
  }
  ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER);
}

void CReader_HyperLink::SetDefaultCursor() {
  if (cursor_) return;
  char16_t folder[MAX_PATH] = {};
  GetWindowsDirectoryW(folder, MAX_PATH);
  CKL_WideString path = folder;
  path += u"\\winhlp32.exe";
  HMODULE module = LoadLibraryW(path);
  if (!module) return;
  if (HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(hyperlink::kHelpCursorId)))
    cursor_ = CopyIcon(cursor);
  FreeLibrary(module);
}

BOOL CReader_HyperLink::PreTranslateMessage(MSG* msg) {
  if (tooltip_.m_hWnd) tooltip_.RelayEvent(msg);
  return FwStatic::PreTranslateMessage(msg);
}

void CReader_HyperLink::ApplyFont() {
  LOGFONTW font{};
  HFONT current = GetFont();
  if (!current || !GetObjectW(current, sizeof(font), &font))
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  font.lfUnderline = underline_ ? 1 : 0;
  // The control is switched to the new font before the old one goes.
  FwFont replacement;
  replacement.CreateFontIndirect(&font);
  SetFont(static_cast<HFONT>(replacement.m_hObject), TRUE);
  link_font_.DeleteObject();
  link_font_.Attach(replacement.Detach());
}

void CReader_HyperLink::PreSubclassWindow() {
  ModifyStyle(0, SS_NOTIFY);
  const CKL_WideString text = FwGetWindowText(m_hWnd);
  if (target_.IsEmpty()) target_ = text;
  if (text.IsEmpty()) SetWindowTextW(target_);
  ApplyFont();
  PositionWindow();
  SetDefaultCursor();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (tooltip_.Create(this)) tooltip_.AddTool(this, target_, &client, hyperlink::kToolId);
  FwStatic::PreSubclassWindow();
}

HBRUSH CReader_HyperLink::CtlColor(HDC dc, UINT) {
  SetTextColor(dc, over_link_ ? hover_colour_ : visited_ ? visited_colour_ : link_colour_);
  SetBkMode(dc, TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CReader_HyperLink::Redraw() {
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CReader_HyperLink::OnMouseMove(UINT flags, POINT point) {
  FwStatic::OnMouseMove(flags, point);
  if (over_link_) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (PtInRect(&client, point)) return;
    over_link_ = 0;
    ReleaseCapture();
    Redraw();
  } else {
    over_link_ = 1;
    Redraw();
    ::SetCapture(m_hWnd);
  }
}

BOOL CReader_HyperLink::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (cursor_) {
    ::SetCursor(cursor_);
    return TRUE;
  }
  return FwStatic::OnSetCursor(wnd, hit_test, message);
}

BOOL CReader_HyperLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
    OnClicked();
    return TRUE;
  }
  return FwStatic::OnChildNotify(message, wParam, lParam, result);
}

void CReader_HyperLink::OnClicked() {
  if (mail_) {
    SendMail();
    return;
  }
  const intptr_t result = Reader_ShellOpen(nullptr, target_, SW_SHOW, FALSE);
  visited_ = result > 32 ? 1 : 0;
  if (result > 32) {
    SetVisited(1);
  } else {
    MessageBeep(MB_ICONWARNING);
    ReportError(static_cast<int>(result));
  }
}

void CReader_HyperLink::SendMail() {
  HCURSOR old_cursor = ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  HMODULE library = LoadLibraryW(u"MAPI32.DLL");
  if (!library) {
    ::SetCursor(old_cursor);
    FwMessageBox(FwLoadString(hyperlink::kMailLoadFailed), MB_ICONINFORMATION);
    return;
  }
  auto send = reinterpret_cast<hyperlink::SendMailProc>(GetProcAddress(library, "MAPISendMail"));
  if (!send) {
    FreeLibrary(library);
    ::SetCursor(old_cursor);
    return;
  }
  CKL_ByteString address = CKL_ByteString::FromUnicode(target_);
  MapiRecipDesc recipient{};
  recipient.ulRecipClass = MAPI_TO;
  recipient.lpszAddress = const_cast<LPSTR>(static_cast<const char*>(address));
  MapiMessage message{};
  message.nRecipCount = 1;
  message.lpRecips = &recipient;

  FwApp* app = FwGetApp();
  if (app) app->EnableModeless(FALSE);
  HWND top_level = nullptr;
  FwWnd* owner = FwWnd::GetSafeOwner(nullptr, &top_level);
  HWND owner_hwnd = owner ? owner->m_hWnd : nullptr;
  if (owner_hwnd) ::SetCapture(owner_hwnd);
  ::SetFocus(nullptr);
  const ULONG status =
      send(0, reinterpret_cast<ULONG_PTR>(owner_hwnd), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
  ReleaseCapture();
  if (owner_hwnd) {
    ::EnableWindow(owner_hwnd, TRUE);
    SetActiveWindow(owner_hwnd);
    ::SetFocus(owner_hwnd);
  }
  if (top_level) ::EnableWindow(top_level, TRUE);
  if (app) app->EnableModeless(TRUE);
  ::SetCursor(old_cursor);

  if (status != SUCCESS_SUCCESS && status != MAPI_USER_ABORT && status != MAPI_E_LOGIN_FAILURE) {
    CKL_WideString text;
    Reader_LoadString(text, hyperlink::kMailSendFailed);
    if (text.IsEmpty()) text = FwLoadString(hyperlink::kMailSendFailed);
    Reader_OwnMessageBox(nullptr, text, MB_ICONINFORMATION);
  }
  FreeLibrary(library);
}
