#include "app/chrome/controls/creader_bufferedpaint.h"

#include "platform/win/win_window.h"

CReader_BufferedPaint::Paint::Paint(HWND window) : hwnd(window), target(::BeginPaint(window, &ps)) {
  ::GetClientRect(window, &client);
}

CReader_BufferedPaint::Paint::~Paint() { ::EndPaint(hwnd, &ps); }
