// Toolbars: buttons from RT_TOOLBAR resources laid out at the process
// sizes, locked sizes, hidden buttons, clicks that send commands (and
// disabled buttons that send nothing), and idle updates through the
// frame's routing.
#include <gtest/gtest.h>

#include <mutex>
#include <tuple>

#include "kittest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_messages.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace kit_toolbar_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

void EnsurePack() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), kittest_pack()); });
}

class CommandFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnOpen() { ++opens; }
  void OnBold() {}
  void OnUpdateBold(FwCmdUI* ui) { ui->SetCheck(bold ? 1 : 0); }
  void OnUpdateLocked(FwCmdUI* ui) { ui->Enable(FALSE); }
  // Records the tooltip texts the frame answers.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const BOOL handled = KitFrameWnd::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (handled && info->hdr.code == TTN_NEEDTEXTW && info->lpszText)
      tips.emplace_back(info->lpszText);
    return handled;
  }
  int opens = 0;
  bool bold = true;
  std::vector<std::u16string> tips;
};
constexpr FwCmdEntry kFrameCommands[] = {
    FwOnCommand<&CommandFrame::OnOpen>(ID_KIT_OPEN),
    FwOnCommand<&CommandFrame::OnOpen>(ID_KIT_SAVE),
    FwOnCommand<&CommandFrame::OnOpen>(ID_KIT_PRINT),
    FwOnCommand<&CommandFrame::OnBold>(ID_KIT_BOLD),
    FwOnUpdate<&CommandFrame::OnUpdateBold>(ID_KIT_BOLD),
    FwOnUpdate<&CommandFrame::OnUpdateLocked>(ID_KIT_LOCKED),
};
const FwCmdMap CommandFrame::kCommandMap{&KitFrameWnd::kCommandMap, kFrameCommands};

class KitToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    EnsurePack();
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    frame = new CommandFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Toolbars", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 700, 400}));
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  }
  void TearDown() override {
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    // As the workspace's clean-up does at exit.
    KitToolbarImages::ReleaseShared();
  }
  KitToolbar* Make(UINT resource, UINT id, int image_offset = 0) {
    auto* bar = new KitToolbar;
    bar->m_bAutoDelete = TRUE;
    EXPECT_TRUE(bar->CreateEx(frame, 0x800, 0x50402800, RECT{0, 0, 0, 0}, id));
    bar->SetImageOffset(image_offset);
    EXPECT_TRUE(bar->LoadToolBar(resource));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, kKitDockBarTop);
    return bar;
  }
  std::vector<std::string> Commands() {
    std::vector<std::string> out;
    for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
      if (e.message == WM_COMMAND && e.kind == plat::DeliveryEvent::Kind::kSent)
        out.push_back(std::to_string(LOWORD(e.wParam)));
    return out;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  CommandFrame* frame = nullptr;
};

