// Categories 107 to 112: colour spaces, colours, patterns and the reader of
// mesh shading streams. Space, colour and pattern handles are the core's
// objects; the four stock spaces are shared and never destroyed here. The
// pattern kinds' entries that are the pattern's own entry or one member of
// the kind are rows of hft_entries.txt.
#include <new>
#include <vector>

#include "app/hft/hft_table_colors.h"
#include "app/hft/internal/hft_lookups.h"
#include "app/hft/internal/hft_pdf.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_indexedcs.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/cpdf_meshreader.h"
#include "pdf/page/render/cpdf_pattern.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::MatrixIn;
using hft_pdf::MatrixOut;

namespace hft_colors {

using hft_lookups::PatternOf;
using hft_lookups::Shading;
using hft_lookups::Tiling;

CPDF_ColorSpace* Space(HFT_PDFColorSpace space) { return Host<CPDF_ColorSpace>(space); }
HFT_PDFColorSpace SpaceOut(CPDF_ColorSpace* space) { return ToHandle<HFT_PDFColorSpace>(space); }
CPDF_Color* ColorOf(HFT_PDFColor color) { return Host<CPDF_Color>(color); }
KL_BOOL Bool(bool value) { return value ? 1 : 0; }

bool IsStock(const CPDF_ColorSpace* space) {
  for (KL_INT32 family : {PDFCS_DEVICEGRAY, PDFCS_DEVICERGB, PDFCS_DEVICECMYK, PDFCS_PATTERN}) {
    if (space == CPDF_ColorSpace::SharedDeviceSpace(family)) return true;
  }
  return false;
}

// The reader and whether its stream loaded; a reader over an unusable
// stream yields nothing.
struct MeshStream {
  CPDF_MeshReader reader;
  bool loaded = false;
};
MeshStream* Mesh(HFT_MeshStream reader) { return Host<MeshStream>(reader); }
bool Readable(MeshStream* mesh) { return mesh && mesh->loaded && !mesh->reader.IsEnd(); }

void VertexOut(const PDF_MeshVertex& in, HFT_MeshVertex* out) {
  *out = HFT_MeshVertex{in.x, in.y, in.r, in.g, in.b};
}

}  // namespace hft_colors

namespace hco = hft_colors;

