// The setup of the pencil, rubber, ink handler and module tests: the
// program's Undo, BaseAnnot, MarkupAnnot and DrawingAnnot modules over an
// application with a menu bar, a blank two-page document whose pages are
// laid out one under the other in a real window of the headless session
// at the zoom asked, and helpers that drive a tool as the page window
// would.
#ifndef MARKUP_DRAWING_TESTS_INK_TEST_SUPPORT_H_
#define MARKUP_DRAWING_TESTS_INK_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"
#include "markup/drawing/tests/drawing_fakes.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

class CPDF_Parser;
class CReader_DrawingModule;
class CReader_EraserTool;
class CReader_InkAnnot;
class CReader_InkAnnotHandler;
class CReader_PencilTool;
class CReader_Tool;
class CReader_UndoManager;

namespace ink_test {

// A frame host with a menu bar whose fifth place the comments module
// fills.
class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using app_test::FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  int32_t IsTabbedToolbar() override { return 0; }
  CReader_MenuBar bar;
};

// An owner whose permissions the test may take away.
class InkOwner : public drawing_test::FullOwner {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return modify ? mask : mask & ~0x20u; }
  int32_t GetXFAKind() override { return xfa_kind; }
  bool modify = true;
  int32_t xfa_kind = 0;
};

// Writes a PDF of `pages` blank 612 x 792 pages.
void WriteBlankPdf(const std::string& path, int pages);

struct InkSetup {
  // Pages are laid out at `zoom` pixels per point: page 0 at (10, 10),
  // page 1 below it with a gap of 20 pixels. Without `document` only the
  // modules are loaded.
  explicit InkSetup(double zoom = 1.0, bool with_document = true);
  ~InkSetup();
  InkSetup(const InkSetup&) = delete;
  InkSetup& operator=(const InkSetup&) = delete;

  // The window point of a page point on page 0 (or the page given).
  POINT At(float x, float y, int32_t page_index = 0);
  // Button down at `from`, moves in steps of at most 10 pixels to `to`,
  // button up there, all through the tool.
  void Drag(CReader_Tool* tool, POINT from, POINT to, uint32_t flags = 0,
            CReader_PageView* view = nullptr);
  void Click(CReader_Tool* tool, POINT at, uint32_t flags = 0);
  // The seconds of the session's clock move on.
  void Advance(int seconds);
  // The ink objects of the page in "Annots" order.
  std::vector<CReader_InkAnnot*> Inks(int32_t page_index = 0);
  // The strokes of the ink: one vector of points per path.
  static std::vector<std::vector<CKL_PointF>> Paths(CReader_InkAnnot* ink);
  // An ink annotation with those strokes made directly on the page.
  CReader_InkAnnot* AddInk(const std::vector<std::vector<CKL_PointF>>& paths, int32_t page = 0);
  CReader_PencilTool* Pencil();
  CReader_EraserTool* Rubber();
  CReader_InkAnnotHandler* Handler();
  CReader_UndoManager* Undo();
  void MakeCurrent(CReader_Tool* tool);

  plat::test::UiSession ui;
  FwApp program{u"Pagory"};
  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  pdftest::TempDir temp;
  std::unique_ptr<CPDF_Parser> parser;
  InkOwner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  std::unique_ptr<router_test::TestView> other_view;
  HWND hwnd = nullptr;
  CReader_DrawingModule* module = nullptr;
  CReader_PageView* page_view = nullptr;
  CReader_PageView* next_page_view = nullptr;
  CReader_PageView* other_page_view = nullptr;
  double zoom;
};

}  // namespace ink_test

#endif  // MARKUP_DRAWING_TESTS_INK_TEST_SUPPORT_H_
