// Fakes for the page view and document view tests: a page window that lays
// pages out where a test puts them (its matrices come from the real pages'
// PageToDeviceMatrix), a view host, an annotation event router and
// annotation objects, over a document opened from the views fixture.
#ifndef APP_OBJECTS_TESTS_VIEW_TEST_FAKES_H_
#define APP_OBJECTS_TESTS_VIEW_TEST_FAKES_H_

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tests/open_owner.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/quiet_router.h"
#include "app/objects/tests/stub_annot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_page.h"

// The page window's layout record of one page, as the fake keeps it.
class CReader_PageRegion {
 public:
  int32_t index = 0;
  KL_RECT rect{};
  KL_RECT cell{};
  void* data = nullptr;
  std::vector<KL_RECT> highlights;
  CPDF_Page page;
};

namespace view_test {

inline std::string ViewsFixture() { return std::string(PAGORY_TEST_DATA) + "/views/views.pdf"; }

class Owner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetXFAKind(int32_t kind) override { xfa_kind = kind; }
  int32_t xfa_kind = 0;
};

class FakeAnnot : public app_test::StubAnnot {
 public:
  FakeAnnot(std::string name, const char* subtype, int32_t kind)
      : StubAnnot(std::move(name), kind, subtype) {}
  CReader_Page* GetOwnerPage() override { return page_; }
  void SetOwnerPage(CReader_Page* page) override { page_ = page; }

 private:
  CReader_Page* page_ = nullptr;
};

inline std::string NameOf(CReader_Annot* annot) {
  return annot ? static_cast<FakeAnnot*>(annot)->name() : "null";
}

// Boxes come from a table; HitTest answers 1 unless the annotation is
// listed as refusing.
class FakeRouter : public app_test::QuietRouter {
 public:
  void OnAnnotSelected(CReader_Annot*) override {}
  void OnAnnotDeselected(CReader_Annot*) override {}
  RECT GetViewBBox(CReader_PageView*, CReader_Annot* annot) override { return boxes[annot]; }
  int32_t HitTest(CReader_PageView*, CReader_Annot* annot, const POINT&) override {
    return refusing.count(annot) ? 0 : 1;
  }
  int32_t SetFocus(CReader_Annot*) override { return 0; }
  int32_t KillFocus(CReader_Annot*) override { return 0; }
  int32_t CanChangeFocus(CReader_Annot*, CReader_Annot*) override { return 1; }

  std::map<CReader_Annot*, RECT> boxes;
  std::map<CReader_Annot*, int> refusing;
};

// A destination array as text: "[5 0 R /FitR 1 2 3 4]".
inline std::string DestText(CPDF_Array* array) {
  if (!array) return "null";
  std::string out = "[";
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
    CPDF_Object* item = array->GetRawValue(i);
    if (i) out += " ";
    if (item->GetType() == CPDF_Object::kReference)
      out += std::to_string(item->AsReference()->GetRefObjNum()) + " 0 R";
    else if (item->GetType() == CPDF_Object::kName)
      out += "/" + std::string(static_cast<const char*>(item->GetString()));
    else if (item->IsNull())
      out += "null";
    else {
      char number[32];
      std::snprintf(number, sizeof number, "%g", item->GetNumber());
      out += number;
    }
  }
  return out + "]";
}

// Lays pages out where the test says and records what the views ask of it.
class FakePageWindow : public IReader_PageWindow {
 public:
  explicit FakePageWindow(CReader_Document* document) : document_(document) {}

  // Lays the page out with its top-left at (left, top), its size at `scale`
  // (pixels per point) for the layout rotation; its cell is the rectangle
  // grown by 4 pixels. Makes its page view (listed in `view` when given).
  CReader_PageView* Place(int32_t index, int32_t left, int32_t top, double scale,
                          CReader_DocView* view = nullptr) {
    auto region = std::make_unique<CReader_PageRegion>();
    region->index = index;
    region->page.Bind(document_->GetPDFDocument(), document_->GetPDFDocument()->PageDictAt(index),
                      true);
    double width = region->page.GetPageWidth() * scale;
    double height = region->page.GetPageHeight() * scale;
    if (rotation % 2) std::swap(width, height);
    region->rect = KL_RECT{left, top, left + static_cast<int32_t>(std::lround(width)),
                           top + static_cast<int32_t>(std::lround(height))};
    region->cell = KL_RECT{region->rect.left - 4, region->rect.top - 4, region->rect.right + 4,
                           region->rect.bottom + 4};
    region->data = region.get();
    CReader_PageRegion* raw = region.get();
    regions_[index] = std::move(region);
    auto& page_view = page_views_[index];
    if (!page_view) {
      page_view = std::make_unique<CReader_PageView>(document_->GetPage(index), this, raw);
      if (view) view->AddPageView(page_view.get());
    }
    return page_view.get();
  }
  // The page leaves the layout; its page view stays (as one a tool kept).
  void Drop(int32_t index) { regions_.erase(index); }
  CReader_PageRegion* Region(int32_t index) {
    auto it = regions_.find(index);
    return it == regions_.end() ? nullptr : it->second.get();
  }

