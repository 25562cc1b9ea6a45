// The bookshelf's own controls in a test window: the touch button's hover,
// press and click, the message box's answers, the search box's
// placeholder, and the store view's rule for new windows.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_image.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/ccoverdialog.h"
#include "plugins/tanvikstore/ui/ckleditrename.h"
#include "plugins/tanvikstore/ui/cklstatic.h"
#include "plugins/tanvikstore/ui/cmessageboxdlg.h"
#include "plugins/tanvikstore/ui/conlinebookstore.h"
#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

namespace store_controls_test {
namespace {

// A top-level window that records the commands its children send.
class Parent : public CStoreWnd {
 public:
  std::vector<std::pair<UINT, HWND>> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return TRUE;
  }
};

class StoreControls : public ::testing::Test {
 protected:
  void SetUp() override {
    store_test::RegisterStoreResources();
    parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400},
                     nullptr, 0);
    ASSERT_NE(parent_.m_hWnd, nullptr);
  }
  void TearDown() override {
    parent_.DestroyWindow();
    Store_ReleaseCaches();
  }
  void MakeButton(CTouchButton& button) {
    button.SetImages(Store_LoadPngResource(u"PNG", 1120), Store_LoadPngResource(u"PNG", 1121));
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 127, 48}, &parent_, 77));
    ui_.RunUntilIdle();
  }

  plat::test::UiSession ui_;
  // Keys reach the dialogs through the thread's message filter.
  FwThread thread_;
  store_test::DataHome home_;
  Parent parent_;
};

TEST_F(StoreControls, HoverEndsOnTheFirstTickThatFindsTheCursorOutside) {
  CTouchButton button;
  MakeButton(button);
  ui_.MoveTo(button.m_hWnd, POINT{20, 20});
  EXPECT_TRUE(button.IsHovered());
  // Leaving without a move over the button: the next tick ends the hover.
  ui_.MoveTo(parent_.m_hWnd, POINT{300, 250});
  EXPECT_TRUE(button.IsHovered());
  ui_.Advance(100);
  ui_.RunUntilIdle();
  EXPECT_FALSE(button.IsHovered());
}

TEST_F(StoreControls, AClickIsReportedOnceAndOnlyWhenReleasedInside) {
  CTouchButton button;
  MakeButton(button);
  ui_.Click(button.m_hWnd, POINT{20, 20});
  ui_.RunUntilIdle();
  ASSERT_EQ(parent_.commands.size(), 1u);
  EXPECT_EQ(parent_.commands[0].first, 77u);
  EXPECT_EQ(parent_.commands[0].second, button.m_hWnd);
  parent_.commands.clear();
  ui_.Drag(button.m_hWnd, POINT{20, 20}, POINT{300, 200});
  ui_.RunUntilIdle();
  EXPECT_TRUE(parent_.commands.empty());
  EXPECT_FALSE(button.IsPressed());
}

