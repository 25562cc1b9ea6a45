#include "tools/panels/readingbookmarks/creader_flaticonbutton.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"

namespace flaticonbutton {

void FrameWith(HDC dc, const RECT& rect, int colour_index) {
  HBRUSH brush = ::CreateSolidBrush(::GetSysColor(colour_index));
  ::FrameRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  RECT r{x0, y0, x1, y1};
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// A one-pixel 3-D rectangle: top and left in one colour, bottom and right
// in the other.
void Rect3d(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  Line(dc, r.left, r.top, r.right - 1, r.top + 1, top_left);
  Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, top_left);
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
  Line(dc, r.right - 1, r.top, r.right, r.bottom, bottom_right);
}

}  // namespace flaticonbutton

CReader_FlatIconButton::CReader_FlatIconButton()
    : back_normal_(::GetSysColor(COLOR_BTNFACE)),
      text_normal_(::GetSysColor(COLOR_BTNTEXT)),
      back_hover_(::GetSysColor(COLOR_BTNFACE)),
      text_hover_(::GetSysColor(COLOR_BTNTEXT)) {}

CReader_FlatIconButton::~CReader_FlatIconButton() {
  DropBackgroundCache();
  if (hover_icon_) ::DestroyIcon(hover_icon_);
  if (normal_icon_ && normal_icon_ != hover_icon_) ::DestroyIcon(normal_icon_);
  if (tooltip_ && tooltip_->m_hWnd) tooltip_->DestroyWindow();
}

BOOL CReader_FlatIconButton::Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent,
                                    UINT id) {
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) default_button_ = true;
  style = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
  return FwButton::Create(text, style, rect, parent, id);
}

void CReader_FlatIconButton::PreSubclassWindow() {
  const UINT type = GetButtonStyle();
  if (type == BS_DEFPUSHBUTTON) default_button_ = true;
  SetButtonStyle(BS_OWNERDRAW, FALSE);
}

