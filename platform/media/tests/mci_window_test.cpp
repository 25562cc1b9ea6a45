// The MCI window over the fake driver: its play bar of child windows, the
// modes it tells its parent, the end position of a clip that ended or
// failed, and the frame painted into the destination rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/mci_api.h"
#include "platform/media/media_driver.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace mci_window_test {
namespace {

std::vector<LONG>* g_modes = nullptr;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MCIWNDM_NOTIFYMODE && g_modes) g_modes->push_back(static_cast<LONG>(lParam));
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class MciWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetMediaDriver(&driver_);
    g_modes = &modes_;
    parent_ = ui_.CreateTopLevel(u"Page", ParentProc, {0, 0, 640, 480});
    ShowWindow(parent_, SW_SHOW);
    driver_.Script(u"/clips/a.avi", {});
    plat::test::FakeClipScript sound;
    sound.width = sound.height = 0;
    driver_.Script(u"/clips/a.wav", sound);
    plat::test::FakeClipScript broken;
    broken.error_at_ms = 400;
    driver_.Script(u"/clips/broken.avi", broken);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    ui_.RunUntilIdle();
    g_modes = nullptr;
    plat::SetMediaDriver(nullptr);
  }
  HWND Create(DWORD extra) {
    return MCIWndCreateW(parent_, nullptr,
                         WS_CHILD | WS_VISIBLE | MCIWNDF_NOMENU | MCIWNDF_NOTIFYALL | extra,
                         nullptr);
  }
  LRESULT Open(HWND mci, const char16_t* path) {
    return SendMessageW(mci, MCIWNDM_OPENW, 0, reinterpret_cast<LPARAM>(path));
  }

  plat::test::UiSession ui_;
  plat::test::FakeMediaDriver driver_;
  std::vector<LONG> modes_;
  HWND parent_ = nullptr;
};

TEST_F(MciWindow, HasAPlayBarOfChildWindowsUnlessToldNot) {
  for (DWORD style : {0ul, static_cast<unsigned long>(MCIWNDF_NOPLAYBAR)}) {
    HWND mci = Create(style);
    ASSERT_TRUE(mci);
    RECT client{};
    GetClientRect(mci, &client);
    std::vector<RECT> children;
    for (HWND c = GetWindow(mci, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r{};
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, mci, reinterpret_cast<POINT*>(&r), 2);
      children.push_back(r);
    }
    if (style & MCIWNDF_NOPLAYBAR) {
      EXPECT_TRUE(children.empty());
    } else {
      ASSERT_EQ(children.size(), 2u);  // the play button and the trackbar
      for (const RECT& r : children) EXPECT_EQ(r.bottom, client.bottom);
    }
    DestroyWindow(mci);
  }
}

TEST_F(MciWindow, TellsItsModesAndRestsAtTheEndOfAClipThatEnded) {
  HWND mci = Create(MCIWNDF_NOPLAYBAR);
  EXPECT_EQ(Open(mci, u"/clips/none.avi"), MCIERR_FILE_NOT_FOUND);
  EXPECT_FALSE(SendMessageW(mci, MCIWNDM_CAN_PLAY, 0, 0));
  modes_.clear();
  ASSERT_EQ(Open(mci, u"/clips/a.avi"), 0);
  EXPECT_TRUE(SendMessageW(mci, MCIWNDM_CAN_PLAY, 0, 0));
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_SETTIMEFORMATW, 0, reinterpret_cast<LPARAM>(u"ms")), 0);
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_GETEND, 0, 0), 2000);
  RECT source{};
  SendMessageW(mci, MCIWNDM_GET_SOURCE, 0, reinterpret_cast<LPARAM>(&source));
  EXPECT_EQ(source.right, 320);
  EXPECT_EQ(source.bottom, 240);
  EXPECT_EQ(SendMessageW(mci, MCI_PLAY, 0, 0), 0);
  ui_.Advance(700);
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_GETPOSITIONW, 0, 0), 700);
  EXPECT_EQ(SendMessageW(mci, MCI_PAUSE, 0, 0), 0);
  ui_.Advance(300);
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_GETPOSITIONW, 0, 0), 700);
  EXPECT_EQ(SendMessageW(mci, MCI_RESUME, 0, 0), 0);
  ui_.Advance(1300);
  EXPECT_EQ(modes_, (std::vector<LONG>{MCI_MODE_OPEN, MCI_MODE_PLAY, MCI_MODE_PAUSE, MCI_MODE_PLAY,
                                       MCI_MODE_STOP}));
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_GETPOSITIONW, 0, 0), 2000);
  // Played to a position, it stops there: not at the end.
  modes_.clear();
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_PLAYTO, 0, 500), 0);
  ui_.Advance(600);
  EXPECT_EQ(modes_, (std::vector<LONG>{MCI_MODE_PLAY, MCI_MODE_STOP}));
  EXPECT_EQ(SendMessageW(mci, MCI_CLOSE, 0, 0), 0);
  EXPECT_NE(SendMessageW(mci, MCI_PLAY, 0, 0), 0);
  DestroyWindow(mci);
}

TEST_F(MciWindow, AClipThatFailsStopsAtItsEndPosition) {
  HWND mci = Create(MCIWNDF_NOPLAYBAR);
  ASSERT_EQ(Open(mci, u"/clips/broken.avi"), 0);
  modes_.clear();
  SendMessageW(mci, MCI_PLAY, 0, 0);
  ui_.Advance(500);
  EXPECT_EQ(modes_, (std::vector<LONG>{MCI_MODE_PLAY, MCI_MODE_STOP}));
  EXPECT_EQ(SendMessageW(mci, MCIWNDM_GETPOSITIONW, 0, 0), SendMessageW(mci, MCIWNDM_GETEND, 0, 0));
  DestroyWindow(mci);
}

TEST_F(MciWindow, PaintsTheFrameIntoTheDestinationAndNothingForSound) {
  HWND mci = Create(MCIWNDF_NOPLAYBAR);
  SetWindowPos(mci, nullptr, 0, 0, 400, 200, SWP_NOZORDER);
  ASSERT_EQ(Open(mci, u"/clips/a.avi"), 0);
  const RECT dest{66, 0, 333, 200};
  SendMessageW(mci, MCIWNDM_PUT_DEST, 0, reinterpret_cast<LPARAM>(&dest));
  ui_.RunUntilIdle();
  EXPECT_EQ(ui_.Pixel(mci, {200, 100}), 0x00336699u);
  EXPECT_EQ(ui_.Pixel(mci, {67, 1}), 0x00336699u);
  EXPECT_EQ(ui_.Pixel(mci, {20, 100}), 0u);  // the letterbox band is black
  EXPECT_EQ(ui_.Pixel(mci, {380, 100}), 0u);

  ASSERT_EQ(Open(mci, u"/clips/a.wav"), 0);
  RECT all{0, 0, 400, 200};
  SendMessageW(mci, MCIWNDM_PUT_DEST, 0, reinterpret_cast<LPARAM>(&all));
  ui_.RunUntilIdle();
  EXPECT_NE(ui_.Pixel(mci, {200, 100}), 0x00336699u);
  EXPECT_NE(ui_.Pixel(mci, {20, 100}), 0u);
  DestroyWindow(mci);
}

}  // namespace
}  // namespace mci_window_test
