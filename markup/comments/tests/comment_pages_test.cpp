// The comments module's property box pages: which selections show them and
// in which order, the General page's shared texts, dates and one-step
// edits, and the Review History tree.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "annot/modules/creader_annotselectionsource.h"
#include "annot/modules/creader_propertyboxwnd.h"
#include "annot/undo/creader_undomanager.h"
#include "gtest/gtest.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/pages/creader_commentproppage.h"
#include "markup/comments/pages/creader_generalproppage.h"
#include "markup/comments/pages/creader_reviewhistoryproppage.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/tests/undo_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_controls.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace undo_test {
namespace comment_pages_test {

std::string Utf8(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

std::string ItemText(HWND dialog, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 256);
  return Utf8(CKL_WideString(buffer));
}

// A property source over fixed kind names.
class KindsSource : public CReader_PropertySource {
 public:
  KindsSource(IReader_Document* document, std::vector<CKL_WideString> kinds)
      : kinds_(std::move(kinds)), document_(document) {}
  IReader_Document* GetDocument() override { return document_; }
  int32_t CountSelected() override { return static_cast<int32_t>(kinds_.size()); }
  void* GetSelected(int32_t) override { return nullptr; }
  void GetKinds(std::vector<CKL_WideString>* kinds) override { *kinds = kinds_; }
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString&) override { return 1; }
  CKL_WideString GetTitle(const CKL_WideString&) override { return u"t"; }
  std::vector<CKL_WideString> kinds_;

 private:
  IReader_Document* document_;
};

// The module's pages by name; null when missing.
CReader_CommentPropPage* Page(CReader_MarkupAnnotModule* module, const char16_t* name) {
  for (const auto& page : module->GetPropertyPages())
    if (page->GetName() == CKL_WideString(name)) return page.get();
  return nullptr;
}

struct PagesFixture {
  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  PagesFixture() : setup(1.0, true) {
    plat::RegisterSystemControls();
    setup.app.SetActiveDocument(setup.document.get());
    parent.CreateEx(0, nullptr, u"Pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 500, 400},
                    nullptr, 0);
  }
  ~PagesFixture() {
    if (parent.m_hWnd) parent.DestroyWindow();
  }
  UndoSetup setup;
  FwWnd parent;
};

TEST(CommentPages, MadeInOrderWithTheirNamesTitlesAndOrders) {
  PagesFixture f;
  const auto& pages = f.setup.module->GetPropertyPages();
  ASSERT_GE(pages.size(), 2u);
  struct Expect {
    const char16_t* name;
    const char* title;
    int32_t order;
    uint32_t dialog;
  };
  const Expect expected[] = {{u"General", "General", 1, 22527},
                             {u"History", "Review History", 1, 22566}};
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.title);
    CReader_CommentPropPage* page = Page(f.setup.module, e.name);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Utf8(page->GetTitle()), e.title);
    EXPECT_EQ(page->GetOrder(), e.order);
    EXPECT_EQ(page->GetDialogId(), e.dialog);
    EXPECT_TRUE(page->HasTemplate());
    EXPECT_EQ(page->CanLeave(), 1);
  }
  CReader_PropertyBox* box = Reader_GetPropertyBox(&f.setup.app);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->FindPage(u"General"), Page(f.setup.module, u"General"));
  EXPECT_EQ(box->FindPage(u"History"), Page(f.setup.module, u"History"));
}

TEST(CommentPages, ApplyOnlyWhenEveryKindIsAComment) {
  PagesFixture f;
  CReader_CommentPropPage* general = Page(f.setup.module, u"General");
  CReader_CommentPropPage* history = Page(f.setup.module, u"History");
  ASSERT_TRUE(general && history);
  struct Case {
    std::vector<CKL_WideString> kinds;
    bool applies;
  };
  const Case cases[] = {
      {{u"Stamp"}, true},
      {{u"Redact"}, true},
      {{u"Link"}, false},
      {{u"Widget"}, false},
      {{u"Square", u"Text"}, true},
      {{u"Text", u"Link"}, false},
      {{u"FreeText TypeWriter"}, true},
      {{u"FreeText CallOut", u"FreeText TextBox"}, true},
      {{u"FreeText"}, false},
      {{u"text"}, false},
      // Kind names are compared exactly.
      {{u"Square "}, false},
      {{u"Square", u"Text "}, false},
      {{u"FreeText  TypeWriter"}, false},
      {{}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds.empty() ? std::string("(none)") : Utf8(c.kinds[0]));
    KindsSource source(f.setup.document.get(), c.kinds);
    EXPECT_EQ(general->AppliesTo(0, &source), c.applies ? 1 : 0);
    EXPECT_EQ(history->AppliesTo(0, &source), c.applies ? 1 : 0);
    // Only the annotation selection has comment pages.
    EXPECT_EQ(general->AppliesTo(1, &source), 0);
    EXPECT_EQ(history->AppliesTo(2, &source), 0);
  }
}

