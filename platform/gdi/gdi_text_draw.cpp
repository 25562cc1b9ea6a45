// Measuring and drawing text with realised fonts.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/font_face.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/system/win_constants.h"

using namespace plat::gdi;

namespace text_detail {

uint64_t& MeasuredCharacters() {
  thread_local uint64_t measured = 0;
  return measured;
}

size_t Length(LPCWSTR text, int count) {
  if (!text) return 0;
  if (count >= 0) return static_cast<size_t>(count);
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// The character extra in device pixels, added to every advance when text
// is measured or drawn.
int CharExtra(const DcObject& dc) {
  return static_cast<int>(std::lround(dc.st.char_extra * dc.ScaleX()));
}

// Advances with the character extra, as drawing uses them.
std::vector<int> Advances(RealFont& f, const DcObject& dc, LPCWSTR text, size_t n) {
  std::vector<int> a(n);
  const int extra = CharExtra(dc);
  for (size_t i = 0; i < n; ++i) a[i] = f.Advance(text[i]) + extra;
  return a;
}

// A run of text on the device: the pen moves along the baseline, which
// turns by the font's escapement; `down` points from the baseline towards
// the descent.
struct Baseline {
  double ox, oy;            // the run's start on the baseline
  double ax = 1, ay = 0;    // along the baseline
  double dx_ = 0, dy_ = 1;  // towards the descent
  PointD At(double along, double down) const {
    return PointD{ox + ax * along + dx_ * down, oy + ay * along + dy_ * down};
  }
};

// The area between two offsets along the baseline and two across it.
Region BandRegion(const Baseline& b, double a0, double a1, double d0, double d1, const Canvas& c) {
  if (b.ay == 0 && b.ax > 0) {
    return Region(
        RECT{static_cast<LONG>(std::lround(b.ox + a0)), static_cast<LONG>(std::lround(b.oy + d0)),
             static_cast<LONG>(std::lround(b.ox + a1)), static_cast<LONG>(std::lround(b.oy + d1))});
  }
  std::vector<Contour> poly{{b.At(a0, d0), b.At(a1, d0), b.At(a1, d1), b.At(a0, d1)}};
  std::vector<Span> spans;
  ScanPolygons(poly, false, 0, c.height, &spans);
  return Region::FromSpans(std::move(spans));
}

void BlendGlyph(const Canvas& c, const Region& clip, const GlyphBitmap& g, long gx, long gy,
                COLORREF text_color) {
  const uint32_t colour = PixelOf(text_color);
  const uint32_t mono_value = c.FromColor(text_color);
  for (int row = 0; row < g.rows; ++row) {
    const long yy = gy + row;
    if (yy < 0 || yy >= c.height) continue;
    const uint8_t* src = g.coverage.data() + static_cast<size_t>(row) * g.width;
    clip.ForEachInRow(static_cast<int>(yy), static_cast<int>(std::max<long>(gx, 0)),
                      static_cast<int>(std::min<long>(gx + g.width, c.width)), [&](int a, int b) {
                        for (int xx = a; xx < b; ++xx) {
                          const unsigned cov = src[xx - gx];
                          if (!cov) continue;
                          if (c.bpp == 1) {
                            if (cov >= 128) c.Put(xx, static_cast<int>(yy), mono_value);
                            continue;
                          }
                          if (cov == 255) {
                            c.Put(xx, static_cast<int>(yy), colour);
                            continue;
                          }
                          const uint32_t d = c.Get(xx, static_cast<int>(yy));
                          uint32_t out = 0;
                          for (int s = 0; s < 24; s += 8) {
                            const uint32_t tc = (colour >> s) & 0xFF, dcv = (d >> s) & 0xFF;
                            out |= ((tc * cov + dcv * (255 - cov) + 127) / 255) << s;
                          }
                          c.Put(xx, static_cast<int>(yy), out);
                        }
                        c.Damage(a, static_cast<int>(yy), b, static_cast<int>(yy) + 1);
                      });
  }
}

// Appends a glyph outline (FreeType's, y up, 26.6) at a device origin to
// the DC's path: one closed figure per contour, quadratic arcs raised to
// cubic ones.
void AddOutlineToPath(DcObject& dc, const FT_Outline& o, PointD origin) {
  auto at = [&](const FT_Vector& v) {
    return PointD{origin.x + v.x / 64.0, origin.y - v.y / 64.0};
  };
  auto add = [&](PointD p, BYTE type) {
    dc.path.points.push_back(p);
    dc.path.types.push_back(type);
  };
  int first = 0;
  for (int k = 0; k < o.n_contours; ++k) {
    const int last = o.contours[k];
    const int n = last - first + 1;
    if (n < 2) {
      first = last + 1;
      continue;
    }
    auto on = [&](int i) { return FT_CURVE_TAG(o.tags[first + i]) == FT_CURVE_TAG_ON; };
    auto pt = [&](int i) { return at(o.points[first + i]); };
    auto mid = [](PointD a, PointD b) { return PointD{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    // Start on an on-curve point (or the implied one between two conic
    // controls when the contour has none).
    int s = 0;
    while (s < n && !on(s)) ++s;
    PointD start = s < n ? pt(s) : mid(pt(n - 1), pt(0));
    if (s == n) s = 0;
    add(start, PT_MOVETO);
    PointD cur = start;
    int i = s < n && on(s) ? 1 : 0;
    for (int step = 0; step < n + 2 && i <= n; ++step) {
      const int idx = (s + i) % n;
      const bool closing = i == n;
      if (closing && cur.x == start.x && cur.y == start.y) break;
      if (closing || on(idx)) {
        const PointD p = closing ? start : pt(idx);
        add(p, PT_LINETO);
        cur = p;
        ++i;
        continue;
      }
      if (FT_CURVE_TAG(o.tags[first + idx]) == FT_CURVE_TAG_CUBIC) {
        const PointD c1 = pt(idx);
        const PointD c2 = i + 1 < n ? pt((s + i + 1) % n) : start;
        const PointD e = i + 2 < n ? pt((s + i + 2) % n) : start;
        add(c1, PT_BEZIERTO);
        add(c2, PT_BEZIERTO);
        add(e, PT_BEZIERTO);
        cur = e;
        i += 3;
        continue;
      }
      const PointD ctl = pt(idx);
      PointD e;
      if (i + 1 >= n) {
        e = start;
      } else {
        const int nx = (s + i + 1) % n;
        e = on(nx) ? pt(nx) : mid(ctl, pt(nx));
      }
      add(PointD{cur.x + 2.0 / 3 * (ctl.x - cur.x), cur.y + 2.0 / 3 * (ctl.y - cur.y)},
          PT_BEZIERTO);
      add(PointD{e.x + 2.0 / 3 * (ctl.x - e.x), e.y + 2.0 / 3 * (ctl.y - e.y)}, PT_BEZIERTO);
      add(e, PT_BEZIERTO);
      cur = e;
      // An implied end point leaves the next control to start the next arc.
      i += (i + 1 < n && on((s + i + 1) % n)) ? 2 : 1;
      if (i > n) break;
    }
    dc.path.types.back() |= PT_CLOSEFIGURE;
    first = last + 1;
  }
  dc.path_open = false;
}

BOOL DrawRun(DcObject& dc, RealFont& f, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
             const std::vector<int>& adv) {
  const size_t n = adv.size();
  Canvas c = dc.MakeCanvas();
  if (!dc.in_path) {
    if (!c.valid()) return TRUE;
    if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  }
  Region clip = c.valid() ? dc.EffectiveClip(c) : Region();
  long width = 0;
  for (int a : adv) width += a;
  const UINT align = dc.st.text_align;
  const PointD o =
      (align & TA_UPDATECP) ? dc.ToDevice(dc.st.current.x, dc.st.current.y) : dc.ToDevice(x, y);
  Baseline b{static_cast<double>(std::lround(o.x)), static_cast<double>(std::lround(o.y))};
  if (f.escapement != 0) {
    b.ax = std::cos(f.escapement);
    b.ay = -std::sin(f.escapement);
    b.dx_ = -b.ay;
    b.dy_ = b.ax;
  }
  long along = 0, down = 0;
  if ((align & TA_CENTER) == TA_CENTER)
    along = -(width / 2);
  else if (align & TA_RIGHT)
    along = -width;
  if ((align & TA_BASELINE) == TA_BASELINE) {
  } else if (align & TA_BOTTOM) {
    down = -f.tm.tmDescent;
  } else {
    down = f.tm.tmAscent;
  }
  const PointD start = b.At(static_cast<double>(along), static_cast<double>(down));
  b.ox = start.x;
  b.oy = start.y;
  if (rect && !dc.in_path) {
    PointD p = dc.ToDevice(rect->left, rect->top), q = dc.ToDevice(rect->right, rect->bottom);
    const RECT r{static_cast<LONG>(std::lround(std::min(p.x, q.x))),
                 static_cast<LONG>(std::lround(std::min(p.y, q.y))),
                 static_cast<LONG>(std::lround(std::max(p.x, q.x))),
                 static_cast<LONG>(std::lround(std::max(p.y, q.y)))};
    if (options & ETO_OPAQUE) {
      Paint bk;
      bk.value = c.FromColor(dc.st.bk_color);
      FillRegion(c, clip, Region(r), bk, R2_COPYPEN);
    }
    if (options & ETO_CLIPPED) clip = Region::Combine(clip, Region(r), RGN_AND);
  }
  if (dc.st.bk_mode == OPAQUE && n && !dc.in_path) {
    Paint bk;
    bk.value = c.FromColor(dc.st.bk_color);
    FillRegion(c, clip,
               BandRegion(b, 0, static_cast<double>(width), -f.tm.tmAscent, f.tm.tmDescent, c), bk,
               R2_COPYPEN);
  }
  const RECT clip_box = clip.Bounds();
  long pen = 0;
  for (size_t i = 0; i < n && (dc.in_path || !clip.empty()); ++i) {
    uint32_t glyph = text[i];
    FT_Face face = (options & ETO_GLYPH_INDEX) ? f.face : f.FaceFor(text[i], &glyph);
    const PointD g = b.At(static_cast<double>(pen), 0);
    const long gx = std::lround(g.x), gy = std::lround(g.y);
    if (dc.in_path) {
      if (f.LoadOutline(face, glyph, FT_LOAD_DEFAULT, true))
        AddOutlineToPath(dc, face->glyph->outline,
                         PointD{static_cast<double>(gx), static_cast<double>(gy)});
    } else {
      const RECT window{static_cast<LONG>(clip_box.left - gx), static_cast<LONG>(clip_box.top - gy),
                        static_cast<LONG>(clip_box.right - gx),
                        static_cast<LONG>(clip_box.bottom - gy)};
      const GlyphBitmap& bm = f.Render(face, glyph, &window);
      if (bm.width && bm.rows) BlendGlyph(c, clip, bm, gx + bm.left, gy - bm.top, dc.st.text_color);
    }
    pen += adv[i];
  }
  const bool underline = f.tm.tmUnderlined, strike = f.tm.tmStruckOut;
  if ((underline || strike) && n && !dc.in_path) {
    Paint ink;
    ink.value = c.FromColor(dc.st.text_color);
    auto line = [&](int pos, int size) {
      const double top = -pos;
      FillRegion(c, clip, BandRegion(b, 0, static_cast<double>(width), top, top + size, c), ink,
                 R2_COPYPEN);
    };
    if (underline) line(f.underline_pos, f.underline_size);
    if (strike) line(f.strike_pos, f.strike_size);
  }
  if (align & TA_UPDATECP) {
    const PointD end{o.x + b.ax * width, o.y + b.ay * width};
    const PointD l = dc.ToLogical(end.x - dc.device_origin.x, end.y - dc.device_origin.y);
    dc.st.current = POINT{static_cast<LONG>(std::lround(l.x)), static_cast<LONG>(std::lround(l.y))};
  }
  return TRUE;
}

}  // namespace text_detail

namespace plat {
void ResetFontMapper() {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  ResetFontCache();
}
}  // namespace plat

extern "C" {

UINT SetTextAlign(HDC h, UINT align) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return GDI_ERROR;
  const UINT old = dc->st.text_align;
  dc->st.text_align = align;
  return old;
}

UINT GetTextAlign(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  return dc ? dc->st.text_align : GDI_ERROR;
}

int SetTextCharacterExtra(HDC h, int extra) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return static_cast<int>(0x80000000);
  const int old = dc->st.char_extra;
  dc->st.char_extra = extra;
  return old;
}

int GetTextCharacterExtra(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  return dc ? dc->st.char_extra : static_cast<int>(0x80000000);
}

BOOL GetTextMetricsW(HDC h, TEXTMETRICW* tm) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || !tm) return FALSE;
  auto f = RealiseFont(*dc);
  if (!f) return FALSE;
  *tm = f->tm;
  return TRUE;
}

