// The Customize Tools frame and its toolbar page over test toolbars: the
// tab order, the arrow keys between tabs, the toolbar tree's check rules
// and check-box hit area, and OK showing and hiding what the tree says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/look/ckl_subclasswnd.h"
#include "app/chrome/look/creader_themes.h"
#include "app/chrome/tests/chrome_fake_toolbarmodel.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/ccustomizetooldlg.h"
#include "dialogs/creader_dlgcustomizetools.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace customizetools_dialog_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class CustomizeToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    parent_.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 500}, nullptr, 0);
    model_.tabbed = 0;
    Add("Basic", {2220, 57601, 0, 2219}, {"Hand", "Open", "", "FullScreen"});
    Add("Zoom", {2300, 3001}, {"GoBack", "Z1"});
    Add("Empty", {0, 0}, {"", ""});
    Add("Favorite", {57601}, {"Open"});
    ShowBar("Zoom", false);
  }
  void TearDown() override {
    if (page_) page_->DestroyWindow();
    page_.reset();
    parent_.DestroyWindow();
    KitToolbarImages::ReleaseShared();
  }
  void Add(const std::string& name, const std::vector<UINT>& commands,
           const std::vector<std::string>& names) {
    chrome_fake::Toolbar* toolbar = model_.AddToolbar(name, &parent_, commands, names);
    ASSERT_NE(toolbar, nullptr);
    toolbar->title = std::u16string(name.begin(), name.end());
    for (auto& button : toolbar->buttons)
      button->label = std::u16string(button->name.begin(), button->name.end());
  }
  void ShowBar(const std::string& name, bool show) {
    model_.ShowToolbar(chrome_fake::FakeToolbarModel::Handle(model_.Find(name)), show, false);
    ui.RunUntilIdle();
  }
  bool BarShown(const std::string& name) {
    KitToolbar* bar = model_.Find(name)->host->GetWindow();
    return bar && ::IsWindowVisible(bar->m_hWnd);
  }
  void OpenPage() {
    page_ = std::make_unique<CCustomizeToolDlg>(&model_);
    ASSERT_TRUE(page_->Create(CCustomizeToolDlg::kTemplateId, &parent_));
    ui.RunUntilIdle();
  }
  CReader_ToolCheckTree& Tree() { return page_->GetTree(); }
  HTREEITEM Item(const std::string& toolbar, const std::string& button = "") {
    for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextSiblingItem(item)) {
      if (Narrow(std::u16string(Tree().GetItemText(item))) != toolbar) continue;
      if (button.empty()) return item;
      for (HTREEITEM child = Tree().GetChildItem(item); child;
           child = Tree().GetNextSiblingItem(child))
        if (Narrow(std::u16string(Tree().GetItemText(child))) == button) return child;
    }
    return nullptr;
  }
  // What a click on the item's check box does.
  void Toggle(HTREEITEM item) {
    ASSERT_NE(item, nullptr);
    Tree().SetCheck(item, !Tree().GetCheck(item));
    Tree().OnCheckChanged(item);
  }
  // The page itself is hidden until its tab shows it.
  bool NoteShown() {
    HWND note = ::GetDlgItem(page_->m_hWnd, CCustomizeToolDlg::kTabbedNote);
    return (::GetWindowLongW(note, GWL_STYLE) & WS_VISIBLE) != 0;
  }
  bool Checked(HTREEITEM item) { return Tree().GetCheck(item) != FALSE; }

  UiSession ui;
  plat::test::TestApp app;
  chrome_fake::FakeToolbarModel model_;
  FwWnd parent_;
  std::unique_ptr<CCustomizeToolDlg> page_;
};

