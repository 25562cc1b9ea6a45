// The Bookmarks windows over parsed outlines: one document's outline in
// the panels of two frames, where an item deleted, put back or added
// through one frame's window shows so in the other's; and the undo of a
// move after the tree was filled again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/interactive/cpdf_bookmark.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
#include "tools/panels/bookmarks/creader_bookmarkundo.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

namespace bookmark_views_test {
namespace {

// Objects: 1 the catalog, 2 the pages, 3 the page, 4 the outline root, 5 to
// 7 the items a, b and c.
std::string ThreeItems() {
  return pdf_fuzz::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>",
      "<< /Title (a) /Parent 4 0 R /Next 6 0 R >>",
      "<< /Title (b) /Parent 4 0 R /Prev 5 0 R /Next 7 0 R >>",
      "<< /Title (c) /Parent 4 0 R /Prev 6 0 R >>",
  });
}

TEST(BookmarkViews, AnEditInOneFramesWindowShowsInTheOthers) {
  const std::string file = ThreeItems();
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const uint8_t*>(file.data()),
                              static_cast<KL_UINT32>(file.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  HWND parents[2] = {};
  for (HWND& parent : parents)
    parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 200, 600, nullptr, nullptr,
                               nullptr, nullptr);
  {
    CReader_BookmarkPanel panel(nullptr);
    CBMTreeView* windows[2] = {};
    for (int i = 0; i < 2; ++i) {
      auto* view =
          static_cast<CReader_BookmarkPanelView*>(panel.CreatePanelView(document, parents[i]));
      ASSERT_TRUE(view && view->GetView());
      windows[i] = view->GetView();
      windows[i]->Reload(0);
    }
    CBMTreeView* one = windows[0];
    CReader_BookmarkTreeCtrl* other = windows[1]->GetTree();
    CPDF_Dictionary* root = Reader_OutlineRoot(document);
    CPDF_Dictionary* a = root->GetDict("First");
    CPDF_Dictionary* b = a->GetDict("Next");
    CPDF_Dictionary* c = b->GetDict("Next");
    ASSERT_TRUE(other->HasItemForDict(b));

    // The Delete key's road and the undo of an add.
    ASSERT_EQ(one->DeleteItem(one->GetTree()->FindItemByDict(b), nullptr), 1);
    EXPECT_FALSE(other->HasItemForDict(b));
    // The undo of a delete.
    ASSERT_EQ(one->LinkItem(b, nullptr, a, c), 1);
    ASSERT_TRUE(other->HasItemForDict(b));
    EXPECT_EQ(other->GetNextSiblingItem(other->FindItemByDict(a)), other->FindItemByDict(b));
    // A move (a drag's, a paste's and their undo's road) shows there too.
    ASSERT_EQ(one->MoveDictTo(c, nullptr, nullptr), 1);
    EXPECT_EQ(other->GetRootItem(), other->FindItemByDict(c));
    EXPECT_EQ(other->GetNextSiblingItem(other->FindItemByDict(c)), other->FindItemByDict(a));
  }
  for (HWND parent : parents) ::DestroyWindow(parent);
}

std::string TitleOf(const CPDF_Dictionary* dict) {
  if (!dict) return "-";
  const CKL_ByteString text =
      CPDF_Bookmark(const_cast<CPDF_Dictionary*>(dict)).GetTitle().UTF8Encode();
  return static_cast<const char*>(text);
}

