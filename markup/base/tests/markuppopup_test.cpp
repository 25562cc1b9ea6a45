// The popup part: the popup annotation it writes, its default place, and the
// popup windows it drives through recording controllers of the comments
// module, in two views at different zooms.
#include "markup/base/creader_markuppopup.h"

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "base/ckl_datetime.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/base/tests/markup_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "widgets/tooltip/creader_annottooltip.h"

namespace markup_test {
namespace {

class FullScreenFrame : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsFullScreen() override { return full_screen; }
  int32_t full_screen = 1;
};

float Dpi(bool vertical) {
  int32_t x = 0;
  int32_t y = 0;
  Reader_GetScreenDpi(&x, &y);
  return static_cast<float>(vertical ? y : x);
}

TEST(MarkupPopup, CreatesThePopupAnnotationBesideTheNote) {
  if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  pdftest::TempDir temp;
  const std::string path = temp.Path("popup.pdf");
  std::string popup_name;
  CKL_FloatRect rect;
  {
    MarkupSetup setup("markup.pdf");
    TestMarkupAnnot* root = setup.Annot("root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetPopup(false), nullptr);
    CReader_MarkupPopup* popup = root->GetPopup(true);
    ASSERT_TRUE(popup);
    EXPECT_EQ(root->GetPopup(true), popup);
    CPDF_Dictionary* dict = root->GetPopupDict();
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict, popup->GetPopupDict());
    EXPECT_EQ(root->GetAnnotDict()->GetDict("Popup"), dict);
    popup_name = NameOf(dict);
    rect = popup->GetRect();
    // 240 x 160 pixels right-aligned with the page (612 pixels at one pixel
    // per point), level with the note's top (y 792 - 620 in the view).
    const float width = 240 * 72 / Dpi(false);
    const float height = 160 * 72 / Dpi(true);
    EXPECT_FLOAT_EQ(rect.left, 612 - 240);
    EXPECT_FLOAT_EQ(rect.top, 620);
    EXPECT_FLOAT_EQ(rect.right - rect.left, width);
    EXPECT_FLOAT_EQ(rect.top - rect.bottom, height);
    if (Dpi(false) == 96) {
      EXPECT_FLOAT_EQ(width, 180);
    }
    EXPECT_FALSE(popup->GetOpen());
    popup->SetOpen(true);
    EXPECT_TRUE(popup->GetOpen());
    ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  }
  EXPECT_TRUE(pdftest::QpdfCheck(path));
  const std::string keys = QpdfAnnotKeys(path, popup_name);
  EXPECT_EQ(KeyOf(keys, "Type"), "\"/Annot\"");
  EXPECT_EQ(KeyOf(keys, "Subtype"), "\"/Popup\"");
  EXPECT_EQ(KeyOf(keys, "F"), "28");
  EXPECT_EQ(KeyOf(keys, "Open"), "true");
  EXPECT_NE(KeyOf(keys, "P").find(" 0 R"), std::string::npos);
  const std::string root = QpdfAnnotKeys(path, "root");
  // The popup names the note as its parent and the note names the popup.
  EXPECT_NE(KeyOf(keys, "Parent").find(" 0 R"), std::string::npos);
  EXPECT_NE(KeyOf(root, "Popup").find(" 0 R"), std::string::npos);
  EXPECT_EQ(pdftest::Shell("qpdf --show-object=" +
                           KeyOf(root, "Popup").substr(1, KeyOf(root, "Popup").find(' ') - 1) +
                           " " + pdftest::Quote(path) + " | grep -c /Popup"),
            "1\n");
  char expected_rect[96];
  std::snprintf(expected_rect, sizeof expected_rect, "[%g, %g, %g, %g]", rect.left, rect.bottom,
                rect.right, rect.top);
  EXPECT_EQ(KeyOf(keys, "Rect"), expected_rect);
}

TEST(MarkupPopup, ReadOnlyDocumentsGetNoPopupAndKeepOpen) {
  MarkupSetup setup("markup.pdf");
  setup.owner.modify = false;
  TestMarkupAnnot* root = setup.Annot("root");
  const int32_t count = setup.page->CountAnnots();
  EXPECT_EQ(root->GetPopup(true), nullptr);
  EXPECT_EQ(setup.page->CountAnnots(), count);
  EXPECT_FALSE(root->GetAnnotDict()->HasKey("Popup"));
  // note1's popup came with the file: loaded, but not to be changed.
  CReader_MarkupPopup* popup = setup.Annot("note1")->GetPopup(false);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->GetOpen());
  popup->SetOpen(false);
  popup->SetRect(CKL_FloatRect(1, 2, 3, 4));
  EXPECT_TRUE(popup->GetOpen());
  EXPECT_FLOAT_EQ(popup->GetRect().left, 300);
  // Annotations of the program's free text tools have no popup.
  setup.owner.modify = true;
  setup.Annot("ft1")->GetAnnotDict()->PutInteger("KelstTag", 1);
  EXPECT_EQ(setup.Annot("ft1")->GetPopup(true), nullptr);
  // Hidden, invisible and no-view annotations show none, whatever allowed.
  TestMarkupAnnot* note = setup.Annot("note1");
  EXPECT_EQ(note->CanShowPopup(), 1);
  note->SetPopupAllowed(0);
  EXPECT_EQ(note->CanShowPopup(), 0);
  note->SetPopupAllowed(1);
  for (int32_t flags : {0x01, 0x02, 0x20}) {
    note->SetFlags(flags);
    EXPECT_EQ(note->CanShowPopup(), 0) << flags;
  }
}

