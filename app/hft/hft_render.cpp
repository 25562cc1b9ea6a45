// Categories 92 to 98: render options, render contexts, the progressive
// renderer, render devices and the page render cache. Every handle is the
// core's own object; the two callback records a plug-in hands in are copied
// into adapters that implement the core's interfaces. The render options'
// plain fields are rows of hft_entries.txt calling hft_calls::GetField and
// SetField.
#include <cstring>
#include <memory>
#include <new>

#include "app/hft/hft_table_render.h"
#include "app/hft/internal/hft_lookups.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_records.h"
#include "base/ikl_pausecheck.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_path.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_charposlist.h"
#include "pdf/page/render/cpdf_pagerendercache.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "pdf/page/render/pdf_textrender.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_pdf::MatrixIn;

// The optional-content callback a plug-in handed over. A record too short
// to hold the callback, or one whose callback is null, shows every group, as
// a null context does.
class HFT_OCContextAdapter final : public IPDF_OCContext {
 public:
  explicit HFT_OCContextAdapter(const HFT_OCContextRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_OCContextRecord::IsVisible,
                           &HFT_OCContextRecord::reserved);
  }
  bool CheckOCGVisible(const CPDF_Dictionary* oc) override {
    if (!record_.IsVisible) return true;
    return record_.IsVisible(hft_pdf::DictOut(oc)) != 0;
  }
  const HFT_OCContextRecord& GetRecord() const { return record_; }

 private:
  HFT_OCContextRecord record_;
};

// The background painter a plug-in handed over; the device and the six
// numbers of the object-to-device matrix go to its callback.
class HFT_BackgroundPainterAdapter final : public IPDF_BackgroundDrawer {
 public:
  explicit HFT_BackgroundPainterAdapter(const HFT_BackgroundPainterRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(record_, &HFT_BackgroundPainterRecord::Paint);
  }
  void OnDrawBackground(CKL_RenderDevice* device, const CKL_Matrix* matrix) override {
    if (!record_.Paint) return;
    const CKL_Matrix m = matrix ? *matrix : CKL_Matrix();
    record_.Paint(ToHandle<HFT_RenderDevice>(device), m.a, m.b, m.c, m.d, m.e, m.f);
  }

 private:
  HFT_BackgroundPainterRecord record_;
};

