// A movie playing in a floating host window on the test's own X server
// shows on the server exactly the pixels of the window's surface, which is
// what the headless tests read. Skipped without Xvfb or the plugins.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "media/players/creader_player.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/media/tests/gst_test_support.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "platform/x11/tests/x11_test_server.h"
#include "platform/x11/x11_backend.h"

namespace x11_player_test {
namespace {

// The window's pixels on the server, colour channels only.
plat::Image ServerImage(Display* dpy, unsigned long xid) {
  plat::Image out;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(dpy, xid, &a)) return out;
  XImage* img = XGetImage(dpy, xid, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return out;
  out.width = a.width;
  out.height = a.height;
  out.pixels.resize(static_cast<size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      out.pixels[static_cast<size_t>(y) * a.width + x] =
          static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
  XDestroyImage(img);
  return out;
}

size_t Differences(const plat::Image& a, plat::Image b) {
  if (a.width != b.width || a.height != b.height) return SIZE_MAX;
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != (b.pixels[i] & 0xFFFFFF);
  return n;
}

struct Listener final : CReader_PlayerListener {
  bool stopped = false;
  void OnPlayerStateChanged(CReader_Player*, int state) override {
    stopped = stopped || state == kPlayerStateStopped;
  }
};

TEST(X11Player, AFloatingMovieShowsTheSurfacePixelsOnTheServer) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  gst_test::UsePrivateRegistry();
  GST_TEST_CLIP_OR_SKIP(mp4, gst_test::Clip::kMp4);
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string why;
  auto backend = plat::X11Backend::Open(display.c_str(), &why);
  ASSERT_TRUE(backend) << why;
  Display* peer = XOpenDisplay(display.c_str());
  ASSERT_TRUE(peer);
  {
    plat::test::UiSession ui(backend.get());
    plat::GstMediaOptions options;
    options.fake_audio = true;
    auto driver = plat::CreateGstMediaDriver(options);
    ASSERT_TRUE(driver->IsAvailable());
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    plat::SetMediaDriver(driver.get());
    ASSERT_TRUE(plat::RegisterMediaControls());
    HWND owner = ui.CreateTopLevel(u"Frame", DefWindowProcW, {0, 0, 400, 300});

    Listener listener;
    auto* player = new CReader_QTPlayer();
    CReader_PlayerWindowParams p;
    p.m_hParent = owner;
    p.m_nRight = 320;
    p.m_nBottom = 240;
    p.m_dwFlags = kPlayerFloating | kPlayerNotResizable;
    p.m_pListener = &listener;
    ASSERT_TRUE(player->Open(&p));
    ASSERT_TRUE(player->Play(plat::Utf8ToUtf16(mp4).c_str(), 0));
    HWND host = player->GetWindow()->m_hWnd;
    const unsigned long xid = backend->XWindowOf(reinterpret_cast<uintptr_t>(host));
    ASSERT_NE(xid, 0u);
    // While it plays and after its end, the server catches up with the
    // surface (a loaded machine presents late).
    size_t diff = SIZE_MAX;
    ui.RunUntil(
        [&] {
          plat::PresentDamage();
          backend->Sync();
          diff = Differences(ServerImage(peer, xid), plat::CaptureWindowImage(host, false));
          return diff == 0 && listener.stopped;
        },
        std::chrono::seconds(15));
    EXPECT_TRUE(listener.stopped);
    EXPECT_EQ(diff, 0u) << "pixels differing between the X window and the surface";
    // The surface holds the picture, not an empty window.
    const plat::Image surface = plat::CaptureWindowImage(host, true);
    ASSERT_GT(surface.width, 100);
    EXPECT_NE(surface.At(20, 20) & 0xFFFFFF, surface.At(surface.width - 20, 20) & 0xFFFFFF);
    player->Release();
    DestroyWindow(owner);
    ui.RunUntilIdle();
    plat::SetMediaDriver(nullptr);
    OleUninitialize();
  }
  XCloseDisplay(peer);
}

}  // namespace
}  // namespace x11_player_test
