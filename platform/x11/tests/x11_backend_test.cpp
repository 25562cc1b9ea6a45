// The X11 backend under a private Xvfb: pixels read back from the server
// equal the layer's surfaces, window properties as a desktop reads them,
// input driven through XTEST (xdotool) reaches windows as Win32 messages,
// the clipboard against xclip, monitors from RandR, and the choice of
// backend.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/surface.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/x11/tests/x11_test_server.h"
#include "platform/x11/x11_backend.h"

// X's headers last: their macros (None, CursorShape ...) would break the
// declarations above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace {

using plat::x11test::HaveTool;
using plat::x11test::RunWithDisplay;

// The test's own connection to the server, as another client sees it.
struct Peer {
  Display* dpy = nullptr;
  explicit Peer(const std::string& name) { dpy = XOpenDisplay(name.c_str()); }
  ~Peer() {
    if (dpy) XCloseDisplay(dpy);
  }
};

// A window's pixels on the server, colour channels only.
plat::Image ServerImage(Display* dpy, unsigned long xid) {
  plat::Image out;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(dpy, xid, &a)) return out;
  XImage* img = XGetImage(dpy, xid, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return out;
  out.width = a.width;
  out.height = a.height;
  out.pixels.resize(static_cast<size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      out.pixels[static_cast<size_t>(y) * a.width + x] =
          static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
    }
  }
  XDestroyImage(img);
  return out;
}

plat::Image ColourChannels(plat::Image image) {
  for (uint32_t& p : image.pixels) p &= 0xFFFFFF;
  return image;
}

// Counts differing pixels (0: equal), a size mismatch counting as all.
size_t Differences(const plat::Image& a, const plat::Image& b) {
  if (a.width != b.width || a.height != b.height) return SIZE_MAX;
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// The colour the painter fills each window with; a band shows direction.
COLORREF g_fill = RGB(30, 120, 200);

LRESULT PaintProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH b = CreateSolidBrush(g_fill);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    RECT band{0, 0, rc.right, 7};
    HBRUSH red = CreateSolidBrush(RGB(220, 20, 40));
    FillRect(dc, &band, red);
    DeleteObject(red);
    TextOutW(dc, 5, 12, u"Pagory 表", 9);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

// A session whose windows are X windows on the test server.
class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = plat::x11test::TestDisplay(&why);
    if (display_.empty()) GTEST_SKIP() << why;
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    backend_ = plat::X11Backend::Open(display_.c_str(), &why);
    ASSERT_TRUE(backend_) << why;
    peer_ = std::make_unique<Peer>(display_);
    ASSERT_TRUE(peer_->dpy);
    ui_ = std::make_unique<plat::test::UiSession>(backend_.get());
  }
  void TearDown() override {
    ui_.reset();
    peer_.reset();
    backend_.reset();
  }

  // Starts the session over on a backend that makes no shared memory
  // segments. The first backend and its threads are gone before the second
  // opens, as in the program, which has one backend for its life: the X
  // extension libraries keep each connection's records in process-wide
  // lists, and two connections warming up, reading cursors and closing at
  // once corrupted the heap within a few dozen repeats on one busy core.
  void ReopenWithoutShm() { Reopen("KELST_X11_NO_SHM"); }
  // The same on a backend whose shared memory is System V segments only,
  // as with a server that takes no memory files.
  void ReopenWithoutMemoryFiles() { Reopen("KELST_X11_NO_SHM_FILES"); }
  void Reopen(const char* switch_off) {
    ui_.reset();
    backend_.reset();
    setenv(switch_off, "1", 1);
    std::string why;
    backend_ = plat::X11Backend::Open(display_.c_str(), &why);
    unsetenv(switch_off);
    ASSERT_TRUE(backend_) << why;
    ui_ = std::make_unique<plat::test::UiSession>(backend_.get());
  }

  unsigned long X(HWND w) { return backend_->XWindowOf(reinterpret_cast<uintptr_t>(w)); }

  // The server's pixels of the window equal the layer's surface (waiting
  // for exposures the reader thread answers).
  void ExpectServerShowsSurface(HWND w) {
    const plat::Image want = ColourChannels(plat::CaptureWindowImage(w, false));
    ASSERT_GT(want.width, 0);
    size_t diff = SIZE_MAX;
    // What a thread does before it blocks: show what was drawn.
    plat::PresentDamage();
    ui_->RunUntil(
        [&] {
          backend_->Sync();
          diff = Differences(ServerImage(peer_->dpy, X(w)), want);
          return diff == 0;
        },
        std::chrono::seconds(5));
    if (diff != 0) {
      const plat::Image got = ServerImage(peer_->dpy, X(w));
      for (size_t i = 0;
           got.width == want.width && got.height == want.height && i < got.pixels.size(); ++i) {
        if (got.pixels[i] != want.pixels[i]) {
          ADD_FAILURE() << "first difference at " << i % want.width << "," << i / want.width << ": "
                        << std::hex << got.pixels[i] << " on the server, " << want.pixels[i]
                        << " in the surface";
          break;
        }
      }
    }
    EXPECT_EQ(diff, 0u) << "pixels differing between the X window and the surface";
  }

  std::string display_;
  std::unique_ptr<plat::X11Backend> backend_;
  std::unique_ptr<Peer> peer_;
  std::unique_ptr<plat::test::UiSession> ui_;
};

TEST_F(X11Test, PresentedPixelsEqualTheSurfaceAfterDamageResizeAndExposure) {
  g_fill = RGB(30, 120, 200);
  HWND w = ui_->CreateTopLevel(u"Pixels", PaintProc, {40, 40, 340, 240});
  HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, u"PlatTestTopLevel", u"", WS_POPUP | WS_BORDER,
                               700, 40, 120, 90, w, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(popup);
  SetWindowLongPtrW(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintProc));
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(w);
  ExpectServerShowsSurface(popup);

  // Partial damage: only a corner repaints in the new colour.
  g_fill = RGB(250, 200, 0);
  RECT corner{10, 10, 60, 40};
  InvalidateRect(w, &corner, TRUE);
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(w);

  // A resize reallocates the backend's image.
  SetWindowPos(w, nullptr, 0, 0, 420, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(w);

  // Another client's window mapped over it and away: the exposure is
  // answered from the backend's copy.
  const Window cover = XCreateSimpleWindow(peer_->dpy, DefaultRootWindow(peer_->dpy), 60, 60, 200,
                                           150, 0, 0, 0x00FF00);
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  XChangeWindowAttributes(peer_->dpy, cover, CWOverrideRedirect, &attrs);
  XMapRaised(peer_->dpy, cover);
  XSync(peer_->dpy, False);
  usleep(50'000);
  XDestroyWindow(peer_->dpy, cover);
  XSync(peer_->dpy, False);
  ExpectServerShowsSurface(w);

  // Frames drawn on a window DC, one per Sleep: each reaches the server.
  for (int frame = 0; frame < 10; ++frame) {
    HDC dc = GetDC(w);
    HBRUSH b = CreateSolidBrush(RGB(frame * 25, 255 - frame * 25, 90));
    RECT r{20 + frame * 8, 50, 60 + frame * 8, 90};
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    Sleep(16);
    ui_->RunUntilIdle();
    ExpectServerShowsSurface(w);
  }
  DestroyWindow(popup);
  DestroyWindow(w);
}

// Shared memory segments this process has mapped (a shown window's surface
// lies in one the server attached).
// The name of a surface's memory file in the maps of the processes
// mapping it.
constexpr char kSurfaceFile[] = "/memfd:kelst-surface";

// The surface memory this process has mapped: System V segments (SYSV) or
// memory files (FILES) or both.
enum Mapped { kSegmentsOnly = 1, kFilesOnly = 2, kSegmentsAndFiles = 3 };
int MappedSegments(Mapped which = kSegmentsAndFiles) {
  std::ifstream maps("/proc/self/maps");
  int n = 0;
  for (std::string line; std::getline(maps, line);) {
    n += (which & kSegmentsOnly) && line.find("/SYSV") != std::string::npos;
    n += (which & kFilesOnly) && line.find(kSurfaceFile) != std::string::npos;
  }
  return n;
}

// A shown window's surface is the memory the server reads: a resize gives
// a new segment and lets the old one go, destruction lets it go; a hidden
// window's DC makes none, its show at that size does. Without shared memory
// no segment is made at all.
TEST_F(X11Test, SurfaceSegmentsComeWithShownWindowsAndGoWithThem) {
  ASSERT_TRUE(backend_->UsesShm());
  const int before = MappedSegments();
  g_fill = RGB(10, 160, 90);
  HWND w = ui_->CreateTopLevel(u"Segments", PaintProc, {40, 40, 240, 190});
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(w);
  EXPECT_EQ(MappedSegments(), before + 1);
  for (int size = 1; size <= 3; ++size) {
    SetWindowPos(w, nullptr, 0, 0, 200 + 40 * size, 150 + 30 * size,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ui_->RunUntilIdle();
    ExpectServerShowsSurface(w);
    EXPECT_EQ(MappedSegments(), before + 1);
  }
  HWND later = CreateWindowExW(WS_EX_TOOLWINDOW, u"PlatTestTopLevel", u"", WS_POPUP | WS_BORDER,
                               500, 40, 120, 90, w, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(later);
  SetWindowLongPtrW(later, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintProc));
  HDC dc = GetDC(later);  // a hidden window's surface is the layer's own
  ReleaseDC(later, dc);
  EXPECT_EQ(MappedSegments(), before + 1);
  ShowWindow(later, SW_SHOWNOACTIVATE);
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(later);
  EXPECT_EQ(MappedSegments(), before + 2);
  DestroyWindow(later);
  DestroyWindow(w);
  EXPECT_EQ(MappedSegments(), before);

  ASSERT_NO_FATAL_FAILURE(ReopenWithoutShm());
  HWND p = ui_->CreateTopLevel(u"Plain", PaintProc, {60, 300, 300, 420});
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(p);
  EXPECT_EQ(MappedSegments(), before);
  DestroyWindow(p);
}

// Surfaces are memory files the server maps too, and with a server that
// takes none System V segments, with the same pixels: the memory made ahead
// for the first window, a later window's, a resize's new block (the old
// one let go) and destruction letting each go.
TEST_F(X11Test, SurfacesAreMemoryFilesOrSegmentsWhereTheServerTakesNoFiles) {
  ASSERT_TRUE(backend_->UsesShm());
  for (const bool files : {true, false}) {
    SCOPED_TRACE(files ? "memory files" : "segments only");
    if (!files) ASSERT_NO_FATAL_FAILURE(ReopenWithoutMemoryFiles());
    ASSERT_TRUE(backend_->UsesShm());
    const int segments = MappedSegments(kSegmentsOnly);
    const int mapped_files = MappedSegments(kFilesOnly);
    g_fill = files ? RGB(200, 90, 20) : RGB(20, 90, 200);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    HWND first = ui_->CreateTopLevel(u"Made ahead", PaintProc, {0, 0, cx, cy});
    ui_->RunUntilIdle();
    ExpectServerShowsSurface(first);  // before a later window covers part of it
    HWND w = ui_->CreateTopLevel(u"Later", PaintProc, {40, 40, 300, 200});
    ui_->RunUntilIdle();
    ExpectServerShowsSurface(w);
    SetWindowPos(w, nullptr, 0, 0, 380, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ui_->RunUntilIdle();
    ExpectServerShowsSurface(w);
    EXPECT_EQ(MappedSegments(kFilesOnly) - mapped_files, files ? 2 : 0);
    EXPECT_EQ(MappedSegments(kSegmentsOnly) - segments, files ? 0 : 2);
    DestroyWindow(w);
    DestroyWindow(first);
    EXPECT_EQ(MappedSegments(kFilesOnly), mapped_files);
    EXPECT_EQ(MappedSegments(kSegmentsOnly), segments);
  }
}

// The first normal window's surface memory is made ahead while the window
// is built: a window of the screen's size draws into it (no second
// segment), and what it draws right after a present, while the
// server may still copy the last one, reaches the server too. A later
// window gets a segment of its own.
TEST_F(X11Test, AScreenSizedFirstWindowDrawsIntoMemoryMadeAheadAndKeepsEveryFrame) {
  ASSERT_TRUE(backend_->UsesShm());
  const int before = MappedSegments();
  g_fill = RGB(90, 30, 160);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  HWND w = ui_->CreateTopLevel(u"Screen", PaintProc, {0, 0, cx, cy});
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(w);
  EXPECT_EQ(MappedSegments(), before + 1);
  for (int frame = 0; frame < 6; ++frame) {
    HDC dc = GetDC(w);
    HBRUSH b = CreateSolidBrush(RGB(frame * 40, 200 - frame * 30, 60));
    RECT r{10 + frame * 30, 40, cx - 10 - frame * 30, cy / 2};
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    plat::PresentDamage();  // no wait: the next frame's drawing waits
  }
  ExpectServerShowsSurface(w);
  HWND later = ui_->CreateTopLevel(u"Later", PaintProc, {40, 40, 340, 240});
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(later);
  EXPECT_EQ(MappedSegments(), before + 2);
  DestroyWindow(later);
  DestroyWindow(w);
  EXPECT_EQ(MappedSegments(), before);
}

// The system's shared memory segments made by process `creator`, with
// whether each is marked for removal (it goes at its last detach).
std::vector<std::pair<int, bool>> SegmentsMadeBy(pid_t creator) {
  std::vector<std::pair<int, bool>> out;
  shm_info info{};
  const int last = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
  for (int index = 0; index <= last; ++index) {
    shmid_ds ds{};
    const int id = shmctl(index, SHM_STAT, &ds);
    if (id >= 0 && ds.shm_cpid == creator) out.emplace_back(id, (ds.shm_perm.mode & SHM_DEST) != 0);
  }
  return out;
}

// The memory made ahead for the first window lives in a segment the
// server attaches. A process ends with its backend alive (the program's
// lives until then), and one that ends before any window took the memory
// must leave no segment behind: the system would keep it, unattached,
// until it restarts.
TEST(X11Segments, MemoryMadeAheadForAWindowNeverShownGoesWithItsProcess) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    setenv("KELST_X11_NO_SHM_FILES", "1", 1);  // memory files go with their last user
    std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
    if (!backend || !backend->UsesShm()) _exit(3);
    backend->PrepareSurfaceMemory();
    // Until the segment is made and marked for removal (or a bounded
    // while, for a build that never marks it), then ends without letting
    // the backend go.
    for (int look = 0; look < 300; ++look) {
      const auto mine = SegmentsMadeBy(getpid());
      if (!mine.empty() && mine.front().second) _exit(0);
      usleep(10000);
    }
    _exit(SegmentsMadeBy(getpid()).empty() ? 4 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the test server gives no shared memory";
  ASSERT_EQ(WEXITSTATUS(status), 0) << "no segment was made ahead";
  // The server lets its attachment go once it has read the closed
  // connection (seconds, on a busy machine).
  std::vector<std::pair<int, bool>> left = SegmentsMadeBy(child);
  for (int look = 0; look < 1000 && !left.empty(); ++look) {
    usleep(10000);
    left = SegmentsMadeBy(child);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " segment(s) of the ended process left behind";
  for (const auto& [id, marked] : left) {
    if (!marked) shmctl(id, IPC_RMID, nullptr);
  }
}

// A process may also end while the memory made ahead is still being faulted
// in, milliseconds after the server attached it: that must leave no
// segment behind either.
TEST(X11Segments, MemoryMadeAheadLeftWhileItIsFaultedInGoesWithItsProcess) {
  X11_TEST_DISPLAY_OR_SKIP(display);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    setenv("KELST_X11_NO_SHM_FILES", "1", 1);  // memory files go with their last user
    std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
    if (!backend || !backend->UsesShm()) _exit(3);
    backend->PrepareSurfaceMemory();
    // Ends as soon as the server holds the segment (or after a bounded
    // while, long enough for a server slowed by a busy machine), without
    // letting the backend go. The server attaches only after the segment is
    // marked; a second attachment seen before that is the kernel's own
    // count while this process's shmat runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      for (const auto& [id, marked] : SegmentsMadeBy(getpid())) {
        shmid_ds ds{};
        if (marked && shmctl(id, IPC_STAT, &ds) == 0 && ds.shm_nattch >= 2) _exit(0);
      }
    }
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the test server gives no shared memory";
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the server never attached memory made ahead";
  std::vector<std::pair<int, bool>> left = SegmentsMadeBy(child);
  for (int look = 0; look < 1000 && !left.empty(); ++look) {
    usleep(10000);
    left = SegmentsMadeBy(child);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " segment(s) of the ended process left behind";
  for (const auto& [id, marked] : left) {
    if (!marked) shmctl(id, IPC_RMID, nullptr);
  }
}

// A window's own surface memory is attached with a round trip to the
// server. A process that ends during it (the server stopped answering, the
// user ends the program) must leave no segment behind.
TEST(X11Segments, SurfaceMemoryLeftDuringItsAttachGoesWithItsProcess) {
  int xpid = 0;
  std::string display, why;
  if (!plat::x11test::StartExtraServer(&xpid, &display, &why)) GTEST_SKIP() << why;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("KELST_X11_NO_SHM_FILES", "1", 1);  // memory files go with their last user
    std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
    if (!backend || !backend->UsesShm()) _exit(3);
    plat::NativeWindowInfo info;
    info.id = 1;
    info.rect = {0, 0, 200, 100};
    backend->CreateNative(info);
    backend->Screen();
    // The server answers nothing from now on: the attach waits.
    kill(xpid, SIGSTOP);
    std::thread([&] { backend->NewSurfaceMemory(1, 200, 100); }).detach();
    for (int look = 0; look < 300; ++look) {
      if (!SegmentsMadeBy(getpid()).empty()) _exit(0);
      usleep(10000);
    }
    _exit(4);
  }
  int status = 0;
  const bool waited = waitpid(child, &status, 0) == child;
  const std::vector<std::pair<int, bool>> left = SegmentsMadeBy(child);
  for (const auto& [id, marked] : left) {
    if (!marked) shmctl(id, IPC_RMID, nullptr);
  }
  kill(xpid, SIGCONT);
  kill(xpid, SIGKILL);
  waitpid(xpid, nullptr, 0);
  ASSERT_TRUE(waited && WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the test server gives no shared memory";
  ASSERT_EQ(WEXITSTATUS(status), 0) << "no surface memory was made";
  EXPECT_TRUE(left.empty()) << left.size() << " segment(s) of the ended process left behind";
}

// The kilobytes process PID has resident of its first mapping whose maps
// line contains NAME and ends in INODE (any, when empty): -1 when none.
long ResidentKib(pid_t pid, const std::string& name, const std::string& inode = "") {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  bool in_mapping = false;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, node;
    if (line.find(name) != std::string::npos &&
        (fields >> range >> perms >> offset >> device >> node)) {
      in_mapping = inode.empty() || node == inode;
    } else if (in_mapping && line.rfind("Rss:", 0) == 0) {
      return std::stol(line.substr(4));
    }
  }
  return -1;
}

// The bytes of this process's first mapping of the surface memory file
// (0: none).
size_t MappedFileBytes() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    unsigned long start = 0, end = 0;
    if (line.find(kSurfaceFile) != std::string::npos &&
        std::sscanf(line.c_str(), "%lx-%lx", &start, &end) == 2)
      return end - start;
  }
  return 0;
}