namespace hft_render {

using hft_lookups::Options;

CPDF_RenderLayerList* Context(HFT_RenderContext context) {
  return Host<CPDF_RenderLayerList>(context);
}
CPDF_StepRenderer* Renderer(HFT_ProgressiveRenderer renderer) {
  return Host<CPDF_StepRenderer>(renderer);
}
CKL_RenderDevice* Device(HFT_RenderDevice device) { return Host<CKL_RenderDevice>(device); }
CKL_RenderDevice* DeviceAt(HFT_RenderDevice* device) { return device ? Device(*device) : nullptr; }
CPDF_PageObjectList* List(HFT_PDFPage list) { return Host<CPDF_Page>(list); }
CPDF_PageRenderCache* Cache(HFT_PDFPageRenderCache cache) {
  return Host<CPDF_PageRenderCache>(cache);
}
CKL_DIBSource* Dib(HFT_Bitmap bitmap) { return Host<CKL_DIBSource>(bitmap); }
CKL_Bitmap* Bmp(HFT_Bitmap bitmap) { return static_cast<CKL_Bitmap*>(hft_render::Dib(bitmap)); }
CPDF_Font* Font(HFT_PDFFont font) { return Host<CPDF_Font>(font); }
KL_BOOL Bool(bool value) { return value ? 1 : 0; }

// A matrix the plug-in passes by address, copied; null stays null.
struct MatrixArg {
  explicit MatrixArg(const HFT_Matrix* m) : given(m != nullptr) {
    if (m) matrix = MatrixIn(*m);
  }
  const CKL_Matrix* get() const { return given ? &matrix : nullptr; }
  bool given;
  CKL_Matrix matrix;
};

// The graph state a plug-in passes by the address of its handle, made
// writable first as every change of a shared state is; null without one.
CKL_GraphStateData* WritableGraphState(HFT_PDFGraphState* state) {
  if (!state || !*state) return nullptr;
  return Host<CPDF_GraphState>(*state)->GetModify();
}
CKL_PathData* WritablePath(HFT_PDFPath* path) {
  if (!path || !*path) return nullptr;
  return Host<CPDF_Path>(*path)->GetModify();
}

// One channel of the grey ramp between the foreground and the background.
KL_UINT32 RampChannel(KL_UINT32 fore, KL_UINT32 back, int shift, int grey) {
  const int f = static_cast<int>((fore >> shift) & 0xFF);
  const int b = static_cast<int>((back >> shift) & 0xFF);
  return static_cast<KL_UINT32>((f + (b - f) * grey / 255) & 0xFF) << shift;
}

KL_UINT32 TranslateColor(const CPDF_RenderSettings& options, KL_UINT32 argb) {
  if (options.color_mode_ == CPDF_RenderSettings::kAlpha) return 0xFFFFFFFF;
  if (options.color_mode_ != CPDF_RenderSettings::kGray &&
      options.color_mode_ != CPDF_RenderSettings::kTwoColor)
    return argb;
  const KL_UINT32 alpha = argb & 0xFF000000;
  const int r = static_cast<int>((argb >> 16) & 0xFF);
  const int g = static_cast<int>((argb >> 8) & 0xFF);
  const int b = static_cast<int>(argb & 0xFF);
  const int grey = (30 * r + 59 * g + 11 * b) / 100;
  const KL_UINT32 fore = options.fore_color_;
  const KL_UINT32 back = options.back_color_;
  if (options.color_mode_ == CPDF_RenderSettings::kTwoColor) {
    const int d = (r - grey) * (r - grey) + (g - grey) * (g - grey) + (b - grey) * (b - grey);
    if (d >= 20) return argb;
    if (grey <= 34) return alpha | (fore & 0x00FFFFFF);
    if (grey >= 222) return alpha | (back & 0x00FFFFFF);
    return argb;
  }
  return alpha | RampChannel(fore, back, 16, grey) | RampChannel(fore, back, 8, grey) |
         RampChannel(fore, back, 0, grey);
}

HFT_RenderLayer AddLayer(HFT_RenderContext context, CPDF_PageObjectList* list,
                         const HFT_Matrix& matrix) {
  CPDF_RenderLayerList* layers = Context(context);
  const CKL_Matrix m = MatrixIn(matrix);
  layers->AddLayer(list, &m);
  const CPDF_RenderLayerList::Layer& layer = layers->GetLayer(layers->CountLayers() - 1);
  return ToHandle<HFT_RenderLayer>(const_cast<CPDF_RenderLayerList::Layer*>(&layer));
}

int32_t RenderLayer(HFT_RenderContext context, HFT_RenderDevice* device, HFT_PDFPage list,
                    const HFT_Matrix* matrix, HFT_RenderOptions options) {
  CKL_RenderDevice* target = DeviceAt(device);
  if (!target || !list) return 0;
  const MatrixArg m(matrix);
  Context(context)->DrawLayer(target, List(list), m.get(), Options(options));
  return 1;
}

// Makes the plug-in's bitmap a copy of source, whatever it held before.
bool CopyInto(HFT_Bitmap bitmap, const CKL_DIBSource* source) {
  std::unique_ptr<CKL_Bitmap> clone = source->Clone();
  if (!clone) return false;
  hft_render::Bmp(bitmap)->TakeOver(clone.get());
  return true;
}

bool HasText(const char* text, int32_t length) {
  return text && length != 0 && (length > 0 || text[0] != 0);
}

}  // namespace hft_render

namespace hr = hft_render;

