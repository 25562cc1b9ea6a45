// Blits: the ROP3 engine over pattern, source and destination, stretching
// in every stretch mode, the DIB-to-device calls, transparent and alpha
// blends and gradient fills.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/kl_cpufeatures.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/internal/dib.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/gdi/internal/pixel_loops.h"
#include "platform/gdi/internal/row_split.h"
#include "platform/system/win_constants.h"

namespace plat::gdi {
namespace blit_detail {

// A source image in its own pixel space. `mono` sources (1-bit device
// bitmaps) read 0 or 0x00FFFFFF and convert through the destination's text
// and background colours; `has_dc` sources convert to monochrome through
// their DC's background colour.
struct Source {
  int width = 0, height = 0;
  std::function<uint32_t(int, int)> get;
  // Decodes row y (0 <= y < height) whole into `width` values as `get`
  // reads them; null when only `get` is offered. Stretches read through it.
  std::function<void(int, uint32_t*)> read_row;
  // 32-bit sources also lend their rows for straight copies (null: none).
  const uint8_t* row0 = nullptr;
  // 24-bit canvases lend theirs here, for straight copies only, since the
  // other users of `row0` read 32-bit pixels.
  const uint8_t* row0_24 = nullptr;
  ptrdiff_t stride = 0;
  bool mono = false;
  bool has_dc = false;
  uint32_t bk_pixel = 0;
  // The bytes the source reads from ([lo, hi); null: not known), so that
  // copies know whether they may read and write rows at the same time.
  const uint8_t* bytes_lo = nullptr;
  const uint8_t* bytes_hi = nullptr;
};

// Whether the source's bytes are known and lie apart from the canvas's.
bool ApartFrom(const Source& s, const Canvas& c) {
  if (!s.bytes_lo || !c.row0 || c.height <= 0) return false;
  const uint8_t* first = c.row0;
  const uint8_t* last = c.row0 + (c.height - 1) * c.stride;
  const uint8_t* lo = std::min(first, last);
  const uint8_t* hi = std::max(first, last) + (c.stride < 0 ? -c.stride : c.stride);
  return s.bytes_hi <= lo || s.bytes_lo >= hi;
}

// Straight copies of at least this many pixels share their rows with a
// helper thread.
constexpr int64_t kSplitPixels = 256 * 1024;

bool UsesSource(uint8_t t) { return ((t >> 2) & 0x33) != (t & 0x33); }
bool UsesPattern(uint8_t t) { return ((t >> 4) & 0x0F) != (t & 0x0F); }

// One axis of a stretch: for destination index i, the source taps.
struct Tap {
  int index;
  double weight;
};

void Taps(int i, int dn, int sn, int s0, bool mirror, int mode, std::vector<Tap>* taps) {
  taps->clear();
  const double scale = static_cast<double>(sn) / dn;
  int k = mirror ? dn - 1 - i : i;
  if (mode == HALFTONE && sn > dn) {
    // Box: the source pixels whose centres fall in the destination pixel's
    // footprint, weighted alike, as the usual image tools reduce; an
    // area-weighted box blurs hard edges by a further pixel's share.
    const double centre = (k + 0.5) * scale, half = std::max(0.5 * scale, 0.5);
    const int a = std::max(0, static_cast<int>(std::floor(centre - half + 0.5)));
    const int b = std::min(sn, static_cast<int>(std::floor(centre + half + 0.5)));
    for (int s = a; s < b; ++s) taps->push_back(Tap{s0 + s, 1.0 / (b - a)});
    if (a >= b) taps->push_back(Tap{s0 + std::clamp(a, 0, sn - 1), 1});
    return;
  }
  if (mode == HALFTONE && sn < dn) {
    double c = (k + 0.5) * scale - 0.5;
    c = std::clamp(c, 0.0, static_cast<double>(sn - 1));
    const int f = static_cast<int>(std::floor(c));
    const double w = c - f;
    taps->push_back(Tap{s0 + f, 1 - w});
    if (w > 0 && f + 1 < sn) taps->push_back(Tap{s0 + f + 1, w});
    return;
  }
  if ((mode == BLACKONWHITE || mode == WHITEONBLACK) && sn > dn) {
    const int a = static_cast<int>(std::floor(k * scale));
    const int b = std::max(a + 1, static_cast<int>(std::ceil((k + 1) * scale)));
    for (int s = a; s < b && s < sn; ++s) taps->push_back(Tap{s0 + s, 1});
    return;
  }
  taps->push_back(Tap{s0 + static_cast<int>(std::floor((k + 0.5) * scale)), 1});
}

struct BlitArgs {
  int dx, dy, dw, dh;  // canvas space; extents may be negative (mirror)
  int sx, sy, sw, sh;  // source space
  DWORD rop;
  int mode;
};

// The destination value of a source value.
uint32_t Convert(const Source& s, const Canvas& c, const DcObject& dst, uint32_t v) {
  const bool dst_mono = c.bpp == 1;
  if (s.mono) {
    if (dst_mono) return v & 0x00FFFFFF;
    return (v & 0x00FFFFFF) ? PixelOf(dst.st.bk_color) : PixelOf(dst.st.text_color);
  }
  if (dst_mono) {
    if (s.has_dc) return (v & 0x00FFFFFF) == (s.bk_pixel & 0x00FFFFFF) ? 0x00FFFFFFu : 0u;
    return c.FromColor(ColorOf(v));
  }
  return v;
}

// Decoded source rows for a stretch: the rows the current destination row
// uses, each decoded once and kept while later rows still use it.
// The weighted channel sums as a pixel, each rounded half up.
inline uint32_t Average(const double (&acc)[4], double wsum) {
  const double inv = 1.0 / wsum;
  uint32_t s = 0;
  for (int k = 0; k < 4; ++k)
    s |= static_cast<uint32_t>(std::clamp(static_cast<int>(acc[k] * inv + 0.5), 0, 255)) << (8 * k);
  return s;
}

struct RowTap {
  const uint32_t* row;  // null: outside the source
  double weight;
};

class RowCache {
 public:
  RowCache(const Source* src, bool on) : src_(src), on_(on) {}
  void Prepare(const std::vector<Tap>& taps, std::vector<RowTap>* out);