// The server reads the memory made ahead for the first window before the
// window is shown, a memory file or a segment: its pages are then in the
// server's address space, so that the window's first put does not wait
// while the server faults them in one by one.
TEST(X11Segments, TheServerReadsTheMemoryMadeAheadBeforeTheFirstPut) {
  for (const bool files : {true, false}) {
    SCOPED_TRACE(files ? "memory file" : "segment");
    int xpid = 0;
    std::string display, why;
    if (!plat::x11test::StartExtraServer(&xpid, &display, &why)) GTEST_SKIP() << why;
    if (!files) setenv("KELST_X11_NO_SHM_FILES", "1", 1);
    std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
    unsetenv("KELST_X11_NO_SHM_FILES");
    ASSERT_TRUE(backend) << why;
    if (!backend->UsesShm()) {
      backend.reset();
      kill(xpid, SIGKILL);
      waitpid(xpid, nullptr, 0);
      GTEST_SKIP() << "the test server gives no shared memory";
    }
    backend->PrepareSurfaceMemory();
    size_t size = 0;
    long resident = -1;
    for (int look = 0; look < 500; ++look) {
      if (files) {
        size = MappedFileBytes();
        resident = ResidentKib(xpid, kSurfaceFile);
      } else if (const auto mine = SegmentsMadeBy(getpid()); !mine.empty()) {
        shmid_ds ds{};
        if (shmctl(mine.front().first, IPC_STAT, &ds) == 0) size = ds.shm_segsz;
        resident = ResidentKib(xpid, "/SYSV", std::to_string(mine.front().first));
      }
      if (size > 0 && resident >= 0 && static_cast<size_t>(resident) * 1024 >= size) break;
      usleep(10000);
    }
    backend.reset();
    kill(xpid, SIGKILL);
    waitpid(xpid, nullptr, 0);
    ASSERT_GT(size, 0u) << "no surface memory was made ahead";
    EXPECT_EQ(static_cast<size_t>(resident) * 1024, size)
        << "the server holds " << resident << " KiB of the " << size / 1024 << " KiB made ahead";
  }
}

TEST_F(X11Test, DialogMenuAndTooltipWindowsShowTheirSurfaces) {
  plat::RegisterSystemControls();
  HWND owner = ui_->CreateTopLevel(u"Owner", PaintProc, {40, 300, 240, 400});
  static const struct {
    const char16_t* cls;
    DWORD style;
    RECT place;
    bool override_redirect;
  } kCases[] = {
      {u"#32770", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {300, 300, 500, 420}, false},
      {u"ComboLBox", WS_POPUP | WS_BORDER, {520, 300, 640, 400}, true},
      {u"tooltips_class32", WS_POPUP | TTS_NOPREFIX, {660, 300, 760, 330}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.cls));
    HWND w = CreateWindowExW(0, c.cls, u"Kind", c.style, c.place.left, c.place.top,
                             c.place.right - c.place.left, c.place.bottom - c.place.top, owner,
                             nullptr, ui_->Instance(), nullptr);
    ASSERT_TRUE(w);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    ui_->RunUntilIdle();
    ExpectServerShowsSurface(w);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(peer_->dpy, X(w), &a));
    EXPECT_EQ(a.override_redirect != 0, c.override_redirect);
    DestroyWindow(w);
  }
  DestroyWindow(owner);
}

TEST_F(X11Test, PlainRequestsWithoutSharedMemoryShowTheSameSurface) {
  ASSERT_NO_FATAL_FAILURE(ReopenWithoutShm());
  EXPECT_FALSE(backend_->UsesShm());
  HWND w = ui_->CreateTopLevel(u"Plain", PaintProc, {60, 300, 300, 420});
  ui_->RunUntilIdle();
  ExpectServerShowsSurface(w);
  DestroyWindow(w);
}

TEST_F(X11Test, WindowRegionAndColourKeyBecomeTheBoundingShape) {
  HWND w = ui_->CreateTopLevel(u"Shaped", PaintProc, {500, 300, 700, 450});
  HRGN a = CreateRectRgn(0, 0, 120, 60);
  HRGN b = CreateRectRgn(40, 40, 200, 150);
  CombineRgn(a, a, b, RGN_OR);
  DeleteObject(b);
  HRGN kept = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(kept, a, nullptr, RGN_COPY);
  SetWindowRgn(w, a, TRUE);
  ui_->RunUntilIdle();
  backend_->Sync();
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(peer_->dpy, X(w), ShapeBounding, &count, &ordering);
  ASSERT_TRUE(rects);
  for (int y = 0; y < 150; y += 3) {
    for (int x = 0; x < 200; x += 3) {
      bool in_shape = false;
      for (int i = 0; i < count; ++i) {
        if (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
            y < rects[i].y + rects[i].height) {
          in_shape = true;
        }
      }
      ASSERT_EQ(in_shape, PtInRegion(kept, x, y) != FALSE) << x << "," << y;
    }
  }
  XFree(rects);
  DeleteObject(kept);
  DestroyWindow(w);
}

// Paints the left half in the colour key.
LRESULT KeyedProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    RECT left{0, 0, rc.right / 2, rc.bottom};
    FillRect(dc, &left, key);
    DeleteObject(key);
    RECT right{rc.right / 2, 0, rc.right, rc.bottom};
    FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

TEST_F(X11Test, ColourKeyedLayeredWindowsCutTheKeyOut) {
  HWND w = CreateWindowExW(WS_EX_LAYERED, u"PlatTestTopLevel", u"", WS_POPUP, 900, 500, 100, 40,
                           nullptr, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(w);
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyedProc));
  ASSERT_TRUE(SetLayeredWindowAttributes(w, RGB(255, 0, 255), 0, LWA_COLORKEY));
  ShowWindow(w, SW_SHOWNOACTIVATE);
  ui_->RunUntilIdle();
  plat::PresentDamage();
  backend_->Sync();
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(peer_->dpy, X(w), ShapeBounding, &count, &ordering);
  ASSERT_TRUE(rects);
  int covered = 0;
  for (int i = 0; i < count; ++i) {
    EXPECT_GE(rects[i].x, 50);  // nothing of the keyed half
    covered += rects[i].width * rects[i].height;
  }
  EXPECT_EQ(covered, 50 * 40);
  XFree(rects);
  DestroyWindow(w);
}