// Category 92.
HFT_RenderOptions HFT_RenderOptions_New(void) {
  return ToHandle<HFT_RenderOptions>(new (std::nothrow) CPDF_RenderSettings());
}
void HFT_RenderOptions_Destroy(HFT_RenderOptions options) { delete hr::Options(options); }
void HFT_RenderOptions_SetOCContext(HFT_RenderOptions options, HFT_OCContext context) {
  hr::Options(options)->oc_context_ = Host<IPDF_OCContext>(context);
}
uint32_t HFT_RenderOptions_TranslateColor(HFT_RenderOptions options, uint32_t argb) {
  return hr::TranslateColor(*hr::Options(options), argb);
}
HFT_OCContext HFT_RenderOptions_NewOCContext(const HFT_OCContextRecord* record) {
  IPDF_OCContext* context = new (std::nothrow) HFT_OCContextAdapter(record);
  return ToHandle<HFT_OCContext>(context);
}
void HFT_RenderOptions_DestroyOCContext(HFT_OCContext context) {
  delete Host<IPDF_OCContext>(context);
}

// Category 93.
HFT_RenderContext HFT_RenderContext_NewForPage(HFT_PDFPage page, int32_t flag) {
  CPDF_RenderLayerList* context = new (std::nothrow) CPDF_RenderLayerList();
  if (context && page) context->BindPage(Host<CPDF_Page>(page), flag);
  return ToHandle<HFT_RenderContext>(context);
}
HFT_RenderContext HFT_RenderContext_NewForDocument(HFT_PDFDocument document,
                                                   HFT_PDFPageRenderCache cache,
                                                   HFT_PDFDictionary pageResources, int32_t flag) {
  CPDF_RenderLayerList* context = new (std::nothrow) CPDF_RenderLayerList();
  if (context)
    context->BindDocument(hft_pdf::Doc(document), hr::Cache(cache), hft_pdf::Dict(pageResources),
                          flag);
  return ToHandle<HFT_RenderContext>(context);
}
void HFT_RenderContext_Destroy(HFT_RenderContext context) { delete hr::Context(context); }
void HFT_RenderContext_DrawContentString(HFT_RenderContext context, HFT_RenderDevice* device,
                                         const char* content, int32_t length, HFT_Matrix matrix) {
  CKL_RenderDevice* target = hr::DeviceAt(device);
  if (!target || !hr::HasText(content, length)) return;
  const CKL_Matrix m = MatrixIn(matrix);
  hr::Context(context)->DrawContentString(target, content, length, &m);
}
HFT_RenderLayer HFT_RenderContext_AddPage(HFT_RenderContext context, HFT_PDFPage list,
                                          HFT_Matrix matrix) {
  return hr::AddLayer(context, hr::List(list), matrix);
}
HFT_RenderLayer HFT_RenderContext_AddForm(HFT_RenderContext context, HFT_PDFFormXObject list,
                                          HFT_Matrix matrix) {
  return hr::AddLayer(context, Host<CPDF_FormXObject>(list), matrix);
}
// A painter is only ever attached by the host's own code; this entry keeps
// the context as it is.
void HFT_RenderContext_SetBackground(HFT_RenderContext, HFT_BackgroundPainter) {}
HFT_BackgroundPainter HFT_RenderContext_NewBackgroundPainter(
    const HFT_BackgroundPainterRecord* record) {
  return ToHandle<HFT_BackgroundPainter>(new (std::nothrow) HFT_BackgroundPainterAdapter(record));
}
void HFT_RenderContext_DestroyBackgroundPainter(HFT_BackgroundPainter painter) {
  delete Host<HFT_BackgroundPainterAdapter>(painter);
}
int32_t HFT_RenderContext_Render(HFT_RenderContext context, HFT_RenderDevice device,
                                 HFT_RenderOptions options, const HFT_Matrix* matrix) {
  if (!device) return 0;
  const hr::MatrixArg m(matrix);
  hr::Context(context)->Draw(hr::Device(device), hr::Options(options), m.get());
  return 1;
}
int32_t HFT_RenderContext_RenderLayer(HFT_RenderContext context, HFT_RenderDevice* device,
                                      HFT_PDFPage list, const HFT_Matrix* matrix,
                                      HFT_RenderOptions options) {
  return hr::RenderLayer(context, device, list, matrix, options);
}
int32_t HFT_RenderContext_RenderLayerEx(HFT_RenderContext context, HFT_RenderDevice* device,
                                        HFT_PDFPage list, const HFT_Matrix* matrix,
                                        HFT_RenderOptions options) {
  return hr::RenderLayer(context, device, list, matrix, options);
}
void HFT_RenderContext_RenderQuick(HFT_RenderContext context, HFT_RenderDevice* device) {
  if (CKL_RenderDevice* target = hr::DeviceAt(device)) hr::Context(context)->RenderQuick(target);
}
void HFT_RenderContext_RenderObjectToBitmap(HFT_RenderContext context, HFT_Bitmap* bitmap,
                                            HFT_PDFPageObject object, HFT_RenderOptions options,
                                            const HFT_Matrix* matrix) {
  if (!bitmap || !*bitmap || !object) return;
  const hr::MatrixArg m(matrix);
  hr::Context(context)->RenderObjectToBitmap(hr::Bmp(*bitmap), Host<CPDF_PageObject>(object),
                                             hr::Options(options), m.get());
}
HFT_PDFPageRenderCache HFT_RenderContext_GetRenderCache(HFT_RenderContext context) {
  return ToHandle<HFT_PDFPageRenderCache>(hr::Context(context)->GetPageCache());
}