 private:
  const Source* src_;
  bool on_;
  std::vector<std::pair<int, std::vector<uint32_t>>> rows_;
};

void RowCache::Prepare(const std::vector<Tap>& taps, std::vector<RowTap>* out) {
  out->clear();
  if (!on_) return;
  std::vector<std::pair<int, std::vector<uint32_t>>> keep;
  for (const Tap& t : taps) {
    if (t.index < 0 || t.index >= src_->height) {
      out->push_back(RowTap{nullptr, t.weight});
      continue;
    }
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](auto& r) { return r.first == t.index; });
    if (it != rows_.end()) {
      keep.push_back(std::move(*it));
      rows_.erase(it);
    } else {
      auto k = std::find_if(keep.begin(), keep.end(), [&](auto& r) { return r.first == t.index; });
      if (k == keep.end()) {
        std::vector<uint32_t> px(static_cast<size_t>(src_->width));
        src_->read_row(t.index, px.data());
        keep.emplace_back(t.index, std::move(px));
      }
    }
  }
  rows_ = std::move(keep);
  for (const Tap& t : taps) {
    if (t.index < 0 || t.index >= src_->height) continue;
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](auto& r) { return r.first == t.index; });
    out->push_back(RowTap{it->second.data(), t.weight});
  }
}

// One destination span of a stretch from decoded rows: the nearest source
// pixel (COLORONCOLOR) or the weighted taps (HALFTONE), then the raster
// operation.
void StretchSpan(const Canvas& c, int y, int a0, int b0, int x0, uint8_t t, const Paint& pat,
                 const std::vector<std::vector<Tap>>& col_taps, const std::vector<RowTap>& rows,
                 int mode, int src_width) {
  uint32_t* out = reinterpret_cast<uint32_t*>(c.Row(y));
  const bool copy = t == 0xCC;
  for (int x = a0; x < b0; ++x) {
    const auto& cx = col_taps[static_cast<size_t>(x - x0)];
    uint32_t s;
    if (mode != HALFTONE) {
      if (rows.empty() || !rows[0].row || cx[0].index < 0 || cx[0].index >= src_width) continue;
      s = rows[0].row[cx[0].index];
    } else {
      double acc[4] = {0, 0, 0, 0};
      double wsum = 0;
      for (const RowTap& v : rows) {
        if (!v.row) continue;
        for (const Tap& h : cx) {
          if (h.index < 0 || h.index >= src_width) continue;
          const uint32_t p = v.row[h.index];
          const double w = h.weight * v.weight;
          for (int k = 0; k < 4; ++k) acc[k] += w * ((p >> (8 * k)) & 0xFF);
          wsum += w;
        }
      }
      if (wsum <= 0) continue;
      s = Average(acc, wsum);
    }
    if (copy) {
      out[x] = s;
      continue;
    }
    uint32_t p = 0;
    if (pat.pattern || pat.value) pat.At(x, y, &p);
    out[x] = Rop3(t, p, s, out[x]);
  }
}

void Unpack24(const uint8_t* row, uint32_t* px, size_t w);

