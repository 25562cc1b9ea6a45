// The skinned look on a real frame: the combo box of a status bar framed
// by its hover and focus state, and a frame edge's dock bar joining the
// gradient of the toolbars docked on it (expectations from the test
// skin's pictures and colours).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_edit.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace chrome_skinlook_sites_test {
namespace {

using chrome_test::CellColor;
using chrome_test::kUnder;
using chrome_test::Surface;
using K = CReader_SkinKey;

constexpr UINT kBox = 1213, kEdit = 1300;

// A frame that handles the fields' commands, so that they stay enabled.
class SitesFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnField() {}
};
constexpr FwCmdEntry kSitesFrameCommands[] = {
    FwOnCommand<&SitesFrame::OnField>(kBox),
    FwOnCommand<&SitesFrame::OnField>(kEdit),
};
const FwCmdMap SitesFrame::kCommandMap{&KitFrameWnd::kCommandMap, kSitesFrameCommands};

class SkinLookSites : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    Reader_SetChromeHost(nullptr);
    skins = chrome_test::MakeSkinsFolder(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::filesystem::path folder = chrome_test::AddTestSkin(skins, "Blue_tv");
    // A vertical dock gradient, so that rows of one site show the join.
    chrome_test::WriteText(folder / "Blue_tv.xml",
                           "<DOCKBAR><IsDockBarHorz>0</IsDockBarHorz></DOCKBAR>" +
                               chrome_test::ReadText(folder / "Blue_tv.xml"));
    scope = std::make_unique<chrome_test::SkinScope>(skins);
    style = scope->Make();
    ASSERT_NE(style, nullptr);

    frame = new SitesFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Sites", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 640, 300}));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    app.m_pMainWnd = frame;
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    toolbar = new KitToolbar;
    toolbar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(
        toolbar->CreateEx(frame, 0x800, 0x50402800 | CBRS_GRIPPER, RECT{1, 1, 1, 1}, 0xE840));
    const UINT ids[] = {0xE100, 0xE101};
    ASSERT_TRUE(toolbar->SetButtons(ids, 2));
    frame->DockControlBar(toolbar);

    bar = new KitStatusBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame));
    auto* group = new KitRibbonButtonsGroup(2403);
    combo = new KitRibbonComboBox(kBox, 100);
    combo->AddItem(u"1/3");
    group->AddButton(combo);
    bar->AddElement(group, u"Navigation");
    edit = new KitRibbonEdit(kEdit, 60, u"abc");
    bar->AddExtendedElement(edit, u"Find");
    frame->RecalcLayout();
    bar->RecalcLayout();
    ui.RunUntilIdle();
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    scope.reset();
    KitToolbarImages::ReleaseShared();
  }
  // The middle of the left edge of an element, in the bar's client area.
  static POINT LeftEdge(const KitRibbonElement& element) {
    const RECT r = element.GetRect();
    return POINT{r.left, (r.top + r.bottom) / 2};
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  std::filesystem::path skins;
  std::unique_ptr<chrome_test::SkinScope> scope;
  CReaderStyle* style = nullptr;
  SitesFrame* frame = nullptr;
  KitToolbar* toolbar = nullptr;
  KitStatusBar* bar = nullptr;
  KitRibbonComboBox* combo = nullptr;
  KitRibbonEdit* edit = nullptr;
};

