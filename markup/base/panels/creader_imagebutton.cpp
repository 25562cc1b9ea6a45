#include "markup/base/panels/creader_imagebutton.h"

#include <algorithm>
#include <cmath>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace image_button_detail {

constexpr int kImageMargin = 3;
constexpr int kFocusInset = 3;
constexpr KL_UINT32 kDisabledAlpha = 100;

// The theme's face colour for buttons of the panels' tool strips.
COLORREF ThemeButtonBackground() { return GetSysColor(COLOR_BTNFACE); }

void EdgeLines(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  HPEN light = CreatePen(PS_SOLID, 1, top_left);
  HPEN dark = CreatePen(PS_SOLID, 1, bottom_right);
  HGDIOBJ old = SelectObject(dc, light);
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, dark);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left - 1, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

void FrameColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace image_button_detail

CReader_ImageButton::CReader_ImageButton(CReader_App* app)
    : app_(app),
      normal_back_(GetSysColor(COLOR_BTNFACE)),
      normal_text_(GetSysColor(COLOR_BTNTEXT)),
      hover_back_(GetSysColor(COLOR_BTNFACE)),
      hover_text_(GetSysColor(COLOR_BTNTEXT)) {}

CReader_ImageButton::~CReader_ImageButton() {
  if (tooltip_ && tooltip_->m_hWnd) tooltip_->DestroyWindow();
  if (m_hWnd) DestroyWindow();
  FreeGdiImages();
  if (cursor_) DestroyCursor(cursor_);
}

void CReader_ImageButton::FreeGdiImages() {
  if (normal_bitmap_) DeleteObject(normal_bitmap_);
  if (hot_bitmap_) DeleteObject(hot_bitmap_);
  if (normal_icon_) DestroyIcon(normal_icon_);
  if (hot_icon_) DestroyIcon(hot_icon_);
  normal_bitmap_ = hot_bitmap_ = nullptr;
  normal_icon_ = hot_icon_ = nullptr;
}

std::unique_ptr<CKL_Bitmap> CReader_ImageButton::MakeDisabledImage(const CKL_DIBSource* source) {
  if (!source || source->GetFormat() != KL_DIB_Argb) return nullptr;
  auto copy = std::make_unique<CKL_Bitmap>();
  if (!copy->Copy(source)) return nullptr;
  for (KL_INT32 y = 0; y < copy->GetHeight(); ++y) {
    KL_BYTE* row = copy->GetBuffer() + static_cast<size_t>(y) * copy->GetPitch();
    for (KL_INT32 x = 0; x < copy->GetWidth(); ++x) {
      KL_BYTE* px = row + 4 * x;  // blue, green, red, alpha
      if (px[3] == 0) continue;
      const double level = 0.212671 * px[2] + 0.71516 * px[1] + 0.072169 * px[0];
      const auto g = static_cast<KL_BYTE>(std::floor(level));
      px[0] = px[1] = px[2] = g;
      px[3] = static_cast<KL_BYTE>(image_button_detail::kDisabledAlpha);
    }
  }
  return copy;
}

const CKL_Bitmap* CReader_ImageButton::GetDisabledImage() const {
  if (disabled_source_ && !disabled_image_) disabled_image_ = MakeDisabledImage(disabled_source_);
  disabled_source_ = nullptr;
  return disabled_image_.get();
}

void CReader_ImageButton::SetImage(const CKL_DIBSource* bitmap) {
  // Most buttons are never shown disabled: the grey picture waits for its
  // first use, but a picture replaced before then is greyed now, while its
  // owner still holds it.
  if (disabled_source_ && disabled_source_ != bitmap) GetDisabledImage();
  image_ = bitmap;
  // A new picture may live where a freed one did.
  for (Blend& blend : blends_) blend = Blend{};
  image_width_ = bitmap ? bitmap->GetWidth() : 0;
  image_height_ = bitmap ? bitmap->GetHeight() : 0;
  if (bitmap && !disabled_image_ && !disabled_source_) disabled_source_ = bitmap;
  if (m_hWnd) {
    Invalidate();
    ::UpdateWindow(m_hWnd);
  }
}

void CReader_ImageButton::ShowText(int32_t show) {
  show_text_ = show;
  if (m_hWnd) Invalidate();
}

