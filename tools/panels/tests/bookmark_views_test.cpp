// One document's outline in the Bookmarks panels of two frames: an item
// deleted, put back or added through one frame's window shows so in the
// other's, where the other kept the deleted item and took edits on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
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
  }
  for (HWND parent : parents) ::DestroyWindow(parent);
}

}  // namespace
}  // namespace bookmark_views_test