int GetTextFaceW(HDC h, int count, LPWSTR face) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return 0;
  auto f = RealiseFont(*dc);
  if (!f) return 0;
  const int n = static_cast<int>(f->face_name.size());
  if (!face) return n + 1;
  if (count <= 0) return 0;
  const int copy = std::min(n, count - 1);
  std::copy(f->face_name.begin(), f->face_name.begin() + copy, face);
  face[copy] = 0;
  return copy;
}

BOOL GetTextExtentExPointW(HDC h, LPCWSTR text, int count, int max_extent, LPINT fit, LPINT extents,
                           LPSIZE size) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || (count > 0 && !text) || !size) return FALSE;
  auto f = RealiseFont(*dc);
  if (!f) return FALSE;
  const size_t n = text_detail::Length(text, count);
  text_detail::MeasuredCharacters() += n;
  const int extra = text_detail::CharExtra(*dc);
  long total = 0;
  int fitted = 0;
  for (size_t i = 0; i < n; ++i) {
    total += f->Advance(text[i]) + extra;
    if (extents) extents[i] = static_cast<INT>(total);
    if (max_extent < 0 || total <= max_extent) fitted = static_cast<int>(i + 1);
  }
  if (fit) *fit = fitted;
  // Device widths back to logical units.
  const double sx = dc->ScaleX(), sy = dc->ScaleY();
  size->cx = static_cast<LONG>(std::lround(total / (sx > 0 ? sx : 1)));
  size->cy = static_cast<LONG>(std::lround(f->tm.tmHeight / (sy > 0 ? sy : 1)));
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC h, LPCWSTR text, int count, LPSIZE size) {
  if (count < 0) return FALSE;
  return GetTextExtentExPointW(h, text, count, -1, nullptr, nullptr, size);
}

