// Categories 54 and 58: default-appearance strings and icon fits. A
// default-appearance handle is a heap byte string, so a byte-string handle
// that an entry wrote a DA text into serves as one; an icon-fit handle is a
// holder of its IF dictionary.
#include "app/hft/hft_table_formstyle.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_iconfit.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_wrappers::Held;

namespace hft_formstyle {

CKL_ByteString* Text(HFT_PDFDefaultAppearance da) { return Host<CKL_ByteString>(da); }
CPDF_DefaultAppearance Read(HFT_PDFDefaultAppearance da) {
  const CKL_ByteString* text = Text(da);
  return text ? CPDF_DefaultAppearance(*text) : CPDF_DefaultAppearance();
}
void Store(HFT_PDFDefaultAppearance da, const CPDF_DefaultAppearance& appearance) {
  if (CKL_ByteString* text = Text(da)) *text = appearance.GetString();
}
void PutBytes(HFT_ByteString* out, const CKL_ByteString& bytes) {
  if (out && *out) BytesOut(out) = bytes;
}

// An icon fit over the holder's dictionary; writes through a holder of no
// dictionary are lost with the temporary.
CPDF_IconFit Fit(HFT_PDFIconFit fit) { return CPDF_IconFit(Held<CPDF_Dictionary>(fit)); }

}  // namespace hft_formstyle

namespace hfs = hft_formstyle;

// Category 54.
HFT_PDFDefaultAppearance HFT_PDFDefaultAppearance_New(const char* text) {
  return ToHandle<HFT_PDFDefaultAppearance>(
      hft_objects::New<CKL_ByteString>(CKL_ByteString(hft_pdf::Key(text))));
}
void HFT_PDFDefaultAppearance_Destroy(HFT_PDFDefaultAppearance da) {
  hft_objects::Delete(hfs::Text(da));
}
KL_BOOL HFT_PDFDefaultAppearance_HasFont(HFT_PDFDefaultAppearance da) {
  return hfs::Read(da).HasFont() ? 1 : 0;
}
void HFT_PDFDefaultAppearance_GetFontString(HFT_PDFDefaultAppearance da, HFT_ByteString* out) {
  hfs::PutBytes(out, hfs::Read(da).GetFontString());
}
void HFT_PDFDefaultAppearance_GetFont(HFT_PDFDefaultAppearance da, HFT_ByteString* name,
                                      float* size) {
  CKL_ByteString font;
  KL_FLOAT font_size = 0;
  hfs::Read(da).GetFont(font, font_size);
  hfs::PutBytes(name, font);
  if (size) *size = font_size;
}
void HFT_PDFDefaultAppearance_SetFont(HFT_PDFDefaultAppearance da, const char* name, float size) {
  CPDF_DefaultAppearance appearance = hfs::Read(da);
  appearance.SetFont(CKL_ByteString(hft_pdf::Key(name)), size);
  hfs::Store(da, appearance);
}
KL_BOOL HFT_PDFDefaultAppearance_HasColor(HFT_PDFDefaultAppearance da, KL_BOOL stroking) {
  return hfs::Read(da).HasColor(stroking != 0) ? 1 : 0;
}
void HFT_PDFDefaultAppearance_GetColorString(HFT_PDFDefaultAppearance da, KL_BOOL stroking,
                                             HFT_ByteString* out) {
  hfs::PutBytes(out, hfs::Read(da).GetColorString(stroking != 0));
}
void HFT_PDFDefaultAppearance_GetColorComponents(HFT_PDFDefaultAppearance da, int32_t* type,
                                                 float* components, KL_BOOL stroking) {
  int color_type = 0;
  KL_FLOAT values[4] = {0, 0, 0, 0};
  hfs::Read(da).GetColorComponents(color_type, values, stroking != 0);
  if (type) *type = color_type;
  if (components) {
    for (int i = 0; i < 4; ++i) components[i] = values[i];
  }
}
void HFT_PDFDefaultAppearance_GetColor(HFT_PDFDefaultAppearance da, uint32_t* argb, int32_t* type,
                                       KL_BOOL stroking) {
  KL_DWORD color = 0;
  int color_type = 0;
  hfs::Read(da).GetColor(color, color_type, stroking != 0);
  if (argb) *argb = color;
  if (type) *type = color_type;
}
void HFT_PDFDefaultAppearance_SetColor(HFT_PDFDefaultAppearance da, uint32_t argb, int32_t type,
                                       KL_BOOL stroking) {
  CPDF_DefaultAppearance appearance = hfs::Read(da);
  appearance.SetColor(argb, type, stroking != 0);
  hfs::Store(da, appearance);
}
KL_BOOL HFT_PDFDefaultAppearance_HasTextMatrix(HFT_PDFDefaultAppearance da) {
  return hfs::Read(da).HasTextMatrix() ? 1 : 0;
}
void HFT_PDFDefaultAppearance_GetTextMatrixString(HFT_PDFDefaultAppearance da,
                                                  HFT_ByteString* out) {
  hfs::PutBytes(out, hfs::Read(da).GetTextMatrixString());
}
HFT_Matrix HFT_PDFDefaultAppearance_GetTextMatrix(HFT_PDFDefaultAppearance da) {
  return hft_pdf::MatrixOut(hfs::Read(da).GetTextMatrix());
}
void HFT_PDFDefaultAppearance_SetTextMatrix(HFT_PDFDefaultAppearance da, float a, float b, float c,
                                            float d, float e, float f) {
  CPDF_DefaultAppearance appearance = hfs::Read(da);
  appearance.SetTextMatrix(a, b, c, d, e, f);
  hfs::Store(da, appearance);
}

