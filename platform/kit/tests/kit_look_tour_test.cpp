// The tour of the look's table: with the recording look current, each kit
// component is painted (or asked) in turn, and the operations it called
// are checked against the ones it owns; together the components call
// every operation listed in kit_visual_manager.h. The operations the kit
// offers the program's own windows are called the way the program does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_auto_hide_bar.h"
#include "platform/kit/kit_button.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_dialog.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_popup_menu_bar.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_edit.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/kit/kit_smart_dock_marker.h"
#include "platform/kit/kit_splitter_wnd.h"
#include "platform/kit/kit_static.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_tooltip.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"

namespace kit_look_tour_test {
namespace {

using plat::test::KitRecordingLook;
using plat::test::UiSession;

// Every virtual operation the header declares, by name.
std::set<std::string> TableOperations() {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/../../kit_visual_manager.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  std::set<std::string> out;
  const std::regex virtual_op(R"(virtual\s+[\w:]+\s*[*&]?\s+(\w+)\()");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), virtual_op);
       it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

// A button that asks for the look's pressed background.
class PressedBackgroundButton : public KitToolbarButton {
 public:
  BOOL HasPressedBackground() const override { return TRUE; }
};

// A memory surface for painting components without a window.
struct Surface {
  Surface() {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 300, 100);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

HBITMAP Strip(int images) {
  std::vector<uint32_t> pixels(static_cast<size_t>(16 * images) * 16, 0xFF3060A0u);
  return CreateBitmap(16 * images, 16, 1, 32, pixels.data());
}

class KitLookTour : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    ASSERT_TRUE(FwRegisterControlBarClass());
    KitDockManager::SetDockingMode(kKitDockModeStandard);
    ASSERT_TRUE(KitVisualManager::SetDefaultManager(&KitRecordingLook::kClass));
    look = FwDynamicDowncast<KitRecordingLook>(KitVisualManager::GetInstance());
    ASSERT_NE(look, nullptr);
    look->paint_all = true;
  }
  void TearDown() override {
    for (FwWnd* frame : frames)
      if (frame->m_hWnd) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitVisualManager::SetDefaultManager(nullptr);
    KitToolbarImages::ReleaseShared();
  }

  // Runs step with the record cleared; the operations it called.
  std::set<std::string> Run(const std::function<void()>& step) {
    ui.RunUntilIdle();
    look->operations.clear();
    step();
    ui.RunUntilIdle();
    return std::set<std::string>(look->operations.begin(), look->operations.end());
  }
  void Repaint(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ui.RunUntilIdle();
  }
  template <class Frame>
  Frame* MakeFrame(RECT rect) {
    auto* frame = new Frame;
    EXPECT_TRUE(
        frame->Create(FwDefaultWindowClass(), u"Tour", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frames.push_back(frame);
    return frame;
  }

  UiSession ui;
  plat::test::TestApp app;
  KitRecordingLook* look = nullptr;
  std::vector<FwWnd*> frames;
};

TEST_F(KitLookTour, EveryOperationIsCalledByTheComponentThatOwnsIt) {
  struct Step {
    const char* component;
    std::vector<std::string> operations;
    std::function<void()> run;
  };
  Surface surface;
  HDC dc = surface.dc;
  const RECT box{0, 0, 60, 24};

  auto* frame = MakeFrame<KitMDIFrameWnd>(RECT{0, 0, 700, 500});
  app.m_pMainWnd = frame;
  KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});

  // A toolbar with a gripper, two buttons (the second checked) and a
  // separator between them.
  auto* toolbar = new KitToolbar;
  toolbar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(toolbar->CreateEx(frame, 0x800, 0x50402800 | CBRS_GRIPPER, RECT{1, 1, 1, 1}, 0xE840));
  const UINT ids[] = {0xE100, 0, 0xE101};
  ASSERT_TRUE(toolbar->SetButtons(ids, 3));
  toolbar->GetButton(2)->m_nStyle |= KitButtonStyle::kChecked;
  frame->DockControlBar(toolbar);

