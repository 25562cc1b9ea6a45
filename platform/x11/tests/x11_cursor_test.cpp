// System cursors on the test server: the busy and arrow cursors, whose
// theme pictures the backend reads ahead on a worker when its first window
// is made, and a cursor read when first shown, carry the theme's names and
// (still ones) its pictures, as another client reads them through XFixes.
// An animated one is first shown from its first frame, and its animation
// follows in the same phase while that frame is still due.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"
#include "platform/x11/internal/x11_cursor_phase.h"
#include "platform/x11/tests/x11_test_server.h"
#include "platform/x11/x11_backend.h"
// X's headers last: their macros would break the declarations above.
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

// X.h's CursorShape (a class of XQueryBestSize) hides the layer's type.
#undef CursorShape

namespace x11_cursor_test {
namespace {

// Whether the server's current cursor is the picture `f`.
bool IsPicture(const XFixesCursorImage* got, const XcursorImage* f) {
  if (f->width != got->width || f->height != got->height || f->xhot != got->xhot ||
      f->yhot != got->yhot)
    return false;
  for (size_t p = 0; p < static_cast<size_t>(f->width) * f->height; ++p)
    if (static_cast<uint32_t>(got->pixels[p]) != f->pixels[p]) return false;
  return true;
}

// Whether the server's current cursor is one of the frames `want` holds.
bool ShowsAFrameOf(const XFixesCursorImage* got, const XcursorImages* want) {
  for (int i = 0; i < want->nimage; ++i)
    if (IsPicture(got, want->images[i])) return true;
  return false;
}

TEST(X11CursorPhase, TheStepsGoOnFromTheFrameDueAndLoopInTheOriginalTimes) {
  using plat::x11::CursorStep;
  const struct {
    const char* what;
    std::vector<unsigned long> delays;
    unsigned long elapsed;
    std::vector<std::pair<int, unsigned long>> steps;
  } cases[] = {
      {"not run yet", {16, 16, 16}, 0, {{0, 16}, {1, 16}, {2, 16}}},
      {"inside the first frame", {16, 16, 16}, 9, {{0, 7}, {1, 16}, {2, 16}, {0, 9}}},
      {"at the second frame", {16, 16, 16}, 16, {{1, 16}, {2, 16}, {0, 16}}},
      {"inside the last frame", {10, 20, 30}, 45, {{2, 15}, {0, 10}, {1, 20}, {2, 15}}},
      {"past a whole loop", {10, 20, 30}, 65, {{0, 5}, {1, 20}, {2, 30}, {0, 5}}},
      {"a frame of no time", {0, 20}, 0, {{1, 20}, {0, 0}}},
      {"all frames of no time", {0, 0}, 7, {{0, 0}, {1, 0}}},
      {"no frames", {}, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CursorStep> got = plat::x11::CursorStepsFrom(c.delays, c.elapsed);
    std::vector<std::pair<int, unsigned long>> steps;
    for (const CursorStep& s : got) steps.emplace_back(s.frame, s.delay);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(X11Cursors, SystemCursorsAreTheThemesPicturesWhetherReadAheadOrNot) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  setenv("LC_ALL", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string why;
  std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
  ASSERT_TRUE(backend) << why;
  Display* peer = XOpenDisplay(display.c_str());
  ASSERT_NE(peer, nullptr);
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(peer, &event_base, &error_base)) {
    XCloseDisplay(peer);
    GTEST_SKIP() << "the test server has no XFixes";
  }
  {
    plat::test::UiSession ui(backend.get());
    HWND w = ui.CreateTopLevel(u"Cursors", DefWindowProcW, {100, 100, 500, 400});
    ASSERT_TRUE(w);
    ui.RunUntilIdle();
    XWarpPointer(peer, 0, RootWindow(peer, DefaultScreen(peer)), 0, 0, 0, 0, 300, 250);
    XSync(peer, False);
    const char* theme = XcursorGetTheme(peer);
    const int size = XcursorGetDefaultSize(peer);
    const struct {
      int id;
      const char* name;
    } cases[] = {{32514, "watch"}, {32512, "left_ptr"}, {32649, "hand2"}, {32514, "watch"}};
    int themed = 0;
    for (const auto& k : cases) {
      SCOPED_TRACE(k.name);
      plat::CursorShape shape;
      shape.system_id = k.id;
      backend->SetCursor(shape);
      backend->Sync();
      XcursorImages* want = XcursorLibraryLoadImages(k.name, theme, size);
      XFixesCursorImage* got = XFixesGetCursorImage(peer);
      ASSERT_NE(got, nullptr);
      if (want) {
        ++themed;
        EXPECT_STREQ(got->name ? got->name : "", k.name);
        // Xvfb answers an animated cursor (the busy one) with a 1 x 1
        // picture: only a still cursor's picture can be compared.
        if (want->nimage == 1)
          EXPECT_TRUE(ShowsAFrameOf(got, want)) << got->width << " x " << got->height;
        XcursorImagesDestroy(want);
      }
      XFree(got);
    }
    if (!themed) std::printf("no cursor theme on this system: only the core cursors were shown\n");
    DestroyWindow(w);
    ui.RunUntilIdle();
  }
  XCloseDisplay(peer);
  backend.reset();
}

// A test server with XFixes, a backend on it with one window under the
// pointer, and the theme's busy cursor when it is animated.
struct BusyCursorScene {
  std::unique_ptr<plat::X11Backend> backend;
  Display* peer = nullptr;
  int fixes_events = 0;
  XcursorImages* watch = nullptr;
  std::unique_ptr<plat::test::UiSession> ui;
  HWND window = nullptr;
  std::string skip;

  explicit BusyCursorScene(const std::string& display) {
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    std::string why;
    backend = plat::X11Backend::Open(display.c_str(), &why);
    if (!backend) {
      skip = why;
      return;
    }
    peer = XOpenDisplay(display.c_str());
    int error_base = 0;
    if (!peer || !XFixesQueryExtension(peer, &fixes_events, &error_base)) {
      skip = "the test server has no XFixes";
      return;
    }
    watch = XcursorLibraryLoadImages("watch", XcursorGetTheme(peer), XcursorGetDefaultSize(peer));
    if (!watch || watch->nimage < 2 || !XcursorSupportsAnim(peer)) {
      skip = "the cursor theme has no animated busy cursor";
      return;
    }
    ui = std::make_unique<plat::test::UiSession>(backend.get());
    window = ui->CreateTopLevel(u"Busy", DefWindowProcW, {100, 100, 500, 400});
    ui->RunUntilIdle();
    XWarpPointer(peer, 0, RootWindow(peer, DefaultScreen(peer)), 0, 0, 0, 0, 300, 250);
    XSync(peer, False);
    backend->Sync();
  }
  ~BusyCursorScene() {
    if (window) DestroyWindow(window);
    if (ui) ui->RunUntilIdle();
    ui.reset();
    if (watch) XcursorImagesDestroy(watch);
    if (peer) XCloseDisplay(peer);
    backend.reset();
  }
  void Show(int id) {
    plat::CursorShape shape;
    shape.system_id = id;
    backend->SetCursor(shape);
    backend->Sync();
  }
  // Milliseconds frame I of the busy cursor shows.
  unsigned long FrameDelay(int i) const { return watch->images[i]->delay; }
};

// Xvfb reports an animated cursor as a 1 x 1 picture when it is put in
// place, then each frame as it comes.
bool IsAnimation(const XFixesCursorImage* got) { return got->width == 1 && got->height == 1; }

// Waits (boundedly) until the server shows an animated cursor.
bool AwaitAnimation(Display* peer) {
  for (int look = 0; look < 200; ++look) {
    XFixesCursorImage* got = XFixesGetCursorImage(peer);
    const bool animated = got && IsAnimation(got);
    if (got) XFree(got);
    if (animated) return true;
    usleep(5000);
  }
  return false;
}

TEST(X11Cursors, AnAnimatedBusyCursorIsFirstOnePictureThenItsAnimation) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  BusyCursorScene scene(display);
  if (!scene.skip.empty()) GTEST_SKIP() << scene.skip;
  const unsigned long before = scene.backend->RequestsMade();
  scene.Show(32514);
  const unsigned long shown = scene.backend->RequestsMade();
  XFixesCursorImage* got = XFixesGetCursorImage(scene.peer);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got->name ? got->name : "", "watch");
  EXPECT_TRUE(IsPicture(got, scene.watch->images[0])) << got->width << " x " << got->height;
  XFree(got);
  ASSERT_TRUE(AwaitAnimation(scene.peer)) << "the animation never replaced the first frame";
  scene.backend->Sync();
  const unsigned long animated = scene.backend->RequestsMade();
  // The first show made one picture; the animation all the others.
  const unsigned long per_picture = (animated - shown) / (scene.watch->nimage - 1);
  EXPECT_GE(per_picture, 1u);
  EXPECT_LT(shown - before, 3 * per_picture)
      << (shown - before) << " requests, " << (animated - shown) << " for the rest";
  got = XFixesGetCursorImage(scene.peer);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got->name ? got->name : "", "watch");
  XFree(got);
  // Shown again while it runs, it goes on where it is: nothing but the
  // sync's own round trip reaches the server.
  const unsigned long running = scene.backend->RequestsMade();
  scene.Show(32514);
  EXPECT_LE(scene.backend->RequestsMade() - running, 1u);
  // Kept: shown again after another, the whole animation is there at once.
  scene.Show(32512);
  const unsigned long again = scene.backend->RequestsMade();
  scene.Show(32514);
  EXPECT_LT(scene.backend->RequestsMade() - again, per_picture);
  got = XFixesGetCursorImage(scene.peer);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(IsAnimation(got));
  XFree(got);
}

TEST(X11Cursors, ABusyCursorTakenAwayBeforeItsAnimationSendsNoMorePictures) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  BusyCursorScene scene(display);
  if (!scene.skip.empty()) GTEST_SKIP() << scene.skip;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scene.Show(32514);
    scene.Show(32512);
    const unsigned long gone = scene.backend->RequestsMade();
    // Well past the time the animation would have come in.
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * scene.FrameDelay(0) + 100));
    scene.backend->Sync();
    EXPECT_LE(scene.backend->RequestsMade() - gone, 2u);
  }
  // Shown again, the still frame kept is all it sends, and it is still animated in time.
  const unsigned long before = scene.backend->RequestsMade();
  scene.Show(32514);
  EXPECT_LE(scene.backend->RequestsMade() - before, 2u + 1u);
  XFixesCursorImage* got = XFixesGetCursorImage(scene.peer);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(IsPicture(got, scene.watch->images[0]));
  XFree(got);
  EXPECT_TRUE(AwaitAnimation(scene.peer));
}

