// Test helpers: bilevel images, a minimal TIFF writer and reader, and the
// libtiff command-line tools as an independent fax encoder and decoder.
#ifndef PDF_CODECS_TESTS_BILEVEL_TIFF_H_
#define PDF_CODECS_TESTS_BILEVEL_TIFF_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bilevel_tiff {

// Rows of (width + 7) / 8 bytes, most significant bit first, 1 = black (the
// TIFF min-is-white layout); padding bits are 0.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;

  int RowBytes() const { return (width + 7) / 8; }
  bool Black(int x, int y) const { return bits[y * RowBytes() + x / 8] >> (7 - x % 8) & 1; }
  void SetBlack(int x, int y) { bits[y * RowBytes() + x / 8] |= 0x80 >> (x % 8); }
  static Image Blank(int width, int height);
};

// Deterministic test pictures.
Image MakeShapes(int width, int height, uint32_t seed);  // rectangles, discs, lines
Image MakeNoise(int width, int height, uint32_t seed);   // every pixel random
Image MakeRuns(int width, int height);                   // run lengths 0..2600+ of both colours

struct Tiff {
  int width = 0;
  int height = 0;
  int compression = 0;
  int photometric = 0;
  int fill_order = 1;
  uint32_t t4_options = 0;
  std::vector<uint8_t> data;  // the strips in order, concatenated
};

// Writes a one-strip, 1-bit, min-is-white TIFF whose strip is data, coded
// with compression (1 none, 3 T.4, 4 T.6).
bool WriteTiff(const std::string& path, int width, int height, int compression,
               const std::vector<uint8_t>& data);
bool WriteTiff(const std::string& path, const Image& image);  // uncompressed
std::optional<Tiff> ReadTiff(const std::string& path);

// The pixels of an uncompressed 1-bit TIFF, or nothing when it is not one.
std::optional<Image> PixelsOf(const Tiff& tiff);

bool HaveTool(const char* name);
// Runs a shell command; true when it exited with 0. Output goes to the log.
bool Run(const std::string& command);
// A fresh directory for the calling test, removed with its files when this
// goes out of scope.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Bits of the decoders' layout (rows of pitch bytes, 1 = white unless
// black_is_1) as an image.
Image FromDecoderRows(const std::vector<uint8_t>& rows, int width, int height, int pitch,
                      bool black_is_1);

}  // namespace bilevel_tiff

#endif  // PDF_CODECS_TESTS_BILEVEL_TIFF_H_