  // The status bar: a group with a button and a label, a pane, a slider.
  auto* status = new KitStatusBar;
  status->m_bAutoDelete = TRUE;
  ASSERT_TRUE(status->Create(frame));
  auto images = std::make_shared<KitToolbarImages>(SIZE{16, 16});
  HBITMAP strip = Strip(2);
  images->AddImage(strip);
  DeleteObject(strip);
  auto* group = new KitRibbonButtonsGroup(0x7001);
  group->SetImages(images);
  group->AddButton(new KitRibbonButton(0x7002, nullptr, 0));
  group->AddButton(new KitRibbonLabel(u"Page"));
  status->AddElement(group, u"Navigation");
  status->AddElement(new KitStatusBarPane(0x7003, u"100%", u"1000%"), u"Zoom");
  auto* slider = new KitRibbonSlider(0x7004, 100);
  slider->SetZoomButtons();
  slider->SetRange(0, 200);
  slider->SetPos(100);
  status->AddExtendedElement(slider, u"Slider");
  status->AddElement(new KitRibbonEdit(0x7005, 60, u"Find"), u"Find");
  status->AddElement(new KitRibbonComboBox(0x7006, 60), u"Pick");

  // A docked pane (caption, caption buttons, the splitter beside it).
  auto* pane = new KitDockingPane;
  ASSERT_TRUE(pane->Create(u"Pane", frame, SIZE{160, 150}, TRUE, 0x7100));
  pane->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  frame->RecalcLayout();
  ui.RunUntilIdle();

