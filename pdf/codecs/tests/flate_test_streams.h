// Encoders that build FlateDecode and LZWDecode test data inside the tests:
// zlib compression, the PNG row filters, TIFF predictor 2 and an LZW encoder
// written independently of the decoder under test.
#ifndef PDF_CODECS_TESTS_FLATE_TEST_STREAMS_H_
#define PDF_CODECS_TESTS_FLATE_TEST_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flate_test {

using Bytes = std::vector<uint8_t>;

// zlib (RFC 1950) data of in, at the given level.
Bytes Zlib(const Bytes& in, int level = 6);

// Deterministic bytes: a picture-like mix of gradients and noise.
Bytes Pattern(size_t size, uint32_t seed);
// Deterministic noise (incompressible).
Bytes Noise(size_t size, uint32_t seed);

// Filters rows of row_size bytes with the PNG filter types (0-4) of
// `filters`, used in turn row by row: each output row is its tag byte and
// row_size filtered bytes (PNG specification 9.2).
Bytes PngFilter(const Bytes& rows, size_t row_size, size_t bytes_per_pixel,
                const std::vector<int>& filters);

// TIFF predictor 2 (differences) over whole rows of row_size bytes: 16-bit
// big-endian samples when bits_per_component is 16, else bytes, with a
// pixel of bytes_per_pixel bytes.
Bytes TiffDifference(const Bytes& rows, size_t row_size, size_t bytes_per_pixel,
                     int bits_per_component);

struct LzwOptions {
  bool early_change = true;
  bool clear_first = true;  // start with a Clear code
  bool end_of_data = true;  // end with the end-of-data code
  int clear_every = 0;      // also emit Clear after this many codes (0: only when full)
};

// LZWDecode data (ISO 32000 7.4.4.2) of in.
Bytes Lzw(const Bytes& in, const LzwOptions& options = {});

// Writes codes MSB first with a given width each; for hand-built LZW data.
class BitWriter {
 public:
  void Put(uint32_t code, int width);
  Bytes Finish();  // pads the last byte with 0 bits

 private:
  Bytes out_;
  uint32_t acc_ = 0;
  int bits_ = 0;
};

}  // namespace flate_test

#endif  // PDF_CODECS_TESTS_FLATE_TEST_STREAMS_H_