TEST(MarkupPopup, WindowsKeepTheirSizeAtEveryZoom) {
  MarkupSetup setup("markup.pdf", true, 1.0, 2.0);
  TestMarkupAnnot* note = setup.Annot("note1");
  ASSERT_TRUE(note);
  CReader_MarkupPopup* popup = note->GetPopup(true);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->GetWndRecord(setup.page_view), nullptr);
  popup->UpdateWnd(nullptr);
  FakeController* one = setup.Window(setup.page_view);
  FakeController* two = setup.Window(setup.other_page_view);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(FakeCommentsModule::current->font_resolvers_seen, 1);  // shared
  const int32_t width = static_cast<int32_t>(180 * Dpi(false) / 72);
  const int32_t height = static_cast<int32_t>(120 * Dpi(true) / 72);
  for (FakeController* window : {one, two}) {
    EXPECT_EQ(window->rect.right - window->rect.left, width);
    EXPECT_EQ(window->rect.bottom - window->rect.top, height);
  }
  EXPECT_EQ(one->rect.left, 300);
  EXPECT_EQ(two->rect.left, 600);  // the place follows the zoom
  EXPECT_EQ(two->rect.top, 2 * (792 - 720));
  EXPECT_EQ(one->anchor.x, 110);
  EXPECT_EQ(two->anchor.x, 220);
  // What the windows show, and the notifications off while they were given.
  EXPECT_EQ(std::string(one->own.author.UTF8Encode()), "Alice");
  EXPECT_EQ(std::string(one->own.subject.UTF8Encode()), "Note");
  EXPECT_EQ(std::string(one->own.contents.UTF8Encode()), "Hello");
  EXPECT_EQ(one->own.private_data, note);
  EXPECT_FLOAT_EQ(one->own.background.c1, 1);
  EXPECT_FLOAT_EQ(one->own.background.c3, 0);
  EXPECT_EQ(one->icon, -1);
  EXPECT_EQ(one->read_only, 0);
  EXPECT_EQ(one->own.date.wYear != 0, true);
  EXPECT_FALSE(one->own.date_text.IsEmpty());
  EXPECT_EQ(one->notify_enabled, 1);
  EXPECT_EQ(Joined("notify:"), "");
  EXPECT_TRUE(popup->IsFilled());

  // Showing and the "all windows agree" rule; full screen refuses showing.
  EXPECT_FALSE(popup->GetWndValue(nullptr));
  popup->ShowWnd(true, setup.page_view);
  EXPECT_TRUE(popup->GetWndValue(setup.page_view));
  EXPECT_FALSE(popup->GetWndValue(nullptr));
  popup->ShowWnd(true, nullptr);
  EXPECT_TRUE(popup->GetWndValue(nullptr));
  FullScreenFrame full(&setup.app);
  setup.app.SetFrameHost(&full);
  popup->ShowWnd(false, setup.other_page_view);
  EXPECT_EQ(two->visible, 0);  // hiding still works
  popup->ShowWnd(true, nullptr);
  popup->ShowWndConnector(true, nullptr);
  EXPECT_EQ(two->visible, 0);
  EXPECT_EQ(one->connector, 0);
  setup.app.SetFrameHost(&setup.frame);
  popup->ShowWndConnector(true, nullptr);
  EXPECT_EQ(one->connector, 1);

  popup->SetWndColor(0x0000FF, 1, nullptr);
  EXPECT_FLOAT_EQ(one->own.background.c1, 1);
  EXPECT_FLOAT_EQ(one->own.background.c2, 1);
  popup->SetWndColor(0x0000FF, 0, nullptr);
  EXPECT_FLOAT_EQ(two->own.background.c2, 0);
  popup->PlaceWndDefault(setup.other_page_view);
  EXPECT_EQ(two->rect.right, static_cast<int32_t>(612 * 2));
  EXPECT_EQ(two->rect.right - two->rect.left, 240);
  // A locked note and a read-only document make the windows read-only.
  note->SetFlags(0x80);
  popup->UpdateWnd(setup.page_view);
  EXPECT_EQ(one->read_only, 1);
  EXPECT_EQ(two->read_only, 1);

  popup->DestroyWnd(setup.page_view);
  EXPECT_EQ(popup->GetWndRecord(setup.page_view), nullptr);
  EXPECT_EQ(setup.Window(setup.page_view), nullptr);
  note->DestroyPopup();
  EXPECT_EQ(note->GetPopupPart(), nullptr);
  EXPECT_EQ(setup.Window(setup.other_page_view), nullptr);
  EXPECT_EQ(FakeCommentsModule::current->notifies_alive, 0);
  EXPECT_EQ(setup.page->FindAnnotByDict(note->GetAnnotDict()->GetDict("Popup")), nullptr);
}