// Category 58.
HFT_PDFIconFit HFT_PDFIconFit_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFIconFit>(hft_pdf::Dict(dict));
}
void HFT_PDFIconFit_Destroy(HFT_PDFIconFit fit) { hft_wrappers::Free(fit); }
int32_t HFT_PDFIconFit_GetScaleMethod(HFT_PDFIconFit fit) { return hfs::Fit(fit).GetScaleMethod(); }
void HFT_PDFIconFit_SetScaleMethod(HFT_PDFIconFit fit, int32_t method) {
  if (Held<CPDF_Dictionary>(fit)) hfs::Fit(fit).SetScaleMethod(method);
}
KL_BOOL HFT_PDFIconFit_IsProportionalScale(HFT_PDFIconFit fit) {
  return hfs::Fit(fit).IsProportionalScale() ? 1 : 0;
}
void HFT_PDFIconFit_SetProportionalScale(HFT_PDFIconFit fit, KL_BOOL proportional) {
  if (Held<CPDF_Dictionary>(fit)) hfs::Fit(fit).SetProportionalScale(proportional != 0);
}
void HFT_PDFIconFit_GetIconPosition(HFT_PDFIconFit fit, float* x, float* y) {
  KL_FLOAT px = 0.5f;
  KL_FLOAT py = 0.5f;
  hfs::Fit(fit).GetIconPosition(px, py);
  if (x) *x = px;
  if (y) *y = py;
}
void HFT_PDFIconFit_SetIconPosition(HFT_PDFIconFit fit, float x, float y) {
  if (Held<CPDF_Dictionary>(fit)) hfs::Fit(fit).SetIconPosition(x, y);
}
KL_BOOL HFT_PDFIconFit_GetFittingBounds(HFT_PDFIconFit fit) {
  return hfs::Fit(fit).GetFittingBounds() ? 1 : 0;
}
void HFT_PDFIconFit_SetFittingBounds(HFT_PDFIconFit fit, KL_BOOL fullBounds) {
  if (Held<CPDF_Dictionary>(fit)) hfs::Fit(fit).SetFittingBounds(fullBounds != 0);
}