// The frames the pointer shows, as another client sees them change, are the
// animation's from its start: the first frame for its whole delay, then
// each in turn, the swap to the animation showing nothing new.
TEST(X11Cursors, TheBusyCursorsFramesComeInTheirOrderAndTimesAcrossTheSwap) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  BusyCursorScene scene(display);
  if (!scene.skip.empty()) GTEST_SKIP() << scene.skip;
  const int n = scene.watch->nimage;
  unsigned long cycle = 0;
  for (int i = 0; i < n; ++i) cycle += scene.FrameDelay(i);
  if (cycle > 5000) GTEST_SKIP() << "the busy cursor's loop is too long to watch";
  XFixesSelectCursorInput(scene.peer, RootWindow(scene.peer, DefaultScreen(scene.peer)),
                          XFixesDisplayCursorNotifyMask);
  XSync(scene.peer, False);
  scene.Show(32514);
  struct Seen {
    Time at;
    bool animation;
    int frame;  // -1: none of the frames
  };
  std::vector<Seen> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(cycle + 300);
  while (std::chrono::steady_clock::now() < until) {
    while (XPending(scene.peer)) {
      XEvent ev;
      XNextEvent(scene.peer, &ev);
      if (ev.type != scene.fixes_events + XFixesCursorNotify) continue;
      const auto& notify = reinterpret_cast<const XFixesCursorNotifyEvent&>(ev);
      XFixesCursorImage* got = XFixesGetCursorImage(scene.peer);
      if (!got) continue;
      Seen s{notify.timestamp, IsAnimation(got), -1};
      for (int i = 0; i < n && s.frame < 0; ++i)
        if (IsPicture(got, scene.watch->images[i])) s.frame = i;
      XFree(got);
      seen.push_back(s);
    }
    usleep(1000);
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].frame, 0) << "the first frame is shown first";
  const Time due = seen[0].at + scene.FrameDelay(0);
  // The swap to the animation shows the same frame: the server may report
  // it (as an animation) or see no change at all; either way within the
  // first frame's time. After it the frames from the second on, round again.
  size_t k = 1;
  if (k < seen.size() && seen[k].animation) {
    EXPECT_LT(seen[k].at, due) << "the animation came after the first frame's time was over";
    ++k;
  }
  int want = 1 % n;
  size_t frames = 0;
  for (; k < seen.size(); ++k, ++frames) {
    SCOPED_TRACE(k);
    ASSERT_FALSE(seen[k].animation);
    ASSERT_EQ(seen[k].frame, want);
    if (frames == 0) {
      // On time: where the animation would be had it been shown at first.
      EXPECT_GE(seen[k].at + 1, due);
      EXPECT_LE(seen[k].at, due + scene.FrameDelay(0) / 4 + 1);
    }
    want = (want + 1) % n;
  }
  EXPECT_GE(frames, static_cast<size_t>(n)) << "less than a whole loop was seen";
}