TEST(CommentPages, PropertyBoxShowsTheCommentTabsInOrder) {
  PagesFixture f;
  auto* box = dynamic_cast<CReader_PropertyBoxWnd*>(Reader_GetPropertyBox(&f.setup.app));
  ASSERT_NE(box, nullptr);
  auto* source = new KindsSource(f.setup.document.get(), {u"Stamp"});
  box->AddSource(0, 1, source, nullptr);
  box->Show(0);
  std::vector<std::string> tabs;
  for (CReader_PropertyPage* page : box->GetTabPages()) tabs.push_back(Utf8(page->GetName()));
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "General"), tabs.end());
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "History"), tabs.end());
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "Appearance"), tabs.end());
  // A square with a note: Appearance comes before the other two.
  source->kinds_ = {u"Square", u"Text"};
  box->Update(0);
  tabs.clear();
  for (CReader_PropertyPage* page : box->GetTabPages()) tabs.push_back(Utf8(page->GetName()));
  auto at = [&](const char* name) {
    return std::find(tabs.begin(), tabs.end(), name) - tabs.begin();
  };
  ASSERT_LT(at("Appearance"), static_cast<long>(tabs.size()));
  EXPECT_LT(at("Appearance"), at("General"));
  EXPECT_LT(at("General"), at("History"));
  source->kinds_ = {u"Redact"};
  box->Update(0);
  tabs.clear();
  for (CReader_PropertyPage* page : box->GetTabPages()) tabs.push_back(Utf8(page->GetName()));
  EXPECT_EQ(std::find(tabs.begin(), tabs.end(), "Appearance"), tabs.end());
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "General"), tabs.end());
  source->kinds_ = {u"Link"};
  box->Update(0);
  tabs.clear();
  for (CReader_PropertyPage* page : box->GetTabPages()) tabs.push_back(Utf8(page->GetName()));
  EXPECT_EQ(std::find(tabs.begin(), tabs.end(), "General"), tabs.end());
  EXPECT_EQ(std::find(tabs.begin(), tabs.end(), "History"), tabs.end());
  box->Hide();
}

// The tabs of the property box over the document's own selection (the
// annotation source of kind 0), for the comment pages only.
TEST(CommentPages, TheDocumentsSelectionPicksTheTabsInOrder) {
  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  plat::RegisterSystemControls();
  // The handlers outlive the setup, whose page releases its objects
  // through them.
  markup_test::MarkupHandler stamp{"Stamp", true}, redact{"Redact", true};
  markup_test::MarkupHandler link{"Link", false}, widget{"Widget", false};
  UndoSetup setup(1.0, true, "kinds.pdf");
  ASSERT_NE(setup.document, nullptr);
  for (markup_test::MarkupHandler* handler : {&stamp, &redact, &link, &widget})
    setup.router.RegisterHandler(handler);
  setup.page->LoadAnnots();
  setup.app.SetActiveDocument(setup.document.get());
  auto* box = dynamic_cast<CReader_PropertyBoxWnd*>(Reader_GetPropertyBox(&setup.app));
  ASSERT_NE(box, nullptr);
  auto* source = new CReader_AnnotSelectionSource(&setup.app, &setup.router,
                                                  [](uint32_t) { return CKL_WideString(); });
  box->AddSource(0, 1, source, nullptr);

  struct Case {
    std::vector<std::string> selected;
    std::vector<std::string> kinds;
    std::vector<std::string> tabs;
  };
  const Case cases[] = {
      {{"st"}, {"Stamp"}, {"Appearance", "General", "History"}},
      {{"rd"}, {"Redact"}, {"General", "History"}},
      {{"lk"}, {"Link"}, {}},
      {{"wd"}, {"Widget"}, {}},
      {{"sq", "note"}, {"Square", "Text"}, {"Appearance", "General", "History"}},
      {{"ln", "rd"}, {"Line", "Redact"}, {"General", "History"}},
  };
  bool shown = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected[0]);
    setup.document->ClearAnnotSelection();
    setup.Select(c.selected);
    std::vector<CKL_WideString> kinds;
    source->GetKinds(&kinds);
    std::vector<std::string> kind_names;
    for (const CKL_WideString& kind : kinds) kind_names.push_back(Utf8(kind));
    EXPECT_EQ(kind_names, c.kinds);
    if (shown) {
      box->Update(0);
    } else {
      box->Show(0);
      shown = true;
    }
    std::vector<std::string> tabs;
    for (CReader_PropertyPage* page : box->GetTabPages()) {
      const std::string name = Utf8(page->GetName());
      if (name == "Appearance" || name == "General" || name == "History") tabs.push_back(name);
    }
    EXPECT_EQ(tabs, c.tabs);
  }
  box->Hide();
}

