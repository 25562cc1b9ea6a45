// Test helpers for the image-file modules (BMP, GIF, PNG, TIFF): files made
// by ImageMagick, netpbm and the libtiff tools, and their pixels as decoded
// by ImageMagick (`convert FILE rgba:-`), the independent reference.
#ifndef PDF_CODECS_TESTS_IMAGE_FILE_TEST_TOOLS_H_
#define PDF_CODECS_TESTS_IMAGE_FILE_TEST_TOOLS_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ckl_memorystream.h"
#include "base/kl_types.h"
#include "pdf/codecs/tests/bilevel_tiff.h"

namespace image_test {

using Bytes = std::vector<uint8_t>;

// Pixels as R, G, B, A bytes, rows top-down.
struct Rgba {
  int width = 0;
  int height = 0;
  Bytes data;
  const uint8_t* Pixel(int x, int y) const {
    return data.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

using bilevel_tiff::HaveTool;
// Runs a shell command; true when it exits with 0.
bool Run(const std::string& command);
Bytes ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const Bytes& bytes);

// ImageMagick's decoding of path (a frame selector such as "[1]" may
// follow). Empty optional on failure.
std::optional<Rgba> ConvertToRgba(const std::string& path);

// A binary PPM (P6) of a deterministic picture using at most `colours`
// distinct colours (2 to 256, or 0 for any), with alpha-free smooth and hard
// parts.
Bytes MakePpm(int width, int height, int colours, uint32_t seed);

// A bottom-up 24-bit BMP whose pixel (x, y), rows counted top-down, is
// written by pixel(x, y, bgr) as B, G, R.
Bytes MakeBmp24(int width, int height,
                const std::function<void(int x, int y, uint8_t* bgr)>& pixel);

// Bytes held in memory with a read-only stream over them.
struct MemoryFile {
  Bytes bytes;
  CKL_MemoryStream* stream;
  explicit MemoryFile(Bytes b)
      : bytes(std::move(b)), stream(CKL_MemoryStream::Create(bytes.data(), bytes.size(), false)) {}
  ~MemoryFile() { stream->Release(); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
};

// Feeds a progressive module (BMP, GIF) the way the image-file decoder does:
// blocks of the file carried over with the module's unread bytes. The first
// block has first_block bytes, later ones block bytes.
template <typename Module, typename Context>
struct BlockFeeder {
  Bytes file;
  size_t first_block = 0;
  size_t block = 0;
  size_t offset = 0;
  // When set, no block runs across this file offset (also after the client
  // repositions the input).
  size_t split = 0;
  Bytes buffer;
  Module module;
  Context* context = nullptr;

  // False when the whole file has been given.
  bool Feed() {
    if (offset >= file.size()) return false;
    const KL_BYTE* unread = nullptr;
    const KL_UINT32 kept = module.GetAvailInput(context, &unread);
    Bytes next(unread, unread + kept);
    size_t step = std::min(file.size() - offset, offset == 0 ? first_block : block);
    if (split > offset) step = std::min(step, split - offset);
    next.insert(next.end(), file.begin() + offset, file.begin() + offset + step);
    offset += step;
    buffer.swap(next);
    module.Input(context, buffer.data(), static_cast<KL_UINT32>(buffer.size()));
    return true;
  }
};

}  // namespace image_test

#endif  // PDF_CODECS_TESTS_IMAGE_FILE_TEST_TOOLS_H_
