// Categories 76 to 81: paths, clip paths and the colour, text, general and
// graph states. A handle is the core's own counted holder; New entries put
// one on the heap with fresh data, and a holder taken from a page object is
// that object's own. Every change goes through the holder's GetModify, the
// one copy-on-write step the content parser, writer and renderer use too.
// Reads of an empty holder, and of an index outside the data, answer zero
// values: nothing is read outside what the holder keeps. The entries that
// read or write one value of the data are rows of hft_entries.txt calling
// internal/hft_pdfstates.h's ReadData and WriteData.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/hft/hft_table_pdfstates.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_pdfstates.h"
#include "pdf/page/cpdf_clippath.h"
#include "pdf/page/cpdf_colorstate.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_textstate.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::RectOut;

namespace hft_pdfstates {

CPDF_Path& PathOf(HFT_PDFPath path) { return *Host<CPDF_Path>(path); }
CPDF_ClipPath& ClipOf(HFT_PDFClipPath clip) { return *Host<CPDF_ClipPath>(clip); }
CPDF_ColorState& ColorsOf(HFT_PDFColorState state) { return *Host<CPDF_ColorState>(state); }

// A holder on the heap with fresh data of its own; null when memory runs
// out.
template <typename Holder, typename Handle>
Handle NewHolder() {
  Holder* holder = hft_objects::New<Holder>();
  if (holder && !holder->New()) {
    hft_objects::Delete(holder);
    holder = nullptr;
  }
  return ToHandle<Handle>(holder);
}

// The point at index, null outside the path's points.
const KL_PATHPOINT* PointAt(HFT_PDFPath path, int32_t index) {
  const CKL_PathData* data = PathOf(path).GetObject();
  if (!data || !data->GetPoints() || index < 0 || index >= data->GetPointCount()) return nullptr;
  return &data->GetPoints()[index];
}

// The stored RGB word, or the count when too few values were given.
int32_t SetColor(CPDF_ColorState& state, bool fill, CPDF_ColorSpace* space, const float* values,
                 int32_t count) {
  CPDF_ColorParams* params = state.GetModify();
  if (!params) return -1;
  if (fill) {
    params->SetFill(space, values, count);
  } else {
    params->SetStroke(space, values, count);
  }
  const CPDF_Color& color = fill ? params->fill_color_ : params->stroke_color_;
  const CPDF_ColorSpace* used = color.GetColorSpace();
  if (!used || count < used->CountComponents()) return count;
  return static_cast<int32_t>(fill ? params->fill_rgb_ : params->stroke_rgb_);
}

// The converted colour; 0 for a coloured tiling pattern that does not
// convert (its stored word is the grey stand-in), else -1.
int32_t SetPattern(CPDF_ColorState& state, bool fill, CPDF_Pattern* pattern, const float* values,
                   int32_t count) {
  CPDF_ColorParams* params = state.GetModify();
  if (!params) return -1;
  if (fill) {
    params->SetFillPattern(pattern, values, count);
  } else {
    params->SetStrokePattern(pattern, values, count);
  }
  const CPDF_Color& color = fill ? params->fill_color_ : params->stroke_color_;
  const KL_DWORD rgb = fill ? params->fill_rgb_ : params->stroke_rgb_;
  KL_INT32 r = 0, g = 0, b = 0;
  if (color.GetRGB(r, g, b)) return static_cast<int32_t>(rgb);
  return rgb == CPDF_ColorParams::kPatternGray ? 0 : -1;
}

// A value of the text data, zero for an empty holder.
template <typename Read>
float TextValue(HFT_PDFTextState state, Read read) {
  const CPDF_TextStateParams* params = TextOf(state).GetObject();
  return params ? read(*params) : 0.0f;
}

}  // namespace hft_pdfstates

namespace hst = hft_pdfstates;
using hst::ClipOf;
using hst::ColorsOf;
using hst::GeneralOf;
using hst::GraphOf;
using hst::PathOf;
using hst::TextOf;

