// The dock layout making and arranging its own panes: panes for panels
// (with their icons in the image list), named panes that come first,
// docking everything into one group, gathering scattered panes back into
// the left group, showing and hiding one pane or all of them, and
// collapsing the left groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/kit/kit_image_list.h"
#include "platform/kit/kit_tabbed_pane.h"

namespace chrome_docking_panels_test {
namespace {

constexpr const char* kNames[] = {"Bookmarks", "Pages", "Layers", "Attachments", "Comments"};

using chrome_docking_test::WidthOf;

class LayoutPanesTest : public chrome_docking_test::DockLayoutTest {
 protected:
  // count panes made and configured the way a document frame does it.
  void Make(CReader_DockLayout& layout, int count) {
    for (int i = 0; i < count; ++i) {
      const CKL_WideString caption = CKL_WideString::FromLocal(kNames[i]);
      CKL_DockingControlBar* pane = layout.AddBar(frame, caption);
      ASSERT_NE(pane, nullptr);
      CReader_PanelDesc desc;
      desc.title = caption;
      desc.caption = caption;
      desc.name = kNames[i];
      ASSERT_EQ(layout.ConfigureBar(desc, i), 1);
    }
  }
  std::vector<std::string> Order(const CReader_DockLayout& layout) {
    std::vector<std::string> names;
    for (int i = 0; i < layout.GetBarCount(); ++i) names.push_back(layout.GetNameAt(i));
    return names;
  }
};

TEST_F(LayoutPanesTest, ConfiguredPanesCarryTheirPanelIconAndBottomGroup) {
  CReader_DockLayout layout(frame->m_hWnd);
  CKL_DockingControlBar* pane = layout.AddBar(frame, u"Bookmarks");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetDlgCtrlID(), static_cast<int>(kReaderPanelPaneId));
  EXPECT_EQ(pane->GetEnabledAlignment(), layout.GetDockingAlignment());

  FwWnd panel;
  ASSERT_TRUE(panel.CreateEx(0, FwDefaultWindowClass(), u"", WS_CHILD, RECT{0, 0, 10, 10},
                             pane->m_hWnd, 4711));
  CKL_Bitmap icon;
  ASSERT_TRUE(icon.Create(24, 24, KL_DIB_Argb));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) icon.SetPixel(x, y, 0x80FF0000);  // half-transparent red
  CReader_PanelDesc desc;
  desc.panelWindow = panel.m_hWnd;
  desc.title = u"Marks";
  desc.caption = u"Bookmarks";
  desc.name = "Bookmarks";
  desc.icon = &icon;
  desc.bottomGroup = 1;
  EXPECT_EQ(layout.ConfigureBar(desc, 1), 0);  // no pane there
  ASSERT_EQ(layout.ConfigureBar(desc, 0), 1);

  EXPECT_EQ(layout.FindBar("Bookmarks"), pane);
  EXPECT_EQ(pane->GetPanelInfo()->panelWindow, panel.m_hWnd);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pane->GetPanelInfo()->title)), u"Marks");
  EXPECT_EQ(pane->GetDlgCtrlID(), 4711);  // the panel window's id
  EXPECT_TRUE(pane->IsBottomGroup());
  ASSERT_EQ(pane->m_nImageIndex, 0);
  KitImageList* images = layout.GetImageList();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetCount(), 1);
  EXPECT_EQ(images->GetImageSize().cx, 24);
  EXPECT_EQ(images->GetTransparentColor(), kReaderPanelIconTransparent);
  // The straight pixels were premultiplied: red 255 at alpha 128 is 128.
  const auto* bits = static_cast<const uint8_t*>(nullptr);
  DIBSECTION ds{};
  ASSERT_GE(GetObjectW(images->GetBitmap(), sizeof(ds), &ds), static_cast<int>(sizeof(BITMAP)));
  bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits[3], 0x80);
  EXPECT_EQ(bits[2], 0x80);

  // A second icon goes to the next cell.
  EXPECT_EQ(layout.AddIcon(&icon), 1);
  EXPECT_EQ(images->GetCount(), 2);
  EXPECT_EQ(layout.AddIcon(nullptr), -1);
}