bool Run(DcObject& dst, const Source* src, const BlitArgs& a) {
  Canvas c = dst.MakeCanvas();
  if (!c.valid()) return true;
  if (!c.drawable()) return Fail<bool>(ERROR_NOT_SUPPORTED, false);
  const uint8_t t = static_cast<uint8_t>(a.rop >> 16);
  const bool need_src = UsesSource(t);
  if (need_src && !src) return Fail<bool>(ERROR_INVALID_PARAMETER, false);
  Paint pat;
  if (UsesPattern(t)) {
    auto p = BrushPaint(dst, c, dst.st.Brush());
    if (p) {
      pat = *p;
      pat.mask.clear();
    }
  }
  const Region clip = dst.EffectiveClip(c);
  const int x0 = std::min(a.dx, a.dx + a.dw), x1 = std::max(a.dx, a.dx + a.dw);
  const int y0 = std::min(a.dy, a.dy + a.dh), y1 = std::max(a.dy, a.dy + a.dh);
  const int dn_x = x1 - x0, dn_y = y1 - y0;
  if (!dn_x || !dn_y) return true;
  const int sn_x = need_src ? std::abs(a.sw) : 0, sn_y = need_src ? std::abs(a.sh) : 0;
  if (need_src && (!sn_x || !sn_y)) return true;
  const int s0_x = need_src ? std::min(a.sx, a.sx + a.sw) : 0;
  const int s0_y = need_src ? std::min(a.sy, a.sy + a.sh) : 0;
  const bool mirror_x = (a.dw < 0) != (a.sw < 0), mirror_y = (a.dh < 0) != (a.sh < 0);
  const bool colour_filter = need_src && src && !src->mono && c.bpp != 1;
  const int mode = (a.mode == HALFTONE && !colour_filter) ? COLORONCOLOR : a.mode;
  // Straight copies into 32-bit pixels, and of 24-bit rows into 24-bit ones.
  const bool plain_copy = t == 0xCC && need_src && sn_x == dn_x && sn_y == dn_y && !mirror_x &&
                          !mirror_y && !src->mono && (c.bpp == 32 || (c.bpp == 24 && src->row0_24));
  // The rows a straight copy takes whole (null: decoded or a pixel at a time).
  const uint8_t* lent = !plain_copy ? nullptr : src->row0 ? src->row0 : src->row0_24;
  const int lent_bytes = src && src->row0 ? 4 : 3;
  std::vector<Tap> tx, ty;
  std::vector<std::vector<Tap>> col_taps;
  if (need_src && !plain_copy) {
    col_taps.resize(static_cast<size_t>(dn_x));
    for (int i = 0; i < dn_x; ++i) Taps(i, dn_x, sn_x, s0_x, mirror_x, mode, &col_taps[i]);
  }
  // Stretches of colour sources into 32-bit pixels read decoded source rows
  // (each decoded once while rows use it) instead of a pixel at a time.
  const bool rows_fast = need_src && !plain_copy && src->read_row && c.bpp == 32 && !src->mono &&
                         (mode == COLORONCOLOR || mode == HALFTONE);
  RowCache rows(src, rows_fast);
  std::vector<RowTap> row_taps;
  // Straight copies of sources that lend no rows decode each source row
  // once, into `decoded`, instead of reading a pixel at a time.
  const bool copy_decoded = plain_copy && !lent && src->read_row;
  // The damage is one bounding rectangle: the rows add theirs once, at the
  // end, not a locked update each.
  RECT box{c.width, c.height, 0, 0};
  auto damage = [&box](int a0, int y, int b0) {
    box.left = std::min<LONG>(box.left, a0);
    box.right = std::max<LONG>(box.right, b0);
    box.top = std::min<LONG>(box.top, y);
    box.bottom = std::max<LONG>(box.bottom, y + 1);
  };
  const int row_first = std::max(y0, 0), row_end = std::min(y1, c.height);
  if (lent || copy_decoded) {
    // Straight copies of rows: large ones are shared with a helper thread,
    // each band of rows with its own decoding row and damage box.
    std::mutex box_mutex;
    const int64_t area = static_cast<int64_t>(row_end - row_first) * dn_x;
    const int min_rows = area >= kSplitPixels && ApartFrom(*src, c) ? 0 : INT32_MAX;
    SplitRows(row_first, row_end, min_rows, [&](int first, int end) {
      RECT band_box{c.width, c.height, 0, 0};
      std::vector<uint32_t> scratch;
      int scratch_row = -1;
      for (int y = first; y < end; ++y) {
        clip.ForEachInRow(y, std::max(x0, 0), std::min(x1, c.width), [&](int a0, int b0) {
          band_box.left = std::min<LONG>(band_box.left, a0);
          band_box.right = std::max<LONG>(band_box.right, b0);
          band_box.top = std::min<LONG>(band_box.top, y);
          band_box.bottom = std::max<LONG>(band_box.bottom, y + 1);
          // The part of [a0, b0) whose source lies inside.
          const int py = s0_y + (y - y0);
          const int off = s0_x - x0;
          const int c0 = std::max(a0, -off), c1 = std::min(b0, src->width - off);
          if (py < 0 || py >= src->height || c0 >= c1) return;
          if (lent) {
            const uint8_t* from =
                lent + py * src->stride + static_cast<ptrdiff_t>(c0 + off) * lent_bytes;
            const size_t n = static_cast<size_t>(c1 - c0);
            if (lent_bytes == c.bpp / 8)
              std::memcpy(c.Row(y) + static_cast<ptrdiff_t>(c0) * lent_bytes, from, n * lent_bytes);
            else
              Unpack24(from, reinterpret_cast<uint32_t*>(c.Row(y)) + c0, n);
            return;
          }
          auto* to = reinterpret_cast<uint32_t*>(c.Row(y)) + c0;
          if (c0 + off == 0 && c1 - c0 == src->width) {
            // The whole source row lands in the span: decoded in place.
            src->read_row(py, to);
            return;
          }
          if (scratch_row != py) {
            scratch.resize(static_cast<size_t>(src->width));
            src->read_row(py, scratch.data());
            scratch_row = py;
          }
          std::memcpy(to, scratch.data() + (c0 + off), static_cast<size_t>(c1 - c0) * 4);
        });
      }
      std::lock_guard<std::mutex> lock(box_mutex);
      box.left = std::min(box.left, band_box.left);
      box.right = std::max(box.right, band_box.right);
      box.top = std::min(box.top, band_box.top);
      box.bottom = std::max(box.bottom, band_box.bottom);
    });
  }
  // A code whose answer reads neither pattern cells nor the destination
  // (PATCOPY of a solid brush, BLACKNESS, WHITENESS) puts one value: its
  // spans are copied from a row of it, made once.
  // With pattern and source fixed, each result bit of a solid brush is the
  // code's answer for a destination bit of 1 or of 0: two words give every
  // code exactly, and equal words mean the code ignores the destination.
  const bool solid = !need_src && !pat.pattern;
  const uint32_t solid_ones = solid ? Rop3(t, pat.value, 0, 0xFFFFFFFFu) : 0;
  const uint32_t solid_zeros = solid ? Rop3(t, pat.value, 0, 0) : 0;
  const bool solid24 = solid && c.bpp == 24 && solid_ones == solid_zeros && WholeRows24();
  std::vector<uint32_t> solid_row;
  std::vector<uint8_t> solid_row24;
  for (int y = row_first; y < row_end && !lent && !copy_decoded; ++y) {
    if (need_src && !plain_copy) Taps(y - y0, dn_y, sn_y, s0_y, mirror_y, mode, &ty);
    if (rows_fast) rows.Prepare(ty, &row_taps);
    clip.ForEachInRow(y, std::max(x0, 0), std::min(x1, c.width), [&](int a0, int b0) {
      if (solid && c.bpp == 32) {
        const uint32_t ones = solid_ones, zeros = solid_zeros;
        uint32_t* row = reinterpret_cast<uint32_t*>(c.Row(y));
        const size_t n = static_cast<size_t>(b0 - a0);
        if (ones == zeros) {
          // Spans lie in [max(x0, 0), min(x1, width)): one row of that covers each.
          if (solid_row.empty())
            solid_row.assign(static_cast<size_t>(std::min(x1, c.width) - std::max(x0, 0)), ones);
          std::memcpy(row + a0, solid_row.data(), n * sizeof(uint32_t));
        } else {
          MixPixels(row + a0, n, ones, zeros);
        }
        damage(a0, y, b0);
        return;
      }
      if (solid24) {
        // The same over 24-bit pixels for the codes that do not read the
        // destination; the others go a pixel at a time below.
        if (solid_row24.empty()) {
          solid_row24.resize(static_cast<size_t>(std::min(x1, c.width) - std::max(x0, 0)) * 3);
          FillPixels24(solid_row24.data(), solid_row24.size() / 3, solid_ones);
        }
        std::memcpy(c.Row(y) + static_cast<ptrdiff_t>(a0) * 3, solid_row24.data(),
                    static_cast<size_t>(b0 - a0) * 3);
        damage(a0, y, b0);
        return;
      }
      if (!need_src && pat.pattern && c.bpp == 32 && pat.pw > 0 && pat.ph > 0) {
        // A pattern brush over 32-bit pixels, no source: PATCOPY copies the
        // brush's row a period at a time, other codes walk the row with
        // its wrap instead of two divisions and two format switches a pixel.
        uint32_t* row = reinterpret_cast<uint32_t*>(c.Row(y));
        if (t == 0xF0) {
          CopyPatternRow(pat, y, a0, b0, row, 0xFFFFFFFFu);
        } else {
          const uint32_t* cells = pat.cells.data() + static_cast<size_t>(pat.RowOf(y)) * pat.pw;
          int px = pat.ColumnOf(a0);
          for (int x = a0; x < b0; ++x) {
            row[x] = Rop3(t, cells[px], 0, row[x]);
            if (++px == pat.pw) px = 0;
          }
        }
        damage(a0, y, b0);
        return;
      }
      if (rows_fast) {
        StretchSpan(c, y, a0, b0, x0, t, pat, col_taps, row_taps, mode, src->width);
        damage(a0, y, b0);
        return;
      }
      for (int x = a0; x < b0; ++x) {
        uint32_t s = 0;
        if (plain_copy) {
          const int px = s0_x + (x - x0), py = s0_y + (y - y0);
          if (px < 0 || py < 0 || px >= src->width || py >= src->height) continue;
          s = src->get(px, py);
          c.Put(x, y, s);
          continue;
        }
        if (need_src) {
          const auto& cx = col_taps[static_cast<size_t>(x - x0)];
          if (mode == HALFTONE) {
            double acc[4] = {0, 0, 0, 0};
            double wsum = 0;
            for (const Tap& v : ty)
              for (const Tap& h : cx) {
                if (h.index < 0 || v.index < 0 || h.index >= src->width || v.index >= src->height)
                  continue;
                const uint32_t p = src->get(h.index, v.index);
                const double w = h.weight * v.weight;
                for (int k = 0; k < 4; ++k) acc[k] += w * ((p >> (8 * k)) & 0xFF);
                wsum += w;
              }
            if (wsum <= 0) continue;
            s = Average(acc, wsum);
          } else {
            bool any = false;
            uint32_t merged = mode == WHITEONBLACK ? 0 : 0xFFFFFFFF;
            for (const Tap& v : ty)
              for (const Tap& h : cx) {
                if (h.index < 0 || v.index < 0 || h.index >= src->width || v.index >= src->height)
                  continue;
                const uint32_t p = src->get(h.index, v.index);
                merged = mode == WHITEONBLACK ? (merged | p) : (merged & p);
                any = true;
              }
            if (!any) continue;
            s = merged;
          }
          s = Convert(*src, c, dst, s);
        }
        uint32_t p = 0;
        if (pat.pattern || pat.value) pat.At(x, y, &p);
        const uint32_t d = c.Get(x, y);
        uint32_t r = Rop3(t, p, s, d);
        if (c.bpp == 1) r = (r & 0x00FFFFFF) ? 0x00FFFFFF : 0;
        c.Put(x, y, r);
      }
      damage(a0, y, b0);
    });
  }
  if (box.left < box.right && box.top < box.bottom)
    c.Damage(box.left, box.top, box.right, box.bottom);
  return true;
}

