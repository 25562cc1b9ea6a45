// Comment visibility: Hide All and Show All with exemptions, popups closed
// for full screen, magnifying tools and page animations, editability after
// a permissions change, a destroyed view's windows, and the side-car FDF
// file of ".tvf" books.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/objects/application/creader_app.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_support.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/tests/undo_test_support.h"
#include "markup/comments/visibility/creader_commentpanelhook.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"

namespace comment_visibility_test {

// A manager of its own over the fake comments module's windows; the page
// view of the first view is visible, and the locked note "lk" has its
// popup open and shown in both views.
struct VisibilitySetup : markup_test::MarkupSetup {
  VisibilitySetup() : MarkupSetup("menus.pdf", true), manager(&app), hook(&app) {
    hook.SetVisibilityMgr(&manager);
    app.SetActiveDocument(document.get());
    manager.GetDocEventHandler()->OnDocumentOpened(document.get());
    manager.GetPageViewListener()->OnPageBecameVisible(page_view);
    popup = Annot("lk")->GetPopup(true);
    if (popup) popup->ShowWnd(true, nullptr);
  }
  ~VisibilitySetup() {
    Reader_SetCurrentToolPointer(nullptr);
    app.SetActiveDocument(nullptr);
  }
  bool Shown(CReader_PageView* view) {
    markup_test::FakeController* window = Window(view);
    return window && window->visible;
  }
  CReader_CommentVisibilityMgr manager;
  CReader_CommentHook hook;
  CReader_MarkupPopup* popup = nullptr;
};

TEST(CommentVisibility, HideAllAndShowAllWithExemptions) {
  VisibilitySetup setup;
  ASSERT_TRUE(setup.popup && setup.Shown(setup.page_view) && setup.Shown(setup.other_page_view));
  CReader_MarkupAnnot* note = setup.Annot("n1");
  CReader_CommentPanelHook panel_hook(&setup.manager);
  EXPECT_EQ(panel_hook.HideAll(setup.document.get()), 1);
  EXPECT_EQ(panel_hook.HideAll(nullptr), 0);
  EXPECT_FALSE(setup.Shown(setup.page_view));
  EXPECT_TRUE(setup.popup->GetOpen());  // hidden, still open
  EXPECT_EQ(setup.hook.IsActive(setup.Annot("lk")), 0);
  EXPECT_EQ(setup.manager.GetShowFlag(setup.document.get()), 0);
  // A comment made meanwhile is exempted and stays visible, until the next
  // Hide All.
  setup.manager.ExemptFromHideAll(note);
  EXPECT_EQ(setup.hook.IsActive(note), 1);
  setup.manager.SetShowAll(setup.document.get(), 0);
  EXPECT_EQ(setup.hook.IsActive(note), 0);
  EXPECT_EQ(panel_hook.ShowAll(setup.document.get()), 1);
  EXPECT_TRUE(setup.Shown(setup.page_view));
  EXPECT_TRUE(setup.Shown(setup.other_page_view));
  EXPECT_EQ(setup.hook.IsActive(note), 1);
  // A closed popup stays closed.
  EXPECT_FALSE(note->GetPopupPart() && note->GetPopupPart()->GetWndValue(nullptr));
}

// The module gives the Comments panel its Hide All / Show All handler; both
// refresh the panel.
TEST(CommentVisibility, ThePanelsButtonsGoThroughTheModule) {
  undo_test::UndoSetup setup(1.0, false, "menus.pdf");
  undo_test::RecordingPanel* panel = undo_test::RecordingPanel::current;
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->show_hide, nullptr);
  EXPECT_EQ(panel->show_hide,
            static_cast<CReader_CommentShowHideHandler*>(setup.module->GetPanelHook()));
  CReader_CommentVisibilityMgr* manager = setup.module->GetVisibilityMgr();
  const int32_t before = panel->refreshes;
  panel->show_hide->ShowAllComments(setup.document.get(), 0);
  EXPECT_EQ(manager->GetShowFlag(setup.document.get()), 0);
  EXPECT_EQ(setup.module->IsCommentShown(setup.Annot("n1")), false);
  panel->show_hide->ShowAllComments(setup.document.get(), 1);
  EXPECT_EQ(manager->GetShowFlag(setup.document.get()), 1);
  EXPECT_EQ(setup.module->IsCommentShown(setup.Annot("n1")), true);
  EXPECT_EQ(panel->refreshes, before + 2);
}

