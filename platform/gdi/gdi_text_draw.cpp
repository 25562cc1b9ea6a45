// Measuring and drawing text with realised fonts.
#include <ft2build.h>
#include FT_FREETYPE_H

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

size_t Length(LPCWSTR text, int count) {
  if (!text) return 0;
  if (count >= 0) return static_cast<size_t>(count);
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Advances with the character extra, as both measuring and drawing use them.
std::vector<int> Advances(RealFont& f, const DcObject& dc, LPCWSTR text, size_t n) {
  std::vector<int> a(n);
  const int extra = static_cast<int>(std::lround(dc.st.char_extra * dc.ScaleX()));
  for (size_t i = 0; i < n; ++i) a[i] = f.Advance(text[i]) + extra;
  return a;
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
  const auto adv = text_detail::Advances(*f, *dc, text, n);
  long total = 0;
  int fitted = 0;
  for (size_t i = 0; i < n; ++i) {
    total += adv[i];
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
  Canvas c = dc->MakeCanvas();
  if (!c.valid()) return TRUE;
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  Region clip = dc->EffectiveClip(c);
  const size_t n = count;
  std::vector<int> adv = text_detail::Advances(*f, *dc, text, n);
  if (dx) {
    const double sx = dc->ScaleX();
    for (size_t i = 0; i < n; ++i)
      adv[i] = static_cast<int>(std::lround(dx[(options & ETO_PDY) ? 2 * i : i] * sx));
  }
  long width = 0;
  for (int a : adv) width += a;
  const UINT align = dc->st.text_align;
  PointD o =
      (align & TA_UPDATECP) ? dc->ToDevice(dc->st.current.x, dc->st.current.y) : dc->ToDevice(x, y);
  long px = std::lround(o.x), base = std::lround(o.y);
  if ((align & TA_CENTER) == TA_CENTER)
    px -= width / 2;
  else if (align & TA_RIGHT)
    px -= width;
  if ((align & TA_BASELINE) == TA_BASELINE) {
  } else if (align & TA_BOTTOM) {
    base -= f->tm.tmDescent;
  } else {
    base += f->tm.tmAscent;
  }
  if (rect) {
    PointD a = dc->ToDevice(rect->left, rect->top), b = dc->ToDevice(rect->right, rect->bottom);
    const RECT r{static_cast<LONG>(std::lround(std::min(a.x, b.x))),
                 static_cast<LONG>(std::lround(std::min(a.y, b.y))),
                 static_cast<LONG>(std::lround(std::max(a.x, b.x))),
                 static_cast<LONG>(std::lround(std::max(a.y, b.y)))};
    if (options & ETO_OPAQUE) {
      Paint bk;
      bk.value = c.FromColor(dc->st.bk_color);
      FillRegion(c, clip, Region(r), bk, R2_COPYPEN);
    }
    if (options & ETO_CLIPPED) clip = Region::Combine(clip, Region(r), RGN_AND);
  }
  if (dc->st.bk_mode == OPAQUE && n) {
    Paint bk;
    bk.value = c.FromColor(dc->st.bk_color);
    const RECT cell{static_cast<LONG>(px), static_cast<LONG>(base - f->tm.tmAscent),
                    static_cast<LONG>(px + width), static_cast<LONG>(base + f->tm.tmDescent)};
    FillRegion(c, clip, Region(cell), bk, R2_COPYPEN);
  }
  const uint32_t colour = PixelOf(dc->st.text_color);
  long pen = px;
  for (size_t i = 0; i < n; ++i) {
    uint32_t glyph = text[i];
    FT_Face face = (options & ETO_GLYPH_INDEX) ? f->face : f->FaceFor(text[i], &glyph);
    const FT_Int32 load = FT_LOAD_DEFAULT | (f->mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, glyph, load) == 0 &&
        FT_Render_Glyph(face->glyph, f->mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      const long gx = pen + g->bitmap_left, gy = base - g->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row) {
        const long yy = gy + row;
        if (yy < 0 || yy >= c.height) continue;
        const uint8_t* src = bm.buffer + static_cast<long>(row) * bm.pitch;
        clip.ForEachInRow(static_cast<int>(yy), static_cast<int>(std::max<long>(gx, 0)),
                          static_cast<int>(std::min<long>(gx + bm.width, c.width)),
                          [&](int a, int b) {
                            for (int xx = a; xx < b; ++xx) {
                              const unsigned k = static_cast<unsigned>(xx - gx);
                              unsigned cov = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                                 ? ((src[k >> 3] >> (7 - (k & 7))) & 1) * 255
                                                 : src[k];
                              if (!cov) continue;
                              if (c.bpp == 1) {
                                if (cov >= 128)
                                  c.Put(xx, static_cast<int>(yy), c.FromColor(dc->st.text_color));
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
    pen += adv[i];
  }
  if (align & TA_UPDATECP) {
    const PointD l = dc->ToLogical(static_cast<double>(o.x + width) - dc->device_origin.x,
                                   o.y - dc->device_origin.y);
    dc->st.current =
        POINT{static_cast<LONG>(std::lround(l.x)), static_cast<LONG>(std::lround(l.y))};
  }
  return TRUE;
}

BOOL TextOutW(HDC h, int x, int y, LPCWSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutW(h, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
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
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      const int a = static_cast<int>(std::floor(m.horiBearingX / 64.0));
      const int b = static_cast<int>(std::ceil((m.horiBearingX + m.width) / 64.0)) - a;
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
