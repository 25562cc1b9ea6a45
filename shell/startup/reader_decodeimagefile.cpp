#include "shell/startup/reader_decodeimagefile.h"

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"

namespace reader_decodeimagefile {

constexpr KL_UINT32 kFill = 0xFF505050;

// The stream, the codec set and its decoder, released in reverse order.
struct Decoding {
  ~Decoding() {
    delete decoder;
    CKL_CodecModules::Delete(codecs);
    if (file) file->Release();
  }
  IKL_FileRead* file = nullptr;
  CKL_CodecModules* codecs = nullptr;
  CKL_ImageFileDecoder* decoder = nullptr;
};

}  // namespace reader_decodeimagefile

std::unique_ptr<CKL_Bitmap> Reader_DecodeImageFile(const char16_t* path) {
  using reader_decodeimagefile::Decoding;
  if (!path || !*path) return nullptr;
  Decoding d;
  d.file = KL_CreateFileRead(CKL_WideStringView(path));
  if (!d.file) return nullptr;
  d.codecs = CKL_CodecModules::New();
  d.decoder = d.codecs ? d.codecs->NewImageFileDecoder() : nullptr;
  if (!d.decoder) return nullptr;

  if (d.decoder->ReadImageInfo(d.file, CKL_ImageFileDecoder::kTypeUnknown, nullptr) !=
      CKL_ImageFileDecoder::kHeaderRead)
    return nullptr;
  const KL_INT32 width = d.decoder->Width();
  const KL_INT32 height = d.decoder->Height();
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (width <= 0 || height <= 0 || !bitmap->Create(width, height, KL_DIB_Argb)) return nullptr;
  bitmap->Clear(reader_decodeimagefile::kFill);

  KL_INT32 frames = 0;
  KL_INT32 status = CKL_ImageFileDecoder::kCountPaused;
  while (status == CKL_ImageFileDecoder::kCountPaused)
    status = d.decoder->CountFrames(&frames, nullptr);
  if (status != CKL_ImageFileDecoder::kFramesCounted) return nullptr;

  status = d.decoder->BeginDecode(bitmap.get(), 0, 0, width, height, 0, false);
  if (status != CKL_ImageFileDecoder::kDecoding) return nullptr;
  while (status == CKL_ImageFileDecoder::kDecoding) status = d.decoder->ResumeDecode(nullptr);
  if (status != CKL_ImageFileDecoder::kFinished) return nullptr;
  return bitmap;
}