// A combo box under the mouse or with the caret gets a one-pixel outline
// in the skin's highlight border colour and nothing inside it; otherwise
// cell 1 of "StatusBar\Combox.png". A plain edit keeps the look's edit
// border.
TEST_F(SkinLookSites, ComboBoxBorderFollowsHoverAndFocus) {
  const COLORREF outline = style->Settings().Color(K::HighlightButtonBorder1);
  const RECT r = combo->GetRect();
  ASSERT_FALSE(IsRectEmpty(&r));
  const int width = r.right + 2, height = r.bottom + 2;
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  const struct {
    BOOL highlighted;
    bool outlined;
  } kCases[] = {{FALSE, false}, {TRUE, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.highlighted);
    combo->SetHighlighted(c.highlighted);
    Surface surface(width, height);
    style->OnDrawRibbonEditBorder(surface.dc(), combo);
    if (c.outlined) {
      EXPECT_EQ(surface.At(r.left, middle.y), outline);
      EXPECT_EQ(surface.At(r.right - 1, middle.y), outline);
      EXPECT_EQ(surface.At(middle.x, r.top), outline);
      EXPECT_EQ(surface.At(middle.x, middle.y), kUnder);
    } else {
      EXPECT_EQ(surface.At(middle.x, middle.y), CellColor("StatusBar/Combox.png", 22, 22, 1));
    }
  }
  combo->SetHighlighted(FALSE);

  // The plain edit: what the look's edit border draws.
  const RECT e = edit->GetRect();
  Surface ours(e.right + 2, e.bottom + 2), border(e.right + 2, e.bottom + 2);
  style->OnDrawRibbonEditBorder(ours.dc(), edit);
  style->OnDrawEditBorder(border.dc(), e, FALSE, FALSE, nullptr);
  for (const POINT p : {POINT{e.left, (e.top + e.bottom) / 2}, POINT{(e.left + e.right) / 2, e.top},
                        POINT{e.right - 1, e.bottom - 1}})
    EXPECT_EQ(ours.At(p.x, p.y), border.At(p.x, p.y)) << p.x << "," << p.y;
}

// The caret entering the field repaints the frame with the outline, and
// leaving it puts the skin's picture back.
TEST_F(SkinLookSites, FocusInTheComboFieldRepaintsItsOutline) {
  const COLORREF outline = style->Settings().Color(K::HighlightButtonBorder1);
  const POINT edge = LeftEdge(*combo);
  ASSERT_NE(combo->GetEditHwnd(), nullptr);
  EXPECT_NE(ui.Pixel(bar->m_hWnd, edge), outline);
  SetActiveWindow(frame->m_hWnd);
  ui.Click(bar->m_hWnd, POINT{(combo->GetRect().left + combo->GetRect().right) / 2 - 20, edge.y});
  ui.RunUntilIdle();
  ASSERT_TRUE(combo->HasFocus());
  EXPECT_EQ(ui.Pixel(bar->m_hWnd, edge), outline);
  SetFocus(edit->GetEditHwnd());
  ui.RunUntilIdle();
  EXPECT_NE(ui.Pixel(bar->m_hWnd, edge), outline);
}

// The top dock bar paints the dock gradient where no toolbar stands, and
// a toolbar on it takes the same rows of the gradient, so they join.
TEST_F(SkinLookSites, DockBarAndItsToolbarShareOneGradient) {
  HWND site = GetDlgItem(frame->m_hWnd, kKitDockBarTop);
  ASSERT_NE(site, nullptr);
  RECT site_rect{}, bar_rect{};
  GetWindowRect(site, &site_rect);
  GetWindowRect(toolbar->m_hWnd, &bar_rect);
  ASSERT_GT(site_rect.right - site_rect.left, bar_rect.right - bar_rect.left + 20);
  ASSERT_GT(site_rect.bottom - site_rect.top, 10);
  const CReader_SkinSettings& s = style->Settings();
  ASSERT_EQ(s.Int(K::IsDockBarHorz), 0);
  // The empty part of the site: the gradient's start colour on its top
  // row, running down (over the height plus 10) towards the end colour.
  const LONG empty_x = site_rect.right - site_rect.left - 5;
  EXPECT_EQ(ui.Pixel(site, POINT{empty_x, 0}), s.Color(K::DockBar1));
  EXPECT_NE(ui.Pixel(site, POINT{empty_x, 0}), GetSysColor(COLOR_BTNFACE));
  // The toolbar's background, right of its buttons, matches the site's
  // row at the same height.
  const LONG inside_x = bar_rect.right - bar_rect.left - 2;
  for (LONG y :
       {LONG{1}, (bar_rect.bottom - bar_rect.top) / 2, bar_rect.bottom - bar_rect.top - 2}) {
    const LONG site_y = bar_rect.top - site_rect.top + y;
    EXPECT_EQ(ui.Pixel(toolbar->m_hWnd, POINT{inside_x, y}), ui.Pixel(site, POINT{empty_x, site_y}))
        << y;
  }
}

}  // namespace
}  // namespace chrome_skinlook_sites_test
