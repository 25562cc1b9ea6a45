#include "app/objects/document/creader_pageviewer.h"

#include <cmath>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "app/core/layout/creader_compactviewparams.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_page.h"

namespace pageviewer {

// The viewport until the owner gives one.
constexpr int32_t kDefaultSize = 400;
constexpr uint32_t kBorder = 0xFF808080;
constexpr uint32_t kShadow = 0xFF5A5A5A;

}  // namespace pageviewer

// The viewer's paint callback: the background, the page borders and their
// shadows; layout and render completion go on to the owner.
class CReader_PageViewerPainter : public CReader_CompactViewListener {
 public:
  explicit CReader_PageViewerPainter(IReader_PageViewerOwner* owner) : owner_(owner) {}

  void OnFillBackground(CKL_Bitmap* bitmap) override {
    bitmap->Clear(CReader_PageViewer::kBackground);
  }
  bool FillsBackground() const override { return true; }
  void OnDrawPageFrame(CKL_Bitmap* bitmap, CReader_CompactPage* page) override {
    const KL_RECT rect = page->GetRect(false);
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    // A one-pixel border around the page and a two-pixel shadow below and
    // to the right of it.
    bitmap->CompositeRect(rect.left - 1, rect.top - 1, width + 2, height + 2, pageviewer::kBorder,
                          0);
    bitmap->CompositeRect(rect.right + 1, rect.top + 1, 2, height + 2, pageviewer::kShadow, 0);
    bitmap->CompositeRect(rect.left + 1, rect.bottom + 1, width + 2, 2, pageviewer::kShadow, 0);
  }
  void OnLayoutReady() override {
    if (owner_) owner_->OnViewerLayoutReady();
  }
  void OnRenderComplete() override {
    if (owner_) owner_->OnViewerRenderComplete();
  }

 private:
  IReader_PageViewerOwner* owner_;
};

CReader_PageViewer* CReader_PageViewer::Create(CReader_DocView* view,
                                               IReader_PageViewerOwner* owner) {
  if (!view || !view->GetDocument() || !view->GetDocument()->GetLayoutProvider()) return nullptr;
  auto* viewer = new CReader_PageViewer(view, owner);
  if (!viewer->engine_) {
    viewer->Release();
    return nullptr;
  }
  return viewer;
}

CReader_PageViewer::CReader_PageViewer(CReader_DocView* view, IReader_PageViewerOwner* owner)
    : painter_(std::make_unique<CReader_PageViewerPainter>(owner)),
      source_(view->GetDocument()->GetLayoutProvider()),
      view_(view),
      width_(pageviewer::kDefaultSize),
      height_(pageviewer::kDefaultSize) {
  engine_ = Reader_CreateCompactDocView(source_, 0, false, 0);
  if (!engine_) return;
  engine_->SetViewSize(width_, height_);
  engine_->SetUseBackgroundColor(true);
  engine_->SetListener(painter_.get());
}

CReader_PageViewer::~CReader_PageViewer() {
  // The engine calls the painter while it lives: it goes first.
  if (engine_) engine_->Release();
}

void CReader_PageViewer::Release() { delete this; }

void CReader_PageViewer::SetWindowSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  engine_->SetViewSize(width, height);
}

CKL_Bitmap* CReader_PageViewer::GetBitmap() { return engine_->GetViewBitmap(true); }

int32_t CReader_PageViewer::RenderStep() { return engine_->ContinueRendering() ? 1 : 0; }

void CReader_PageViewer::ShowPagePoint(int32_t page_index, double zoom, float x, float y) {
  const int32_t rotation = view_->GetRotation();
  if (rotation != engine_->GetRotation()) {
    engine_->SetRotation(rotation);
    engine_->GoToPage(page_index, false);
  }
  if (page_index != engine_->GetCurrentPage() || !page_set_) {
    engine_->GoToPage(page_index, false);
    page_set_ = 1;
  }
  if (std::fabs(zoom - zoom_) > 0.001) engine_->SetZoom(kZoomCustom, zoom, -1, -1, false);
  zoom_ = zoom;

  CReader_CompactPage* page = engine_->GetPage(page_index);
  CPDF_Page* pdf_page = source_->GetPDFPage(page_index);
  if (!page || !pdf_page) return;
  const KL_RECT rect = page->GetRect(true);
  CKL_Matrix matrix;
  pdf_page->PageToDeviceMatrix(matrix, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, engine_->GetRotation());
  matrix.TransformPoint(x, y);
  const int32_t px = static_cast<int32_t>(x + 0.5f);
  const int32_t py = static_cast<int32_t>(y + 0.5f);
  engine_->ScrollToX(engine_->GetScrollX() + px - width_ / 2);
  engine_->ScrollToY(engine_->GetScrollY() + py - height_ / 2, false, false);
}