// Category 94.
HFT_ProgressiveRenderer HFT_ProgressiveRenderer_New(void) {
  return ToHandle<HFT_ProgressiveRenderer>(new (std::nothrow) CPDF_StepRenderer());
}
void HFT_ProgressiveRenderer_Destroy(HFT_ProgressiveRenderer renderer) {
  if (CPDF_StepRenderer* steps = hr::Renderer(renderer)) {
    steps->Reset();
    delete steps;
  }
}
void HFT_ProgressiveRenderer_Start(HFT_ProgressiveRenderer renderer, HFT_RenderContext context,
                                   HFT_RenderDevice* device, HFT_RenderOptions options,
                                   HFT_PauseHandler pause) {
  hr::Renderer(renderer)->Begin(hr::Context(context), hr::DeviceAt(device), hr::Options(options),
                                Host<IKL_PauseCheck>(pause));
}
void HFT_ProgressiveRenderer_Continue(HFT_ProgressiveRenderer renderer, HFT_PauseHandler pause) {
  hr::Renderer(renderer)->Step(Host<IKL_PauseCheck>(pause));
}
int32_t HFT_ProgressiveRenderer_EstimateProgress(HFT_ProgressiveRenderer renderer) {
  return hr::Renderer(renderer)->EstimateProgress();
}
void HFT_ProgressiveRenderer_Clear(HFT_ProgressiveRenderer renderer) {
  hr::Renderer(renderer)->Reset();
}

