// Categories 82 to 88: page objects, the common entries and one category
// per kind. A handle is the core's page object; the states and content mark
// the object holds are returned as its own holders, made writable first. A
// new object is the plug-in's until a list takes it. The kind entries
// trust the plug-in to pass an object of their kind, as plug-ins are told.
#include <memory>
#include <vector>

#include "app/hft/hft_table_pageobjects.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/render/cpdf_pattern.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::MatrixIn;
using hft_pdf::MatrixOut;

namespace hft_pageobjects {

CPDF_PageObject* PObj(HFT_PDFPageObject object) { return Host<CPDF_PageObject>(object); }
HFT_PDFPageObject Out(CPDF_PageObject* object) { return ToHandle<HFT_PDFPageObject>(object); }
CPDF_TextObject* Text(HFT_PDFPageObject object) {
  return static_cast<CPDF_TextObject*>(PObj(object));
}
CPDF_PathObject* PathObj(HFT_PDFPageObject object) {
  return static_cast<CPDF_PathObject*>(PObj(object));
}
CPDF_ImageObject* Image(HFT_PDFPageObject object) {
  return static_cast<CPDF_ImageObject*>(PObj(object));
}
CPDF_ShadingObject* Shading(HFT_PDFPageObject object) {
  return static_cast<CPDF_ShadingObject*>(PObj(object));
}
CPDF_FormObject* FormObj(HFT_PDFPageObject object) {
  return static_cast<CPDF_FormObject*>(PObj(object));
}

// The holder made writable (fresh data for an empty one) and handed out.
template <typename Handle, typename Holder>
Handle Writable(Holder& holder) {
  (void)holder.GetModify();
  return ToHandle<Handle>(&holder);
}

void CopyMatrix(const CKL_Matrix& matrix, HFT_Matrix* out) { *out = MatrixOut(matrix); }

}  // namespace hft_pageobjects

namespace hpob = hft_pageobjects;
using hpob::PObj;

// Category 82.
HFT_PDFPageObject HFT_PageObject_New(int32_t type) {
  return hpob::Out(CPDF_PageObject::NewOfType(type));
}
void HFT_PageObject_Destroy(HFT_PDFPageObject object) { CPDF_PageObject::Release(PObj(object)); }
HFT_PDFPageObject HFT_PageObject_Clone(HFT_PDFPageObject object) {
  return hpob::Out(PObj(object)->Clone());
}
void HFT_PageObject_CopyFrom(HFT_PDFPageObject object, HFT_PDFPageObject source) {
  PObj(object)->CopyAllFrom(*PObj(source));
}
void HFT_PageObject_RemoveClipPath(HFT_PDFPageObject object) { PObj(object)->RemoveClipPath(); }
void HFT_PageObject_AppendClipPath(HFT_PDFPageObject object, HFT_PDFPath path, int32_t fillType,
                                   KL_BOOL merge) {
  PObj(object)->AppendClipPath(*Host<CPDF_Path>(path), static_cast<KL_BYTE>(fillType), merge != 0);
}
void HFT_PageObject_CopyClipPath(HFT_PDFPageObject object, HFT_PDFPageObject source) {
  PObj(object)->CopyClipPath(*PObj(source));
}
void HFT_PageObject_TransformClipPath(HFT_PDFPageObject object, HFT_Matrix matrix) {
  PObj(object)->TransformClipPath(MatrixIn(matrix));
}
void HFT_PageObject_SetColorState(HFT_PDFPageObject object, HFT_PDFColorState state) {
  PObj(object)->color_state_ = *Host<CPDF_ColorState>(state);
}
HFT_IntRect HFT_PageObject_GetDeviceBBox(HFT_PDFPageObject object, const HFT_Matrix* matrix) {
  const CKL_Matrix m = matrix ? MatrixIn(*matrix) : CKL_Matrix();
  const KL_RECT box = PObj(object)->GetDeviceBox(matrix ? &m : nullptr);
  return HFT_IntRect{box.left, box.top, box.right, box.bottom};
}
HFT_FloatRect HFT_PageObject_GetBBox(HFT_PDFPageObject object) {
  return hft_pdf::RectOut(PObj(object)->GetBBox());
}
int32_t HFT_PageObject_GetType(HFT_PDFPageObject object) { return PObj(object)->GetType(); }
HFT_PDFClipPath HFT_PageObject_GetClipPath(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFClipPath>(PObj(object)->clip_path_);
}
HFT_PDFGraphState HFT_PageObject_GetGraphState(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFGraphState>(PObj(object)->graph_state_);
}
HFT_PDFColorState HFT_PageObject_GetColorState(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFColorState>(PObj(object)->color_state_);
}
HFT_PDFTextState HFT_PageObject_GetTextState(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFTextState>(PObj(object)->text_state_);
}
HFT_PDFGeneralState HFT_PageObject_GetGeneralState(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFGeneralState>(PObj(object)->general_state_);
}
HFT_PDFContentMark HFT_PageObject_GetContentMark(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFContentMark>(PObj(object)->content_mark_);
}
void HFT_PageObject_SetDefaultColors(HFT_PDFPageObject object) {
  if (CPDF_ColorParams* colors = PObj(object)->color_state_.GetModify()) colors->SetDefault();
}
void HFT_PageObject_CopyStates(HFT_PDFPageObject object, HFT_PDFPageObject source) {
  PObj(object)->CopyStates(*PObj(source));
}
void HFT_PageObject_SetGraphState(HFT_PDFPageObject object, HFT_PDFGraphState state) {
  PObj(object)->graph_state_ = *Host<CPDF_GraphState>(state);
}
void HFT_PageObject_SetTextState(HFT_PDFPageObject object, HFT_PDFTextState state) {
  PObj(object)->text_state_ = *Host<CPDF_TextState>(state);
}
void HFT_PageObject_SetGeneralState(HFT_PDFPageObject object, HFT_PDFGeneralState state) {
  PObj(object)->general_state_ = *Host<CPDF_GeneralState>(state);
}

