// Pages, bitmaps and step-by-step rendering: glyph coverage from FreeType
// blended in the text colour, pictures sampled bilinearly, both through the
// caller's matrix from page points to pixels.
#ifndef PLATFORM_EBOOK_LX_RENDER_H_
#define PLATFORM_EBOOK_LX_RENDER_H_

#include <memory>
#include <string>

#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/lx_font.h"
#include "platform/ebook/lx_image.h"
#include "platform/ebook/lx_layout.h"

namespace lx {
inline constexpr uint32_t kBitmapMagic = 0x4C584231;
inline constexpr uint32_t kPageMagic = 0x4C585047;
inline constexpr uint32_t kRendererMagic = 0x4C585252;
inline constexpr int kGlyphsPerStep = 256;
inline constexpr int kRowsPerStep = 64;
}  // namespace lx

struct YS_Bitmap_ {
  uint32_t magic = lx::kBitmapMagic;
  int32_t width = 0, height = 0, stride = 0;
  uint8_t* pixels = nullptr;
  ~YS_Bitmap_() { lx::Free(pixels); }
};

struct YDP_Page_ {
  uint32_t magic = lx::kPageMagic;
  lx::Font* font = nullptr;
  float width = 0, height = 0;
  // What the page is laid out from (lx_page.h); doc is null when the
  // content below is the page's own for good.
  YDP_Doc_* doc = nullptr;
  std::shared_ptr<const lx::Flow> flow;
  std::shared_ptr<const lx::KeptBreaks> breaks;  // the section's, from its pagination
  lx::LayoutParams params;
  lx::PageStart start{};
  int32_t index = 0;
  bool ready = false;         // content holds the layout
  uint32_t renderers = 0;     // content is in use
  uint64_t used = 0;          // when it was last drawn, in the document's count
  YDP_Page_* prev = nullptr;  // the document's loaded pages
  YDP_Page_* next = nullptr;
  lx::PageContent content;
  lx::Vector<lx::Pixels> pictures;  // one per content.pictures
  ~YDP_Page_() { magic = 0; }
};

struct YDP_Renderer_ {
  uint32_t magic = lx::kRendererMagic;
  YS_Bitmap_* bitmap = nullptr;
  YDP_Page_* page = nullptr;
  YS_Matrix m{};
  double inverse[6] = {};
  bool invertible = false;
  // Progress: rules, then pictures row by row, then glyphs.
  size_t rule = 0, picture = 0, glyph = 0;
  int row = -1, row_end = 0, col_begin = 0, col_end = 0;
  lx::Vector<uint8_t> coverage;
  ~YDP_Renderer_() { magic = 0; }
};

namespace lx {

// 0 while drawn to the end, 8 when there is more.
int32_t RenderStep(YDP_Renderer_* r);
// The page's text in reading order, UTF-8, a line break after every line.
std::string PageText(YDP_Page_* page);
// The page matrix of the page box onto rect for rotation 0-3.
YS_Matrix PageMatrix(float width, float height, const YS_Rect& rect, int rotation);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_RENDER_H_