// Source over a DC's canvas (any bitmap depth).
bool SourceOfDc(const DcObject& dc, Source* s) {
  Canvas c = dc.MakeCanvas();
  if (!c.valid()) return false;
  s->width = c.width;
  s->height = c.height;
  s->has_dc = true;
  s->bk_pixel = PixelOf(dc.st.bk_color);
  if (dc.memory && dc.st.bitmap && (c.bpp == 4 || c.bpp == 8 || c.bpp == 16)) {
    auto bm = dc.st.bitmap;
    DibFormat f;
    f.width = bm->width;
    f.height = bm->height;
    f.bpp = bm->bpp;
    f.compression = bm->compression;
    for (int i = 0; i < 3; ++i) f.masks[i] = bm->masks[i];
    if (bm->bpp == 16 && !f.masks[0]) {
      f.masks[0] = 0x7C00;
      f.masks[1] = 0x03E0;
      f.masks[2] = 0x001F;
    }
    f.colors = bm->colors;
    s->get = [bm, f](int x, int y) { return f.Read(bm->Row(y), x); };
    return true;
  }
  const bool section = dc.memory && dc.st.bitmap && dc.st.bitmap->section;
  if (c.bpp == 1 && section) {
    s->get = [c](int x, int y) { return PixelOf(c.ToColor(c.Get(x, y))); };
  } else {
    s->mono = c.bpp == 1;
    s->get = [c](int x, int y) { return c.Get(x, y); };
    if (c.bpp == 32) {
      s->row0 = c.row0;
      s->stride = c.stride;
    } else if (c.bpp == 24 && WholeRows24()) {
      s->row0_24 = c.row0;
      s->stride = c.stride;
    }
    if (c.height > 0) {
      const uint8_t* first = c.row0;
      const uint8_t* last = c.row0 + (c.height - 1) * c.stride;
      s->bytes_lo = std::min(first, last);
      s->bytes_hi = std::max(first, last) + (c.stride < 0 ? -c.stride : c.stride);
    }
  }
  return true;
}

void DeviceCorners(const DcObject& dc, int x, int y, int w, int h, int* ox, int* oy, int* ow,
                   int* oh) {
  const PointD a = dc.ToDevice(x, y),
               b = dc.ToDevice(static_cast<double>(x) + w, static_cast<double>(y) + h);
  *ox = static_cast<int>(std::lround(a.x));
  *oy = static_cast<int>(std::lround(a.y));
  *ow = static_cast<int>(std::lround(b.x)) - *ox;
  *oh = static_cast<int>(std::lround(b.y)) - *oy;
}

// A source device rectangle without the device origin's effect on
// bitmaps (memory DCs have none).
void SourceCorners(const DcObject& dc, int x, int y, int w, int h, int* ox, int* oy, int* ow,
                   int* oh) {
  DeviceCorners(dc, x, y, w, h, ox, oy, ow, oh);
}

bool Limits(int w, int h) {
  return std::abs(static_cast<int64_t>(w)) < (1 << 28) &&
         std::abs(static_cast<int64_t>(h)) < (1 << 28);
}

