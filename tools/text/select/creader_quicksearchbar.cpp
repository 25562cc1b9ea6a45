#include "tools/text/select/creader_quicksearchbar.h"

#include <algorithm>
#include <memory>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "tools/text/select/creader_internetsearch.h"

namespace quicksearchbar {

constexpr const char16_t* kBarClass = u"KelstQuickSearchBar";
constexpr uint32_t kImageSearch = 5069;
constexpr uint32_t kImagePreferences = 5070;
constexpr uint32_t kImagePressed = 5073;
constexpr uint32_t kImageHot = 5074;
constexpr uint32_t kPreferencesTitle = 10019;

bool RegisterBarClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_APPSTARTING);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  window_class.lpszClassName = kBarClass;
  registered = RegisterClassExW(&window_class) != 0;
  return registered;
}

}  // namespace quicksearchbar

using namespace quicksearchbar;

CReader_QuickSearchToolBar::~CReader_QuickSearchToolBar() {
  if (tooltip_ && IsWindow(tooltip_)) ::DestroyWindow(tooltip_);
}

bool CReader_QuickSearchToolBar::Create(HWND bar) {
  CReader_ResourcePack* pack = search_ ? search_->GetPack() : nullptr;
  if (!pack || !FwRegisterControlBarClass()) return false;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(kToolbarId), RT_TOOLBAR);
  const auto* bytes =
      found ? static_cast<const uint8_t*>(pack->LockResource(pack->LoadResource(found))) : nullptr;
  plat::ToolbarTemplate parsed;
  if (!bytes ||
      !plat::ParseToolbar(plat::ResourceBytes(bytes, pack->SizeofResource(found)), &parsed))
    return false;
  commands_ = parsed.ids;
  m_dwStyle = CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS;
  RECT client{};
  ::GetClientRect(bar, &client);
  // Moved up and left by 2 and grown by 2, its border hides under the
  // pop-up's top and left edges.
  const RECT rect{-2, -2, client.right, client.bottom};
  if (!CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE, rect, bar, kControlId))
    return false;
  AddTooltips();
  return true;
}

RECT CReader_QuickSearchToolBar::ButtonRect(int32_t index) const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  const LONG left = 2 + index * kButtonWidth;
  return RECT{left, 2, left + kButtonWidth, std::max<LONG>(client.bottom - 2, 2)};
}

int32_t CReader_QuickSearchToolBar::ButtonAt(POINT point) const {
  for (size_t i = 0; i < commands_.size(); ++i) {
    const RECT cell = ButtonRect(static_cast<int32_t>(i));
    if (commands_[i] && PtInRect(&cell, point)) return static_cast<int32_t>(i);
  }
  return -1;
}

CKL_WideString CReader_QuickSearchToolBar::TooltipText(uint32_t command, bool wide) const {
  CKL_WideString text = search_ ? search_->LoadText(command) : CKL_WideString();
  const int32_t limit = wide ? kMaxTipWide : kMaxTipNarrow;
  // The request's buffer holds the limit with its terminator.
  if (text.GetLength() >= limit) text = text.Left(limit - 1);
  return text;
}

