// CReader_Picture: an image file loaded through the system's picture
// object and drawn upright into a window.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PICTURE_H_
#define APP_OBJECTS_APPLICATION_CREADER_PICTURE_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/com/com_base.h"

class CReader_Picture {
 public:
  // Replaces the picture with the one in the file. Returns 1 when the file
  // was opened (the picture may still be empty when it was no image the
  // codecs know), 0 otherwise.
  int32_t LoadFromFile(const CKL_WideString& path);
  // Draws into the window's client area at (left, top) with the size
  // (right - left, bottom - top); all four 0 draw at the picture's own size
  // in pixels. bounds (optional) is handed to the picture. 0 without a
  // window or a picture, else 1.
  int32_t Draw(HWND window, int left, int top, int right, int bottom, const RECT* bounds = nullptr);
  // The picture's size in device pixels of the window (the desktop when
  // null); (0, 0) without a picture.
  SIZE GetSizeInPixels(HWND window);
  void Release() { picture_.Reset(); }
  bool HasPicture() const { return static_cast<bool>(picture_); }

 private:
  plat::ComPtr<IPicture> picture_;
  SIZE size_{0, 0};  // of the last size query
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PICTURE_H_