// The tooltip windows of the session, visible or not.
std::vector<HWND> Tooltips() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        char16_t name[32] = {};
        GetClassNameW(hwnd, name, 32);
        if (std::u16string(name) == u"tooltips_class32")
          reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(StoreControls, TheTooltipComesWithTheFirstMoveAndKeepsTheTextOfCreation) {
  const size_t before = Tooltips().size();
  CTouchButton button;
  button.SetToolTipText(u"Import books");
  MakeButton(button);
  // A later text does not reach the tool, as when the tooltip was made with
  // the button.
  button.SetToolTipText(u"Later");
  // Some thirty buttons are made at start and most are never pointed at:
  // none has a tooltip window before the mouse comes.
  EXPECT_EQ(Tooltips().size(), before);
  ui_.MoveTo(button.m_hWnd, POINT{20, 20});
  const std::vector<HWND> after = Tooltips();
  ASSERT_EQ(after.size(), before + 1);
  ui_.Advance(1000);
  ui_.RunUntilIdle();
  HWND shown = nullptr;
  for (HWND tip : after)
    if (IsWindowVisible(tip)) shown = tip;
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(SendMessageW(shown, TTM_GETTOOLCOUNT, 0, 0), 1);
  char16_t text[80] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  tool.hwnd = button.m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(button.m_hWnd);
  tool.uFlags = TTF_IDISHWND;
  SendMessageW(shown, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(std::u16string(text), u"Import books");
  button.DestroyWindow();
  EXPECT_EQ(Tooltips().size(), before);
}

// A picture of one opaque colour (0xRRGGBB).
std::unique_ptr<CStorePicture> Solid(uint32_t rgb) {
  auto picture = CStorePicture::Create(8, 8);
  for (int i = 0; i < 64; ++i) picture->Pixels()[i] = 0xFF000000u | rgb;
  return picture;
}

TEST_F(StoreControls, EachStateShowsItsPictureOrFallsBack) {
  const auto normal = Solid(0xFF0000), hover = Solid(0x00FF00), pressed = Solid(0x0000FF),
             disabled = Solid(0x808080);
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255),
                 grey = RGB(128, 128, 128);
  enum State { kNormalState, kHoverState, kPressedState, kDisabledState };
  const struct {
    State state;
    bool with_hover, with_pressed, with_disabled;
    COLORREF face;
  } cases[] = {
      {kNormalState, true, true, true, red},     {kHoverState, true, true, true, green},
      {kHoverState, false, true, true, red},     {kPressedState, true, true, true, blue},
      {kPressedState, true, false, true, green}, {kPressedState, false, false, true, red},
      {kDisabledState, true, true, true, grey},  {kDisabledState, true, true, false, red},
  };
  for (const auto& c : cases) {
    CTouchButton button;
    button.SetImage(normal.get(), CTouchButton::kNormal);
    if (c.with_hover) button.SetImage(hover.get(), CTouchButton::kHover);
    if (c.with_pressed) button.SetImage(pressed.get(), CTouchButton::kPressed);
    if (c.with_disabled) button.SetImage(disabled.get(), CTouchButton::kDisabled);
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, &parent_, 79));
    ui_.RunUntilIdle();
    if (c.state == kHoverState) ui_.MoveTo(button.m_hWnd, POINT{5, 5});
    if (c.state == kPressedState) SendMessageW(button.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    if (c.state == kDisabledState) button.EnableWindow(FALSE);
    ui_.RunUntilIdle();
    EXPECT_EQ(ui_.Pixel(button.m_hWnd, POINT{25, 15}), c.face) << "case " << (&c - cases);
    if (c.state == kPressedState) ReleaseCapture();
  }
}

TEST_F(StoreControls, APressedButtonKeepsItsHoverWhenTheMouseLeaves) {
  CTouchButton button;
  MakeButton(button);
  ui_.MoveTo(button.m_hWnd, POINT{20, 20});
  SendMessageW(button.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ui_.MoveTo(parent_.m_hWnd, POINT{300, 250});
  ui_.Advance(300);
  ui_.RunUntilIdle();
  EXPECT_TRUE(button.IsHovered());
  SendMessageW(button.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(290, 240));
  EXPECT_FALSE(button.IsPressed());
  ui_.Advance(100);
  ui_.RunUntilIdle();
  EXPECT_FALSE(button.IsHovered());
}

TEST_F(StoreControls, SetImageAnswersThePictureItReplaces) {
  CTouchButton button;
  CStorePicture* normal = Store_LoadPngResource(u"PNG", 1120);
  EXPECT_EQ(button.SetImage(normal, CTouchButton::kNormal), nullptr);
  EXPECT_EQ(button.SetImage(normal, 5), nullptr) << "no such slot";
  EXPECT_EQ(button.SetImage(nullptr, CTouchButton::kNormal), normal);
}

TEST_F(StoreControls, AButtonWithoutPicturesOrCaptionPaintsOnlyItsBackground) {
  CTouchButton button;
  button.SetSolidBackground(RGB(10, 200, 30));
  ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, &parent_, 78));
  ui_.RunUntilIdle();
  for (POINT p : {POINT{0, 0}, POINT{25, 15}, POINT{49, 29}})
    EXPECT_EQ(ui_.Pixel(button.m_hWnd, p), RGB(10, 200, 30));
}

struct BoxCase {
  UINT type;
  int button;  // 5000-5003, or 0 for Esc
  int result;
};

