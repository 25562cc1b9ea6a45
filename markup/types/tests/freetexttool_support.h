// The "FreeText" module loaded over a document of the test's pages: the
// undo and annotation framework modules, the comment property bars, a
// recording Comments panel and a recording comments module (whose
// "Comments" toolbar is the UI manager's and whose menu is the frame's),
// each in its place of the module table; the pages laid out one below the
// other (page i at y = 800 i, one pixel per point) in a fake page window.
#ifndef MARKUP_TYPES_TESTS_FREETEXTTOOL_SUPPORT_H_
#define MARKUP_TYPES_TESTS_FREETEXTTOOL_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/ui/creader_menus.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/tests/freetext_test_support.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/ui_session.h"

class CPDF_Parser;
class CReader_Toolbar;
class CReader_UndoManager;

namespace freetexttool_test {

// The recording comments module with the UI manager's toolbars; new
// annotations are logged as "comments:new <NM>".
class CommentsFake : public markup_test::FakeCommentsModule {
 public:
  explicit CommentsFake(CReader_App* app) : app_(app) {}
  CReader_Toolbar* GetToolbar(const CKL_ByteString& name) override;
  void RegisterNewAnnot(CReader_Annot* annot) override;
  // The last switch of the hover tooltips (1 on, 0 off).
  void EnableHoverTooltips(int32_t enable) override { tooltips = enable; }
  int32_t tooltips = 1;

 private:
  CReader_App* app_;
};

// The recording Comments panel; removals are logged as
// "panel:remove <NM>" too.
class PanelFake : public markup_test::FakePanelModule {
 public:
  int32_t RemoveAnnot(CReader_Annot* annot, int32_t relayout) override;
  using markup_test::FakePanelModule::RemoveAnnot;
};

// A main frame with a menu bar of "File", "Edit", "View" and an empty
// "Comments" menu.
class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using app_test::FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return tabbed; }
  CReader_MenuBar* GetMenuBar() override { return &bar; }
  CReader_MenuBar bar;
  int32_t tabbed = 0;
};

class PermissionOwner : public view_test::Owner {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return mask & bits; }
  uint32_t GetPermissions() override { return bits; }
  uint32_t bits = 0xFFFFFFFF;
};

struct Options {
  std::vector<freetexttest::PageSpec> pages{freetexttest::PageSpec{}};
  // A button on the "Comments" toolbar before the module runs.
  bool comment_button = false;
  bool tabbed = false;
};

// The application makes its UI manager through these while they are set.
struct UiHooksInstalled {
  UiHooksInstalled();
  ~UiHooksInstalled();
};

class Reader : UiHooksInstalled {
 public:
  explicit Reader(const Options& options = Options());
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool ok() const { return ok_; }
  CReader_FreeTextModule* module() { return Reader_FindFreeTextModule(&f.app); }
  CReader_UndoManager* undo();
  CReader_Toolbar* toolbar();
  CReader_Menu* comments_menu();
  // Makes the tool current through the frame's tool switch.
  void Use(const char* name);
  CReader_PageView* view(int32_t page) { return views_[page]; }
  // The device point of page point (x, y).
  POINT At(int32_t page, float x, float y);
  // The page's free text objects, in list order.
  std::vector<CReader_FreeTextAnnot*> FreeTexts(int32_t page);
  // The top of the undo history's caption ("" without one).
  std::string UndoCaption();

  plat::test::UiSession session;
  FwApp program{u"Pagory"};
  app_test::AppFixture f;
  pdftest::TempDir dir;
  PermissionOwner owner;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  view_test::FakeViewHost host;
  CReader_DocView doc_view;
  std::unique_ptr<view_test::FakePageWindow> window;
  MenuFrameHost menu_host{&f.app};

 private:
  std::vector<CReader_PageView*> views_;
  bool ok_ = false;
};

std::string Utf8(const CKL_WideString& text);
std::vector<float> Numbers(CPDF_Dictionary* dict, const char* key);
// "a b c d" of the rectangle, each with two decimals.
std::string RectText(const CKL_FloatRect& rect);

}  // namespace freetexttool_test

#endif  // MARKUP_TYPES_TESTS_FREETEXTTOOL_SUPPORT_H_
