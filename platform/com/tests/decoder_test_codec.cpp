#include "platform/com/tests/decoder_test_codec.h"

#include <algorithm>
#include <memory>

#include "base/ckl_memorystream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace com_test {

bool DecoderTestCodec::Decode(const uint8_t* data, size_t size, plat::DecodedImage* out) {
  if (!data || size == 0) return false;
  std::unique_ptr<CKL_CodecModules, void (*)(CKL_CodecModules*)> modules(CKL_CodecModules::New(),
                                                                         &CKL_CodecModules::Delete);
  if (!modules) return false;
  std::unique_ptr<CKL_ImageFileDecoder> decoder(modules->NewImageFileDecoder());
  if (!decoder) return false;
  struct StreamRelease {
    void operator()(CKL_MemoryStream* s) const { s->Release(); }
  };
  std::unique_ptr<CKL_MemoryStream, StreamRelease> stream(
      CKL_MemoryStream::Create(const_cast<uint8_t*>(data), size, false));
  if (!stream || decoder->ReadImageInfo(stream.get(), 0, nullptr) != 0) return false;
  const int w = decoder->Width();
  const int h = decoder->Height();
  if (w <= 0 || h <= 0 || int64_t{w} * h > kMaxPixels) return false;
  KL_INT32 frames = 0;
  if (decoder->CountFrames(&frames, nullptr) != CKL_ImageFileDecoder::kFramesCounted) return false;
  CKL_Bitmap bitmap;
  if (!bitmap.Create(w, h, KL_DIB_Argb)) return false;
  bitmap.Clear(0xFFFFFFFF);
  KL_INT32 status = decoder->BeginDecode(&bitmap, 0, 0, w, h, 0, false);
  while (status == CKL_ImageFileDecoder::kDecoding) status = decoder->ResumeDecode(nullptr);
  if (status != CKL_ImageFileDecoder::kFinished) return false;
  out->width = w;
  out->height = h;
  out->pixels.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(bitmap.GetScanline(y), static_cast<size_t>(w) * 4,
                out->pixels.data() + static_cast<size_t>(y) * w * 4);
  return true;
}

}  // namespace com_test