// Category 95.
HFT_RenderDevice HFT_RenderDevice_New(void) {
  return ToHandle<HFT_RenderDevice>(new (std::nothrow) CKL_RenderDevice());
}
void HFT_RenderDevice_Destroy(HFT_RenderDevice device) { delete hr::Device(device); }
int32_t HFT_RenderDevice_StartRendering(HFT_RenderDevice device) {
  return hr::Bool(hr::Device(device)->StartRendering());
}
int32_t HFT_RenderDevice_EndRendering(HFT_RenderDevice device) {
  hr::Device(device)->EndRendering();
  return 1;
}
int32_t HFT_RenderDevice_SaveState(HFT_RenderDevice device) {
  hr::Device(device)->SaveState();
  return 1;
}
int32_t HFT_RenderDevice_RestoreState(HFT_RenderDevice device, KL_BOOL keep) {
  hr::Device(device)->RestoreState(keep != 0);
  return 1;
}
int32_t HFT_RenderDevice_GetWidth(HFT_RenderDevice device) {
  return hr::Device(device)->GetWidth();
}
int32_t HFT_RenderDevice_GetHeight(HFT_RenderDevice device) {
  return hr::Device(device)->GetHeight();
}
int32_t HFT_RenderDevice_GetBPP(HFT_RenderDevice device) { return hr::Device(device)->GetBPP(); }
int32_t HFT_RenderDevice_GetRenderCaps(HFT_RenderDevice device) {
  return hr::Device(device)->GetRenderCaps();
}
int32_t HFT_RenderDevice_GetDeviceCaps(HFT_RenderDevice device, int32_t id) {
  return hr::Device(device)->GetDeviceCaps(id);
}
HFT_Bitmap HFT_RenderDevice_GetBitmap(HFT_RenderDevice device) {
  return ToHandle<HFT_Bitmap>(static_cast<CKL_DIBSource*>(hr::Device(device)->GetBitmap()));
}
void HFT_RenderDevice_SetBitmap(HFT_RenderDevice device, HFT_Bitmap bitmap) {
  hr::Device(device)->SetBitmap(hr::Bmp(bitmap));
}
KL_BOOL HFT_RenderDevice_SetPixel(HFT_RenderDevice device, int32_t x, int32_t y, uint32_t argb) {
  return hr::Bool(hr::Device(device)->SetPixel(x, y, argb));
}
KL_BOOL HFT_RenderDevice_SetClipRect(HFT_RenderDevice device, int32_t left, int32_t top,
                                     int32_t right, int32_t bottom) {
  KL_RECT rect;
  rect.left = left;
  rect.top = top;
  rect.right = right;
  rect.bottom = bottom;
  return hr::Bool(hr::Device(device)->SetClipRect(rect));
}
KL_BOOL HFT_RenderDevice_CreateCompatibleBitmap(HFT_RenderDevice device, HFT_Bitmap* bitmap,
                                                int32_t width, int32_t height) {
  if (!bitmap || !*bitmap) return 0;
  return hr::Bool(hr::Device(device)->CreateCompatibleBitmap(hr::Bmp(*bitmap), width, height));
}
KL_BOOL HFT_RenderDevice_FillRect(HFT_RenderDevice device, const HFT_IntRect* rect, uint32_t argb) {
  if (!rect) return 0;
  KL_RECT copy;
  copy.left = rect->left;
  copy.top = rect->top;
  copy.right = rect->right;
  copy.bottom = rect->bottom;
  return hr::Bool(hr::Device(device)->FillRect(copy, argb));
}
KL_BOOL HFT_RenderDevice_DrawCosmeticLine(HFT_RenderDevice device, float x1, float y1, float x2,
                                          float y2, uint32_t argb) {
  return hr::Bool(hr::Device(device)->DrawCosmeticLine(x1, y1, x2, y2, argb));
}
KL_BOOL HFT_RenderDevice_GetDIBits(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t left,
                                   int32_t top) {
  return hr::Bool(bitmap && hr::Device(device)->GetDIBits(hr::Bmp(bitmap), left, top));
}
KL_BOOL HFT_RenderDevice_SetDIBits(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t left,
                                   int32_t top, int32_t blendType) {
  return hr::Bool(bitmap && hr::Device(device)->SetDIBits(hr::Dib(bitmap), left, top, blendType));
}
KL_BOOL HFT_RenderDevice_StretchDIBits(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t left,
                                       int32_t top, int32_t width, int32_t height, uint32_t flags) {
  return hr::Bool(bitmap &&
                  hr::Device(device)->StretchDIBits(hr::Dib(bitmap), left, top, width, height,
                                                    static_cast<KL_INT32>(flags)));
}
KL_BOOL HFT_RenderDevice_SetBitMask(HFT_RenderDevice device, HFT_Bitmap mask, int32_t left,
                                    int32_t top, uint32_t argb) {
  return hr::Bool(mask && hr::Device(device)->SetBitMask(hr::Dib(mask), left, top, argb));
}
KL_BOOL HFT_RenderDevice_StretchBitMask(HFT_RenderDevice device, HFT_Bitmap mask, int32_t left,
                                        int32_t top, int32_t width, int32_t height, uint32_t argb,
                                        uint32_t flags) {
  return hr::Bool(mask &&
                  hr::Device(device)->StretchBitMask(hr::Dib(mask), left, top, width, height, argb,
                                                     static_cast<KL_INT32>(flags)));
}
int32_t HFT_RenderDevice_Reserved23(void) { return 0; }
void HFT_RenderDevice_DrawTextInBox(HFT_RenderDevice device, int32_t x, int32_t y, HFT_PDFFont font,
                                    int32_t height, const char* text, uint32_t argb) {
  if (!text || !font) return;
  PDF_DrawTextInBox(hr::Device(device), x, y, hr::Font(font), height, CKL_ByteString(text), argb);
}
void HFT_RenderDevice_DrawTextString(HFT_RenderDevice device, float x, float y, HFT_PDFFont font,
                                     float size, HFT_Matrix matrix, const char* text,
                                     uint32_t fillArgb, uint32_t strokeArgb,
                                     HFT_PDFGraphState* graphState, HFT_RenderOptions) {
  if (!text || !font) return;
  const CKL_Matrix m = MatrixIn(matrix);
  CKL_GraphStateData* graph = strokeArgb ? hr::WritableGraphState(graphState) : nullptr;
  PDF_DrawTextString(hr::Device(device), x, y, hr::Font(font), size, &m, CKL_ByteString(text),
                     fillArgb, strokeArgb, graph, nullptr);
}
KL_BOOL HFT_RenderDevice_DrawTextPath(HFT_RenderDevice device, int32_t count, const uint32_t* codes,
                                      const float* positions, HFT_PDFFont font, float size,
                                      HFT_Matrix textMatrix, HFT_Matrix userMatrix,
                                      HFT_PDFGraphState* graphState, uint32_t fillArgb,
                                      uint32_t strokeArgb, HFT_PDFPath* path) {
  if (!codes || count <= 0 || !font) return 0;
  const CKL_Matrix text_m = MatrixIn(textMatrix);
  const CKL_Matrix user_m = MatrixIn(userMatrix);
  return hr::Bool(PDF_DrawTextPath(hr::Device(device), count, codes, positions, hr::Font(font),
                                   size, &text_m, &user_m, hr::WritableGraphState(graphState),
                                   fillArgb, strokeArgb, hr::WritablePath(path), 0));
}
KL_BOOL HFT_RenderDevice_DrawNormalText(HFT_RenderDevice device, int32_t count,
                                        const uint32_t* codes, const float* positions,
                                        HFT_PDFFont font, float size, HFT_Matrix matrix,
                                        uint32_t fillArgb, HFT_RenderOptions options) {
  if (!codes || count <= 0 || !font) return 0;
  CPDF_Font* pdf_font = hr::Font(font);
  CPDF_CharPosList list;
  if (!list.Load(count, codes, positions, pdf_font, size)) return 0;
  // Fonts that are CID-keyed draw with the CID flag the renderer gives them.
  constexpr KL_INT32 kCIDTextFlag = 0x100000;
  KL_INT32 flags = options ? PDF_TextFlagsOf(hr::Options(options)->flags_) : 1;
  if (pdf_font->GetFontType() == CPDF_Font::kCIDFont) flags |= kCIDTextFlag;
  const CKL_Matrix m = MatrixIn(matrix);
  return hr::Bool(hr::Device(device)->DrawNormalText(
      list.GetCount(), list.GetChars(), pdf_font->GetFont(), nullptr, size, &m, fillArgb, flags));
}
int32_t HFT_RenderDevice_Reserved28(void) { return 0; }
KL_BOOL HFT_RenderDevice_DrawPath(HFT_RenderDevice device, HFT_PDFPath* path, HFT_Matrix matrix,
                                  HFT_PDFGraphState* graphState, uint32_t fillArgb,
                                  uint32_t strokeArgb, int32_t fillMode) {
  const CKL_PathData* data = hr::WritablePath(path);
  if (!data) return 0;
  const CKL_Matrix m = MatrixIn(matrix);
  return hr::Bool(hr::Device(device)->DrawPath(data, &m, hr::WritableGraphState(graphState),
                                               fillArgb, strokeArgb, fillMode));
}