TEST_F(LayoutPanesTest, PanesTakenByAnotherLayoutKeepTheirIcons) {
  CKL_Bitmap icon;
  ASSERT_TRUE(icon.Create(24, 24, KL_DIB_Argb));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) icon.SetPixel(x, y, 0xFF00FF00);
  CReader_DockLayout child(frame->m_hWnd), in_place(frame->m_hWnd);
  Make(child, 1);
  Make(in_place, 1);
  CReader_PanelDesc desc;
  desc.name = "Bookmarks";
  desc.icon = &icon;
  ASSERT_EQ(child.ConfigureBar(desc, 0), 1);
  desc.name = "Other";
  ASSERT_EQ(in_place.ConfigureBar(desc, 0), 1);
  auto* moved = FwDynamicDowncast<CKL_DockingControlBar>(child.GetBarAt(0));
  ASSERT_EQ(moved->m_nImageIndex, 0);

  in_place.TakeBarsFrom(child);
  EXPECT_EQ(child.GetBarCount(), 0);
  EXPECT_TRUE(child.GetImageList()->IsEmpty());
  ASSERT_EQ(in_place.GetBarCount(), 2);
  EXPECT_EQ(in_place.GetBarAt(1), moved);
  EXPECT_EQ(moved->m_nImageIndex, 1);  // after the taker's own icon
  EXPECT_EQ(in_place.GetImageList()->GetCount(), 2);
}

// A panel window that counts the sizes it is given.
class SizedPanel : public FwWnd {
 public:
  void OnSize(UINT type, int cx, int cy) override {
    ++sizes;
    FwWnd::OnSize(type, cx, cy);
  }
  int sizes = 0;
};

