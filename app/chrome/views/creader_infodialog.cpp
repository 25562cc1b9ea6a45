#include "app/chrome/views/creader_infodialog.h"

#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace infodialog {

constexpr int kHelpCursorId = 106;
constexpr int kMargin = 6;
constexpr int kGap = 6;
constexpr int kEmptyLineAdvance = 6;
constexpr int kLabelFontHeight = 13;

SIZE Extent(HDC dc, const std::u16string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

}  // namespace infodialog

// --- Tab buttons --------------------------------------------------------------

CReader_InfoTabButton::CReader_InfoTabButton(int index, UINT bitmap_id)
    : index_(index), bitmap_id_(bitmap_id) {}

CReader_InfoTabButton::~CReader_InfoTabButton() {
  if (bitmap_) DeleteObject(bitmap_);
  if (cursor_) DestroyCursor(cursor_);
}

void CReader_InfoTabButton::LoadHandCursor() {
  char16_t folder[MAX_PATH] = {};
  if (!GetWindowsDirectoryW(folder, MAX_PATH)) return;
  std::u16string path = folder;
  path += u"\\winhlp32.exe";
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return;
  if (HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(infodialog::kHelpCursorId)))
    cursor_ = CopyIcon(cursor);
  FreeLibrary(module);
}

void CReader_InfoTabButton::PreSubclassWindow() {
  ModifyStyle(0, SS_NOTIFY);
  LoadHandCursor();
  if (!bitmap_) bitmap_ = LoadBitmapW(FwGetResourceHandle(), MAKEINTRESOURCEW(bitmap_id_));
  FwStatic::PreSubclassWindow();
}

CReader_InfoDialog* CReader_InfoTabButton::Dialog() const {
  return dynamic_cast<CReader_InfoDialog*>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CReader_InfoTabButton::FitToBitmap() {
  BITMAP info{};
  if (!bitmap_ || !GetObjectW(bitmap_, sizeof info, &info)) return;
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  if (r.right - r.left == info.bmWidth && r.bottom - r.top == info.bmHeight) return;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_InfoTabButton::DrawBitmap(HDC dc) {
  if (!dc || !bitmap_) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap_);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, client.right, client.bottom,
             SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void CReader_InfoTabButton::OnMouseMove(UINT flags, POINT point) {
  if (!tracking_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    if (::TrackMouseEvent(&track)) tracking_ = 1;
  }
  hover_ = 1;
  FitToBitmap();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  FwStatic::OnMouseMove(flags, point);
}

BOOL CReader_InfoTabButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSELEAVE) {
    tracking_ = 0;
    hover_ = 0;
    if (selected_) {
      HDC dc = ::GetDC(m_hWnd);
      DrawBitmap(dc);
      ::ReleaseDC(m_hWnd, dc);
    } else {
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    *result = 0;
    return TRUE;
  }
  return FwStatic::OnMessage(message, wParam, lParam, result);
}

BOOL CReader_InfoTabButton::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (cursor_) {
    ::SetCursor(cursor_);
    return TRUE;
  }
  return FwStatic::OnSetCursor(wnd, hit_test, message);
}

void CReader_InfoTabButton::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (hover_ || selected_) {
    FitToBitmap();
    DrawBitmap(dc);
  } else if (HWND background = ::GetDlgItem(::GetParent(m_hWnd), kInfoBackgroundId)) {
    // The background picture under the button shows through. The picture's
    // own painting leaves out this window, so its part is copied here too.
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    MapWindowPoints(nullptr, background, reinterpret_cast<POINT*>(&r), 2);
    ::InvalidateRect(background, &r, TRUE);
    HBITMAP picture =
        reinterpret_cast<HBITMAP>(::SendMessageW(background, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    RECT area{};
    ::GetClientRect(background, &area);
    if (picture && GetObjectW(picture, sizeof info, &info) && area.right > 0 && area.bottom > 0) {
      // The picture is stretched over its control: take the same part.
      if (HDC memory = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(memory, picture);
        const auto sx = [&](LONG v) { return static_cast<int>(v * info.bmWidth / area.right); };
        const auto sy = [&](LONG v) { return static_cast<int>(v * info.bmHeight / area.bottom); };
        StretchBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, memory, sx(r.left), sy(r.top),
                   sx(r.right) - sx(r.left), sy(r.bottom) - sy(r.top), SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
      }
    }
  }
  EndPaint(m_hWnd, &paint);
}

HBRUSH CReader_InfoTabButton::CtlColor(HDC dc, UINT ctl_type) {
  (void)ctl_type;
  if (tracking_ || selected_) DrawBitmap(dc);
  SetBkMode(dc, TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CReader_InfoTabButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
    if (CReader_InfoDialog* dialog = Dialog()) {
      dialog->SelectTab(index_);
      dialog->UnselectTabs();
    }
    selected_ = 1;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
  }
  return FwStatic::OnChildNotify(message, wParam, lParam, result);
}

// --- Text panel ---------------------------------------------------------------

void CReader_InfoText::SetText(const std::u16string& text, bool heading) {
  text_ = text;
  heading_ = heading;
}

BOOL CReader_InfoText::OnEraseBkgnd(HDC dc) {
  (void)dc;
  return TRUE;
}

void CReader_InfoText::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  DrawLines(dc, text_, infodialog::kMargin, infodialog::kGap, heading_);
  if (old) SelectObject(dc, old);
  EndPaint(m_hWnd, &paint);
}

