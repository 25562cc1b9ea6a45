#include "xfa/widgets/graphics/ckl_imagefileloader.h"

#include "base/ikl_pausecheck.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/widgets/graphics/kl_graphicstypes.h"

namespace image_loader {

// Asks the decoder to stop after every step, so the loader sees each one.
class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

// A reader over the caller's stream that counts the bytes handed out, so
// the loader can tell a step that moved on from one that did not.
class CountingRead final : public IKL_FileRead {
 public:
  explicit CountingRead(IKL_FileRead* inner) : inner_(inner) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return inner_->GetSize(); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    const KL_BOOL read = inner_->ReadBlock(buffer, offset, size);
    if (read) consumed_ += size;
    return read;
  }
  KL_UINT64 consumed() const { return consumed_; }

 private:
  IKL_FileRead* inner_;
  KL_UINT64 consumed_ = 0;
};

// Consecutive steps without new input that a decoder may take (it emits
// rows from what it holds); past them the input is taken as stuck.
KL_INT64 StallLimit(KL_INT32 height) { return 8 * (static_cast<KL_INT64>(height) + 8); }

struct ModulesDeleter {
  void operator()(CKL_CodecModules* modules) const { CKL_CodecModules::Delete(modules); }
};

}  // namespace image_loader

CKL_ImageFileLoader::CKL_ImageFileLoader() = default;

CKL_ImageFileLoader::~CKL_ImageFileLoader() {
  if (stream_) stream_->Release();
}

KL_INT32 CKL_ImageFileLoader::LoadFromFile(CKL_WideStringView path) {
  if (bitmap_) return KL_GRAPHICS_WRONG_STATE;
  IKL_FileRead* stream = KL_CreateFileRead(path);
  if (!stream) return Fail("Create fail\n");
  return LoadFromStream(stream);
}

KL_INT32 CKL_ImageFileLoader::LoadFromStream(IKL_FileRead* stream, KL_INT32 kind) {
  if (bitmap_) {
    if (stream) stream->Release();
    return KL_GRAPHICS_WRONG_STATE;
  }
  if (!stream) return Fail("Create fail\n");
  if (stream_) stream_->Release();
  stream_ = stream;
  const KL_INT32 result = Decode(kind);
  stream_->Release();
  stream_ = nullptr;
  return result;
}

KL_INT32 CKL_ImageFileLoader::Fail(const char* text) {
  failure_ = text;
  bitmap_.reset();
  return KL_GRAPHICS_FAILED;
}

KL_INT32 CKL_ImageFileLoader::Decode(KL_INT32 kind) {
  using namespace image_loader;
  // Declared first: the decoder borrows it until it is destroyed.
  CountingRead input(stream_);
  std::unique_ptr<CKL_CodecModules, ModulesDeleter> modules(CKL_CodecModules::New());
  if (!modules) return Fail("Create fail\n");
  std::unique_ptr<CKL_ImageFileDecoder> decoder(modules->NewImageFileDecoder());
  if (!decoder) return Fail("Create fail\n");
  if (decoder->ReadImageInfo(&input, kind, nullptr) != 0) return Fail("Load image info fail\n");
  const KL_INT32 width = decoder->Width();
  const KL_INT32 height = decoder->Height();
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, KL_DIB_Argb)) return Fail("Load image info fail\n");
  bitmap->Clear(0xFFFFFFFF);

  AlwaysPause pause;
  const KL_INT64 stall_limit = StallLimit(height);
  KL_INT32 frames = 0;
  KL_INT32 status;
  KL_INT64 stalled = 0;
  for (;;) {
    const KL_UINT64 before = input.consumed();
    status = decoder->CountFrames(&frames, &pause);
    if (status != CKL_ImageFileDecoder::kCountPaused) break;
    stalled = input.consumed() == before ? stalled + 1 : 0;
    if (stalled > stall_limit) return Fail("Load frame number fail\n");
  }
  if (status != CKL_ImageFileDecoder::kFramesCounted || frames < 1)
    return Fail("Load frame number fail\n");

  status = decoder->BeginDecode(bitmap.get(), 0, 0, width, height, 0, true);
  if (status == CKL_ImageFileDecoder::kBadParameters) return Fail("Error input parameters\n");
  if (status != CKL_ImageFileDecoder::kDecoding) return Fail("Start decode image error\n");
  stalled = 0;
  while (status == CKL_ImageFileDecoder::kDecoding) {
    const KL_UINT64 before = input.consumed();
    status = decoder->ResumeDecode(&pause);
    if (status != CKL_ImageFileDecoder::kDecoding) break;
    stalled = input.consumed() == before ? stalled + 1 : 0;
    if (stalled > stall_limit) return Fail("Decode image fail\n");
  }
  // A file cut short decodes to the rows that arrived; the loader wants the
  // whole image.
  if (status != CKL_ImageFileDecoder::kFinished || decoder->InputEndedEarly())
    return Fail("Decode image fail\n");
  bitmap_ = std::move(bitmap);
  return KL_GRAPHICS_OK;
}