// Category 96.
HFT_RenderDevice HFT_BitmapDevice_New(void) {
  CKL_RenderDevice* device = new (std::nothrow) CKL_BitmapDevice();
  return ToHandle<HFT_RenderDevice>(device);
}
KL_BOOL HFT_BitmapDevice_Create(HFT_RenderDevice device, int32_t width, int32_t height,
                                int32_t format, int32_t ditherBits) {
  auto* bitmap_device = static_cast<CKL_BitmapDevice*>(hr::Device(device));
  return hr::Bool(bitmap_device->Create(width, height, format, ditherBits, nullptr));
}
void HFT_BitmapDevice_Destroy(HFT_RenderDevice device) { delete hr::Device(device); }
KL_BOOL HFT_BitmapDevice_Attach(HFT_RenderDevice device, HFT_Bitmap bitmap, int32_t ditherBits) {
  auto* bitmap_device = static_cast<CKL_BitmapDevice*>(hr::Device(device));
  return hr::Bool(bitmap_device->Attach(hr::Bmp(bitmap), ditherBits, false, nullptr, false));
}

// Category 97.
HFT_RenderDevice HFT_WindowsDevice_New(HFT_HDC dc) {
  CKL_RenderDevice* device = new (std::nothrow) CKL_WindowsDevice(static_cast<HDC>(dc), false);
  return ToHandle<HFT_RenderDevice>(device);
}
void HFT_WindowsDevice_Destroy(HFT_RenderDevice device) { delete hr::Device(device); }