// The display lost while the animation is due, or the backend ended then:
// the process ends as it does at any loss of the display, or goes on,
// without a crash or a wait.
TEST(X11Cursors, ABusyCursorsAnimationDueWhenTheDisplayGoesOrTheBackendEnds) {
  for (const bool lose : {true, false}) {
    SCOPED_TRACE(lose ? "display lost" : "backend ended");
    int xpid = 0;
    std::string display, why;
    if (!plat::x11test::StartExtraServer(&xpid, &display, &why)) GTEST_SKIP() << why;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
      if (!backend) _exit(3);
      plat::NativeWindowInfo info;
      info.id = 1;
      info.rect = {0, 0, 200, 100};
      backend->CreateNative(info);
      backend->ShowNative(1, true);
      plat::CursorShape busy;
      busy.system_id = 32514;
      backend->SetCursor(busy);
      if (lose) {
        kill(xpid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        _exit(4);  // the loss went unseen
      }
      backend.reset();
      _exit(0);
    }
    int status = 0;
    pid_t done = 0;
    for (int look = 0; look < 1000 && done == 0; ++look) {
      done = waitpid(child, &status, WNOHANG);
      if (done == 0) usleep(10000);
    }
    if (done == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    kill(xpid, SIGKILL);
    waitpid(xpid, nullptr, 0);
    ASSERT_NE(done, 0) << "the process hung";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the extra server did not open";
    EXPECT_EQ(WEXITSTATUS(status), lose ? 1 : 0);
  }
}

}  // namespace
}  // namespace x11_cursor_test
