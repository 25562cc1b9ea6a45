#include "app/chrome/controls/cklcreditstatic.h"

#include <algorithm>
#include <cstdlib>

#include "app/chrome/chrome_runtime_class.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CKLCreditStatic, FwStatic);

namespace creditstatic {

// A memory DC with one bitmap selected, both let go on destruction.
class MemoryDC {
 public:
  MemoryDC(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
    old_ = SelectObject(dc_, bitmap);
  }
  ~MemoryDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  operator HDC() const { return dc_; }  // NOLINT: a DC where GDI wants one

 private:
  HDC dc_;
  HGDIOBJ old_;
};

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The text without its style marker (a normal line has none).
CKL_WideString WithoutMarker(const CKL_WideString& line, bool has_marker) {
  return has_marker ? line.Left(line.GetLength() - 1) : line;
}

}  // namespace creditstatic

using creditstatic::FillSolid;
using creditstatic::MemoryDC;
using creditstatic::WithoutMarker;

CKLCreditStatic::CKLCreditStatic()
    : colors_{RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 255, 255)},
      text_heights_{21, 19, 17, 15},
      markers_{u'\t', u'\n', u'\r', u'^'},
      speeds_{70, 40, 10} {}

CKLCreditStatic::~CKLCreditStatic() {
  DeleteBkImage();
  lines_.clear();
}

void CKLCreditStatic::SetCredits(const char16_t* text, char16_t delimiter) {
  if (!text) return;
  lines_.clear();
  const CKL_WideString copy(text);
  int start = 0;
  for (int i = 0; i < copy.GetLength(); ++i) {
    if (copy[i] != delimiter) continue;
    lines_.push_back(copy.Mid(start, i - start));
    start = i + 1;
  }
  lines_.push_back(copy.Mid(start));
  next_position_ = 0;
  scrolled_ = 0;
  tick_counter_ = 1;
}

void CKLCreditStatic::SetColor(int index, COLORREF color) {
  if (index >= 0 && index < 5) colors_[index] = color;
}

void CKLCreditStatic::SetTextHeight(int index, int height) {
  if (index >= 0 && index < 4) text_heights_[index] = height;
}

void CKLCreditStatic::SetSpeed(int index, int period) {
  if (index < 0 || index >= 3) return;
  if (period != 0) speeds_[index] = period;
  speed_index_ = index;
}

void CKLCreditStatic::SetTransparent(BOOL transparent) { transparent_ = transparent ? 1 : 0; }

void CKLCreditStatic::DeleteBkImage() {
  bk_image_.DeleteObject();
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  bk_width_ = bk_height_ = 0;
}

