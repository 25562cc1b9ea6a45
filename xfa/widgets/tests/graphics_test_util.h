// Shared test tools: the graphics engine started once (with codec modules
// and the GDI+ extension), bitmap devices and pixel reads.
#ifndef XFA_WIDGETS_TESTS_GRAPHICS_TEST_UTIL_H_
#define XFA_WIDGETS_TESTS_GRAPHICS_TEST_UTIL_H_

#include <cstdlib>
#include <memory>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"

namespace graphics_test {

inline void EnsureEngine() {
  static bool started = [] {
    KL_InitGraphicsEngine();
    static CKL_CodecModules* modules = CKL_CodecModules::New();
    KL_SetGraphicsCodecModules(modules);
    KL_InitWindowsDevices(true);
    std::atexit([] {
      KL_DestroyGraphicsEngine();
      CKL_CodecModules::Delete(modules);
    });
    return true;
  }();
  (void)started;
}

// A bitmap device of ARGB pixels cleared to colour.
struct Surface {
  Surface(int width, int height, KL_UINT32 colour = 0xFFFFFFFF) {
    EnsureEngine();
    device.Create(width, height, KL_DIB_Argb, 0, nullptr);
    device.GetBitmap()->Clear(colour);
  }
  KL_UINT32 At(int x, int y) const { return device.GetBitmap()->GetPixel(x, y); }
  CKL_BitmapDevice device;
};

// Liberation Sans, the font the tests measure text with. The file outlives
// the font, which only borrows it.
struct SansFont {
  SansFont() {
    file = KL_CreateFileRead("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    font = std::make_unique<CKL_Font>();
    loaded = file && font->LoadFile(file);
  }
  ~SansFont() {
    font.reset();
    if (file) file->Release();
  }
  SansFont(const SansFont&) = delete;
  SansFont& operator=(const SansFont&) = delete;
  IKL_FileRead* file = nullptr;
  std::unique_ptr<CKL_Font> font;
  bool loaded = false;
};

inline bool SamePixels(const CKL_Bitmap& a, const CKL_Bitmap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

}  // namespace graphics_test

#endif  // XFA_WIDGETS_TESTS_GRAPHICS_TEST_UTIL_H_