// Category 83.
HFT_PDFPageObject HFT_TextObject_New(void) {
  return hpob::Out(CPDF_PageObject::NewOfType(CPDF_PageObject::kText));
}
void HFT_TextObject_Destroy(HFT_PDFPageObject object) { CPDF_PageObject::Release(PObj(object)); }
int32_t HFT_TextObject_CountItems(HFT_PDFPageObject object) {
  return hpob::Text(object)->CountItems();
}
HFT_CharInfo HFT_TextObject_GetCharInfo(HFT_PDFPageObject object, int32_t index) {
  KL_DWORD code = 0;
  KL_FLOAT x = 0, y = 0;
  hpob::Text(object)->CharAt(index, code, x, y);
  return HFT_CharInfo{code, x, y};
}
int32_t HFT_TextObject_CountChars(HFT_PDFPageObject object) {
  return hpob::Text(object)->CharCount();
}
void HFT_TextObject_GetNthChar(HFT_PDFPageObject object, int32_t n, uint32_t* code,
                               float* kerning) {
  KL_DWORD found = 0;
  KL_FLOAT kern = 0;
  hpob::Text(object)->NthCharCode(n, found, kern);
  if (code) *code = found;
  if (kerning) *kerning = kern;
}
float HFT_TextObject_GetPosX(HFT_PDFPageObject object) { return hpob::Text(object)->GetPosX(); }
float HFT_TextObject_GetPosY(HFT_PDFPageObject object) { return hpob::Text(object)->GetPosY(); }
void HFT_TextObject_GetTextMatrix(HFT_PDFPageObject object, HFT_Matrix* matrix) {
  CKL_Matrix m;
  hpob::Text(object)->BuildTextMatrix(m);
  hpob::CopyMatrix(m, matrix);
}
HFT_PDFFont HFT_TextObject_GetFont(HFT_PDFPageObject object) {
  const CPDF_TextStateParams* params = PObj(object)->text_state_.GetModify();
  CPDF_Font* font = params ? params->font_.Get() : nullptr;
  // Plug-ins keep font handles as long as the document.
  CPDF_DocPageData::PinFont(font);
  return ToHandle<HFT_PDFFont>(font);
}
float HFT_TextObject_GetFontSize(HFT_PDFPageObject object) {
  const CPDF_TextStateParams* params = PObj(object)->text_state_.GetModify();
  return params ? params->font_size_ : 0.0f;
}
void HFT_TextObject_Reset(HFT_PDFPageObject object) { hpob::Text(object)->SetEmpty(); }
void HFT_TextObject_SetText(HFT_PDFPageObject object, HFT_ByteString text) {
  hpob::Text(object)->SetCodes(hft_objects::Bytes(text));
}
void HFT_TextObject_SetSegments(HFT_PDFPageObject object, const HFT_ByteString* segments,
                                const float* kernings, int32_t count) {
  if (count <= 0) {
    hpob::Text(object)->SetEmpty();
    return;
  }
  std::vector<CKL_ByteString> strings(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) strings[i] = hft_objects::Bytes(segments[i]);
  hpob::Text(object)->SetSegmentText(strings.data(), kernings, count);
}
void HFT_TextObject_SetCodesAndKernings(HFT_PDFPageObject object, int32_t count,
                                        const uint32_t* codes, const float* kernings) {
  hpob::Text(object)->SetCodesWithKerning(count, codes, kernings);
}
void HFT_TextObject_MoveTo(HFT_PDFPageObject object, float x, float y) {
  hpob::Text(object)->MoveTo(x, y);
}
void HFT_TextObject_SetTextState(HFT_PDFPageObject object, HFT_PDFTextState state) {
  hpob::Text(object)->SetTextParams(*Host<CPDF_TextState>(state));
}
void HFT_TextObject_Transform(HFT_PDFPageObject object, HFT_Matrix matrix) {
  hpob::Text(object)->Transform(MatrixIn(matrix));
}
void HFT_TextObject_GetCharPositions(HFT_PDFPageObject object, float* positions) {
  (void)hpob::Text(object)->GetCharExtents(positions);
}
void HFT_TextObject_SetData(HFT_PDFPageObject object, int32_t count, const uint32_t* codes,
                            const float* positions, float x, float y) {
  hpob::Text(object)->SetData(count, codes, positions, x, y);
}
void HFT_TextObject_GetData(HFT_PDFPageObject object, int32_t* count, uintptr_t* codes,
                            float** positions) {
  const CPDF_TextObject* text = hpob::Text(object);
  const int32_t items = text->CountItems();
  if (count) *count = items;
  // One entry is held in place of the array, and given as the code itself.
  if (codes) {
    *codes = items == 1 ? static_cast<uintptr_t>(text->GetCode(0))
                        : reinterpret_cast<uintptr_t>(text->GetCodeArray());
  }
  if (positions) *positions = const_cast<float*>(text->GetPositionArray());
}
void HFT_TextObject_RecalcPositions(HFT_PDFPageObject object) {
  hpob::Text(object)->CalcPositions(nullptr, nullptr, 1, 0);
}