TEST(CommentPages, LanguageChangeTranslatesTheOpenPagesAgain) {
  PagesFixture f;
  auto* page = static_cast<CReader_GeneralPropPage*>(Page(f.setup.module, u"General"));
  ASSERT_NE(page, nullptr);
  // Without a window there is nothing to translate.
  f.setup.app.FireUILanguageChanged();
  ASSERT_EQ(page->CreateWindow(f.parent.m_hWnd), 1);
  HWND dialog = page->GetWindow();
  ::SetDlgItemTextW(dialog, CReader_GeneralPropPage::kAuthorLabel, u"stale");
  f.setup.app.FireUILanguageChanged();
  EXPECT_EQ(ItemText(dialog, CReader_GeneralPropPage::kAuthorLabel), "&Author:");
}

TEST(GeneralPage, DifferingAuthorsAndDatesThenOneStepForTheNewAuthor) {
  PagesFixture f;
  auto* page = static_cast<CReader_GeneralPropPage*>(Page(f.setup.module, u"General"));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->CreateWindow(f.parent.m_hWnd), 1);
  f.setup.Dict("note")->PutString("T", "A");
  f.setup.Dict("rev")->PutString("T", "B");
  f.setup.Dict("note")->PutString("CreationDate", "D:20200101120000Z");
  f.setup.Dict("rev")->PutString("CreationDate", "D:20210101120000Z");
  f.setup.Select({"note", "rev"});
  page->Update();
  HWND dialog = page->GetWindow();
  // The rows follow what every selected object reports.
  {
    CReader_StateHistory set(f.setup.document.get());
    EXPECT_EQ(page->GetFieldMask(), 0x77 & ~set.GetUnsupportedMask2());
  }
  const int rows[][2] = {{0x01, CReader_GeneralPropPage::kAuthorEdit},
                         {0x10, CReader_GeneralPropPage::kNameLabel},
                         {0x20, CReader_GeneralPropPage::kCreatedText}};
  for (const auto& row : rows)
    EXPECT_EQ((::GetWindowLongPtrW(::GetDlgItem(dialog, row[1]), GWL_STYLE) & WS_VISIBLE) != 0,
              (page->GetFieldMask() & row[0]) != 0);
  EXPECT_EQ(ItemText(dialog, CReader_GeneralPropPage::kAuthorEdit), "");
  EXPECT_EQ(ItemText(dialog, CReader_GeneralPropPage::kCreatedText), "(not identical)");

  // Leaving the empty edit over differing authors changes nothing.
  CReader_UndoManager* undo = f.setup.Undo();
  page->LeaveAuthor();
  EXPECT_FALSE(undo->CanUndo(f.setup.document.get()));
  EXPECT_EQ(std::string(f.setup.Dict("note")->GetString("T")), "A");

  ::SetDlgItemTextW(dialog, CReader_GeneralPropPage::kAuthorEdit, u"C");
  page->LeaveAuthor();
  EXPECT_EQ(std::string(f.setup.Dict("note")->GetString("T")), "C");
  EXPECT_EQ(std::string(f.setup.Dict("rev")->GetString("T")), "C");
  EXPECT_NE(
      Utf8(undo->GetUndoMenuText(f.setup.document.get())).find("Change Annotations Properties"),
      std::string::npos);
  // Both got one new modification date, which the Modified row shows.
  const std::string modified = ItemText(dialog, CReader_GeneralPropPage::kModifiedText);
  EXPECT_FALSE(modified.empty());
  EXPECT_NE(modified, "(not identical)");
  undo->Undo(f.setup.document.get());
  EXPECT_EQ(std::string(f.setup.Dict("note")->GetString("T")), "A");
  EXPECT_EQ(std::string(f.setup.Dict("rev")->GetString("T")), "B");
  EXPECT_FALSE(undo->CanUndo(f.setup.document.get()));
}

