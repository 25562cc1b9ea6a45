// Bitmaps as netpbm and PAM files for the outside tools, and the pixels
// of the files they write.
#ifndef PDF_GRAPHICS_TESTS_BITMAP_FILE_UTIL_H_
#define PDF_GRAPHICS_TESTS_BITMAP_FILE_UTIL_H_

#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace graphics_test {

// The file of a bitmap: PBM (1 = black), PGM, PPM (R, G, B) or PAM with
// alpha for ARGB.
inline std::string ToFile(const CKL_Bitmap& bitmap) {
  const KL_INT32 w = bitmap.GetWidth(), h = bitmap.GetHeight();
  std::ostringstream out;
  switch (bitmap.GetFormat()) {
    case KL_DIB_1bppRgb:
      out << "P4\n" << w << ' ' << h << '\n';
      break;
    case KL_DIB_8bppRgb:
      out << "P5\n" << w << ' ' << h << "\n255\n";
      break;
    case KL_DIB_Rgb:
      out << "P6\n" << w << ' ' << h << "\n255\n";
      break;
    default:
      out << "P7\nWIDTH " << w << "\nHEIGHT " << h
          << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  }
  for (KL_INT32 y = 0; y < h; ++y) {
    const KL_BYTE* row = bitmap.GetScanline(y);
    switch (bitmap.GetBPP()) {
      case 1:
        for (KL_INT32 i = 0; i < (w + 7) / 8; ++i) out << static_cast<char>(~row[i]);
        break;
      case 8:
        out.write(reinterpret_cast<const char*>(row), w);
        break;
      default: {
        const int bytes = bitmap.GetBPP() / 8;
        for (KL_INT32 x = 0; x < w; ++x) {
          const KL_BYTE* p = row + x * bytes;
          out << static_cast<char>(p[2]) << static_cast<char>(p[1]) << static_cast<char>(p[0]);
          if (bytes == 4) out << static_cast<char>(p[3]);
        }
      }
    }
  }
  return out.str();
}

// A PAM file's pixels (after its ENDHDR line), or a netpbm file's.
inline std::vector<KL_BYTE> Pixels(const std::string& path) {
  const std::vector<unsigned char> file = ReadFile(path);
  const std::string text(file.begin(), file.end());
  const size_t end = text.find("ENDHDR\n");
  if (text.rfind("P7", 0) == 0 && end != std::string::npos)
    return std::vector<KL_BYTE>(file.begin() + end + 7, file.end());
  Netpbm image;
  if (!ParseNetpbm(file, image)) return {};
  return std::vector<KL_BYTE>(image.pixels.begin(), image.pixels.end());
}

}  // namespace graphics_test

#endif  // PDF_GRAPHICS_TESTS_BITMAP_FILE_UTIL_H_
