#include "platform/ebook/lx_render.h"

#include "platform/ebook/lx_page.h"

#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lx {
namespace {

constexpr int kMaxGlyphSide = 4096;

void Apply(const YS_Matrix& m, double x, double y, double* ox, double* oy) {
  *ox = m.a * x + m.c * y + m.e;
  *oy = m.b * x + m.d * y + m.f;
}

uint8_t Blend(uint8_t dst, uint8_t src, uint32_t cov) {
  return static_cast<uint8_t>((dst * (255 - cov) + src * cov + 127) / 255);
}

// The device rows and columns that the page rectangle covers, clipped.
void DeviceBox(const YDP_Renderer_* r, float x0, float y0, float x1, float y1, int* row,
               int* row_end, int* col, int* col_end) {
  double xs[4], ys[4];
  Apply(r->m, x0, y0, &xs[0], &ys[0]);
  Apply(r->m, x1, y0, &xs[1], &ys[1]);
  Apply(r->m, x0, y1, &xs[2], &ys[2]);
  Apply(r->m, x1, y1, &xs[3], &ys[3]);
  const double minx = *std::min_element(xs, xs + 4), maxx = *std::max_element(xs, xs + 4);
  const double miny = *std::min_element(ys, ys + 4), maxy = *std::max_element(ys, ys + 4);
  const YS_Bitmap_* b = r->bitmap;
  *col = static_cast<int>(std::clamp(std::floor(minx), 0.0, double(b->width)));
  *col_end = static_cast<int>(std::clamp(std::ceil(maxx), 0.0, double(b->width)));
  *row = static_cast<int>(std::clamp(std::floor(miny), 0.0, double(b->height)));
  *row_end = static_cast<int>(std::clamp(std::ceil(maxy), 0.0, double(b->height)));
}

void ToPage(const YDP_Renderer_* r, double px, double py, double* x, double* y) {
  const double* v = r->inverse;
  *x = v[0] * px + v[2] * py + v[4];
  *y = v[1] * px + v[3] * py + v[5];
}

// One device row of the current rule or picture.
void BoxRow(YDP_Renderer_* r, int y) {
  const YDP_Page_* page = r->page;
  YS_Bitmap_* bmp = r->bitmap;
  uint8_t* row = bmp->pixels + size_t(y) * bmp->stride;
  const bool rule = r->rule < page->content.rules.size();
  for (int x = r->col_begin; x < r->col_end; ++x) {
    double px, py;
    ToPage(r, x + 0.5, y + 0.5, &px, &py);
    uint8_t* d = row + size_t(x) * 3;
    if (rule) {
      const RuleBox& rb = page->content.rules[r->rule];
      if (px < rb.x0 || px >= rb.x1 || py < rb.y0 || py >= rb.y1) continue;
      d[0] = rb.color & 0xFF;
      d[1] = (rb.color >> 8) & 0xFF;
      d[2] = (rb.color >> 16) & 0xFF;
      continue;
    }
    const PictureBox& box = page->content.pictures[r->picture];
    const Pixels& pix = page->pictures[r->picture];
    const double u = (px - box.x0) / (box.x1 - box.x0) * pix.width;
    const double v = (box.y1 - py) / (box.y1 - box.y0) * pix.height;
    if (!(u >= 0 && u < pix.width && v >= 0 && v < pix.height)) continue;
    const double fu = std::clamp(u - 0.5, 0.0, double(pix.width - 1));
    const double fv = std::clamp(v - 0.5, 0.0, double(pix.height - 1));
    const int u0 = static_cast<int>(fu), v0 = static_cast<int>(fv);
    const int u1 = std::min(u0 + 1, pix.width - 1), v1 = std::min(v0 + 1, pix.height - 1);
    const double tu = fu - u0, tv = fv - v0;
    const uint8_t* p00 = &pix.rgb[(size_t(v0) * pix.width + u0) * 3];
    const uint8_t* p01 = &pix.rgb[(size_t(v0) * pix.width + u1) * 3];
    const uint8_t* p10 = &pix.rgb[(size_t(v1) * pix.width + u0) * 3];
    const uint8_t* p11 = &pix.rgb[(size_t(v1) * pix.width + u1) * 3];
    for (int c = 0; c < 3; ++c) {
      const double top = p00[c] + (p01[c] - p00[c]) * tu;
      const double bottom = p10[c] + (p11[c] - p10[c]) * tu;
      d[2 - c] = static_cast<uint8_t>(std::lround(top + (bottom - top) * tv));
    }
  }
}

// Takes the next rule or picture; false when there is none.
bool NextBox(YDP_Renderer_* r) {
  const YDP_Page_* page = r->page;
  while (true) {
    if (r->rule < page->content.rules.size()) {
      if (r->row < 0) {
        const RuleBox& b = page->content.rules[r->rule];
        DeviceBox(r, b.x0, b.y0, b.x1, b.y1, &r->row, &r->row_end, &r->col_begin, &r->col_end);
      }
    } else if (r->picture < page->content.pictures.size()) {
      if (page->pictures[r->picture].rgb.empty()) {
        ++r->picture;
        continue;
      }
      if (r->row < 0) {
        const PictureBox& b = page->content.pictures[r->picture];
        DeviceBox(r, b.x0, b.y0, b.x1, b.y1, &r->row, &r->row_end, &r->col_begin, &r->col_end);
      }
    } else {
      return false;
    }
    if (r->row < r->row_end) return true;
    r->row = -1;
    if (r->rule < page->content.rules.size())
      ++r->rule;
    else
      ++r->picture;
  }
}

constexpr size_t kMaxCachedGlyphs = 8192;

// Renders the glyph's coverage at the key's transform and quarter-pixel
// origin; an empty image for a glyph without ink or out of bounds.
void MakeGlyphImage(Font* font, const GlyphImageKey& k, GlyphImage* out) {
  FT_Outline* o = font->Outline(k.glyph, k.flags & kGlyphBold);
  if (!o || o->n_points == 0) return;
  const double s = k.size / font->units_per_em();
  const double shear = (k.flags & kGlyphItalic) ? 0.2 : 0;
  const double scale = 64.0 * 65536.0 * s;
  FT_Matrix t;
  t.xx = static_cast<FT_Fixed>(std::lround(k.a * scale));
  t.xy = static_cast<FT_Fixed>(std::lround((k.a * shear + k.c) * scale));
  t.yx = static_cast<FT_Fixed>(std::lround(-k.b * scale));
  t.yy = static_cast<FT_Fixed>(std::lround(-(k.b * shear + k.d) * scale));
  FT_Outline_Transform(o, &t);
  FT_Outline_Translate(o, k.sub_x * 16, -k.sub_y * 16);
  FT_BBox box;
  FT_Outline_Get_CBox(o, &box);
  const long xmin = static_cast<long>(std::floor(box.xMin / 64.0));
  const long xmax = static_cast<long>(std::ceil(box.xMax / 64.0));
  const long ymin = static_cast<long>(std::floor(box.yMin / 64.0));
  const long ymax = static_cast<long>(std::ceil(box.yMax / 64.0));
  const long w = xmax - xmin, h = ymax - ymin;
  if (w <= 0 || h <= 0 || w > kMaxGlyphSide || h > kMaxGlyphSide) return;
  out->coverage.assign(size_t(w) * h, 0);
  FT_Outline_Translate(o, -xmin * 64, -ymin * 64);
  FT_Bitmap target;
  FT_Bitmap_Init(&target);
  target.rows = static_cast<unsigned>(h);
  target.width = static_cast<unsigned>(w);
  target.pitch = static_cast<int>(w);
  target.buffer = out->coverage.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Outline_Get_Bitmap(font->library(), o, &target) != 0) {
    out->coverage.clear();
    return;
  }
  out->left = static_cast<int32_t>(xmin);
  out->top = static_cast<int32_t>(ymax);
  out->width = static_cast<int32_t>(w);
  out->height = static_cast<int32_t>(h);
}

