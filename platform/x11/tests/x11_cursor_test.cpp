// System cursors on the test server: the busy and arrow cursors, whose
// theme pictures the backend reads ahead on a worker when its first window
// is made, and a cursor read when first shown, carry the theme's names and
// (still ones) its pictures, as another client reads them through XFixes.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/testing/ui_session.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"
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

// Whether the server's current cursor is one of the frames `want` holds.
bool ShowsAFrameOf(const XFixesCursorImage* got, const XcursorImages* want) {
  for (int i = 0; i < want->nimage; ++i) {
    const XcursorImage* f = want->images[i];
    if (f->width != got->width || f->height != got->height || f->xhot != got->xhot ||
        f->yhot != got->yhot)
      continue;
    bool same = true;
    for (size_t p = 0; same && p < static_cast<size_t>(f->width) * f->height; ++p)
      same = static_cast<uint32_t>(got->pixels[p]) == f->pixels[p];
    if (same) return true;
  }
  return false;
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

}  // namespace
}  // namespace x11_cursor_test