void CReader_QuickSearchToolBar::AddTooltips() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0,
                             m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!tooltip_) return;
  for (size_t i = 0; i < commands_.size(); ++i) {
    if (!commands_[i]) continue;
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = m_hWnd;
    info.uId = commands_[i];
    info.rect = ButtonRect(static_cast<int32_t>(i));
    info.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void CReader_QuickSearchToolBar::DrawPicture(HDC dc, uint32_t id, const RECT& cell, bool stretch) {
  IReader_App* app = search_ ? search_->GetApp() : nullptr;
  CReader_ResourcePack* pack = search_ ? search_->GetPack() : nullptr;
  std::unique_ptr<CKL_Bitmap> picture(app && pack ? app->LoadPackImage(pack, id) : nullptr);
  HBITMAP bitmap = picture ? Reader_CreateDIBSection(picture.get()) : nullptr;
  if (!bitmap) return;
  Reader_PremultiplyAlpha(bitmap, true);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const int width = stretch ? cell.right - cell.left : info.bmWidth;
  const int height = stretch ? cell.bottom - cell.top : info.bmHeight;
  const int left = cell.left + (cell.right - cell.left - width) / 2;
  const int top = cell.top + (cell.bottom - cell.top - height) / 2;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, left, top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, blend);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void CReader_QuickSearchToolBar::Paint(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // Drawn off screen first, so that a repaint never flickers.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (size_t i = 0; i < commands_.size(); ++i) {
    const RECT cell = ButtonRect(static_cast<int32_t>(i));
    if (!commands_[i]) {
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      HGDIOBJ old_pen = SelectObject(memory, pen);
      const int x = (cell.left + cell.right) / 2;
      MoveToEx(memory, x, cell.top + 2, nullptr);
      LineTo(memory, x, cell.bottom - 2);
      SelectObject(memory, old_pen);
      DeleteObject(pen);
      continue;
    }
    const int32_t index = static_cast<int32_t>(i);
    if (index == hot_ && pressed_ != index)
      DrawPicture(memory, kImageHot, cell, true);
    else if (index == pressed_)
      DrawPicture(memory, kImagePressed, cell, true);
    DrawPicture(memory, i == 0 ? kImageSearch : kImagePreferences, cell, false);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

BOOL CReader_QuickSearchToolBar::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam,
                                          LRESULT* result) {
  const POINT point{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(m_hWnd, &paint);
      if (dc) Paint(dc);
      EndPaint(m_hWnd, &paint);
      *result = 0;
      return TRUE;
    }
    case WM_ERASEBKGND:
      *result = 1;
      return TRUE;
    case WM_MOUSEMOVE: {
      if (!tracking_) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE | TME_HOVER;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = HOVER_DEFAULT;
        tracking_ = TrackMouseEvent(&track) != FALSE;
        // Opaque while the pointer is over the buttons.
        Reader_ToggleLayeredWindow(::GetParent(m_hWnd), 1);
      }
      const int32_t hot = ButtonAt(point);
      if (hot != hot_) {
        hot_ = hot;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      *result = 0;
      return TRUE;
    }
    case WM_MOUSELEAVE:
      if (tracking_) Reader_ToggleLayeredWindow(::GetParent(m_hWnd), 0);
      tracking_ = false;
      hot_ = -1;
      pressed_ = -1;
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      *result = 0;
      return TRUE;
    case WM_LBUTTONDOWN:
      pressed_ = ButtonAt(point);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      *result = 0;
      return TRUE;
    case WM_LBUTTONUP: {
      const int32_t released = ButtonAt(point);
      const int32_t pressed = pressed_;
      pressed_ = -1;
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      *result = 0;
      if (released >= 0 && released == pressed)
        ::PostMessageW(::GetParent(m_hWnd), WM_COMMAND, commands_[static_cast<size_t>(released)],
                       reinterpret_cast<LPARAM>(m_hWnd));
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (!header || header->code != TTN_GETDISPINFOW) break;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
      const CKL_WideString text = TooltipText(static_cast<uint32_t>(header->idFrom), true);
      // The record's own buffer holds 80 units; a longer text is pointed at.
      tip_text_.assign(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
      info->lpszText = reinterpret_cast<LPWSTR>(tip_text_.data());
      if (tooltip_)
        ::SetWindowPos(tooltip_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      *result = 0;
      return TRUE;
    }
    default:
      break;
  }
  (void)wparam;
  return FwControlBar::OnWndMsg(message, wparam, lparam, result);
}

CReader_QuickSearchBar::~CReader_QuickSearchBar() {
  if (tool_bar_.m_hWnd && IsWindow(tool_bar_.m_hWnd)) tool_bar_.DestroyWindow();
  if (window_ && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

bool CReader_QuickSearchBar::Create(HWND owner, const CKL_WideString& text) {
  if (!RegisterBarClass()) return false;
  window_ = CreateWindowExW(0, kBarClass, u"Popup", WS_POPUP, 0, 0,
                            CReader_InternetSearch::kBarWidth, CReader_InternetSearch::kBarHeight,
                            owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window_) return false;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  Reader_ToggleLayeredWindow(window_, 0);
  tool_bar_.Create(window_);
  text_ = text;
  return true;
}

void CReader_QuickSearchBar::RunCommand(uint32_t command) {
  if (command == CReader_QuickSearchToolBar::kCommandSearch) {
    // The search hides the bar, which ends this object: the text is copied
    // first.
    const CKL_WideString text = text_;
    if (search_) search_->AcceptText(text);
  } else if (command == CReader_QuickSearchToolBar::kCommandPreferences) {
    IReader_App* app = search_ ? search_->GetApp() : nullptr;
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    if (ui) ui->ShowPreferences(search_->LoadText(kPreferencesTitle));
  }
}

LRESULT CReader_QuickSearchBar::WindowProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  auto* self = reinterpret_cast<CReader_QuickSearchBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == WM_COMMAND && lparam) {
    self->RunCommand(LOWORD(wparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