  // A second frame for the floating, auto-hide and document-tab parts.
  auto* other = MakeFrame<KitMDIFrameWnd>(RECT{40, 40, 740, 540});
  auto* floating = new KitDockingPane;
  ASSERT_TRUE(floating->Create(u"Floating", other, SIZE{160, 150}, TRUE, 0x7101));
  floating->EnableDocking(CBRS_ALIGN_ANY);
  auto* hidden = new KitDockingPane;
  ASSERT_TRUE(hidden->Create(u"Hidden", other, SIZE{160, 150}, TRUE, 0x7102));
  hidden->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(hidden->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  auto* floating_bar = new KitToolbar;
  floating_bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(floating_bar->CreateEx(other, 0x800, 0x50402800, RECT{1, 1, 1, 1}, 0xE841));
  const UINT one[] = {0xE102};
  ASSERT_TRUE(floating_bar->SetButtons(one, 1));
  floating_bar->EnableDocking(CBRS_ALIGN_ANY);
  other->DockControlBar(floating_bar);
  other->RecalcLayout();
  ui.RunUntilIdle();

  const Step steps[] = {
      {"KitMDIFrameWnd (frame, MDI client)",
       {"OnNcPaint", "IsFrameNonClientDrawn", "GetFrameEdgeWidth", "OnFillWindowBackground",
        "GetWindowBackColor", "OnEraseMDIClientArea"},
       [&] {
         SetWindowPos(frame->m_hWnd, nullptr, 0, 0, 720, 500, SWP_NOZORDER | SWP_NOMOVE);
         SetActiveWindow(other->m_hWnd);
         SetActiveWindow(frame->m_hWnd);
         Repaint(frame->m_hWnd);
       }},
      {"KitDockBar",
       {"OnFillDockBarBackground"},
       [&] {
         // The top dock bar holds the toolbar; its strip shows where the
         // toolbar does not reach.
         HWND site = GetDlgItem(frame->m_hWnd, kKitDockBarTop);
         ASSERT_NE(site, nullptr);
         Repaint(site);
       }},
      {"KitToolbar",
       {"OnFillBarBackground", "OnDrawBarGripper", "OnDrawSeparator", "IsToolbarHotTracking",
        "OnFillButtonInterior", "OnDrawButtonBorder", "OnDrawButtonSeparator", "OnHighlightArea"},
       [&] { Repaint(toolbar->m_hWnd); }},
      {"KitToolbarButton asking for the pressed background",
       {"OnDrawPressedButtonBackground"},
       [&] {
         PressedBackgroundButton button;
         button.m_nStyle |= KitButtonStyle::kPressed;
         button.OnDraw(dc, box, nullptr, TRUE, TRUE);
       }},
      {"KitToolbarMenuButton on a bar",
       {"OnDrawMenuSplitLine", "OnDrawMenuArrow", "GetToolbarButtonTextColor"},
       [&] {
         KitToolbarMenuButton button(0xE110, nullptr, -1, u"&File");
         button.m_bDrawDownArrow = TRUE;
         button.m_nStyle |= KitButtonStyle::kPressed;
         button.OnDraw(dc, box, nullptr, TRUE, TRUE);
       }},
      {"popup menu entries",
       {"OnHighlightMenuItem", "GetMenuItemTextColor", "OnDrawMenuCheck", "OnFillMenuImageRect",
        "OnDrawSeparator", "OnDrawMenuArrow"},
       [&] {
         KitPopupMenuBar bar;
         KitToolbarImages entry_images(SIZE{16, 16});
         HBITMAP picture = Strip(1);
         entry_images.AddImage(picture);
         DeleteObject(picture);
         KitToolbarMenuButton checked(0xE120, nullptr, -1, u"Checked");
         checked.m_nStyle |= KitButtonStyle::kChecked;
         KitToolbarMenuButton pictured(0xE121, nullptr, 0, u"Pictured");
         pictured.m_nStyle |= KitButtonStyle::kChecked;
         KitToolbarMenuButton sub(kKitMenuPopupId, nullptr, -1, u"More");
         KitToolbarMenuButton separator;
         separator.m_nStyle = KitButtonStyle::kSeparator;
         for (KitToolbarMenuButton* entry : {&checked, &pictured, &sub, &separator}) {
           entry->m_pWndParent = &bar;
           entry->OnDraw(dc, RECT{0, 0, 200, 22}, &entry_images, FALSE, entry == &checked);
         }
       }},
      {"KitPopupMenu with KitPopupMenuBar",
       {"OnDrawMenuBorder", "OnDrawMenuShadow", "GetMenuShadowDepth", "OnFillPopupMenuStrip",
        "OnFillBarBackground", "OnDrawMenuScrollButton"},
       [&] {
         HMENU menu = CreatePopupMenu();
         // Taller than the work area, so the popup scrolls.
         for (UINT i = 0; i < 80; ++i) AppendMenuW(menu, MF_STRING, 0xE200 + i, u"Entry");
         plat::test::WindowMatch loop;
         loop.class_name = plat::kMenuClassName;
         ui.OnModal(loop, [](UiSession& s, HWND) {
           s.RunUntilIdle();
           if (KitPopupMenu* open = KitPopupMenu::GetActiveMenu()) open->CloseMenu();
         });
         auto* popup = new KitPopupMenu;
         popup->SetMessageTarget(frame->m_hWnd);
         UINT command = 0;
         popup->SetReturnCommand(&command);
         EXPECT_TRUE(popup->Create(frame, 100, 100, menu));
         DestroyMenu(menu);
       }},
      {"KitStatusBar and its elements",
       {"OnFillBarBackground", "OnDrawStatusBarSizeBox", "GetStatusBarTextColor",
        "OnFillStatusBarPane", "OnDrawStatusBarPaneBorder", "GetRibbonButtonsGroupColor",
        "OnFillRibbonButton", "OnDrawRibbonButtonBorder", "OnDrawRibbonElementFrame",
        "OnDrawRibbonSliderChannel", "OnDrawRibbonSliderThumb", "OnDrawRibbonSliderZoomButton",
        "OnDrawRibbonEditBorder"},
       [&] { Repaint(status->m_hWnd); }},
      {"KitDockingPane, its caption buttons and KitSlider",
       {"OnDrawPaneCaption", "GetCaptionHeight", "OnDrawPaneCaptionButton", "OnDrawCaptionButton",
        "OnDrawCaptionButtonIcon", "OnDrawSlider"},
       [&] { Repaint(frame->m_hWnd); }},
      {"KitMiniFrame (a pane and a toolbar floating)",
       {"OnFillMiniFrameCaption", "OnDrawMiniFrameBorder", "OnDrawFloatingToolbarBorder",
        "OnDrawMiniFrameButtonPressed", "OnDrawMiniFrameButtonHighlighted"},
       [&] {
         floating->FloatControlBar(RECT{300, 300, 460, 450});
         other->GetDockManager()->FloatBar(floating_bar, RECT{100, 300, 200, 340});
         ui.RunUntilIdle();
         KitMiniFrame* mini = floating->GetParentMiniFrame();
         ASSERT_NE(mini, nullptr);
         KitCaptionButton* close = mini->FindCaptionButton(kKitHitFrameClose);
         ASSERT_NE(close, nullptr);
         close->m_bFocused = TRUE;
         mini->SendMessage(WM_NCPAINT, 1, 0);
         close->m_bPushed = TRUE;
         mini->SendMessage(WM_NCPAINT, 1, 0);
         close->m_bPushed = close->m_bFocused = FALSE;
       }},
      {"KitAutoHideBar",
       {"OnFillAutoHideButtonBackground", "OnDrawAutoHideButtonBorder",
        "GetAutoHideButtonTextColor"},
       [&] {
         hidden->SetAutoHideMode(TRUE);
         Repaint(other->m_hWnd);
       }},
      {"KitSmartDockMarker",
       {"OnDrawSmartDockingMarker"},
       [&] {
         KitDockManager::SetDockingMode(kKitDockModeSmart);
         other->GetDockManager()->GetSmartDockMarkers()->Show(RECT{40, 40, 740, 540},
                                                              RECT{200, 200, 400, 400});
         ui.RunUntilIdle();
         other->GetDockManager()->GetSmartDockMarkers()->Hide();
         KitDockManager::SetDockingMode(kKitDockModeStandard);
       }},
      {"KitTabWnd (document tabs with the list and scroll buttons)",
       {"OnEraseTabsArea", "OnEraseTabsFrame", "OnDrawTab", "OnFillTab", "OnDrawTabLabel",
        "OnDrawTabCloseButton", "GetTabFrameColors", "GetTabExtraWidth", "GetTabSpacing",
        "OnFillTabToolArea", "OnDrawTabsMenuButton", "OnDrawTabButtonBorder", "OnDrawScrollButtons",
        "OnScrollBarDrawButton"},
       [&] {
         HWND parent = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 200, 120});
         KitTabWnd tabs;
         ASSERT_TRUE(tabs.Create(kKitTabStyleRoundedScroll, RECT{0, 0, 200, 120},
                                 FwWnd::FromHandle(parent), 77, KitTabWnd::LOCATION_TOP, TRUE));
         for (const char16_t* label : {u"First document", u"Second document", u"Third"}) {
           HWND page = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD, 0, 0, 10, 10,
                                       tabs.m_hWnd, nullptr, nullptr, nullptr);
           tabs.AddTab(FwWnd::FromHandle(page), label, UINT(-1), TRUE);
         }
         tabs.SetActiveTab(0);
         Repaint(parent);
         other->EnableMDITabs(TRUE);
         auto* child = new KitMDIChildWnd;
         child->Create(FwDefaultWindowClass(), u"Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                       RECT{0, 0, 200, 150}, other);
         ui.RunUntilIdle();
         KitMDITabWnd* strip = other->GetMDIClientArea().GetGroup(0);
         ASSERT_NE(strip, nullptr);
         strip->SetListButton(u"Active Files");
         Repaint(other->m_hWnd);
         tabs.DestroyWindow();
         DestroyWindow(parent);
       }},
      {"KitCaptionBar",
       {"IsCaptionBarDrawnWhole", "OnFillCaptionBarBackground", "OnDrawCaptionBarBorder",
        "OnDrawCaptionBarInfoArea", "GetCaptionBarTextColor", "OnFillCaptionBarButton",
        "OnDrawCaptionBarButtonBorder"},
       [&] {
         auto* bar = new KitCaptionBar;
         bar->m_bAutoDelete = TRUE;
         ASSERT_TRUE(bar->Create(0x54000000, frame, 59597, -1, TRUE));
         bar->SetText(u"Message");
         bar->SetButton(u"Options", 0xE300);
         frame->RecalcLayout();
         Repaint(bar->m_hWnd);
       }},
      {"KitSplitterWnd and its KitScrollBar",
       {"OnDrawSplitterBorder", "OnDrawSplitterBox", "OnFillSplitterBackground",
        "OnDrawSplitterExtra", "IsOwnerDrawScrollBar", "OnScrollBarFillBackground",
        "OnScrollBarDrawButton", "OnScrollBarDrawThumb"},
       [&] {
         auto* host = MakeFrame<KitFrameWnd>(RECT{0, 0, 400, 300});
         KitSplitterWnd split;
         ASSERT_TRUE(split.CreateStatic(host, 2, 1, WS_CHILD | WS_VISIBLE | WS_VSCROLL));
         SetWindowPos(split.m_hWnd, nullptr, 0, 0, 380, 260, SWP_NOZORDER);
         split.RecalcLayout();
         Repaint(split.m_hWnd);
         FwClientDC client(&split);
         split.OnDrawSplitter(&client, FwSplitterWnd::kSplitBox, RECT{0, 0, 16, 6});
         KitScrollBar bar;
         ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{0, 0, 300, 16}, host, 9));
         bar.SetScrollRange(0, 100);
         bar.SetScrollPos(30);
         Repaint(bar.m_hWnd);
         bar.DestroyWindow();
         split.DestroyWindow();
       }},
      {"KitStatic and KitButton",
       {"OnFillStatic", "GetStaticTextColor", "OnDrawPushButtonBackground",
        "OnDrawPushButtonBorder"},
       [&] {
         FwWnd host;
         ASSERT_TRUE(host.CreateEx(0, FwDefaultWindowClass(), u"Host", WS_POPUP | WS_VISIBLE,
                                   RECT{0, 0, 200, 100}, nullptr, 0));
         KitStatic label;
         ASSERT_TRUE(label.Create(u"Hint", WS_CHILD | WS_VISIBLE, RECT{10, 10, 190, 40}, &host));
         KitButton button;
         ASSERT_TRUE(button.Create(u"Go", WS_CHILD | WS_VISIBLE, RECT{10, 50, 90, 80}, &host, 5));
         Repaint(host.m_hWnd);
         button.DestroyWindow();
         label.DestroyWindow();
         host.DestroyWindow();
       }},
      {"KitToolbarComboBoxButton and KitToolbarEditBoxButton",
       {"OnDrawComboDropButton", "OnDrawComboBorder", "OnDrawEditBorder", "GetDropDownArrowColor"},
       [&] {
         auto* bar = new KitToolbar;
         bar->m_bAutoDelete = TRUE;
         ASSERT_TRUE(bar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, 0xE842));
         const UINT two[] = {0xE400, 0xE401};
         ASSERT_TRUE(bar->SetButtons(two, 2));
         KitToolbarComboBoxButton combo(0xE400, -1, CBS_DROPDOWN, 100);
         combo.AddItem(u"100%");
         ASSERT_EQ(bar->ReplaceButton(0xE400, combo), 1);
         KitToolbarEditBoxButton edit(0xE401, -1, ES_AUTOHSCROLL, 80);
         ASSERT_EQ(bar->ReplaceButton(0xE401, edit), 1);
         frame->DockControlBar(bar);
         frame->RecalcLayout();
         Repaint(bar->m_hWnd);
       }},
      {"KitDropDownToolbarButton",
       {"IsDroppedButtonPressed"},
       [&] {
         auto* drop = new KitDropDownToolbar;
         drop->m_bAutoDelete = TRUE;
         ASSERT_TRUE(drop->CreateEx(frame, 0x800, 0x40402800, RECT{1, 1, 1, 1}, 0xE843));
         ASSERT_TRUE(drop->SetButtons(one, 1));
         KitDropDownToolbarButton button(u"Shapes", drop);
         ASSERT_TRUE(drop->OpenPopup(toolbar, POINT{100, 100}));
         button.OnDraw(dc, box, nullptr, TRUE, FALSE);
         drop->ClosePopup();
       }},
      {"KitDialog with the look",
       {"GetDialogBackgroundBrush", "GetDialogBackColor", "OnNcPaint", "OnDrawDialogFrame",
        "OnDrawDialogCaption", "OnSetWindowRegion", "GetCaptionButtonSize", "OnDrawCaptionButton"},
       [&] {
         plat::DialogTemplateWriter b(0x90C80880 | DS_SETFONT, 0, 0, 62, 40, u"Message",
                                      u"MS Shell Dlg", 8);
         b.Item(0x82, u"Text", WS_CHILD | WS_VISIBLE, 100, 5, 5, 50, 10);
         b.Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 20, 50, 14);
         struct LookDialog : KitDialog {
           void PreInitDialog() override { EnableVisualManagerStyle(TRUE, TRUE); }
         } dialog;
         ASSERT_TRUE(dialog.InitModalIndirect(b.Get()));
         dialog.SetTemplateSource(GetModuleHandleW(nullptr), 4713);
         ui.OnModal(plat::test::FromTemplate(4713, GetModuleHandleW(nullptr)),
                    [](UiSession& s, HWND d) {
                      RedrawWindow(d, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                      s.RunUntilIdle();
                      EndDialog(d, IDOK);
                    });
         EXPECT_EQ(dialog.DoModal(), IDOK);
       }},
      {"KitToolTipCtrl",
       {"GetToolTipParams", "OnFillToolTip"},
       [&] {
         FwWnd owner;
         ASSERT_TRUE(
             owner.Attach(ui.CreateTopLevel(u"Owner", DefWindowProcW, RECT{0, 0, 300, 200})));
         KitToolTipCtrl tip;
         ASSERT_TRUE(tip.Create(&owner));
         tip.SetHoverDelay(100);
         ASSERT_TRUE(tip.AddTool(&owner, u"Label"));
         tip.Activate(TRUE);
         ui.RunUntilIdle();
         ui.InjectPointer(POINT{500, 400}, 0);
         ui.MoveTo(owner.m_hWnd, POINT{150, 120});
         ui.Advance(100);
         ui.Advance(400);
         ui.RunUntilIdle();
         tip.DestroyWindow();
         DestroyWindow(owner.Detach());
       }},
      {"KitFullScreen's toolbar",
       {"OnFillFullScreenToolbar", "GetToolbarButtonTextColor"},
       [&] {
         auto* full = MakeFrame<KitMDIFrameWnd>(RECT{0, 0, 400, 300});
         full->EnableFullScreenMainMenu(0xE500);
         ASSERT_TRUE(full->ShowFullScreen());
         ui.RunUntilIdle();
         full->RestoreFullScreen();
       }},
      {"KitMenuBar of a frame with a maximised document",
       {"OnDrawMenuSystemButton"},
       [&] {
         HMENU menu = CreateMenu();
         AppendMenuW(menu, MF_STRING, 0xE700, u"&File");
         auto* bar = new KitMenuBar;
         bar->m_bAutoDelete = TRUE;
         ASSERT_TRUE(bar->Create(frame));
         ASSERT_TRUE(bar->CreateFromMenu(menu, TRUE));
         frame->DockControlBar(bar);
         bar->SetMaximizedChild(frame->m_hWnd);
         frame->RecalcLayout();
         Repaint(bar->m_hWnd);
         bar->SetMaximizedChild(nullptr);
         DestroyMenu(menu);
       }},
      {"a sub-menu of KitToolbarMenuButton",
       {"GetMenuOffset"},
       [&] {
         HMENU menu = CreatePopupMenu();
         HMENU sub = CreatePopupMenu();
         AppendMenuW(sub, MF_STRING, 0xE601, u"Inner");
         AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Outer");
         plat::test::WindowMatch loop;
         loop.class_name = plat::kMenuClassName;
         ui.OnModal(loop, [](UiSession& s, HWND) {
           KitPopupMenu* open = KitPopupMenu::GetActiveMenu();
           if (!open) return;
           auto* outer = FwDynamicDowncast<KitToolbarMenuButton>(open->GetMenuBar()->GetButton(0));
           if (outer) outer->OpenPopupMenu();
           s.RunUntilIdle();
           open->CloseMenu();
         });
         auto* popup = new KitPopupMenu;
         popup->SetMessageTarget(frame->m_hWnd);
         EXPECT_TRUE(popup->Create(frame, 100, 100, menu));
         DestroyMenu(menu);
       }},
      {"the program's tab controls, message bars, progress bars and colours",
       {"OnPaintTabControl", "OnFillTabControlBackground", "OnDrawTabControlPageFrame",
        "OnDrawTabControlItem", "GetTabControlColors", "OnDrawDocMessageBar", "OnDrawProgressBar",
        "GetToolbarFaceColor", "OnDrawStartButtonBackground", "OnFillStartButton"},
       [&] {
         HWND top = ui.CreateTopLevel(u"Sheet", DefWindowProcW, RECT{0, 0, 300, 200});
         HWND tab_control = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_CHILD | WS_VISIBLE,
                                            0, 0, 280, 180, top, nullptr, nullptr, nullptr);
         ASSERT_NE(tab_control, nullptr);
         TCITEMW item{};
         item.mask = TCIF_TEXT;
         item.pszText = const_cast<LPWSTR>(u"General");
         SendMessageW(tab_control, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
         item.pszText = const_cast<LPWSTR>(u"Advanced");
         SendMessageW(tab_control, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
         InvalidateRect(tab_control, nullptr, TRUE);
         KitVisualManager::GetInstance()->OnPaintTabControl(tab_control);
         KitVisualManager::GetInstance()->OnDrawDocMessageBar(dc, nullptr, RECT{0, 0, 300, 24},
                                                              u"This document is read only");
         KitVisualManager::GetInstance()->OnDrawProgressBar(dc, RECT{0, 30, 200, 44}, 40, 0, 100);
         KitVisualManager::GetInstance()->GetToolbarFaceColor();
         KitVisualManager::GetInstance()->OnFillStartButton(dc, RECT{0, 50, 40, 70});
         KitVisualManager::GetInstance()->OnDrawStartButtonBackground(dc, RECT{0, 50, 40, 70},
                                                                      FALSE, TRUE);
         DestroyWindow(top);
       }},
  };

  std::set<std::string> called;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.component);
    const std::set<std::string> got = Run(step.run);
    for (const std::string& op : step.operations) {
      EXPECT_TRUE(got.count(op)) << op << " not called by " << step.component;
      called.insert(op);
    }
  }
  const std::set<std::string> table = TableOperations();
  ASSERT_GT(table.size(), 90u);
  for (const std::string& op : table)
    EXPECT_TRUE(called.count(op)) << op << " has no component in the tour";
  for (const std::string& op : called) EXPECT_TRUE(table.count(op)) << op << " is not in the table";
}

