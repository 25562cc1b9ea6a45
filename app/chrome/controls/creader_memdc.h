// A device context for flicker-free painting. On the screen it hands out an
// off-screen copy of the destination's clip box, in the destination's
// coordinates, and copies it back once when it is destroyed; on a printer
// it draws on the destination directly. UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_MEMDC_H_
#define APP_CHROME_CONTROLS_CREADER_MEMDC_H_

#include "platform/framework/fw_gdi.h"

class CReader_MemDC : public FwDC {
 public:
  // Borrowed: dest must outlive the wrapper; its handle is never released
  // by it. When the off-screen context cannot be made, drawing goes to
  // dest directly.
  explicit CReader_MemDC(FwDC* dest);
  ~CReader_MemDC() override;
  CReader_MemDC(const CReader_MemDC&) = delete;
  CReader_MemDC& operator=(const CReader_MemDC&) = delete;

  // 1 while drawing goes to the off-screen bitmap.
  int IsOffScreen() const { return m_bMemDC; }
  const RECT& GetPaintRect() const { return m_rect; }

 private:
  FwDC* m_pDC;
  FwBitmap m_bitmap;
  HGDIOBJ m_oldBitmap = nullptr;
  RECT m_rect{};
  int m_bMemDC = 0;
};

#endif  // APP_CHROME_CONTROLS_CREADER_MEMDC_H_