BOOL Stretch(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
             DWORD rop, bool stretch) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dst = LookupDc(hdst);
  if (!dst) return FALSE;
  if (!Limits(w, h) || !Limits(sw, sh)) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  const uint8_t t = static_cast<uint8_t>(rop >> 16);
  BlitArgs a{};
  DeviceCorners(*dst, x, y, w, h, &a.dx, &a.dy, &a.dw, &a.dh);
  a.rop = rop;
  a.mode = stretch ? dst->st.stretch_mode : COLORONCOLOR;
  Source s;
  const Source* sp = nullptr;
  if (UsesSource(t)) {
    auto src = LookupDc(hsrc);
    if (!src) return FALSE;
    if (!SourceOfDc(*src, &s)) return TRUE;
    if (src->MakeCanvas().row0 == dst->MakeCanvas().row0) {
      // Source and destination share pixels (scrolling inside one bitmap):
      // read from a snapshot so that overlapping rectangles copy correctly.
      auto snapshot =
          std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(s.width) * s.height);
      for (int yy = 0; yy < s.height; ++yy)
        for (int xx = 0; xx < s.width; ++xx)
          (*snapshot)[static_cast<size_t>(yy) * s.width + xx] = s.get(xx, yy);
      const int sw_ = s.width;
      s.get = [snapshot, sw_](int xx, int yy) {
        return (*snapshot)[static_cast<size_t>(yy) * sw_ + xx];
      };
      s.row0_24 = nullptr;  // the snapshot holds 32-bit values
      if (s.row0) {         // the snapshot lives as long as `s.get`
        s.row0 = reinterpret_cast<const uint8_t*>(snapshot->data());
        s.stride = static_cast<ptrdiff_t>(sw_) * 4;
      }
      s.bytes_lo = reinterpret_cast<const uint8_t*>(snapshot->data());
      s.bytes_hi = s.bytes_lo + snapshot->size() * sizeof(uint32_t);
    }
    if (!stretch) {
      sw = w;
      sh = h;
    }
    SourceCorners(*src, sx, sy, sw, sh, &a.sx, &a.sy, &a.sw, &a.sh);
    if (!stretch) {
      // BitBlt copies pixel for pixel even under a scaling map mode of the
      // destination only when both map alike; take the destination's size.
      a.sw = a.dw;
      a.sh = a.dh;
    }
    sp = &s;
  }
  return Run(*dst, sp, a) ? TRUE : FALSE;
}

// A 24-bit row as 32-bit pixels with a zero fourth byte. Four pixels from
// three words, then a word read per pixel, its fourth byte dropped; the
// last pixel by bytes, since its word would reach past the row.
void Unpack24Words(const uint8_t* row, uint32_t* px, size_t w) {
  size_t x = 0;
  for (; x + 4 <= w; x += 4, row += 12) {
    uint32_t w0, w1, w2;
    std::memcpy(&w0, row, 4);
    std::memcpy(&w1, row + 4, 4);
    std::memcpy(&w2, row + 8, 4);
    px[x] = w0 & 0x00FFFFFFu;
    px[x + 1] = (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
    px[x + 2] = (w1 >> 16) | ((w2 & 0xFFu) << 16);
    px[x + 3] = w2 >> 8;
  }
  for (; x + 1 < w; ++x, row += 3) {
    uint32_t v;
    std::memcpy(&v, row, 4);
    px[x] = v & 0x00FFFFFFu;
  }
  if (x < w) px[x] = row[0] | (row[1] << 8) | (row[2] << 16);
}

#if defined(__x86_64__)
// Four pixels a shuffle. Each load takes 16 bytes for the 12 it uses, so
// the loop stops while those 4 more still lie in the row.
__attribute__((target("ssse3"))) void Unpack24Shuffled(const uint8_t* row, uint32_t* px, size_t w) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  size_t x = 0;
  for (; x + 6 <= w; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), _mm_shuffle_epi8(v, spread));
  }
  Unpack24Words(row + 3 * x, px + x, w - x);
}

// Eight pixels a shuffle: the two halves of the register each take 16
// bytes for their 12, so the loop stops while the second half's 4 more
// still lie in the row; the rest goes four at a time.
__attribute__((target("avx2"))) void Unpack24Wide(const uint8_t* row, uint32_t* px, size_t w) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                          1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  size_t x = 0;
  for (; x + 10 <= w; x += 8) {
    const uint8_t* from = row + 3 * x;
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 12));
    const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + x), _mm256_shuffle_epi8(v, spread));
  }
  Unpack24Shuffled(row + 3 * x, px + x, w - x);
}
#endif

// The page view's rows come here on their way to the screen: a megapixel
// per full repaint.
void Unpack24(const uint8_t* row, uint32_t* px, size_t w) {
#if defined(__x86_64__)
  static const bool wide = KL_CpuHasAVX2();
  static const bool shuffles = KL_CpuHasSSSE3();
  if (wide) {
    Unpack24Wide(row, px, w);
    return;
  }
  if (shuffles) {
    Unpack24Shuffled(row, px, w);
    return;
  }
#endif
  Unpack24Words(row, px, w);
}

#if defined(__x86_64__)
// PremultipliedOverLanes for four pixels unpacked to 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i PremultipliedOverLanesWide(__m256i s16,
                                                                          __m256i d16) {
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                                               _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d16, inv), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// PremultipliedOverPixels eight pixels at a time, with the same sums in
// each 128-bit half; the last seven or fewer go four and one at a time.
__attribute__((target("avx2"))) void PremultipliedOverPixelsWide(uint32_t* d, const uint32_t* s,
                                                                 size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    // Eight transparent pixels leave the destination; eight opaque ones
    // replace it.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sp, zero)) == -1) continue;
    auto* q = reinterpret_cast<__m256i*>(d + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, opaque), opaque)) == -1) {
      _mm256_storeu_si256(q, sp);
      continue;
    }
    const __m256i dp = _mm256_loadu_si256(q);
    const __m256i low =
        PremultipliedOverLanesWide(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero));
    const __m256i high =
        PremultipliedOverLanesWide(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero));
    _mm256_storeu_si256(q, _mm256_adds_epu8(_mm256_packus_epi16(low, high), sp));
  }
  PremultipliedOverPixels(d + i, s + i, n - i);
}
#endif

// Every small drawing a smooth path makes reaches the screen here, a row at
// a time.
void PremultipliedOverRow(uint32_t* d, const uint32_t* s, size_t n) {
#if defined(__x86_64__)
  static const bool wide = KL_CpuHasAVX2();
  if (wide) {
    PremultipliedOverPixelsWide(d, s, n);
    return;
  }
#endif
  PremultipliedOverPixels(d, s, n);
}