void DrawGlyph(YDP_Renderer_* r, const GlyphBox& g) {
  if (g.ch == U' ' || g.ch == 0x3000) return;
  Font* font = r->page->font;
  if (!font) return;
  double ox, oy;
  Apply(r->m, g.x, g.y, &ox, &oy);
  if (!std::isfinite(ox) || !std::isfinite(oy) || std::fabs(ox) > 1e6 || std::fabs(oy) > 1e6)
    return;
  // Origins snap to quarter pixels, so that one image serves a glyph
  // wherever it falls.
  const double fx = std::floor(ox * 4 + 0.5) / 4, fy = std::floor(oy * 4 + 0.5) / 4;
  const long ix = static_cast<long>(std::floor(fx)), iy = static_cast<long>(std::floor(fy));
  const YS_Matrix& m = r->m;
  const GlyphImageKey key{g.glyph,
                          static_cast<uint8_t>(g.flags & (kGlyphBold | kGlyphItalic)),
                          static_cast<uint8_t>((fx - ix) * 4),
                          static_cast<uint8_t>((fy - iy) * 4),
                          g.size,
                          m.a,
                          m.b,
                          m.c,
                          m.d};
  auto it = font->images.find(key);
  if (it == font->images.end()) {
    if (font->images.size() >= kMaxCachedGlyphs) font->images.clear();
    GlyphImage image;
    MakeGlyphImage(font, key, &image);
    it = font->images.emplace(key, std::move(image)).first;
  }
  const GlyphImage& image = it->second;
  if (image.coverage.empty()) return;
  YS_Bitmap_* bmp = r->bitmap;
  const uint8_t cr = (g.color >> 16) & 0xFF, cg = (g.color >> 8) & 0xFF, cb = g.color & 0xFF;
  for (long row = 0; row < image.height; ++row) {
    const long y = iy + row - image.top;
    if (y < 0 || y >= bmp->height) continue;
    uint8_t* line = bmp->pixels + size_t(y) * bmp->stride;
    const uint8_t* cov = image.coverage.data() + size_t(row) * image.width;
    for (long col = 0; col < image.width; ++col) {
      const long x = ix + image.left + col;
      const uint32_t c = cov[col];
      if (!c || x < 0 || x >= bmp->width) continue;
      uint8_t* d = line + size_t(x) * 3;
      d[0] = Blend(d[0], cb, c);
      d[1] = Blend(d[1], cg, c);
      d[2] = Blend(d[2], cr, c);
    }
  }
}

}  // namespace

