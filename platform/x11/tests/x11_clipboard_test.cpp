// The clipboard's selection code on its own connection to the test server,
// with the test handing it the server's events in the order they came: the
// races between a copy and other clients' news are replayed exactly.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "platform/x11/internal/x11_clipboard.h"
#include "platform/x11/tests/x11_test_server.h"

#include <X11/Xatom.h>

namespace {

using plat::x11::Clipboard;
using plat::x11::Pushes;

struct Connection {
  Display* dpy = nullptr;
  explicit Connection(const std::string& name) : dpy(XOpenDisplay(name.c_str())) {}
  ~Connection() {
    if (dpy) XCloseDisplay(dpy);
  }
};

class X11ClipboardOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    const std::string& display = plat::x11test::TestDisplay(&why);
    if (display.empty()) GTEST_SKIP() << why;
    own_ = std::make_unique<Connection>(display);
    peer_ = std::make_unique<Connection>(display);
    ASSERT_TRUE(own_->dpy && peer_->dpy);
    Display* d = own_->dpy;
    int error = 0;
    if (!XFixesQueryExtension(d, &fixes_, &error)) GTEST_SKIP() << "the server has no XFixes";
    root_ = DefaultRootWindow(d);
    XFixesSelectSelectionInput(d, root_, AtomOf(d, "CLIPBOARD"), XFixesSetSelectionOwnerNotifyMask);
    clip_ = std::make_unique<Clipboard>(d, root_, mutex_, [](Window) -> uintptr_t { return 0; });
    Display* p = peer_->dpy;
    peer_window_ = XCreateSimpleWindow(p, DefaultRootWindow(p), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(p, peer_window_, PropertyChangeMask);
    XSync(p, False);
    Drain();
  }
  void TearDown() override {
    clip_.reset();
    peer_.reset();
    own_.reset();
  }

  static Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

  // The events the server has sent the clipboard's connection so far,
  // handed over in order; what they left to do without the lock.
  Pushes Drain() {
    Display* d = own_->dpy;
    XSync(d, False);
    Pushes out;
    while (XPending(d) > 0) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == fixes_ + XFixesSelectionNotify) {
        clip_->OwnerChanged(reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev), &out);
      } else {
        clip_->Handle(ev, &out);
      }
    }
    return out;
  }
  // Another client takes the clipboard; the server has sent its news.
  void PeerCopies(Window w) {
    XSetSelectionOwner(peer_->dpy, AtomOf(peer_->dpy, "CLIPBOARD"), w, CurrentTime);
    XSync(peer_->dpy, False);
  }
  void Copy(std::vector<BYTE> text) {
    clip_->Offer({CF_TEXT}, [text](UINT) { return text; });
    XSync(own_->dpy, False);
  }
  Window Owner() { return XGetSelectionOwner(peer_->dpy, AtomOf(peer_->dpy, "CLIPBOARD")); }

  std::unique_ptr<Connection> own_, peer_;
  std::mutex mutex_;
  int fixes_ = 0;
  Window root_ = 0, peer_window_ = 0;
  std::unique_ptr<Clipboard> clip_;
};

// Regression: a copy made after another client took the clipboard, but
// before the news of it was read, was dropped as if that client had copied
// after it.
TEST_F(X11ClipboardOrder, ACopyMadeBeforeAnEarlierOwnersNewsIsReadStays) {
  // Never owned before: the fixes report comes ahead of the copy.
  PeerCopies(peer_window_);
  Copy({'a', 0});
  EXPECT_EQ(Drain().size(), 0u) << "the layer heard of a loss";
  EXPECT_TRUE(clip_->Owned());
  const Window ours = Owner();
  EXPECT_NE(ours, peer_window_);

  // Owned, taken, copied again before the clear and the report are read.
  PeerCopies(peer_window_);
  Copy({'b', 0});
  EXPECT_EQ(Drain().size(), 0u) << "the layer heard of a loss";
  EXPECT_TRUE(clip_->Owned());
  EXPECT_EQ(Owner(), ours);
}

TEST_F(X11ClipboardOrder, AnotherClientsCopyAfterOursIsALossToldOnce) {
  Copy({'a', 0});
  EXPECT_EQ(Drain().size(), 0u);
  PeerCopies(peer_window_);
  EXPECT_EQ(Drain().size(), 1u) << "the clear, and not its fixes report too";
  EXPECT_FALSE(clip_->Owned());
  // A copy by yet another window while not owning: the report tells.
  Display* p = peer_->dpy;
  const Window other = XCreateSimpleWindow(p, DefaultRootWindow(p), 0, 0, 1, 1, 0, 0, 0);
  PeerCopies(other);
  EXPECT_EQ(Drain().size(), 1u);
  // The copy after both stays until someone else copies.
  Copy({'c', 0});
  EXPECT_EQ(Drain().size(), 0u);
  EXPECT_TRUE(clip_->Owned());
  XDestroyWindow(p, other);
  XSync(p, False);
}

}  // namespace