// A DIB as a blit source: header checked against the caller's record, the
// bits decoded when compressed. Rows are top-first in `Source::get`.
struct DibSource {
  DibFormat f;
  std::vector<uint32_t> rle;
  const uint8_t* bits = nullptr;
  int first_line = 0;  // DIB scan line of bits[0] (bottom-up count)
  int lines = 0;
  Source src;
};

bool MakeDibSource(const void* bits, const BITMAPINFO* info, UINT usage, int start, int lines,
                   DibSource* out) {
  if (!bits || !info) return false;
  if (!ParseDibHeader(info, SIZE_MAX, usage, &out->f)) return false;
  DibFormat& f = out->f;
  out->bits = static_cast<const uint8_t*>(bits);
  if (f.compression == BI_RLE4 || f.compression == BI_RLE8) {
    if (!f.image_bytes) return false;
    if (!DecodeRle(f, out->bits, f.image_bytes, &out->rle)) return false;
    start = 0;
    lines = f.height;
  }
  out->first_line = start;
  out->lines = std::max(0, std::min(lines, f.height - start));
  out->src.width = f.width;
  out->src.height = f.height;
  if (!out->rle.empty()) {
    out->src.bytes_lo = reinterpret_cast<const uint8_t*>(out->rle.data());
    out->src.bytes_hi = out->src.bytes_lo + out->rle.size() * sizeof(uint32_t);
  } else {
    out->src.bytes_lo = out->bits;
    out->src.bytes_hi = out->bits + static_cast<size_t>(out->lines) * f.pitch;
  }
  if (out->rle.empty() && f.bpp == 32 && f.compression == BI_RGB && out->first_line == 0 &&
      out->lines == f.height && f.height > 0) {
    // Whole 32-bit images lend their rows as they are, which straight
    // copies then take a span at a time.
    out->src.row0 =
        f.top_down ? out->bits : out->bits + static_cast<size_t>(f.height - 1) * f.pitch;
    out->src.stride =
        f.top_down ? static_cast<ptrdiff_t>(f.pitch) : -static_cast<ptrdiff_t>(f.pitch);
  }
  DibSource* self = out;
  out->src.get = [self](int x, int y) -> uint32_t {
    const DibFormat& f = self->f;
    if (!self->rle.empty()) return self->rle[static_cast<size_t>(y) * f.width + x];
    // Row y from the top is scan line (height - 1 - y) of a bottom-up DIB.
    const int line = f.top_down ? y : f.height - 1 - y;
    const int k = line - self->first_line;
    if (k < 0 || k >= self->lines) return 0;
    const uint32_t v = f.Read(self->bits + static_cast<size_t>(k) * f.pitch, x);
    return f.bpp == 32 && f.compression == BI_RGB ? v : (v & 0x00FFFFFF);
  };
  out->src.read_row = [self](int y, uint32_t* px) {
    const DibFormat& f = self->f;
    const size_t w = static_cast<size_t>(f.width);
    if (!self->rle.empty()) {
      std::memcpy(px, self->rle.data() + static_cast<size_t>(y) * w, w * 4);
      return;
    }
    const int k = (f.top_down ? y : f.height - 1 - y) - self->first_line;
    if (k < 0 || k >= self->lines) {
      std::fill(px, px + w, 0u);
      return;
    }
    const uint8_t* row = self->bits + static_cast<size_t>(k) * f.pitch;
    if (f.bpp == 24) {
      Unpack24(row, px, w);
    } else if (f.bpp == 32 && f.compression == BI_RGB) {
      std::memcpy(px, row, w * 4);
    } else {
      for (size_t x = 0; x < w; ++x) px[x] = f.Read(row, static_cast<int>(x)) & 0x00FFFFFF;
    }
  };
  return true;
}

}  // namespace blit_detail
}  // namespace plat::gdi

using namespace plat::gdi;
using namespace plat::gdi::blit_detail;

extern "C" {

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return Stretch(dst, x, y, w, h, src, sx, sy, w, h, rop, false);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  return Stretch(dst, x, y, w, h, src, sx, sy, sw, sh, rop, true);
}

BOOL PatBlt(HDC dst, int x, int y, int w, int h, DWORD rop) {
  if (UsesSource(static_cast<uint8_t>(rop >> 16)))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  return Stretch(dst, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false);
}

int SetDIBitsToDevice(HDC h, int x, int y, DWORD w, DWORD ht, int sx, int sy, UINT start,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return 0;
  if (w > (1u << 28) || ht > (1u << 28) || start > (1u << 28) || lines > (1u << 28))
    return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  auto ds = std::make_unique<DibSource>();
  if (!MakeDibSource(bits, info, usage, static_cast<int>(start), static_cast<int>(lines), ds.get()))
    return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  const DibFormat& f = ds->f;
  // The source y counts from the bottom for bottom-up DIBs.
  const int src_top = f.top_down ? sy : f.height - sy - static_cast<int>(ht);
  BlitArgs a{};
  const PointD d = dc->ToDevice(x, y);
  a.dx = static_cast<int>(std::lround(d.x));
  a.dy = static_cast<int>(std::lround(d.y));
  a.dw = static_cast<int>(w);
  a.dh = static_cast<int>(ht);
  a.sx = sx;
  a.sy = src_top;
  a.sw = static_cast<int>(w);
  a.sh = static_cast<int>(ht);
  a.rop = SRCCOPY;
  a.mode = COLORONCOLOR;
  if (!Run(*dc, &ds->src, a)) return 0;
  return ds->lines;
}