// Category 84.
HFT_PDFPageObject HFT_PathObject_New(void) {
  return hpob::Out(CPDF_PageObject::NewOfType(CPDF_PageObject::kPath));
}
void HFT_PathObject_Destroy(HFT_PDFPageObject object) { CPDF_PageObject::Release(PObj(object)); }
void HFT_PathObject_Transform(HFT_PDFPageObject object, HFT_Matrix matrix) {
  hpob::PathObj(object)->Transform(MatrixIn(matrix));
}
void HFT_PathObject_SetGraphState(HFT_PDFPageObject object, HFT_PDFGraphState state) {
  hpob::PathObj(object)->SetGraphState(*Host<CPDF_GraphState>(state));
}
void HFT_PathObject_UpdateBounds(HFT_PDFPageObject object) {
  hpob::PathObj(object)->UpdateBounds();
}
void HFT_PathObject_GetMatrix(HFT_PDFPageObject object, HFT_Matrix* matrix) {
  hpob::CopyMatrix(hpob::PathObj(object)->matrix_, matrix);
}
void HFT_PathObject_SetMatrix(HFT_PDFPageObject object, const HFT_Matrix* matrix) {
  hpob::PathObj(object)->matrix_ = MatrixIn(*matrix);
}
HFT_PDFPath HFT_PathObject_GetPath(HFT_PDFPageObject object) {
  return hpob::Writable<HFT_PDFPath>(hpob::PathObj(object)->path_);
}
KL_BOOL HFT_PathObject_GetStroke(HFT_PDFPageObject object) {
  return hpob::PathObj(object)->stroke_ ? 1 : 0;
}
void HFT_PathObject_SetStroke(HFT_PDFPageObject object, KL_BOOL stroke) {
  hpob::PathObj(object)->stroke_ = stroke != 0;
}
int32_t HFT_PathObject_GetFillType(HFT_PDFPageObject object) {
  return hpob::PathObj(object)->fill_type_;
}
void HFT_PathObject_SetFillType(HFT_PDFPageObject object, int32_t fillType) {
  hpob::PathObj(object)->fill_type_ = fillType;
}

// Category 85.
HFT_PDFPageObject HFT_ImageObject_New(void) {
  return hpob::Out(CPDF_PageObject::NewOfType(CPDF_PageObject::kImage));
}
void HFT_ImageObject_Destroy(HFT_PDFPageObject object) { CPDF_PageObject::Release(PObj(object)); }
void HFT_ImageObject_Transform(HFT_PDFPageObject object, HFT_Matrix matrix) {
  hpob::Image(object)->Transform(MatrixIn(matrix));
}
void HFT_ImageObject_UpdateBounds(HFT_PDFPageObject object) { hpob::Image(object)->UpdateBounds(); }
void HFT_ImageObject_GetMatrix(HFT_PDFPageObject object, HFT_Matrix* matrix) {
  hpob::CopyMatrix(hpob::Image(object)->matrix_, matrix);
}
void HFT_ImageObject_SetMatrix(HFT_PDFPageObject object, const HFT_Matrix* matrix) {
  hpob::Image(object)->matrix_ = MatrixIn(*matrix);
}
HFT_PDFImage HFT_ImageObject_GetImage(HFT_PDFPageObject object) {
  return ToHandle<HFT_PDFImage>(hpob::Image(object)->image_);
}
void HFT_ImageObject_SetImage(HFT_PDFPageObject object, HFT_PDFImage image) {
  hpob::Image(object)->image_ = Host<CPDF_Image>(image);
}