// One pixel of a window on the server, all 32 bits.
uint32_t ServerPixel(Display* dpy, unsigned long xid, int x, int y) {
  XImage* img = XGetImage(dpy, xid, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0xDEADBEEF;
  const auto p = static_cast<uint32_t>(XGetPixel(img, 0, 0));
  XDestroyImage(img);
  return p;
}

int ServerDepth(Display* dpy, unsigned long xid) {
  XWindowAttributes a{};
  return XGetWindowAttributes(dpy, xid, &a) ? a.depth : 0;
}

TEST_F(X11Test, LayeredWindowsCarryTheirAlphaWhenACompositingManagerRuns) {
  g_fill = RGB(200, 100, 50);
  const Atom opacity = XInternAtom(peer_->dpy, "_NET_WM_WINDOW_OPACITY", False);
  auto opacity_of = [&](HWND w) -> long {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(peer_->dpy, X(w), opacity, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1) {
      value = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return value;
  };
  auto layered = [&](int x, int cx, int cy) {
    HWND w = CreateWindowExW(WS_EX_LAYERED, u"PlatTestTopLevel", u"", WS_POPUP, x, 100, cx, cy,
                             nullptr, nullptr, ui_->Instance(), nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintProc));
    return w;
  };
  auto show = [&](HWND w) {
    ShowWindow(w, SW_SHOWNOACTIVATE);
    ui_->RunUntilIdle();
    plat::PresentDamage();
    backend_->Sync();
  };

  // Without a compositing manager: the window manager's opacity.
  HWND plain = layered(600, 60, 40);
  ASSERT_TRUE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  show(plain);
  EXPECT_EQ(ServerDepth(peer_->dpy, X(plain)), 24);
  EXPECT_EQ(static_cast<uint32_t>(opacity_of(plain)), 128 * 0x01010101u);

  // A compositing manager (the peer owning its selection): 32-bit windows
  // with the constant alpha premultiplied in.
  Window manager =
      XCreateSimpleWindow(peer_->dpy, DefaultRootWindow(peer_->dpy), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(peer_->dpy, XInternAtom(peer_->dpy, "_NET_WM_CM_S0", False), manager,
                     CurrentTime);
  XSync(peer_->dpy, False);
  HWND faded = layered(700, 60, 40);
  ASSERT_TRUE(SetLayeredWindowAttributes(faded, 0, 128, LWA_ALPHA));
  show(faded);
  EXPECT_EQ(ServerDepth(peer_->dpy, X(faded)), 32);
  EXPECT_EQ(opacity_of(faded), -1) << "the alpha is in the pixels";
  const uint32_t half =
      (128u << 24) | ((200u * 128 / 255) << 16) | ((100u * 128 / 255) << 8) | (50u * 128 / 255);
  EXPECT_EQ(ServerPixel(peer_->dpy, X(faded), 50, 35), half);
  // A new constant alpha composes the presented pixels again.
  ASSERT_TRUE(SetLayeredWindowAttributes(faded, 0, 255, LWA_ALPHA));
  backend_->Sync();
  EXPECT_EQ(ServerPixel(peer_->dpy, X(faded), 50, 35), 0xFFC86432u);

  // Per-pixel alpha: the premultiplied pixels of UpdateLayeredWindow as
  // they are.
  HWND glass = layered(800, 4, 1);
  show(glass);
  const uint32_t pixels[4] = {0x80402010u, 0x00000000u, 0xFF112233u, 0x40404040u};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = -1;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib && bits);
  std::memcpy(bits, pixels, sizeof pixels);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  POINT origin{0, 0};
  SIZE size{4, 1};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(
      UpdateLayeredWindow(glass, nullptr, nullptr, &size, mem, &origin, 0, &blend, ULW_ALPHA));
  plat::PresentDamage();
  backend_->Sync();
  EXPECT_EQ(ServerDepth(peer_->dpy, X(glass)), 32);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(ServerPixel(peer_->dpy, X(glass), x, 0), pixels[x]) << x;
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  DestroyWindow(glass);
  DestroyWindow(faded);
  DestroyWindow(plain);
  XDestroyWindow(peer_->dpy, manager);
  XSync(peer_->dpy, False);
}

TEST_F(X11Test, PropertiesAsTheDesktopReadsThem) {
  // Made hidden before anything is shown: one shown later, one never shown.
  HWND shown_later = CreateWindowExW(0, u"PlatTestTopLevel", u"表示 later", WS_POPUP, 0, 0, 50, 40,
                                     nullptr, nullptr, ui_->Instance(), nullptr);
  HWND hidden = CreateWindowExW(0, u"PlatTestTopLevel", u"表示 hidden", WS_POPUP, 0, 0, 50, 40,
                                nullptr, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(shown_later && hidden);
  Display* d = peer_->dpy;
  auto prop = [&](unsigned long xid, const char* name, Atom* type, int* format) {
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, xid, XInternAtom(d, name, False), 0, 4096, False, AnyPropertyType, type,
                       format, &n, &after, &data);
    std::vector<unsigned char> out;
    if (data) {
      const size_t unit = *format == 32 ? sizeof(long) : *format / 8;
      out.assign(data, data + n * unit);
      XFree(data);
    }
    return out;
  };
  Atom type;
  int format;
  // Before any picture, a title Xlib would convert has only its UTF-8 name.
  backend_->Sync();
  prop(X(hidden), "WM_NAME", &type, &format);
  EXPECT_EQ(type, static_cast<Atom>(None));
  HWND w = ui_->CreateTopLevel(u"Pagory — 表示 😀", PaintProc, {100, 500, 300, 600});
  HWND owned = CreateWindowExW(0, u"PlatTestTopLevel", u"Owned", WS_POPUP | WS_CAPTION, 120, 520,
                               100, 60, w, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(owned);
  ui_->RunUntilIdle();
  backend_->Sync();
  const auto name = prop(X(w), "_NET_WM_NAME", &type, &format);
  EXPECT_EQ(std::string(name.begin(), name.end()), plat::Utf16ToUtf8(u"Pagory — 表示 😀"));
  EXPECT_EQ(type, XInternAtom(d, "UTF8_STRING", False));
  // Each new title reaches the server, also one set twice and one set back.
  for (const char16_t* title : {u"Second", u"Second", u"Pagory — 表示 😀"}) {
    SetWindowTextW(w, title);
    backend_->Sync();
    const auto now = prop(X(w), "_NET_WM_NAME", &type, &format);
    EXPECT_EQ(std::string(now.begin(), now.end()), plat::Utf16ToUtf8(title));
  }
  // The older name, as a desktop without the UTF-8 one reads it: Latin-1
  // text as STRING bytes, any other converted (no bytes checked), and the
  // locale's name beside it.
  const struct {
    const char16_t* title;
    const char* type;
    const char* bytes;
  } legacy[] = {
      {u"Second", "STRING", "Second"},
      {u"caf\u00e9 \u00bd", "STRING", "caf\xe9 \xbd"},
      {u"Pagory \u2014 \u8868\u793a", "COMPOUND_TEXT", nullptr},
      {u"", "STRING", ""},
  };
  // A title Xlib converts is there once the first picture of any window is
  // out, on shown and hidden windows alike.
  ShowWindow(shown_later, SW_SHOWNOACTIVATE);
  plat::PresentDamage();
  backend_->Sync();
  for (HWND other : {shown_later, hidden}) {
    prop(X(other), "WM_NAME", &type, &format);
    EXPECT_EQ(type, XInternAtom(d, "COMPOUND_TEXT", False));
  }
  DestroyWindow(shown_later);
  DestroyWindow(hidden);
  for (const auto& c : legacy) {
    SetWindowTextW(w, c.title);
    backend_->Sync();
    const auto now = prop(X(w), "WM_NAME", &type, &format);
    EXPECT_EQ(type, XInternAtom(d, c.type, False)) << plat::Utf16ToUtf8(c.title);
    if (c.bytes) EXPECT_EQ(std::string(now.begin(), now.end()), c.bytes);
    const auto locale = prop(X(w), "WM_LOCALE_NAME", &type, &format);
    EXPECT_EQ(std::string(locale.begin(), locale.end()), std::setlocale(LC_CTYPE, nullptr));
  }
  const auto cls = prop(X(w), "WM_CLASS", &type, &format);
  EXPECT_EQ(std::string(cls.begin(), cls.end()), std::string("kelstreader\0kelstreader\0", 24));
  const auto pid = prop(X(w), "_NET_WM_PID", &type, &format);
  ASSERT_EQ(pid.size(), sizeof(long));
  EXPECT_EQ(*reinterpret_cast<const long*>(pid.data()), getpid());
  const auto motif = prop(X(w), "_MOTIF_WM_HINTS", &type, &format);
  ASSERT_EQ(motif.size(), 5 * sizeof(long));
  EXPECT_EQ(reinterpret_cast<const long*>(motif.data())[0], 2);  // decorations given
  EXPECT_EQ(reinterpret_cast<const long*>(motif.data())[2], 0);  // ... and none
  const auto kind = prop(X(w), "_NET_WM_WINDOW_TYPE", &type, &format);
  ASSERT_EQ(kind.size(), sizeof(long));
  EXPECT_EQ(*reinterpret_cast<const Atom*>(kind.data()),
            XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False));
  // Popups are unmanaged; their owner is recorded for a manager anyway.
  XWindowAttributes attrs{};
  XGetWindowAttributes(d, X(owned), &attrs);
  EXPECT_TRUE(attrs.override_redirect);
  Window transient = 0;
  EXPECT_TRUE(XGetTransientForHint(d, X(owned), &transient));
  EXPECT_EQ(transient, X(w));
  DestroyWindow(owned);
  DestroyWindow(w);
}

// A window's own first properties come back as no events, but a state that
// another client sets afterwards is still followed.
TEST_F(X11Test, AStateSetByAnotherClientAfterTheWindowIsMadeIsFollowed) {
  HWND w = CreateWindowExW(WS_EX_TOPMOST, u"PlatTestTopLevel", u"Topmost", WS_POPUP | WS_CAPTION,
                           100, 500, 300, 200, nullptr, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(w);
  ShowWindow(w, SW_SHOW);
  ui_->RunUntilIdle();
  backend_->Sync();
  Display* d = peer_->dpy;
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(d, X(w), &attrs));
  EXPECT_TRUE(attrs.all_event_masks & PropertyChangeMask);
  EXPECT_FALSE(IsZoomed(w));
  const Atom state[2] = {XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                         XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
  XChangeProperty(d, X(w), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state), 2);
  XSync(d, False);
  EXPECT_TRUE(ui_->RunUntil([&] { return IsZoomed(w) != FALSE; }, std::chrono::seconds(10)));
  DestroyWindow(w);
}

// Regression: a window's state was read as longs whatever the size of its
// items, so a state that another client set in 8- or 16-bit items was read
// past its end, and its bytes taken for the state they spell.
TEST_F(X11Test, AStateInItemsOtherThanLongsIsNoState) {
  HWND w = CreateWindowExW(0, u"PlatTestTopLevel", u"State", WS_POPUP | WS_CAPTION, 100, 500, 300,
                           200, nullptr, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(w);
  ShowWindow(w, SW_SHOW);
  ui_->RunUntilIdle();
  backend_->Sync();
  Display* d = peer_->dpy;
  const Atom wm_state = XInternAtom(d, "WM_STATE", False);
  const Atom net_wm_state = XInternAtom(d, "_NET_WM_STATE", False);
  const long iconic[2] = {IconicState, 0};
  const long maximized[2] = {
      static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
      static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False))};
  struct Case {
    const char* what;
    Atom property, type;
    const long* state;  // two longs, whose bytes the other items spell
    int format;
  } cases[] = {
      {"WM_STATE in 8-bit items", wm_state, wm_state, iconic, 8},
      {"WM_STATE in 16-bit items", wm_state, wm_state, iconic, 16},
      {"_NET_WM_STATE in 8-bit items", net_wm_state, XA_ATOM, maximized, 8},
      {"_NET_WM_STATE in 16-bit items", net_wm_state, XA_ATOM, maximized, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto in_state = [&] {
      return c.property == wm_state ? IsIconic(w) != FALSE : IsZoomed(w) != FALSE;
    };
    XChangeProperty(d, X(w), c.property, c.type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(c.state), 2);
    XSync(d, False);
    ASSERT_TRUE(ui_->RunUntil(in_state, std::chrono::seconds(10)));
    XChangeProperty(d, X(w), c.property, c.type, c.format, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(c.state),
                    static_cast<int>(2 * sizeof(long) / (c.format / 8)));
    XSync(d, False);
    EXPECT_TRUE(ui_->RunUntil([&] { return !in_state(); }, std::chrono::seconds(10)));
    XDeleteProperty(d, X(w), c.property);
    XSync(d, False);
    ui_->RunUntil([&] { return !IsIconic(w) && !IsZoomed(w); }, std::chrono::seconds(10));
  }
  DestroyWindow(w);
}

// Records every message for the input tests (with CS_DBLCLKS).
LRESULT InputProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, msg, wp, lp); }

class X11InputTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = InputProc;
    wc.hInstance = ui_->Instance();
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"X11InputTest";
    RegisterClassExW(&wc);
    w_ = CreateWindowExW(0, u"X11InputTest", u"Input", WS_POPUP | WS_VISIBLE, 200, 200, 300, 200,
                         nullptr, nullptr, ui_->Instance(), nullptr);
    ASSERT_TRUE(w_);
    SetActiveWindow(w_);
    SetFocus(w_);
    ui_->RunUntilIdle();
    backend_->Sync();
    // The server's focus on our window, so XTEST keys come here.
    ASSERT_EQ(RunWithDisplay("xdotool mousemove 250 250"), 0);
    XSetInputFocus(peer_->dpy, X(w_), RevertToParent, CurrentTime);
    XSync(peer_->dpy, False);
    ui_->RunUntil([&] { return GetActiveWindow() == w_; }, std::chrono::seconds(3));
    // A first key opens the input method, which takes a while: xdotool
    // maps the keys it lacks for a moment only, and keys read after their
    // mapping went back would be other keys.
    Drive("key shift", WM_KEYUP);
    ui_->ClearTrace();
  }
  void TearDown() override {
    for (int code : bound_) {
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(peer_->dpy, code, 2, none, 1);
    }
    if (!bound_.empty()) XSync(peer_->dpy, False);
    if (w_) DestroyWindow(w_);
    if (ui_) {
      ui_->RunUntilIdle();
      UnregisterClassW(u"X11InputTest", ui_->Instance());
    }
    X11Test::TearDown();
  }

  // Runs xdotool, then pumps until `last` reached the window.
  std::vector<plat::test::TraceEntry> Drive(const std::string& args, UINT last, int count = 1) {
    ui_->ClearTrace();
    EXPECT_EQ(RunWithDisplay("xdotool " + args), 0) << args;
    std::vector<plat::test::TraceEntry> got;
    ui_->RunUntil(
        [&] {
          got = ui_->Trace(w_);
          int seen = 0;
          for (const auto& e : got) seen += e.message == last;
          return seen >= count;
        },
        std::chrono::seconds(3));
    ui_->RunUntilIdle();
    return ui_->Trace(w_);
  }

  static std::vector<plat::test::TraceEntry> Only(const std::vector<plat::test::TraceEntry>& all,
                                                  std::initializer_list<UINT> messages) {
    std::vector<plat::test::TraceEntry> out;
    for (const auto& e : all) {
      if (e.kind == plat::DeliveryEvent::kPost) continue;
      for (UINT m : messages) {
        if (e.message == m) out.push_back(e);
      }
    }
    return out;
  }

  // Binds each keysym to a keycode of its own for the test's length, as a
  // user's keymap holds the keys they type. xdotool otherwise binds a
  // missing keysym to a spare keycode only while it sends the key and then
  // unbinds it; a loaded client that reads the key after that finds the
  // key unbound, so what it sees would depend on timing.
  void BindKeysyms(std::initializer_list<KeySym> keysyms) {
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(peer_->dpy, &low, &high);
    KeySym* map = XGetKeyboardMapping(peer_->dpy, low, high - low + 1, &per);
    ASSERT_TRUE(map);
    auto keysym = keysyms.begin();
    for (int code = high; code >= low && keysym != keysyms.end(); --code) {
      bool spare = true;
      for (int i = 0; i < per; ++i) spare = spare && map[(code - low) * per + i] == NoSymbol;
      if (!spare) continue;
      KeySym both[2] = {*keysym, *keysym};
      XChangeKeyboardMapping(peer_->dpy, code, 2, both, 1);
      bound_.push_back(code);
      ++keysym;
    }
    XFree(map);
    XSync(peer_->dpy, False);
    ASSERT_EQ(keysym, keysyms.end()) << "no spare keycodes";
  }
  HWND w_ = nullptr;
  std::vector<int> bound_;
};

