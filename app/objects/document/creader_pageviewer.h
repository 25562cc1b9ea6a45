// The magnified page viewer: a small page layout engine of its own over a
// view's document, showing one page point at a given zoom in the middle of
// its viewport (400 x 400 until the owner sets a size). The owner draws the
// engine's bitmap and drives the rendering step by step.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PAGEVIEWER_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PAGEVIEWER_H_

#include <cstdint>
#include <memory>

class CKL_Bitmap;
class CReader_CompactDocSource;
class CReader_CompactDocView;
class CReader_DocView;
class CReader_PageViewerPainter;

// What the viewer passes on to the window that shows it.
class IReader_PageViewerOwner {
 public:
  virtual ~IReader_PageViewerOwner() = default;
  virtual void OnViewerLayoutReady() {}
  virtual void OnViewerRenderComplete() {}
};

class IReader_PageViewer {
 public:
  virtual ~IReader_PageViewer() = default;
  virtual void Release() {}
  virtual void SetWindowSize(int32_t /*width*/, int32_t /*height*/) {}
  // Borrowed: valid until the next call.
  virtual CKL_Bitmap* GetBitmap() { return nullptr; }
  // 1 while more rendering remains.
  virtual int32_t RenderStep() { return 0; }
  virtual void ShowPagePoint(int32_t /*page_index*/, double /*zoom*/, float /*x*/, float /*y*/) {}
};

class CReader_PageViewer : public IReader_PageViewer {
 public:
  // Background around the pages: RGB(226, 235, 242).
  static constexpr uint32_t kBackground = 0xFFE2EBF2;

  // Returns an owned viewer (release with Release), or null without a
  // document or its layout provider. Borrowed: the view, which must outlive the viewer.
  static CReader_PageViewer* Create(CReader_DocView* view, IReader_PageViewerOwner* owner);
  ~CReader_PageViewer() override;
  CReader_PageViewer(const CReader_PageViewer&) = delete;
  CReader_PageViewer& operator=(const CReader_PageViewer&) = delete;

  void Release() override;
  void SetWindowSize(int32_t width, int32_t height) override;
  CKL_Bitmap* GetBitmap() override;
  int32_t RenderStep() override;
  void ShowPagePoint(int32_t page_index, double zoom, float x, float y) override;

  CReader_CompactDocView* GetEngine() const { return engine_; }

 private:
  CReader_PageViewer(CReader_DocView* view, IReader_PageViewerOwner* owner);

  std::unique_ptr<CReader_PageViewerPainter> painter_;
  CReader_CompactDocSource* source_;  // the document's layout provider
  CReader_CompactDocView* engine_ = nullptr;
  CReader_DocView* view_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t page_set_ = 0;
  double zoom_ = 0;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PAGEVIEWER_H_
