// A receiver of stretched rows for the stretcher tests: keeps every row.
#ifndef PDF_GRAPHICS_TESTS_STRETCH_TEST_UTIL_H_
#define PDF_GRAPHICS_TESTS_STRETCH_TEST_UTIL_H_

#include <vector>

#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ikl_scanlinecomposer.h"

class RowCollector final : public IKL_ScanlineComposer {
 public:
  bool SetInfo(KL_INT32 width, KL_INT32 height, KL_INT32 format,
               const KL_UINT32* palette) override {
    if (refuse) return false;
    this->width = width;
    this->height = height;
    this->format = format;
    if (palette) this->palette.assign(palette, palette + 256);
    const int bytes = (format & 0xFF) / 8;
    rows.assign(height, std::vector<KL_BYTE>(static_cast<size_t>(width) * bytes));
    alpha.assign(height, std::vector<KL_BYTE>());
    return true;
  }
  void ComposeScanline(KL_INT32 line, const KL_BYTE* scanline,
                       const KL_BYTE* alpha_scanline) override {
    rows[line].assign(scanline, scanline + rows[line].size());
    if (alpha_scanline) alpha[line].assign(alpha_scanline, alpha_scanline + width);
    ++delivered;
  }

  bool refuse = false;
  KL_INT32 width = 0, height = 0, format = 0, delivered = 0;
  std::vector<KL_UINT32> palette;
  std::vector<std::vector<KL_BYTE>> rows, alpha;
};

#endif  // PDF_GRAPHICS_TESTS_STRETCH_TEST_UTIL_H_
