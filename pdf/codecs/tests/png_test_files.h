// PNG files put together in tests from their parts: the header, image data
// deflated by zlib, and the IDAT chunks it is cut into. For files no tool
// writes: headers that declare more than the data holds, and data cut or
// spread over many chunks.
#ifndef PDF_CODECS_TESTS_PNG_TEST_FILES_H_
#define PDF_CODECS_TESTS_PNG_TEST_FILES_H_

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace png_test {

using Bytes = std::vector<uint8_t>;

struct Header {
  uint32_t width = 0, height = 0;
  uint8_t depth = 8;
  uint8_t colour = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey-alpha, 6 RGBA
  uint8_t interlace = 0;
};

inline void AppendWord(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

inline void AppendChunk(Bytes* png, const char* type, const uint8_t* data, size_t size) {
  AppendWord(png, static_cast<uint32_t>(size));
  const size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data, data + size);
  AppendWord(png, static_cast<uint32_t>(
                      crc32(0, png->data() + start, static_cast<uInt>(png->size() - start))));
}

// The signature and the IHDR chunk.
inline Bytes Begin(const Header& h) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  AppendWord(&ihdr, h.width);
  AppendWord(&ihdr, h.height);
  ihdr.insert(ihdr.end(), {h.depth, h.colour, 0, 0, h.interlace});
  AppendChunk(&png, "IHDR", ihdr.data(), ihdr.size());
  return png;
}

// data as one zlib stream at the best compression.
inline Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

// The IDAT chunks of compressed, at most `chunk` bytes each (at least one).
inline void AppendImageData(Bytes* png, const Bytes& compressed, size_t chunk = SIZE_MAX) {
  size_t at = 0;
  do {
    const size_t n = std::min(chunk, compressed.size() - at);
    AppendChunk(png, "IDAT", compressed.data() + at, n);
    at += n;
  } while (at < compressed.size());
}

inline void AppendEnd(Bytes* png) { AppendChunk(png, "IEND", nullptr, 0); }

// A whole file: header, compressed image data in IDAT chunks, IEND.
inline Bytes Make(const Header& h, const Bytes& compressed, size_t chunk = SIZE_MAX) {
  Bytes png = Begin(h);
  AppendImageData(&png, compressed, chunk);
  AppendEnd(&png);
  return png;
}

}  // namespace png_test

#endif  // PDF_CODECS_TESTS_PNG_TEST_FILES_H_
