// A window's WM_PAINT drawn through an off-screen buffer of its client
// area, so that the window never shows a half-drawn state.
#ifndef APP_CHROME_CONTROLS_CREADER_BUFFEREDPAINT_H_
#define APP_CHROME_CONTROLS_CREADER_BUFFEREDPAINT_H_

#include "platform/kit/kit_mem_dc.h"
#include "platform/win/win_paint.h"

// Begins the paint of hwnd and buffers its whole client area; when it goes,
// the buffer is copied to the window and the paint ends. Make it only while
// answering the window's WM_PAINT, on its thread.
class CReader_BufferedPaint {
 public:
  explicit CReader_BufferedPaint(HWND hwnd) : paint_(hwnd), buffer_(paint_.target, paint_.client) {}
  CReader_BufferedPaint(const CReader_BufferedPaint&) = delete;
  CReader_BufferedPaint& operator=(const CReader_BufferedPaint&) = delete;

  // Borrowed: the DC to draw into, valid while this object lives.
  HDC GetDC() const { return buffer_.GetDC(); }
  // The client rectangle, in the DC's coordinates.
  const RECT& GetClient() const { return paint_.client; }

 private:
  // Declared before the buffer, so that the paint ends after the buffer
  // is copied back.
  struct Paint {
    explicit Paint(HWND window);
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;
    HWND hwnd;
    PAINTSTRUCT ps{};
    HDC target;
    RECT client{};
  };

  Paint paint_;
  KitMemDC buffer_;
};

#endif  // APP_CHROME_CONTROLS_CREADER_BUFFEREDPAINT_H_