int StretchDIBits(HDC h, int x, int y, int w, int ht, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return 0;
  if (!Limits(w, ht) || !Limits(sw, sh)) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  auto ds = std::make_unique<DibSource>();
  const bool need_src = UsesSource(static_cast<uint8_t>(rop >> 16));
  if (need_src && !MakeDibSource(bits, info, usage, 0, INT32_MAX, ds.get()))
    return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  BlitArgs a{};
  DeviceCorners(*dc, x, y, w, ht, &a.dx, &a.dy, &a.dw, &a.dh);
  // Source rectangles count from the bottom row of bottom-up DIBs.
  const int height = ds->f.height;
  a.sx = sx;
  a.sw = sw;
  if (need_src && !ds->f.top_down) {
    a.sy = sh >= 0 ? height - sy - sh : height - sy;
    a.sh = sh;
  } else {
    a.sy = sy;
    a.sh = sh;
  }
  a.rop = rop;
  a.mode = dc->st.stretch_mode;
  if (!Run(*dc, need_src ? &ds->src : nullptr, a)) return 0;
  return need_src ? height : std::abs(ht);
}

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
                    UINT key) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dst = LookupDc(hdst), src = LookupDc(hsrc);
  if (!dst || !src) return FALSE;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !Limits(w, h) || !Limits(sw, sh))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  Canvas c = dst->MakeCanvas();
  if (!c.valid()) return TRUE;
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  Source s;
  if (!SourceOfDc(*src, &s)) return TRUE;
  int dx, dy, dw, dh, ax, ay, aw, ah;
  DeviceCorners(*dst, x, y, w, h, &dx, &dy, &dw, &dh);
  SourceCorners(*src, sx, sy, sw, sh, &ax, &ay, &aw, &ah);
  if (dw <= 0 || dh <= 0 || aw <= 0 || ah <= 0) return TRUE;
  const uint32_t key_pixel = s.mono ? (PixelOf(key) ? 0x00FFFFFFu : 0u) : PixelOf(key);
  const Region clip = dst->EffectiveClip(c);
  for (int yy = std::max(dy, 0); yy < std::min(dy + dh, c.height); ++yy) {
    const int py = ay + static_cast<int>((yy - dy + 0.5) * ah / dh);
    if (py < 0 || py >= s.height) continue;
    clip.ForEachInRow(yy, std::max(dx, 0), std::min(dx + dw, c.width), [&](int a0, int b0) {
      for (int xx = a0; xx < b0; ++xx) {
        const int px = ax + static_cast<int>((xx - dx + 0.5) * aw / dw);
        if (px < 0 || px >= s.width) continue;
        const uint32_t v = s.get(px, py);
        if ((v & 0x00FFFFFF) == key_pixel) continue;
        c.Put(xx, yy, Convert(s, c, *dst, v) & (c.bpp == 32 ? 0x00FFFFFFu : 0xFFFFFFFFu));
      }
      c.Damage(a0, yy, b0, yy + 1);
    });
  }
  return TRUE;
}

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
                BLENDFUNCTION bf) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dst = LookupDc(hdst), src = LookupDc(hsrc);
  if (!dst || !src) return FALSE;
  if (bf.BlendOp != AC_SRC_OVER || w < 0 || h < 0 || sw < 0 || sh < 0 || !Limits(w, h) ||
      !Limits(sw, sh))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  Canvas c = dst->MakeCanvas();
  if (!c.valid()) return TRUE;
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  Source s;
  if (!SourceOfDc(*src, &s)) return TRUE;
  int dx, dy, dw, dh, ax, ay, aw, ah;
  DeviceCorners(*dst, x, y, w, h, &dx, &dy, &dw, &dh);
  SourceCorners(*src, sx, sy, sw, sh, &ax, &ay, &aw, &ah);
  if (ax < 0 || ay < 0 || ax + aw > s.width || ay + ah > s.height)
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  if (dw <= 0 || dh <= 0 || aw <= 0 || ah <= 0) return TRUE;
  const bool per_pixel = (bf.AlphaFormat & AC_SRC_ALPHA) != 0;
  const uint32_t ca = bf.SourceConstantAlpha;
  // Borrowed from the DC, which nothing here changes.
  const Region& clip = dst->EffectiveClip(c);
  auto div255 = [](uint32_t v) { return (v + 127) / 255; };
  if (aw == dw && ah == dh && per_pixel && ca == 255 && s.row0 && !s.mono && c.bpp == 32) {
    // Unscaled premultiplied 32-bit onto 32-bit, as callers that composite
    // their own rasters do for every drawing: the same arithmetic on the
    // rows directly, and transparent pixels leave the destination alone.
    // Pixels apart from the destination's go several at a time; a blend
    // within one bitmap goes pixel by pixel, so that it reads what the
    // pixels before it wrote.
    // The surface keeps one box of damage: the box of the parts written
    // goes to it once, not a row at a time under its lock.
    const bool apart = ApartFrom(s, c);
    RECT written{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int yy = std::max(dy, 0); yy < std::min(dy + dh, c.height); ++yy) {
      const auto* srow = reinterpret_cast<const uint32_t*>(s.row0 + (ay + yy - dy) * s.stride);
      auto* drow = reinterpret_cast<uint32_t*>(c.Row(yy));
      clip.ForEachInRow(yy, std::max(dx, 0), std::min(dx + dw, c.width), [&](int a0, int b0) {
        if (apart) {
          PremultipliedOverRow(drow + a0, srow + (ax + a0 - dx), static_cast<size_t>(b0 - a0));
        } else {
          for (int xx = a0; xx < b0; ++xx) {
            const uint32_t sp = srow[ax + xx - dx];
            if (sp != 0) drow[xx] = (sp >> 24) == 255 ? sp : PremultipliedOver(sp, drow[xx]);
          }
        }
        written = RECT{std::min<LONG>(written.left, a0), std::min<LONG>(written.top, yy),
                       std::max<LONG>(written.right, b0), yy + 1};
      });
    }
    if (written.left < written.right)
      c.Damage(written.left, written.top, written.right, written.bottom);
    return TRUE;
  }
  if (per_pixel && ca == 255 && s.row0 && !s.mono && c.bpp == 32) {
    // Scaled premultiplied 32-bit onto 32-bit (the looks' stretched
    // pictures): the general loop's arithmetic and sampling, with each
    // column's source pixel worked out once for all rows. Enlarged at least
    // twice across, the columns go as runs taking one source column: an
    // opaque source pixel fills its run, an empty one skips it, others
    // blend each pixel of it.
    const int x0 = std::max(dx, 0), x1 = std::min(dx + dw, c.width);
    if (x0 >= x1) return TRUE;
    std::vector<int> columns(static_cast<size_t>(x1 - x0));
    for (int xx = x0; xx < x1; ++xx)
      columns[static_cast<size_t>(xx - x0)] = ax + static_cast<int>((xx - dx + 0.5) * aw / dw);
    struct ColumnRun {
      int end;  // the run covers [previous run's end, end)
      int column;
    };
    std::vector<ColumnRun> runs;
    std::vector<int> run_of;
    if (dw >= 2 * aw) {
      run_of.resize(columns.size());
      for (int xx = x0; xx < x1; ++xx) {
        const int column = columns[static_cast<size_t>(xx - x0)];
        if (runs.empty() || runs.back().column != column) runs.push_back(ColumnRun{xx, column});
        runs.back().end = xx + 1;
        run_of[static_cast<size_t>(xx - x0)] = static_cast<int>(runs.size() - 1);
      }
    }
    for (int yy = std::max(dy, 0); yy < std::min(dy + dh, c.height); ++yy) {
      const int py = ay + static_cast<int>((yy - dy + 0.5) * ah / dh);
      const auto* srow = reinterpret_cast<const uint32_t*>(s.row0 + py * s.stride);
      auto* drow = reinterpret_cast<uint32_t*>(c.Row(yy));
      clip.ForEachInRow(yy, x0, x1, [&](int a0, int b0) {
        if (runs.empty()) {
          for (int xx = a0; xx < b0; ++xx) {
            const uint32_t sp = srow[columns[static_cast<size_t>(xx - x0)]];
            const uint32_t sa = sp >> 24;
            if (sa == 0 && (sp & 0x00FFFFFF) == 0) continue;
            // An opaque pixel's sum is the pixel itself (dst x 0 adds 0).
            drow[xx] = sa == 255 ? sp : PremultipliedOver(sp, drow[xx]);
          }
        } else {
          for (int xx = a0, r = run_of[static_cast<size_t>(a0 - x0)]; xx < b0; ++r) {
            const int end = std::min(runs[static_cast<size_t>(r)].end, b0);
            const uint32_t sp = srow[runs[static_cast<size_t>(r)].column];
            const uint32_t sa = sp >> 24;
            if (sa == 255)
              std::fill(drow + xx, drow + end, sp);
            else if (sa != 0 || (sp & 0x00FFFFFF) != 0)
              for (int x = xx; x < end; ++x) drow[x] = PremultipliedOver(sp, drow[x]);
            xx = end;
          }
        }
        c.Damage(a0, yy, b0, yy + 1);
      });
    }
    return TRUE;
  }
  for (int yy = std::max(dy, 0); yy < std::min(dy + dh, c.height); ++yy) {
    const int py = ay + static_cast<int>((yy - dy + 0.5) * ah / dh);
    clip.ForEachInRow(yy, std::max(dx, 0), std::min(dx + dw, c.width), [&](int a0, int b0) {
      for (int xx = a0; xx < b0; ++xx) {
        const int px = ax + static_cast<int>((xx - dx + 0.5) * aw / dw);
        uint32_t sp = s.get(px, py);
        if (s.mono) sp = Convert(s, c, *dst, sp);
        const uint32_t d = c.Get(xx, yy);
        uint32_t out = 0;
        // Premultiplied source: scale all four channels by the constant
        // alpha, then dst = src + dst * (1 - src alpha).
        const uint32_t sa = per_pixel ? div255(((sp >> 24) & 0xFF) * ca) : ca;
        for (int k = 0; k < 4; ++k) {
          uint32_t sc = (sp >> (8 * k)) & 0xFF;
          if (k == 3 && !per_pixel) sc = 255;
          const uint32_t dc_ = (d >> (8 * k)) & 0xFF;
          uint32_t v;
          if (per_pixel)
            v = div255(sc * ca) + div255(dc_ * (255 - sa));
          else
            v = div255(sc * ca + dc_ * (255 - ca));
          out |= std::min<uint32_t>(v, 255) << (8 * k);
        }
        if (c.bpp == 1) out = c.FromColor(ColorOf(out));
        c.Put(xx, yy, out);
      }
      c.Damage(a0, yy, b0, yy + 1);
    });
  }
  return TRUE;
}