BOOL GetCharWidth32W(HDC h, UINT first, UINT last, LPINT widths) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || !widths || last < first || last > 0xFFFF) return FALSE;
  auto f = RealiseFont(*dc);
  if (!f) return FALSE;
  for (UINT c = first; c <= last; ++c) widths[c - first] = f->Advance(static_cast<char16_t>(c));
  return TRUE;
}

BOOL ExtTextOutW(HDC h, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || (count && !text)) return FALSE;
  auto f = RealiseFont(*dc);
  if (!f) return FALSE;
  const size_t n = count;
  std::vector<int> adv = text_detail::Advances(*f, *dc, text, n);
  if (dx) {
    const double sx = dc->ScaleX();
    for (size_t i = 0; i < n; ++i)
      adv[i] = static_cast<int>(std::lround(dx[(options & ETO_PDY) ? 2 * i : i] * sx));
  }
  return text_detail::DrawRun(*dc, *f, x, y, options, rect, text, adv);
}

BOOL TextOutW(HDC h, int x, int y, LPCWSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutW(h, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

LONG TabbedTextOutW(HDC h, int x, int y, LPCWSTR text, int count, int tab_count,
                    const INT* tab_stops, int tab_origin) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || count < 0 || (count && !text) || tab_count < 0) return 0;
  auto f = RealiseFont(*dc);
  if (!f) return 0;
  const size_t n = static_cast<size_t>(count);
  std::vector<int> adv = text_detail::Advances(*f, *dc, text, n);
  // Stops in device pixels from the start of the run.
  const double sx = dc->ScaleX() > 0 ? dc->ScaleX() : 1;
  const double origin = (tab_origin - x) * sx;
  const double every = (tab_count == 0 || !tab_stops) ? 8.0 * f->tm.tmAveCharWidth
                       : tab_count == 1               ? std::abs(tab_stops[0]) * sx
                                                      : 0;
  std::u16string shown(text, n);
  long pen = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != u'\t') {
      pen += adv[i];
      continue;
    }
    shown[i] = u' ';
    double next = -1;
    if (every > 0) {
      next = origin + (std::floor((pen - origin) / every) + 1) * every;
    } else if (tab_stops) {
      for (int k = 0; k < tab_count; ++k) {
        const double stop = origin + std::abs(tab_stops[k]) * sx;
        if (stop > pen) {
          next = stop;
          break;
        }
      }
    }
    adv[i] = next > pen ? static_cast<int>(std::lround(next - pen)) : f->Advance(u' ');
    pen += adv[i];
  }
  if (!text_detail::DrawRun(*dc, *f, x, y, 0, nullptr, shown.data(), adv)) return 0;
  const LONG w = std::lround(pen / sx);
  const double sy = dc->ScaleY() > 0 ? dc->ScaleY() : 1;
  const LONG ht = std::lround(f->tm.tmHeight / sy);
  return static_cast<LONG>((static_cast<DWORD>(ht & 0xFFFF) << 16) | (w & 0xFFFF));
}

}  // extern "C"