// A pane sized while hidden leaves its panel alone until it is shown; the
// panel then fills the pane as it would have. A shown pane places its panel
// at each size.
TEST_F(LayoutPanesTest, AHiddenPanePlacesItsPanelWhenItIsShown) {
  CReader_DockLayout layout(frame->m_hWnd);
  CKL_DockingControlBar* pane = layout.AddBar(frame, u"Bookmarks");
  ASSERT_NE(pane, nullptr);
  SizedPanel panel;
  ASSERT_TRUE(panel.CreateEx(0, FwDefaultWindowClass(), u"", WS_CHILD | WS_VISIBLE,
                             RECT{0, 0, 10, 10}, pane->m_hWnd, 4711));
  CReader_PanelDesc desc;
  desc.panelWindow = panel.m_hWnd;
  desc.name = "Bookmarks";
  ASSERT_EQ(layout.ConfigureBar(desc, 0), 1);
  auto fills_pane = [&] {
    RECT client{}, placed{};
    pane->GetClientRect(&client);
    ::GetWindowRect(panel.m_hWnd, &placed);
    MapWindowPoints(nullptr, pane->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    return placed.left == client.left && placed.top == client.top && placed.right == client.right &&
           placed.bottom == client.bottom;
  };
  const UINT quiet = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;

  pane->ShowWindow(SW_SHOW);
  pane->SetWindowPos(nullptr, 0, 0, 150, 260, quiet);
  EXPECT_TRUE(fills_pane()) << "shown: placed at once";

  pane->ShowWindow(SW_HIDE);
  const int before = panel.sizes;
  pane->SetWindowPos(nullptr, 0, 0, 180, 300, quiet);
  pane->SetWindowPos(nullptr, 0, 0, 200, 320, quiet);
  EXPECT_EQ(panel.sizes, before) << "hidden: no layout of the panel";

  pane->ShowWindow(SW_SHOW);
  EXPECT_TRUE(fills_pane()) << "placed when shown";
  EXPECT_EQ(panel.sizes, before + 1);

  // Shown again by a move that also shows it, at a new size.
  pane->ShowWindow(SW_HIDE);
  pane->SetWindowPos(nullptr, 0, 0, 220, 330, quiet);
  pane->SetWindowPos(nullptr, 0, 0, 230, 340, quiet | SWP_SHOWWINDOW);
  EXPECT_TRUE(fills_pane());
  panel.DestroyWindow();
}

// Icons added in a batch get the cells and pixels they get one at a time;
// the list is built once, when the batch ends.
TEST_F(LayoutPanesTest, IconsAddedInABatchMatchIconsAddedOneAtATime) {
  const uint32_t colours[] = {0xFFFF0000, 0x80FF00FF, 0xFF0000FF};
  CKL_Bitmap icons[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(icons[i].Create(24, 24, KL_DIB_Argb));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) icons[i].SetPixel(x, y, colours[i]);
  }
  auto pixels = [](KitImageList* images) {
    DIBSECTION ds{};
    std::vector<uint8_t> out;
    if (GetObjectW(images->GetBitmap(), sizeof(ds), &ds) < static_cast<int>(sizeof(BITMAP)))
      return out;
    const auto* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    out.assign(bits, bits + static_cast<size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight);
    return out;
  };
  CReader_DockLayout single(frame->m_hWnd), batched(frame->m_hWnd);
  Make(single, 3);
  Make(batched, 3);
  CReader_PanelDesc desc;
  for (int i = 0; i < 3; ++i) {
    desc.name = ("Panel" + std::to_string(i)).c_str();
    desc.icon = &icons[i];
    ASSERT_EQ(single.ConfigureBar(desc, i), 1);
  }
  batched.BeginIconBatch();
  for (int i = 0; i < 3; ++i) {
    desc.name = ("Panel" + std::to_string(i)).c_str();
    desc.icon = &icons[i];
    ASSERT_EQ(batched.ConfigureBar(desc, i), 1);
  }
  EXPECT_TRUE(batched.GetImageList()->IsEmpty()) << "nothing built before the batch ends";
  batched.EndIconBatch();
  ASSERT_EQ(batched.GetImageList()->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* one = FwDynamicDowncast<CKL_DockingControlBar>(single.GetBarAt(i));
    auto* many = FwDynamicDowncast<CKL_DockingControlBar>(batched.GetBarAt(i));
    ASSERT_TRUE(one && many);
    EXPECT_EQ(many->m_nImageIndex, one->m_nImageIndex);
    EXPECT_EQ(many->m_nImageIndex, i);
  }
  EXPECT_EQ(pixels(batched.GetImageList()), pixels(single.GetImageList()));
  EXPECT_EQ(batched.GetImageList()->GetTransparentColor(),
            single.GetImageList()->GetTransparentColor());
  // After the batch, icons are built in at once again.
  EXPECT_EQ(batched.AddIcon(&icons[0]), 3);
  EXPECT_EQ(batched.GetImageList()->GetCount(), 4);
}