// Category 86.
HFT_PDFPageObject HFT_ShadingObject_New(void) {
  return hpob::Out(CPDF_PageObject::NewOfType(CPDF_PageObject::kShading));
}
void HFT_ShadingObject_Destroy(HFT_PDFPageObject object) { CPDF_PageObject::Release(PObj(object)); }
void HFT_ShadingObject_Transform(HFT_PDFPageObject object, HFT_Matrix matrix) {
  hpob::Shading(object)->Transform(MatrixIn(matrix));
}
void HFT_ShadingObject_UpdateBounds(HFT_PDFPageObject object) {
  hpob::Shading(object)->UpdateBounds();
}
void HFT_ShadingObject_GetMatrix(HFT_PDFPageObject object, HFT_Matrix* matrix) {
  hpob::CopyMatrix(hpob::Shading(object)->matrix_, matrix);
}
void HFT_ShadingObject_SetMatrix(HFT_PDFPageObject object, const HFT_Matrix* matrix) {
  hpob::Shading(object)->matrix_ = MatrixIn(*matrix);
}
int32_t HFT_ShadingObject_GetSpare(HFT_PDFPageObject object) {
  return hpob::Shading(object)->spare_;
}
void HFT_ShadingObject_SetSpare(HFT_PDFPageObject object, int32_t value) {
  hpob::Shading(object)->spare_ = value;
}
HFT_PDFPattern HFT_ShadingObject_GetShading(HFT_PDFPageObject object) {
  return ToHandle<HFT_PDFPattern>(static_cast<CPDF_Pattern*>(hpob::Shading(object)->shading_));
}
void HFT_ShadingObject_SetShading(HFT_PDFPageObject object, HFT_PDFPattern shading) {
  hpob::Shading(object)->shading_ = static_cast<CPDF_ShadingPattern*>(Host<CPDF_Pattern>(shading));
}

// Category 87.
HFT_PDFPageObject HFT_FormObject_New(void) {
  return hpob::Out(CPDF_PageObject::NewOfType(CPDF_PageObject::kForm));
}
void HFT_FormObject_Destroy(HFT_PDFPageObject object) { CPDF_PageObject::Release(PObj(object)); }
void HFT_FormObject_Transform(HFT_PDFPageObject object, HFT_Matrix matrix) {
  hpob::FormObj(object)->Transform(MatrixIn(matrix));
}
void HFT_FormObject_UpdateBounds(HFT_PDFPageObject object) {
  hpob::FormObj(object)->UpdateBounds();
}
void HFT_FormObject_GetMatrix(HFT_PDFPageObject object, HFT_Matrix* matrix) {
  hpob::CopyMatrix(hpob::FormObj(object)->form_matrix_, matrix);
}
void HFT_FormObject_SetMatrix(HFT_PDFPageObject object, const HFT_Matrix* matrix) {
  hpob::FormObj(object)->form_matrix_ = MatrixIn(*matrix);
}
HFT_PDFFormXObject HFT_FormObject_GetForm(HFT_PDFPageObject object) {
  return ToHandle<HFT_PDFFormXObject>(hpob::FormObj(object)->form_.get());
}
void HFT_FormObject_SetForm(HFT_PDFPageObject object, HFT_PDFFormXObject form) {
  // A form held before stays alive: the plug-in may still hold it (87/6)
  // and releases it with 75/1.
  std::unique_ptr<CPDF_FormXObject>& held = hpob::FormObj(object)->form_;
  (void)held.release();
  held.reset(Host<CPDF_FormXObject>(form));
}

// Category 88: no part of the host makes an object of this kind, so the
// entries have nothing to act on and answer empty values.
HFT_PDFPageObject HFT_InlineImagesObject_New(void) { return nullptr; }
void HFT_InlineImagesObject_Destroy(HFT_PDFPageObject object) {
  CPDF_PageObject::Release(PObj(object));
}
void HFT_InlineImagesObject_Transform(HFT_PDFPageObject, HFT_Matrix) {}
int32_t HFT_InlineImagesObject_CountMatrices(HFT_PDFPageObject) { return 0; }
HFT_Matrix HFT_InlineImagesObject_GetMatrix(HFT_PDFPageObject, int32_t) {
  return HFT_Matrix{0, 0, 0, 0, 0, 0};
}
HFT_PDFImage HFT_InlineImagesObject_GetImage(HFT_PDFPageObject) { return nullptr; }
void HFT_InlineImagesObject_SetImage(HFT_PDFPageObject, HFT_PDFImage) {}