TEST_F(X11InputTest, PointerButtonsDoubleClicksAndWheels) {
  auto t = Only(Drive("mousemove 230 240 click 1", WM_LBUTTONUP), {WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(GET_X_LPARAM(t[0].lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(t[0].lParam), 40);

  ui_->Advance(1000);  // apart from the click above
  t = Only(Drive("click --repeat 2 --delay 50 1", WM_LBUTTONUP, 2),
           {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2].message, static_cast<UINT>(WM_LBUTTONDBLCLK));

  t = Only(Drive("click 3", WM_RBUTTONUP), {WM_RBUTTONDOWN, WM_RBUTTONUP});
  EXPECT_EQ(t.size(), 2u);

  static constexpr struct {
    int button;
    UINT message;
    int delta;
  } kWheels[] = {{4, WM_MOUSEWHEEL, 120},
                 {5, WM_MOUSEWHEEL, -120},
                 {6, WM_MOUSEHWHEEL, -120},
                 {7, WM_MOUSEHWHEEL, 120}};
  for (const auto& k : kWheels) {
    t = Only(Drive("click " + std::to_string(k.button), k.message), {k.message});
    ASSERT_EQ(t.size(), 1u) << k.button;
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(t[0].wParam), k.delta) << k.button;
  }
}

TEST_F(X11InputTest, CaptureKeepsADragGoingOutsideTheWindow) {
  Drive("mousemove 220 220 mousedown 1", WM_LBUTTONDOWN);
  SetCapture(w_);
  ui_->RunUntilIdle();
  auto t = Only(Drive("mousemove 700 650", WM_MOUSEMOVE), {WM_MOUSEMOVE});
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(GET_X_LPARAM(t.back().lParam), 500);
  EXPECT_EQ(GET_Y_LPARAM(t.back().lParam), 450);
  t = Only(Drive("mouseup 1", WM_LBUTTONUP), {WM_LBUTTONUP});
  ASSERT_EQ(t.size(), 1u);
  ReleaseCapture();
}

TEST_F(X11InputTest, KeysGiveVirtualKeysScanCodesAndText) {
  static constexpr struct {
    const char* keys;
    UINT vk;
    UINT scan;
    bool extended;
    const char16_t* text;
  } kKeys[] = {
      {"a", 'A', 0x1E, false, u"a"},
      {"shift+a", 'A', 0x1E, false, u"A"},
      {"ctrl+a", 'A', 0x1E, false, u"\x01"},
      {"1", '1', 0x02, false, u"1"},
      {"shift+1", '1', 0x02, false, u"!"},
      {"Return", VK_RETURN, 0x1C, false, u"\r"},
      {"KP_Enter", VK_RETURN, 0x1C, true, u"\r"},
      {"BackSpace", VK_BACK, 0x0E, false, u"\b"},
      {"Tab", VK_TAB, 0x0F, false, u"\t"},
      {"Escape", VK_ESCAPE, 0x01, false, u"\x1b"},
      {"Delete", VK_DELETE, 0x53, true, u""},
      {"Insert", VK_INSERT, 0x52, true, u""},
      {"Home", VK_HOME, 0x47, true, u""},
      {"End", VK_END, 0x4F, true, u""},
      {"Prior", VK_PRIOR, 0x49, true, u""},
      {"Next", VK_NEXT, 0x51, true, u""},
      {"Left", VK_LEFT, 0x4B, true, u""},
      {"Up", VK_UP, 0x48, true, u""},
      {"Right", VK_RIGHT, 0x4D, true, u""},
      {"Down", VK_DOWN, 0x50, true, u""},
      {"F1", VK_F1, 0x3B, false, u""},
      {"F10", VK_F10, 0x44, false, u""},
      {"F12", VK_F12, 0x58, false, u""},
      {"KP_Add", 107, 0x4E, false, u"+"},
      {"KP_Subtract", 109, 0x4A, false, u"-"},
      {"KP_Multiply", 0x6A, 0x37, false, u"*"},
      {"KP_Divide", 0x6F, 0x35, true, u"/"},
      {"Control_R", VK_CONTROL, 0x1D, true, u""},
      {"Control_L", VK_CONTROL, 0x1D, false, u""},
      {"Shift_L", VK_SHIFT, 0x2A, false, u""},
      {"Menu", 0x5D, 0x5D, true, u""},
      {"Super_L", 0x5B, 0x5B, true, u""},
      {"Pause", VK_PAUSE, 0x45, false, u""},
      {"semicolon", 0xBA, 0x27, false, u";"},
      {"minus", 0xBD, 0x0C, false, u"-"},
      {"slash", 0xBF, 0x35, false, u"/"},
      {"bracketleft", 0xDB, 0x1A, false, u"["},
      {"apostrophe", 0xDE, 0x28, false, u"'"},
      {"grave", 0xC0, 0x29, false, u"`"},
  };
  for (const auto& k : kKeys) {
    const auto all = Drive(std::string("key ") + k.keys, WM_KEYUP);
    std::u16string text;
    const plat::test::TraceEntry* down = nullptr;
    for (const auto& e : all) {
      if (e.kind == plat::DeliveryEvent::kPost) continue;
      if ((e.message == WM_KEYDOWN || e.message == WM_SYSKEYDOWN) && e.wParam == k.vk) down = &e;
      if (e.message == WM_CHAR) text += static_cast<char16_t>(e.wParam);
    }
    ASSERT_TRUE(down) << k.keys;
    EXPECT_EQ((down->lParam >> 16) & 0xFF, static_cast<LPARAM>(k.scan)) << k.keys;
    EXPECT_EQ(((down->lParam >> 24) & 1) != 0, k.extended) << k.keys;
    EXPECT_EQ(text, std::u16string(k.text)) << k.keys;
  }
}

TEST_F(X11InputTest, TypedTextIncludesCjkAndNonBmpCharacters) {
  BindKeysyms({0x1003042, 0x101F600});  // あ and 😀 as Unicode keysyms
  ui_->ClearTrace();
  ASSERT_EQ(RunWithDisplay("xdotool type --delay 30 'aあ😀z'"), 0);
  std::u16string text;
  ui_->RunUntil(
      [&] {
        text.clear();
        for (const auto& e : ui_->Trace(w_)) {
          if (e.kind != plat::DeliveryEvent::kPost && e.message == WM_CHAR) {
            text += static_cast<char16_t>(e.wParam);
          }
        }
        return text.size() >= 5;
      },
      std::chrono::seconds(5));
  EXPECT_EQ(text, u"aあ😀z");  // the non-BMP character as two WM_CHAR
}

TEST_F(X11InputTest, ComposeKeyGivesTheComposedCharacter) {
  BindKeysyms({XK_Multi_key});
  ui_->ClearTrace();
  ASSERT_EQ(RunWithDisplay("xdotool key Multi_key apostrophe e"), 0);
  std::u16string text;
  ui_->RunUntil(
      [&] {
        text.clear();
        for (const auto& e : ui_->Trace(w_)) {
          if (e.kind != plat::DeliveryEvent::kPost && e.message == WM_CHAR) {
            text += static_cast<char16_t>(e.wParam);
          }
        }
        return !text.empty();
      },
      std::chrono::seconds(3));
  EXPECT_EQ(text, u"é");
}

// The server repeats a held key; the layer sees key-downs marked as
// repeats (bit 30), with no key-up between them, then one key-up.
TEST_F(X11InputTest, AHeldKeyRepeatsWithoutKeyUpsBetween) {
  const auto keys = Only(Drive("keydown b sleep 1.5 keyup b", WM_KEYUP), {WM_KEYDOWN, WM_KEYUP});
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys.front().message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(keys.front().lParam & (1 << 30), 0);
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    EXPECT_EQ(keys[i].message, static_cast<UINT>(WM_KEYDOWN)) << i;
    EXPECT_NE(keys[i].lParam & (1 << 30), 0) << i;
  }
  EXPECT_EQ(keys.back().message, static_cast<UINT>(WM_KEYUP));
}

TEST_F(X11InputTest, FocusFromAnotherClientActivatesAndReleasedKeysComeBackUp) {
  HWND other = ui_->CreateTopLevel(u"Other", PaintProc, {600, 200, 800, 300});
  ui_->RunUntilIdle();
  backend_->Sync();
  XSetInputFocus(peer_->dpy, X(w_), RevertToParent, CurrentTime);
  XSync(peer_->dpy, False);
  ASSERT_TRUE(ui_->RunUntil([&] { return GetActiveWindow() == w_; }, std::chrono::seconds(3)));

  // Ctrl goes down here, the focus goes to another client's window, Ctrl
  // comes up there.
  Drive("keydown Control_L", WM_KEYDOWN);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  const Window elsewhere =
      XCreateSimpleWindow(peer_->dpy, DefaultRootWindow(peer_->dpy), 900, 700, 50, 50, 0, 0, 0);
  XMapWindow(peer_->dpy, elsewhere);
  XSync(peer_->dpy, False);
  usleep(50'000);
  XSetInputFocus(peer_->dpy, elsewhere, RevertToParent, CurrentTime);
  XSync(peer_->dpy, False);
  ASSERT_TRUE(ui_->RunUntil([&] { return GetActiveWindow() != w_; }, std::chrono::seconds(3)));
  ASSERT_EQ(RunWithDisplay("xdotool keyup Control_L"), 0);
  XSetInputFocus(peer_->dpy, X(other), RevertToParent, CurrentTime);
  XSync(peer_->dpy, False);
  ASSERT_TRUE(ui_->RunUntil([&] { return GetActiveWindow() == other; }, std::chrono::seconds(3)));
  ui_->RunUntil([&] { return !(GetKeyState(VK_CONTROL) & 0x8000); }, std::chrono::seconds(3));
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  XDestroyWindow(peer_->dpy, elsewhere);
  XSync(peer_->dpy, False);
  DestroyWindow(other);
}

// --- The clipboard against xclip ------------------------------------------

void SetLayerText(HWND owner, const std::u16string& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  auto* p = static_cast<char16_t*>(GlobalLock(h));
  std::memcpy(p, text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(h);
  SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
}

std::u16string UnicodeOf(const std::vector<BYTE>& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  s.resize(std::find(s.begin(), s.end(), u'\0') - s.begin());
  return s;
}

class X11ClipboardTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("xclip")) GTEST_SKIP() << "xclip is not installed (Debian package xclip)";
    w_ = ui_->CreateTopLevel(u"Clip", PaintProc, {700, 600, 800, 700});
  }
  void TearDown() override {
    if (w_) DestroyWindow(w_);
    X11Test::TearDown();
  }
  HWND w_ = nullptr;
};

TEST_F(X11ClipboardTest, LayerTextReachesXclipExactly) {
  const std::u16string text = u"Pagory: é 表示 😀 end";
  SetLayerText(w_, text);
  std::string out;
  ASSERT_EQ(RunWithDisplay("xclip -o -selection clipboard", &out), 0);
  EXPECT_EQ(out, plat::Utf16ToUtf8(text));
  ASSERT_EQ(RunWithDisplay("xclip -o -selection clipboard -t STRING", &out), 0);
  EXPECT_EQ(out, "Pagory: \xE9 ?? ? end");  // Latin-1, the rest replaced
}

TEST_F(X11ClipboardTest, XclipTextAndRegisteredFormatsAreReadByTheLayer) {
  ASSERT_EQ(RunWithDisplay("printf 'from xclip: \\303\\251 \\350\\241\\250' | xclip -i -selection "
                           "clipboard"),
            0);
  std::vector<BYTE> data;
  ui_->RunUntil(
      [&] {
        return backend_->ReadClipboard(CF_UNICODETEXT, &data) &&
               UnicodeOf(data) == u"from xclip: é 表";
      },
      std::chrono::seconds(3));
  EXPECT_EQ(UnicodeOf(data), u"from xclip: é 表");
  const auto formats = backend_->ClipboardFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), CF_UNICODETEXT), formats.end());

  ASSERT_EQ(RunWithDisplay("printf 'YOV\\001\\002' | xclip -i -selection clipboard -t "
                           "application/x-kelst-YOVDATA"),
            0);
  const UINT yov = RegisterClipboardFormatW(u"YOVDATA");
  // xclip answers every target with its data: wait for the new owner.
  ui_->RunUntil(
      [&] {
        return backend_->ReadClipboard(yov, &data) &&
               std::string(data.begin(), data.end()) == std::string("YOV\x01\x02");
      },
      std::chrono::seconds(3));
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string("YOV\x01\x02"));
}

// What a paste in the layer gets: another program's text once it took the
// clipboard, or nothing.
std::u16string PastedText(HWND w) {
  if (!OpenClipboard(w)) return u"(not open)";
  std::u16string text;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    const auto* p = static_cast<const char16_t*>(GlobalLock(h));
    if (p) text = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

// Regression: a paste read the display only after this process had owned
// the clipboard and lost it, and then kept the first foreign owner's text
// for good: text copied in another program while the reader never owned
// the clipboard, or copied after another program's copy, did not paste.
TEST_F(X11ClipboardTest, PasteReadsWhatOtherProgramsCopiedLast) {
  ASSERT_EQ(RunWithDisplay("printf 'first copy' | xclip -i -selection clipboard"), 0);
  std::u16string got;
  ui_->RunUntil([&] { return (got = PastedText(w_)) == u"first copy"; }, std::chrono::seconds(3));
  EXPECT_EQ(got, u"first copy");
  ASSERT_EQ(RunWithDisplay("printf 'second copy' | xclip -i -selection clipboard"), 0);
  ui_->RunUntil([&] { return (got = PastedText(w_)) == u"second copy"; }, std::chrono::seconds(3));
  EXPECT_EQ(got, u"second copy");
  // The layer's own copy, taken over by another program, still gives way.
  SetLayerText(w_, u"own copy");
  EXPECT_EQ(PastedText(w_), u"own copy");
  ASSERT_EQ(RunWithDisplay("printf 'third copy' | xclip -i -selection clipboard"), 0);
  ui_->RunUntil([&] { return (got = PastedText(w_)) == u"third copy"; }, std::chrono::seconds(3));
  EXPECT_EQ(got, u"third copy");
}

TEST_F(X11ClipboardTest, DibsTravelAsBmpFilesBothWays) {
  // A 2 x 1 32-bit DIB: info header, then two pixels.
  std::vector<BYTE> dib(40 + 8, 0);
  const BYTE head[] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0};
  std::memcpy(dib.data(), head, sizeof head);
  const BYTE pixels[] = {1, 2, 3, 0, 4, 5, 6, 0};
  std::memcpy(dib.data() + 40, pixels, sizeof pixels);
  backend_->OfferClipboard({CF_DIB}, [&](UINT) { return dib; });
  std::string out;
  ASSERT_EQ(RunWithDisplay("xclip -o -selection clipboard -t image/bmp", &out), 0);
  std::string want = "BM";
  for (uint32_t v : {uint32_t{14 + 48}, 0u, uint32_t{54}})
    want.append(reinterpret_cast<const char*>(&v), 4);
  want.append(dib.begin(), dib.end());
  EXPECT_EQ(out, want);

  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/x11_clip_" + std::to_string(getpid()) + ".bmp";
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(want.data(), 1, want.size(), f);
  std::fclose(f);
  ASSERT_EQ(RunWithDisplay("xclip -i -selection clipboard -t image/bmp " + file), 0);
  std::vector<BYTE> data;
  ui_->RunUntil([&] { return backend_->ReadClipboard(CF_DIB, &data) && data == dib; },
                std::chrono::seconds(3));
  std::remove(file.c_str());
  EXPECT_EQ(data, dib);
  const auto formats = backend_->ClipboardFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), UINT{CF_DIB}), formats.end());
}

std::string TempFile(const std::string& suffix) {
  return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/x11_clip_" +
         std::to_string(getpid()) + suffix;
}

// The pixels of a bitmap, top row first, without the fourth byte.
std::vector<uint32_t> BitmapPixels(HBITMAP bm, int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bm, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  for (uint32_t& p : px) p &= 0xFFFFFF;
  return px;
}