void CReader_ImageButton::SetNormalBackground(COLORREF colour, int32_t redraw) {
  normal_back_ = colour;
  if (redraw == 1 && m_hWnd) Invalidate();
}

void CReader_ImageButton::SetHoverBackground(COLORREF colour, int32_t redraw) {
  hover_back_ = colour;
  if (redraw == 1 && m_hWnd) Invalidate();
}

void CReader_ImageButton::SetNormalText(COLORREF colour, int32_t redraw) {
  normal_text_ = colour;
  if (redraw == 1 && m_hWnd) Invalidate();
}

void CReader_ImageButton::SetHoverText(COLORREF colour, int32_t redraw) {
  hover_text_ = colour;
  if (redraw == 1 && m_hWnd) Invalidate();
}

void CReader_ImageButton::SetBitmaps(UINT normal_id, UINT hot_id) {
  FreeGdiImages();
  image_width_ = image_height_ = 0;
  HINSTANCE instance = FwGetResourceHandle();
  if (normal_id) normal_bitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(normal_id));
  if (hot_id) hot_bitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(hot_id));
  if (normal_bitmap_) {
    BITMAP info{};
    if (GetObjectW(normal_bitmap_, sizeof(info), &info)) {
      image_width_ = std::min<int>(info.bmWidth, 255);
      image_height_ = std::min<int>(info.bmHeight, 255);
    }
  }
  if (m_hWnd) Invalidate();
}

void CReader_ImageButton::SetCursor(int32_t cursor_id) {
  if (cursor_) DestroyCursor(cursor_);
  cursor_ = nullptr;
  if (cursor_id != -1) {
    cursor_ = LoadCursorW(FwGetResourceHandle(), MAKEINTRESOURCEW(cursor_id));
  }
}

void CReader_ImageButton::SetFlat(int32_t flat) {
  flat_ = flat;
  if (m_hWnd) Invalidate();
}

void CReader_ImageButton::SetAlign(int32_t align) {
  align_ = align;
  if (m_hWnd) Invalidate();
}

void CReader_ImageButton::SetDrawFlatFocus(int32_t draw) {
  draw_flat_focus_ = draw;
  if (m_hWnd) Invalidate();
}

void CReader_ImageButton::SetTooltipText(const CKL_WideString& text, int32_t index) {
  if (index < 0 || index > 1) return;
  tooltip_texts_[index] = text;
  if (tooltip_ && tooltip_->m_hWnd) {
    tooltip_->UpdateTipText(static_cast<const char16_t*>(text), this);
  }
}