  CReader_PageRegion* GetRegion(int32_t index) override { return Region(index); }
  CReader_PageView* GetRegionPageView(int32_t index) override {
    auto it = page_views_.find(index);
    return it == page_views_.end() ? nullptr : it->second.get();
  }
  void* GetRegionData(CReader_PageRegion* region) override { return region->data; }
  bool GetRegionGeometry(CReader_PageRegion* region, CReader_RegionGeometry& out) override {
    ++geometry_asks;
    out.page = &region->page;
    out.left = region->rect.left;
    out.top = region->rect.top;
    out.width = region->rect.right - region->rect.left;
    out.height = region->rect.bottom - region->rect.top;
    out.rotation = rotation;
    return true;
  }
  KL_RECT GetRegionRect(CReader_PageRegion* region) override { return region->rect; }
  KL_RECT GetRegionCell(CReader_PageRegion* region) override { return region->cell; }
  void AddHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) override {
    region->highlights.push_back(rect);
  }
  void RemoveHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) override {
    for (auto it = region->highlights.begin(); it != region->highlights.end(); ++it) {
      if (it->left == rect.left && it->top == rect.top && it->right == rect.right &&
          it->bottom == rect.bottom) {
        region->highlights.erase(it);
        return;
      }
    }
  }
  HWND GetWindowHandle() override { return nullptr; }
  KL_RECT GetClientRect() override { return client; }
  void InvalidateRect(const KL_RECT& r, int32_t erase) override {
    Log("invalidate " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
        std::to_string(r.right) + "," + std::to_string(r.bottom) + (erase ? " erase" : ""));
  }
  CReader_DocView* GetDocView() override { return doc_view; }
  void* GetPenInputPanel() override { return nullptr; }
  int32_t IsBusy() override { return busy; }
  void* GetOCContext() override { return nullptr; }
  int32_t IsDisplayModeTwo() override { return 0; }
  int32_t OnXFAPageChange(void*, int32_t) override { return 0; }
  int32_t GetPageCount() override { return document_->GetPageCount(); }
  int32_t GetRotation() override { return rotation; }
  int32_t GetPageLayout() override { return 1; }
  int32_t IsReverseOrder() override { return reverse; }
  int32_t GetCurrentPage() override { return current; }
  int32_t Relayout() override { return 1; }
  int32_t HasLayout() override { return 1; }
  int32_t GetZoomMode() override { return zoom_mode; }
  double GetZoom() override { return zoom; }
  void SetPendingViewState(int32_t mode, float z, int32_t x, int32_t y) override {
    Log("pending " + std::to_string(mode) + " " + Num(z) + " " + std::to_string(x) + " " +
        std::to_string(y));
  }
  int32_t SetZoom(int32_t kind, float factor, int32_t, int32_t) override {
    Log("zoom " + std::to_string(kind) + " " + Num(factor));
    zoom = factor;
    return 1;
  }
  POINT ScrollBy(int32_t dx, int32_t dy) override { return POINT{dx, dy}; }
  int32_t ScrollPointTo(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  void CenterPagePoint(int32_t page, float x, float y) override {
    Log("centre " + std::to_string(page) + " " + Num(x) + " " + Num(y));
  }
  void GoToPosition(int32_t page, float x, float y) override {
    Log("position " + std::to_string(page) + " " + Num(x) + " " + Num(y));
  }
  void SetPosition(int32_t kind) override { Log("set position " + std::to_string(kind)); }
  int32_t PreviousPage() override { return 1; }
  int32_t NextPage() override { return 1; }
  void GoToDestination(int32_t page, CPDF_Array* dest) override {
    Log("go to " + std::to_string(page) + " " + DestText(dest));
  }

  static std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  void Log(const std::string& line) { log.push_back(line); }

  KL_RECT client{0, 0, 800, 600};
  int32_t rotation = 0;
  int32_t reverse = 0;
  int32_t current = 0;
  int32_t zoom_mode = 1;
  double zoom = 1.0;
  int32_t busy = 0;
  CReader_DocView* doc_view = nullptr;
  // How many times a page view asked for a region's geometry.
  int32_t geometry_asks = 0;
  std::vector<std::string> log;

 private:
  CReader_Document* document_;
  std::map<int32_t, std::unique_ptr<CReader_PageRegion>> regions_;
  std::map<int32_t, std::unique_ptr<CReader_PageView>> page_views_;
};

class FakeViewHost : public IReader_ViewHost {
 public:
  void GoToPage(int32_t page, CPDF_Array* dest) override {
    log.push_back("host go to " + std::to_string(page) + " " + DestText(dest));
  }
  IReader_PageWindow* GetPageWindow() override { return window; }
  void NotifyFrame() override { log.push_back("notify frame"); }
  int32_t GoesToPageBeforeCentring() override { return go_first; }
  HWND GetWindowHandle() override { return nullptr; }

  IReader_PageWindow* window = nullptr;
  int32_t go_first = 0;
  std::vector<std::string> log;
};

// The views fixture opened into a document with one view over a fake page
// window. Members are destroyed in reverse: the window (and its page views)
// before the document.
struct ViewSetup {
  ViewSetup() {
    parser = pdftest::Open(ViewsFixture());
    if (!parser) return;
    document.Initialize(parser->GetDocument());
    host.window = &window;
    view.SetViewHost(&host);
    document.AddView(&view);
    window.doc_view = &view;
  }
  ~ViewSetup() { document.RemoveView(&view); }

  std::unique_ptr<CPDF_Parser> parser;
  Owner owner;
  CReader_Document document{&owner};
  FakeViewHost host;
  CReader_DocView view;
  FakePageWindow window{&document};
};

}  // namespace view_test

#endif  // APP_OBJECTS_TESTS_VIEW_TEST_FAKES_H_
