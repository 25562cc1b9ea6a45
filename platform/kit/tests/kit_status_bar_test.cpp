// The ribbon-style status bar: layout of its two areas (size box, the
// extended elements from the right, the main ones from the left, what
// does not fit, separators, the information text), commands from clicks
// on buttons, the pane's menu and slider drags, idle updates, the
// customisation menu only through its virtual, copies of elements, and
// the pixels of the plain look.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/testing/framework_session.h"

namespace kit_status_bar_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

constexpr UINT kGroup = 2403, kFirst = 2213, kPrevious = 2214, kZoomPane = 63578, kSlider = 63577,
               kZoom100 = 2251, kZoom50 = 2252;

class StatusFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnAny() {}
};
constexpr FwCmdEntry kFrameCommands[] = {
    FwOnCommand<&StatusFrame::OnAny>(kFirst),
    FwOnCommand<&StatusFrame::OnAny>(kSlider),
    FwOnCommand<&StatusFrame::OnAny>(kZoom100),
    FwOnCommand<&StatusFrame::OnAny>(kZoom50),
};
const FwCmdMap StatusFrame::kCommandMap{&KitFrameWnd::kCommandMap, kFrameCommands};

// A button class of the program's that copies must keep.
class ProgramButton : public KitRibbonButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using KitRibbonButton::KitRibbonButton;
};
const FwRuntimeClass ProgramButton::kClass =
    FwRuntimeClassOf<ProgramButton, KitRibbonButton>("ProgramButton");

// A bar whose right click goes to the default procedure only.
class QuietStatusBar : public KitStatusBar {
 public:
  void OnRButtonUp(UINT, POINT) override { Default(); }
};

HBITMAP Strip(int count) {
  std::vector<uint32_t> pixels(static_cast<size_t>(count) * 16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16 * count; ++x)
      pixels[y * 16 * count + x] = (x / 16) % 2 ? 0xFF2060C0u : 0xFFC06020u;
  return CreateBitmap(16 * count, 16, 1, 32, pixels.data());
}

class KitStatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    frame = new StatusFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Status", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 640, 300}));
    app.m_pMainWnd = frame;
  }
  void TearDown() override {
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  // The main frame's bar: a navigation group on the left; the zoom pane
  // with its menu and the zoom slider on the right.
  void Fill(KitStatusBar* bar) {
    auto images = std::make_shared<KitToolbarImages>(SIZE{16, 16});
    HBITMAP strip = Strip(2);
    images->AddImage(strip);
    DeleteObject(strip);
    auto* group = new KitRibbonButtonsGroup(kGroup);
    group->SetImages(images);
    group->AddButton(new ProgramButton(kFirst, nullptr, 0));
    group->AddButton(new KitRibbonButton(kPrevious, nullptr, 1));
    group->AddButton(new KitRibbonSeparator);
    group->AddButton(new KitRibbonLabel(u"Page"));
    bar->AddElement(group, u"View Navigation");
    auto* pane = new KitStatusBarPane(kZoomPane, u"100%", u"1000%");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kZoom100, u"100%");
    AppendMenuW(menu, MF_STRING, kZoom50, u"50%");
    pane->SetMenu(menu);
    DestroyMenu(menu);
    bar->AddExtendedElement(pane, u"Zoom Menu");
    auto* slider = new KitRibbonSlider(kSlider, 100);
    slider->SetZoomButtons();
    slider->SetRange(0, 200);
    slider->SetPos(100);
    bar->AddExtendedElement(slider, u"Zoom Slider");
  }
  KitStatusBar* MakeBar(KitStatusBar* bar = nullptr) {
    if (!bar) bar = new KitStatusBar;
    bar->m_bAutoDelete = TRUE;
    EXPECT_TRUE(bar->Create(frame));
    Fill(bar);
    frame->RecalcLayout();
    bar->RecalcLayout();
    ui.RunUntilIdle();
    return bar;
  }
  std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
      if (e.message == WM_COMMAND && e.kind == plat::DeliveryEvent::Kind::kSent)
        out.push_back(LOWORD(e.wParam));
    return out;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  StatusFrame* frame = nullptr;
};