TEST_F(X11ClipboardTest, BitmapsTravelAsPngFilesBothWays) {
  // A bitmap set in the layer is read by xclip as a PNG of its pixels.
  const std::vector<uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  HBITMAP bm = CreateBitmap(3, 2, 1, 32, pixels.data());
  ASSERT_TRUE(bm);
  ASSERT_TRUE(OpenClipboard(w_));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, bm);
  CloseClipboard();
  const std::string png = TempFile(".png");
  ASSERT_EQ(RunWithDisplay("(xclip -o -selection clipboard -t image/png > " + png + ")", nullptr),
            0);
  plat::Image got;
  ASSERT_TRUE(plat::test::UiSession::LoadPng(png, &got));
  EXPECT_EQ(got.width, 3);
  EXPECT_EQ(got.height, 2);
  EXPECT_EQ(got.pixels, pixels);
  std::string targets;
  ASSERT_EQ(RunWithDisplay("xclip -o -selection clipboard -t TARGETS", &targets), 0);
  EXPECT_NE(targets.find("image/png"), std::string::npos);
  EXPECT_NE(targets.find("image/bmp"), std::string::npos);

  // A PNG given to xclip reaches GetClipboardData as a DIB and as a bitmap.
  plat::Image image{2, 2, {0x336699, 0xFF8000, 0x010203, 0xFEFDFC}};
  ASSERT_TRUE(plat::test::UiSession::SavePng(image, png));
  ASSERT_EQ(RunWithDisplay("xclip -i -selection clipboard -t image/png " + png), 0);
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        // The layer's own offer lists the format too: wait for xclip's.
        const auto f = backend_->ClipboardFormats();
        return !GetClipboardOwner() && std::find(f.begin(), f.end(), UINT{CF_DIB}) != f.end();
      },
      std::chrono::seconds(3)));
  std::remove(png.c_str());
  ASSERT_TRUE(OpenClipboard(w_));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  auto* from_xclip = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(from_xclip);
  EXPECT_EQ(BitmapPixels(from_xclip, 2, 2), image.pixels);
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_TRUE(dib);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biWidth, 2);
  EXPECT_EQ(header->biHeight, 2);
  EXPECT_EQ(header->biBitCount, 32);
  GlobalUnlock(dib);
  CloseClipboard();
}

// A GDI call that holds the GDI lock until the test lets it go: a surface's
// deferred fill runs inside the call that first reaches its pixels.
std::promise<void>* g_gdi_holding = nullptr;
std::shared_future<void> g_gdi_release;
void HoldGdi(plat::Surface&) {
  g_gdi_holding->set_value();
  g_gdi_release.wait_for(std::chrono::seconds(10));
}

TEST_F(X11ClipboardTest, PictureAskedForAsPngLeavesTheBackendFreeWhileGdiIsBusy) {
  // A picture becomes a PNG through GDI. Made under the backend's lock, it
  // waited there for a GDI call elsewhere, which may itself wait for that
  // lock (the first reach of a presented window's pixels waits for the
  // display): neither would end.
  std::vector<BYTE> dib(40 + 8, 0);
  const BYTE head[] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0};
  std::memcpy(dib.data(), head, sizeof head);
  std::promise<void> rendered;
  bool once = false;
  backend_->OfferClipboard({CF_DIB}, [&](UINT) {
    if (!std::exchange(once, true)) rendered.set_value();
    return dib;
  });
  std::promise<void> holding, release;
  g_gdi_holding = &holding;
  g_gdi_release = release.get_future().share();
  plat::Surface held(1, 1);
  held.SetDeferredFill(&HoldGdi);
  HDC dc = CreateSurfaceDC(&held, plat::ScreenDeviceInfo());
  ASSERT_TRUE(dc);
  auto gdi = std::async(std::launch::async, [dc] { SetPixel(dc, 0, 0, 0); });
  const bool held_in_time =
      holding.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  const std::string png = TempFile(".png");
  auto asked = std::async(std::launch::async, [&] {
    return RunWithDisplay("(xclip -o -selection clipboard -t image/png > " + png + ")", nullptr);
  });
  const bool asked_in_time =
      rendered.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // The reader goes on from the render to the conversion meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto display = std::async(std::launch::async, [&] { backend_->AwaitPresented(0); });
  const bool free = display.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  release.set_value();
  gdi.wait();
  display.wait();
  EXPECT_TRUE(held_in_time);
  EXPECT_TRUE(asked_in_time);
  EXPECT_TRUE(free) << "the backend's lock was held while GDI was busy";
  EXPECT_EQ(asked.get(), 0);
  plat::Image got;
  EXPECT_TRUE(plat::test::UiSession::LoadPng(png, &got));
  EXPECT_EQ(got.width, 2);
  std::remove(png.c_str());
  DeleteDC(dc);
}

TEST_F(X11ClipboardTest, FileListsTravelAsUriListsBothWays) {
  const std::u16string files[] = {u"/tmp/a file.pdf", u"/tmp/Über 100%.pdf"};
  std::u16string list;
  for (const auto& f : files) list += f + u'\0';
  list += u'\0';
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof(DROPFILES) + list.size() * 2);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
  *drop = DROPFILES{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
  std::memcpy(drop + 1, list.data(), list.size() * 2);
  GlobalUnlock(h);
  ASSERT_TRUE(OpenClipboard(w_));
  EmptyClipboard();
  SetClipboardData(CF_HDROP, h);
  CloseClipboard();
  std::string out;
  ASSERT_EQ(RunWithDisplay("xclip -o -selection clipboard -t text/uri-list", &out), 0);
  EXPECT_EQ(out, "file:///tmp/a%20file.pdf\r\nfile:///tmp/%C3%9Cber%20100%25.pdf\r\n");

  ASSERT_EQ(RunWithDisplay("printf '# a comment\\nfile:///srv/r%%C3%%A9sum%%C3%%A9.pdf\\r\\n"
                           "http://example.org/x.pdf\\nfile://localhost/srv/two%%20words\\n' | "
                           "xclip -i -selection clipboard -t text/uri-list"),
            0);
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        // The layer's own offer lists the format too: wait for xclip's.
        const auto f = backend_->ClipboardFormats();
        return !GetClipboardOwner() && std::find(f.begin(), f.end(), UINT{CF_HDROP}) != f.end();
      },
      std::chrono::seconds(3)));
  ASSERT_TRUE(OpenClipboard(w_));
  auto drop_handle = static_cast<HDROP>(GetClipboardData(CF_HDROP));
  ASSERT_TRUE(drop_handle);
  ASSERT_EQ(DragQueryFileW(drop_handle, 0xFFFFFFFF, nullptr, 0), 2u);
  char16_t path[260];
  DragQueryFileW(drop_handle, 0, path, 260);
  EXPECT_EQ(std::u16string(path), u"/srv/résumé.pdf");
  DragQueryFileW(drop_handle, 1, path, 260);
  EXPECT_EQ(std::u16string(path), u"/srv/two words");
  CloseClipboard();
}

TEST_F(X11ClipboardTest, TheLayerReadsAnotherOwnersDataAndItsOwnerHearsOfTheLoss) {
  SetLayerText(w_, u"ours");
  ui_->ClearTrace();
  ASSERT_EQ(RunWithDisplay("printf 'theirs \\350\\241\\250' | xclip -i -selection clipboard"), 0);
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        for (const auto& e : ui_->Trace(w_)) {
          if (e.message == WM_DESTROYCLIPBOARD) return true;
        }
        return false;
      },
      std::chrono::seconds(3)));
  ASSERT_TRUE(OpenClipboard(w_));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(h);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(h))), u"theirs 表");
  GlobalUnlock(h);
  CloseClipboard();
  EXPECT_EQ(GetClipboardOwner(), nullptr);
}

int g_renders = 0;
LRESULT RenderingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RENDERFORMAT && wp == CF_UNICODETEXT) {
    ++g_renders;
    static const char16_t kText[] = u"rendered late";
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof kText);
    std::memcpy(GlobalLock(h), kText, sizeof kText);
    GlobalUnlock(h);
    SetClipboardData(CF_UNICODETEXT, h);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

TEST_F(X11ClipboardTest, DelayedRenderingRunsOnlyWhenXclipAsks) {
  g_renders = 0;
  SetWindowLongPtrW(w_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RenderingProc));
  ASSERT_TRUE(OpenClipboard(w_));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, nullptr);
  CloseClipboard();
  ui_->RunUntilIdle();
  EXPECT_EQ(g_renders, 0);
  // xclip waits for the answer while this thread delivers the owner's
  // WM_RENDERFORMAT.
  std::string out;
  std::thread reader([&] { RunWithDisplay("xclip -o -selection clipboard", &out); });
  ui_->RunUntil([&] { return g_renders > 0; }, std::chrono::seconds(5));
  reader.join();
  EXPECT_EQ(g_renders, 1);
  EXPECT_EQ(out, "rendered late");
  SetWindowLongPtrW(w_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintProc));
}

TEST_F(X11ClipboardTest, FourMebibytesGoBothWays) {
  std::u16string big(4 << 20, u'x');
  for (size_t i = 0; i < big.size(); i += 997) big[i] = u'0' + static_cast<char16_t>(i % 10);
  SetLayerText(w_, big);
  std::string out;
  ASSERT_EQ(RunWithDisplay("xclip -o -selection clipboard", &out), 0);
  EXPECT_EQ(out.size(), big.size());
  EXPECT_TRUE(out == plat::Utf16ToUtf8(big));

  char path[] = "/tmp/x11clip-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string bytes = plat::Utf16ToUtf8(big);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  ASSERT_EQ(RunWithDisplay(std::string("xclip -i -selection clipboard ") + path), 0);
  std::vector<BYTE> data;
  ui_->RunUntil(
      [&] { return backend_->ReadClipboard(CF_UNICODETEXT, &data) && UnicodeOf(data) == big; },
      std::chrono::seconds(5));
  EXPECT_TRUE(UnicodeOf(data) == big);
  unlink(path);
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersGivesNoDataAfterTwoSeconds) {
  Display* d = peer_->dpy;
  const Window mute = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), mute, CurrentTime);
  XSync(d, False);  // and never reads its events
  std::vector<BYTE> data;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(backend_->ReadClipboard(CF_UNICODETEXT, &data));
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_GE(spent, std::chrono::milliseconds(1900));
  EXPECT_LT(spent, std::chrono::seconds(8));  // three targets at most, each bounded
  XDestroyWindow(d, mute);
  XSync(d, False);
}

// Regression: a copy sent in chunks to a client that stopped reading it
// stayed in memory for good. The backend drops it once the client has been
// idle for the limit: a late delete of the property gets no chunk.
TEST_F(X11ClipboardTest, ACopyInChunksToAClientThatStopsReadingIsDropped) {
  SetLayerText(w_, std::u16string(20 << 20, u'y'));
  Display* d = peer_->dpy;
  const Window requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(d, requestor, PropertyChangeMask);
  const Atom property = XInternAtom(d, "PAGE_DATA", False);
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                    property, requestor, CurrentTime);
  XFlush(d);
  XEvent e{};
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        while (XPending(d)) {
          XNextEvent(d, &e);
          if (e.type == SelectionNotify) return true;
        }
        return false;
      },
      std::chrono::seconds(5)));
  ASSERT_EQ(e.xselection.property, property);
  // Stops reading for longer than the backend waits.
  ui_->RunUntil([] { return false; }, std::chrono::seconds(12));
  XDeleteProperty(d, requestor, property);
  XSync(d, False);
  bool chunk = false;
  ui_->RunUntil(
      [&] {
        while (XPending(d)) {
          XNextEvent(d, &e);
          chunk = chunk || (e.type == PropertyNotify && e.xproperty.atom == property &&
                            e.xproperty.state == PropertyNewValue);
        }
        return chunk;
      },
      std::chrono::seconds(2));
  EXPECT_FALSE(chunk) << "the copy was still being sent";
  XDestroyWindow(d, requestor);
  XSync(d, False);
}