// Category 107.
HFT_PDFColorSpace HFT_ColorSpace_GetStock(int32_t family) {
  if (family != PDFCS_DEVICEGRAY && family != PDFCS_DEVICERGB && family != PDFCS_DEVICECMYK &&
      family != PDFCS_PATTERN)
    return nullptr;
  return hco::SpaceOut(CPDF_ColorSpace::SharedDeviceSpace(family));
}
HFT_PDFColorSpace HFT_ColorSpace_Load(HFT_PDFDocument document, HFT_PDFObject object) {
  if (!object) return nullptr;
  return hco::SpaceOut(CPDF_ColorSpace::Load(hft_pdf::Doc(document), hft_pdf::Obj(object)));
}
void HFT_ColorSpace_Release(HFT_PDFColorSpace space) {
  if (!space || hco::IsStock(hco::Space(space))) return;
  CPDF_ColorSpace::Release(hco::Space(space));
}
int32_t HFT_ColorSpace_GetBufSize(HFT_PDFColorSpace space) {
  return hco::Space(space)->GetBufSize();
}
float* HFT_ColorSpace_CreateBuf(HFT_PDFColorSpace space) { return hco::Space(space)->CreateBuf(); }
void HFT_ColorSpace_GetDefaultColor(HFT_PDFColorSpace space, float* buffer) {
  if (buffer) hco::Space(space)->GetDefaultColor(buffer);
}
int32_t HFT_ColorSpace_CountComponents(HFT_PDFColorSpace space) {
  return hco::Space(space)->CountComponents();
}
int32_t HFT_ColorSpace_GetFamily(HFT_PDFColorSpace space) { return hco::Space(space)->GetFamily(); }
void HFT_ColorSpace_GetDefaultValue(HFT_PDFColorSpace space, int32_t index, float* value,
                                    float* min, float* max) {
  KL_FLOAT v = 0, lo = 0, hi = 1;
  hco::Space(space)->DefaultComponent(index, v, lo, hi);
  if (value) *value = v;
  if (min) *min = lo;
  if (max) *max = hi;
}
KL_BOOL HFT_ColorSpace_IsSRGB(HFT_PDFColorSpace space) {
  return hco::Bool(hco::Space(space)->IsSRGB());
}
KL_BOOL HFT_ColorSpace_GetRGB(HFT_PDFColorSpace space, const float* buffer, float* r, float* g,
                              float* b) {
  if (!buffer) return 0;
  KL_FLOAT red = 0, green = 0, blue = 0;
  if (!hco::Space(space)->ToRGB(buffer, red, green, blue)) return 0;
  if (r) *r = red;
  if (g) *g = green;
  if (b) *b = blue;
  return 1;
}
KL_BOOL HFT_ColorSpace_SetRGB(HFT_PDFColorSpace space, float* buffer, float r, float g, float b) {
  return hco::Bool(buffer && hco::Space(space)->FromRGB(buffer, r, g, b));
}
KL_BOOL HFT_ColorSpace_GetCMYK(HFT_PDFColorSpace space, const float* buffer, float* c, float* m,
                               float* y, float* k) {
  if (!buffer) return 0;
  KL_FLOAT cc = 0, mm = 0, yy = 0, kk = 0;
  if (!hco::Space(space)->GetCMYK(buffer, cc, mm, yy, kk)) return 0;
  if (c) *c = cc;
  if (m) *m = mm;
  if (y) *y = yy;
  if (k) *k = kk;
  return 1;
}
KL_BOOL HFT_ColorSpace_SetCMYK(HFT_PDFColorSpace space, float* buffer, float c, float m, float y,
                               float k) {
  return hco::Bool(buffer && hco::Space(space)->SetCMYK(buffer, c, m, y, k));
}
void HFT_ColorSpace_TranslateImageLine(HFT_PDFColorSpace space, uint8_t* dest,
                                       const uint8_t* source, int32_t pixels, int32_t width,
                                       int32_t height) {
  if (!dest || !source || pixels <= 0) return;
  hco::Space(space)->ConvertImageRow(dest, source, pixels, width, height, false);
}
HFT_PDFArray HFT_ColorSpace_GetArray(HFT_PDFColorSpace space) {
  return hft_pdf::ArrOut(hco::Space(space)->GetArray());
}
int32_t HFT_ColorSpace_GetMaxIndex(HFT_PDFColorSpace space) {
  const CPDF_ColorSpace* cs = hco::Space(space);
  if (cs->GetFamily() != PDFCS_INDEXED) return 0;
  return static_cast<const CPDF_IndexedCS*>(cs)->GetMaxIndex();
}
HFT_PDFColorSpace HFT_ColorSpace_GetBaseSpace(HFT_PDFColorSpace space) {
  return hco::SpaceOut(hco::Space(space)->GetBaseCS());
}

// Category 108.
HFT_PDFColor HFT_Color_New(void) { return ToHandle<HFT_PDFColor>(new (std::nothrow) CPDF_Color()); }
void HFT_Color_Destroy(HFT_PDFColor color) { delete hco::ColorOf(color); }
KL_BOOL HFT_Color_IsNull(HFT_PDFColor color) { return hco::Bool(hco::ColorOf(color)->IsNull()); }
KL_BOOL HFT_Color_IsEqual(HFT_PDFColor color, HFT_PDFColor other) {
  return hco::Bool(other && hco::ColorOf(color)->IsEqual(*hco::ColorOf(other)));
}
KL_BOOL HFT_Color_IsPattern(HFT_PDFColor color) {
  return hco::Bool(hco::ColorOf(color)->IsPattern());
}
void HFT_Color_Copy(HFT_PDFColor color, HFT_PDFColor source) {
  if (source && source != color) hco::ColorOf(color)->Copy(*hco::ColorOf(source));
}
void HFT_Color_SetColorSpace(HFT_PDFColor color, HFT_PDFColorSpace space) {
  hco::ColorOf(color)->SetColorSpace(hco::Space(space));
}
HFT_PDFColorSpace HFT_Color_GetColorSpace(HFT_PDFColor color) {
  return hco::SpaceOut(hco::ColorOf(color)->GetColorSpace());
}
void HFT_Color_SetValue(HFT_PDFColor color, const float* values) {
  if (values) hco::ColorOf(color)->SetValue(values);
}
void HFT_Color_SetPatternValue(HFT_PDFColor color, HFT_PDFPattern pattern, const float* values,
                               int32_t count) {
  if (count < 0 || (count > 0 && !values)) return;
  hco::ColorOf(color)->SetPatternValue(hco::PatternOf(pattern), values, count);
}
KL_BOOL HFT_Color_GetRGB(HFT_PDFColor color, int32_t* r, int32_t* g, int32_t* b) {
  KL_INT32 red = 0, green = 0, blue = 0;
  if (!hco::ColorOf(color)->GetRGB(red, green, blue)) return 0;
  if (r) *r = red;
  if (g) *g = green;
  if (b) *b = blue;
  return 1;
}
HFT_PDFPattern HFT_Color_GetPattern(HFT_PDFColor color) {
  return ToHandle<HFT_PDFPattern>(hco::ColorOf(color)->GetPattern());
}
HFT_PDFColorSpace HFT_Color_GetPatternColorSpace(HFT_PDFColor color) {
  return hco::SpaceOut(hco::ColorOf(color)->GetPatternCS());
}
const float* HFT_Color_GetPatternValues(HFT_PDFColor color) {
  return hco::ColorOf(color)->GetPatternColor();
}
const float* HFT_Color_GetBuffer(HFT_PDFColor color) { return hco::ColorOf(color)->GetBuffer(); }