// Category 76.
HFT_PDFPath HFT_Path_New(void) { return hst::NewHolder<CPDF_Path, HFT_PDFPath>(); }
void HFT_Path_Destroy(HFT_PDFPath path) { hft_objects::Delete(Host<CPDF_Path>(path)); }
int32_t HFT_Path_CountPoints(HFT_PDFPath path) {
  const CKL_PathData* data = PathOf(path).GetObject();
  return data ? data->GetPointCount() : 0;
}
int32_t HFT_Path_GetFlag(HFT_PDFPath path, int32_t index) {
  const KL_PATHPOINT* point = hst::PointAt(path, index);
  return point ? point->flag : 0;
}
float HFT_Path_GetPointX(HFT_PDFPath path, int32_t index) {
  const KL_PATHPOINT* point = hst::PointAt(path, index);
  return point ? point->x : 0.0f;
}
float HFT_Path_GetPointY(HFT_PDFPath path, int32_t index) {
  const KL_PATHPOINT* point = hst::PointAt(path, index);
  return point ? point->y : 0.0f;
}
HFT_PathPoint HFT_Path_GetPoint(HFT_PDFPath path, int32_t index) {
  const KL_PATHPOINT* point = hst::PointAt(path, index);
  return point ? HFT_PathPoint{point->x, point->y, point->flag} : HFT_PathPoint{0, 0, 0};
}
HFT_FloatRect HFT_Path_GetBBox(HFT_PDFPath path) {
  const CKL_PathData* data = PathOf(path).GetObject();
  return data ? RectOut(data->GetBoundingBox()) : HFT_FloatRect{0, 0, 0, 0};
}
HFT_FloatRect HFT_Path_GetStrokedBBox(HFT_PDFPath path, float lineWidth, float miterLimit) {
  const CKL_PathData* data = PathOf(path).GetObject();
  return data ? RectOut(data->GetBoundingBoxStroked(lineWidth, miterLimit))
              : HFT_FloatRect{0, 0, 0, 0};
}
void HFT_Path_Transform(HFT_PDFPath path, HFT_Matrix matrix) {
  const CKL_Matrix m = hft_pdf::MatrixIn(matrix);
  if (CKL_PathData* data = PathOf(path).GetModify()) data->Transform(&m);
}
void HFT_Path_Append(HFT_PDFPath path, HFT_PDFPath source, const HFT_Matrix* matrix) {
  // The source is read before the target is made unique: they may share.
  const CPDF_Path kept = PathOf(source);
  const CKL_Matrix m = matrix ? hft_pdf::MatrixIn(*matrix) : CKL_Matrix();
  if (CKL_PathData* data = PathOf(path).GetModify())
    (void)data->Append(kept.GetObject(), matrix ? &m : nullptr);
}
void HFT_Path_AppendRect(HFT_PDFPath path, float left, float bottom, float right, float top) {
  if (CKL_PathData* data = PathOf(path).GetModify())
    (void)data->AppendRect(left, bottom, right, top);
}
KL_BOOL HFT_Path_IsRect(HFT_PDFPath path) {
  const CKL_PathData* data = PathOf(path).GetObject();
  return data && data->IsRect() ? 1 : 0;
}
void HFT_Path_SetPointCount(HFT_PDFPath path, int32_t count) {
  if (CKL_PathData* data = PathOf(path).GetModify()) (void)data->SetPointCount(count);
}
void HFT_Path_SetPoint(HFT_PDFPath path, int32_t index, float x, float y, int32_t flag) {
  if (CKL_PathData* data = PathOf(path).GetModify()) data->SetPoint(index, x, y, flag);
}