TEST_F(KitStatusBarTest, CreatedAtTheBottomWithTheSizeGripOfASizableFrame) {
  KitStatusBar* bar = MakeBar();
  EXPECT_EQ(bar->GetDlgCtrlID(), 0xE801);
  EXPECT_TRUE(bar->GetStyle() & SBARS_SIZEGRIP);
  EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM);
  RECT client{}, own{};
  frame->GetClientRect(&client);
  bar->GetWindowRect(&own);
  MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&own), 2);
  EXPECT_EQ(own.bottom, client.bottom);
  EXPECT_EQ(own.right - own.left, client.right);
  EXPECT_EQ(own.bottom - own.top, 24);  // the tallest element (20) and 4 px of padding

  // A frame without a sizing border gives no grip.
  FwWnd plain;
  ASSERT_TRUE(plain.CreateEx(0, FwDefaultWindowClass(), u"", WS_POPUP | WS_VISIBLE,
                             RECT{0, 0, 200, 100}, nullptr, 0));
  KitStatusBar flat;
  ASSERT_TRUE(flat.Create(&plain));
  EXPECT_FALSE(flat.GetStyle() & SBARS_SIZEGRIP);
  EXPECT_EQ(flat.GetSizeBoxWidth(), 0);
  flat.DestroyWindow();
  plain.DestroyWindow();
}

TEST_F(KitStatusBarTest, LaysOutBothAreasAndDropsWhatDoesNotFit) {
  KitStatusBar* bar = MakeBar();
  RECT client{};
  bar->GetClientRect(&client);
  const int box = GetSystemMetrics(SM_CXVSCROLL) + 1;
  EXPECT_EQ(Tie(bar->GetSizeBoxRect()), Tie(RECT{client.right - box, 0, client.right, 24}));
  auto* slider = static_cast<KitRibbonSlider*>(bar->FindElement(kSlider));
  auto* pane = bar->FindElement(kZoomPane);
  auto* group = bar->FindElement(kGroup);
  ASSERT_TRUE(slider && pane && group);
  // The last extended element is rightmost, against the size box; each is
  // centred across the bar.
  EXPECT_EQ(Tie(slider->GetRect()), Tie(RECT{client.right - box - 132, 3, client.right - box, 21}));
  EXPECT_EQ(pane->GetRect().right, slider->GetRect().left);
  EXPECT_GT(pane->GetRect().right - pane->GetRect().left, 0);
  // The main group from the left edge, its parts side by side, the
  // separator in the middle of it.
  EXPECT_EQ(group->GetRect().left, 0);
  auto* first = bar->FindElement(kFirst);
  auto* previous = bar->FindElement(kPrevious);
  ASSERT_TRUE(first && previous);
  EXPECT_TRUE(first->IsKindOf(&ProgramButton::kClass));
  EXPECT_EQ(first->GetRect().left, 0);
  EXPECT_EQ(first->GetRect().right - first->GetRect().left, 24);  // 16-px image and margins
  EXPECT_EQ(previous->GetRect().left, first->GetRect().right);
  EXPECT_EQ(bar->m_cxFree, pane->GetRect().left - 10 - group->GetRect().right);

  // A hidden element takes no space; the one before it moves right.
  slider->SetVisible(FALSE);
  bar->RecalcLayout();
  EXPECT_TRUE(Empty(slider->GetRect()));
  EXPECT_EQ(pane->GetRect().right, client.right - box);
  slider->SetVisible(TRUE);

  // The information text takes the main area; the extended one stays.
  bar->SetInformation(u"Ready");
  EXPECT_TRUE(Empty(group->GetRect()));
  EXPECT_FALSE(Empty(bar->m_rectInfo));
  EXPECT_EQ(bar->m_rectInfo.right, pane->GetRect().left - 10);
  EXPECT_FALSE(Empty(slider->GetRect()));
  bar->SetInformation(nullptr);
  EXPECT_FALSE(Empty(group->GetRect()));

  // Narrow: what does not fit gets an empty rectangle; a maximised frame
  // has no size box.
  frame->SetWindowPos(nullptr, 0, 0, 190, 300, SWP_NOZORDER | SWP_NOMOVE);
  ui.RunUntilIdle();
  EXPECT_FALSE(Empty(slider->GetRect()));
  EXPECT_TRUE(Empty(pane->GetRect()));
  EXPECT_TRUE(Empty(group->GetRect()));
  frame->ShowWindow(SW_MAXIMIZE);
  ui.RunUntilIdle();
  EXPECT_EQ(bar->GetSizeBoxWidth(), 0);
}

