#include "app/objects/application/creader_picture.h"

#include "platform/com/ole_picture.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_archive_stream.h"
#include "platform/framework/fw_file.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace creader_picture {

constexpr int kHimetricPerInch = 2540;

int HimetricToPixels(LONG himetric, int dots_per_inch) {
  return static_cast<int>((static_cast<int64_t>(himetric) * dots_per_inch + kHimetricPerInch / 2) /
                          kHimetricPerInch);
}

// A window's device context, given back when it goes.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace creader_picture

int32_t CReader_Picture::LoadFromFile(const CKL_WideString& path) {
  FwFile file;
  if (!file.Open(path, FwFile::modeRead | FwFile::shareDenyWrite)) return 0;
  FwArchive archive(&file, FwArchive::load, 4096);
  FwArchiveStream stream(&archive);
  picture_.Reset();
  OleLoadPicture(&stream, 0, FALSE, IID_IPicture, picture_.PutVoid());
  return 1;
}

SIZE CReader_Picture::GetSizeInPixels(HWND window) {
  using namespace creader_picture;
  size_ = SIZE{0, 0};
  if (!picture_) return size_;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  const HWND owner = window ? window : GetDesktopWindow();
  WindowDC dc(owner);
  if (!dc.get()) return size_;
  size_.cx = HimetricToPixels(width, GetDeviceCaps(dc.get(), LOGPIXELSX));
  size_.cy = HimetricToPixels(height, GetDeviceCaps(dc.get(), LOGPIXELSY));
  return size_;
}

int32_t CReader_Picture::Draw(HWND window, int left, int top, int right, int bottom,
                              const RECT* bounds) {
  using namespace creader_picture;
  if (!window || !picture_) return 0;
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    const SIZE size = GetSizeInPixels(window);
    right = size.cx;
    bottom = size.cy;
  }
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  WindowDC dc(window);
  if (!dc.get()) return 0;
  // HIMETRIC runs upwards: the source starts at the picture's top edge.
  picture_->Render(dc.get(), left, top, right - left, bottom - top, 0, height, width, -height,
                   bounds);
  return 1;
}