// Category 77.
HFT_PDFClipPath HFT_ClipPath_New(void) { return hst::NewHolder<CPDF_ClipPath, HFT_PDFClipPath>(); }
void HFT_ClipPath_Destroy(HFT_PDFClipPath clipPath) {
  hft_objects::Delete(Host<CPDF_ClipPath>(clipPath));
}
void HFT_ClipPath_AppendPath(HFT_PDFClipPath clipPath, HFT_PDFPath path, int32_t fillType,
                             KL_BOOL merge) {
  ClipOf(clipPath).AppendPath(PathOf(path), static_cast<KL_BYTE>(fillType), merge != 0);
}
void HFT_ClipPath_RemovePath(HFT_PDFClipPath clipPath, int32_t index) {
  ClipOf(clipPath).DeletePath(index);
}
int32_t HFT_ClipPath_CountPaths(HFT_PDFClipPath clipPath) {
  return ClipOf(clipPath).GetPathCount();
}
int32_t HFT_ClipPath_Transform(HFT_PDFClipPath clipPath, HFT_Matrix matrix) {
  CPDF_ClipPath& clip = ClipOf(clipPath);
  clip.Transform(hft_pdf::MatrixIn(matrix));
  return clip.GetTextCount();
}
void HFT_ClipPath_GetPath(HFT_PDFClipPath clipPath, int32_t index, HFT_PDFPath* path) {
  const CPDF_ClipPath& clip = ClipOf(clipPath);
  if (index >= 0 && index < clip.GetPathCount()) {
    PathOf(*path) = clip.GetPath(index);
  } else {
    PathOf(*path).SetNull();
  }
}
int32_t HFT_ClipPath_GetFillType(HFT_PDFClipPath clipPath, int32_t index) {
  const CPDF_ClipPath& clip = ClipOf(clipPath);
  return index >= 0 && index < clip.GetPathCount() ? clip.GetClipType(index) : 0;
}
int32_t HFT_ClipPath_CountTexts(HFT_PDFClipPath clipPath) {
  return ClipOf(clipPath).GetTextCount();
}
HFT_FloatRect HFT_ClipPath_GetBBox(HFT_PDFClipPath clipPath) {
  return RectOut(ClipOf(clipPath).GetClipBox());
}
HFT_PDFPageObject HFT_ClipPath_GetText(HFT_PDFClipPath clipPath, int32_t index) {
  const CPDF_ClipPath& clip = ClipOf(clipPath);
  if (index < 0 || index >= clip.GetTextCount()) return nullptr;
  return ToHandle<HFT_PDFPageObject>(static_cast<CPDF_PageObject*>(clip.GetText(index)));
}
void HFT_ClipPath_AppendTexts(HFT_PDFClipPath clipPath, HFT_PDFPageObject* texts, int32_t count) {
  if (count <= 0) return;
  std::vector<CPDF_TextObject*> objects(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    objects[i] = static_cast<CPDF_TextObject*>(Host<CPDF_PageObject>(texts[i]));
  ClipOf(clipPath).AppendTexts(objects.data(), count);
}
void HFT_ClipPath_SetCount(HFT_PDFClipPath clipPath, int32_t paths, int32_t texts) {
  CPDF_ClipPathData* data = ClipOf(clipPath).GetModify();
  if (!data) return;
  // Each nonzero count replaces its own arrays; the other ones stay.
  if (paths > 0) {
    const size_t room =
        static_cast<size_t>((paths + CPDF_ClipPathData::kGrowStep - 1) /
                            CPDF_ClipPathData::kGrowStep * CPDF_ClipPathData::kGrowStep);
    data->paths_.clear();
    data->types_.clear();
    data->paths_.reserve(room);
    data->types_.reserve(room);
    data->paths_.resize(static_cast<size_t>(paths));
    data->types_.resize(static_cast<size_t>(paths), 0);
    data->path_count_ = paths;
  }
  if (texts > 0) {
    for (CPDF_TextObject* text : data->texts_) delete text;
    data->texts_.assign(static_cast<size_t>(texts), nullptr);
    data->text_count_ = texts;
  }
}
KL_BOOL HFT_ClipPath_IsNull(HFT_PDFClipPath clipPath) { return ClipOf(clipPath).IsNull() ? 1 : 0; }

// Category 78.
HFT_PDFColorState HFT_ColorState_New(void) {
  return hst::NewHolder<CPDF_ColorState, HFT_PDFColorState>();
}
void HFT_ColorState_Destroy(HFT_PDFColorState state) {
  hft_objects::Delete(Host<CPDF_ColorState>(state));
}
HFT_PDFColor HFT_ColorState_GetFillColor(HFT_PDFColorState state) {
  const CPDF_ColorParams* params = ColorsOf(state).GetObject();
  return params ? ToHandle<HFT_PDFColor>(const_cast<CPDF_Color*>(&params->fill_color_)) : nullptr;
}
HFT_PDFColor HFT_ColorState_GetStrokeColor(HFT_PDFColorState state) {
  const CPDF_ColorParams* params = ColorsOf(state).GetObject();
  return params ? ToHandle<HFT_PDFColor>(const_cast<CPDF_Color*>(&params->stroke_color_)) : nullptr;
}
int32_t HFT_ColorState_SetFillColor(HFT_PDFColorState state, HFT_PDFColorSpace space,
                                    const float* values, int32_t count) {
  return hst::SetColor(ColorsOf(state), true, Host<CPDF_ColorSpace>(space), values, count);
}
int32_t HFT_ColorState_SetStrokeColor(HFT_PDFColorState state, HFT_PDFColorSpace space,
                                      const float* values, int32_t count) {
  return hst::SetColor(ColorsOf(state), false, Host<CPDF_ColorSpace>(space), values, count);
}
int32_t HFT_ColorState_SetFillPattern(HFT_PDFColorState state, HFT_PDFPattern pattern,
                                      const float* values, int32_t count) {
  return hst::SetPattern(ColorsOf(state), true, Host<CPDF_Pattern>(pattern), values, count);
}
int32_t HFT_ColorState_SetStrokePattern(HFT_PDFColorState state, HFT_PDFPattern pattern,
                                        const float* values, int32_t count) {
  return hst::SetPattern(ColorsOf(state), false, Host<CPDF_Pattern>(pattern), values, count);
}
KL_BOOL HFT_ColorState_IsNull(HFT_PDFColorState state) { return ColorsOf(state).IsNull() ? 1 : 0; }

// Category 79.
HFT_PDFTextState HFT_TextState_New(void) {
  return hst::NewHolder<CPDF_TextState, HFT_PDFTextState>();
}
void HFT_TextState_Destroy(HFT_PDFTextState state) {
  hft_objects::Delete(Host<CPDF_TextState>(state));
}
HFT_PDFFont HFT_TextState_GetFont(HFT_PDFTextState state) {
  CPDF_Font* font = TextOf(state).GetFont();
  // Plug-ins keep font handles as long as the document.
  CPDF_DocPageData::PinFont(font);
  return ToHandle<HFT_PDFFont>(font);
}
void HFT_TextState_SetFont(HFT_PDFTextState state, HFT_PDFFont font) {
  if (CPDF_TextStateParams* params = TextOf(state).GetModify())
    params->font_ = Host<CPDF_Font>(font);
}
float HFT_TextState_GetFontSize(HFT_PDFTextState state) {
  return hst::TextValue(state, [](const CPDF_TextStateParams& p) { return p.font_size_; });
}
float* HFT_TextState_GetMatrix(HFT_PDFTextState state) {
  const CPDF_TextStateParams* params = TextOf(state).GetObject();
  return params ? const_cast<float*>(params->matrix_) : nullptr;
}
float HFT_TextState_GetFontSizeV(HFT_PDFTextState state) {
  return hst::TextValue(state, [](const CPDF_TextStateParams& p) { return p.VerticalFontSize(); });
}
float HFT_TextState_GetFontSizeH(HFT_PDFTextState state) {
  return hst::TextValue(state,
                        [](const CPDF_TextStateParams& p) { return p.HorizontalFontSize(); });
}
float HFT_TextState_GetBaselineAngle(HFT_PDFTextState state) {
  return hst::TextValue(state, [](const CPDF_TextStateParams& p) { return p.BaselineAngle(); });
}
float HFT_TextState_GetShearAngle(HFT_PDFTextState state) {
  return hst::TextValue(state, [](const CPDF_TextStateParams& p) { return p.ShearAngle(); });
}
void HFT_TextState_SetMatrix(HFT_PDFTextState state, const float* matrix) {
  if (CPDF_TextStateParams* params = TextOf(state).GetModify())
    std::memcpy(params->matrix_, matrix, sizeof(params->matrix_));
}
void HFT_TextState_SetCTM(HFT_PDFTextState state, const float* ctm) {
  if (CPDF_TextStateParams* params = TextOf(state).GetModify())
    std::memcpy(params->ctm_, ctm, sizeof(params->ctm_));
}
int32_t HFT_TextState_GetRenderMode(HFT_PDFTextState state) {
  const CPDF_TextStateParams* params = TextOf(state).GetModify();
  return params ? params->render_mode_ : 0;
}
void HFT_TextState_GetCTM(HFT_PDFTextState state, float* ctm) {
  if (const CPDF_TextStateParams* params = TextOf(state).GetModify())
    std::memcpy(ctm, params->ctm_, sizeof(params->ctm_));
}
float HFT_TextState_GetCharSpace(HFT_PDFTextState state) {
  const CPDF_TextStateParams* params = TextOf(state).GetModify();
  return params ? params->char_space_ : 0.0f;
}
float HFT_TextState_GetWordSpace(HFT_PDFTextState state) {
  const CPDF_TextStateParams* params = TextOf(state).GetModify();
  return params ? params->word_space_ : 0.0f;
}
KL_BOOL HFT_TextState_IsNull(HFT_PDFTextState state) { return TextOf(state).IsNull() ? 1 : 0; }

// Category 80.
HFT_PDFGeneralState HFT_GeneralState_New(void) {
  return hst::NewHolder<CPDF_GeneralState, HFT_PDFGeneralState>();
}
void HFT_GeneralState_Destroy(HFT_PDFGeneralState state) {
  hft_objects::Delete(Host<CPDF_GeneralState>(state));
}
void HFT_GeneralState_SetRenderingIntent(HFT_PDFGeneralState state, const char* name) {
  GeneralOf(state).SetRenderIntent(hft_pdf::Key(name));
}
int32_t HFT_GeneralState_GetBlendType(HFT_PDFGeneralState state) {
  const CPDF_ExtGStateParams* params = GeneralOf(state).GetObject();
  return params ? params->blend_type_ : 0;
}
int32_t HFT_GeneralState_GetAlpha(HFT_PDFGeneralState state, KL_BOOL stroke) {
  const CPDF_ExtGStateParams* params = GeneralOf(state).GetObject();
  if (!params) return 255;
  return static_cast<int32_t>(
      std::round((stroke ? params->stroke_alpha_ : params->fill_alpha_) * 255.0f));
}
void HFT_GeneralState_SetBlendModeName(HFT_PDFGeneralState state, const char* name) {
  CPDF_ExtGStateParams* params = GeneralOf(state).GetModify();
  if (!params) return;
  std::memcpy(params->blend_mode_, name, sizeof(params->blend_mode_));
  // The name is read as zero-terminated text.
  params->blend_mode_[sizeof(params->blend_mode_) - 1] = 0;
}
void HFT_GeneralState_SetSoftMask(HFT_PDFGeneralState state, HFT_PDFObject softMask) {
  if (CPDF_ExtGStateParams* params = GeneralOf(state).GetModify())
    params->soft_mask_ = softMask ? hft_pdf::Obj(softMask)->GetDict() : nullptr;
}
void HFT_GeneralState_SetSoftMaskMatrix(HFT_PDFGeneralState state, const float* matrix) {
  if (CPDF_ExtGStateParams* params = GeneralOf(state).GetModify())
    std::memcpy(params->smask_matrix_, matrix, sizeof(params->smask_matrix_));
}
KL_BOOL HFT_GeneralState_IsNull(HFT_PDFGeneralState state) {
  return GeneralOf(state).IsNull() ? 1 : 0;
}

// Category 81: every entry but Destroy and IsNull makes the data writable.
HFT_PDFGraphState HFT_GraphState_New(void) {
  return hst::NewHolder<CPDF_GraphState, HFT_PDFGraphState>();
}
void HFT_GraphState_Destroy(HFT_PDFGraphState state) {
  hft_objects::Delete(Host<CPDF_GraphState>(state));
}
void HFT_GraphState_SetDashCount(HFT_PDFGraphState state, int32_t count) {
  if (CPDF_GraphStateParams* params = GraphOf(state).GetModify()) (void)params->SetDashCount(count);
}
float* HFT_GraphState_GetDashArray(HFT_PDFGraphState state) {
  CPDF_GraphStateParams* params = GraphOf(state).GetModify();
  return params ? params->dash_array_ : nullptr;
}
KL_BOOL HFT_GraphState_IsNull(HFT_PDFGraphState state) { return GraphOf(state).IsNull() ? 1 : 0; }
