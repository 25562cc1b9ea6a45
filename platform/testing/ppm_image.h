// A P6 image read back from Ghostscript or pdftoppm, for the printing
// tests that compare a printed page with the drawing.
#ifndef PLATFORM_TESTING_PPM_IMAGE_H_
#define PLATFORM_TESTING_PPM_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace plat::test {

struct PpmImage {
  int width = 0, height = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Reads a P6 file with comment lines allowed; an unreadable file gives an
// image of width 0.
PpmImage ReadPpm(const std::string& path);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_PPM_IMAGE_H_
