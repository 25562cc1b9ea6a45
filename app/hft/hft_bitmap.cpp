// Category 2: the graphics engine's bitmaps behind plug-in handles, and
// image files decoded into new 32-bit ARGB bitmaps. A handle is the host's
// bitmap source; every bitmap these entries make is a CKL_Bitmap.
#include <memory>

#include "app/hft/hft_table_bitmap.h"
#include "app/hft/internal/hft_objects.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/graphics/ckl_bitmap.h"

using hft_objects::Host;
using hft_objects::ToHandle;

namespace hft_bitmap {

// The colour unpainted pixels of a loaded image keep: opaque dark gray.
constexpr KL_UINT32 kUnpainted = 0xFF505050;

CKL_DIBSource* Dib(HFT_Bitmap bitmap) { return Host<CKL_DIBSource>(bitmap); }
CKL_Bitmap* Bmp(HFT_Bitmap bitmap) { return static_cast<CKL_Bitmap*>(Dib(bitmap)); }
HFT_Bitmap Handle(CKL_Bitmap* bitmap) {
  return ToHandle<HFT_Bitmap>(static_cast<CKL_DIBSource*>(bitmap));
}
HFT_Bitmap Handle(std::unique_ptr<CKL_Bitmap> bitmap) { return Handle(bitmap.release()); }
KL_BOOL Bool(bool value) { return value ? 1 : 0; }

// A plug-in's clip rectangle, copied before use; null stays null.
struct Clip {
  explicit Clip(const HFT_IntRect* clip) : given(clip != nullptr) {
    if (clip) rect = {clip->left, clip->top, clip->right, clip->bottom};
  }
  const KL_RECT* get() const { return given ? &rect : nullptr; }
  bool given;
  KL_RECT rect;
};

bool Inside(const CKL_DIBSource* dib, KL_INT32 x, KL_INT32 y) {
  return x >= 0 && y >= 0 && x < dib->GetWidth() && y < dib->GetHeight();
}

// Every decoder step returns at once; the entry calls again straight away.
class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

struct CodecModulesDeleter {
  void operator()(CKL_CodecModules* modules) const { CKL_CodecModules::Delete(modules); }
};
struct FileReadReleaser {
  void operator()(IKL_FileRead* file) const { file->Release(); }
};

// Decodes the first image of file into a new 0x220 bitmap; null on any
// failure, with everything made so far released.
std::unique_ptr<CKL_Bitmap> Load(IKL_FileRead* file) {
  using Decoder = CKL_ImageFileDecoder;
  std::unique_ptr<CKL_CodecModules, CodecModulesDeleter> modules(CKL_CodecModules::New());
  if (!modules) return nullptr;
  std::unique_ptr<Decoder> decoder(modules->NewImageFileDecoder());
  if (!decoder || decoder->ReadImageInfo(file, Decoder::kTypeUnknown, nullptr) != 0) return nullptr;
  const KL_INT32 width = decoder->Width();
  const KL_INT32 height = decoder->Height();
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap || !bitmap->Create(width, height, KL_DIB_Argb)) return nullptr;
  bitmap->Clear(kUnpainted);
  AlwaysPause pause;
  KL_INT32 frames = 0;
  KL_INT32 status = Decoder::kCountPaused;
  while (status == Decoder::kCountPaused) status = decoder->CountFrames(&frames, &pause);
  if (status != Decoder::kFramesCounted) return nullptr;
  status = decoder->BeginDecode(bitmap.get(), 0, 0, width, height, 0, true);
  if (status != Decoder::kDecoding) return nullptr;
  while (status == Decoder::kDecoding) status = decoder->ResumeDecode(&pause);
  if (status != Decoder::kFinished) return nullptr;
  return bitmap;
}

// ARGB to the red-in-the-low-byte order of colour scaling (CMYK stays).
KL_UINT32 ColorRef(KL_UINT32 argb) {
  return (argb & 0xFF00FF00) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}

}  // namespace hft_bitmap

using hft_bitmap::Bmp;
using hft_bitmap::Bool;
using hft_bitmap::Dib;
using hft_bitmap::Handle;

