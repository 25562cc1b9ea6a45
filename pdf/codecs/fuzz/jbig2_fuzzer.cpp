// libFuzzer target over the JBIG2 module's two entry points.
//
// Input layout: byte 0 selects the entry point. Bit 0 set: the rest is a
// stand-alone JBIG2 file for DecodeFile. Bit 0 clear: bytes 1-2 and 3-4 are
// the page width and height (big-endian, kept to 1..2048), bytes 5-6 the
// length of the globals data that follows, and the rest is the embedded
// stream for Decode.
// The seed corpus is pdf/codecs/tests/data/jbig2_seeds; the test suite
// replays it on every build through KL_JBig2FuzzOne. Its streams were
// written with the test-side encoder (tests/jbig2_test_encoder.h): generic
// regions (arithmetic and MMR), a refined intermediate region, a symbol
// dictionary in the globals used by a text region, Huffman symbol
// dictionary and text region, and a halftone region over a pattern
// dictionary ("_file" seeds are whole files). Regression inputs:
// filler_symbol_dictionary declares symbols far larger than its data, which
// once kept the decoder on filler bits for minutes; wide_generic_region
// does the same with rows of 16 million pixels; and
// halftone_grid_over_empty_region_file asks for 139 million grid cells over
// a region of width 0; halftone_grid_of_4_bytes_per_pixel_file for 25
// million over a region too large to exist; empty_halftone_grid_of_4g_rows
// for a grid 0 cells wide and 2^32 - 1 high; and
// turned_halftone_on_striped_page_file is a grid turned by 45 degrees over
// a stripe 2400 x 8, which must decode.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_jbig2module.h"

namespace jbig2_fuzzer_detail {

constexpr size_t kHeaderSize = 7;
constexpr int kMaxSide = 2048;

int Side(const uint8_t* p) { return 1 + ((p[0] << 8 | p[1]) % kMaxSide); }

void FuzzDecodeFile(CKL_JBig2Module* module, const uint8_t* data, size_t size) {
  std::vector<KL_BYTE> copy(data, data + size);
  IKL_MemoryStream* stream = KL_CreateMemoryStream(copy.data(), copy.size(), false);
  if (!stream) return;
  KL_INT32 width = 0, height = 0, pitch = 0;
  KL_BYTE* pixels = nullptr;
  if (module->DecodeFile(stream, &width, &height, &pitch, &pixels, nullptr)) {
    // Touch both ends of every row so the sanitizers check the buffer's
    // size; pages can be 100 MB, too many bytes to read one by one.
    volatile KL_BYTE sum = 0;
    for (KL_INT32 y = 0; y < height; ++y) {
      const KL_BYTE* row = pixels + static_cast<size_t>(y) * pitch;
      sum = sum + row[0] + row[pitch - 1];
    }
    KL_Free(pixels);
  }
  stream->Release();
}

void FuzzDecode(CKL_JBig2Module* module, const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return;
  const int width = Side(data + 1);
  const int height = Side(data + 3);
  size_t globals_size = static_cast<size_t>(data[5] << 8 | data[6]);
  data += kHeaderSize;
  size -= kHeaderSize;
  if (globals_size > size) globals_size = size;
  const int pitch = (width + 31) / 32 * 4;
  std::vector<KL_BYTE> page(static_cast<size_t>(pitch) * height);
  module->Decode(width, height, data + globals_size, static_cast<KL_UINT32>(size - globals_size),
                 globals_size ? data : nullptr, static_cast<KL_UINT32>(globals_size), page.data(),
                 pitch, nullptr);
}

}  // namespace jbig2_fuzzer_detail

int KL_JBig2FuzzOne(const uint8_t* data, size_t size) {
  using namespace jbig2_fuzzer_detail;
  if (size < 1) return 0;
  CKL_JBig2Module module;
  if (data[0] & 1) {
    FuzzDecodeFile(&module, data + 1, size - 1);
  } else {
    FuzzDecode(&module, data, size);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
namespace jbig2_fuzzer_detail {

// Pages and regions of up to 100 MB are legal and cost nothing but time to
// fill; blocks over 16 MB are refused here so that the fuzzer spends its
// time on the decoding paths (the decoder's own size limits have unit
// tests).
constexpr size_t kMaxBlockBytes = size_t{16} << 20;

void* CappedAlloc(IKL_SystemMgr*, size_t size, KL_DWORD flags) {
  IKL_SystemMgr* system = KL_GetDefaultSystemMgr();
  return size > kMaxBlockBytes ? nullptr : system->Alloc(system, size, flags);
}
void* CappedAllocDebug(IKL_SystemMgr* self, size_t size, KL_DWORD flags, const char*, int) {
  return CappedAlloc(self, size, flags);
}
void* CappedRealloc(IKL_SystemMgr*, void* block, size_t size, KL_DWORD flags) {
  IKL_SystemMgr* system = KL_GetDefaultSystemMgr();
  return size > kMaxBlockBytes ? nullptr : system->Realloc(system, block, size, flags);
}
void* CappedReallocDebug(IKL_SystemMgr* self, void* block, size_t size, KL_DWORD flags, const char*,
                         int) {
  return CappedRealloc(self, block, size, flags);
}
void CappedFree(IKL_SystemMgr*, void* block, KL_DWORD flags) {
  IKL_SystemMgr* system = KL_GetDefaultSystemMgr();
  system->Free(system, block, flags);
}

}  // namespace jbig2_fuzzer_detail

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace jbig2_fuzzer_detail;
  static IKL_SystemMgr capped = {CappedAlloc, CappedAllocDebug, CappedRealloc, CappedReallocDebug,
                                 CappedFree};
  static CKL_MemoryMgr manager;
  KL_InitMemoryMgr(&manager, &capped);
  KL_SetDefaultMemoryMgr(&manager);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_JBig2FuzzOne(data, size);
}
#endif
