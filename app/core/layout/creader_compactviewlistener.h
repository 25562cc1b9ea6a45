// The events of an engine; a listener overrides what it uses.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTVIEWLISTENER_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTVIEWLISTENER_H_

#include <cstdint>

class CKL_Bitmap;
class CReader_CompactPage;

class CReader_CompactViewListener {
 public:
  virtual ~CReader_CompactViewListener() = default;
  virtual void OnBeginDraw(CKL_Bitmap* bitmap) {}
  virtual void OnEndDraw(CKL_Bitmap* bitmap) {}
  virtual void OnFillBackground(CKL_Bitmap* bitmap) {}
  // True when OnFillBackground sets every pixel of the bitmap it is given:
  // the engine then leaves a fresh back buffer for it to fill alone.
  virtual bool FillsBackground() const { return false; }
  // The one colour OnFillBackground would fill the whole bitmap with now,
  // when that is all it does (false: it does more, or none is known). A
  // back buffer made ahead and filled with it is then not filled again.
  virtual bool GetBackgroundArgb(uint32_t& argb) const { return false; }
  virtual void OnDrawPageFrame(CKL_Bitmap* bitmap, CReader_CompactPage* page) {}
  virtual void OnPageVisibilityChanged(CReader_CompactPage* page, bool visible) {}
  virtual void OnCurrentPageChanged(CReader_CompactPage* page) {}
  virtual void OnLayoutReady() {}
  virtual void OnRenderComplete() {}
  virtual void OnReserved() {}
  virtual void OnViewAdjusted(int32_t page_index) {}
  virtual void OnPageFlipped(int32_t page_index) {}
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTVIEWLISTENER_H_