HFT_Bitmap HFT_Bitmap_New(void) { return Handle(new CKL_Bitmap); }
KL_BOOL HFT_Bitmap_Create(HFT_Bitmap bitmap, int32_t width, int32_t height, int32_t format,
                          uint8_t* buffer, int32_t pitch) {
  return Bool(Bmp(bitmap)->Create(width, height, format, buffer, pitch));
}
void HFT_Bitmap_Release(HFT_Bitmap bitmap) { delete Dib(bitmap); }
int32_t HFT_Bitmap_GetWidth(HFT_Bitmap bitmap) { return Dib(bitmap)->GetWidth(); }
int32_t HFT_Bitmap_GetHeight(HFT_Bitmap bitmap) { return Dib(bitmap)->GetHeight(); }
int32_t HFT_Bitmap_GetFormat(HFT_Bitmap bitmap) { return Dib(bitmap)->GetFormat(); }
int32_t HFT_Bitmap_GetPitch(HFT_Bitmap bitmap) { return Dib(bitmap)->GetPitch(); }
const uint32_t* HFT_Bitmap_GetPalette(HFT_Bitmap bitmap) { return Dib(bitmap)->GetPalette(); }
uint8_t* HFT_Bitmap_GetBuffer(HFT_Bitmap bitmap) { return Dib(bitmap)->GetBuffer(); }
const uint8_t* HFT_Bitmap_GetScanline(HFT_Bitmap bitmap, int32_t line) {
  const CKL_DIBSource* dib = Dib(bitmap);
  return line >= 0 && line < dib->GetHeight() ? dib->GetScanline(line) : nullptr;
}
void HFT_Bitmap_DownSampleScanline(HFT_Bitmap bitmap, int32_t line, uint8_t* destScan,
                                   int32_t destBpp, int32_t destWidth, KL_BOOL flipX,
                                   int32_t clipLeft, int32_t clipWidth) {
  const CKL_DIBSource* dib = Dib(bitmap);
  // The caller sized destScan for pixels of destBpp bits; a bitmap writes
  // its own depth whatever is asked (other sources write the caller's), and
  // wider pixels would write past it.
  const auto* own = dynamic_cast<const CKL_Bitmap*>(dib);
  if (own && destBpp < 8 * own->DownSampledPixelBytes()) return;
  dib->DownSampleScanline(line, destScan, destBpp, destWidth, flipX != 0, clipLeft, clipWidth);
}
void HFT_Bitmap_TakeOver(HFT_Bitmap bitmap, HFT_Bitmap other) { Bmp(bitmap)->TakeOver(Bmp(other)); }
KL_BOOL HFT_Bitmap_ConvertFormat(HFT_Bitmap bitmap, int32_t format) {
  return Bool(Bmp(bitmap)->ConvertFormat(format));
}
void HFT_Bitmap_Clear(HFT_Bitmap bitmap, uint32_t argb) { Bmp(bitmap)->Clear(argb); }
uint32_t HFT_Bitmap_GetPixel(HFT_Bitmap bitmap, int32_t x, int32_t y) {
  const CKL_DIBSource* dib = Dib(bitmap);
  return hft_bitmap::Inside(dib, x, y) ? dib->GetPixel(x, y) : 0;
}
void HFT_Bitmap_SetPixel(HFT_Bitmap bitmap, int32_t x, int32_t y, uint32_t argb) {
  Bmp(bitmap)->SetPixel(x, y, argb);
}
KL_BOOL HFT_Bitmap_LoadChannel(HFT_Bitmap bitmap, int32_t destChannel, HFT_Bitmap source,
                               int32_t srcChannel) {
  return Bool(Bmp(bitmap)->LoadChannel(destChannel, Dib(source), srcChannel));
}
KL_BOOL HFT_Bitmap_FillChannel(HFT_Bitmap bitmap, int32_t channel, int32_t value) {
  return Bool(Bmp(bitmap)->FillChannel(channel, value));
}
KL_BOOL HFT_Bitmap_MultiplyAlpha(HFT_Bitmap bitmap, int32_t alpha) {
  return Bool(Bmp(bitmap)->MultiplyAlpha(alpha));
}
KL_BOOL HFT_Bitmap_MultiplyAlphaByMask(HFT_Bitmap bitmap, HFT_Bitmap mask) {
  return Bool(Bmp(bitmap)->MultiplyAlphaByMask(Dib(mask)));
}
KL_BOOL HFT_Bitmap_TransferBitmap(HFT_Bitmap bitmap, int32_t destLeft, int32_t destTop,
                                  int32_t width, int32_t height, HFT_Bitmap source, int32_t srcLeft,
                                  int32_t srcTop) {
  return Bool(
      Bmp(bitmap)->TransferBitmap(destLeft, destTop, width, height, Dib(source), srcLeft, srcTop));
}
KL_BOOL HFT_Bitmap_CompositeMask(HFT_Bitmap bitmap, int32_t destLeft, int32_t destTop,
                                 int32_t width, int32_t height, HFT_Bitmap mask, uint32_t argb,
                                 int32_t srcLeft, int32_t srcTop) {
  return Bool(Bmp(bitmap)->CompositeMask(destLeft, destTop, width, height, Dib(mask), argb, srcLeft,
                                         srcTop));
}
KL_BOOL HFT_Bitmap_CompositeBitmap(HFT_Bitmap bitmap, int32_t destLeft, int32_t destTop,
                                   int32_t width, int32_t height, HFT_Bitmap source,
                                   int32_t srcLeft, int32_t srcTop, int32_t blendMode) {
  return Bool(Bmp(bitmap)->CompositeBitmap(destLeft, destTop, width, height, Dib(source), srcLeft,
                                           srcTop, blendMode));
}
KL_BOOL HFT_Bitmap_CompositeRect(HFT_Bitmap bitmap, int32_t left, int32_t top, int32_t width,
                                 int32_t height, uint32_t argb) {
  return Bool(Bmp(bitmap)->CompositeRect(left, top, width, height, argb));
}
KL_BOOL HFT_Bitmap_GammaAdjust(HFT_Bitmap bitmap, KL_BOOL brighten) {
  // The encoding curve brightens (1 becomes 13), the decoding one darkens.
  CKL_Bitmap* bmp = Bmp(bitmap);
  return Bool(bmp->GetBPP() == 8 && bmp->GammaAdjust(brighten != 0));
}
KL_BOOL HFT_Bitmap_ConvertColorScale(HFT_Bitmap bitmap, uint32_t foreColor, uint32_t backColor) {
  CKL_Bitmap* bmp = Bmp(bitmap);
  if (bmp->IsCmyk()) return Bool(bmp->ConvertColorScale(foreColor, backColor));
  return Bool(
      bmp->ConvertColorScale(hft_bitmap::ColorRef(foreColor), hft_bitmap::ColorRef(backColor)));
}
KL_BOOL HFT_Bitmap_DitherFS(HFT_Bitmap bitmap, const uint32_t* palette, int32_t count,
                            const HFT_IntRect* clip) {
  const hft_bitmap::Clip rect(clip);
  return Bool(Bmp(bitmap)->DitherFS(palette, count, rect.get()));
}
int32_t HFT_Bitmap_GetBPP(HFT_Bitmap bitmap) { return Dib(bitmap)->GetBPP(); }
KL_BOOL HFT_Bitmap_IsAlphaMask(HFT_Bitmap bitmap) {
  return Bool((Dib(bitmap)->GetFormat() >> 8) == KL_DIB_FLAG_MASK);
}
KL_BOOL HFT_Bitmap_HasAlpha(HFT_Bitmap bitmap) { return Bool(Dib(bitmap)->HasAlpha()); }
KL_BOOL HFT_Bitmap_IsOpaque(HFT_Bitmap bitmap) {
  const CKL_DIBSource* dib = Dib(bitmap);
  return Bool(!dib->IsAlphaMask() && !dib->HasAlpha());
}
int32_t HFT_Bitmap_GetPaletteSize(HFT_Bitmap bitmap) {
  const CKL_DIBSource* dib = Dib(bitmap);
  if (dib->IsAlphaMask()) return 0;
  return dib->GetBPP() == 1 ? 2 : dib->GetBPP() == 8 ? 256 : 0;
}
uint32_t HFT_Bitmap_GetPaletteArgb(HFT_Bitmap bitmap, int32_t index) {
  const CKL_DIBSource* dib = Dib(bitmap);
  // Stored palettes hold 2 or 256 entries; the implied ramps as many.
  const KL_INT32 entries = dib->GetBPP() == 1 ? 2 : 256;
  return index >= 0 && index < entries ? dib->GetPaletteArgb(index) : 0;
}
void HFT_Bitmap_SetPaletteEntry(HFT_Bitmap bitmap, int32_t index, uint32_t argb) {
  Dib(bitmap)->SetPaletteEntry(index, argb);
}
HFT_Bitmap HFT_Bitmap_Clone(HFT_Bitmap bitmap, const HFT_IntRect* clip) {
  const hft_bitmap::Clip rect(clip);
  return Handle(Dib(bitmap)->Clone(rect.get()));
}
HFT_Bitmap HFT_Bitmap_CloneConvert(HFT_Bitmap bitmap, int32_t format, const HFT_IntRect* clip) {
  const hft_bitmap::Clip rect(clip);
  const CKL_DIBSource* dib = Dib(bitmap);
  if (format == dib->GetFormat()) return Handle(dib->Clone(rect.get()));
  return Handle(dib->CloneConvert(format, rect.get()));
}
HFT_Bitmap HFT_Bitmap_CloneAlphaMask(HFT_Bitmap bitmap, const HFT_IntRect* clip) {
  const hft_bitmap::Clip rect(clip);
  return Handle(Dib(bitmap)->CloneAlphaMask(rect.get()));
}
HFT_Bitmap HFT_Bitmap_StretchTo(HFT_Bitmap bitmap, int32_t width, int32_t height, int32_t flags,
                                const HFT_IntRect* clip) {
  const hft_bitmap::Clip rect(clip);
  return Handle(Dib(bitmap)->StretchTo(width, height, flags, rect.get()));
}
HFT_Bitmap HFT_Bitmap_TransformTo(HFT_Bitmap bitmap, const HFT_Matrix* matrix, int32_t* outLeft,
                                  int32_t* outTop, int32_t flags, const HFT_IntRect* clip) {
  if (!matrix) return nullptr;
  const hft_bitmap::Clip rect(clip);
  const CKL_Matrix m(matrix->a, matrix->b, matrix->c, matrix->d, matrix->e, matrix->f);
  KL_INT32 left = 0, top = 0;
  std::unique_ptr<CKL_Bitmap> result = Dib(bitmap)->TransformTo(&m, left, top, flags, rect.get());
  if (result) {
    if (outLeft) *outLeft = left;
    if (outTop) *outTop = top;
  }
  return Handle(std::move(result));
}
HFT_Bitmap HFT_Bitmap_SwapXY(HFT_Bitmap bitmap, KL_BOOL flipX, KL_BOOL flipY,
                             const HFT_IntRect* clip) {
  const hft_bitmap::Clip rect(clip);
  return Handle(Dib(bitmap)->SwapXY(flipX != 0, flipY != 0, rect.get()));
}
HFT_Bitmap HFT_Bitmap_FlipImage(HFT_Bitmap bitmap, KL_BOOL flipX, KL_BOOL flipY) {
  return Handle(Dib(bitmap)->FlipImage(flipX != 0, flipY != 0));
}
HFT_Bitmap HFT_Bitmap_LoadFromFile(const char16_t* path) {
  if (!path) return nullptr;
  std::unique_ptr<IKL_FileRead, hft_bitmap::FileReadReleaser> file(
      KL_CreateFileRead(CKL_WideStringView(path)));
  return file ? Handle(hft_bitmap::Load(file.get())) : nullptr;
}
HFT_Bitmap HFT_Bitmap_LoadFromStream(HFT_FileRead file) {
  IKL_FileRead* stream = Host<IKL_FileRead>(file);
  return stream ? Handle(hft_bitmap::Load(stream)) : nullptr;
}
