#include "print/dialog/creader_imagebutton.h"

#include <algorithm>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace print {

namespace creader_imagebutton {

void FillWith(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace creader_imagebutton

CReader_ImageButton::Image::Image() = default;
CReader_ImageButton::Image::~Image() = default;
CReader_ImageButton::Image::Image(Image&&) noexcept = default;
CReader_ImageButton::Image& CReader_ImageButton::Image::operator=(Image&&) noexcept = default;

CReader_ImageButton::CReader_ImageButton() {
  colors_[kInBack] = colors_[kOutBack] = colors_[kFocusBack] = GetSysColor(COLOR_BTNFACE);
  colors_[kInText] = colors_[kOutText] = colors_[kFocusText] = GetSysColor(COLOR_BTNTEXT);
}

CReader_ImageButton::~CReader_ImageButton() { FreeImages(); }

BOOL CReader_ImageButton::SubclassDlgItem(UINT id, FwWnd* parent) {
  if (!FwButton::SubclassDlgItem(id, parent)) return FALSE;
  const LONG style = ::GetWindowLongW(GetSafeHwnd(), GWL_STYLE);
  type_ = static_cast<UINT>(style) & 0x1F;
  check_box_ = (style & 0x2) != 0;
  default_button_ = type_ == BS_DEFPUSHBUTTON;
  ::SetWindowLongW(GetSafeHwnd(), GWL_STYLE, (style & ~0x1F) | BS_OWNERDRAW);
  return TRUE;
}

void CReader_ImageButton::FreeImages() {
  for (Image& image : images_) {
    if (image.bitmap) DeleteObject(image.bitmap);
    if (image.mask) DeleteObject(image.mask);
    image.bitmap = nullptr;
    image.mask = nullptr;
    image.kit.reset();
    image.width = image.height = 0;
  }
}

bool CReader_ImageButton::MakeImage(Image& image, HBITMAP bitmap, COLORREF transparent) {
  if (!bitmap) return true;
  image.bitmap = bitmap;
  image.transparent = transparent;
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof(info), &info)) return false;
  image.width = info.bmWidth;
  image.height = info.bmHeight;
  image.mask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
  if (!image.mask) return false;
  HDC source = CreateCompatibleDC(nullptr);
  HDC mask = CreateCompatibleDC(nullptr);
  HGDIOBJ old_source = SelectObject(source, bitmap);
  HGDIOBJ old_mask = SelectObject(mask, image.mask);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      SetPixelV(mask, x, y, GetPixel(source, x, y) == transparent ? RGB(255, 255, 255) : 0);
  SelectObject(source, old_source);
  SelectObject(mask, old_mask);
  DeleteDC(source);
  DeleteDC(mask);
  return true;
}

int32_t CReader_ImageButton::SetBitmaps(HBITMAP normal, COLORREF normal_transparent, HBITMAP second,
                                        COLORREF second_transparent, HBITMAP disabled,
                                        COLORREF disabled_transparent) {
  FreeImages();
  if (!MakeImage(images_[0], normal, normal_transparent) ||
      !MakeImage(images_[1], second, second_transparent) ||
      !MakeImage(images_[2], disabled, disabled_transparent)) {
    FreeImages();
    return 2;
  }
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
  return 0;
}

int32_t CReader_ImageButton::SetImages(std::unique_ptr<CKL_Bitmap> normal,
                                       std::unique_ptr<CKL_Bitmap> second,
                                       std::unique_ptr<CKL_Bitmap> disabled) {
  FreeImages();
  std::unique_ptr<CKL_Bitmap>* given[] = {&normal, &second, &disabled};
  for (size_t i = 0; i < 3; ++i) {
    if (!*given[i]) continue;
    images_[i].width = (*given[i])->GetWidth();
    images_[i].height = (*given[i])->GetHeight();
    images_[i].kit = std::move(*given[i]);
  }
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
  return 0;
}