TEST_F(CustomizeToolsTest, TreeListsToolbarsSortedWithTheirButtons) {
  OpenPage();
  std::vector<std::string> tops;
  for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextSiblingItem(item))
    tops.push_back(Narrow(std::u16string(Tree().GetItemText(item))));
  EXPECT_EQ(tops, (std::vector<std::string>{"Basic", "Empty", "Zoom"})) << "no Favorite";
  EXPECT_FALSE(Tree().ItemHasChildren(Item("Empty"))) << "separators only";
  EXPECT_TRUE(Checked(Item("Basic", "Open")));
  EXPECT_FALSE(Checked(Item("Zoom"))) << "hidden toolbar";
  EXPECT_FALSE(Checked(Item("Zoom", "GoBack")));
  EXPECT_FALSE(NoteShown());
}

// An opaque 16 x 16 picture of one colour, premultiplied 32-bit.
HBITMAP SolidPicture(COLORREF color) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 16 * 16; ++i)
    pixels[i] = 0xFF000000u | (uint32_t{GetRValue(color)} << 16) |
                (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
  return bitmap;
}

// The middle pixel of the tree's picture for an item.
COLORREF ItemPicture(CReader_ToolCheckTree& tree, HTREEITEM item) {
  TVITEMW data{};
  data.mask = TVIF_IMAGE | TVIF_HANDLE;
  data.hItem = item;
  ::SendMessageW(tree.m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  auto list =
      reinterpret_cast<HIMAGELIST>(::SendMessageW(tree.m_hWnd, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(dc, target);
  const RECT all{0, 0, 16, 16};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  DeleteObject(white);
  ImageList_Draw(list, data.iImage, dc, 0, 0, ILD_NORMAL);
  const COLORREF middle = GetPixel(dc, 8, 8);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return middle;
}

// A button with a picture on its toolbar shows that picture in the tree;
// one without shows the default icon.
TEST_F(CustomizeToolsTest, ButtonsShowTheirToolbarPictures) {
  KitToolbar* bar = model_.Find("Basic")->host->GetWindow();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetImages(), nullptr);
  HBITMAP red = SolidPicture(RGB(255, 0, 0));
  const int index = bar->GetImages()->AddImage(red);
  DeleteObject(red);
  ASSERT_GE(index, 0);
  model_.Find("Basic")->buttons[0]->image = index;  // Hand
  OpenPage();
  EXPECT_EQ(ItemPicture(Tree(), Item("Basic", "Hand")), RGB(255, 0, 0));
  EXPECT_NE(ItemPicture(Tree(), Item("Basic", "Open")), RGB(255, 0, 0));
  EXPECT_EQ(ItemPicture(Tree(), Item("Basic", "Open")), ItemPicture(Tree(), Item("Basic")))
      << "the default icon, as the toolbar's own";
}

TEST_F(CustomizeToolsTest, CheckRulesAndOkShowAndHide) {
  OpenPage();
  // Unchecking one button of Basic hides that button on OK.
  Toggle(Item("Basic", "Open"));
  // Checking one button of the hidden Zoom shows Zoom with only it.
  Toggle(Item("Zoom", "Z1"));
  EXPECT_TRUE(Checked(Item("Zoom")));
  page_->Apply();
  ui.RunUntilIdle();
  EXPECT_EQ(model_.Describe("Basic"),
            (std::vector<std::string>{"Hand", "(Open)", "-", "FullScreen"}));
  EXPECT_TRUE(BarShown("Zoom"));
  EXPECT_EQ(model_.Describe("Zoom"), (std::vector<std::string>{"(GoBack)", "Z1"}));
}

TEST_F(CustomizeToolsTest, TheLastCheckedButtonTakesItsToolbarAlong) {
  OpenPage();
  Toggle(Item("Basic", "Hand"));
  Toggle(Item("Basic", "Open"));
  EXPECT_TRUE(Checked(Item("Basic")));
  Toggle(Item("Basic", "FullScreen"));
  EXPECT_FALSE(Checked(Item("Basic")));
  // Checking the toolbar again restores the checks from the toolbar as
  // shown on screen.
  Toggle(Item("Basic"));
  EXPECT_TRUE(Checked(Item("Basic", "Hand")));
  EXPECT_TRUE(Checked(Item("Basic", "FullScreen")));
  Toggle(Item("Basic"));
  EXPECT_FALSE(Checked(Item("Basic", "Hand"))) << "unchecking a toolbar unchecks its buttons";
  page_->Apply();
  ui.RunUntilIdle();
  EXPECT_FALSE(BarShown("Basic"));
}

TEST_F(CustomizeToolsTest, CheckBoxHitAreaLiesLeftOfTheIcon) {
  OpenPage();
  HTREEITEM item = Item("Basic", "Open");
  RECT text{};
  ASSERT_TRUE(Tree().GetItemRect(item, &text, TRUE));
  const int h = text.bottom - text.top;
  const int mid = (text.top + text.bottom) / 2;
  const struct {
    int x;
    bool hit;
  } cases[] = {{text.left - h - 16 - 3, true},
               {text.left - 16, true},
               {text.left - 16 + 1, false},
               {text.left - h - 16 - 4, false},
               {text.left + 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x - text.left);
    EXPECT_EQ(Tree().HitCheckBox(item, POINT{c.x, mid}), c.hit);
  }
  EXPECT_FALSE(Tree().HitCheckBox(item, POINT{text.left - 16, text.bottom}));
}

TEST_F(CustomizeToolsTest, TabbedModeDisablesTheTreeAndOkChangesNothing) {
  model_.tabbed = 1;
  OpenPage();
  EXPECT_FALSE(::IsWindowEnabled(Tree().m_hWnd));
  EXPECT_TRUE(NoteShown());
  EXPECT_TRUE(Checked(Item("Zoom"))) << "the tabbed mode's toolbars";
  EXPECT_FALSE(Checked(Item("Empty")));
  page_->Apply();
  ui.RunUntilIdle();
  EXPECT_FALSE(BarShown("Zoom"));
  EXPECT_TRUE(BarShown("Basic"));
}

TEST_F(CustomizeToolsTest, FrameTabsAndArrowKeys) {
  std::vector<std::string> names;
  std::vector<int> pages;
  std::string caption;
  ui.OnModal(FromTemplate(CReader_DlgCustomizeTools::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND tabs = ::GetDlgItem(dialog, CReader_DlgCustomizeTools::kTabs);
    const int count = static_cast<int>(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[64] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = 64;
      ::SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      names.push_back(Narrow(text));
    }
    char16_t title[64] = {};
    ::GetWindowTextW(dialog, title, 64);
    caption = Narrow(title);
    ::SetFocus(tabs);
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT};
    for (UINT key : keys) {
      s.Key(key);
      pages.push_back(static_cast<int>(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0)));
    }
    plat::test::EndWith(IDCANCEL)(s, dialog);
  });
  CReader_CustomizeToolsContext context;
  context.toolbars = &model_;
  CReader_DlgCustomizeTools dialog(context);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(caption, "Customize Tools");
  EXPECT_EQ(names, (std::vector<std::string>{"Toolbar Setting", "KeyBoard", "Favorite Toolbar"}));
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 2, 1}));
}

// The pages' themes (which the program's UI manager hooks into every page)
// leave with the pages' windows when the dialog closes; pages freed while
// their windows waited for the dialog's took their themes nowhere.
TEST_F(CustomizeToolsTest, ThePagesThemesGoWithTheDialog) {
  const size_t before = CKL_SubClassWnd::GetHookedWindowCount();
  size_t themed = 0;
  ui.OnModal(FromTemplate(CReader_DlgCustomizeTools::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND tabs = ::GetDlgItem(dialog, CReader_DlgCustomizeTools::kTabs);
    for (HWND page = ::GetWindow(tabs, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT)) {
      Reader_ApplyWindowTheme(page);
      ++themed;
    }
    plat::test::EndWith(IDCANCEL)(s, dialog);
  });
  CReader_CustomizeToolsContext context;
  context.toolbars = &model_;
  CReader_DlgCustomizeTools dialog(context);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(themed, 3u);
  EXPECT_EQ(CKL_SubClassWnd::GetHookedWindowCount(), before);
}

}  // namespace
}  // namespace customizetools_dialog_test
