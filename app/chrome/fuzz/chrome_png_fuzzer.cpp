// libFuzzer target over the chrome's PNG loader: the input is the bytes of
// a picture, decoded from memory. The test suite replays the committed PNG
// seeds and cut copies of them through ChromePngFuzzOne.
#include <cstddef>
#include <cstdint>

#include "app/chrome/look/creader_pngimage.h"
#include "base/fuzz/fuzz_entry.h"

int ChromePngFuzzOne(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  CReader_PngImage image;
  image.LoadFromBuffer(data, static_cast<KL_UINT32>(size));
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(ChromePngFuzzOne)