void CReader_ImageButton::PreSubclassWindow() {
  FwButton::PreSubclassWindow();
  const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  SetWindowLongPtrW(m_hWnd, GWL_STYLE,
                    (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
}

void CReader_ImageButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  const RECT client = item->rcItem;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  HDC target = item->hDC;
  if (GetObjectType(target) == OBJ_MEMDC) {
    Paint(target, client, item->itemState, false);
    return;
  }
  HDC memory = CreateCompatibleDC(target);
  HBITMAP canvas = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old = SelectObject(memory, canvas);
  SetWindowOrgEx(memory, client.left, client.top, nullptr);
  Paint(memory, client, item->itemState, true);
  SetWindowOrgEx(memory, 0, 0, nullptr);
  BitBlt(target, client.left, client.top, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(canvas);
  DeleteDC(memory);
}

void CReader_ImageButton::Paint(HDC dc, const RECT& client, UINT state, bool own_canvas) {
  using namespace image_button_detail;
  const bool pressed = (state & ODS_SELECTED) != 0;
  const bool focused = (state & ODS_FOCUS) != 0;
  const bool disabled = (state & ODS_DISABLED) != 0;
  RECT r = client;
  if (!flat_ && focused) {
    FrameColour(dc, r, RGB(0, 0, 0));
    InflateRect(&r, -1, -1);
  }
  // The background is always the theme's, whatever colours were stored.
  const COLORREF background = ThemeButtonBackground();
  HBRUSH back = CreateSolidBrush(background);
  FillRect(dc, &r, back);
  DeleteObject(back);

  if (pressed) {
    if (!flat_) {
      FrameColour(dc, r, GetSysColor(COLOR_BTNSHADOW));
    } else if (draw_border_) {
      EdgeLines(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
  } else if (!flat_) {
    RECT outer = r;
    EdgeLines(dc, outer, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    InflateRect(&outer, -1, -1);
    EdgeLines(dc, outer, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
  } else if (mouse_over_ && draw_border_) {
    EdgeLines(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }

  CKL_WideString caption;
  if (show_text_) {
    const int length = GetWindowTextLengthW(m_hWnd);
    if (length > 0) {
      std::u16string text(static_cast<size_t>(length) + 1, u'\0');
      GetWindowTextW(m_hWnd, text.data(), length + 1);
      text.resize(static_cast<size_t>(length));
      caption = CKL_WideString(text.c_str());
    }
  }

  HFONT font = GetFont();
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SIZE text_size{};
  if (!caption.IsEmpty()) {
    GetTextExtentPoint32W(dc, static_cast<const char16_t*>(caption),
                          static_cast<int>(caption.GetLength()), &text_size);
  }

  // Placement of the image and the caption area.
  const int cw = r.right - r.left;
  const int ch = r.bottom - r.top;
  int image_x = r.left;
  int image_y = r.top + (ch - image_height_) / 2;
  int text_x = r.left;
  if (caption.IsEmpty()) {
    image_x = r.left + (cw - image_width_) / 2;
  } else if (align_ == 0) {
    image_x = r.left + kImageMargin;
    text_x = image_x + image_width_ + kImageMargin;
  } else {
    const int gap = image_width_ > 0 ? kImageMargin : 0;
    const int total = image_width_ + gap + text_size.cx;
    image_x = r.left + (cw - total) / 2;
    text_x = image_x + image_width_ + gap;
  }
  if (pressed) {
    ++image_x;
    ++image_y;
  }

  if (image_) {
    const CKL_DIBSource* grey = disabled ? GetDisabledImage() : nullptr;
    const CKL_DIBSource* shown = grey ? grey : image_;
    // A picture inside the edges and frames drawn above lies on the face
    // colour alone.
    int edge = 0;
    if (pressed) {
      edge = !flat_ || draw_border_ ? 1 : 0;
    } else if (!flat_) {
      edge = 2;
    } else if (mouse_over_ && draw_border_) {
      edge = 1;
    }
    RECT inner = r;
    InflateRect(&inner, -edge, -edge);
    // The grey copy is made once, from the first picture: its own size
    // counts.
    const int shown_width = shown->GetWidth(), shown_height = shown->GetHeight();
    const bool on_face = own_canvas && shown_width > 0 && shown_height > 0 &&
                         image_x >= inner.left && image_y >= inner.top &&
                         image_x + shown_width <= inner.right &&
                         image_y + shown_height <= inner.bottom;
    if (on_face) {
      DrawOverFace(dc, shown, image_x, image_y, background);
    } else {
      CKL_WindowsDevice device(dc, false);
      device.SetDIBits(shown, image_x, image_y);
    }
  } else {
    const bool hot = mouse_over_ || pressed;
    const UINT flags = disabled ? DSS_DISABLED : DSS_NORMAL;
    if (HICON icon = hot && hot_icon_ ? hot_icon_ : normal_icon_) {
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, image_x, image_y,
                 image_width_, image_height_, DST_ICON | flags);
    } else if (HBITMAP bitmap = hot && hot_bitmap_ ? hot_bitmap_ : normal_bitmap_) {
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, image_x, image_y,
                 image_width_, image_height_, DST_BITMAP | flags);
    }
  }

  if (!caption.IsEmpty()) {
    int tx = text_x;
    int ty = r.top + (ch - text_size.cy) / 2;
    if (pressed) {
      ++tx;
      ++ty;
    }
    SetTextColor(dc, mouse_over_ || pressed ? hover_text_ : normal_text_);
    SetBkColor(dc, background);
    SetBkMode(dc, TRANSPARENT);
    DrawStateW(dc, nullptr, nullptr,
               reinterpret_cast<LPARAM>(static_cast<const char16_t*>(caption)),
               static_cast<WPARAM>(caption.GetLength()), tx, ty, text_size.cx, text_size.cy,
               DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL));
  }
  if (old_font) SelectObject(dc, old_font);

  if (focused && (!flat_ || draw_flat_focus_)) {
    RECT focus = client;
    InflateRect(&focus, -kFocusInset, -kFocusInset);
    DrawFocusRect(dc, &focus);
  }
}

void CReader_ImageButton::BitmapDeleter::operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }

void CReader_ImageButton::DrawOverFace(HDC dc, const CKL_DIBSource* shown, int x, int y,
                                       COLORREF face) {
  const int width = shown->GetWidth();
  const int height = shown->GetHeight();
  BITMAP canvas{};
  HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
  const int depth =
      selected && GetObjectW(selected, sizeof(canvas), &canvas) ? canvas.bmBitsPixel : 0;
  HDC kept = depth ? CreateCompatibleDC(dc) : nullptr;
  Blend& blend = blends_[shown == image_ ? 0 : 1];
  if (kept && blend.pixels && blend.image == shown && blend.face == face && blend.depth == depth) {
    HGDIOBJ old = SelectObject(kept, blend.pixels.get());
    BitBlt(dc, x, y, width, height, kept, 0, 0, SRCCOPY);
    SelectObject(kept, old);
    DeleteDC(kept);
    return;
  }
  CKL_WindowsDevice device(dc, false);
  device.SetDIBits(shown, x, y);
  blend = Blend{};
  if (!kept) return;
  Blend made;
  made.pixels.reset(CreateCompatibleBitmap(dc, width, height));
  if (made.pixels) {
    HGDIOBJ old = SelectObject(kept, made.pixels.get());
    BitBlt(kept, 0, 0, width, height, dc, x, y, SRCCOPY);
    SelectObject(kept, old);
    made.image = shown;
    made.face = face;
    made.depth = depth;
    blend = std::move(made);
  }
  DeleteDC(kept);
}

void CReader_ImageButton::OnMouseMove(POINT point, WPARAM keys) {
  const bool left_held = (keys & MK_LBUTTON) != 0;
  if ((left_held && !mouse_over_) || !flat_) return;
  if (GetCapture() != m_hWnd && ::GetParent(m_hWnd)) {
    ::SetCapture(m_hWnd);
    mouse_over_ = 1;
    Invalidate();
    return;
  }
  RECT client{};
  GetClientRect(&client);
  if (!PtInRect(&client, point)) {
    mouse_over_ = 0;
    Invalidate();
    if (!left_held) ReleaseCapture();
  }
}

void CReader_ImageButton::RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam) {
  if (show_text_) return;
  const CKL_WideString* extra = nullptr;
  for (const auto& text : tooltip_texts_) {
    if (!text.IsEmpty()) {
      extra = &text;
      break;
    }
  }
  if (!extra && GetWindowTextLengthW(m_hWnd) == 0) return;
  FwWnd* parent = GetParent();
  if (!parent) return;
  if (!tooltip_) {
    tooltip_ = std::make_unique<FwToolTipCtrl>();
    if (!tooltip_->Create(parent)) {
      tooltip_.reset();
      return;
    }
    tooltip_->SetDelayTime(static_cast<UINT>(kTooltipDelay));
    if (extra) {
      tooltip_->AddTool(this, static_cast<const char16_t*>(*extra));
    } else {
      const int length = GetWindowTextLengthW(m_hWnd);
      std::u16string text(static_cast<size_t>(length) + 1, u'\0');
      GetWindowTextW(m_hWnd, text.data(), length + 1);
      tooltip_->AddTool(this, text.c_str());
    }
  }
  tooltip_->Activate(TRUE);
  MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
  const DWORD pos = GetMessagePos();
  msg.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  tooltip_->RelayEvent(&msg);
}

LRESULT CReader_ImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      RelayToTooltip(message, wParam, lParam);
      OnMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                  wParam);
      break;
    case WM_MOUSEWHEEL:
      RelayToTooltip(message, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      RelayToTooltip(message, wParam, lParam);
      break;
    case WM_KILLFOCUS:
      if (flat_) {
        mouse_over_ = 0;
        Invalidate();
      }
      break;
    case WM_CAPTURECHANGED:
      if (mouse_over_ && reinterpret_cast<HWND>(lParam) != m_hWnd) {
        mouse_over_ = 0;
        Invalidate();
      }
      break;
    case WM_SETCURSOR:
      if (cursor_) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FwButton::WindowProc(message, wParam, lParam);
}
