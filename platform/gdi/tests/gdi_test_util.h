// Helpers of the GDI tests: memory DCs over 32-bit top-down DIB sections
// whose pixels the tests read directly.
#ifndef PLATFORM_GDI_TESTS_GDI_TEST_UTIL_H_
#define PLATFORM_GDI_TESTS_GDI_TEST_UTIL_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

namespace gdi_test {

// A memory DC with a w x h section of `bpp` bits selected (top-down).
struct Canvas {
  Canvas(int w, int h, int bpp = 32);
  ~Canvas();
  uint32_t& At(int x, int y) { return reinterpret_cast<uint32_t*>(bits)[y * width + x]; }
  void Fill(uint32_t v);
  void Randomize(std::mt19937& rng);
  std::vector<uint32_t> Pixels() const;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  int width, height;
};

BITMAPINFO Info(int w, int h, int bpp);

// A file's bytes in one read (empty when it cannot be read): a character
// iterator over a stream costs seconds a run at -O0 on the peers' images.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// ImageMagick's decoding of each image file as 8-bit RGBA bytes, top row
// first, in the order of `files`, from one start of the peer for all of
// them: a start costs more than decoding a small image. The files' base
// names must differ; the decodings are written into `dir`. A file the peer
// cannot decode gives an empty entry.
std::vector<std::vector<uint8_t>> PeerRgbaOfAll(const std::vector<std::string>& files,
                                                const std::string& dir);

}  // namespace gdi_test

#endif  // PLATFORM_GDI_TESTS_GDI_TEST_UTIL_H_
