#include "platform/kit/kit_caption_bar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/internal/kit_measure_dc.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitCaptionBar::kClass =
    FwRuntimeClassOf<KitCaptionBar, KitControlBar>("KitCaptionBar");

namespace kit_caption_bar {

constexpr int kButtonPadding = 8;  // left and right of the button's label

void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& rect, COLORREF transparent, BOOL stretch) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  const int w = stretch ? rect.right - rect.left : info.bmWidth;
  const int h = stretch ? rect.bottom - rect.top : info.bmHeight;
  const int y = stretch ? rect.top : rect.top + (rect.bottom - rect.top - h) / 2;
  if (transparent != COLORREF(-1))
    TransparentBlt(dc, rect.left, y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, transparent);
  else
    StretchBlt(dc, rect.left, y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace kit_caption_bar

namespace kcb = kit_caption_bar;

KitCaptionBar::~KitCaptionBar() {
  FreeBitmaps();
  if (font_) DeleteObject(font_);
}

void KitCaptionBar::FreeBitmaps() {
  if (bitmap_) DeleteObject(bitmap_);
  if (close_image_) DeleteObject(close_image_);
  bitmap_ = close_image_ = nullptr;
}

BOOL KitCaptionBar::Create(DWORD style, FwWnd* parent, UINT id, int height, BOOL message_bar_mode) {
  if (!parent || !parent->m_hWnd) return FALSE;
  message_bar_mode_ = message_bar_mode;
  height_ = height;
  m_dwStyle = CBRS_TOP;
  if (!font_) {
    const KitGlobalData& data = KitGlobalData::Get();
    LOGFONTW lf{};
    lf.lfHeight = data.font_height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(lf.lfFaceName), data.font_face,
                                     std::char_traits<char16_t>::length(data.font_face) + 1);
    font_ = CreateFontIndirectW(&lf);
  }
  if (!CreateEx(0, kFwControlBarClass, nullptr, style | WS_CHILD, RECT{0, 0, 0, 0}, parent->m_hWnd,
                id))
    return FALSE;
  RecalcLayout();
  return TRUE;
}

void KitCaptionBar::OnDestroy() {
  KitControlBar::OnDestroy();
  FreeBitmaps();
}

// --- Elements ---------------------------------------------------------------

void KitCaptionBar::SetText(const std::u16string& text, BarElementAlignment alignment) {
  text_ = text;
  text_align_ = alignment;
  RecalcLayout();
}

void KitCaptionBar::SetBitmap(HBITMAP bitmap, COLORREF transparent, BOOL stretch,
                              BarElementAlignment alignment) {
  if (bitmap_ && bitmap_ != bitmap) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  transparent_ = transparent;
  stretch_ = stretch;
  image_align_ = alignment;
  RecalcLayout();
}

void KitCaptionBar::SetButton(const std::u16string& label, UINT command,
                              BarElementAlignment alignment) {
  button_label_ = label;
  button_command_ = command;
  button_align_ = alignment == ALIGN_INVALID ? ALIGN_LEFT : alignment;
  RecalcLayout();
}

void KitCaptionBar::RemoveButton() {
  button_label_.clear();
  button_command_ = 0;
  button_align_ = ALIGN_INVALID;
  RecalcLayout();
}