// Category 98.
HFT_PDFPageRenderCache HFT_PageRenderCache_New(HFT_PDFPage page) {
  return ToHandle<HFT_PDFPageRenderCache>(new (std::nothrow)
                                              CPDF_PageRenderCache(Host<CPDF_Page>(page)));
}
void HFT_PageRenderCache_Destroy(HFT_PDFPageRenderCache cache) { delete hr::Cache(cache); }
void HFT_PageRenderCache_Clear(HFT_PDFPageRenderCache cache) { hr::Cache(cache)->Clear(); }
void HFT_PageRenderCache_ClearImageData(HFT_PDFPageRenderCache cache) {
  hr::Cache(cache)->ClearImageData();
}
int32_t HFT_PageRenderCache_Reserved4(void) { return 0; }
KL_BOOL HFT_PageRenderCache_GetCachedBitmap(HFT_PDFPageRenderCache cache, HFT_PDFStream stream,
                                            HFT_Bitmap* bitmap, HFT_Bitmap* mask, int32_t) {
  if (!stream) return 0;
  const CKL_DIBSource* image = nullptr;
  const CKL_DIBSource* image_mask = nullptr;
  KL_UINT32 matte = 0;
  hr::Cache(cache)->GetCachedBitmap(hft_pdf::Strm(stream), &image, &image_mask, &matte, false, 0,
                                    true);
  if (!image) return 0;
  bool copied = true;
  if (bitmap && *bitmap) copied = hr::CopyInto(*bitmap, image);
  if (mask && *mask && image_mask) copied = hr::CopyInto(*mask, image_mask) && copied;
  return hr::Bool(copied);
}
void HFT_PageRenderCache_ResetBitmap(HFT_PDFPageRenderCache cache, HFT_PDFStream stream,
                                     HFT_Bitmap bitmap) {
  if (!stream) return;
  hr::Cache(cache)->ResetBitmap(hft_pdf::Strm(stream), hr::Dib(bitmap));
}