TEST_F(KitToolbarTest, ButtonsTakeTheProcessSizesAndHiddenOnesNoSpace) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840, 10);
  ASSERT_EQ(file->GetCount(), 4);
  EXPECT_EQ(file->GetBarStyle(), 0x00402800u & CBRS_ALL);
  EXPECT_EQ(file->GetControlStyle(), 0x800u);
  // Images follow the offset; the separator takes none.
  EXPECT_EQ(file->GetButton(0)->m_iImage, 10);
  EXPECT_EQ(file->GetButton(1)->m_iImage, 11);
  EXPECT_TRUE(file->GetButton(2)->IsSeparator());
  EXPECT_EQ(file->GetButton(3)->m_iImage, 12);
  EXPECT_EQ(file->CommandToIndex(ID_KIT_PRINT), 3);
  EXPECT_EQ(file->CommandToIndex(1), -1);
  frame->RecalcLayout();
  // Gripper, two buttons, a separator, a button.
  EXPECT_EQ(Tie(file->GetButton(0)->m_rect), Tie(RECT{6, 0, 29, 23}));
  EXPECT_EQ(Tie(file->GetButton(1)->m_rect), Tie(RECT{29, 0, 52, 23}));
  EXPECT_EQ(Tie(file->GetButton(2)->m_rect), Tie(RECT{52, 0, 60, 23}));
  EXPECT_EQ(Tie(file->GetButton(3)->m_rect), Tie(RECT{60, 0, 83, 23}));
  RECT bar{};
  file->GetWindowRect(&bar);
  EXPECT_EQ(bar.right - bar.left, 83);
  EXPECT_EQ(bar.bottom - bar.top, 23);

  file->GetButton(1)->m_bVisible = FALSE;
  file->AdjustLayout();
  frame->RecalcLayout();
  EXPECT_EQ(Tie(file->GetButton(3)->m_rect), Tie(RECT{37, 0, 60, 23}));
  file->GetWindowRect(&bar);
  EXPECT_EQ(bar.right - bar.left, 60);

  // A locked toolbar keeps its own sizes.
  KitToolbar* edit = Make(IDR_KIT_EDIT, 0xE841);
  edit->SetLockedSizes(SIZE{31, 31}, SIZE{24, 24});
  edit->AdjustLayout();
  EXPECT_EQ(Tie(edit->GetButton(2)->m_rect), Tie(RECT{68, 0, 99, 31}));
  EXPECT_EQ(KitToolbar::GetDefaultButtonSize().cx, 23);
  EXPECT_FALSE(edit->LoadToolBar(IDR_KIT_BROKEN));
}

TEST_F(KitToolbarTest, ClicksSendCommandsAndIdleUpdatesButtons) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  KitToolbar* edit = Make(IDR_KIT_EDIT, 0xE841);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  // Idle routing: checked by its handler, disabled by its handler, and
  // disabled for want of any handler.
  EXPECT_TRUE(edit->GetButton(0)->IsChecked());
  EXPECT_FALSE(edit->GetButton(0)->IsDisabled());
  EXPECT_TRUE(edit->GetButton(1)->IsDisabled());
  EXPECT_TRUE(edit->GetButton(2)->IsDisabled());
  EXPECT_FALSE(file->GetButton(0)->IsDisabled());
  frame->bold = false;
  // A new message starts a new idle round.
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();
  EXPECT_FALSE(edit->GetButton(0)->IsChecked());

  ui.ClearTrace();
  auto center = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  ui.Click(file->m_hWnd, center(file->GetButton(0)->m_rect));
  ui.Click(file->m_hWnd, center(file->GetButton(2)->m_rect));  // separator
  ui.Click(edit->m_hWnd, center(edit->GetButton(1)->m_rect));  // disabled
  ui.Click(edit->m_hWnd, center(edit->GetButton(0)->m_rect));
  // Pressed on a button, released elsewhere: no command.
  ui.Drag(file->m_hWnd, center(file->GetButton(3)->m_rect), POINT{200, 12});
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{std::to_string(ID_KIT_OPEN), std::to_string(ID_KIT_BOLD)}));
  EXPECT_EQ(frame->opens, 1);
  EXPECT_EQ(file->GetButton(3)->m_nStyle & KitButtonStyle::kPressed, 0u);
}

TEST_F(KitToolbarTest, HoverShowsThePromptAndAfterTheDelayTheTooltip) {
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  file->SetBarStyle(file->GetBarStyle() | kKitBarStyleGripperTipsFlyBy);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  SetActiveWindow(frame->m_hWnd);
  ui.ClearTrace();
  ui.MoveTo(file->m_hWnd, POINT{17, 11});
  ui.MoveTo(file->m_hWnd, POINT{18, 11});
  EXPECT_TRUE(frame->tips.empty());  // not before the hover delay
  ui.Advance(1000);
  ui.RunUntilIdle();
  std::vector<UINT> prompts;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    if (e.message == WM_SETMESSAGESTRING) prompts.push_back(static_cast<UINT>(e.wParam));
  ASSERT_FALSE(prompts.empty());
  EXPECT_EQ(prompts.front(), static_cast<UINT>(ID_KIT_OPEN));
  ASSERT_FALSE(frame->tips.empty());
  EXPECT_EQ(frame->tips.back(), u"Open");
  // Over the separator, off every button: the idle prompt.
  ui.MoveTo(file->m_hWnd, POINT{55, 11});
  ui.RunUntilIdle();
  prompts.clear();
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    if (e.message == WM_SETMESSAGESTRING) prompts.push_back(static_cast<UINT>(e.wParam));
  EXPECT_EQ(prompts.back(), FW_IDS_IDLEMESSAGE);
}