// Category 109.
void HFT_Pattern_Destroy(HFT_PDFPattern pattern) { delete hco::PatternOf(pattern); }
HFT_PDFObject HFT_Pattern_GetObject(HFT_PDFPattern pattern) {
  return hft_pdf::ObjOut(hco::PatternOf(pattern)->GetPatternObject());
}
int32_t HFT_Pattern_GetType(HFT_PDFPattern pattern) {
  return hco::PatternOf(pattern)->GetPatternType();
}
HFT_Matrix HFT_Pattern_GetMatrix(HFT_PDFPattern pattern) {
  return MatrixOut(hco::PatternOf(pattern)->GetMatrix());
}
HFT_PDFDocument HFT_Pattern_GetDocument(HFT_PDFPattern pattern) {
  return reinterpret_cast<HFT_PDFDocument>(hco::PatternOf(pattern)->GetDocument());
}

// Category 110.
HFT_PDFPattern HFT_TilingPattern_New(HFT_PDFDocument document, HFT_PDFStream stream) {
  CPDF_Pattern* pattern =
      new (std::nothrow) CPDF_TilingPattern(hft_pdf::Doc(document), hft_pdf::Strm(stream));
  return ToHandle<HFT_PDFPattern>(pattern);
}
void HFT_TilingPattern_Destroy(HFT_PDFPattern pattern) { delete hco::Tiling(pattern); }
HFT_PDFStream HFT_TilingPattern_GetObject(HFT_PDFPattern pattern) {
  CPDF_Object* object = hco::PatternOf(pattern)->GetPatternObject();
  return object ? hft_pdf::StrmOut(object->AsStream()) : nullptr;
}
HFT_FloatRect HFT_TilingPattern_GetBBox(HFT_PDFPattern pattern) {
  CPDF_TilingPattern* tiling = hco::Tiling(pattern);
  return tiling ? hft_pdf::RectOut(tiling->GetBBox()) : HFT_FloatRect{0, 0, 0, 0};
}
HFT_PDFFormXObject HFT_TilingPattern_GetForm(HFT_PDFPattern pattern) {
  CPDF_TilingPattern* tiling = hco::Tiling(pattern);
  return ToHandle<HFT_PDFFormXObject>(tiling ? tiling->GetForm() : nullptr);
}