// An owner on its own connection and thread that answers TARGETS with
// `names` listed `repeat` times, and every other target with nothing.
class TargetsOwner {
 public:
  TargetsOwner(const std::string& display, std::vector<std::string> names, size_t repeat)
      : dpy_(XOpenDisplay(display.c_str())) {
    if (!dpy_) return;
    std::vector<char*> n;
    for (auto& name : names) n.push_back(name.data());
    std::vector<Atom> atoms(n.size());
    XInternAtoms(dpy_, n.data(), static_cast<int>(n.size()), False, atoms.data());
    for (size_t r = 0; r < repeat; ++r) list_.insert(list_.end(), atoms.begin(), atoms.end());
    window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy_, XInternAtom(dpy_, "CLIPBOARD", False), window_, CurrentTime);
    XSync(dpy_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TargetsOwner() {
    if (!dpy_) return;
    stop_ = true;
    thread_.join();
    XCloseDisplay(dpy_);
  }
  bool ok() const { return dpy_ != nullptr; }

 private:
  void Serve() {
    const Atom targets = XInternAtom(dpy_, "TARGETS", False);
    while (!stop_) {
      if (XPending(dpy_) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      XEvent e;
      XNextEvent(dpy_, &e);
      if (e.type != SelectionRequest) continue;
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XEvent n{};
      n.xselection.type = SelectionNotify;
      n.xselection.requestor = r.requestor;
      n.xselection.selection = r.selection;
      n.xselection.target = r.target;
      n.xselection.time = r.time;
      if (r.target == targets) {
        std::vector<long> items(list_.begin(), list_.end());
        XChangeProperty(dpy_, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()),
                        static_cast<int>(items.size()));
        n.xselection.property = r.property;
      }
      XSendEvent(dpy_, r.requestor, False, NoEventMask, &n);
      XFlush(dpy_);
    }
  }
  Display* dpy_;
  Window window_ = 0;
  std::vector<Atom> list_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The formats of a long target list, in the owner's order, each once,
// with the registered one named only among the last of many other names.
TEST_F(X11Test, ALongTargetListGivesEachFormatOnceInTheOwnersOrder) {
  const UINT yov = RegisterClipboardFormatW(u"YOVLIST");
  struct Case {
    std::vector<std::string> tail;
    std::vector<UINT> want;
  } cases[] = {
      {{"image/png", "application/x-kelst-YOVLIST", "UTF8_STRING", "image/bmp"},
       {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_DIB, yov}},
      {{"application/x-kelst-YOVLIST", "text/uri-list", "image/bmp"}, {yov, CF_HDROP, CF_DIB}},
      {{"text/plain"}, {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail.front());
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("x-pagory-test/other-" + std::to_string(i));
    names.insert(names.end(), c.tail.begin(), c.tail.end());
    TargetsOwner owner(display_, names, 200);  // 60,000 targets and more
    ASSERT_TRUE(owner.ok());
    std::vector<UINT> got;
    ui_->RunUntil([&] { return (got = backend_->ClipboardFormats()) == c.want; },
                  std::chrono::seconds(5));
    EXPECT_EQ(got, c.want);
  }
}

// --- Drops -------------------------------------------------------------------

// Waits on the peer connection for a client message of `type`.
bool WaitClientMessage(Display* d, Atom type, XEvent* out, plat::test::UiSession& ui,
                       const std::function<void(XEvent&)>& other) {
  return ui.RunUntil(
      [&] {
        while (XPending(d)) {
          XNextEvent(d, out);
          if (out->type == ClientMessage && out->xclient.message_type == type) return true;
          other(*out);
        }
        return false;
      },
      std::chrono::seconds(3));
}

std::vector<std::u16string> g_dropped;
LRESULT DropProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES) {
    HDROP drop = reinterpret_cast<HDROP>(wp);
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      char16_t path[512] = {};
      DragQueryFileW(drop, i, path, 512);
      g_dropped.push_back(path);
    }
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

// Regression: another client sizing the window to the largest size the
// server takes (32767 square) made the layer take that size too, and its
// surface with it: 4 GB of pixels for one request.
TEST_F(X11Test, AnotherClientsHugeResizeStopsAtTheLargestSizeAUserCouldGive) {
  HWND w = ui_->CreateTopLevel(u"Huge", PaintProc, {100, 100, 500, 400});
  ASSERT_TRUE(w);
  backend_->Sync();
  XResizeWindow(peer_->dpy, X(w), 32767, 32767);
  XSync(peer_->dpy, False);
  RECT r{};
  const int cx = GetSystemMetrics(SM_CXMAXTRACK), cy = GetSystemMetrics(SM_CYMAXTRACK);
  ui_->RunUntil(
      [&] {
        GetWindowRect(w, &r);
        return r.right - r.left != 400;
      },
      std::chrono::seconds(5));
  EXPECT_EQ(r.right - r.left, cx);
  EXPECT_EQ(r.bottom - r.top, cy);
  // The display's window comes back to the layer's size.
  XWindowAttributes a{};
  ui_->RunUntil(
      [&] {
        backend_->Sync();
        XGetWindowAttributes(peer_->dpy, X(w), &a);
        return a.width == cx;
      },
      std::chrono::seconds(5));
  EXPECT_EQ(a.width, cx);
  EXPECT_EQ(a.height, cy);
  // A size within the bound is taken as it is.
  XResizeWindow(peer_->dpy, X(w), 300, 200);
  XSync(peer_->dpy, False);
  ui_->RunUntil(
      [&] {
        GetWindowRect(w, &r);
        return r.right - r.left == 300;
      },
      std::chrono::seconds(5));
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  DestroyWindow(w);
}

TEST_F(X11Test, AnXdndSourceDropsFilesThatArriveAsDropFiles) {
  g_dropped.clear();
  HWND w = CreateWindowExW(WS_EX_ACCEPTFILES, u"PlatTestTopLevel", u"Drop", WS_POPUP | WS_VISIBLE,
                           300, 600, 200, 150, nullptr, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(w);
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DropProc));
  ui_->RunUntilIdle();
  backend_->Sync();
  Display* d = peer_->dpy;
  auto atom = [&](const char* n) { return XInternAtom(d, n, False); };
  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, atom("XdndSelection"), source, CurrentTime);
  std::string uris =
      "file:///tmp/a%20file%20with%20spaces.pdf\r\nhttp://example.com/skipped\r\n"
      "file:///tmp/%C3%A9t%C3%A9%20%E8%A1%A8.pdf\r\nfile:///tmp/caf%E9.pdf\r\n";
  auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = X(w);
    e.xclient.message_type = atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, X(w), False, NoEventMask, &e);
    XFlush(d);
  };
  auto answer = [&](XEvent& e) {
    if (e.type != SelectionRequest) return;
    const XSelectionRequestEvent& r = e.xselectionrequest;
    XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uris.data()),
                    static_cast<int>(uris.size()));
    XEvent n{};
    n.xselection.type = SelectionNotify;
    n.xselection.requestor = r.requestor;
    n.xselection.selection = r.selection;
    n.xselection.target = r.target;
    n.xselection.property = r.property;
    n.xselection.time = r.time;
    XSendEvent(d, r.requestor, False, NoEventMask, &n);
    XFlush(d);
  };
  send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0);
  send("XdndPosition", 0, (350L << 16) | 650L, CurrentTime,
       static_cast<long>(atom("XdndActionCopy")));
  XEvent e;
  ASSERT_TRUE(WaitClientMessage(d, atom("XdndStatus"), &e, *ui_, answer));
  EXPECT_EQ(e.xclient.data.l[1] & 1, 1) << "the window takes files";
  send("XdndDrop", 0, CurrentTime, 0, 0);
  ASSERT_TRUE(WaitClientMessage(d, atom("XdndFinished"), &e, *ui_, answer));
  EXPECT_EQ(e.xclient.data.l[1] & 1, 1);
  EXPECT_EQ(static_cast<Atom>(e.xclient.data.l[2]), atom("XdndActionCopy"));
  ASSERT_TRUE(ui_->RunUntil([&] { return !g_dropped.empty(); }, std::chrono::seconds(3)));
  const std::vector<std::u16string> files = g_dropped;
  EXPECT_EQ(files, (std::vector<std::u16string>{u"/tmp/a file with spaces.pdf", u"/tmp/été 表.pdf",
                                                u"/tmp/caf\xDCE9.pdf"}));

  // Regression: a drop that delivered nothing (no file among the URIs, or
  // the source's data refused) was reported to the source as done.
  for (const char* list : {"http://example.com/only\r\n", ""}) {
    SCOPED_TRACE(list);
    uris = list;
    send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0);
    send("XdndPosition", 0, (350L << 16) | 650L, CurrentTime,
         static_cast<long>(atom("XdndActionCopy")));
    ASSERT_TRUE(WaitClientMessage(d, atom("XdndStatus"), &e, *ui_, answer));
    send("XdndDrop", 0, CurrentTime, 0, 0);
    ASSERT_TRUE(WaitClientMessage(d, atom("XdndFinished"), &e, *ui_, answer));
    EXPECT_EQ(e.xclient.data.l[1] & 1, 0);
    EXPECT_EQ(e.xclient.data.l[2], 0);
  }
  XDestroyWindow(d, source);
  XSync(d, False);
  DestroyWindow(w);
}

// Regression: a drop whose data came in INCR chunks was taken as the four
// bytes of the INCR size, reported to the source as a drop of text.
TEST_F(X11Test, AnXdndDropWhoseDataComesInChunksArrivesWhole) {
  g_dropped.clear();
  HWND w = CreateWindowExW(WS_EX_ACCEPTFILES, u"PlatTestTopLevel", u"Drop", WS_POPUP | WS_VISIBLE,
                           300, 600, 200, 150, nullptr, nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(w);
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DropProc));
  ui_->RunUntilIdle();
  backend_->Sync();
  Display* d = peer_->dpy;
  auto atom = [&](const char* n) { return XInternAtom(d, n, False); };
  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, atom("XdndSelection"), source, CurrentTime);
  std::string uris;
  std::vector<std::u16string> want;
  for (int i = 0; i < 40; ++i) {
    uris += "file:///tmp/chunked-" + std::to_string(i) + ".pdf\r\n";
    want.push_back(u"/tmp/chunked-" + plat::Utf8ToUtf16(std::to_string(i)) + u".pdf");
  }
  // The source's side of INCR: the size, then a chunk of 100 bytes each
  // time the requestor deletes the property, then an empty one.
  Window requestor = 0;
  Atom property = 0, target = 0;
  size_t sent = 0;
  bool ended = false;
  auto source_side = [&](XEvent& e) {
    if (e.type == SelectionRequest) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      requestor = r.requestor;
      property = r.property;
      target = r.target;
      XSelectInput(d, requestor, PropertyChangeMask);
      const long size = static_cast<long>(uris.size());
      XChangeProperty(d, requestor, property, atom("INCR"), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      XEvent n{};
      n.xselection.type = SelectionNotify;
      n.xselection.requestor = r.requestor;
      n.xselection.selection = r.selection;
      n.xselection.target = r.target;
      n.xselection.property = r.property;
      n.xselection.time = r.time;
      XSendEvent(d, r.requestor, False, NoEventMask, &n);
      XFlush(d);
    } else if (e.type == PropertyNotify && e.xproperty.window == requestor &&
               e.xproperty.atom == property && e.xproperty.state == PropertyDelete && !ended) {
      const size_t n = std::min<size_t>(100, uris.size() - sent);
      XChangeProperty(d, requestor, property, target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uris.data() + sent),
                      static_cast<int>(n));
      sent += n;
      ended = n == 0;
      XFlush(d);
    }
  };
  auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = X(w);
    e.xclient.message_type = atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, X(w), False, NoEventMask, &e);
    XFlush(d);
  };
  send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0);
  send("XdndPosition", 0, (350L << 16) | 650L, CurrentTime,
       static_cast<long>(atom("XdndActionCopy")));
  XEvent e;
  ASSERT_TRUE(WaitClientMessage(d, atom("XdndStatus"), &e, *ui_, source_side));
  ASSERT_EQ(e.xclient.data.l[1] & 1, 1);
  send("XdndDrop", 0, CurrentTime, 0, 0);
  ASSERT_TRUE(WaitClientMessage(d, atom("XdndFinished"), &e, *ui_, source_side));
  EXPECT_TRUE(ended) << "the requestor stopped after " << sent << " bytes";
  EXPECT_EQ(e.xclient.data.l[1] & 1, 1);
  ASSERT_TRUE(ui_->RunUntil([&] { return !g_dropped.empty(); }, std::chrono::seconds(3)));
  EXPECT_EQ(g_dropped, want);
  XDestroyWindow(d, source);
  XSync(d, False);
  DestroyWindow(w);
}

// --- The notification area ------------------------------------------------

std::vector<std::pair<WPARAM, LPARAM>> g_tray_calls;
constexpr UINT kTrayCallback = WM_APP + 0x19;
LRESULT TrayProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kTrayCallback) {
    g_tray_calls.emplace_back(wp, lp);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

TEST_F(X11Test, AFakeTrayManagerDocksTheIconAndItsClicksReachTheCallback) {
  // Also: double clicks, the icon sized to the panel, re-docking after a
  // manager restart.
  if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  g_tray_calls.clear();
  HWND w = CreateWindowExW(0, u"PlatTestTopLevel", u"Tray", WS_POPUP, 0, 0, 50, 50, nullptr,
                           nullptr, ui_->Instance(), nullptr);
  ASSERT_TRUE(w);
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrayProc));
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = w;
  nid.uID = 7;
  nid.uFlags = NIF_MESSAGE | NIF_TIP | NIF_ICON;
  nid.uCallbackMessage = kTrayCallback;
  std::memcpy(nid.szTip, u"Pagory", 7 * sizeof(char16_t));
  // A 16 x 16 opaque red icon.
  const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
  HBITMAP colour = CreateBitmap(16, 16, 1, 32, red.data());
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  nid.hIcon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  ASSERT_TRUE(nid.hIcon);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &nid)) << "no tray manager: the call fails";

  Display* d = peer_->dpy;
  const Window manager = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
  XSetSelectionOwner(d, XInternAtom(d, selection.c_str(), False), manager, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
  XEvent e;
  ASSERT_TRUE(WaitClientMessage(d, XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False), &e, *ui_,
                                [](XEvent&) {}));
  EXPECT_EQ(e.xclient.window, manager);
  EXPECT_EQ(e.xclient.data.l[1], 0) << "a dock request";
  const Window icon = static_cast<Window>(e.xclient.data.l[2]);
  ASSERT_NE(icon, 0u);
  // The manager places the icon in its panel: here, on the root at 700,700.
  XMoveWindow(d, icon, 700, 700);
  XMapRaised(d, icon);
  XSync(d, False);
  ASSERT_EQ(RunWithDisplay("xdotool mousemove 705 705 click 1"), 0);
  auto has = [](LPARAM message) {
    for (const auto& [wp, lp] : g_tray_calls) {
      if (wp == 7 && lp == message) return true;
    }
    return false;
  };
  EXPECT_TRUE(ui_->RunUntil([&] { return has(WM_LBUTTONUP); }, std::chrono::seconds(3)));
  EXPECT_TRUE(has(WM_LBUTTONDOWN));
  EXPECT_FALSE(has(WM_LBUTTONDBLCLK));
  ASSERT_EQ(RunWithDisplay("sleep 1; xdotool click --repeat 2 --delay 80 3"), 0);
  EXPECT_TRUE(ui_->RunUntil([&] { return has(WM_RBUTTONDBLCLK); }, std::chrono::seconds(3)));

  // The panel gives the icon a 32 x 40 slot: the picture fills the centred
  // 32 x 32 square, the bands above and below stay the panel's grey.
  XResizeWindow(d, icon, 32, 40);
  XSync(d, False);
  auto pixel = [&](int x, int y) { return ServerImage(d, icon).At(x, y); };
  EXPECT_TRUE(ui_->RunUntil(
      [&] {
        const plat::Image img = ServerImage(d, icon);
        return img.width == 32 && img.At(0, 4) == 0xFF0000 && img.At(31, 35) == 0xFF0000;
      },
      std::chrono::seconds(3)));
  EXPECT_EQ(pixel(16, 20), 0xFF0000u);
  EXPECT_EQ(pixel(16, 3), 0xC0C0C0u);
  EXPECT_EQ(pixel(16, 36), 0xC0C0C0u);

  // The manager restarts: its successor announces itself and the icon
  // docks again without the program doing anything.
  XDestroyWindow(d, manager);
  const Window successor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom tray_selection = XInternAtom(d, selection.c_str(), False);
  XSetSelectionOwner(d, tray_selection, successor, CurrentTime);
  XEvent announce{};
  announce.xclient.type = ClientMessage;
  announce.xclient.window = DefaultRootWindow(d);
  announce.xclient.message_type = XInternAtom(d, "MANAGER", False);
  announce.xclient.format = 32;
  announce.xclient.data.l[0] = CurrentTime;
  announce.xclient.data.l[1] = static_cast<long>(tray_selection);
  announce.xclient.data.l[2] = static_cast<long>(successor);
  XSendEvent(d, DefaultRootWindow(d), False, StructureNotifyMask, &announce);
  XSync(d, False);
  ASSERT_TRUE(WaitClientMessage(d, XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False), &e, *ui_,
                                [](XEvent&) {}));
  EXPECT_EQ(e.xclient.window, successor);
  EXPECT_EQ(e.xclient.data.l[1], 0) << "a dock request";
  EXPECT_EQ(static_cast<Window>(e.xclient.data.l[2]), icon);

  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
  DestroyIcon(nid.hIcon);
  XDestroyWindow(d, successor);
  XSync(d, False);
  DestroyWindow(w);
}

// --- Monitors and the choice of backend -------------------------------------