TEST_F(KitToolbarTest, PaintsThroughTheCurrentLookWithEachButtonsState) {
  auto* look = new plat::test::KitRecordingLook;
  KitVisualManager::SetInstance(look);
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  KitToolbar* edit = Make(IDR_KIT_EDIT, 0xE841);
  frame->RecalcLayout();
  // Idle updates: Bold checked (away from the pointer it shows pressed
  // in, state 1), the other two disabled.
  ui.RunUntilIdle();
  ui.MoveTo(file->m_hWnd, POINT{40, 10});  // over Save
  look->calls.clear();
  RedrawWindow(file->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RedrawWindow(edit->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::string open = std::to_string(ID_KIT_OPEN), save = std::to_string(ID_KIT_SAVE),
                    print = std::to_string(ID_KIT_PRINT), bold = std::to_string(ID_KIT_BOLD),
                    locked = std::to_string(ID_KIT_LOCKED),
                    unhandled = std::to_string(ID_KIT_UNHANDLED);
  EXPECT_EQ(look->calls,
            (std::vector<std::string>{"bar", "gripper", open + ":0", save + ":2", "separator@52",
                                      print + ":0", "bar", "gripper", bold + ":1c", locked + ":0d",
                                      unhandled + ":0d"}));
  KitVisualManager::SetInstance(nullptr);
  EXPECT_NE(KitVisualManager::GetInstance(), nullptr);
}

// A button subclass the toolbar must clone as itself.
class CountingButton : public KitToolbarButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  SIZE OnCalculateSize(HDC, SIZE size, BOOL) override { return SIZE{size.cx * 2, size.cy}; }
  BOOL OnClick(FwWnd*, BOOL) override { return ++clicks, TRUE; }
  static inline int clicks = 0;
};
const FwRuntimeClass CountingButton::kClass =
    FwRuntimeClassOf<CountingButton, KitToolbarButton>("CountingButton");

TEST_F(KitToolbarTest, ReplacedButtonsAreClonesOfTheirOwnClass) {
  CountingButton::clicks = 0;  // a count of this run only
  KitToolbar* file = Make(IDR_KIT_FILE, 0xE840);
  CountingButton wide;
  wide.m_nID = ID_KIT_SAVE;
  EXPECT_EQ(file->ReplaceButton(ID_KIT_SAVE, wide), 1);
  KitToolbarButton* replaced = file->GetButton(1);
  ASSERT_NE(replaced, &wide);
  EXPECT_TRUE(replaced->IsKindOf(&CountingButton::kClass));
  frame->RecalcLayout();
  EXPECT_EQ(Tie(replaced->m_rect), Tie(RECT{29, 0, 75, 23}));
  ui.ClearTrace();
  ui.Click(file->m_hWnd, POINT{50, 10});
  EXPECT_EQ(CountingButton::clicks, 1);
  EXPECT_TRUE(Commands().empty());  // the button handled its click

  EXPECT_EQ(file->InsertButton(KitToolbarButton(ID_KIT_PRINT, 3), 99), -1);
  EXPECT_EQ(file->InsertButton(KitToolbarButton(ID_KIT_PRINT, 3), 0), 0);
  EXPECT_EQ(file->InsertSeparator(), 5);
  EXPECT_TRUE(file->RemoveButton(5));
  EXPECT_FALSE(file->RemoveButton(5));
  EXPECT_EQ(file->GetCount(), 5);
}

}  // namespace
}  // namespace kit_toolbar_test