TEST_F(StoreControls, MessageBoxResultsFollowTheType) {
  const BoxCase cases[] = {
      {0, 5000, 1}, {0, 5003, 1}, {1, 5000, 1},  {1, 5001, 2}, {1, 0, 2},    {2, 5000, 3},
      {2, 5001, 4}, {2, 5002, 5}, {2, 5003, 5},  {3, 5000, 6}, {3, 5001, 7}, {3, 5002, 2},
      {3, 0, 2},    {4, 5000, 6}, {4, 5001, 7},  {4, 5003, 7}, {4, 0, 7},    {5, 5000, 4},
      {5, 5001, 2}, {5, 5003, 2}, {7, 5003, -1}, {7, 0, -1},
  };
  for (const BoxCase& c : cases) {
    ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
                c.button ? plat::test::PressButton(c.button)
                         : plat::test::UiSession::ModalAction(
                               [](plat::test::UiSession& ui, HWND) { ui.Key(VK_ESCAPE); }));
    CMessageBoxDlg box(u"text", c.type, &parent_);
    EXPECT_EQ(box.DoModal(), c.result) << "type " << c.type << " button " << c.button;
  }
  // Types that place no push button.
  for (UINT type = 6; type < 16; ++type) {
    ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
                [](plat::test::UiSession&, HWND dialog) {
                  EXPECT_EQ(GetDlgItem(dialog, 5000), nullptr);
                  EXPECT_NE(GetDlgItem(dialog, 5003), nullptr);
                  EndDialog(dialog, -1);
                });
    CMessageBoxDlg box(u"text", type, &parent_);
    box.DoModal();
  }
}

TEST_F(StoreControls, ALongMessageStaysInsideItsBand) {
  const std::u16string text(2000, u'书');
  std::vector<COLORREF> below;
  std::vector<COLORREF> face_below;
  ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
              [&](plat::test::UiSession& ui, HWND dialog) {
                ui.RunUntilIdle();
                for (int x = 40; x < 380; x += 7) below.push_back(ui.Pixel(dialog, POINT{x, 203}));
                EndDialog(dialog, 1);
              });
  CMessageBoxDlg box(text, 7, &parent_);
  box.DoModal();
  ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
              [&](plat::test::UiSession& ui, HWND dialog) {
                ui.RunUntilIdle();
                for (int x = 40; x < 380; x += 7)
                  face_below.push_back(ui.Pixel(dialog, POINT{x, 203}));
                EndDialog(dialog, 1);
              });
  CMessageBoxDlg empty(u"", 7, &parent_);
  empty.DoModal();
  ASSERT_FALSE(below.empty());
  EXPECT_EQ(below, face_below) << "the text spilled below y 200";
}

TEST_F(StoreControls, ABoxFromAWorkerRunsOnTheUiThreadAndHandsBackItsResult) {
  // The owner routes 5041 to the box.
  class Owner : public CStoreWnd {
   protected:
    BOOL OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
      if (message != kStoreMessageBoxRequest) return FALSE;
      *result = CMessageBoxDlg::OnWorkerRequest(m_hWnd, lParam);
      return TRUE;
    }
  } owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100},
                             nullptr, 0));
  const DWORD ui_thread = GetCurrentThreadId();
  DWORD box_thread = 0;
  ui_.OnModal(plat::test::FromTemplate(CMessageBoxDlg::kTemplate),
              [&](plat::test::UiSession& ui, HWND dialog) {
                box_thread = GetWindowThreadProcessId(dialog, nullptr);
                plat::test::PressButton(5001)(ui, dialog);
              });
  // Read by the UI thread while the worker writes it.
  std::atomic<int> result = 0;
  std::thread worker([&] { result = CMessageBoxDlg::RunFromAnyThread(owner.m_hWnd, u"?", 4); });
  ASSERT_TRUE(ui_.RunUntil([&] { return result != 0; }));
  worker.join();
  EXPECT_EQ(result.load(), 7);
  EXPECT_EQ(box_thread, ui_thread);
  owner.DestroyWindow();
}

TEST_F(StoreControls, ABoxFromAWorkerWithoutOwnerIsLoggedAndAnswersMinusOne) {
  EXPECT_EQ(CMessageBoxDlg::RunFromAnyThread(nullptr, u"notice", 0), -1);
}