// Category 111.
HFT_PDFPattern HFT_ShadingPattern_New(HFT_PDFDocument document, HFT_PDFObject object,
                                      KL_BOOL shading) {
  CPDF_Pattern* pattern = new (std::nothrow)
      CPDF_ShadingPattern(hft_pdf::Doc(document), hft_pdf::Obj(object), shading != 0);
  return ToHandle<HFT_PDFPattern>(pattern);
}
void HFT_ShadingPattern_Destroy(HFT_PDFPattern pattern) { delete hco::Shading(pattern); }
KL_BOOL HFT_ShadingPattern_IsValid(HFT_PDFPattern) { return 1; }
HFT_PDFColorSpace HFT_ShadingPattern_GetColorSpace(HFT_PDFPattern pattern) {
  CPDF_ShadingPattern* shading = hco::Shading(pattern);
  return hco::SpaceOut(shading ? shading->GetColorSpace() : nullptr);
}
// Beyond the functions the shading has, there is no function to give.
HFT_PDFFunction HFT_ShadingPattern_GetFunction(HFT_PDFPattern pattern, int32_t index) {
  CPDF_ShadingPattern* shading = hco::Shading(pattern);
  if (!shading || index < 0 || index >= shading->CountFunctions()) return nullptr;
  return ToHandle<HFT_PDFFunction>(const_cast<CPDF_Function*>(shading->GetFunction(index)));
}
void HFT_ShadingPattern_SetColorSpace(HFT_PDFPattern pattern, HFT_PDFColorSpace space) {
  if (CPDF_ShadingPattern* shading = hco::Shading(pattern))
    shading->SetColorSpace(hco::Space(space));
}

// Category 112.
HFT_MeshStream HFT_MeshStream_New(HFT_PDFStream stream, const HFT_PDFFunction* functions,
                                  int32_t count, HFT_PDFColorSpace space) {
  hco::MeshStream* mesh = new (std::nothrow) hco::MeshStream();
  if (!mesh) return nullptr;
  const CPDF_Stream* source = hft_pdf::Strm(stream);
  if (source && count >= 0 && (count == 0 || functions)) {
    const CPDF_Dictionary* dict = source->GetDict();
    const KL_INT32 type = dict ? dict->GetInteger("ShadingType") : 0;
    mesh->loaded =
        mesh->reader.Load(source, type, reinterpret_cast<const CPDF_Function* const*>(functions),
                          static_cast<KL_UINT32>(count), hco::Space(space));
  }
  return ToHandle<HFT_MeshStream>(mesh);
}
void HFT_MeshStream_Destroy(HFT_MeshStream reader) { delete hco::Mesh(reader); }
int32_t HFT_MeshStream_GetFlag(HFT_MeshStream reader) {
  hco::MeshStream* mesh = hco::Mesh(reader);
  return hco::Readable(mesh) ? static_cast<int32_t>(mesh->reader.ReadFlag() & 3) : 0;
}
void HFT_MeshStream_GetCoords(HFT_MeshStream reader, float* x, float* y) {
  hco::MeshStream* mesh = hco::Mesh(reader);
  KL_FLOAT px = 0, py = 0;
  if (hco::Readable(mesh)) mesh->reader.ReadCoords(px, py);
  if (x) *x = px;
  if (y) *y = py;
}
KL_BOOL HFT_MeshStream_GetColor(HFT_MeshStream reader, float* r, float* g, float* b) {
  hco::MeshStream* mesh = hco::Mesh(reader);
  KL_FLOAT red = 0, green = 0, blue = 0;
  const bool readable = hco::Readable(mesh);
  if (readable) mesh->reader.ReadColor(red, green, blue);
  if (r) *r = red;
  if (g) *g = green;
  if (b) *b = blue;
  return hco::Bool(readable);
}
int32_t HFT_MeshStream_GetVertex(HFT_MeshStream reader, HFT_MeshVertex* vertex, HFT_Matrix matrix) {
  hco::MeshStream* mesh = hco::Mesh(reader);
  PDF_MeshVertex read;
  KL_UINT32 flag = 0;
  if (hco::Readable(mesh)) flag = mesh->reader.ReadVertex(read, MatrixIn(matrix));
  if (vertex) hco::VertexOut(read, vertex);
  return static_cast<int32_t>(flag);
}
KL_BOOL HFT_MeshStream_GetVertexRow(HFT_MeshStream reader, HFT_MeshVertex* vertices, int32_t count,
                                    HFT_Matrix matrix) {
  hco::MeshStream* mesh = hco::Mesh(reader);
  if (!vertices || count <= 0 || !hco::Readable(mesh)) return 0;
  std::vector<PDF_MeshVertex> row(static_cast<size_t>(count));
  const bool ok = mesh->reader.ReadVertexRow(row.data(), count, MatrixIn(matrix));
  for (int32_t i = 0; i < count; ++i) hco::VertexOut(row[static_cast<size_t>(i)], &vertices[i]);
  return hco::Bool(ok);
}
