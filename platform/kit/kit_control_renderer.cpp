#include "platform/kit/kit_control_renderer.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_region.h"

namespace kit_control_renderer_detail {

std::atomic<bool> g_right_to_left{false};

bool IsZero(const RECT& r) { return !r.left && !r.top && !r.right && !r.bottom; }

// Two margins that together exceed `extent` scaled down to fill it.
void Fit(LONG* a, LONG* b, LONG extent) {
  *a = std::max<LONG>(*a, 0);
  *b = std::max<LONG>(*b, 0);
  if (*a + *b <= extent) return;
  const LONG sum = *a + *b;
  *a = static_cast<LONG>(static_cast<int64_t>(*a) * extent / sum);
  *b = extent - *a;
}

}  // namespace kit_control_renderer_detail

using namespace kit_control_renderer_detail;

void KitControlRenderer::SetRightToLeft(bool on) { g_right_to_left = on; }
bool KitControlRenderer::IsRightToLeft() { return g_right_to_left; }

void KitControlRenderer::CleanUp() {
  image_.Clear();
  info_ = KitControlRendererInfo{};
}

bool KitControlRenderer::LoadImage(KitImageList* list, const KitControlRendererInfo& info) {
  if (info.bitmap) return list->Load(info.bitmap);
  return info.resource_id && list->Load(info.resource_id, info.module);
}

bool KitControlRenderer::Create(const KitControlRendererInfo& info, bool flipped) {
  CleanUp();
  info_ = info;
  info_.bitmap = nullptr;  // borrowed for the load only
  const LONG cw = info.image.right - info.image.left, ch = info.image.bottom - info.image.top;
  if (cw <= 0 || ch <= 0) return false;
  image_.SetImageSize(SIZE{cw, ch});
  image_.SetPremultiplyCheck(info.premultiply_check);
  if (!LoadImage(&image_, info) || image_.GetCount() == 0) {
    image_.Clear();
    return false;
  }
  if (flipped) image_.FlipCells();
  if (KitImageList::kNoColor != info.transparent && !(info.transparent & 0xFF000000u))
    image_.SetTransparentColor(info.transparent);
  image_.AdaptColors(info.adapt_base, info.adapt_target);
  if (IsRightToLeft() && image_.GetSourceBitsPerPixel() == 32 &&
      image_.GetTransparentColor() == KitImageList::kNoColor)
    image_.MirrorCells();

  RECT& c = info_.corners;
  Fit(&c.left, &c.right, cw);
  Fit(&c.top, &c.bottom, ch);
  if (IsZero(info_.sides)) info_.sides = c;
  if (IsZero(info_.interior)) info_.interior = RECT{c.left, c.top, cw - c.right, ch - c.bottom};
  RECT& in = info_.interior;
  in = RECT{std::clamp<LONG>(in.left, 0, cw), std::clamp<LONG>(in.top, 0, ch),
            std::clamp<LONG>(in.right, 0, cw), std::clamp<LONG>(in.bottom, 0, ch)};
  if (flipped) {
    std::swap(c.top, c.bottom);
    std::swap(info_.sides.top, info_.sides.bottom);
    const LONG top = info_.interior.top;
    info_.interior.top = ch - info_.interior.bottom;
    info_.interior.bottom = ch - top;
  }
  return true;
}

void KitControlRenderer::Draw(HDC dc, const RECT& rect, int cell, BYTE alpha) const {
  const RECT src = image_.GetCellRect(cell);
  const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (src.right <= src.left || w <= 0 || h <= 0) return;
  const LONG cw = src.right - src.left, ch = src.bottom - src.top;
  const RECT& m = info_.corners;
  LONG dl = m.left, dr = m.right, dt = m.top, db = m.bottom;
  Fit(&dl, &dr, w);
  Fit(&dt, &db, h);
  // Column and row boundaries of the three parts in the cell and the target.
  const LONG sx[4] = {src.left, src.left + m.left, src.left + cw - m.right, src.right};
  const LONG sy[4] = {src.top, src.top + m.top, src.top + ch - m.bottom, src.bottom};
  const LONG dx[4] = {rect.left, rect.left + dl, rect.right - dr, rect.right};
  const LONG dy[4] = {rect.top, rect.top + dt, rect.bottom - db, rect.bottom};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const RECT s{sx[col], sy[row], sx[col + 1], sy[row + 1]};
      const RECT d{dx[col], dy[row], dx[col + 1], dy[row + 1]};
      if (s.right > s.left && s.bottom > s.top && d.right > d.left && d.bottom > d.top)
        image_.DrawPart(dc, d, s, alpha);
    }
}

void KitControlRenderer::DrawFrame(HDC dc, const RECT& rect, int cell, BYTE alpha) const {
  if (!IsValid()) return;
  const RECT& t = info_.sides;
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, rect.left + t.left, rect.top + t.top, rect.right - t.right,
                  rect.bottom - t.bottom);
  Draw(dc, rect, cell, alpha);
  RestoreDC(dc, saved);
}

void KitControlRenderer::FillInterior(HDC dc, const RECT& rect, int cell, BYTE alpha) const {
  const RECT c = image_.GetCellRect(cell);
  if (c.right <= c.left) return;
  const RECT& in = info_.interior;
  image_.DrawPart(dc, rect,
                  RECT{c.left + in.left, c.top + in.top, c.left + in.right, c.top + in.bottom},
                  alpha);
}
