// What the e-book layout engine tells its owner while it lays out and
// renders frames.
#ifndef EPUB_LAYOUT_IEPUB_LAYOUTLISTENER_H_
#define EPUB_LAYOUT_IEPUB_LAYOUTLISTENER_H_

class CKL_Bitmap;
class CEPUB_LayoutPage;

class IEPUB_LayoutListener {
 public:
  virtual void BeforeDraw(CKL_Bitmap* frame) = 0;
  virtual void AfterDraw(CKL_Bitmap* frame) = 0;
  // The new frame is white; the owner may paint its background.
  virtual void FrameStarted(CKL_Bitmap* frame) = 0;
  // Border and shadow of one page near the view.
  virtual void DrawPageDecoration(CKL_Bitmap* frame, CEPUB_LayoutPage* page) = 0;
  virtual void PageVisibilityChanged(CEPUB_LayoutPage* page, bool visible) = 0;
  virtual void CurrentPageFound(CEPUB_LayoutPage* page) = 0;
  virtual void RenderingStarted() = 0;
  virtual void RenderingFinished() = 0;
  virtual void Reserved() {}
  virtual void FitVisibleChanged(int32_t page) = 0;
  virtual void CurrentPageChanged(int32_t page) = 0;
  virtual ~IEPUB_LayoutListener() = default;
};

#endif  // EPUB_LAYOUT_IEPUB_LAYOUTLISTENER_H_