TEST_F(X11Test, RandrMonitorsAreTheLayerMonitors) {
  if (!HaveTool("xrandr"))
    GTEST_SKIP() << "xrandr is not installed (Debian package x11-xserver-utils)";
  // The list is kept between calls and read again when RandR reports a change.
  ASSERT_EQ(backend_->Monitors().size(), 1u);
  ASSERT_EQ(RunWithDisplay("xrandr --setmonitor L 640/169x1024/271+0+0 screen"), 0);
  ASSERT_EQ(RunWithDisplay("xrandr --setmonitor R 640/169x1024/271+640+0 none"), 0);
  std::vector<plat::MonitorDesc> monitors;
  ui_->RunUntil(
      [&] {
        monitors = backend_->Monitors();
        return monitors.size() == 2;
      },
      std::chrono::seconds(3));
  RunWithDisplay("xrandr --delmonitor R");
  RunWithDisplay("xrandr --delmonitor L");
  EXPECT_TRUE(
      ui_->RunUntil([&] { return backend_->Monitors().size() == 1; }, std::chrono::seconds(3)));
  ASSERT_EQ(monitors.size(), 2u);
  std::vector<LONG> lefts{monitors[0].rect.left, monitors[1].rect.left};
  std::sort(lefts.begin(), lefts.end());
  EXPECT_EQ(lefts, (std::vector<LONG>{0, 640}));
  for (const auto& m : monitors) {
    EXPECT_EQ(m.rect.right - m.rect.left, 640);
    EXPECT_EQ(m.rect.bottom - m.rect.top, 1024);
  }
}

// Two RandR monitors as the layer's monitor calls see them: enumeration,
// picks by point and rectangle, each monitor's share of the desktop's work
// area, and a window maximised on the second one filling exactly that share,
// on the server as in the layer.
TEST_F(X11Test, TheLayersMonitorCallsFollowTheRandrSplit) {
  if (!HaveTool("xrandr"))
    GTEST_SKIP() << "xrandr is not installed (Debian package x11-xserver-utils)";
  const Atom work_atom = XInternAtom(peer_->dpy, "_NET_WORKAREA", False);
  const Window root = DefaultRootWindow(peer_->dpy);
  const long area[4] = {0, 0, 1280, 984};  // a panel along the bottom
  XChangeProperty(peer_->dpy, root, work_atom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XSync(peer_->dpy, False);
  ASSERT_EQ(RunWithDisplay("xrandr --setmonitor L 640/169x1024/271+0+0 screen"), 0);
  ASSERT_EQ(RunWithDisplay("xrandr --setmonitor R 640/169x1024/271+640+0 none"), 0);
  struct Cleanup {
    Display* dpy;
    Atom atom;
    ~Cleanup() {
      RunWithDisplay("xrandr --delmonitor R");
      RunWithDisplay("xrandr --delmonitor L");
      XDeleteProperty(dpy, DefaultRootWindow(dpy), atom);
      XSync(dpy, False);
    }
  } cleanup{peer_->dpy, work_atom};

  auto text = [](const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  };
  struct Seen {
    std::vector<HMONITOR> monitors;
    std::vector<std::string> rects;
  } seen;
  auto collect = [](HMONITOR m, HDC, LPRECT r, LPARAM p) -> BOOL {
    auto* s = reinterpret_cast<Seen*>(p);
    s->monitors.push_back(m);
    s->rects.push_back(std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                       std::to_string(r->right) + "," + std::to_string(r->bottom));
    return TRUE;
  };
  // The split and the work area reach the layer (the list is read again
  // within a second even though setting monitors sends no event).
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        seen = {};
        EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&seen));
        return seen.rects.size() == 2 && GetSystemMetrics(SM_CMONITORS) == 2;
      },
      std::chrono::seconds(4)));
  std::vector<std::string> rects = seen.rects;
  std::sort(rects.begin(), rects.end());
  EXPECT_EQ(rects, (std::vector<std::string>{"0,0,640,1024", "640,0,1280,1024"}));
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1280);

  HMONITOR left = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  HMONITOR right = MonitorFromPoint(POINT{1000, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_TRUE(left && right);
  EXPECT_NE(left, right);
  static const struct {
    const char* name;
    RECT rect;
    bool on_right;
  } kPicks[] = {
      {"inside the right", {900, 100, 1000, 200}, true},
      {"straddling, more on the left", {500, 100, 700, 200}, false},
      {"straddling, more on the right", {600, 100, 800, 200}, true},
      {"off the screen beyond the right", {1500, 100, 1600, 200}, true},
      {"off the screen left of the left", {-300, 100, -200, 200}, false},
  };
  for (const auto& c : kPicks) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MonitorFromRect(&c.rect, MONITOR_DEFAULTTONEAREST), c.on_right ? right : left);
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(right, &info));
  EXPECT_EQ(text(info.rcMonitor), "640,0,1280,1024");
  EXPECT_EQ(text(info.rcWork), "640,0,1280,984");
  ASSERT_TRUE(GetMonitorInfoW(left, &info));
  EXPECT_EQ(text(info.rcWork), "0,0,640,984");
  const int primaries = [&] {
    int n = 0;
    for (HMONITOR m : {left, right}) {
      MONITORINFO i{};
      i.cbSize = sizeof i;
      GetMonitorInfoW(m, &i);
      n += (i.dwFlags & MONITORINFOF_PRIMARY) != 0;
    }
    return n;
  }();
  EXPECT_EQ(primaries, 1);

  // Maximised on the right monitor: its work area, the frame outside; the
  // X window is where the layer put it.
  HWND w = ui_->CreateTopLevel(u"Right", PaintProc, {800, 200, 1100, 400});
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), right);
  ShowWindow(w, SW_MAXIMIZE);
  ui_->RunUntilIdle();
  RECT r;
  GetWindowRect(w, &r);
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  EXPECT_EQ(text(r), text(RECT{640 - fx, 0 - fy, 1280 + fx, 984 + fy}));
  backend_->Sync();
  RECT on_server{};
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        Window child;
        int x = 0, y = 0;
        XWindowAttributes a{};
        XSync(peer_->dpy, False);
        if (!XGetWindowAttributes(peer_->dpy, X(w), &a)) return false;
        XTranslateCoordinates(peer_->dpy, X(w), root, 0, 0, &x, &y, &child);
        on_server = RECT{x, y, x + a.width, y + a.height};
        return text(on_server) == text(r);
      },
      std::chrono::seconds(3)))
      << text(on_server);
  // (Its pixels are not read back: the frame lies off the screen, where the
  // server has none to give.)
  DestroyWindow(w);
}

TEST_F(X11Test, AWorkAreaChangeRefreshesTheMonitorsAndScreenWithoutWaitingForTheirLife) {
  const Atom work_area = XInternAtom(peer_->dpy, "_NET_WORKAREA", False);
  const Window root = DefaultRootWindow(peer_->dpy);
  XDeleteProperty(peer_->dpy, root, work_area);
  XSync(peer_->dpy, False);
  ASSERT_TRUE(ui_->RunUntil(
      [&] {
        const auto m = backend_->Monitors();
        return m.size() == 1 && m[0].work.bottom == m[0].rect.bottom;
      },
      std::chrono::seconds(3)));
  // Read now; the list is kept for a second unless the desktop reports a
  // change, so seeing the new work area well within that second shows the
  // report was heard.
  const auto read = std::chrono::steady_clock::now();
  ASSERT_EQ(backend_->Monitors().size(), 1u);
  const long area[4] = {0, 24, 1280, 960};
  XChangeProperty(peer_->dpy, root, work_area, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XSync(peer_->dpy, False);
  std::vector<plat::MonitorDesc> monitors;
  ui_->RunUntil(
      [&] {
        monitors = backend_->Monitors();
        return monitors.size() == 1 && monitors[0].work.top == 24;
      },
      std::chrono::seconds(3));
  const auto waited = std::chrono::steady_clock::now() - read;
  // The screen's work area is kept the same way and follows with them.
  const RECT screen_work = backend_->Screen().work_area;
  XDeleteProperty(peer_->dpy, root, work_area);
  XSync(peer_->dpy, False);
  EXPECT_EQ(screen_work.top, 24);
  EXPECT_EQ(screen_work.bottom, 984);
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].work.top, 24);
  EXPECT_EQ(monitors[0].work.bottom, 984);
  EXPECT_EQ(monitors[0].rect.bottom, 1024);
  EXPECT_LT(waited, std::chrono::milliseconds(900));
}

TEST_F(X11Test, AWindowManagerAnnouncedAfterTheStartGetsTheActivationRequests) {
  Display* peer = peer_->dpy;
  const Window root = DefaultRootWindow(peer);
  const Atom check = XInternAtom(peer, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom active = XInternAtom(peer, "_NET_ACTIVE_WINDOW", False);
  XDeleteProperty(peer, root, check);
  // Requests sent to the root window reach whoever listens there.
  XSelectInput(peer, root, SubstructureNotifyMask);
  XSync(peer, False);
  HWND a = ui_->CreateTopLevel(u"First", PaintProc, {40, 40, 240, 200});
  HWND b = ui_->CreateTopLevel(u"Second", PaintProc, {300, 40, 500, 200});
  ui_->RunUntilIdle();
  auto asked_for = [&](HWND target) {
    bool asked = false;
    while (XPending(peer) > 0) {
      XEvent ev;
      XNextEvent(peer, &ev);
      if (ev.type == ClientMessage && ev.xclient.message_type == active &&
          ev.xclient.window == X(target)) {
        asked = true;
      }
    }
    return asked;
  };
  auto activate = [&] {
    SetActiveWindow(b);
    SetActiveWindow(a);
    backend_->Sync();
  };
  // Without a manager the activation is the focus itself.
  EXPECT_TRUE(ui_->RunUntil(
      [&] {
        activate();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(peer, &focus, &revert);
        return focus == X(a);
      },
      std::chrono::seconds(5)));
  XSync(peer, False);
  EXPECT_FALSE(asked_for(a));
  // A manager that announces itself later is asked from then on.
  const Window wm = XCreateSimpleWindow(peer, root, 0, 0, 1, 1, 0, 0, 0);
  XChangeProperty(peer, root, check, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&wm), 1);
  XSync(peer, False);
  const bool asked = ui_->RunUntil(
      [&] {
        activate();
        XSync(peer, False);
        return asked_for(a);
      },
      std::chrono::seconds(5));
  XDeleteProperty(peer, root, check);
  XDestroyWindow(peer, wm);
  XSelectInput(peer, root, NoEventMask);
  XSync(peer, False);
  DestroyWindow(a);
  DestroyWindow(b);
  ui_->RunUntilIdle();
  EXPECT_TRUE(asked);
}

