// libFuzzer target over the image-file modules' entry points: the same
// bytes go to the BMP, GIF and PNG progressive decoders (fed in blocks whose
// size the last byte chooses, unread input carried over as the progressive
// image-file decoder does), to the TIFF reader, and through the progressive
// image-file decoder itself (type detection, a 64 x 64 ARGB target,
// interpolation on). GIF files are also decoded whole and split in two at
// an offset the input chooses: both must give the same answer and rows.
// The seed corpus is pdf/codecs/tests/data/image_file_seeds; the test suite
// replays it on every build through KL_ImageFileFuzzOne.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_bmpmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_gifmodule.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/codecs/ckl_tiffmodule.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace image_file_fuzzer_detail {

// Larger images are valid but only slow the search down.
constexpr uint64_t kMaxPixels = 1 << 22;

struct Feeder {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t block = 1;
  size_t offset = 0;
  // When set, no block runs across this offset (also after repositioning).
  size_t split = 0;
  std::vector<uint8_t> buffer;

  // The unread bytes, then the next block; false at the end of the data.
  template <typename Module, typename Context>
  bool Feed(Module& module, Context* context) {
    if (offset >= size) return false;
    const KL_BYTE* unread = nullptr;
    const KL_UINT32 kept = module.GetAvailInput(context, &unread);
    std::vector<uint8_t> next(unread, unread + kept);
    size_t step = std::min(block, size - offset);
    if (split > offset) step = std::min(step, split - offset);
    next.insert(next.end(), data + offset, data + offset + step);
    offset += step;
    buffer.swap(next);
    module.Input(context, buffer.data(), static_cast<KL_UINT32>(buffer.size()));
    return true;
  }
  template <typename Module, typename Context>
  bool Reposition(Module& module, Context* context, uint32_t position) {
    if (position > size) return false;
    offset = position;
    module.Input(context, nullptr, 0);
    Feed(module, context);
    return true;
  }
};

struct BmpRun {
  Feeder feeder;
  CKL_BmpModule module;
  KL_BmpContext* context = nullptr;
  uint32_t sum = 0;

  static bool Reposition(void* client, KL_UINT32 position) {
    auto* self = static_cast<BmpRun*>(client);
    return self->feeder.Reposition(self->module, self->context, position);
  }
  static void Row(void* client, KL_INT32 row, const KL_BYTE* bytes) {
    static_cast<BmpRun*>(client)->sum += static_cast<uint32_t>(row) + bytes[0];
  }
  void Run() {
    module.input_wanted_callback = Reposition;
    module.row_callback = Row;
    context = module.Start(this);
    if (!context) return;
    feeder.Feed(module, context);
    KL_INT32 width, height, components, count;
    bool top_down;
    const KL_UINT32* palette;
    CKL_ImageAttributes attrs;
    KL_INT32 result;
    while ((result = module.ReadHeader(context, &width, &height, &top_down, &components, &count,
                                       &palette, &attrs)) == 2 &&
           feeder.Feed(module, context)) {
    }
    if (result == 1 && static_cast<uint64_t>(width) * height <= kMaxPixels) {
      while (module.LoadImage(context) == 2 && feeder.Feed(module, context)) {
      }
    }
    module.Finish(context);
  }
};

struct GifRun {
  Feeder feeder;
  CKL_GifModule module;
  KL_GifContext* context = nullptr;
  uint32_t sum = 0;
  KL_INT32 result = 0;
  KL_INT32 frames = 0;

  static void Position(void* client, KL_UINT32* position) {
    auto* self = static_cast<GifRun*>(client);
    *position = static_cast<KL_UINT32>(self->feeder.offset -
                                       self->module.GetAvailInput(self->context, nullptr));
  }
  static KL_BYTE* Palette(void*, KL_INT32, KL_INT32 size) {
    return static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(size)));
  }
  static bool Record(void* client, KL_UINT32 position, const KL_RECT&, KL_INT32, const KL_BYTE*,
                     KL_INT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32) {
    auto* self = static_cast<GifRun*>(client);
    return self->feeder.Reposition(self->module, self->context, position);
  }
  static void Row(void* client, KL_INT32 row, const KL_BYTE* bytes) {
    static_cast<GifRun*>(client)->sum += static_cast<uint32_t>(row) + bytes[0];
  }
  void Run() {
    module.input_position_callback = Position;
    module.palette_buffer_callback = Palette;
    module.frame_record_callback = Record;
    module.row_callback = Row;
    context = module.Start(this);
    if (!context) return;
    feeder.Feed(module, context);
    KL_INT32 width, height, count, background;
    const KL_BYTE* palette;
    while ((result = module.ReadHeader(context, &width, &height, &count, &palette, &background)) ==
               2 &&
           feeder.Feed(module, context)) {
    }
    if (result == 1) {
      while ((result = module.LoadFrameInfo(context, &frames)) == 2 &&
             feeder.Feed(module, context)) {
      }
    }
    CKL_ImageAttributes attrs;
    for (KL_INT32 i = 0; result == 1 && i < frames && i < 8; ++i) {
      while ((result = module.LoadFrame(context, i, &attrs)) == 2 && feeder.Feed(module, context)) {
      }
    }
    module.Finish(context);
  }
};

struct PngRun {
  CKL_PngModule module;
  KL_INT32 type = 6;
  KL_INT32 width = 0;
  KL_INT32 components = 4;
  std::vector<uint8_t> row;