TEST_F(KitStatusBarTest, SeparatorsNeverLeadFollowEachOtherOrEnd) {
  auto* bar = new KitStatusBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(frame));
  bar->AddSeparator();
  bar->AddElement(new KitRibbonLabel(u"One"), u"One");
  bar->AddSeparator();
  bar->AddSeparator();
  bar->AddElement(new KitRibbonLabel(u"Two"), u"Two");
  bar->AddSeparator();
  frame->RecalcLayout();
  bar->RecalcLayout();
  std::vector<bool> shown;
  for (int i = 0; i < bar->GetCount(); ++i) shown.push_back(!Empty(bar->GetElement(i)->GetRect()));
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false, true, false}));
  EXPECT_EQ(bar->GetElement(2)->GetRect().left, bar->GetElement(1)->GetRect().right);
  EXPECT_EQ(bar->GetElement(4)->GetRect().left, bar->GetElement(2)->GetRect().right);
}

TEST_F(KitStatusBarTest, ClicksMenusAndSliderDragsSendTheirCommands) {
  KitStatusBar* bar = MakeBar();
  // Idle routing: no handler disables the second button, not the pane
  // whose click shows its menu.
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();
  EXPECT_FALSE(bar->FindElement(kFirst)->IsDisabled());
  EXPECT_TRUE(bar->FindElement(kPrevious)->IsDisabled());
  EXPECT_FALSE(bar->FindElement(kZoomPane)->IsDisabled());
  ui.ClearTrace();
  ASSERT_TRUE(plat::test::ClickKitElement(ui, bar, kFirst));
  ASSERT_TRUE(plat::test::ClickKitElement(ui, bar, kPrevious));  // disabled: nothing
  ui.AnswerMenu(kZoom50);
  ASSERT_TRUE(plat::test::ClickKitElement(ui, bar, kZoomPane));
  EXPECT_EQ(Commands(), (std::vector<UINT>{kFirst, kZoom50}));
  // The pane's menu opened at its top-left corner and listed its items.
  ASSERT_EQ(ui.Menus().size(), 1u);
  EXPECT_EQ(ui.Menus()[0].size(), 2u);

  // Dragging the thumb to the channel's end: one command per change, the
  // position at the maximum; a zoom button steps by a tenth of the range.
  auto* slider = static_cast<KitRibbonSlider*>(bar->FindElement(kSlider));
  const RECT thumb = slider->GetThumbRect(), channel = slider->GetChannelRect();
  ui.ClearTrace();
  ui.Drag(bar->m_hWnd, POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2},
          POINT{channel.right + 30, (thumb.top + thumb.bottom) / 2}, 4);
  EXPECT_EQ(slider->GetPos(), 200);
  const std::vector<UINT> drags = Commands();
  ASSERT_GE(drags.size(), 2u);
  for (UINT id : drags) EXPECT_EQ(id, kSlider);
  ui.ClearTrace();
  const RECT out = slider->GetZoomOutRect();
  ui.Advance(1000);
  ui.Click(bar->m_hWnd, POINT{(out.left + out.right) / 2, (out.top + out.bottom) / 2});
  EXPECT_EQ(slider->GetPos(), 180);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kSlider}));
  // A position set by the program sends nothing and is clamped.
  ui.ClearTrace();
  slider->SetPos(900);
  EXPECT_EQ(slider->GetPos(), 200);
  slider->SetRange(50, 10);
  EXPECT_EQ(slider->GetRangeMin(), 10);
  EXPECT_EQ(slider->GetPos(), 50);
  ui.RunUntilIdle();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(KitStatusBarTest, RightClickMenuOnlyThroughTheVirtual) {
  KitStatusBar* bar = MakeBar();
  // The kit's handler offers each labelled element; a choice toggles it.
  ui.AnswerMenu(3);
  ui.Click(bar->m_hWnd, POINT{100, 10}, VK_RBUTTON);
  ASSERT_EQ(ui.Menus().size(), 1u);
  EXPECT_EQ(plat::test::UiSession::MenuText(ui.Menus()[0]).find("Zoom Slider") != std::string::npos,
            true);
  EXPECT_FALSE(bar->FindElement(kSlider)->IsVisible());
  EXPECT_TRUE(Empty(bar->FindElement(kSlider)->GetRect()));
  bar->DestroyWindow();
  ui.RunUntilIdle();

  // A bar that routes the right click to the default procedure opens
  // nothing.
  KitStatusBar* quiet = MakeBar(new QuietStatusBar);
  ui.Click(quiet->m_hWnd, POINT{100, 10}, VK_RBUTTON);
  EXPECT_EQ(ui.Menus().size(), 1u);
}