TEST(CommentVisibility, ADocumentWithoutRecordIsLeftAlone) {
  VisibilitySetup setup;
  setup.manager.GetDocEventHandler()->OnDocumentWillClose(setup.document.get());
  EXPECT_FALSE(setup.manager.HasRecord(setup.document.get()));
  setup.manager.SetShowAll(setup.document.get(), 0);
  EXPECT_TRUE(setup.Shown(setup.page_view));
  EXPECT_EQ(setup.manager.GetShowFlag(setup.document.get()), 0);
}

TEST(CommentVisibility, MagnifiersAndFullScreenHideOpenPopups) {
  VisibilitySetup setup;
  CReader_AppEventHandler* events = setup.manager.GetAppEventHandler();
  app_test::RecordingTool magnifier("Magnifier Tool");
  app_test::RecordingTool loupe("Loupe Tool");
  app_test::RecordingTool hand("Hand");
  Reader_SetCurrentToolPointer(&magnifier);
  events->OnCurrentToolChanged(&hand, &magnifier);
  EXPECT_FALSE(setup.Shown(setup.page_view));
  EXPECT_FALSE(setup.Shown(setup.other_page_view));
  EXPECT_TRUE(setup.popup->GetOpen());
  Reader_SetCurrentToolPointer(&loupe);
  events->OnCurrentToolChanged(&magnifier, &loupe);
  EXPECT_FALSE(setup.Shown(setup.page_view));
  Reader_SetCurrentToolPointer(&hand);
  events->OnCurrentToolChanged(&loupe, &hand);
  EXPECT_TRUE(setup.Shown(setup.page_view));

  events->OnEnterFullScreen();
  EXPECT_FALSE(setup.Shown(setup.page_view));
  events->OnExitFullScreen();
  EXPECT_TRUE(setup.Shown(setup.page_view));
  // A page whose view is hidden is not tracked.
  setup.manager.GetPageViewListener()->OnPageBecameInvisible(setup.page_view);
  EXPECT_FALSE(setup.manager.TracksPage(setup.page));
  events->OnEnterFullScreen();
  EXPECT_TRUE(setup.Shown(setup.page_view));
}

TEST(CommentVisibility, AnAnimatingViewKeepsItsPopupsHidden) {
  VisibilitySetup setup;
  CReader_DocEventHandler* events = setup.manager.GetDocEventHandler();
  events->OnViewAnimationStarted(&setup.first->view);
  EXPECT_TRUE(setup.manager.IsAnimating(&setup.first->view));
  EXPECT_FALSE(setup.Shown(setup.page_view));
  EXPECT_TRUE(setup.Shown(setup.other_page_view));  // another view
  events->OnViewAnimationStopped(&setup.first->view);
  EXPECT_FALSE(setup.manager.IsAnimating(&setup.first->view));
  EXPECT_TRUE(setup.Shown(setup.page_view));
}