  static bool Header(void* client, KL_INT32 width, KL_INT32 height, KL_INT32, KL_INT32,
                     KL_INT32* type, double* gamma) {
    auto* self = static_cast<PngRun*>(client);
    if (static_cast<uint64_t>(width) * height > kMaxPixels) return false;
    *type = self->type;
    *gamma = 2.2;
    self->width = width;
    self->components = self->type == 0 ? 1 : self->type == 2 ? 3 : 4;
    self->row.assign(static_cast<size_t>(width) * self->components, 0);
    return true;
  }
  static bool Buffer(void* client, KL_INT32, KL_BYTE** buffer) {
    *buffer = static_cast<PngRun*>(client)->row.data();
    return true;
  }
  void Run(const uint8_t* data, size_t size, size_t block) {
    module.header_callback = Header;
    module.row_buffer_callback = Buffer;
    module.row_done_callback = nullptr;
    KL_PngContext* context = module.Start(this);
    if (!context) return;
    CKL_ImageAttributes attrs;
    for (size_t at = 0; at < size; at += block) {
      if (!module.Input(context, data + at, static_cast<KL_UINT32>(std::min(block, size - at)),
                        &attrs)) {
        break;
      }
    }
    module.Finish(context);
  }
  void ReadWhole(const uint8_t* data, size_t size) {
    std::unique_ptr<IKL_PngReader> reader =
        module.CreateReaderFromMemory(data, static_cast<KL_UINT32>(size), nullptr);
    if (!reader || static_cast<uint64_t>(reader->GetWidth()) * reader->GetHeight() > kMaxPixels) {
      return;
    }
    reader->SetStrip16();
    reader->SetPaletteToRGB();
    reader->SetTRNSToAlpha();
    if (!reader->ApplyTransformations()) return;
    std::vector<uint8_t> line(static_cast<size_t>(reader->GetRowBytes()) + 1);
    reader->ReadScanline(0, reader->GetHeight() / 2, line.data());
    reader->ReadImage();
  }
};

void RunTiff(const uint8_t* data, size_t size) {
  IKL_MemoryStream* stream = KL_CreateMemoryStream(const_cast<uint8_t*>(data), size, false);
  if (!stream) return;
  CKL_TiffModule module;
  if (KL_TiffContext* context = module.CreateDecoder(stream)) {
    KL_INT32 frames = 0;
    module.GetFrameCount(context, &frames);
    for (KL_INT32 i = 0; i < frames && i < 4; ++i) {
      KL_INT32 width, height, samples, bits;
      CKL_ImageAttributes attrs;
      if (!module.LoadFrameInfo(context, i, &width, &height, &samples, &bits, &attrs)) break;
      if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * height > kMaxPixels) continue;
      CKL_Bitmap bitmap;
      if (bitmap.Create(width, height, KL_DIB_Argb)) module.Decode(context, &bitmap);
    }
    module.DestroyDecoder(context);
  }
  stream->Release();
}

// Pauses every other poll, so both resumed and straight runs are covered.
struct AlternatePause : IKL_PauseCheck {
  bool pause = false;
  KL_BOOL ShouldPause() override { return pause = !pause; }
};

void RunDecoder(const uint8_t* data, size_t size) {
  IKL_MemoryStream* stream = KL_CreateMemoryStream(const_cast<uint8_t*>(data), size, false);
  if (!stream) return;
  CKL_CodecModules* modules = CKL_CodecModules::New();
  CKL_ImageFileDecoder* decoder = modules ? modules->NewImageFileDecoder() : nullptr;
  if (decoder && decoder->ReadImageInfo(stream, 0, nullptr) == 0 && decoder->Width() > 0 &&
      decoder->Height() > 0 &&
      static_cast<uint64_t>(decoder->Width()) * decoder->Height() <= kMaxPixels) {
    AlternatePause pause;
    KL_INT32 frames = 0;
    KL_INT32 status;
    while ((status = decoder->CountFrames(&frames, &pause)) == 1) {
    }
    CKL_Bitmap target;
    if (status == 2 && target.Create(64, 64, KL_DIB_Argb)) {
      target.Clear(0xffffffff);
      if (decoder->BeginDecode(&target, 0, 0, 64, 64, 0, true) == 3) {
        while (decoder->ResumeDecode(&pause) == 3) {
        }
      }
    }
  }
  delete decoder;
  if (modules) CKL_CodecModules::Delete(modules);
  stream->Release();
}

// The GIF oracle: however the input is split, a file decodes alike.
void CheckGifSplit(const uint8_t* data, size_t size) {
  if (size < 2) return;
  GifRun whole;
  whole.feeder = Feeder{data, size, size, 0, 0, {}};
  whole.Run();
  const size_t split =
      1 + (static_cast<size_t>(data[0]) * 131 + data[size / 2] * 7 + size) % (size - 1);
  GifRun parts;
  parts.feeder = Feeder{data, size, size, 0, split, {}};
  parts.Run();
  if (parts.result != whole.result || parts.frames != whole.frames || parts.sum != whole.sum)
    __builtin_trap();
}

}  // namespace image_file_fuzzer_detail

int KL_ImageFileFuzzOne(const uint8_t* data, size_t size) {
  using namespace image_file_fuzzer_detail;
  // The last byte chooses the block size; an input of one byte or none reads
  // it as 0, and the decoders meet the empty input like any other.
  const uint8_t last = size >= 2 ? data[size - 1] : 0;
  const size_t block = 1 + (last % 4 == 0 ? 0 : last * 16);
  BmpRun bmp;
  bmp.feeder = Feeder{data, size, block, 0, 0, {}};
  bmp.Run();
  GifRun gif;
  gif.feeder = Feeder{data, size, block, 0, 0, {}};
  gif.Run();
  CheckGifSplit(data, size);
  PngRun png;
  png.type = (last >> 4) % 2 ? 0 : 6;
  png.Run(data, size, block);
  png.ReadWhole(data, size);
  RunTiff(data, size);
  RunDecoder(data, size);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_ImageFileFuzzOne(data, size);
}
#endif