// Regression: a comment without "M" showed "0/0/0 00:00:00" in its window's
// title while the Comments list showed its creation date.
TEST(MarkupPopup, TheWindowDateIsTheModifiedElseTheCreationDateElseNow) {
  MarkupSetup setup("markup.pdf", true);
  TestMarkupAnnot* note = setup.Annot("note1");
  ASSERT_TRUE(note);
  CReader_MarkupPopup* popup = note->GetPopup(true);
  ASSERT_TRUE(popup);
  popup->UpdateWnd(nullptr);
  FakeController* window = setup.Window(setup.page_view);
  ASSERT_TRUE(window);
  auto local = [](const char* pdf_date) {
    SYSTEMTIME out{};
    EXPECT_TRUE(Reader_DateTimeToLocal(CKL_DateTime(CKL_ByteString(pdf_date)), out));
    return out;
  };
  auto same_day_and_time = [](const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
  };
  EXPECT_TRUE(same_day_and_time(window->own.date, local("D:20240102030405Z")));
  note->RemoveModifiedDate();
  popup->UpdateWnd(nullptr);
  EXPECT_TRUE(same_day_and_time(window->own.date, local("D:20231231235958+01'00'")));
  EXPECT_EQ(window->own.date_text, Reader_FormatSystemTime(&setup.app, window->own.date));
  note->GetAnnotDict()->Remove("CreationDate");
  popup->UpdateWnd(nullptr);
  EXPECT_GE(window->own.date.wYear, 2024);
  EXPECT_NE(std::string(window->own.date_text.UTF8Encode()).rfind("0/0/", 0), 0u);
}

TEST(MarkupPopup, WindowsShowTheReplyTree) {
  MarkupSetup setup("markup.pdf", true);
  TestMarkupAnnot* root = setup.Annot("root");
  CReader_MarkupPopup* popup = root->GetPopup(true);
  ASSERT_TRUE(popup);
  popup->UpdateWnd(nullptr);
  FakeController* one = setup.Window(setup.page_view);
  FakeController* two = setup.Window(setup.other_page_view);
  ASSERT_TRUE(one && two);
  // Two replies, one with its own: three items, two levels deep.
  EXPECT_EQ(one->own.Tree(), "Root[Bob[-],Carol]");
  EXPECT_EQ(one->own.Count() - 1, 3);
  EXPECT_EQ(one->own.children[0]->private_data, setup.Annot("r1"));
  EXPECT_EQ(one->own.children[0]->children[0]->private_data, setup.Annot("r11"));
  EXPECT_EQ(Joined("notify:"), "");  // no reply annotations were made
  popup->RebuildWndItems(setup.page_view);
  EXPECT_EQ(one->own.Tree(), "Root[Bob[-],Carol]");

  one->own.children[1]->author = u"Dave";
  popup->SyncWndsFrom(setup.page_view);
  EXPECT_EQ(two->own.Tree(), "Root[Bob[-],Dave]");
}

