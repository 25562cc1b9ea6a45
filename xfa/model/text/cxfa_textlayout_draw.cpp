#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_graphicspath.h"
#include "xfa/foundation/graphics/ckl_graphicspen.h"
#include "xfa/foundation/text/ckl_textbreak.h"
#include "xfa/model/text/cxfa_textlayout.h"

namespace xfa_textlayout_draw {

struct Placed {
  std::vector<CKL_TextCharPos> glyphs;
  CKL_RectF box;
};

void GlyphsOf(const CKL_TextBreak& engine, const CXFA_TextPiece& piece, const CKL_PointF& offset,
              Placed& placed) {
  placed.box = piece.rect;
  placed.box.left += offset.x;
  placed.box.top += offset.y;
  CKL_BreakRun run;
  run.text = piece.text.data();
  run.widths = piece.widths.data();
  run.count = static_cast<KL_INT32>(piece.text.size());
  run.font = piece.font;
  run.font_size = piece.font_size;
  run.bidi_level = piece.bidi_level;
  run.box = &placed.box;
  run.horizontal_scale = piece.horizontal_scale;
  run.vertical_scale = piece.vertical_scale;
  run.layout_styles = KL_TEXTLAYOUT_EXPANDTAB;
  const KL_INT32 count = engine.GetGlyphPositions(&run, nullptr);
  placed.glyphs.assign(count > 0 ? count : 0, CKL_TextCharPos{});
  if (count > 0) engine.GetGlyphPositions(&run, placed.glyphs.data());
}

float Advance(const CKL_TextCharPos& glyph, float font_size) {
  return glyph.font_char_width * font_size * 0.001f;
}

float GlyphsEnd(const Placed& placed, float font_size) {
  const CKL_TextCharPos& last = placed.glyphs.back();
  return last.origin_x + Advance(last, font_size);
}

void AddSegment(CXFA_TextDrawing& drawing, float x0, float x1, float y, uint32_t color) {
  drawing.segments.push_back({CKL_PointF{x0, y}, CKL_PointF{x1, y}, color});
}

// Underlines and line-throughs of a piece with glyphs.
void Decorate(const CXFA_TextPiece& piece, const Placed& placed, CXFA_TextDrawing& drawing) {
  const float baseline = placed.glyphs.front().origin_y;
  const float start = placed.glyphs.front().origin_x;
  const float end = GlyphsEnd(placed, piece.font_size);
  for (int32_t u = 0; u < piece.underline; ++u) {
    const float y = baseline + 1.05f + 2.0f * u;
    if (piece.underline_period == XFA_UNDERLINEPERIOD_Word) {
      for (const CKL_TextCharPos& glyph : placed.glyphs)
        AddSegment(drawing, glyph.origin_x, glyph.origin_x + Advance(glyph, piece.font_size), y,
                   piece.color);
    } else {
      AddSegment(drawing, start, end, y, piece.color);
    }
  }
  for (int32_t t = 0; t < piece.line_through; ++t)
    AddSegment(drawing, start, end, baseline - piece.rect.height / 4 + 2.0f * t, piece.color);
}

// A space or tab piece carries its decorations from the glyphs before it
// to the glyphs after it.
void Bridge(const CXFA_TextPiece& piece, const CXFA_TextPiece& before, const Placed& left,
            const Placed& right, CXFA_TextDrawing& drawing) {
  const float baseline = left.glyphs.front().origin_y;
  const float x0 = GlyphsEnd(left, before.font_size);
  const float x1 = right.glyphs.front().origin_x;
  if (piece.underline_period == XFA_UNDERLINEPERIOD_All)
    for (int32_t u = 0; u < piece.underline; ++u)
      AddSegment(drawing, x0, x1, baseline + 1.05f + 2.0f * u, piece.color);
  for (int32_t t = 0; t < piece.line_through; ++t)
    AddSegment(drawing, x0, x1, baseline - piece.rect.height / 4 + 2.0f * t, piece.color);
}

template <typename T>
struct Releaser {
  void operator()(T* object) const { object->Release(); }
};

}  // namespace xfa_textlayout_draw

namespace xfa_tld = xfa_textlayout_draw;

