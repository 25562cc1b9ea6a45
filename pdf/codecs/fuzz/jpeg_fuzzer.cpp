// libFuzzer target over the JPEG module: the input is DCTDecode data. The
// header is read (with the ICC profile and attributes, whose Exif block is
// asked for the tags callers read), then every row of
// the image is decoded through the scanline decoder, once with the colour
// transform and once without, and the first row again (a restart).
// The seed corpus is pdf/codecs/tests/data/jpeg_seeds; the test suite
// replays it on every build through KL_JpegFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/ckl_scanlinereader.h"
#include "pdf/codecs/fuzz/scanline_fuzz.h"

namespace jpeg_fuzzer_detail {

// Bounds the work one input may cause: decoded bytes read per pass. Every
// image, however large it declares itself, still reaches the decoder, whose
// own size and memory limits are under test; only the rows read are cut.
constexpr int64_t kMaxBytes = 1 << 24;

// Resolution, unit, orientation, texts and the Exif directory pointer.
constexpr KL_UINT16 kExifTags[] = {KL_EXIFTAG_XRESOLUTION,
                                   KL_EXIFTAG_YRESOLUTION,
                                   KL_EXIFTAG_RESOLUTIONUNIT,
                                   270,
                                   271,
                                   274,
                                   306,
                                   34665};

void ReadExif(CKL_ExifInfo& exif) {
  for (KL_UINT16 tag : kExifTags) {
    if (tag == KL_EXIFTAG_XRESOLUTION || tag == KL_EXIFTAG_YRESOLUTION) {
      KL_UINT32 resolution = 0;
      (void)exif.GetTagValue(tag, &resolution);
    } else if (tag == KL_EXIFTAG_RESOLUTIONUNIT) {
      KL_UINT16 unit = 0;
      (void)exif.GetTagValue(tag, &unit);
    } else {
      // Values end in a zero byte whatever the block holds.
      const KL_BYTE* bytes = nullptr;
      if (exif.GetTagValue(tag, &bytes) && bytes) {
        volatile size_t length = strlen(reinterpret_cast<const char*>(bytes));
        (void)length;
      }
    }
  }
}

}  // namespace jpeg_fuzzer_detail

int KL_JpegFuzzOne(const uint8_t* data, size_t size) {
  using namespace jpeg_fuzzer_detail;
  if (size > (1 << 20)) return 0;
  CKL_JpegModule module;
  KL_INT32 width = 0, height = 0, components = 0, bpc = 0;
  KL_BOOL transform = false;
  KL_BYTE* icc = nullptr;
  KL_UINT32 icc_size = 0;
  CKL_ImageAttributes attrs;
  const KL_BOOL loaded = module.LoadInfo(data, static_cast<KL_UINT32>(size), &width, &height,
                                         &components, &bpc, &transform, &icc, &icc_size, &attrs);
  KL_Free(icc);
  if (!loaded) return 0;
  if (attrs.exif_info) ReadExif(*attrs.exif_info);
  for (KL_BOOL color_transform : {KL_BOOL(true), KL_BOOL(false)}) {
    std::unique_ptr<CKL_ScanlineReader> reader = module.CreateDecoder(
        data, static_cast<KL_UINT32>(size), width, height, components, color_transform);
    if (reader) KL_FuzzReadAllRows(reader.get(), kMaxBytes);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_JpegFuzzOne(data, size);
}
#endif
