// The text half of the render status: text objects drawn by render mode as
// glyph bitmaps or outlines, their outlines collected for text clips,
// patterned text through temporary path objects, and Type 3 text through
// cached glyph masks or the glyph procedures.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/ckl_glyphpos.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/kl_composite.h"
#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/cpdf_type3font.h"
#include "pdf/page/render/cpdf_charposlist.h"
#include "pdf/page/render/cpdf_docrenderdata.h"
#include "pdf/page/render/cpdf_imagedrawer.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/cpdf_type3cache.h"
#include "pdf/page/render/pdf_textrender.h"

namespace renderstatus_text_detail {

// Substitution flag: the substitute face supplies glyph outlines.
constexpr KL_DWORD kSubstOutlines = 0x04;

// The text's codes and positions as arrays: the object's own, borrowed for
// the draw (an object of one entry keeps its code in place, so that code is
// copied). A page of a word per string draws hundreds of these.
struct Run {
  KL_INT32 count = 0;
  KL_DWORD single = 0;
  const KL_DWORD* codes = nullptr;
  const KL_FLOAT* positions = nullptr;

  explicit Run(const CPDF_TextObject* text) : count(std::max(text->CountItems(), 0)) {
    if (count > 1) {
      codes = text->GetCodeArray();
      positions = text->GetPositionArray();
    } else if (count == 1) {
      single = text->GetCode(0);
      codes = &single;
    }
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  KL_INT32 Count() const { return count; }
  const KL_DWORD* Codes() const { return codes; }
  const KL_FLOAT* Positions() const { return positions; }
};

bool HasOutlines(CPDF_Font* font) {
  CKL_Font* face = font->GetFont();
  if (face->GetFace()) return true;
  const CKL_SubstFont* subst = face->GetSubstFont();
  return subst && (subst->flags_ & kSubstOutlines);
}

// Adds the coverage of a 1- or 8-bit glyph mask into an 8-bit mask at
// (left, top), keeping the larger value where glyph boxes overlap, so a
// neighbour's empty margin never erases ink.
void MergeGlyph(CKL_Bitmap* mask, const CKL_Bitmap& glyph, KL_INT32 left, KL_INT32 top) {
  const KL_INT32 bpp = glyph.GetBPP();
  if (bpp != 1 && bpp != 8) {
    mask->TransferBitmap(left, top, glyph.GetWidth(), glyph.GetHeight(), &glyph, 0, 0);
    return;
  }
  for (KL_INT32 y = 0; y < glyph.GetHeight(); ++y) {
    const KL_INT32 dy = top + y;
    if (dy < 0 || dy >= mask->GetHeight()) continue;
    const KL_BYTE* src = glyph.GetScanline(y);
    KL_BYTE* dest = const_cast<KL_BYTE*>(mask->GetScanline(dy));
    if (!src || !dest) continue;
    for (KL_INT32 x = 0; x < glyph.GetWidth(); ++x) {
      const KL_INT32 dx = left + x;
      if (dx < 0 || dx >= mask->GetWidth()) continue;
      const KL_BYTE value = bpp == 1 ? ((src[x / 8] >> (7 - x % 8)) & 1 ? 0xFF : 0) : src[x];
      if (value > dest[dx]) dest[dx] = value;
    }
  }
}

// Image flags for Type 3 glyph bitmaps drawn through the image drawer.
KL_INT32 ImageFlagsOf(KL_DWORD option_flags) {
  if (option_flags & CPDF_RenderSettings::kForceDownSample) return CPDF_ImageDrawer::kFlagQuick;
  if (option_flags & CPDF_RenderSettings::kForceHalftone) return CPDF_ImageDrawer::kFlagHalftone;
  return 0;
}

}  // namespace renderstatus_text_detail

bool CPDF_RenderStatus::ProcessText(CPDF_TextObject* text, const CKL_Matrix* matrix,
                                    CKL_PathData* clip_path) {
  using namespace renderstatus_text_detail;
  if (!text || text->CountItems() == 0) return true;
  const CPDF_TextStateParams* state = text->text_state_.GetObject();
  if (!state || !state->font_) return true;
  const KL_INT32 mode = state->render_mode_;
  if (mode == 3) return true;
  CPDF_Font* font = state->font_;
  if (font->GetFontType() == CPDF_Font::kType3) return ProcessType3Text(text, matrix);

  bool fill = false;
  bool stroke = false;
  if (!clip_path) {
    switch (mode) {
      case 0:
      case 4:
        fill = true;
        break;
      case 1:
      case 5:
        if (HasOutlines(font)) {
          stroke = true;
        } else {
          fill = true;
        }
        break;
      case 2:
      case 6:
        fill = true;
        stroke = HasOutlines(font);
        break;
      case 3:
      case 7:
        return true;
      default:
        fill = true;
        break;
    }
  }
  const CPDF_ColorParams* colors = text->color_state_.GetObject();
  bool patterned = false;
  KL_UINT32 stroke_argb = 0;
  KL_UINT32 fill_argb = 0;
  if (stroke) {
    if (colors && colors->stroke_color_.IsPattern()) {
      patterned = true;
    } else {
      stroke_argb = GetStrokeArgb(text);
    }
  }
  if (fill) {
    if (colors && colors->fill_color_.IsPattern()) {
      patterned = true;
    } else {
      fill_argb = GetFillArgb(text, false);
    }
  }
  CKL_Matrix text_matrix;
  text->BuildTextMatrix(text_matrix);
  const KL_FLOAT font_size = state->font_size_;
  if (patterned) {
    DrawTextPathWithPattern(text, matrix, font, font_size, &text_matrix, fill, stroke);
    return true;
  }
  const Run run(text);
  if (!clip_path && !stroke) {
    CKL_Matrix device_matrix = text_matrix;
    if (matrix) device_matrix.Concat(*matrix);
    return PDF_DrawNormalText(device_, run.Count(), run.Codes(), run.Positions(), font, font_size,
                              &device_matrix, fill_argb, this);
  }
  CKL_Matrix user_matrix;
  if (matrix) user_matrix = *matrix;
  // The CTM part is stored a, c, b, d. Stroking applies the line width in
  // the space the text was shown in; a shear counts as well as a scale.
  const KL_FLOAT ctm_a = state->ctm_[0];
  const KL_FLOAT ctm_c = state->ctm_[1];
  const KL_FLOAT ctm_b = state->ctm_[2];
  const KL_FLOAT ctm_d = state->ctm_[3];
  if (stroke && !(ctm_a == 1 && ctm_d == 1 && ctm_b == 0 && ctm_c == 0)) {
    const CKL_Matrix ctm(ctm_a, ctm_b, ctm_c, ctm_d, 0, 0);
    text_matrix.ConcatInverse(ctm);
    user_matrix = ctm;
    if (matrix) user_matrix.Concat(*matrix);
  }
  KL_INT32 fill_mode = 0;
  if (fill && stroke) fill_mode = 0x50;
  const CPDF_ExtGStateParams* general = text->general_state_.GetObject();
  if (general && general->stroke_adjust_) fill_mode |= 0x20;
  CKL_GraphStateData default_graph_state;
  const CKL_GraphStateData* graph_state = text->graph_state_.GetObject();
  if (!graph_state) graph_state = &default_graph_state;
  return PDF_DrawTextPath(device_, run.Count(), run.Codes(), run.Positions(), font, font_size,
                          &text_matrix, &user_matrix, graph_state, fill_argb, stroke_argb,
                          clip_path, fill_mode);
}

void CPDF_RenderStatus::DrawTextPathWithPattern(const CPDF_TextObject* text,
                                                const CKL_Matrix* matrix, CPDF_Font* font,
                                                KL_FLOAT font_size, const CKL_Matrix* text_matrix,
                                                bool fill, bool stroke) {
  using namespace renderstatus_text_detail;
  if (!stroke) {
    // The pattern paints the text's box, clipped by the text itself (and by
    // the clip the text already has).
    CPDF_PathObject box;
    CPDF_PageObject* copy = text->Clone();
    if (!copy) return;
    box.clip_path_ = text->clip_path_;
    CPDF_TextObject* texts[1] = {static_cast<CPDF_TextObject*>(copy)};
    box.clip_path_.AppendTexts(texts, 1);
    box.color_state_ = text->color_state_;
    CKL_PathData* path = box.path_.GetModify();
    if (!path || !path->AppendRect(text->left_, text->bottom_, text->right_, text->top_)) return;
    box.left_ = text->left_;
    box.right_ = text->right_;
    box.top_ = text->top_;
    box.bottom_ = text->bottom_;
    box.fill_type_ = KL_FILL_WINDING;
    box.stroke_ = false;
    RenderSingleObject(&box, matrix);
    return;
  }
  const Run run(text);
  CPDF_CharPosList list;
  if (!list.Load(run.Count(), run.Codes(), run.Positions(), font, font_size)) return;
  CPDF_Document* document = font->GetDocument();
  CPDF_DocRenderData* data = document ? document->GetRenderData() : nullptr;
  CKL_FontCache* cache = data ? data->GetFontCache() : nullptr;
  if (!cache && KL_GetGraphicsModule()) cache = KL_GetGraphicsModule()->GetFontCache();
  CKL_GlyphCache* glyphs = cache ? cache->GetGlyphCache(font->GetFont()) : nullptr;
  if (!glyphs) return;
  for (KL_INT32 i = 0; i < list.GetCount(); ++i) {
    const CKL_TextCharPos& pos = list.GetChars()[i];
    const CKL_PathData* outline =
        glyphs->LoadGlyphPath(font->GetFont(), pos.glyph_index, pos.font_char_width);
    if (!outline) continue;
    CPDF_PathObject glyph;
    glyph.graph_state_ = text->graph_state_;
    glyph.color_state_ = text->color_state_;
    CKL_Matrix glyph_matrix;
    if (pos.glyph_adjust) {
      glyph_matrix.Set(pos.adjust_matrix[0], pos.adjust_matrix[1], pos.adjust_matrix[2],
                       pos.adjust_matrix[3], 0, 0);
    }
    glyph_matrix.Concat(font_size, 0, 0, font_size, pos.origin_x, pos.origin_y);
    CKL_PathData* path = glyph.path_.GetModify();
    if (!path || !path->Append(outline, &glyph_matrix)) continue;
    if (text_matrix) glyph.matrix_ = *text_matrix;
    glyph.fill_type_ = fill ? KL_FILL_WINDING : 0;
    glyph.stroke_ = true;
    glyph.UpdateBounds();
    ProcessPath(&glyph, matrix);
  }
}

bool CPDF_RenderStatus::ProcessType3Text(CPDF_TextObject* text, const CKL_Matrix* matrix) {
  using namespace renderstatus_text_detail;
  auto* font = static_cast<CPDF_Type3Font*>(text->text_state_.GetFont());
  if (!font) return true;
  CKL_Matrix text_matrix;
  text->BuildTextMatrix(text_matrix);
  CKL_Matrix char_matrix = font->GetFontMatrix();
  const KL_FLOAT font_size = text->text_state_.GetFontSize();
  char_matrix.Scale(font_size, font_size);
  const KL_UINT32 fill = GetFillArgb(text, true);
  const KL_INT32 alpha = static_cast<KL_INT32>(fill >> 24);
  const bool display = device_->GetDeviceClass() == KL_DEVICE_DISPLAY;
  if (!display && alpha < 255) return false;

  const KL_INT32 count = text->CountItems();
  bool collecting = display;
  std::vector<CKL_GlyphPos> slots;
  if (collecting) slots.resize(static_cast<size_t>(count));
  auto flush = [&](KL_INT32 filled) {
    for (KL_INT32 k = 0; k < filled; ++k) {
      const CKL_GlyphBitmap* glyph = slots[k].glyph;
      if (!glyph) continue;
      device_->SetBitMask(&glyph->bitmap_, slots[k].origin_x + glyph->left_,
                          slots[k].origin_y - glyph->top_, fill);
    }
  };
  // Glyph procedures showing Type 3 text nest at most as deep as the font
  // loader parses them: a chain of fonts each showing the next several
  // times would otherwise multiply its work at every level.
  KL_INT32 glyph_depth = 0;
  for (const CPDF_RenderStatus* status = this; status; status = status->creator_) {
    if (status->drawn_source_ && status->drawn_source_ == status->type3_char_) ++glyph_depth;
  }
  const bool draw_content = glyph_depth < CPDF_Type3Font::kMaxLevel;
  CPDF_Document* document = context_ ? context_->GetDocument() : nullptr;
  CPDF_DocRenderData* render_data = document ? document->GetRenderData() : nullptr;
  CPDF_Type3Cache* cache = nullptr;

  for (KL_INT32 i = 0; i < count && !stopped_; ++i) {
    const KL_DWORD code = text->GetCode(i);
    if (code == CPDF_TextObject::kMarker) continue;
    CPDF_Type3Char* glyph = font->LoadChar(code, 0);
    if (!glyph) continue;
    // A procedure showing a glyph that is already being drawn further up
    // would multiply its work at every level.
    if (IsDrawingSource(glyph)) continue;
    CKL_Matrix glyph_matrix = char_matrix;
    glyph_matrix.e += i > 0 ? text->GetPosition(i) : 0;
    glyph_matrix.Concat(text_matrix);
    if (matrix) glyph_matrix.Concat(*matrix);

    if (!glyph->LoadBitmap(context_)) {
      if (collecting) {
        flush(i);
        collecting = false;
      }
      if (!glyph->form_ || !draw_content) continue;
      if (!budget_->Charge()) {
        stopped_ = true;
        break;
      }
      std::unique_ptr<CPDF_ObjectStates> states = CloneObjStates(text, false);
      CPDF_RenderSettings options = options_;
      options.flags_ &= ~CPDF_RenderSettings::kForceDownSample;
      options.flags_ |= CPDF_RenderSettings::kForceHalftone | CPDF_RenderSettings::kNoPathSmooth;
      const KL_DWORD group_flags = glyph->form_->transparency_;
      if (alpha == 255) {
        CPDF_RenderStatus status;
        status.SetCreator(this, glyph);
        status.Initialize(level_ + 1, context_, device_, &device_matrix_, nullptr, this,
                          states.get(), &options, group_flags, glyph, fill);
        device_->SaveState();
        status.RenderObjectList(glyph->form_.get(), &glyph_matrix);
        device_->RestoreState(false);
        stopped_ = stopped_ || status.IsStopped();
        continue;
      }
      CKL_FloatRect box = glyph->form_->CalcBoundingBox();
      glyph_matrix.TransformRect(box.left, box.right, box.top, box.bottom);
      KL_RECT rect = box.GetOuterRect();
      // Only what the device shows is drawn: a huge glyph stays bounded.
      rect.Intersect(device_->GetClipBox());
      const KL_INT32 width = rect.right - rect.left;
      const KL_INT32 height = rect.bottom - rect.top;
      if (width <= 0 || height <= 0) continue;
      CKL_BitmapDevice bitmap_device;
      if (!bitmap_device.Create(width, height, KL_DIB_Argb, 0, nullptr)) return true;
      bitmap_device.GetBitmap()->Clear(0);
      CPDF_RenderStatus status;
      status.SetCreator(this, glyph);
      status.Initialize(level_ + 1, context_, &bitmap_device, nullptr, nullptr, this, states.get(),
                        &options, group_flags, glyph, fill);
      CKL_Matrix offset_matrix = glyph_matrix;
      offset_matrix.Translate(static_cast<KL_FLOAT>(-rect.left), static_cast<KL_FLOAT>(-rect.top));
      status.RenderObjectList(glyph->form_.get(), &offset_matrix);
      stopped_ = stopped_ || status.IsStopped();
      device_->SetDIBits(bitmap_device.GetBitmap(), rect.left, rect.top);
      continue;
    }
    if (!glyph->bitmap_) continue;
    // Glyphs too large for the cache go through the image drawer, as on
    // devices other than displays.
    CKL_Matrix image_matrix = glyph->image_matrix_;
    image_matrix.Concat(glyph_matrix);
    bool cacheable = false;
    if (display) {
      const CKL_FloatRect extent = image_matrix.GetUnitRect();
      cacheable = std::fabs(extent.right - extent.left) <= kPdfMaxType3GlyphPixels &&
                  std::fabs(extent.top - extent.bottom) <= kPdfMaxType3GlyphPixels;
    }
    if (cacheable) {
      if (!cache && render_data) cache = render_data->GetCachedType3(font);
      if (!cache) continue;
      const CKL_GlyphBitmap* bitmap = cache->LoadGlyph(code, &glyph_matrix);
      if (!bitmap) continue;
      const KL_INT32 origin_x = KL_GlyphOriginRound(glyph_matrix.e);
      const KL_INT32 origin_y = KL_GlyphOriginRound(glyph_matrix.f);
      if (collecting) {
        slots[i].glyph = bitmap;
        slots[i].origin_x = origin_x;
        slots[i].origin_y = origin_y;
      } else {
        device_->SetBitMask(&bitmap->bitmap_, origin_x + bitmap->left_, origin_y - bitmap->top_,
                            fill);
      }
      continue;
    }
    CPDF_ImageDrawer drawer;
    if (drawer.StartBitmap(this, glyph->bitmap_, fill, 255, &image_matrix,
                           ImageFlagsOf(options_.flags_), false))
      drawer.Continue(nullptr);
    if (!drawer.GetResult()) return false;
  }

  if (!collecting) return true;
  KL_RECT box = KL_GetGlyphsBBox(slots.data(), count, 0);
  // The run's mask covers only what the device shows.
  box.Intersect(device_->GetClipBox());
  const KL_INT32 width = box.right - box.left;
  const KL_INT32 height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return true;
  CKL_Bitmap mask;
  if (!mask.Create(width, height, KL_DIB_8bppMask)) return true;
  mask.Clear(0);
  for (const CKL_GlyphPos& slot : slots) {
    if (!slot.glyph) continue;
    MergeGlyph(&mask, slot.glyph->bitmap_, slot.origin_x + slot.glyph->left_ - box.left,
               slot.origin_y - slot.glyph->top_ - box.top);
  }
  device_->SetBitMask(&mask, box.left, box.top, fill);
  return true;
}