BOOL CKLCreditStatic::SetBkImage(LPCWSTR name) {
  DeleteBkImage();
  HANDLE loaded = LoadImageW(FwGetInstanceHandle(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!loaded) return FALSE;
  bk_image_.Attach(loaded);
  DIBSECTION dib{};
  if (bk_image_.GetObject(sizeof dib, &dib) != static_cast<int>(sizeof dib)) {
    BITMAP bm{};
    bk_image_.GetObject(sizeof bm, &bm);
    dib.dsBm = bm;
    dib.dsBmih.biBitCount = bm.bmBitsPixel;
  }
  bk_width_ = dib.dsBm.bmWidth;
  bk_height_ = dib.dsBm.bmHeight;

  const uint64_t colors = dib.dsBmih.biClrUsed != 0    ? dib.dsBmih.biClrUsed
                          : dib.dsBmih.biBitCount < 32 ? (1ull << dib.dsBmih.biBitCount)
                                                       : (1ull << 32);
  HDC screen = GetDC(nullptr);
  if (colors <= 256) {
    // The DIB's own colour table, one palette entry per colour.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD table[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = bk_width_;
    info.header.biHeight = bk_height_;
    info.header.biPlanes = 1;
    info.header.biBitCount = dib.dsBmih.biBitCount;
    GetDIBits(screen, bk_image_, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    const size_t n = static_cast<size_t>(colors);
    std::vector<BYTE> bytes(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(bytes.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(n);
    for (size_t i = 0; i < n; ++i) {
      pal->palPalEntry[i] = {info.table[i].rgbRed, info.table[i].rgbGreen, info.table[i].rgbBlue,
                             0};
    }
    palette_ = CreatePalette(pal);
  } else {
    palette_ = CreateHalftonePalette(screen);
  }
  ReleaseDC(nullptr, screen);
  return TRUE;
}

BOOL CKLCreditStatic::StartScrolling() {
  if (lines_.empty()) return FALSE;
  work_image_.DeleteObject();
  timer_ = SetTimer(kCreditTimerId, static_cast<UINT>(speeds_[speed_index_]));
  next_position_ = 0;
  scrolled_ = 0;
  tick_counter_ = 1;
  return TRUE;
}

CKLCreditStatic::Style CKLCreditStatic::StyleOf(const CKL_WideString& line) const {
  if (line.IsEmpty()) return Style::kNormal;
  const char16_t last = line[line.GetLength() - 1];
  if (last == markers_[0]) return Style::kLevel1;
  if (last == markers_[1]) return Style::kLevel2;
  if (last == markers_[2]) return Style::kLevel3;
  if (last == markers_[3]) return Style::kPicture;
  return Style::kNormal;
}

HFONT CKLCreditStatic::CreateLineFont(Style style, COLORREF* color, int* height) const {
  int level = 3;
  int weight = 100;
  switch (style) {
    case Style::kLevel1:
    case Style::kLevel2:
    case Style::kLevel3:
      level = static_cast<int>(style);
      weight = 700;
      break;
    case Style::kPicture:
      return nullptr;
    case Style::kNormal:
      break;
  }
  *height = text_heights_[level];
  *color = colors_[level == 3 ? 4 : level + 1];
  return CreateFontW(*height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, u"Arial");
}

RECT CKLCreditStatic::Column(const RECT& client) const {
  RECT r = client;
  const int width = client.right - client.left;
  r.left = client.left + (width - column_width_) / 2;
  r.right = r.left + column_width_;
  return r;
}

COLORREF CKLCreditStatic::BackgroundColor() const {
  return transparent_ && bk_image_.GetSafeHandle() ? kCreditTransparentColor : colors_[0];
}

void CKLCreditStatic::OnTimer(UINT_PTR id) {
  if (id != kCreditTimerId) {
    FwStatic::OnTimer(id);
    return;
  }
  bool measure = false;
  if (!showing_picture_ && !lines_.empty()) {
    const int32_t c = tick_counter_++;
    if (line_height_ != 0 && c % line_height_ == 0) {
      tick_counter_ = 1;
      measure = first_pass_ != 0;
      if (next_position_ >= lines_.size()) next_position_ = 0;
      current_line_ = lines_[next_position_++];
      if (next_position_ >= lines_.size()) {
        first_pass_ = 0;
        next_position_ = 0;
      }
      scrolled_ = 0;
    }
  }
  DrawStep(measure);
  HDC dc = ::GetDC(m_hWnd);
  Show(dc);
  ::ReleaseDC(m_hWnd, dc);
}

void CKLCreditStatic::DrawStep(bool measure) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int client_width = client.right - client.left;
  const COLORREF background = BackgroundColor();
  HDC window_dc = ::GetDC(m_hWnd);
  const bool fresh = !work_image_.GetSafeHandle();
  if (fresh) {
    work_image_.Attach(CreateCompatibleBitmap(window_dc, client_width, client.bottom - client.top));
  }
  ::ReleaseDC(m_hWnd, window_dc);
  MemoryDC dc(nullptr, work_image_);
  if (fresh) FillSolid(dc, client, background);

  // Scroll the column and take the uncovered strip.
  const int step = std::abs(step_);
  RECT column = Column(client);
  RECT strip = client;
  if (column_width_ > 0) {
    ScrollDC(dc, 0, step_, &client, &column, nullptr, nullptr);
    strip = column;
  }
  strip.top = strip.bottom - step;
  scrolled_ += step;

  const Style style = StyleOf(current_line_);
  COLORREF color = 0;
  int height = line_height_;
  HFONT font = current_line_.IsEmpty() ? nullptr : CreateLineFont(style, &color, &height);
  bool as_text = !current_line_.IsEmpty();
  bool has_marker = style != Style::kNormal;
  if (style == Style::kPicture) {
    if (!picture_.GetSafeHandle() && !showing_picture_) {
      const CKL_WideString name = WithoutMarker(current_line_, true);
      if (HBITMAP bm = LoadBitmapW(FwGetInstanceHandle(), name)) {
        picture_.Attach(bm);
        BITMAP info{};
        picture_.GetObject(sizeof info, &info);
        picture_width_ = info.bmWidth;
        picture_height_ = info.bmHeight;
        picture_left_ = column.left + (column_width_ - picture_width_) / 2;
        picture_bottom_ = column.bottom;
        showing_picture_ = 1;
      }
    }
    // A bitmap that is not there is written out, marker and all, in the
    // DC's own font and colour.
    as_text = !showing_picture_;
    has_marker = false;
  } else if (font) {
    line_height_ = height;
  }

  FillSolid(dc, strip, background);

  if (showing_picture_) {
    if (measure && picture_width_ > column_width_) {
      column_width_ = std::min(picture_width_, client_width);
      column = Column(client);
    }
    const int rows = std::min(scrolled_, picture_height_);
    MemoryDC source(dc, picture_);
    const int save = SaveDC(dc);
    IntersectClipRect(dc, column.left, column.top, column.right, column.bottom);
    if (transparent_ && !bk_image_.GetSafeHandle()) {
      TransparentBlt(dc, picture_left_, picture_bottom_ - scrolled_, picture_width_, rows, source,
                     0, 0, picture_width_, rows, kCreditTransparentColor);
    } else {
      BitBlt(dc, picture_left_, picture_bottom_ - scrolled_, picture_width_, rows, source, 0, 0,
             SRCCOPY);
    }
    RestoreDC(dc, save);
    if (scrolled_ >= picture_height_) {
      picture_.DeleteObject();
      showing_picture_ = 0;
      scrolled_ = 0;
      current_line_.Empty();
      tick_counter_ = 1;
    }
  } else if (as_text) {
    const CKL_WideString text = WithoutMarker(current_line_, has_marker);
    HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
    if (measure) {
      SIZE size{};
      GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
      if (size.cx > column_width_) {
        column_width_ = std::min<int>(size.cx, client_width);
        column = Column(client);
        strip.left = column.left;
        strip.right = column.right;
        FillSolid(dc, strip, background);
      }
    }
    if (font) SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    // Only the new strip is drawn: the rows above scrolled up intact.
    const int save = SaveDC(dc);
    IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    RECT r = column;
    r.top = column.bottom - scrolled_;
    r.bottom = r.top + line_height_ + scrolled_;
    DrawTextW(dc, text, text.GetLength(), &r, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);
    RestoreDC(dc, save);
    if (font) SelectObject(dc, old_font);
  }
  if (font) DeleteObject(font);
}

void CKLCreditStatic::Show(HDC window_dc) {
  if (!work_image_.GetSafeHandle()) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  MemoryDC work(window_dc, work_image_);
  if (!bk_image_.GetSafeHandle()) {
    BitBlt(window_dc, 0, 0, width, height, work, 0, 0, SRCCOPY);
    return;
  }
  HBITMAP image_bitmap = CreateCompatibleBitmap(window_dc, width, height);
  {
    MemoryDC image(window_dc, image_bitmap);
    HPALETTE old_window_palette = nullptr;
    HPALETTE old_image_palette = nullptr;
    if (palette_) {
      if (GetDeviceCaps(window_dc, RASTERCAPS) & RC_PALETTE) {
        old_window_palette = SelectPalette(window_dc, palette_, FALSE);
        RealizePalette(window_dc);
      }
      old_image_palette = SelectPalette(image, palette_, FALSE);
    }
    {
      MemoryDC picture(image, bk_image_);
      SetStretchBltMode(image, COLORONCOLOR);
      StretchBlt(image, 0, 0, width, height, picture, 0, 0, bk_width_, bk_height_, SRCCOPY);
    }
    // The column: the whole control while no line has given it a width.
    RECT column = column_width_ > 0 ? Column(client) : client;
    const int cw = column.right - column.left;
    const int ch = column.bottom - column.top;
    HBITMAP mask_bitmap = CreateBitmap(cw, ch, 1, 1, nullptr);
    HBITMAP content_bitmap = CreateCompatibleBitmap(window_dc, cw, ch);
    {
      // White where the column shows its background.
      MemoryDC mask(work, mask_bitmap);
      SetBkColor(work, BackgroundColor());
      BitBlt(mask, 0, 0, cw, ch, work, column.left, column.top, SRCCOPY);
      // The picture blacked out under the text...
      SetTextColor(image, RGB(0, 0, 0));
      SetBkColor(image, RGB(255, 255, 255));
      BitBlt(image, column.left, column.top, cw, ch, mask, 0, 0, SRCAND);
      // ... and the text alone (its background black) added.
      MemoryDC content(work, content_bitmap);
      BitBlt(content, 0, 0, cw, ch, work, column.left, column.top, SRCCOPY);
      SetTextColor(content, RGB(255, 255, 255));
      SetBkColor(content, RGB(0, 0, 0));
      BitBlt(content, 0, 0, cw, ch, mask, 0, 0, SRCAND);
      BitBlt(image, column.left, column.top, cw, ch, content, 0, 0, SRCPAINT);
    }
    DeleteObject(content_bitmap);
    DeleteObject(mask_bitmap);
    BitBlt(window_dc, 0, 0, width, height, image, 0, 0, SRCCOPY);
    if (old_image_palette) SelectPalette(image, old_image_palette, FALSE);
    if (old_window_palette) SelectPalette(window_dc, old_window_palette, FALSE);
  }
  DeleteObject(image_bitmap);
}

void CKLCreditStatic::BuildStillPage(const RECT& client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC window_dc = ::GetDC(m_hWnd);
  work_image_.Attach(CreateCompatibleBitmap(window_dc, width, height));
  ::ReleaseDC(m_hWnd, window_dc);
  MemoryDC dc(nullptr, work_image_);
  FillSolid(dc, client, BackgroundColor());
  SetBkMode(dc, TRANSPARENT);
  int y = client.top;
  for (const CKL_WideString& line : lines_) {
    if (y >= client.bottom) break;
    const Style style = StyleOf(line);
    if (line.IsEmpty()) {
      SIZE size{};
      GetTextExtentPoint32W(dc, u"W", 1, &size);
      y += size.cy;
      continue;
    }
    if (style == Style::kPicture) {
      const CKL_WideString name = WithoutMarker(line, true);
      if (HBITMAP bm = LoadBitmapW(FwGetInstanceHandle(), name)) {
        BITMAP info{};
        GetObjectW(bm, sizeof info, &info);
        {
          MemoryDC source(dc, bm);
          const int x = client.left + (width - info.bmWidth) / 2;
          if (transparent_ && !bk_image_.GetSafeHandle()) {
            TransparentBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth,
                           info.bmHeight, kCreditTransparentColor);
          } else {
            BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
          }
        }
        DeleteObject(bm);
        y += info.bmHeight;
        continue;
      }
    }
    COLORREF color = 0;
    int line_height = 0;
    HFONT font = CreateLineFont(style, &color, &line_height);
    HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
    if (font) SetTextColor(dc, color);
    const CKL_WideString text = WithoutMarker(line, style != Style::kNormal && font);
    RECT r{client.left, y, client.right, client.bottom};
    DrawTextW(dc, text, text.GetLength(), &r, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);
    if (!font) {
      SIZE size{};
      GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
      line_height = size.cy;
    }
    if (font) {
      SelectObject(dc, old_font);
      DeleteObject(font);
    }
    y += line_height;
  }
}

void CKLCreditStatic::OnPaint() {
  FwPaintDC paint(this);
  // While scrolling, the next tick shows the whole control.
  if (timer_) return;
  if (!work_image_.GetSafeHandle()) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    BuildStillPage(client);
  }
  Show(paint.m_hDC);
}

BOOL CKLCreditStatic::OnEraseBkgnd(HDC dc) {
  (void)dc;
  return TRUE;
}

void CKLCreditStatic::OnDestroy() {
  FwStatic::OnDestroy();
  if (timer_) KillTimer(kCreditTimerId);
  timer_ = 0;
  lines_.clear();
}
