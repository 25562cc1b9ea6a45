// Shared test tools: the graphics engine with a codec module set, a memory
// DC over a 32-bit DIB section whose pixels the test reads directly, paths
// from point lists, and running peer tools.
#ifndef PDF_DEVICES_TESTS_DEVICES_TEST_UTIL_H_
#define PDF_DEVICES_TESTS_DEVICES_TEST_UTIL_H_

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "base/kl_types.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/system/win_fwd.h"

class CKL_CodecModules;

namespace devices_test {

// Starts the graphics engine with a codec module set and the GDI+
// extension loaded (or not); stops both at scope end.
class EngineScope {
 public:
  explicit EngineScope(bool load_gdiplus = true);
  ~EngineScope();
  EngineScope(const EngineScope&) = delete;
  EngineScope& operator=(const EngineScope&) = delete;
  bool ok() const { return ok_; }

 private:
  CKL_CodecModules* modules_ = nullptr;
  bool ok_ = false;
};

// A memory DC with a top-down 32-bit section of width x height selected,
// filled with colour (0x00RRGGBB).
class SectionDC {
 public:
  SectionDC(int width, int height, uint32_t rgb = 0xFFFFFF);
  ~SectionDC();
  SectionDC(const SectionDC&) = delete;
  SectionDC& operator=(const SectionDC&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel as 0x00RRGGBB.
  uint32_t Rgb(int x, int y) const;
  // One channel (0 blue, 1 green, 2 red).
  int Channel(int x, int y, int k) const { return bits_[(y * width_ + x) * 4 + k]; }
  const uint8_t* bits() const { return bits_; }
  void Fill(uint32_t rgb);

 private:
  HDC dc_ = nullptr;
  HBITMAP section_ = nullptr;
  void* old_ = nullptr;
  uint8_t* bits_ = nullptr;
  int width_;
  int height_;
};

// Builds a path: each point (x, y, flag).
CKL_PathData MakePath(const std::vector<KL_PATHPOINT>& points);

// Runs a shell command; its exit status. output receives standard output
// when not null.
int Run(const std::string& command, std::string* output = nullptr);
bool HaveTool(const char* name);
// A fresh folder under the test's temporary directory.
std::string TempDir(const std::string& name);
// Reads a binary PPM's header up to its pixels: "P6", the width and height,
// a maximum of 255 and the one byte after it, passing "#" comment lines
// (ImageMagick writes a file's comment there). False for any other header.
bool ReadP6Header(std::istream& in, int* width, int* height);

}  // namespace devices_test

#endif  // PDF_DEVICES_TESTS_DEVICES_TEST_UTIL_H_
