// libFuzzer target over PNG decoding from memory, as the interface loads
// images from resources.
#include <cstddef>
#include <cstdint>

#include "app/core/images/reader_images.h"
#include "base/fuzz/fuzz_entry.h"
#include "pdf/graphics/ckl_bitmap.h"

int KL_PngLoadFuzzOne(const uint8_t* data, size_t size) {
  Reader_LoadPngMemory(data, static_cast<KL_UINT32>(size));
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_PngLoadFuzzOne)