namespace text_detail {

uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return at + 4 <= d.size()
             ? (uint32_t{d[at]} << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3]
             : 0;
}
uint16_t Be16(const std::vector<uint8_t>& d, size_t at) {
  return at + 2 <= d.size() ? static_cast<uint16_t>((d[at] << 8) | d[at + 1]) : 0;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  bool ok = n > 0 && n < (1L << 30);
  if (ok) {
    out->resize(static_cast<size_t>(n));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace text_detail

extern "C" DWORD GetFontData(HDC h, DWORD table, DWORD offset, LPVOID buffer, DWORD size) {
  using namespace text_detail;
  std::string file;
  int index = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto dc = LookupDc(h);
    if (!dc) return GDI_ERROR;
    auto f = RealiseFont(*dc);
    if (!f) return GDI_ERROR;
    file = f->file;
    index = f->index;
  }
  std::vector<uint8_t> data;
  if (!ReadWhole(file, &data)) return GDI_ERROR;
  const bool collection = Be32(data, 0) == 0x74746366;  // 'ttcf'
  size_t member = 0;
  if (collection) {
    if (static_cast<uint32_t>(index) >= Be32(data, 8)) return GDI_ERROR;
    member = Be32(data, 12 + 4 * static_cast<size_t>(index));
    if (member >= data.size()) return GDI_ERROR;
  }
  size_t start = 0, length = 0;
  const uint8_t* tag = reinterpret_cast<const uint8_t*>(&table);
  if (table == 0) {
    start = member;
    length = data.size() - member;
  } else if (std::memcmp(tag, "ttcf", 4) == 0) {
    if (!collection) return GDI_ERROR;
    length = data.size();
  } else {
    const uint16_t tables = Be16(data, member + 4);
    bool found = false;
    for (uint16_t i = 0; i < tables && !found; ++i) {
      const size_t rec = member + 12 + 16 * static_cast<size_t>(i);
      if (rec + 16 > data.size()) break;
      if (std::memcmp(&data[rec], tag, 4) == 0) {
        start = Be32(data, rec + 8);
        length = Be32(data, rec + 12);
        found = start <= data.size() && length <= data.size() - start;
      }
    }
    if (!found) return GDI_ERROR;
  }
  if (offset > length) return GDI_ERROR;
  const size_t rest = length - offset;
  if (!buffer || !size) return static_cast<DWORD>(rest);
  const size_t n = std::min<size_t>(rest, size);
  std::memcpy(buffer, data.data() + start + offset, n);
  return static_cast<DWORD>(n);
}

extern "C" {

BOOL GetCharABCWidthsW(HDC h, UINT first, UINT last, ABC* abc) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || !abc || last < first || last > 0xFFFF) return FALSE;
  auto f = RealiseFont(*dc);
  if (!f) return FALSE;
  for (UINT ch = first; ch <= last; ++ch) {
    const int adv = f->Advance(static_cast<char16_t>(ch));
    uint32_t glyph = 0;
    FT_Face face = f->FaceFor(static_cast<char16_t>(ch), &glyph);
    ABC& out = abc[ch - first];
    out = ABC{0, static_cast<UINT>(adv), 0};
    // The ink's extent from the outline's control box in font units, on
    // the pixel grid outward.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0) {
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      const long long upem = face->units_per_EM ? face->units_per_EM : 1000;
      auto floor_div = [](long long a, long long b) { return a / b - ((a % b != 0) && (a < 0)); };
      const int a = static_cast<int>(floor_div(box.xMin * f->em_x, upem));
      const int right = static_cast<int>(-floor_div(-box.xMax * f->em_x, upem));
      const int b = right - a + f->bold_px;
      if (b > 0) out = ABC{a, static_cast<UINT>(b), adv - a - b};
    }
  }
  return TRUE;
}

int GetTextCharset(HDC h) { return GetTextCharsetInfo(h, nullptr, 0); }

int GetTextCharsetInfo(HDC h, FONTSIGNATURE* sig, DWORD) {
  TEXTMETRICW tm;
  if (!GetTextMetricsW(h, &tm)) return DEFAULT_CHARSET;
  if (sig) {
    *sig = FONTSIGNATURE{};
    CHARSETINFO ci;
    if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(tm.tmCharSet)), &ci,
                             TCI_SRCCHARSET))
      *sig = ci.fs;
  }
  return tm.tmCharSet;
}

}  // extern "C"

namespace plat {
uint64_t GdiMeasuredCharacters() { return text_detail::MeasuredCharacters(); }
}  // namespace plat