void CReader_FlatIconButton::SetIcons(HICON hover_icon, HICON normal_icon) {
  if (hover_icon_) ::DestroyIcon(hover_icon_);
  if (normal_icon_ && normal_icon_ != hover_icon_) ::DestroyIcon(normal_icon_);
  hover_icon_ = hover_icon;
  normal_icon_ = normal_icon ? normal_icon : hover_icon;
  icon_width_ = icon_height_ = 0;
  ICONINFO info{};
  if (hover_icon_ && ::GetIconInfo(hover_icon_, &info)) {
    icon_width_ = static_cast<int>(info.xHotspot * 2);
    icon_height_ = static_cast<int>(info.yHotspot * 2);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_FlatIconButton::MakeTooltip() {
  if (tooltip_ || !m_hWnd) return;
  tooltip_ = std::make_unique<FwToolTipCtrl>();
  if (!tooltip_->Create(this)) {
    tooltip_.reset();
    return;
  }
  tooltip_->Activate(FALSE);
}

void CReader_FlatIconButton::SetTooltipText(LPCWSTR text, BOOL activate) {
  if (!text) return;
  MakeTooltip();
  if (!tooltip_) return;
  if (tooltip_->GetToolCount() == 0) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    tooltip_->AddTool(this, text, &client, 1);
  }
  tooltip_->UpdateTipText(text, this, 1);
  tooltip_->Activate(activate);
}

void CReader_FlatIconButton::SetBackgroundNormal(COLORREF colour, BOOL redraw) {
  back_normal_ = colour;
  if (redraw && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_FlatIconButton::SetBackgroundHover(COLORREF colour, BOOL redraw) {
  back_hover_ = colour;
  if (redraw && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CReader_FlatIconButton::PreTranslateMessage(MSG* msg) {
  MakeTooltip();
  if (tooltip_) tooltip_->RelayEvent(msg);
  return FwButton::PreTranslateMessage(msg);
}

LRESULT CReader_FlatIconButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A second press in quick succession is a press of its own, so a double
  // click gives two clicks.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return FwButton::DefWindowProc(message, wParam, lParam);
}

void CReader_FlatIconButton::OnMouseOver(POINT point) {
  if (!flat_) return;
  if (!hover_ && (::GetKeyState(VK_LBUTTON) & 0x8000)) return;
  if (::GetCapture() != m_hWnd && ::GetActiveWindow() &&
      (::GetWindow(m_hWnd, GW_OWNER) || ::GetParent(m_hWnd))) {
    hover_ = true;
    ::SetCapture(m_hWnd);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  if (::WindowFromPoint(screen) != m_hWnd) {
    const bool was = hover_;
    hover_ = false;
    if (was) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (!(::GetKeyState(VK_LBUTTON) & 0x8000)) ::ReleaseCapture();
  }
}

void CReader_FlatIconButton::ClearHover() {
  if (!hover_) return;
  hover_ = false;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_FlatIconButton::DropBackgroundCache() {
  if (cache_dc_) {
    if (cache_old_bitmap_) ::SelectObject(cache_dc_, cache_old_bitmap_);
    ::DeleteDC(cache_dc_);
  }
  if (cache_bitmap_) ::DeleteObject(cache_bitmap_);
  cache_dc_ = nullptr;
  cache_bitmap_ = nullptr;
  cache_old_bitmap_ = nullptr;
  cache_stale_ = true;
}

LRESULT CReader_FlatIconButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const LRESULT result = FwButton::WindowProc(message, wParam, lParam);
      OnMouseOver(point);
      return result;
    }
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS: {
      const LRESULT result = FwButton::WindowProc(message, wParam, lParam);
      ClearHover();
      return result;
    }
    case WM_SETCURSOR:
      if (cursor_) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_SYSCOLORCHANGE:
      DropBackgroundCache();
      break;
    default:
      break;
  }
  return FwButton::WindowProc(message, wParam, lParam);
}

HBRUSH CReader_FlatIconButton::CtlColor(HDC /*dc*/, UINT /*ctl_type*/) {
  return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

void CReader_FlatIconButton::DrawItem(DRAWITEMSTRUCT* item) {
  using namespace flaticonbutton;
  HDC dc = item->hDC;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  const bool focused = (item->itemState & ODS_FOCUS) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  RECT rect = item->rcItem;
  if (!flat_ && (focused || default_button_)) {
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FrameRect(dc, &rect, black);
    ::InflateRect(&rect, -1, -1);
  }
  HBRUSH back = ::CreateSolidBrush(hover_ || pressed ? back_hover_ : back_normal_);
  ::FillRect(dc, &rect, back);
  ::DeleteObject(back);

  if (pressed) {
    if (!flat_) {
      FrameWith(dc, rect, COLOR_BTNSHADOW);
    } else if (border_on_hover_) {
      Rect3d(dc, rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
  } else if (!flat_) {
    Rect3d(dc, rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    RECT inner = rect;
    ::InflateRect(&inner, -1, -1);
    Rect3d(dc, inner, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  } else if (hover_ && border_on_hover_) {
    Rect3d(dc, rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  }

  char16_t caption[256] = {};
  if (show_text_) ::GetWindowTextW(m_hWnd, caption, 256);
  const bool has_caption = caption[0] != 0;
  RECT caption_rect = item->rcItem;
  if (hover_icon_) DrawIcon(dc, has_caption, item->rcItem, caption_rect, pressed, disabled);

  if (has_caption) {
    if (pressed) ::OffsetRect(&caption_rect, 1, 1);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, disabled            ? ::GetSysColor(COLOR_GRAYTEXT)
                       : hover_ || pressed ? text_hover_
                                           : text_normal_);
    ::DrawTextW(dc, caption, -1, &caption_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (focused && (!flat_ || focus_rect_)) {
    RECT focus = item->rcItem;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dc, &focus);
  }
}

void CReader_FlatIconButton::DrawIcon(HDC dc, bool has_caption, const RECT& item_rect,
                                      RECT& caption_rect, bool pressed, bool /*disabled*/) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = item_rect.right - item_rect.left;
  const int height = item_rect.bottom - item_rect.top;
  int x = item_rect.left + (width - icon_width_) / 2;
  int y = item_rect.top + (height - icon_height_) / 2;
  switch (align_) {
    case kIconTop:
      if (has_caption) {
        y = item_rect.top + 3;
        caption_rect.top += icon_height_;
      }
      break;
    case kIconRight:
      if (has_caption) {
        x = client.right - icon_width_ - 3;
        caption_rect.right = x;
      }
      break;
    default:
      if (has_caption) {
        x = item_rect.left + 3;
        caption_rect.left = x + icon_width_ + 3;
      }
      break;
  }
  if (pressed) {
    ++x;
    ++y;
  }
  HICON icon = hover_ || pressed ? hover_icon_ : normal_icon_;
  ::DrawIconEx(dc, x, y, icon, icon_width_, icon_height_, 0, nullptr, DI_NORMAL);
}