TEST(CommentVisibility, PermissionsAndDestroyedViewsReachTheWindows) {
  VisibilitySetup setup;
  CReader_DocEventHandler* events = setup.manager.GetDocEventHandler();
  // The note "n1" is not locked: its windows follow the permission.
  CReader_MarkupPopup* popup = setup.Annot("n1")->GetPopup(true);
  ASSERT_NE(popup, nullptr);
  popup->ShowWnd(true, nullptr);
  auto* window = dynamic_cast<markup_test::FakeController*>(popup->GetWnd(setup.page_view));
  auto* locked = dynamic_cast<markup_test::FakeController*>(setup.popup->GetWnd(setup.page_view));
  ASSERT_TRUE(window && locked);
  setup.owner.modify = false;
  events->OnDocPermissionsChanged(setup.document.get());
  EXPECT_TRUE(window->read_only);
  setup.owner.modify = true;
  events->OnDocPermissionsChanged(setup.document.get());
  EXPECT_FALSE(window->read_only);
  EXPECT_TRUE(locked->read_only);  // a locked comment stays read-only
  events->OnViewDestroyed(&setup.first->view);
  EXPECT_EQ(popup->GetWndRecord(setup.page_view), nullptr);
  EXPECT_NE(popup->GetWndRecord(setup.other_page_view), nullptr);
}

TEST(CommentVisibility, SideCarPathOfBooks) {
  const struct {
    const char16_t* path;
    const char16_t* side_car;
  } cases[] = {
      {u"/tmp/book.tvf", u"/tmp/book.fdf"},
      {u"/tmp/book.TVF", u"/tmp/book.fdf"},
      {u"C:\\books\\Book.Tvf", u"C:\\books\\Book.fdf"},
      {u"/tmp/book.pdf", u""},
      {u"/tmp/a.tvf/book", u""},
      {u"/tmp/.tvf", u""},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CReader_CommentVisibilityMgr::SideCarPath(c.path), CKL_WideString(c.side_car))
        << CKL_WideString(c.path).UTF8Encode();
}

std::filesystem::path FreshFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

CKL_WideString Wide(const std::filesystem::path& path) {
  return CKL_WideString::FromUTF8(path.string().c_str());
}

// The first activation of a book imports its side-car once without a
// change mark; closing writes it only after a change.
TEST(CommentVisibility, BooksImportAndExportTheirSideCar) {
  const std::filesystem::path folder = FreshFolder("pagory_sidecar_test");
  {
    // The side-car: the comments of this fixture.
    VisibilitySetup source;
    CReader_CommentFdf fdf(&source.app);
    ASSERT_TRUE(fdf.Export(source.document.get(), Wide(folder / "book.fdf")));
  }
  markup_test::MarkupSetup setup("undo.pdf", true);
  CReader_CommentVisibilityMgr manager(&setup.app);
  CReader_CommentFdf fdf(&setup.app);
  manager.SetCommentFdf(&fdf);
  setup.owner.path = Wide(folder / "book.TVF");
  CReader_DocEventHandler* events = manager.GetDocEventHandler();
  events->OnDocumentOpened(setup.document.get());
  const int32_t before = setup.page->CountAnnots();
  events->OnDocumentActivated(setup.document.get());
  const int32_t after = setup.page->CountAnnots();
  EXPECT_GT(after, before);
  EXPECT_NE(setup.Annot("n1"), nullptr);
  EXPECT_EQ(setup.document->GetChangeCount(), 0);  // no change mark
  events->OnDocumentActivated(setup.document.get());
  EXPECT_EQ(setup.page->CountAnnots(), after);  // once only

  // Closing without changes writes nothing.
  std::filesystem::remove(folder / "book.fdf");
  setup.document->ClearModified();
  for (int32_t i = 0; i < setup.document->GetPageCount(); ++i)
    setup.document->GetPage(i)->ClearChanges();
  ASSERT_FALSE(setup.document->IsModified());
  events->OnDocumentWillClose(setup.document.get());
  EXPECT_FALSE(std::filesystem::exists(folder / "book.fdf"));
  events->OnDocumentOpened(setup.document.get());
  setup.document->SetChangeMark();
  events->OnDocumentWillClose(setup.document.get());
  ASSERT_TRUE(std::filesystem::exists(folder / "book.fdf"));
  std::ifstream in(folder / "book.fdf", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("%FDF", 0), 0u);
  EXPECT_NE(text.find("n1"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace comment_visibility_test
