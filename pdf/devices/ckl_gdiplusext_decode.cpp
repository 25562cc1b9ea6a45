// CKL_GdiplusExt::DecodeBitmap: image files and image data decoded whole
// through the codec module set's progressive image-file decoder.
#include <memory>

#include "base/ckl_stringview.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/ckl_gdiplusmemstream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/system/win_constants.h"

namespace gdiplusdecode_detail {

// The decoder's random-access reader over a memory stream: each block is a
// seek and a read.
class StreamFileRead final : public IKL_FileRead {
 public:
  explicit StreamFileRead(CKL_GdiplusMemStream* stream) : stream_(stream) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return stream_->GetSize(); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (!buffer || size == 0 || offset < 0 ||
        static_cast<KL_UINT64>(offset) + size > static_cast<KL_UINT64>(stream_->GetSize()))
      return false;
    LARGE_INTEGER move;
    move.QuadPart = offset;
    if (stream_->Seek(move, CKL_GdiplusMemStream::kSeekSet, nullptr) != S_OK) return false;
    ULONG read = 0;
    return stream_->Read(buffer, static_cast<ULONG>(size), &read) == S_OK && read == size;
  }
  using IKL_FileRead::ReadBlock;

 private:
  CKL_GdiplusMemStream* stream_;
};

struct FileReleaser {
  void operator()(IKL_FileRead* file) const { file->Release(); }
};
struct StreamReleaser {
  void operator()(CKL_GdiplusMemStream* stream) const { stream->Release(); }
};

// True when the image may carry alpha or transparency: it is then decoded
// with alpha, and dropped to 24 bits when every pixel is opaque.
bool MayHaveAlpha(const CKL_ImageFileDecoder& decoder) {
  switch (decoder.ImageType()) {
    case CKL_ImageFileDecoder::kTypePng:
      return decoder.Components() == 2 || decoder.Components() == 4;
    case CKL_ImageFileDecoder::kTypeBmp:
      return decoder.Components() == 4;
    case CKL_ImageFileDecoder::kTypeGif:
    case CKL_ImageFileDecoder::kTypeTiff:
      return true;
    default:
      return false;
  }
}

bool AllOpaque(const CKL_Bitmap& bitmap) {
  for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) {
    const KL_BYTE* row = bitmap.GetScanline(y);
    for (KL_INT32 x = 0; x < bitmap.GetWidth(); ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
}

std::unique_ptr<CKL_Bitmap> Decode(CKL_CodecModules* modules, IKL_FileRead* file) {
  std::unique_ptr<CKL_ImageFileDecoder> decoder(modules->NewImageFileDecoder());
  if (!decoder) return nullptr;
  if (decoder->ReadImageInfo(file, CKL_ImageFileDecoder::kTypeUnknown, nullptr) !=
      CKL_ImageFileDecoder::kHeaderRead)
    return nullptr;
  KL_INT32 frames = 0;
  if (decoder->CountFrames(&frames, nullptr) != CKL_ImageFileDecoder::kFramesCounted || frames < 1)
    return nullptr;
  const KL_INT32 width = decoder->Width();
  const KL_INT32 height = decoder->Height();
  if (width <= 0 || height <= 0) return nullptr;
  const bool alpha = MayHaveAlpha(*decoder);
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap) return nullptr;
  if (!bitmap->Create(width, height, alpha ? KL_DIB_Argb : KL_DIB_Rgb)) return nullptr;
  // Rows a decoder leaves out stay opaque black, as the formats' readers
  // show them.
  bitmap->Clear(0xFF000000);
  if (decoder->BeginDecode(bitmap.get(), 0, 0, width, height, 0, false) !=
      CKL_ImageFileDecoder::kDecoding)
    return nullptr;
  KL_INT32 status;
  while ((status = decoder->ResumeDecode(nullptr)) == CKL_ImageFileDecoder::kDecoding) {
  }
  if (status != CKL_ImageFileDecoder::kFinished) return nullptr;
  if (alpha && AllOpaque(*bitmap) && !bitmap->ConvertFormat(KL_DIB_Rgb)) return nullptr;
  return bitmap;
}

}  // namespace gdiplusdecode_detail

std::unique_ptr<CKL_Bitmap> CKL_GdiplusExt::DecodeBitmap(KL_INT32 kind, const KL_BYTE* data,
                                                         KL_UINT32 size, const char16_t* path) {
  using namespace gdiplusdecode_detail;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  CKL_CodecModules* modules = module ? module->GetCodecModules() : nullptr;
  if (!modules) return nullptr;
  try {
    if (kind == kDecodeFile) {
      if (!path) return nullptr;
      std::unique_ptr<IKL_FileRead, FileReleaser> file(KL_CreateFileRead(CKL_WideStringView(path)));
      if (!file) return nullptr;
      return Decode(modules, file.get());
    }
    if (!data || size == 0) return nullptr;
    std::unique_ptr<CKL_GdiplusMemStream, StreamReleaser> stream(new CKL_GdiplusMemStream);
    if (stream->Write(data, size, nullptr) != S_OK) return nullptr;
    StreamFileRead file(stream.get());
    return Decode(modules, &file);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
