// Fakes of the document tests: annotation objects, a recording annotation
// event router, and a view's page window and host that log what the
// document asks of them into the test trace.
#ifndef APP_OBJECTS_TESTS_DOCUMENT_FAKES_H_
#define APP_OBJECTS_TESTS_DOCUMENT_FAKES_H_

#include <string>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/quiet_router.h"
#include "app/objects/tests/stub_annot.h"

namespace document_fakes {

using app_test::Log;

class FakeAnnot : public app_test::StubAnnot {
 public:
  FakeAnnot(std::string name, int32_t kind = kReaderAnnotKindOther, CPDF_Annotation* core = nullptr,
            std::string subtype = "Text")
      : StubAnnot(std::move(name), kind, std::move(subtype)), core_(core) {}
  CPDF_Annotation* GetCoreAnnot() override { return core_; }
  int32_t IsSelected() override { return selected_; }
  void SetSelected(int32_t selected) override { selected_ = selected; }

 private:
  CPDF_Annotation* core_;
  int32_t selected_ = 0;
};

inline std::string Name(CReader_Annot* annot) {
  return annot ? static_cast<FakeAnnot*>(annot)->name() : std::string("null");
}

// Logs what the document asks of it; its answers are set by the tests.
class RecordingRouter : public app_test::QuietRouter {
 public:
  void OnAnnotSelected(CReader_Annot* annot) override { Log("selected " + Name(annot)); }
  void OnAnnotDeselected(CReader_Annot* annot) override { Log("deselected " + Name(annot)); }
  // Each annotation's box: its name's first letter from 'a' on, as
  // (10 n, 10 n, 10 n + 5, 10 n + 5).
  RECT GetViewBBox(CReader_PageView*, CReader_Annot* annot) override {
    const LONG n = 10 * (Name(annot)[0] - 'a');
    return RECT{n, n, n + 5, n + 5};
  }
  int32_t HitTest(CReader_PageView*, CReader_Annot*, const POINT&) override { return 0; }
  int32_t SetFocus(CReader_Annot* annot) override {
    Log("set focus " + Name(annot));
    return gives_focus;
  }
  int32_t KillFocus(CReader_Annot* annot) override {
    Log("kill focus " + Name(annot));
    return takes_focus;
  }
  int32_t CanChangeFocus(CReader_Annot* new_annot, CReader_Annot* old_annot) override {
    Log("may change " + Name(old_annot) + " -> " + Name(new_annot));
    return agrees;
  }

  int32_t gives_focus = 1;
  int32_t takes_focus = 1;
  int32_t agrees = 1;
};

// Logs what the document asks of the layout as "<name>:<operation>".
class FakePageWindow : public IReader_PageWindow {
 public:
  explicit FakePageWindow(std::string name) : name_(std::move(name)) {}
  // Every page is laid out while `laid_out` is set.
  CReader_PageRegion* GetRegion(int32_t) override {
    return laid_out ? reinterpret_cast<CReader_PageRegion*>(this) : nullptr;
  }
  CReader_PageView* GetRegionPageView(int32_t) override { return nullptr; }
  void* GetRegionData(CReader_PageRegion*) override { return nullptr; }
  bool GetRegionGeometry(CReader_PageRegion*, CReader_RegionGeometry&) override { return false; }
  KL_RECT GetRegionRect(CReader_PageRegion*) override { return {}; }
  KL_RECT GetRegionCell(CReader_PageRegion*) override { return {}; }
  void AddHighlightRect(CReader_PageRegion*, const KL_RECT&) override {}
  void RemoveHighlightRect(CReader_PageRegion*, const KL_RECT&) override {}
  HWND GetWindowHandle() override { return nullptr; }
  KL_RECT GetClientRect() override { return {0, 0, 400, 300}; }
  void InvalidateRect(const KL_RECT& rect, int32_t erase) override {
    if (rect.left == 0 && rect.right == 400 && rect.bottom == 300) {
      if (erase) Log(name_ + ":repaint");
      return;
    }
    Log(name_ + ":invalidate " + std::to_string(rect.left) + " " + std::to_string(rect.top));
  }
  CReader_DocView* GetDocView() override { return nullptr; }
  void* GetPenInputPanel() override { return nullptr; }
  int32_t IsBusy() override { return busy; }
  void* GetOCContext() override { return nullptr; }
  int32_t IsDisplayModeTwo() override { return 0; }
  int32_t OnXFAPageChange(void*, int32_t) override { return 0; }
  int32_t GetPageCount() override { return 0; }
  int32_t GetRotation() override { return 0; }
  int32_t GetPageLayout() override { return 0; }
  int32_t IsReverseOrder() override { return 0; }
  int32_t GetCurrentPage() override { return current_page; }
  int32_t Relayout() override { return 0; }
  int32_t HasLayout() override { return 1; }
  int32_t GetZoomMode() override { return 0; }
  double GetZoom() override { return 1.0; }
  void SetPendingViewState(int32_t, float, int32_t, int32_t) override {}
  int32_t SetZoom(int32_t, float, int32_t, int32_t) override { return 0; }
  POINT ScrollBy(int32_t, int32_t) override { return {}; }
  int32_t ScrollPointTo(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  void CenterPagePoint(int32_t, float, float) override {}
  void GoToPosition(int32_t, float, float) override {}
  void SetPosition(int32_t) override {}
  int32_t PreviousPage() override { return 0; }
  int32_t NextPage() override { return 0; }
  void GoToDestination(int32_t, CPDF_Array*) override {}

  void InsertPagesIntoLayout(int32_t index, int32_t count) override {
    Log(name_ + ":insert " + Pair(index, count));
  }
  void RemovePagesFromLayout(int32_t index, int32_t count) override {
    Log(name_ + ":remove " + Pair(index, count));
  }
  void ReplacePagesInLayout(int32_t index, int32_t count) override {
    Log(name_ + ":replace " + Pair(index, count));
  }
  void ReloadPageInLayout(int32_t index) override {
    Log(name_ + ":reload " + std::to_string(index));
  }
  void SwapPagesInLayout(int32_t a, int32_t b) override { Log(name_ + ":swap " + Pair(a, b)); }
  void SavePosition() override { Log(name_ + ":save position"); }
  void RestorePosition() override { Log(name_ + ":restore position"); }
  void ResetPageRendering(int32_t index) override {
    Log(name_ + ":reset rendering " + std::to_string(index));
  }

  int32_t busy = 0;
  int32_t current_page = 0;
  bool laid_out = false;

 private:
  static std::string Pair(int32_t a, int32_t b) {
    return std::to_string(a) + " " + std::to_string(b);
  }
  std::string name_;
};

class FakeViewHost : public IReader_ViewHost {
 public:
  FakeViewHost(std::string name, IReader_PageWindow* window)
      : name_(std::move(name)), window_(window) {}
  void GoToPage(int32_t page_index, CPDF_Array*) override {
    Log(name_ + ":go to " + std::to_string(page_index));
  }
  IReader_PageWindow* GetPageWindow() override { return window_; }
  void NotifyFrame() override {}
  int32_t GoesToPageBeforeCentring() override { return 0; }
  HWND GetWindowHandle() override { return hwnd; }
  HWND hwnd = nullptr;

 private:
  std::string name_;
  IReader_PageWindow* window_;
};

}  // namespace document_fakes

#endif  // APP_OBJECTS_TESTS_DOCUMENT_FAKES_H_