// A switch between looks repaints every kit window of the tour's frame
// once.
TEST_F(KitLookTour, SwitchingLooksRepaintsEveryKitWindowOnce) {
  auto* frame = MakeFrame<KitMDIFrameWnd>(RECT{0, 0, 600, 400});
  app.m_pMainWnd = frame;
  auto* toolbar = new KitToolbar;
  toolbar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(toolbar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, 0xE840));
  const UINT ids[] = {0xE100};
  ASSERT_TRUE(toolbar->SetButtons(ids, 1));
  frame->DockControlBar(toolbar);
  auto* status = new KitStatusBar;
  status->m_bAutoDelete = TRUE;
  ASSERT_TRUE(status->Create(frame));
  status->AddElement(new KitRibbonLabel(u"Ready"), u"Ready");
  auto* caption = new KitCaptionBar;
  caption->m_bAutoDelete = TRUE;
  ASSERT_TRUE(caption->Create(0x54000000, frame, 59597, -1, TRUE));
  caption->SetText(u"Message");
  auto* pane = new KitDockingPane;
  ASSERT_TRUE(pane->Create(u"Pane", frame, SIZE{160, 150}, TRUE, 0x7100));
  pane->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  frame->EnableMDITabs(TRUE);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  ui.ClearTrace();
  KitVisualManager::SetDefaultManager(nullptr);
  ui.RunUntilIdle();
  for (HWND hwnd :
       {frame->m_hWnd, toolbar->m_hWnd, status->m_hWnd, caption->m_hWnd, pane->m_hWnd}) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(hwnd));
    int paints = 0;
    for (const std::string& name : ui.TraceNames(hwnd)) paints += name == "WM_PAINT";
    EXPECT_EQ(paints, 1);
  }
}

}  // namespace
}  // namespace kit_look_tour_test