TEST_F(LayoutPanesTest, NamedPanesComeFirstAndAreMadeOnce) {
  CReader_DockLayout layout(frame->m_hWnd);
  Make(layout, 2);
  HWND named = layout.AddPanel(u"Named", u"Named caption", "Named", nullptr);
  ASSERT_NE(named, nullptr);
  HWND area = layout.GetPanelWindow("Area");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(Order(layout), (std::vector<std::string>{"Area", "Named", "Bookmarks", "Pages"}));
  EXPECT_EQ(layout.AddPanel(u"Again", u"Again", "Named", nullptr), named);
  EXPECT_EQ(layout.GetPanelWindow("Named"), named);
  EXPECT_EQ(layout.GetPanelWindow("Bookmarks"), layout.FindBar("Bookmarks")->m_hWnd);
  EXPECT_EQ(layout.GetBarCount(), 4);

  auto* added = FwDynamicDowncast<CKL_DockingControlBar>(layout.FindBar("Named"));
  auto* plain = FwDynamicDowncast<CKL_DockingControlBar>(layout.FindBar("Area"));
  ASSERT_NE(added, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(added->GetDlgCtrlID(), 0);  // no panel window: SetPanel gives 0
  EXPECT_EQ(added->GetEnabledAlignment(), layout.GetDockingAlignment());
  EXPECT_EQ(added->GetPanelInfo()->panelWindow, nullptr);
  EXPECT_EQ(plain->GetPanelInfo()->tabLocation, layout.GetTabLocation());

  CReader_DockLayout frameless(nullptr);
  EXPECT_EQ(frameless.GetPanelWindow("Area"), nullptr);
  EXPECT_EQ(frameless.AddPanel(u"T", u"C", "Area", nullptr), nullptr);
  EXPECT_EQ(frameless.GetBarCount(), 0);
}

TEST_F(LayoutPanesTest, DockAllMakesOneCollapsedGroupOnTheLeft) {
  CReader_DockLayout layout(frame->m_hWnd);
  Make(layout, 4);
  // Scatter them first: two on the right in a group, one floating.
  KitDockingPane* pages = layout.FindBar("Pages");
  KitDockingPane* layers = layout.FindBar("Layers");
  ASSERT_TRUE(pages->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_NE(layers->AttachToTabWnd(pages), nullptr);
  ASSERT_TRUE(layout.FindBar("Attachments")->FloatControlBar(RECT{300, 200, 500, 400}));
  layout.DockAll();
  ui.RunUntilIdle();
  KitTabbedPane* group = layout.GetBarAt(0)->GetParentTabbedPane();
  ASSERT_NE(group, nullptr);
  for (int i = 0; i < layout.GetBarCount(); ++i) {
    EXPECT_EQ(layout.GetBarAt(i)->GetParentTabbedPane(), group) << layout.GetNameAt(i);
    EXPECT_TRUE(layout.GetBarAt(i)->m_bPlaced);
  }
  EXPECT_TRUE(group->IsDocked());
  EXPECT_EQ(group->GetCurrentAlignment() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_TRUE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), kReaderStripWidth);
  EXPECT_EQ(layout.IsApplied(), 1);
  EXPECT_EQ(layout.IsAnyFloating(), 0);
}

TEST_F(LayoutPanesTest, GatherPanelsCollectsVisiblePanesIntoTheLeftGroup) {
  CReader_DockLayout layout(frame->m_hWnd);
  Make(layout, 5);
  layout.ApplyLayout(frame->m_hWnd, 0);
  ui.RunUntilIdle();
  KitTabbedPane* left = layout.FindDockedGroup(CBRS_ALIGN_LEFT);
  ASSERT_NE(left, nullptr);
  // Comments floats alone, Attachments docks at the top, Layers is hidden.
  KitDockingPane* comments = layout.FindBar("Comments");
  KitDockingPane* attachments = layout.FindBar("Attachments");
  KitDockingPane* layers = layout.FindBar("Layers");
  ASSERT_TRUE(comments->FloatControlBar(RECT{300, 200, 500, 400}));
  ASSERT_TRUE(attachments->DockToFrameWindow(CBRS_ALIGN_TOP));
  ASSERT_TRUE(layers->FloatControlBar(RECT{520, 200, 700, 400}));
  layers->ShowControlBar(FALSE, FALSE, FALSE);
  ui.RunUntilIdle();
  ASSERT_EQ(layout.IsAnyFloating(), 1);

  layout.GatherPanels();
  ui.RunUntilIdle();
  EXPECT_EQ(comments->GetParentTabbedPane(), left);
  EXPECT_EQ(attachments->GetParentTabbedPane(), left);
  EXPECT_NE(layers->GetParentTabbedPane(), left);  // hidden: left alone
  EXPECT_TRUE(left->IsCollapsed());
  EXPECT_TRUE(left->IsWindowVisible());
  EXPECT_EQ(WidthOf(left), kReaderStripWidth);
}

TEST_F(LayoutPanesTest, GatherPanelsWithoutALeftGroupDocksTheFirstPane) {
  CReader_DockLayout layout(frame->m_hWnd);
  Make(layout, 3);
  EXPECT_EQ(layout.FindDockedGroup(CBRS_ALIGN_LEFT), nullptr);
  ASSERT_TRUE(layout.GetBarAt(1)->FloatControlBar(RECT{300, 200, 500, 400}));
  ASSERT_TRUE(layout.GetBarAt(2)->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  layout.GatherPanels();
  ui.RunUntilIdle();
  KitTabbedPane* left = layout.FindDockedGroup(CBRS_ALIGN_LEFT);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(layout.GetBarAt(0)->GetParentTabbedPane(), left);
  EXPECT_EQ(layout.GetBarAt(1)->GetParentTabbedPane(), left);
  EXPECT_EQ(layout.GetBarAt(2)->GetParentTabbedPane(), left);
  EXPECT_TRUE(left->IsCollapsed());
}

TEST_F(LayoutPanesTest, ShowPanelAndShowAll) {
  CReader_DockLayout layout(frame->m_hWnd);
  Make(layout, 3);
  layout.ApplyLayout(frame->m_hWnd, 0);
  ui.RunUntilIdle();
  auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(layout.GetBarAt(0)->GetParentTabbedPane());
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->IsCollapsed());

  layout.ShowPanel("Missing", 1);  // nothing
  EXPECT_TRUE(group->IsCollapsed());
  layout.ShowPanel("Pages", 1);
  ui.RunUntilIdle();
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), kReaderDefaultLeftWidth);
  EXPECT_EQ(layout.IsPanelHidden("Pages"), 0);
  layout.ShowPanel("Pages", 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(group->IsCollapsed());
  EXPECT_EQ(layout.IsPanelHidden("Pages"), 1);

  layout.ShowAll(0);
  ui.RunUntilIdle();
  EXPECT_FALSE(group->IsWindowVisible());
  EXPECT_EQ(layout.AreAllHidden(), 1);
  layout.ShowAll(1);
  ui.RunUntilIdle();
  EXPECT_TRUE(group->IsWindowVisible());
  EXPECT_EQ(layout.AreAllHidden(), 0);
}