TEST_F(KitStatusBarTest, CopiesKeepClassesPartsAndMenus) {
  KitStatusBar* bar = MakeBar();
  std::unique_ptr<KitRibbonElement> group = bar->FindElement(kGroup)->CreateCopy();
  ASSERT_TRUE(group);
  auto* copied = FwDynamicDowncast<KitRibbonButtonsGroup>(group.get());
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->GetCount(), 4);
  EXPECT_TRUE(copied->GetButton(0)->IsKindOf(&ProgramButton::kClass));
  EXPECT_NE(copied->GetButton(0), bar->FindElement(kFirst));
  EXPECT_TRUE(copied->GetButton(2)->IsSeparator());
  EXPECT_EQ(copied->FindByID(kPrevious), copied->GetButton(1));

  std::unique_ptr<KitRibbonElement> pane = bar->FindElement(kZoomPane)->CreateCopy();
  auto* pane_copy = FwDynamicDowncast<KitStatusBarPane>(pane.get());
  ASSERT_NE(pane_copy, nullptr);
  EXPECT_EQ(pane_copy->GetAlmostLargeText(), u"1000%");
  ASSERT_NE(pane_copy->GetMenu(), nullptr);
  EXPECT_NE(pane_copy->GetMenu(),
            static_cast<KitStatusBarPane*>(bar->FindElement(kZoomPane))->GetMenu());
  EXPECT_EQ(GetMenuItemCount(pane_copy->GetMenu()), 2);

  auto slider = bar->FindElement(kSlider)->CreateCopy();
  auto* slider_copy = FwDynamicDowncast<KitRibbonSlider>(slider.get());
  ASSERT_NE(slider_copy, nullptr);
  EXPECT_EQ(slider_copy->GetPos(), 100);
  EXPECT_EQ(slider_copy->GetRangeMax(), 200);
  EXPECT_TRUE(slider_copy->HasZoomButtons());
}

TEST_F(KitStatusBarTest, DestroysTheAuxiliaryPopupsItOwns) {
  KitStatusBar* bar = MakeBar();
  HWND popup = CreateWindowExW(0, FwDefaultWindowClass(), u"aux", WS_POPUP, 0, 0, 50, 50,
                               frame->m_hWnd, nullptr, nullptr, nullptr);
  bar->AddAuxiliaryWindow(popup);
  HWND other = CreateWindowExW(0, FwDefaultWindowClass(), u"other", WS_POPUP, 0, 0, 50, 50,
                               frame->m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_TRUE(IsWindow(popup));
  bar->DestroyAuxiliaryWindows();
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindow(other));
  DestroyWindow(other);
}

