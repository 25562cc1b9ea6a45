#include "app/chrome/views/creader_bitmapmarker.h"

#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

void Reader_DrawTransparent(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, HDC source,
                            COLORREF transparent) {
  if (w <= 0 || h <= 0) return;
  HBITMAP colour = CreateCompatibleBitmap(dc, w, h);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  HDC colour_dc = CreateCompatibleDC(dc);
  HDC mask_dc = CreateCompatibleDC(dc);
  if (colour && mask && colour_dc && mask_dc) {
    HGDIOBJ old_colour = SelectObject(colour_dc, colour);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    BitBlt(colour_dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
    // Copying colour onto monochrome makes the background colour white and
    // every other colour black: the mask is white where the source is
    // transparent.
    SetBkColor(colour_dc, transparent);
    BitBlt(mask_dc, 0, 0, w, h, colour_dc, 0, 0, SRCCOPY);
    // Transparent pixels of the colour copy become black, so OR-ing it in
    // later adds nothing there.
    SetBkColor(colour_dc, RGB(0, 0, 0));
    SetTextColor(colour_dc, RGB(255, 255, 255));
    BitBlt(colour_dc, 0, 0, w, h, mask_dc, 0, 0, SRCAND);
    // The mask clears the opaque area of the target, then the colour copy
    // fills it.
    COLORREF old_bk = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, w, h, mask_dc, 0, 0, SRCAND);
    BitBlt(dc, x, y, w, h, colour_dc, 0, 0, SRCPAINT);
    SetBkColor(dc, old_bk);
    SetTextColor(dc, old_text);
    SelectObject(colour_dc, old_colour);
    SelectObject(mask_dc, old_mask);
  }
  if (colour_dc) DeleteDC(colour_dc);
  if (mask_dc) DeleteDC(mask_dc);
  if (colour) DeleteObject(colour);
  if (mask) DeleteObject(mask);
}

CReader_BitmapMarker::CReader_BitmapMarker() = default;
CReader_BitmapMarker::~CReader_BitmapMarker() = default;

void CReader_BitmapMarker::Draw(HDC dc) {
  if (IsEmpty() || !dc) return;
  if (!load_tried_) {
    load_tried_ = true;
    auto bitmap = std::make_unique<FwBitmap>();
    if (bitmap->LoadBitmap(kBitmapId)) bitmap_ = std::move(bitmap);
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  // Without the bitmap the memory DC holds its default 1 x 1 bitmap, and
  // the copy draws nothing visible.
  HGDIOBJ old = bitmap_ ? SelectObject(memory, static_cast<HBITMAP>(*bitmap_)) : nullptr;
  if (bitmap_) {
    Reader_DrawTransparent(dc, rect_.left, rect_.top, rect_.right - rect_.left,
                           rect_.bottom - rect_.top, memory, RGB(255, 255, 255));
  }
  if (old) SelectObject(memory, old);
  DeleteDC(memory);
}

void CReader_BitmapMarker::Update(int32_t, int32_t, int32_t) {}

void CReader_BitmapMarker::Set(const KL_RECT& rect, int32_t value) {
  rect_ = rect;
  value_ = value;
}

bool CReader_BitmapMarker::HitTest(POINT point) {
  return !IsEmpty() && point.x >= rect_.left && point.x < rect_.right && point.y >= rect_.top &&
         point.y < rect_.bottom;
}

int32_t CReader_BitmapMarker::GetState() { return 0; }