// A refill shows closed items with their children unread again: the undo
// of a move out of one, and its redo, read them instead of doing nothing.
TEST(BookmarkViews, AMoveIsUndoneAndRedoneAfterTheTreeWasFilledAgain) {
  const std::string file = pdf_fuzz::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      "<< /Type /Outlines /First 5 0 R /Last 8 0 R /Count 2 >>",
      "<< /Title (P) /Parent 4 0 R /Next 8 0 R /First 6 0 R /Last 7 0 R /Count -2 >>",
      "<< /Title (c1) /Parent 5 0 R /Next 7 0 R >>",
      "<< /Title (c2) /Parent 5 0 R /Prev 6 0 R >>",
      "<< /Title (Q) /Parent 4 0 R /Prev 5 0 R >>",
  });
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const uint8_t*>(file.data()),
                              static_cast<KL_UINT32>(file.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  HWND parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 200, 600, nullptr,
                                  nullptr, nullptr, nullptr);
  {
    CReader_BookmarkPanel panel(nullptr);
    auto* view = static_cast<CReader_BookmarkPanelView*>(panel.CreatePanelView(document, parent));
    ASSERT_TRUE(view && view->GetView());
    CBMTreeView* window = view->GetView();
    CReader_BookmarkTreeCtrl* tree = window->GetTree();
    window->Reload(0);
    CPDF_Dictionary* p = Reader_OutlineRoot(document)->GetDict("First");
    CPDF_Dictionary* q = p->GetDict("Next");
    CPDF_Dictionary* c1 = p->GetDict("First");
    CPDF_Dictionary* c2 = c1->GetDict("Next");
    tree->Expand(tree->FindItemByDict(p), TVE_EXPAND);
    ASSERT_EQ(window->MoveItem(tree->FindItemByDict(c2), nullptr, tree->FindItemByDict(q)), 1);
    auto* step = new CReader_BookmarkUndoItem(&panel, view, CReader_BookmarkUndoItem::kMoved, u"",
                                              c2, p, c1, nullptr);
    window->Reload(0);
    step->Undo();
    EXPECT_EQ(TitleOf(c2->GetDict("Parent")), "P");
    EXPECT_EQ(TitleOf(c1->GetDict("Next")), "c2");
    window->Reload(0);
    step->Redo();
    EXPECT_EQ(c2->GetDict("Parent"), Reader_OutlineRoot(document));
    EXPECT_EQ(TitleOf(q->GetDict("Next")), "c2");
    EXPECT_EQ(c1->GetDict("Next"), nullptr);
    step->Release();
  }
  ::DestroyWindow(parent);
}

// The same for the undo of a rename and of a delete of an item inside a
// closed item: they did nothing when the refill left its row unread.
TEST(BookmarkViews, ARenameAndADeleteAreUndoneAfterTheTreeWasFilledAgain) {
  const std::string file = pdf_fuzz::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>",
      "<< /Title (P) /Parent 4 0 R /First 6 0 R /Last 6 0 R /Count -2 >>",
      "<< /Title (A) /Parent 5 0 R /First 7 0 R /Last 7 0 R /Count 1 >>",
      "<< /Title (g) /Parent 6 0 R >>",
  });
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const uint8_t*>(file.data()),
                              static_cast<KL_UINT32>(file.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  HWND parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 200, 600, nullptr,
                                  nullptr, nullptr, nullptr);
  {
    CReader_BookmarkPanel panel(nullptr);
    auto* view = static_cast<CReader_BookmarkPanelView*>(panel.CreatePanelView(document, parent));
    ASSERT_TRUE(view && view->GetView());
    CBMTreeView* window = view->GetView();
    CReader_BookmarkTreeCtrl* tree = window->GetTree();
    CPDF_Dictionary* p = Reader_OutlineRoot(document)->GetDict("First");
    CPDF_Dictionary* a = p->GetDict("First");
    CPDF_Dictionary* g = a->GetDict("First");
    const auto opened = [&] {
      window->Reload(0);
      tree->Expand(tree->FindItemByDict(p), TVE_EXPAND);
    };

    opened();
    ASSERT_EQ(window->RenameItem(tree->FindItemByDict(a), u"renamed", nullptr), 1);
    auto* rename = new CReader_BookmarkUndoItem(
        &panel, view, CReader_BookmarkUndoItem::kTitleChanged, u"", a, nullptr, nullptr, nullptr);
    rename->SetTitles(u"renamed", u"A");
    window->Reload(0);
    rename->Undo();
    EXPECT_EQ(TitleOf(a), "A");
    rename->Release();

    opened();
    ASSERT_EQ(window->DeleteItem(tree->FindItemByDict(g), nullptr), 1);
    EXPECT_EQ(a->GetDict("First"), nullptr);
    auto* deletion = new CReader_BookmarkUndoItem(&panel, view, CReader_BookmarkUndoItem::kDeleted,
                                                  u"", g, a, nullptr, nullptr);
    deletion->SetOnlyChildParentCount(1);
    window->Reload(0);
    deletion->Undo();
    EXPECT_EQ(TitleOf(a->GetDict("First")), "g");
    EXPECT_EQ(a->GetInteger("Count"), 1);
    deletion->Release();
  }
  ::DestroyWindow(parent);
}

}  // namespace
}  // namespace bookmark_views_test