TEST(X11Install, TheBackendIsChosenByEnvironmentAndFailsLoudly) {
  const char* old_display = std::getenv("DISPLAY");
  const std::string saved = old_display ? old_display : "";
  static constexpr struct {
    const char* backend;  // null: unset
    const char* display;  // null: unset
    plat::DisplayBackendKind want;
    const char* message;
  } kCases[] = {
      {"headless", ":99999", plat::DisplayBackendKind::kHeadless, ""},
      {nullptr, nullptr, plat::DisplayBackendKind::kHeadless, ""},
      {"x11", nullptr, plat::DisplayBackendKind::kFailed, plat::kNoDisplayMessage},
      {"x11", ":99999", plat::DisplayBackendKind::kFailed, "cannot open X display \":99999\""},
      {"wayland", nullptr, plat::DisplayBackendKind::kFailed,
       "KELST_BACKEND must be headless or x11, not \"wayland\""},
      {nullptr, ":99999", plat::DisplayBackendKind::kHeadless, "cannot open X display \":99999\""},
  };
  for (const auto& c : kCases) {
    if (c.backend) {
      setenv("KELST_BACKEND", c.backend, 1);
    } else {
      unsetenv("KELST_BACKEND");
    }
    if (c.display) {
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    std::string error;
    EXPECT_EQ(plat::InstallDisplayBackend(&error), c.want) << (c.backend ? c.backend : "-");
    EXPECT_EQ(error, c.message);
  }
  unsetenv("KELST_BACKEND");
  if (old_display) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

// --- The demo program ------------------------------------------------------

std::string Demo() { return std::string(PAGORY_BIN_DIR) + "/plat_uidemo"; }

int RunStatus(const std::string& command, std::string* out) {
  FILE* f = popen((command + " 2>&1").c_str(), "r");
  if (!f) return -1;
  char buf[4096];
  size_t n;
  out->clear();
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  const int status = pclose(f);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(X11Demo, WithoutADisplayTheDemoSaysSoAndExitsTwo) {
  std::string out;
  // Shell built-ins only: the check runs even where PATH finds no tools.
  EXPECT_EQ(RunStatus("unset DISPLAY KELST_BACKEND; " + Demo(), &out), 2);
  EXPECT_NE(out.find(plat::kNoDisplayMessage), std::string::npos) << out;
  EXPECT_EQ(RunStatus("unset DISPLAY; KELST_BACKEND=x11 " + Demo(), &out), 2);
  EXPECT_NE(out.find(plat::kNoDisplayMessage), std::string::npos) << out;
}

// Where the process may not have a memory file of a surface's size, its
// windows show in segments: the demo shows its window and ends as its
// script asks, not with the loader's error nor killed by a signal. On a
// system without the library of memory files (which opens on its first
// call; hidden here in a mount namespace of the demo's own) and under a
// file size limit below the window's surface.
TEST(X11Demo, WhereNoMemoryFileCanBeHadTheWindowStillShows) {
  std::string why;
  if (plat::x11test::TestDisplay(&why).empty()) GTEST_SKIP() << why;
  char dir[] = "/tmp/x11nofile-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string script = std::string(dir) + "/scene.txt";
  {
    std::ofstream out(script);
    out << "wait-idle\nquit\n";
  }
  const std::string demo = Demo() + " --backend x11 --script " + script;
  struct Case {
    const char* name;
    std::string command;  // empty: cannot be set up here
  };
  std::vector<Case> cases = {{"a file size limit", "sh -c 'ulimit -f 100 && exec " + demo + "'"}};
#ifdef PAGORY_XCB_SHM_LIBRARY
  void* library = dlopen(PAGORY_XCB_SHM_LIBRARY, RTLD_LAZY);
  link_map* map = nullptr;
  ASSERT_TRUE(library && dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map);
  const bool namespaces = HaveTool("unshare") && RunWithDisplay("unshare -Urm true") == 0;
  cases.push_back({"no memory files library",
                   namespaces ? "unshare -Urm sh -c 'mount --bind /dev/null " +
                                    std::string(map->l_name) + " && exec " + demo + "'"
                              : ""});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.command.empty()) continue;  // no mount namespaces for this user
    std::string out;
    EXPECT_EQ(RunWithDisplay(c.command + " 2>&1", &out), 0) << out;
  }
  std::filesystem::remove_all(dir);
}

// The screen rectangles of the demo's viewable X windows (its WM_CLASS).
std::vector<RECT> ViewableDemoWindows() {
  std::string tree;
  RunWithDisplay("xwininfo -root -tree", &tree);
  std::vector<RECT> rects;
  static const std::regex kWindow(R"((0x[0-9a-f]+) [^\n]*\("kelstreader" "kelstreader"\))");
  for (std::sregex_iterator it(tree.begin(), tree.end(), kWindow), end; it != end; ++it) {
    std::string info;
    RunWithDisplay("xwininfo -id " + (*it)[1].str(), &info);
    if (info.find("IsViewable") == std::string::npos) continue;
    std::smatch m;
    static const std::regex kGeometry(
        R"(Absolute upper-left X: +(-?\d+)\s+Absolute upper-left Y: +(-?\d+)[\s\S]*Width: +(\d+)\s+Height: +(\d+))");
    if (!std::regex_search(info, m, kGeometry)) continue;
    const int x = std::stoi(m[1]), y = std::stoi(m[2]);
    rects.push_back(RECT{x, y, x + std::stoi(m[3]), y + std::stoi(m[4])});
  }
  return rects;
}

TEST(X11Demo, TheScriptedScenesOnTheServerEqualTheHeadlessScreenshots) {
  std::string why;
  const std::string display = plat::x11test::TestDisplay(&why);
  if (display.empty()) GTEST_SKIP() << why;
  if (!HaveTool("xwd") || !HaveTool("convert") || !HaveTool("xwininfo") || !HaveTool("xprop")) {
    GTEST_SKIP() << "xwd, xwininfo, xprop or convert missing (x11-apps, x11-utils, imagemagick)";
  }
  struct Scene {
    const char* name;
    const char* script;
    int windows;  // the demo's X windows once the scene shows
  };
  // Points are in the main window's client area; the menu bar lies above it.
  const Scene scenes[] = {
      {"controls",
       "# the check box on, a list item chosen\nclick 230 20\nclick 260 60\nwait-idle\n", 1},
      {"open menu", "shaped 380 170\nclick 230 20\n# the File menu, left open\nclick 15 -10\n", 3},
      {"message box", "shaped 380 170\n# Help > About, left open\nmenu 201\n", 3},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    char dir[] = "/tmp/x11demo-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string folder = dir;
    const std::string script = folder + "/scene.txt";
    {
      FILE* f = std::fopen(script.c_str(), "w");
      ASSERT_TRUE(f);
      std::fputs(scene.script, f);
      std::fclose(f);
    }
    std::string out;
    ASSERT_EQ(RunStatus(Demo() + " --backend headless --pinned-fonts --script " + script +
                            " --screenshot " + folder + "/headless.png",
                        &out),
              0)
        << out;
    plat::Image headless;
    ASSERT_TRUE(plat::test::UiSession::LoadPng(folder + "/headless.png", &headless));

    // The same scene on the server, left showing until it is killed, with
    // the headless work area (a message box is centred in it).
    // Killed below: its pinned-font folder goes with the test's folder.
    RunWithDisplay("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 0, 1280, 984'");
    RunWithDisplay("sh -c 'TMPDIR=" + folder + " " + Demo() +
                   " --backend x11 --pinned-fonts --script " + script + " & echo $! > " + folder +
                   "/pid'");
    std::vector<RECT> windows;
    for (int i = 0; i < 100 && static_cast<int>(windows.size()) < scene.windows; ++i) {
      windows = ViewableDemoWindows();
      usleep(50'000);
    }
    ASSERT_EQ(static_cast<int>(windows.size()), scene.windows);
    // Every window of the demo: the main window, the open menu or message
    // box, and the shaped window, whose cut-out shows the main window.
    // Captured until it matches (a loaded machine presents late), for up to
    // ten seconds: a busy machine was seen to need more than four.
    size_t diff = SIZE_MAX, key = 0;
    for (int attempt = 0; attempt < 32 && diff != 0; ++attempt) {
      usleep(attempt == 0 ? 500'000 : 300'000);
      // A window mapped late may still be placed (a message box centres
      // itself): compare where the windows are now.
      if (std::vector<RECT> now = ViewableDemoWindows();
          static_cast<int>(now.size()) == scene.windows)
        windows = now;
      RunWithDisplay("xwd -root -silent | convert xwd:- rgba:" + folder + "/x11.rgba");
      FILE* f = std::fopen((folder + "/x11.rgba").c_str(), "rb");
      ASSERT_TRUE(f);
      std::vector<unsigned char> rgba(1280 * 1024 * 4);
      const size_t read = std::fread(rgba.data(), 1, rgba.size(), f);
      std::fclose(f);
      ASSERT_EQ(read, rgba.size());
      diff = key = 0;
      for (const RECT& r : windows) {
        for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(1024, r.bottom); ++y) {
          for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(1280, r.right); ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * 1280 + x) * 4];
            const uint32_t server = (p[0] << 16) | (p[1] << 8) | p[2];
            diff += server != (headless.At(x, y) & 0xFFFFFF);
            key += server == 0xFF00FF;
          }
        }
      }
    }
    RunWithDisplay("kill $(cat " + folder + "/pid)");
    RunWithDisplay("xprop -root -remove _NET_WORKAREA");
    EXPECT_EQ(diff, 0u) << "the server's picture is kept in " << folder;
    EXPECT_EQ(key, 0u) << "the colour key is cut out";
    if (diff == 0 && key == 0) RunWithDisplay("rm -rf " + folder);
  }
}

TEST(X11Demo, LosingTheDisplayEndsTheDemoWithStatusOne) {
  int pid = 0;
  std::string display, why;
  if (!plat::x11test::StartExtraServer(&pid, &display, &why)) GTEST_SKIP() << why;
  // The demo keeps its window's place when the session ends; the settings
  // go to a folder of the test's own.
  char folder[] = "/tmp/x11_demo_config_XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string hive = std::string(folder) + "/kelstreader/user.reg";
  FILE* f = popen(("XDG_CONFIG_HOME=" + std::string(folder) + " DISPLAY=" + display + " " + Demo() +
                   " ; echo status=$?")
                      .c_str(),
                  "r");
  ASSERT_TRUE(f);
  usleep(1'500'000);  // the demo is up
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  EXPECT_NE(out.find("status=1"), std::string::npos) << out;
  std::ifstream in(hive);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[Software\\Kelst\\UIDemo]"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"WindowRect\"=hex:"), std::string::npos) << text.str();
  std::filesystem::remove_all(folder);
}

LRESULT PromptAtSessionEndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENDSESSION) MessageBoxW(w, u"Close everything?", u"End", MB_YESNO);
  return PaintProc(w, msg, wp, lp);
}

// Regression: a window that put up a prompt when the session ended (the
// reader's frame asks what to close) kept the process waiting for good
// once the display was gone, as no one could answer it.
TEST(X11DisplayLoss, APromptAtTheSessionsEndDoesNotKeepTheProcessAlive) {
  int xpid = 0;
  std::string display, why;
  if (!plat::x11test::StartExtraServer(&xpid, &display, &why)) GTEST_SKIP() << why;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    std::unique_ptr<plat::X11Backend> backend = plat::X11Backend::Open(display.c_str(), &why);
    if (!backend) _exit(3);
    plat::test::UiSession ui(backend.get());
    // The prompt waits as the program's would: the session does not answer it.
    plat::SetNestedBlockHandler([](HWND, int) {});
    HWND w = ui.CreateTopLevel(u"Prompt", PromptAtSessionEndProc, {10, 10, 210, 160});
    if (!w) _exit(4);
    backend->Sync();
    [[maybe_unused]] ssize_t n = write(ready[1], "1", 1);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    _exit(5);  // the loop ended without the process ending
  }
  close(ready[1]);
  char c = 0;
  const bool up = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  kill(xpid, SIGKILL);
  waitpid(xpid, nullptr, 0);
  int status = 0;
  pid_t done = 0;
  // A bounded number of looks; a child still there after them is stuck.
  for (int look = 0; look < 1000 && done == 0; ++look) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(10000);
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(up) << "the child did not start";
  ASSERT_NE(done, 0) << "the process waited on with its display gone";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// --- Under a window manager -------------------------------------------------

LRESULT KeepOnCloseProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) return 0;  // recorded by the trace, the window stays
  return PaintProc(w, msg, wp, lp);
}

TEST(X11WindowManager, ManagedUndecoratedWindowFollowsTheDesktop) {
  if (!HaveTool("openbox") || !HaveTool("wmctrl") || !HaveTool("xdotool") || !HaveTool("xprop")) {
    GTEST_SKIP() << "openbox, wmctrl, xdotool or xprop missing";
  }
  int xpid = 0;
  std::string display, why;
  if (!plat::x11test::StartExtraServer(&xpid, &display, &why)) GTEST_SKIP() << why;
  const std::string env = "DISPLAY=" + display + " ";
  const pid_t wm = fork();
  if (wm == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    execlp("openbox", "openbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  struct StopServers {
    pid_t wm, x;
    ~StopServers() {
      kill(wm, SIGTERM);
      waitpid(wm, nullptr, 0);
      kill(x, SIGTERM);
      waitpid(x, nullptr, 0);
    }
  } stop_servers{wm, xpid};
  std::string out;
  // Ready once it holds the manager selection and has announced itself:
  // a window mapped earlier could escape being managed.
  if (Display* probe = XOpenDisplay(display.c_str())) {
    const Atom wm_selection = XInternAtom(probe, "WM_S0", False);
    for (int i = 0; i < 100 && XGetSelectionOwner(probe, wm_selection) == None; ++i) {
      usleep(50'000);
    }
    XCloseDisplay(probe);
  }
  bool announced = false;
  for (int i = 0; i < 400 && !announced; ++i) {
    RunStatus(env + "xprop -root _NET_SUPPORTING_WM_CHECK", &out);
    announced = out.find("window id") != std::string::npos;
    if (!announced) usleep(50'000);
  }
  if (!announced) GTEST_SKIP() << "the window manager did not start: " << out;
  {
    auto backend = plat::X11Backend::Open(display.c_str(), &why);
    ASSERT_TRUE(backend) << why;
    plat::test::UiSession ui(backend.get());
    HWND w = ui.CreateTopLevel(u"Managed", KeepOnCloseProc, {100, 120, 500, 420});
    const std::string xid = std::to_string(backend->XWindowOf(reinterpret_cast<uintptr_t>(w)));
    plat::PresentDamage();
    // Mapped by the manager without a frame, where it asked to be.
    auto framed = [&] {
      RunStatus(env + "xprop -id " + xid + " _NET_FRAME_EXTENTS", &out);
      return out.find("= 0, 0, 0, 0") != std::string::npos;
    };
    bool managed = ui.RunUntil(framed, std::chrono::seconds(20));
    auto unmanaged = [&] { return out.find(" = ") == std::string::npos; };
    if (!managed && unmanaged()) {
      // Never taken by the manager at all. A window of ours that asks to
      // bypass the manager is our fault; anything else is the manager
      // missing the map request, seen now and then on a loaded machine,
      // so the window is shown once more before giving up on the manager.
      std::string info;
      RunStatus(env + "xwininfo -id " + xid, &info);
      ASSERT_EQ(info.find("Override Redirect State: yes"), std::string::npos) << info;
      ShowWindow(w, SW_HIDE);
      ui.RunUntilIdle();
      ShowWindow(w, SW_SHOW);
      plat::PresentDamage();
      managed = ui.RunUntil(framed, std::chrono::seconds(10));
      if (!managed && unmanaged()) {
        const bool alive = waitpid(wm, nullptr, WNOHANG) == 0;
        DestroyWindow(w);
        ui.RunUntilIdle();
        GTEST_SKIP() << "the window manager (" << (alive ? "running" : "gone")
                     << ") never took the window:\n"
                     << info;
      }
    }
    ASSERT_TRUE(managed) << out;
    RunStatus(env + "xdotool getwindowgeometry " + xid, &out);
    EXPECT_NE(out.find("Position: 100,120"), std::string::npos) << out;

    // A caption drag runs the layer's own move loop, which moves the X
    // window with it.
    auto traced = [&](UINT message) {
      for (const auto& e : ui.Trace(w)) {
        if (e.message == message) return true;
      }
      return false;
    };
    // On a loaded machine the manager now and then keeps a press on a
    // window it is still focusing; a drag that started no move loop at all
    // is made once more.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
      ui.ClearTrace();
      RunStatus(env +
                    "xdotool mousemove 300 130 mousedown 1 mousemove 350 160 mousemove 400 "
                    "190 mouseup 1",
                &out);
      ended = ui.RunUntil([&] { return traced(WM_EXITSIZEMOVE); }, std::chrono::seconds(10));
      if (!ended && traced(WM_ENTERSIZEMOVE)) break;
    }
    EXPECT_TRUE(ended ||
                ui.RunUntil([&] { return traced(WM_EXITSIZEMOVE); }, std::chrono::seconds(10)));
    EXPECT_TRUE(traced(WM_ENTERSIZEMOVE));
    RECT moved{};
    GetWindowRect(w, &moved);
    EXPECT_EQ(moved.left, 200);
    EXPECT_EQ(moved.top, 180);
    EXPECT_TRUE(ui.RunUntil(
        [&] {
          RunStatus(env + "xdotool getwindowgeometry " + xid, &out);
          return out.find("Position: 200,180") != std::string::npos;
        },
        std::chrono::seconds(20)))
        << out;

    // The manager's close, maximise, minimise and activation.
    ui.ClearTrace();
    RunStatus(env + "wmctrl -i -c " + xid, &out);
    EXPECT_TRUE(ui.RunUntil(
        [&] {
          for (const auto& e : ui.Trace(w)) {
            if (e.message == WM_CLOSE) return true;
          }
          return false;
        },
        std::chrono::seconds(20)));
    RunStatus(env + "wmctrl -i -r " + xid + " -b add,maximized_vert,maximized_horz", &out);
    EXPECT_TRUE(ui.RunUntil([&] { return IsZoomed(w) != FALSE; }, std::chrono::seconds(20)));
    RECT r{}, work{};
    GetWindowRect(w, &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.top, work.top);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom);
    RunStatus(env + "xdotool windowminimize " + xid, &out);
    EXPECT_TRUE(ui.RunUntil([&] { return IsIconic(w) != FALSE; }, std::chrono::seconds(20)));
    RunStatus(env + "wmctrl -i -a " + xid, &out);
    EXPECT_TRUE(ui.RunUntil([&] { return !IsIconic(w) && GetActiveWindow() == w; },
                            std::chrono::seconds(20)));
    DestroyWindow(w);
    ui.RunUntilIdle();
  }
}

}  // namespace
