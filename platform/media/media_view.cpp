// Frames and the play bar of the media windows.
#include "platform/media/internal/media_view.h"

#include <algorithm>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::media_view {

void PaintFrame(HDC dc, const RECT& dest, const MediaFrame& frame) {
  const int w = dest.right - dest.left, h = dest.bottom - dest.top;
  if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0 || frame.pixels.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = frame.width;
  info.bmiHeader.biHeight = -frame.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, dest.left, dest.top, w, h, 0, 0, frame.width, frame.height, frame.pixels.data(),
                &info, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, old_mode);
}

RECT FitKeepingAspect(const RECT& area, int width, int height) {
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  if (width <= 0 || height <= 0 || aw <= 0 || ah <= 0) return area;
  int w = aw, h = static_cast<int>(static_cast<int64_t>(aw) * height / width);
  if (h > ah) {
    h = ah;
    w = static_cast<int>(static_cast<int64_t>(ah) * width / height);
  }
  const int left = area.left + (aw - w) / 2, top = area.top + (ah - h) / 2;
  return {left, top, left + w, top + h};
}

bool PlayBar::Create(HWND parent) {
  plat::RegisterSystemControls();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  trackbar_ = CreateWindowExW(
      0, u"msctls_trackbar32", nullptr, WS_CHILD | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0, 0, 0, 0,
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTrackbarId)), instance, nullptr);
  button_ = CreateWindowExW(0, u"Button", u"Play", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0,
                            0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)),
                            instance, nullptr);
  if (!trackbar_ || !button_) {
    if (trackbar_) DestroyWindow(trackbar_);
    if (button_) DestroyWindow(button_);
    trackbar_ = button_ = nullptr;
    return false;
  }
  return true;
}

int PlayBar::Layout(const RECT& client, bool shown) {
  if (!trackbar_) return 0;
  const UINT show = shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  const int top = client.bottom - kPlayBarHeight;
  const int button_width = std::min(60, std::max(0, static_cast<int>(client.right - client.left)));
  SetWindowPos(button_, nullptr, client.left, top, button_width, kPlayBarHeight,
               SWP_NOZORDER | SWP_NOACTIVATE | show);
  SetWindowPos(trackbar_, nullptr, client.left + button_width, top,
               std::max(0, static_cast<int>(client.right - client.left) - button_width),
               kPlayBarHeight, SWP_NOZORDER | SWP_NOACTIVATE | show);
  return shown ? kPlayBarHeight : 0;
}

void PlayBar::Update(int64_t position_ms, int64_t duration_ms, bool playing) {
  if (!trackbar_) return;
  const LPARAM max = static_cast<LPARAM>(std::clamp<int64_t>(duration_ms, 0, 0x7FFFFFFF));
  if (SendMessageW(trackbar_, TBM_GETRANGEMAX, 0, 0) != max)
    SendMessageW(trackbar_, TBM_SETRANGEMAX, TRUE, max);
  SendMessageW(trackbar_, TBM_SETPOS, TRUE,
               static_cast<LPARAM>(std::clamp<int64_t>(position_ms, 0, max)));
  if (playing != playing_) {
    playing_ = playing;
    SetWindowTextW(button_, playing ? u"Pause" : u"Play");
  }
}

int64_t PlayBar::SeekRequest(HWND from, UINT code) const {
  if (!trackbar_ || from != trackbar_ || code == TB_ENDTRACK) return -1;
  return static_cast<int64_t>(SendMessageW(trackbar_, TBM_GETPOS, 0, 0));
}

}  // namespace plat::media_view