BOOL GradientFill(HDC h, TRIVERTEX* v, ULONG count, PVOID mesh, ULONG mesh_count, ULONG mode) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  if (!v || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  Canvas c = dc->MakeCanvas();
  if (!c.valid()) return TRUE;
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  const Region clip = dc->EffectiveClip(c);
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < mesh_count; ++i) {
    if (rects[i].UpperLeft >= count || rects[i].LowerRight >= count)
      return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    TRIVERTEX a = v[rects[i].UpperLeft], b = v[rects[i].LowerRight];
    const PointD pa = dc->ToDevice(a.x, a.y), pb = dc->ToDevice(b.x, b.y);
    int x0 = static_cast<int>(std::lround(pa.x)), y0 = static_cast<int>(std::lround(pa.y));
    int x1 = static_cast<int>(std::lround(pb.x)), y1 = static_cast<int>(std::lround(pb.y));
    if (x0 > x1) {
      std::swap(x0, x1);
      if (mode == GRADIENT_FILL_RECT_H) std::swap(a, b);
    }
    if (y0 > y1) {
      std::swap(y0, y1);
      if (mode == GRADIENT_FILL_RECT_V) std::swap(a, b);
    }
    const int n = mode == GRADIENT_FILL_RECT_H ? x1 - x0 : y1 - y0;
    for (int yy = std::max(y0, 0); yy < std::min(y1, c.height); ++yy)
      clip.ForEachInRow(yy, std::max(x0, 0), std::min(x1, c.width), [&](int a0, int b0) {
        for (int xx = a0; xx < b0; ++xx) {
          const int k = mode == GRADIENT_FILL_RECT_H ? xx - x0 : yy - y0;
          auto ch = [&](USHORT p, USHORT q) {
            return static_cast<uint32_t>((p + (static_cast<int64_t>(q) - p) * k / std::max(n, 1)) >>
                                         8) &
                   0xFF;
          };
          const uint32_t px =
              (ch(a.Red, b.Red) << 16) | (ch(a.Green, b.Green) << 8) | ch(a.Blue, b.Blue);
          c.Put(xx, yy, c.bpp == 1 ? c.FromColor(ColorOf(px)) : px);
        }
        c.Damage(a0, yy, b0, yy + 1);
      });
  }
  return TRUE;
}

}  // extern "C"