TEST_F(StoreControls, ACoverDialogWithItsCheckBoxHiddenReportsZero) {
  const struct {
    int button;
    int result;
  } cases[] = {{5100, 1}, {5101, 7}, {5102, 2}};
  for (const auto& c : cases) {
    ui_.OnModal(
        plat::test::FromTemplate(CCoverDialog::kTemplate),
        plat::test::Steps({plat::test::CheckButton(1012), plat::test::PressButton(c.button)}));
    CCoverDialog dialog(&parent_);
    dialog.ShowApplyAll(false);
    dialog.SetBookName(u"Alpha");
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.GetApplyAll(), 0);
  }
  ui_.OnModal(plat::test::FromTemplate(CCoverDialog::kTemplate),
              plat::test::Steps({plat::test::CheckButton(1012), plat::test::PressButton(5100)}));
  CCoverDialog shown(&parent_);
  EXPECT_EQ(shown.DoModal(), 1);
  EXPECT_EQ(shown.GetApplyAll(), 1);
}

// Counts the renames it is told have ended.
class Renamer : public IRenameView {
 public:
  int EndRename() override { return ++ended; }
  int ended = 0;
};

TEST_F(StoreControls, TheRenameEndsOnEnterOrTheFirstClickOutside) {
  Renamer owner;
  CKLEditRename edit;
  edit.SetOwner(&owner);
  ASSERT_TRUE(
      edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 60, 200, 85}, &parent_, 8000));
  MSG enter{edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  edit.PreTranslateMessage(&enter);
  EXPECT_EQ(owner.ended, 1);
  for (UINT message : {static_cast<UINT>(WM_LBUTTONDBLCLK), static_cast<UINT>(WM_RBUTTONDOWN)}) {
    MSG click{edit.m_hWnd, message, 0, MAKELPARAM(5, 5), 0, {}};
    EXPECT_TRUE(edit.PreTranslateMessage(&click)) << "swallowed";
  }
  // The owner starts a rename with the focus and the capture in the edit.
  edit.SetFocus();
  edit.SetCapture();
  SendMessageW(edit.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(owner.ended, 1) << "a click inside keeps the rename";
  EXPECT_EQ(GetCapture(), edit.m_hWnd);
  SendMessageW(edit.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
  EXPECT_EQ(owner.ended, 2);
  EXPECT_NE(GetCapture(), edit.m_hWnd);
  MSG escape{edit.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  edit.PreTranslateMessage(&escape);
  EXPECT_EQ(owner.ended, 2) << "Escape ends nothing";
}

// Records the clicks a label forwards.
class LabelOwner : public CStoreWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> got;

 protected:
  void OnLButtonDown(UINT, POINT) override { got.push_back({WM_LBUTTONDOWN, 0}); }
  // The forwarded parameter arrives as the message's wParam.
  void OnLButtonDblClk(UINT flags, POINT) override { got.push_back({WM_LBUTTONDBLCLK, flags}); }
};

TEST_F(StoreControls, ALabelForwardsItsClicksOnlyToAnOwner) {
  LabelOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 100, 300, 200},
                             parent_.m_hWnd, 1));
  CKLStatic label;
  label.SetBackground(RGB(240, 240, 240), false);
  ASSERT_TRUE(label.Create(u"", 0x50000301, RECT{10, 10, 200, 40}, &owner, 7000));
  SendMessageW(label.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(owner.got.empty()) << "no owner yet";
  label.SetOwner(owner.m_hWnd, 42);
  SendMessageW(label.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  SendMessageW(label.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  ASSERT_EQ(owner.got.size(), 2u);
  EXPECT_EQ(owner.got[0], (std::pair<UINT, WPARAM>{WM_LBUTTONDOWN, 0}));
  EXPECT_EQ(owner.got[1], (std::pair<UINT, WPARAM>{WM_LBUTTONDBLCLK, 42}));
  // The hand only without the no-hand flag.
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  label.DisableHandCursor();
  SendMessageW(label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(StoreControls, OnlyPlainLinksOpenInTheStoreView) {
  EXPECT_TRUE(Store_OpenNewWindowInView(u"https://store/book/1", u""));
  EXPECT_FALSE(Store_OpenNewWindowInView(u"javascript:void(0)", u""));
  EXPECT_FALSE(Store_OpenNewWindowInView(u"https://store/open(1)", u""));
  EXPECT_TRUE(Store_OpenNewWindowInView(u"https://store/open(1", u"")) << "one bracket";
  EXPECT_FALSE(Store_OpenNewWindowInView(u"https://store/book/1", u"track()"));
}

}  // namespace
}  // namespace store_controls_test