void CReader_ImageButton::SetAlignment(int32_t alignment) {
  align_ = alignment >= kImageLeft && alignment <= kImageRight ? alignment : kImageLeft;
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

int32_t CReader_ImageButton::SetColor(int32_t index, COLORREF color, bool repaint) {
  if (index < 0 || index > 5) return 3;
  colors_[index] = color;
  if (repaint && GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
  return 0;
}

int32_t CReader_ImageButton::GetColor(int32_t index, COLORREF* color) const {
  if (index < 0 || index > 5) return 3;
  if (color) *color = colors_[index];
  return 0;
}

int32_t CReader_ImageButton::OffsetColor(int32_t index, int32_t shade, bool repaint) {
  if (index < 0 || index > 5) return 3;
  if (shade < -255 || shade > 255) return 5;
  const COLORREF color = colors_[index];
  auto channel = [shade](int value) { return std::clamp(value + shade, 0, 255); };
  colors_[index] =
      RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
  if (repaint && GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
  return 0;
}

void CReader_ImageButton::SetChecked(bool checked) {
  checked_ = checked;
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CReader_ImageButton::DrawKitImage(HDC dc, const Image& image, int x, int y, bool disabled) {
  if (!disabled) {
    CKL_WindowsDevice device(dc, false);
    device.SetDIBits(image.kit.get(), x, y);
    return;
  }
  // Embossing works on a GDI bitmap: the image goes onto white first.
  HDC target = CreateCompatibleDC(dc);
  HBITMAP copy = CreateCompatibleBitmap(dc, image.width, image.height);
  HGDIOBJ old_target = SelectObject(target, copy);
  RECT all{0, 0, image.width, image.height};
  creader_imagebutton::FillWith(target, all, RGB(255, 255, 255));
  {
    CKL_WindowsDevice device(target, false);
    device.SetDIBits(image.kit.get(), 0, 0);
  }
  SelectObject(target, old_target);
  DeleteDC(target);
  DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(copy), 0, x, y, image.width,
             image.height, DST_BITMAP | DSS_DISABLED);
  DeleteObject(copy);
}

RECT CReader_ImageButton::DrawImage(HDC dc, const RECT& rect, bool pressed, bool disabled) {
  RECT caption = rect;
  const Image& image = disabled && (images_[2].bitmap || images_[2].kit) ? images_[2] : images_[0];
  if (!image.bitmap && !image.kit) return caption;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  int x = rect.left + (width - image.width) / 2;
  int y = rect.top + (height - image.height) / 2;
  if (::GetWindowTextLengthW(GetSafeHwnd()) > 0) {
    switch (align_) {
      case kImageAbove:
        y = rect.top + 3;
        caption.top = y + image.height;
        break;
      case kImageRight:
        x = rect.right - image.width - 3;
        caption.right = x;
        break;
      default:
        x = rect.left + 3;
        caption.left = x + image.width;
        break;
    }
  }
  if (pressed) {
    ++x;
    ++y;
  }
  if (image.kit) {
    DrawKitImage(dc, image, x, y, disabled);
    return caption;
  }
  if (disabled) {
    // The embossing takes white as the background: the transparent pixels
    // become white on a copy first.
    HDC source = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, image.width, image.height);
    HDC target = CreateCompatibleDC(dc);
    HGDIOBJ old_source = SelectObject(source, image.bitmap);
    HGDIOBJ old_target = SelectObject(target, copy);
    for (int py = 0; py < image.height; ++py)
      for (int px = 0; px < image.width; ++px) {
        const COLORREF pixel = GetPixel(source, px, py);
        SetPixelV(target, px, py, pixel == image.transparent ? RGB(255, 255, 255) : pixel);
      }
    SelectObject(source, old_source);
    SelectObject(target, old_target);
    DeleteDC(source);
    DeleteDC(target);
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(copy), 0, x, y, image.width,
               image.height, DST_BITMAP | DSS_DISABLED);
    DeleteObject(copy);
    return caption;
  }
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, image.bitmap);
  TransparentBlt(dc, x, y, image.width, image.height, source, 0, 0, image.width, image.height,
                 image.transparent);
  SelectObject(source, old);
  DeleteDC(source);
  return caption;
}

void CReader_ImageButton::DrawItem(DRAWITEMSTRUCT* item) {
  using namespace creader_imagebutton;
  HDC dc = item->hDC;
  RECT rect = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const bool pressed = selected || (check_box_ && checked_);
  const bool focused = (item->itemState & ODS_FOCUS) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  FillWith(dc, rect,
           pressed   ? colors_[kInBack]
           : focused ? colors_[kFocusBack]
                     : colors_[kOutBack]);
  if (!flat_ && (focused || default_button_)) {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &rect, black);
    DeleteObject(black);
    InflateRect(&rect, -1, -1);
  }
  if (pressed && !flat_) {
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &rect, shadow);
    DeleteObject(shadow);
  } else if (pressed && draw_border_) {
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  } else if (!pressed && !flat_) {
    const int l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
    Line(dc, l, b, l, t, GetSysColor(COLOR_BTNHIGHLIGHT));
    Line(dc, l, t, r, t, GetSysColor(COLOR_BTNHIGHLIGHT));
    Line(dc, l + 1, b - 1, l + 1, t + 1, GetSysColor(COLOR_3DLIGHT));
    Line(dc, l + 1, t + 1, r - 1, t + 1, GetSysColor(COLOR_3DLIGHT));
    Line(dc, r - 1, t + 1, r - 1, b - 1, GetSysColor(COLOR_BTNSHADOW));
    Line(dc, l + 1, b - 1, r, b - 1, GetSysColor(COLOR_BTNSHADOW));
    Line(dc, r, t, r, b, GetSysColor(COLOR_3DDKSHADOW));
    Line(dc, l, b, r + 1, b, GetSysColor(COLOR_3DDKSHADOW));
  }
  const RECT remaining = DrawImage(dc, rect, pressed, disabled);
  char16_t caption[256] = {};
  ::GetWindowTextW(GetSafeHwnd(), reinterpret_cast<LPWSTR>(caption), 256);
  if (caption[0]) {
    RECT text = remaining;
    if (pressed && !check_box_) OffsetRect(&text, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    if (disabled) {
      RECT light = text;
      OffsetRect(&light, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      DrawTextW(dc, caption, -1, &light, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    } else {
      SetTextColor(dc, pressed ? colors_[kInText] : colors_[kOutText]);
    }
    DrawTextW(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (focused && (!flat_ || flat_focus_)) {
    RECT focus = rect;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

LRESULT CReader_ImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDBLCLK:
      // A quick second click is another click.
      return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
    case WM_SETCURSOR:
      if (keep_cursor_) return 1;
      break;
    case WM_LBUTTONUP: {
      const bool was_pressed = (SendMessageW(GetSafeHwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
      const LRESULT result = FwButton::WindowProc(message, wParam, lParam);
      if (check_box_ && was_pressed) SetChecked(!checked_);
      return result;
    }
    default:
      break;
  }
  return FwButton::WindowProc(message, wParam, lParam);
}

}  // namespace print
