// A renderer an engine's owner supplies for pages it draws itself.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTPAGERENDERER_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTPAGERENDERER_H_

#include <cstdint>

class CKL_Bitmap;

class CReader_CompactPageRenderer {
 public:
  virtual ~CReader_CompactPageRenderer() = default;
  // True when it drew the page into the bitmap's rectangle.
  virtual bool RenderPage(int32_t index, CKL_Bitmap* bitmap, int32_t left, int32_t top,
                          int32_t width, int32_t height) = 0;
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTPAGERENDERER_H_