int32_t RenderStep(YDP_Renderer_* r) {
  if (!r->invertible) return LX_OK;
  if (NextBox(r)) {
    for (int n = 0; n < kRowsPerStep && NextBox(r); ++n) BoxRow(r, r->row++);
    return NextBox(r) || r->glyph < r->page->content.glyphs.size() ? LX_CONTINUE : LX_OK;
  }
  const auto& glyphs = r->page->content.glyphs;
  for (int n = 0; n < kGlyphsPerStep && r->glyph < glyphs.size(); ++n)
    DrawGlyph(r, glyphs[r->glyph++]);
  return r->glyph < glyphs.size() ? LX_CONTINUE : LX_OK;
}

std::string PageText(YDP_Page_* page) {
  MakeContent(page);
  std::string out;
  bool first = true;
  for (const GlyphBox& g : page->content.glyphs) {
    if ((g.flags & kGlyphLineStart) && !first) out += '\n';
    first = false;
    const uint32_t c = g.ch;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  if (!first) out += '\n';
  return out;
}

YS_Matrix PageMatrix(float bw, float bh, const YS_Rect& rect, int rotation) {
  const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  switch (rotation) {
    case 1:
      return {0, h / bw, w / bh, 0, l, t};
    case 2:
      return {-w / bw, 0, 0, h / bh, l + w, t};
    case 3:
      return {0, -h / bw, -w / bh, 0, l + w, t + h};
    default:
      return {w / bw, 0, 0, -h / bh, l, t + h};
  }
}

}  // namespace lx
