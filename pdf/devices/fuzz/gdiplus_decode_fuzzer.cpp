// libFuzzer target: image bytes in memory decoded whole by the GDI+
// extension, which allocates the full image before decoding (the codecs'
// own image-file target decodes into a fixed bitmap). The test suite
// replays its seeds through PdfDevicesDecodeFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"

int PdfDevicesDecodeFuzzOne(const uint8_t* data, size_t size) {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  if (!module) {
    // The engine lives for the whole fuzzing run.
    KL_InitGraphicsEngine();
    KL_SetGraphicsCodecModules(CKL_CodecModules::New());
    module = KL_GetGraphicsModule();
  }
  CKL_GdiplusExt ext;
  ext.Load();
  std::unique_ptr<CKL_Bitmap> bitmap =
      ext.DecodeBitmap(0, data, static_cast<KL_UINT32>(size > 0xffffffffu ? 0 : size), nullptr);
  if (bitmap) {
    // Touch the corners so a short buffer shows under the sanitiser.
    volatile KL_UINT32 sink = bitmap->GetPixel(0, 0);
    sink = bitmap->GetPixel(bitmap->GetWidth() - 1, bitmap->GetHeight() - 1);
    (void)sink;
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PdfDevicesDecodeFuzzOne(data, size);
}
#endif