int CReader_InfoText::DrawLines(HDC dc, const std::u16string& text, int x, int gap, bool heading) {
  HFONT bold = CreateFontW(infodialog::kLabelFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET,
                           0, 0, DEFAULT_QUALITY, 0, u"Tahoma");
  int y = 0;
  int drawn = 0;  // lines with text so far: the heading is the first two
  size_t start = 0;
  for (size_t end = text.find(u'\r'); end != std::u16string::npos;
       start = end + 1, end = text.find(u'\r', start)) {
    // The carriage return ends the line; it is not drawn.
    const std::u16string line = text.substr(start, end - start);
    if (line.empty()) {
      y += infodialog::kEmptyLineAdvance;
      continue;
    }
    const int line_number = drawn++;
    const SIZE whole = infodialog::Extent(dc, line);
    std::u16string label, rest;
    if (heading && line_number < 2) {
      label = line;
    } else if (const size_t colon = line.find(u':'); colon != std::u16string::npos) {
      label = line.substr(0, colon + 1);
      rest = line.substr(colon + 1);
    } else {
      rest = line;
    }
    int label_width = 0;
    if (label.size() > 1 && bold) {
      HGDIOBJ old = SelectObject(dc, bold);
      const SIZE size = infodialog::Extent(dc, label);
      RECT r{x, y, x + size.cx, y + size.cy};
      DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, 0);
      SelectObject(dc, old);
      y += size.cy > whole.cy ? size.cy - whole.cy : whole.cy - size.cy;
      label_width = size.cx;
    }
    if (!rest.empty()) {
      RECT r{x + label_width, y, x + whole.cx, y + whole.cy};
      DrawTextW(dc, rest.c_str(), static_cast<int>(rest.size()), &r, 0);
    }
    y += whole.cy + gap;
  }
  if (bold) DeleteObject(bold);
  return y;
}

// --- The dialog -----------------------------------------------------------------

CReader_InfoDialog::CReader_InfoDialog(FwWnd* parent) : FwDialog(kInfoDialogId, parent) {}

CReader_InfoDialog::~CReader_InfoDialog() = default;

CReader_InfoTabButton* CReader_InfoDialog::GetTab(int index) const {
  return index >= 0 && index < kInfoTabCount ? tabs_[index].get() : nullptr;
}

BOOL CReader_InfoDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  for (int i = 0; i < kInfoTabCount; ++i) {
    tabs_[i] = std::make_unique<CReader_InfoTabButton>(i, kInfoFirstTabBitmap + i);
    tabs_[i]->SubclassDlgItem(kInfoFirstTabId + i, this);
  }
  text_ = std::make_unique<CReader_InfoText>();
  text_->SubclassDlgItem(kInfoTextId, this);
  tabs_[0]->SetSelected(1);
  SelectTab(0);
  return TRUE;
}

BOOL CReader_InfoDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_QUERYDRAGICON) {
    *result = 0;
    return TRUE;
  }
  return FwDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CReader_InfoDialog::SelectTab(int index) {
  if (HWND background = ::GetDlgItem(m_hWnd, kInfoBackgroundId))
    ::InvalidateRect(background, nullptr, TRUE);
  if (text_ && text_->m_hWnd) {
    text_->SetText(TabText(index), index == 0);
    ::InvalidateRect(text_->m_hWnd, nullptr, TRUE);
  }
  return 1;
}

void CReader_InfoDialog::UnselectTabs() {
  for (auto& tab : tabs_) {
    if (!tab) continue;
    tab->SetSelected(0);
    if (tab->m_hWnd) ::InvalidateRect(tab->m_hWnd, nullptr, TRUE);
  }
}