bool CXFA_TextLayout::PlanDrawing(int32_t block, CXFA_TextDrawing& drawing) {
  drawing = CXFA_TextDrawing();
  EnsureLines();
  int32_t first = 0;
  int32_t count = static_cast<int32_t>(lines_.size());
  CKL_PointF offset{0, 0};
  if (!blocks_.empty()) {
    if (!GetBlock(block, first, count)) return false;
    count = std::min(count, static_cast<int32_t>(lines_.size()) - first);
    if (count < 0) count = 0;
    if (block == 0)
      offset.y = loader_ ? loader_->vertical_offset : 0;
    else if (first < static_cast<int32_t>(lines_.size()))
      offset.y = -lines_[first].top;
  } else if (block != 0) {
    return false;
  }
  if (!breaker_) MakeBreaker(false);
  if (!breaker_) return false;
  for (int32_t l = first; l < first + count; ++l) {
    const CXFA_TextLine& line = lines_[l];
    std::vector<xfa_tld::Placed> placed(line.pieces.size());
    for (size_t p = 0; p < line.pieces.size(); ++p) {
      xfa_tld::GlyphsOf(*breaker_, line.pieces[p], offset, placed[p]);
      const int32_t glyphs = static_cast<int32_t>(placed[p].glyphs.size());
      if (glyphs > 0) drawing.runs.push_back({&line.pieces[p], offset, glyphs});
    }
    for (size_t p = 0; p < line.pieces.size(); ++p) {
      const CXFA_TextPiece& piece = line.pieces[p];
      if (!placed[p].glyphs.empty()) {
        xfa_tld::Decorate(piece, placed[p], drawing);
        continue;
      }
      const bool bridges =
          piece.line_through > 0 ||
          (piece.underline > 0 && piece.underline_period == XFA_UNDERLINEPERIOD_All);
      if (!bridges) continue;
      int32_t before = static_cast<int32_t>(p) - 1;
      while (before >= 0 && placed[before].glyphs.empty()) --before;
      size_t after = p + 1;
      while (after < placed.size() && placed[after].glyphs.empty()) ++after;
      if (before < 0 || after >= placed.size()) continue;
      xfa_tld::Bridge(piece, line.pieces[before], placed[before], placed[after], drawing);
    }
  }
  drawing.lines = count;
  return true;
}

int32_t CXFA_TextLayout::DrawText(CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                  const CKL_RectF& clip, int32_t block) {
  std::unique_ptr<CKL_DeviceAdapter, xfa_tld::Releaser<CKL_DeviceAdapter>> adapter(
      device ? KL_CreateDeviceAdapter(device) : nullptr);
  return adapter ? DrawText(adapter.get(), matrix, clip, block) : 0;
}

int32_t CXFA_TextLayout::DrawText(CKL_DeviceAdapter* adapter, const CKL_Matrix& matrix,
                                  const CKL_RectF& clip, int32_t block) {
  if (!adapter) return 0;
  CXFA_TextDrawing drawing;
  if (!PlanDrawing(block, drawing) || !breaker_) return 0;
  std::unique_ptr<CKL_GraphicsBrush, xfa_tld::Releaser<CKL_GraphicsBrush>> brush(
      KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
  std::unique_ptr<CKL_GraphicsPen, xfa_tld::Releaser<CKL_GraphicsPen>> pen(KL_CreateGraphicsPen());
  if (!brush || !pen) return 0;
  auto* solid = static_cast<CKL_SolidBrush*>(brush.get());
  const bool clipped = clip.width > 0 && clip.height > 0;
  if (clipped) {
    adapter->SaveState();
    adapter->SetClipRect(clip);
  }
  for (const CXFA_TextDrawing::Run& run : drawing.runs) {
    xfa_tld::Placed placed;
    xfa_tld::GlyphsOf(*breaker_, *run.piece, run.offset, placed);
    if (placed.glyphs.empty()) continue;
    solid->SetColor(run.piece->color);
    adapter->DrawGlyphRun(brush.get(), run.piece->font, placed.glyphs.data(),
                          static_cast<KL_INT32>(placed.glyphs.size()), run.piece->font_size,
                          &matrix);
  }
  for (const CXFA_TextDrawing::Segment& segment : drawing.segments) {
    std::unique_ptr<CKL_GraphicsPath, xfa_tld::Releaser<CKL_GraphicsPath>> path(
        KL_CreateGraphicsPath());
    if (!path) break;
    path->AddLine(segment.start, segment.end);
    pen->SetColor(segment.color);
    adapter->DrawPath(pen.get(), 1.0f, path.get(), &matrix);
  }
  if (clipped) adapter->RestoreState();
  return drawing.lines;
}