TEST(GeneralPage, SharedAuthorLeftUnchangedAddsNoStep) {
  PagesFixture f;
  auto* page = static_cast<CReader_GeneralPropPage*>(Page(f.setup.module, u"General"));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->CreateWindow(f.parent.m_hWnd), 1);
  f.setup.Select({"note"});
  page->Update();
  HWND dialog = page->GetWindow();
  EXPECT_EQ(ItemText(dialog, CReader_GeneralPropPage::kAuthorEdit), "Alice");
  EXPECT_NE(ItemText(dialog, CReader_GeneralPropPage::kModifiedText), "(not identical)");
  page->LeaveAuthor();
  EXPECT_FALSE(f.setup.Undo()->CanUndo(f.setup.document.get()));
  // The description is held nowhere: a typed one is an empty step.
  const int32_t changes = f.setup.document->GetChangeCount();
  ::SetDlgItemTextW(dialog, CReader_GeneralPropPage::kDescriptionEdit, u"words");
  page->LeaveDescription();
  EXPECT_GT(f.setup.document->GetChangeCount(), changes);
}

TEST(GeneralPage, MovingTheFocusOutOfTheAuthorEditApplies) {
  PagesFixture f;
  auto* page = static_cast<CReader_GeneralPropPage*>(Page(f.setup.module, u"General"));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->CreateWindow(f.parent.m_hWnd), 1);
  ::ShowWindow(page->GetWindow(), SW_SHOW);
  f.setup.Select({"note", "rev"});
  page->Update();
  HWND dialog = page->GetWindow();
  HWND author = ::GetDlgItem(dialog, CReader_GeneralPropPage::kAuthorEdit);
  ::SetFocus(author);
  ::SetWindowTextW(author, u"C");
  ::SetFocus(::GetDlgItem(dialog, CReader_GeneralPropPage::kSubjectEdit));
  f.ui.RunUntilIdle();
  EXPECT_EQ(std::string(f.setup.Dict("note")->GetString("T")), "C");
  EXPECT_EQ(std::string(f.setup.Dict("rev")->GetString("T")), "C");
  // Enter and Escape leave the page in place.
  ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(dialog));
  EXPECT_TRUE(::IsWindowVisible(dialog));
}

TEST(ReviewHistoryPage, ListsTheChainAndEmptiesForUngroupedSelections) {
  PagesFixture f;
  auto* page = static_cast<CReader_ReviewHistoryPropPage*>(Page(f.setup.module, u"History"));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->CreateWindow(f.parent.m_hWnd), 1);
  FwTreeCtrl* tree = page->GetTree();
  ASSERT_NE(tree, nullptr);
  HTREEITEM root = page->GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Utf8(tree->GetItemText(root)), "Review history");
  auto children = [&] {
    std::vector<std::string> lines;
    for (HTREEITEM item = tree->GetChildItem(root); item; item = tree->GetNextSiblingItem(item))
      lines.push_back(Utf8(tree->GetItemText(item)));
    return lines;
  };

  f.setup.Select({"rev"});
  page->Update();
  std::vector<std::string> lines = children();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Rita: Accepted, ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Rita: Completed, ", 0), 0u);
  EXPECT_TRUE(tree->GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(::IsWindowEnabled(tree->m_hWnd));

  f.setup.Select({"note"});
  page->Update();
  EXPECT_TRUE(children().empty());
  EXPECT_FALSE(::IsWindowEnabled(tree->m_hWnd));

  // The property box enables the page again before its next Update.
  f.setup.document->ClearAnnotSelection();
  f.setup.Select({"rev"});
  ::EnableWindow(tree->m_hWnd, TRUE);
  page->Update();
  EXPECT_EQ(children().size(), 3u);

  // A group head with its members counts as one.
  f.setup.document->ClearAnnotSelection();
  f.setup.Select({"g0", "g1", "g2"});
  page->Update();
  EXPECT_TRUE(children().empty());
  EXPECT_TRUE(::IsWindowEnabled(tree->m_hWnd));
}

}  // namespace comment_pages_test
}  // namespace undo_test