void KitCaptionBar::EnableButton(BOOL enable) {
  button_enabled_ = enable;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitCaptionBar::SetButtonPressed(BOOL pressed) {
  button_pressed_ = pressed;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitCaptionBar::SetCloseButtonImage(HBITMAP bitmap) {
  if (close_image_ && close_image_ != bitmap) DeleteObject(close_image_);
  close_image_ = bitmap;
  RecalcLayout();
}

void KitCaptionBar::SetLayoutOption(int option) {
  layout_option_ = std::max(option, 0);
  RecalcLayout();
}

void KitCaptionBar::SetDrawOption(int option) {
  draw_option_ = option;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// --- Layout -----------------------------------------------------------------

SIZE KitCaptionBar::TextExtent() const {
  SIZE size{0, 0};
  if (!m_hWnd) return size;
  const KitMeasureDc dc(m_hWnd, font_);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc.get(), &tm);
  if (!text_.empty())
    GetTextExtentPoint32W(dc.get(), text_.c_str(), static_cast<int>(text_.size()), &size);
  size.cy = tm.tmHeight;
  return size;
}

SIZE KitCaptionBar::ImageSize() const {
  BITMAP info{};
  if (!bitmap_ || !GetObjectW(bitmap_, sizeof(info), &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

SIZE KitCaptionBar::CalcFixedLayout(BOOL stretch, BOOL) {
  if (height_ > 0) return SIZE{stretch ? 32767 : 0, height_};
  const int content = std::max({static_cast<int>(TextExtent().cy), static_cast<int>(ImageSize().cy),
                                message_bar_mode_ ? kKitCaptionBarCloseSize : 0});
  // The button needs a little room around its label.
  return SIZE{stretch ? 32767 : 0, content + 2 * kKitCaptionBarMargin + 4};
}

void KitCaptionBar::RecalcLayout() {
  text_rect_ = image_rect_ = button_rect_ = close_rect_ = RECT{0, 0, 0, 0};
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int gap = Gap();
  const LONG top = client.top + kKitCaptionBarMargin;
  const LONG bottom = client.bottom - kKitCaptionBarMargin;
  LONG left = client.left + kKitCaptionBarMargin;
  LONG right = client.right - kKitCaptionBarMargin;
  if (message_bar_mode_) {
    const LONG cy = (client.top + client.bottom) / 2;
    close_rect_ = RECT{right - kKitCaptionBarCloseSize, cy - kKitCaptionBarCloseSize / 2, right,
                       cy - kKitCaptionBarCloseSize / 2 + kKitCaptionBarCloseSize};
    right = close_rect_.left - gap;
  }
  const SIZE image = ImageSize();
  const SIZE text = TextExtent();
  const LONG button_width = button_align_ == ALIGN_INVALID ? 0 : [&] {
    SIZE label{0, 0};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, font_);
    GetTextExtentPoint32W(dc, button_label_.c_str(), static_cast<int>(button_label_.size()),
                          &label);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return label.cx + 2 * kcb::kButtonPadding;
  }();
  struct Element {
    RECT* rect;
    LONG width;
    BarElementAlignment align;
  };
  Element elements[3] = {
      {&image_rect_, image.cx, bitmap_ ? image_align_ : ALIGN_INVALID},
      {&text_rect_, text.cx, text_.empty() ? ALIGN_INVALID : text_align_},
      {&button_rect_, button_width, button_align_},
  };
  // Left-aligned from the left in order, right-aligned from the right in
  // reverse order, the centred ones in the middle of what is left.
  for (Element& e : elements)
    if (e.align == ALIGN_LEFT) {
      *e.rect = RECT{left, top, std::min(left + e.width, right), bottom};
      left = e.rect->right + gap;
    }
  for (int i = 2; i >= 0; --i) {
    Element& e = elements[i];
    if (e.align != ALIGN_RIGHT) continue;
    *e.rect = RECT{std::max(right - e.width, left), top, right, bottom};
    right = e.rect->left - gap;
  }
  LONG centred = 0;
  int centred_count = 0;
  for (Element& e : elements)
    if (e.align == ALIGN_CENTER) {
      centred += e.width;
      ++centred_count;
    }
  if (centred_count > 0) {
    centred += gap * (centred_count - 1);
    LONG x = std::max(left, left + (right - left - centred) / 2);
    for (Element& e : elements)
      if (e.align == ALIGN_CENTER) {
        *e.rect = RECT{x, top, std::min(x + e.width, right), bottom};
        x = e.rect->right + gap;
      }
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitCaptionBar::OnSize(UINT type, int cx, int cy) {
  KitControlBar::OnSize(type, cx, cy);
  RecalcLayout();
}

// --- Painting ---------------------------------------------------------------

BOOL KitCaptionBar::OnEraseBkgnd(HDC) { return TRUE; }

void KitCaptionBar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC target = BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  {
    KitMemDC mem(target, client, &paint_buffer_);
    HDC dc = mem.GetDC();
    OnDrawBackground(dc, client);
    // A look that paints the whole bar leaves nothing for the parts.
    if (!KitVisualManager::GetInstance()->IsCaptionBarDrawnWhole(this)) {
      OnDrawBorder(dc, client);
      if (!IsRectEmpty(&image_rect_)) OnDrawImage(dc, image_rect_);
      if (!IsRectEmpty(&text_rect_)) OnDrawText(dc, text_rect_);
      if (!IsRectEmpty(&button_rect_)) OnDrawButton(dc, button_rect_);
      if (!IsRectEmpty(&close_rect_)) OnDrawCloseButton(dc, close_rect_);
    }
  }
  EndPaint(m_hWnd, &ps);
}

void KitCaptionBar::OnDrawBackground(HDC dc, const RECT& rect) {
  // The paint erases nothing, so the bar's own background goes first: a
  // look whose caption-bar operation paints nothing would otherwise leave
  // what was on screen before (another tab's page) behind the parts.
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillBarBackground(dc, this, rect);
  look->OnFillCaptionBarBackground(dc, this, rect);
}

void KitCaptionBar::OnDrawBorder(HDC dc, const RECT& rect) {
  KitVisualManager::GetInstance()->OnDrawCaptionBarBorder(dc, this, rect, draw_option_ != 0);
}

void KitCaptionBar::OnDrawText(HDC dc, const RECT& rect) {
  KitVisualManager::GetInstance()->OnDrawCaptionBarInfoArea(dc, this, rect);
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, KitVisualManager::GetInstance()->GetCaptionBarTextColor(this));
  RECT r = rect;
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, old);
}

void KitCaptionBar::OnDrawImage(HDC dc, const RECT& rect) {
  kcb::DrawBitmap(dc, bitmap_, rect, transparent_, stretch_);
}

void KitCaptionBar::OnDrawButton(HDC dc, const RECT& rect) {
  KitVisualManager* look = KitVisualManager::GetInstance();
  const BOOL pressed = button_pressed_ || pressed_ == 1;
  const COLORREF face_text =
      look->OnFillCaptionBarButton(dc, this, rect, pressed, FALSE, !button_enabled_, FALSE, FALSE);
  look->OnDrawCaptionBarButtonBorder(dc, this, rect, pressed, FALSE, !button_enabled_);
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, face_text != COLORREF(-1) ? face_text
                   : button_enabled_         ? look->GetCaptionBarTextColor(this)
                                             : GetSysColor(COLOR_GRAYTEXT));
  RECT r = rect;
  DrawTextW(dc, button_label_.c_str(), static_cast<int>(button_label_.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS);
  SelectObject(dc, old);
}

void KitCaptionBar::OnDrawCloseButton(HDC dc, const RECT& rect) {
  if (close_image_) {
    kcb::DrawBitmap(dc, close_image_, rect, COLORREF(-1), FALSE);
    return;
  }
  KitVisualManager::GetInstance()->OnDrawTabCloseButton(dc, rect, nullptr, FALSE, pressed_ == 2);
}

// --- Mouse --------------------------------------------------------------------

void KitCaptionBar::OnLButtonDown(UINT flags, POINT point) {
  pressed_ = 0;
  if (!IsRectEmpty(&button_rect_) && button_enabled_ && PtInRect(&button_rect_, point))
    pressed_ = 1;
  else if (!IsRectEmpty(&close_rect_) && PtInRect(&close_rect_, point))
    pressed_ = 2;
  if (pressed_ == 0) {
    KitControlBar::OnLButtonDown(flags, point);
    return;
  }
  ::SetCapture(m_hWnd);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void KitCaptionBar::OnLButtonUp(UINT flags, POINT point) {
  const int pressed = pressed_;
  pressed_ = 0;
  if (pressed == 0) {
    KitControlBar::OnLButtonUp(flags, point);
    return;
  }
  ::ReleaseCapture();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (pressed == 1 && PtInRect(&button_rect_, point) && button_enabled_) {
    const HWND self = m_hWnd;
    FwFrameWnd* frame = GetDockingFrame();
    const HWND target = frame ? frame->m_hWnd : ::GetParent(m_hWnd);
    if (target)
      ::SendMessageW(target, WM_COMMAND, MAKEWPARAM(button_command_, 0),
                     reinterpret_cast<LPARAM>(self));
  } else if (pressed == 2 && PtInRect(&close_rect_, point)) {
    ShowControlBar(FALSE, FALSE, FALSE);
  }
}

void KitCaptionBar::OnCaptureChanged(FwWnd* wnd) {
  if (pressed_) {
    pressed_ = 0;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  KitControlBar::OnCaptureChanged(wnd);
}