TEST_F(LayoutPanesTest, CollapsePanelsHidesFloatingGroupsAndCollapsesLeftOnes) {
  CReader_DockLayout layout(frame->m_hWnd);
  Make(layout, 4);
  layout.ApplyLayout(frame->m_hWnd, 0);
  ui.RunUntilIdle();
  auto* left = FwDynamicDowncast<CKL_TabbedControlBar>(layout.GetBarAt(0)->GetParentTabbedPane());
  ASSERT_NE(left, nullptr);
  ASSERT_EQ(left->Expand(nullptr, 0), 1);
  // Layers and Attachments float together in a group, saved as floating.
  auto* layers = FwDynamicDowncast<CKL_DockingControlBar>(layout.FindBar("Layers"));
  auto* attachments = FwDynamicDowncast<CKL_DockingControlBar>(layout.FindBar("Attachments"));
  ASSERT_TRUE(layers->FloatControlBar(RECT{300, 200, 500, 400}));
  KitTabbedPane* floating = attachments->AttachToTabWnd(layers);
  ASSERT_NE(floating, nullptr);
  layers->m_bRecentFloating = TRUE;
  ui.RunUntilIdle();
  ASSERT_TRUE(floating->IsWindowVisible());
  ASSERT_FALSE(left->IsCollapsed());

  layout.CollapsePanels();
  ui.RunUntilIdle();
  EXPECT_TRUE(left->IsCollapsed());
  EXPECT_FALSE(floating->IsWindowVisible());
}

}  // namespace
}  // namespace chrome_docking_panels_test
