// The page window tests' support: small PDFs written from a page table
// (sizes, rotation, a black square, page actions, annotations), and a
// fixture with the headless session, an application object, a document of
// the object model and a page window in a top-level window whose owner
// view is a fake that records what the window reports.
#ifndef SHELL_VIEW_TESTS_VIEW_TEST_SUPPORT_H_
#define SHELL_VIEW_TESTS_VIEW_TEST_SUPPORT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_viewhost.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/cpdf_tvpreviewowner.h"

namespace view_test {

struct AnnotDesc {
  const char* subtype = "Square";
  float left = 0, bottom = 0, right = 0, top = 0;
  int flags = 4;
  // A normal appearance that fills the box black.
  bool appearance = true;
  // In an optional content group that the file's default state turns off.
  bool off_layer = false;
};

// A line of text in Helvetica at a page-space baseline point.
struct TextDesc {
  float x = 0, y = 0, size = 12;
  std::string text;
};

struct PageDesc {
  float width = 612;
  float height = 792;
  int rotate = 0;
  // A black square (page space) when size > 0.
  float square_x = 0, square_y = 0, square_size = 0;
  // Page actions: trigger ("O", "C", "PV", "PI") -> script text.
  std::map<std::string, std::string> actions;
  std::vector<AnnotDesc> annots;
  std::vector<TextDesc> texts;
};

// Writes the pages as a PDF with a correct cross-reference table.
void WritePdf(const std::string& path, const std::vector<PageDesc>& pages);
// `count` pages like `desc`.
std::vector<PageDesc> Pages(int count, const PageDesc& desc = PageDesc());
// A file in the test's temporary folder (removed at exit of the process).
std::string TempPath(const std::string& name);

// Records the page actions the page window runs: "<trigger>:<script>".
class RecordingActionHandler : public IReader_ActionHandler {
 public:
  void Release() override {}
  int32_t DoAction(const CPDF_Action&, CReader_Document*, CReader_DocView*, int32_t) override {
    return 1;
  }
  int32_t RunDocJavaScript(const CPDF_Action&, CKL_WideString, CReader_Document*,
                           intptr_t) override {
    return 1;
  }
  int32_t DoBookmarkAction(const CPDF_Bookmark*, const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 1;
  }
  int32_t DoDocumentAction(const CPDF_Action& action, int32_t trigger, CReader_Document*,
                           CReader_DocView*) override;
  int32_t DoScreenAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                         CReader_Annot*) override {
    return 1;
  }
  int32_t DoLinkAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return 1;
  }
  int32_t DoFieldAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                        CPDF_Field*, CReader_FieldEventData*) override {
    return 1;
  }
  int32_t RunFieldJavaScript(const CPDF_Action&, int32_t, CReader_Document*, CPDF_Field*,
                             CReader_FieldEventData*) override {
    return 1;
  }
  std::vector<std::string> runs;
};

// The owner view: records WM_USER+1 pages and commands sent to its window.
class FakeOwner : public CPDF_TVPreviewOwner {
 public:
  HWND GetOwnerWindow() override { return window; }
  CReader_Document* GetAppDocument() override { return document; }
  CReader_DocView* GetReaderDocView() override { return doc_view; }
  int32_t IsFullScreen() override { return full_screen; }
  int32_t HoldsContainerText() override { return container_text; }
  void OnZoomChanged(double factor) override { zooms.push_back(factor); }
  void SyncPanes(const CPDF_TVPaneSync& sync) override { syncs.push_back(sync); }
  void ShowPageContextMenu(POINT screen) override { menus.push_back(screen); }
  int32_t AreRulersShown() override { return rulers; }
  int32_t AreGuidesShown() override { return guides; }
  void SetGuidesShown(int32_t shown) override { guides = shown; }

  HWND window = nullptr;
  CReader_Document* document = nullptr;
  CReader_DocView* doc_view = nullptr;
  int32_t full_screen = 0;
  int32_t container_text = 0;
  std::vector<double> zooms;
  std::vector<CPDF_TVPaneSync> syncs;
  std::vector<POINT> menus;
  int32_t rulers = 0;
  int32_t guides = 0;
};

// The view host of the document view object: its page window is the
// fixture's, so the document's page edits reach the window.
class FakeViewHost : public IReader_ViewHost {
 public:
  void GoToPage(int32_t page_index, CPDF_Array* dest) override {
    if (window) window->GoToDestination(page_index, dest);
  }
  IReader_PageWindow* GetPageWindow() override { return window; }
  void NotifyFrame() override {}
  int32_t GoesToPageBeforeCentring() override { return 0; }
  HWND GetWindowHandle() override { return window ? window->GetSafeHwnd() : nullptr; }
  CPDF_TVPreview* window = nullptr;
};

// Messages the owner window received (message, wParam), in order.
std::vector<std::pair<UINT, WPARAM>>& OwnerMessages();

class PageWindowFixture {
 public:
  PageWindowFixture();
  ~PageWindowFixture();

  // Opens the file as the document and makes the page window of a client
  // of width x height in a top-level window; false when it fails.
  bool Open(const std::string& path, int width = 600, int height = 500);
  // Destroys the page window and closes the document.
  void Close();
  CPDF_TVPreview& Window() { return *window_; }
  CReader_CompactDocView* Engine() { return window_->GetEngine(); }
  HWND Hwnd() { return window_->GetSafeHwnd(); }
  plat::test::UiSession& Ui() { return *ui_; }
  CReader_App& App() { return app_; }
  CReader_Document* Document() { return document_.get(); }
  FakeOwner& Owner() { return owner_; }
  // Lays out at page 0 and renders to completion.
  void ShowFirstPage();
  void Settle() { ui_->Settle(); }
  // Borrowed: the owner of the next document Open makes (null: none).
  void SetDocOwner(IReader_DocOwner* owner) { doc_owner_ = owner; }

 private:
  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<plat::test::TestApp> fw_app_;
  CReader_App app_;
  std::unique_ptr<CPDF_Parser> parser_;
  std::unique_ptr<CReader_Document> document_;
  std::unique_ptr<CReader_DocView> doc_view_;
  FakeOwner owner_;
  FakeViewHost host_;
  IReader_DocOwner* doc_owner_ = nullptr;
  HWND top_ = nullptr;
  std::unique_ptr<CPDF_TVPreview> window_;
};

}  // namespace view_test

#endif  // SHELL_VIEW_TESTS_VIEW_TEST_SUPPORT_H_