TEST(MarkupPopup, AddReplyItemMakesOneReplyForEveryWindow) {
  MarkupSetup setup("markup.pdf", true);
  TestMarkupAnnot* root = setup.Annot("root");
  CReader_MarkupPopup* popup = root->GetPopup(true);
  ASSERT_TRUE(popup);
  popup->UpdateWnd(nullptr);
  FakeController* one = setup.Window(setup.page_view);
  FakeController* two = setup.Window(setup.other_page_view);
  ASSERT_TRUE(one && two);
  Log().clear();
  const int32_t replies = root->CountReplies();
  popup->AddReplyItem(setup.page_view);
  ASSERT_EQ(root->CountReplies(), replies + 1);
  CReader_MarkupAnnot* reply = root->GetReply(replies + 1);
  EXPECT_EQ(Joined("notify:reply "), "root");  // once, from the page view's window
  ASSERT_EQ(one->own.children.size(), 3u);
  ASSERT_EQ(two->own.children.size(), 3u);
  EXPECT_EQ(one->own.children[2]->private_data, reply);
  EXPECT_EQ(two->own.children[2]->private_data, reply);
  EXPECT_EQ(one->focused, one->own.children[2].get());
  EXPECT_EQ(two->focused, nullptr);
  EXPECT_EQ(one->notify_enabled, 1);
  EXPECT_EQ(two->notify_enabled, 1);
  CPDF_Dictionary* dict = reply->GetAnnotDict();
  EXPECT_EQ(dict->GetInteger("F"), 4);
  EXPECT_EQ(std::string(dict->GetWideText("T").UTF8Encode()), "Root");
  EXPECT_FALSE(dict->HasKey("Subj"));
  EXPECT_FALSE(dict->HasKey("Contents"));
  uint32_t color = 0;
  EXPECT_TRUE(reply->GetColor(color));
  EXPECT_EQ(color, 0xFF0000u ^ 0xAAAAAAu);
  EXPECT_EQ(Joined("comments:undo "), "create " + NameOf(reply));
  EXPECT_EQ(Joined("undo:"), "");  // added, not performed
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->CanUndo(setup.document.get()), 1);
  EXPECT_EQ(Joined("panel:"), "add " + NameOf(reply) + " 11; select " + NameOf(reply));
}

TEST(MarkupPopup, WithoutTheCommentsModuleNoWindowIsMade) {
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* note = setup.Annot("note1");
  CReader_MarkupPopup* popup = note->GetPopup(true);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->GetWnd(setup.page_view), nullptr);
  popup->UpdateWnd(nullptr);
  popup->ShowWnd(true, nullptr);
  popup->AddReplyItem(setup.page_view);
  EXPECT_FALSE(popup->GetWndValue(nullptr));
  EXPECT_EQ(note->CountReplies(), 0);
  // The modified date goes to the dictionary; no window is there to show it.
  note->SetModifiedDate(CKL_DateTime(CKL_ByteString("D:20250101000000Z")));
  EXPECT_EQ(note->GetAnnotDict()->GetString("M"), "D:20250101000000+00'00'");
}

TEST(MarkupPopup, TooltipShowsAuthorAndContents) {
  plat::test::UiSession ui;
  HWND page_window = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 400, 300});
  MarkupSetup setup("markup.pdf");
  TestMarkupAnnot* note = setup.Annot("note1");
  note->SetContents(u"Hello  \n ");
  note->ShowTooltip(page_window, POINT{10, 30});
  CReader_AnnotTooltip* tooltip = note->GetTooltip();
  ASSERT_TRUE(tooltip);
  EXPECT_EQ(tooltip->GetTitle(), u"Alice");
  EXPECT_EQ(tooltip->GetContents(), u"Hello");
  note->ShowTooltip(nullptr, POINT{0, 0});
  EXPECT_EQ(note->GetTooltip(), tooltip);  // one at a time
  note->HideTooltip();
  EXPECT_EQ(note->GetTooltip(), nullptr);
  TestMarkupAnnot* square = setup.Annot("sq1");
  square->ShowTooltip(nullptr, POINT{0, 0});
  EXPECT_EQ(square->GetTooltip(), nullptr);  // neither "T" nor "Contents"
  DestroyWindow(page_window);
}

}  // namespace
}  // namespace markup_test