TEST_F(KitStatusBarTest, PaintsThroughTheLookAndMatchesThePlainReference) {
  auto* look = new plat::test::KitRecordingLook;
  KitVisualManager::SetInstance(look);
  KitStatusBar* bar = MakeBar();
  look->calls.clear();
  RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(look->calls,
            (std::vector<std::string>{"bar", "size-box", "ribbon:" + std::to_string(kFirst),
                                      "ribbon:" + std::to_string(kPrevious), "separator@48",
                                      "pane:" + std::to_string(kZoomPane), "channel", "zoom-out",
                                      "zoom-in", "thumb"}));
  KitVisualManager::SetInstance(nullptr);

  RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(bar->m_hWnd), std::string(PAGORY_TEST_DATA) + "/status_bar.png", 0);
}

}  // namespace
}  // namespace kit_status_bar_test

namespace kit_status_bar_test {
namespace {

TEST(KitStatusBarMdi, TakesTheBottomStripOfAnMdiFrame) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  auto* frame = new KitMDIFrameWnd;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 500, 300}));
  app.m_pMainWnd = frame;
  auto* bar = new KitStatusBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(frame));
  bar->AddElement(new KitRibbonLabel(u"Ready"), u"Text");
  frame->RecalcLayout();
  ui.RunUntilIdle();
  RECT client{}, own{}, mdi{};
  frame->GetClientRect(&client);
  bar->GetWindowRect(&own);
  GetWindowRect(frame->m_hWndMDIClient, &mdi);
  MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&own), 2);
  MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&mdi), 2);
  EXPECT_EQ(own.bottom, client.bottom);
  EXPECT_EQ(mdi.bottom, own.top);
  EXPECT_EQ(mdi.top, 0);
  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_status_bar_test

namespace kit_status_bar_test {
namespace {

// The main frame's order: the status bar first, then docking, then the
// toolbars; the view gets what is left between them.
TEST_F(KitStatusBarTest, ToolbarsAboveAndStatusBarBelowLeaveTheViewBetween) {
  HWND view = CreateWindowExW(
      0, FwDefaultWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame->m_hWnd,
      reinterpret_cast<HMENU>(static_cast<uintptr_t>(FW_IDW_PANE_FIRST)), ui.Instance(), nullptr);
  KitStatusBar* bar = MakeBar();
  ASSERT_TRUE(frame->EnableDocking(0x7000));
  const UINT ids[] = {kFirst, kPrevious, 0, kZoom100};
  for (UINT id : {0xE840u, 0xE841u}) {
    auto* toolbar = new KitToolbar;
    toolbar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(toolbar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, id));
    ASSERT_TRUE(toolbar->SetButtons(ids, 4));
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(toolbar, kKitDockBarTop);
  }
  frame->RecalcLayout();
  ui.RunUntilIdle();
  auto rect_of = [&](HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  RECT client{};
  frame->GetClientRect(&client);
  const RECT status = rect_of(bar->m_hWnd), pane = rect_of(view);
  // A row each (gripper 6 + 3 x 23 + separator 8 = 83 long).
  EXPECT_EQ(Tie(rect_of(frame->GetDlgItem(0xE840)->m_hWnd)), Tie(RECT{0, 0, 83, 23}));
  EXPECT_EQ(Tie(rect_of(frame->GetDlgItem(0xE841)->m_hWnd)), Tie(RECT{0, 23, 83, 46}));
  EXPECT_EQ(Tie(status), Tie(RECT{0, client.bottom - 24, client.right, client.bottom}));
  EXPECT_EQ(Tie(pane), Tie(RECT{0, 46, client.right, client.bottom - 24}));
  DestroyWindow(view);
}

}  // namespace
}  // namespace kit_status_bar_test
