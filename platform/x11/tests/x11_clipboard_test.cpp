// The clipboard's selection code on its own connection to the test server,
// with the test handing it the server's events in the order they came: the
// races between a copy and other clients' news are replayed exactly, and
// outgoing transfers are driven chunk by chunk.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/x11/internal/x11_clipboard.h"
#include "platform/x11/tests/x11_test_server.h"

#include <X11/Xatom.h>

namespace {

using plat::x11::Clipboard;
using plat::x11::Pushes;

// Sets a property of any length, in one request where one holds it.
void PutProperty(Display* d, Window w, Atom property, Atom type, const char* data, size_t n) {
  long words = XExtendedMaxRequestSize(d);
  if (!words) words = XMaxRequestSize(d);
  const size_t kPiece = static_cast<size_t>(words) * 4 - 1024;
  size_t at = 0;
  do {
    const size_t piece = std::min(kPiece, n - at);
    XChangeProperty(d, w, property, type, 8, at == 0 ? PropModeReplace : PropModeAppend,
                    reinterpret_cast<const unsigned char*>(data + at), static_cast<int>(piece));
    at += piece;
  } while (at < n);
}

// Failed requests are counted instead of ending the test program, as
// Xlib's own handler would: an owner writing into a conversion's window
// after it went gets BadWindow. The clipboard's own connection is counted
// apart, since a request of its own that fails is a fault of the clipboard.
std::atomic<int> g_bad_windows{0};
std::atomic<Display*> g_own_display{nullptr};
int CountError(Display* d, XErrorEvent* e) {
  if (d == g_own_display.load()) {
    ADD_FAILURE() << "the clipboard's request " << static_cast<int>(e->request_code)
                  << " failed with error " << static_cast<int>(e->error_code);
  } else if (e->error_code == BadWindow) {
    ++g_bad_windows;
  }
  return 0;
}

// True when the window exists on the server.
bool WindowExists(Display* d, Window w) {
  XWindowAttributes a{};
  const bool ok = XGetWindowAttributes(d, w, &a) != 0;
  XSync(d, False);
  return ok;
}

// The top-level windows the connection made that exist now: a client's
// windows share the bits of their ids above its resource mask.
size_t WindowsOf(Display* d) {
  const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSync(d, False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  size_t count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      if (children[i] != probe && (children[i] >> 21) == (probe >> 21)) ++count;
    }
  }
  if (children) XFree(children);
  XDestroyWindow(d, probe);
  XSync(d, False);
  return count;
}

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
    previous_handler_ = XSetErrorHandler(CountError);
    g_bad_windows = 0;
    g_own_display = own_->dpy;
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
    own_windows_ = WindowsOf(d);
  }
  void TearDown() override {
    EndClipboard();
    g_own_display = nullptr;
    peer_.reset();
    own_.reset();
    if (previous_handler_) XSetErrorHandler(previous_handler_);
  }

  static Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

  // Destroys the clipboard, once every conversion it ran is over: none may
  // have left its window, and the clipboard takes its own with it.
  void EndClipboard() {
    if (!clip_ || !own_ || !own_->dpy) return;
    Drain();
    EXPECT_EQ(WindowsOf(own_->dpy), own_windows_) << "a conversion's window was left behind";
    clip_.reset();
    EXPECT_EQ(WindowsOf(own_->dpy), own_windows_ - 1) << "the clipboard left a window";
  }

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
  // Drains and does what the events left to do (renders and answers).
  void Serve() {
    for (auto& push : Drain()) push();
    XSync(own_->dpy, False);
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

  // The next event of `type` the peer got, others dropped.
  bool PeerEvent(int type, XEvent* ev) {
    Display* p = peer_->dpy;
    XSync(p, False);
    while (XPending(p) > 0) {
      XNextEvent(p, ev);
      if (ev->type == type) return true;
    }
    return false;
  }
  // The peer asks for the clipboard as UTF-8 into `property` of `w`; the
  // type the answer's property has (INCR for a transfer in chunks).
  Atom Ask(Window w, Atom property) {
    Display* p = peer_->dpy;
    XConvertSelection(p, AtomOf(p, "CLIPBOARD"), AtomOf(p, "UTF8_STRING"), property, w,
                      CurrentTime);
    XSync(p, False);
    Serve();
    XEvent ev;
    if (!PeerEvent(SelectionNotify, &ev) || ev.xselection.property != property) return None;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(p, w, property, 0, 0, False, AnyPropertyType, &type, &format, &n, &after,
                       &data);
    if (data) XFree(data);
    return type;
  }
  // Deletes the property (asking for the next chunk) and reads the chunk
  // the clipboard wrote; false when none came.
  bool NextChunk(Window w, Atom property, std::vector<BYTE>* chunk) {
    Display* p = peer_->dpy;
    XDeleteProperty(p, w, property);
    XSync(p, False);
    Serve();
    XEvent ev;
    for (;;) {
      if (!PeerEvent(PropertyNotify, &ev)) return false;
      if (ev.xproperty.atom == property && ev.xproperty.state == PropertyNewValue) break;
    }
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(p, w, property, 0, 0x7FFFFFFF, False, AnyPropertyType, &type,
                                       &format, &n, &after, &data) == Success;
    chunk->assign(data, data + (ok && data ? n : 0));
    if (data) XFree(data);
    return ok;
  }

  std::unique_ptr<Connection> own_, peer_;
  XErrorHandler previous_handler_ = nullptr;
  size_t own_windows_ = 0;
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

// Regression: a loss to no owner at all (another client cleared the
// clipboard) was told by its clear, but its fixes report, naming no owner,
// was not taken for the clear's: the next client's copy went untold.
TEST_F(X11ClipboardOrder, ACopyAfterTheClipboardWasClearedIsTold) {
  Copy({'a', 0});
  EXPECT_EQ(Drain().size(), 0u);
  Display* p = peer_->dpy;
  XSetSelectionOwner(p, AtomOf(p, "CLIPBOARD"), None, CurrentTime);
  XSync(p, False);
  EXPECT_EQ(Drain().size(), 1u) << "the clear";
  EXPECT_FALSE(clip_->Owned());
  PeerCopies(peer_window_);
  EXPECT_EQ(Drain().size(), 1u) << "the copy after it";
}

// Text larger than one request goes in INCR chunks.
std::vector<BYTE> LargeText(size_t size) {
  std::vector<BYTE> text(size + 1, 'x');
  for (size_t i = 0; i < size; i += 4093) text[i] = static_cast<BYTE>('0' + i % 10);
  text[size] = 0;
  return text;
}

TEST_F(X11ClipboardOrder, ALargeCopyGoesInChunksToARequestorThatReads) {
  const std::vector<BYTE> text = LargeText(40u << 20);
  Copy(text);
  Drain();
  const Atom property = AtomOf(peer_->dpy, "PAGE_DATA");
  ASSERT_EQ(Ask(peer_window_, property), AtomOf(peer_->dpy, "INCR"));
  EXPECT_EQ(clip_->PendingTransfers(), 1u);
  std::vector<BYTE> got, chunk;
  int chunks = 0;
  while (NextChunk(peer_window_, property, &chunk) && !chunk.empty()) {
    got.insert(got.end(), chunk.begin(), chunk.end());
    ++chunks;
  }
  EXPECT_GE(chunks, 2);
  EXPECT_TRUE(got == std::vector<BYTE>(text.begin(), text.end() - 1));
  EXPECT_EQ(clip_->PendingTransfers(), 0u);
}

// Regression: a transfer in chunks to a requestor that stopped reading, or
// whose window went, kept the whole copy in memory for good.
TEST_F(X11ClipboardOrder, ATransferEndsWhenItsRequestorStopsReadingOrGoes) {
  Copy(LargeText(20u << 20));
  Drain();
  Display* p = peer_->dpy;
  const Atom property = AtomOf(p, "PAGE_DATA");
  ASSERT_EQ(Ask(peer_window_, property), AtomOf(p, "INCR"));
  std::vector<BYTE> chunk;
  ASSERT_TRUE(NextChunk(peer_window_, property, &chunk));
  EXPECT_FALSE(chunk.empty());
  const auto now = std::chrono::steady_clock::now();
  ASSERT_TRUE(clip_->NextExpiry());
  EXPECT_LE(*clip_->NextExpiry(), now + Clipboard::kTransferIdleLimit);
  clip_->ExpireTransfers(now + Clipboard::kTransferIdleLimit / 2);
  EXPECT_EQ(clip_->PendingTransfers(), 1u) << "a requestor that pauses briefly is waited for";
  clip_->ExpireTransfers(now + Clipboard::kTransferIdleLimit + std::chrono::seconds(1));
  EXPECT_EQ(clip_->PendingTransfers(), 0u);
  EXPECT_FALSE(clip_->NextExpiry());
  // A late reader gets nothing more.
  EXPECT_FALSE(NextChunk(peer_window_, property, &chunk));

  const Window gone = XCreateSimpleWindow(p, DefaultRootWindow(p), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(p, gone, PropertyChangeMask);
  ASSERT_EQ(Ask(gone, property), AtomOf(p, "INCR"));
  EXPECT_EQ(clip_->PendingTransfers(), 1u);
  XDestroyWindow(p, gone);
  XSync(p, False);
  Drain();
  EXPECT_EQ(clip_->PendingTransfers(), 0u);
}

// Regression: each request for a large copy kept a copy of its own for as
// long as its transfer lived, so a client asking many times made the
// process hold the copy as many times over.
TEST_F(X11ClipboardOrder, TransfersOfOneCopyShareItsBytes) {
  const std::vector<BYTE> text = LargeText(20u << 20);
  const std::vector<BYTE> sent(text.begin(), text.end() - 1);
  Copy(text);
  Drain();
  Display* p = peer_->dpy;
  const Atom properties[] = {AtomOf(p, "PAGE_A"), AtomOf(p, "PAGE_B"), AtomOf(p, "PAGE_C")};
  for (Atom property : properties) ASSERT_EQ(Ask(peer_window_, property), AtomOf(p, "INCR"));
  EXPECT_EQ(clip_->PendingTransfers(), 3u);
  EXPECT_EQ(clip_->HeldTransferBytes(), sent.size());
  // Each transfer still reads whole, read one after another or in turns.
  std::vector<BYTE> a, b, chunk;
  while (NextChunk(peer_window_, properties[0], &chunk) && !chunk.empty()) {
    a.insert(a.end(), chunk.begin(), chunk.end());
    if (NextChunk(peer_window_, properties[1], &chunk))
      b.insert(b.end(), chunk.begin(), chunk.end());
  }
  while (NextChunk(peer_window_, properties[1], &chunk) && !chunk.empty()) {
    b.insert(b.end(), chunk.begin(), chunk.end());
  }
  EXPECT_TRUE(a == sent);
  EXPECT_TRUE(b == sent);
  EXPECT_EQ(clip_->PendingTransfers(), 1u);
  // A request after a new copy gets the new copy, not the bytes the
  // earlier one's transfer still holds.
  std::vector<BYTE> next = LargeText(20u << 20);
  next[0] = 'n';
  Copy(next);
  Drain();
  const Atom property = AtomOf(p, "PAGE_D");
  ASSERT_EQ(Ask(peer_window_, property), AtomOf(p, "INCR"));
  ASSERT_TRUE(NextChunk(peer_window_, property, &chunk));
  ASSERT_FALSE(chunk.empty());
  EXPECT_EQ(chunk[0], 'n');
  EXPECT_EQ(clip_->HeldTransferBytes(), 2 * sent.size());
}

// Regression: a transfer in chunks set this connection's events on the
// requestor's window outright and cleared them all at its end. A requestor
// may name any window: naming the root, or one of the process's own, left
// that window deaf to what the backend had asked of it.
TEST_F(X11ClipboardOrder, ATransferLeavesTheEventsTakenFromItsRequestorAsTheyWere) {
  Display* d = own_->dpy;
  Display* p = peer_->dpy;
  const Window own = XCreateSimpleWindow(d, root_, 0, 0, 1, 1, 0, 0, 0);
  struct Case {
    const char* what;
    Window window;
    long mask;
    bool read_whole;  // else the transfer runs out
  } cases[] = {
      {"the root, read whole", root_, PropertyChangeMask | StructureNotifyMask, true},
      {"a window of its own, read whole", own, KeyPressMask | ButtonPressMask | ExposureMask, true},
      {"a window of its own, run out", own, KeyPressMask | ExposureMask, false},
  };
  Copy(LargeText(20u << 20));
  Drain();
  const Atom property = AtomOf(p, "PAGE_DATA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XSelectInput(d, c.window, c.mask);
    XSync(d, False);
    XSelectInput(p, c.window, PropertyChangeMask);
    Ask(c.window, property);  // an answer sent to the root reaches no client
    ASSERT_EQ(clip_->PendingTransfers(), 1u);
    std::vector<BYTE> chunk;
    ASSERT_TRUE(NextChunk(c.window, property, &chunk));
    EXPECT_FALSE(chunk.empty());
    if (c.read_whole) {
      while (NextChunk(c.window, property, &chunk) && !chunk.empty()) {
      }
    } else {
      clip_->ExpireTransfers(std::chrono::steady_clock::now() + Clipboard::kTransferIdleLimit +
                             std::chrono::seconds(1));
    }
    EXPECT_EQ(clip_->PendingTransfers(), 0u);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d, c.window, &a));
    EXPECT_EQ(a.your_event_mask, c.mask);
    XSelectInput(p, c.window, NoEventMask);
    XDeleteProperty(p, c.window, property);
    XSync(p, False);
    Drain();
  }
  XDestroyWindow(d, own);
  XSync(d, False);
}

// Another client's data in INCR chunks of 300 bytes (atoms, for TARGETS, in
// format-32 chunks of 2), read by the layer while a thread hands the
// clipboard its events.
class X11ClipboardPaste : public X11ClipboardOrder {
 protected:
  void StartOwner(std::string text) {
    if (keep_old_ && requestor_) {
      kept_.push_back({requestor_, property_, target_, text_, sent_, ended_});
      requestor_ = 0;
    }
    text_ = std::move(text);
    PeerCopies(peer_window_);
    stop_ = false;
    pump_ = std::thread([this] {
      while (!stop_) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          Drain();
        }
        ServePeer();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  void TearDown() override {
    stop_ = true;
    if (pump_.joinable()) pump_.join();
    X11ClipboardOrder::TearDown();
  }
  void ServePeer() {
    Display* p = peer_->dpy;
    while (XPending(p) > 0) {
      XEvent e;
      XNextEvent(p, &e);
      if (e.type == SelectionRequest && hold_first_ && !held_) {
        held_ = e.xselectionrequest;  // answered late, before the next
      } else if (e.type == SelectionRequest) {
        if (held_) AnswerLate(*held_);
        if (keep_old_ && requestor_)
          kept_.push_back({requestor_, property_, target_, text_, sent_, ended_});
        const XSelectionRequestEvent& r = e.xselectionrequest;
        requestor_ = r.requestor;
        property_ = r.property;
        target_ = r.target;
        sent_ = 0;
        ended_ = whole_;
        asked_.push_back(r.property);
        askers_.push_back(r.requestor);
        XSelectInput(p, requestor_, PropertyChangeMask);
        const long size = hint_ ? *hint_ : static_cast<long>(text_.size());
        if (whole_) {
          PutProperty(p, requestor_, property_, target_, text_.data(), text_.size());
        } else {
          XChangeProperty(p, requestor_, property_, AtomOf(p, "INCR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
        }
        XEvent n{};
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r.requestor;
        n.xselection.selection = r.selection;
        n.xselection.target = r.target;
        n.xselection.property = r.property;
        n.xselection.time = r.time;
        XSendEvent(p, r.requestor, False, NoEventMask, &n);
      } else if (e.type == PropertyNotify && e.xproperty.window == requestor_ &&
                 e.xproperty.atom == property_ && e.xproperty.state == PropertyDelete && !ended_) {
        if (target_ == AtomOf(p, "TARGETS")) {
          const std::vector<long> atoms = {static_cast<long>(AtomOf(p, "TARGETS")),
                                           static_cast<long>(AtomOf(p, "UTF8_STRING"))};
          XChangeProperty(p, requestor_, property_, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(atoms.data()), sent_ == 0 ? 2 : 0);
          sent_ = 1;
        } else {
          const size_t n = std::min(chunk_, text_.size() - sent_);
          PutProperty(p, requestor_, property_, target_, text_.data() + sent_, n);
          sent_ += n;
          ended_ = n == 0;
        }
      }
      if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
        for (Kept& k : kept_) {
          if (e.xproperty.window != k.requestor || e.xproperty.atom != k.property || k.ended) {
            continue;
          }
          const size_t n = std::min<size_t>(300, k.text.size() - k.sent);
          XChangeProperty(p, k.requestor, k.property, k.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(k.text.data() + k.sent),
                          static_cast<int>(n));
          k.sent += n;
          k.ended = n == 0;
        }
      }
    }
    XFlush(p);
  }
  // The held request's answer: 8-bit bytes, whatever its target.
  void AnswerLate(const XSelectionRequestEvent& r) {
    Display* p = peer_->dpy;
    static const char kLate[] = "late answer";
    XChangeProperty(p, r.requestor, r.property, r.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kLate), sizeof kLate - 1);
    XEvent n{};
    n.xselection.type = SelectionNotify;
    n.xselection.requestor = r.requestor;
    n.xselection.selection = r.selection;
    n.xselection.target = r.target;
    n.xselection.property = r.property;
    n.xselection.time = r.time;
    XSendEvent(p, r.requestor, False, NoEventMask, &n);
  }
  std::vector<BYTE> Paste(UINT format, bool* ok) {
    std::vector<BYTE> data;
    std::unique_lock<std::mutex> lock(mutex_);
    *ok = clip_->Read(format, &data, lock, [] {});
    return data;
  }

  std::string text_;
  // The answer in one property instead of chunks.
  bool whole_ = false;
  // The size an INCR answer announces, when not the text's.
  std::optional<long> hint_;
  size_t chunk_ = 300;
  // The property of each request, in order.
  std::vector<Atom> asked_;
  std::vector<Window> askers_;  // and its requestor window
  // A new request leaves the transfer before it running: its chunks still
  // go out as its property is deleted, as an owner that keys its transfers
  // by requestor and property (or an earlier owner) sends them.
  bool keep_old_ = false;
  struct Kept {
    Window requestor;
    Atom property, target;
    std::string text;
    size_t sent;
    bool ended;  // its empty chunk went out
  };
  std::vector<Kept> kept_;
  bool hold_first_ = false;
  std::optional<XSelectionRequestEvent> held_;
  Window requestor_ = 0;
  Atom property_ = 0, target_ = 0;
  size_t sent_ = 0;
  bool ended_ = false;
  std::atomic<bool> stop_{false};
  std::thread pump_;
};

// Regression: format-32 items of a transfer in chunks (a long TARGETS
// list) were read as four bytes each, half of every 64-bit item.
TEST_F(X11ClipboardPaste, TargetsInChunksAreReadAsAtoms) {
  StartOwner("unused");
  std::vector<UINT> formats;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    formats = clip_->Formats(lock, [] {});
  }
  EXPECT_EQ(formats, (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
}

// Regression: the answer to a conversion given up on, arriving during the
// next one, was taken for the next one's answer: a late answer for a
// private format read as the TARGETS list lost the owner's formats.
TEST_F(X11ClipboardPaste, ALateAnswerToAnEarlierRequestIsNotTheNextOnes) {
  hold_first_ = true;
  StartOwner("unused");
  bool ok = true;
  Paste(RegisterClipboardFormatW(u"YOVLATE"), &ok);
  EXPECT_FALSE(ok) << "the owner never answered in time";
  std::vector<UINT> formats;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    formats = clip_->Formats(lock, [] {});
  }
  EXPECT_EQ(formats, (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
}

// A paste longer than anything the layer's text can hold is refused whole
// (here with the bound made small), never cut.
TEST_F(X11ClipboardPaste, APasteInChunksPastTheBoundIsRefusedWhole) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  struct Case {
    size_t size;
    bool ok;
  } cases[] = {{1000, true}, {1001, false}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    stop_ = true;
    if (pump_.joinable()) pump_.join();
    std::string text(c.size, 'p');
    text[c.size / 2] = 'q';
    StartOwner(text);
    bool ok = false;
    const std::vector<BYTE> data = Paste(CF_TEXT, &ok);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) EXPECT_EQ(std::string(data.begin(), data.end()), text + '\0');
  }
}

// Regression: the bound held only for data in chunks; an answer in one
// property (which an owner can append past any bound) was taken whole.
TEST_F(X11ClipboardPaste, APasteInOnePiecePastTheBoundIsRefused) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  whole_ = true;
  struct Case {
    size_t size;
    bool ok;
  } cases[] = {{1000, true}, {1001, false}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    stop_ = true;
    if (pump_.joinable()) pump_.join();
    std::string text(c.size, 'w');
    text[c.size / 2] = 'v';
    StartOwner(text);
    bool ok = false;
    const std::vector<BYTE> data = Paste(CF_TEXT, &ok);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) EXPECT_EQ(std::string(data.begin(), data.end()), text + '\0');
  }
}

// Regression: every conversion was read through one property, so the
// chunks of a transfer refused (or not waited for) kept coming into it as
// the next paste deleted it, and that paste came out mixed.
// Later, one given up on was read through again once it had been quiet for
// a while, though its owner still waited for its deletion.
TEST_F(X11ClipboardPaste, APasteTakesNoChunksOfATransferGivenUpOn) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  keep_old_ = true;
  for (bool long_after : {true, false}) {
    SCOPED_TRACE(long_after ? "the next paste long after" : "the next paste soon after");
    stop_ = true;
    if (pump_.joinable()) pump_.join();
    StartOwner(std::string(5000, 'o'));
    bool ok = true;
    Paste(CF_TEXT, &ok);
    EXPECT_FALSE(ok) << "past the bound";
    stop_ = true;
    pump_.join();
    if (long_after) {
      std::lock_guard<std::mutex> lock(mutex_);
      clip_->ExpireTransfers(std::chrono::steady_clock::now() + std::chrono::hours(1));
    }
    const std::string text = std::string(450, 'n') + "end";
    StartOwner(text);
    const std::vector<BYTE> data = Paste(CF_TEXT, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(data.begin(), data.end()), text + '\0');
  }
}

// Regression: a conversion given up on left its property to be read
// through again later, so an owner that answered late wrote into a later
// paste's. Each conversion has a window of its own, gone once it ends: a
// late answer fails, however late it comes.
TEST_F(X11ClipboardPaste, ALateAnswerToAConversionGivenUpOnReachesNoWindow) {
  hold_first_ = true;
  StartOwner("text");
  bool ok = true;
  Paste(RegisterClipboardFormatW(u"YOVGONE"), &ok);
  EXPECT_FALSE(ok) << "the owner never answered in time";
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clip_->ExpireTransfers(std::chrono::steady_clock::now() + std::chrono::hours(1));
  }
  // The owner answers the first request late, then this one.
  const std::vector<BYTE> data = Paste(CF_TEXT, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string("text") + '\0');
  stop_ = true;
  pump_.join();
  ASSERT_TRUE(held_);
  EXPECT_GT(g_bad_windows.load(), 0) << "the late answer was written into a window";
  ASSERT_FALSE(askers_.empty());
  EXPECT_NE(askers_.back(), held_->requestor);
  EXPECT_FALSE(WindowExists(peer_->dpy, held_->requestor));
  EXPECT_FALSE(WindowExists(peer_->dpy, askers_.back())) << "a paste's window outlived it";
}

// An INCR answer announcing more than the bound is refused before its
// first chunk is asked for: the owner is not made to send what would be
// thrown away.
TEST_F(X11ClipboardPaste, ASizeAnnouncedPastTheBoundAsksForNoChunk) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  hint_ = 5000;
  StartOwner(std::string(900, 'h'));
  bool ok = true;
  Paste(CF_TEXT, &ok);
  stop_ = true;
  pump_.join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(sent_, 0u) << "the owner was asked for chunks";
}

// The process's peak resident memory since the last reset, in bytes; 0
// when the system does not tell.
size_t PeakResident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}
// Brings the peak down to what the process holds now. Large blocks are
// mapped each time (the allocator would otherwise come to keep them once
// freed, and memory taken again is not seen).
bool ResetPeakResident() {
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good() && PeakResident() > 0;
}

// Regression: data past the bound was refused only once it had been read,
// so an owner could make the process take any amount of memory for one
// paste. Its size, and the size an INCR answer announces, are asked first.
TEST_F(X11ClipboardPaste, DataPastTheBoundIsRefusedBeforeItIsRead) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  // Within one request, so that a chunk comes whole.
  constexpr size_t kLarge = 12u << 20;
  struct Case {
    const char* what;
    bool whole;
    long hint;
  } cases[] = {
      {"in one piece", true, 0},
      {"in chunks announced past the bound", false, static_cast<long>(kLarge)},
      {"in a chunk past the bound", false, 10},
  };
  chunk_ = kLarge;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stop_ = true;
    if (pump_.joinable()) pump_.join();
    whole_ = c.whole;
    hint_ = c.hint;
    StartOwner(std::string(kLarge, 'm'));
    if (!ResetPeakResident()) GTEST_SKIP() << "the peak resident memory cannot be reset";
    const size_t before = PeakResident();
    bool ok = true;
    Paste(CF_TEXT, &ok);
    EXPECT_FALSE(ok);
    EXPECT_LT(PeakResident() - before, kLarge / 4);
  }
}

// Regression: after eight conversions given up on in a row (a paste of
// text tries three targets), the next one read through the first one's
// property while that one's owner still sent into it, and came out mixed;
// later, a property was read through again once it had been quiet for a
// while, though its owner still waited to send.
TEST_F(X11ClipboardPaste, APasteTakesNoChunksOfManyTransfersGivenUpOn) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  keep_old_ = true;
  const auto restart = [&](std::string text) {
    stop_ = true;
    if (pump_.joinable()) pump_.join();
    StartOwner(std::move(text));
  };
  const std::string text = std::string(450, 'n') + "end";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 12; ++i) {
      restart(std::string(5000, static_cast<char>('a' + i)));
      bool ok = true;
      Paste(CF_TEXT, &ok);
      EXPECT_FALSE(ok) << "past the bound";
    }
    restart(text);
    bool ok = false;
    const std::vector<BYTE> data = Paste(CF_TEXT, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(data.begin(), data.end()), text + '\0');
    // The owners given up on still wait to send, however long the
    // next round comes after; no conversion's window is left.
    stop_ = true;
    pump_.join();
    std::vector<Window> windows = askers_;
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(std::unique(windows.begin(), windows.end()), windows.end())
        << "two conversions were read through one window";
    for (Window w : windows) EXPECT_FALSE(WindowExists(peer_->dpy, w));
    std::lock_guard<std::mutex> lock(mutex_);
    clip_->ExpireTransfers(std::chrono::steady_clock::now() + std::chrono::hours(1));
  }
}

// Drops from sources on the peer's connection into a layer window that takes
// files, shown by an X window of the clipboard's connection; the test hands
// the clipboard its events and plays the sources, whose transfers in chunks
// go on as long as their properties are deleted (a transfer given up on
// too: its source does not know).
std::vector<std::u16string> g_drop_files;
POINT g_drop_point{};
LRESULT DropFilesProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DROPFILES) {
    HDROP drop = reinterpret_cast<HDROP>(wp);
    DragQueryPoint(drop, &g_drop_point);
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      std::u16string path(DragQueryFileW(drop, i, nullptr, 0) + 1, u'\0');
      DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size()));
      path.pop_back();
      g_drop_files.push_back(path);
    }
    DragFinish(drop);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

class X11ClipboardDrop : public X11ClipboardOrder {
 protected:
  static constexpr size_t kBound = 1000;

  void SetUp() override {
    X11ClipboardOrder::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui_ = std::make_unique<plat::test::UiSession>();
    hwnd_ = ui_->CreateTopLevel(u"Drop", DropFilesProc, {100, 100, 500, 400});
    ASSERT_TRUE(hwnd_);
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                      GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    Display* d = own_->dpy;
    target_ = XCreateSimpleWindow(d, root_, 0, 0, 1, 1, 0, 0, 0);
    XSync(d, False);
    clip_.reset();
    clip_ = std::make_unique<Clipboard>(
        d, root_, mutex_,
        [this](Window w) -> uintptr_t {
          return w == target_ ? reinterpret_cast<uintptr_t>(hwnd_) : 0;
        },
        kBound);
    g_drop_files.clear();
    g_drop_point = {};
    own_windows_ = WindowsOf(d);
  }
  void TearDown() override {
    EndClipboard();
    if (hwnd_) DestroyWindow(hwnd_);
    ui_.reset();
    X11ClipboardOrder::TearDown();
  }

  // A source window that owns the drag's selection.
  Window NewSource() {
    Display* p = peer_->dpy;
    const Window w = XCreateSimpleWindow(p, DefaultRootWindow(p), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(p, AtomOf(p, "XdndSelection"), w, CurrentTime);
    XSync(p, False);
    return w;
  }
  void Send(Window source, const char* type, long l1, long l2) {
    Display* p = peer_->dpy;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target_;
    e.xclient.message_type = AtomOf(p, type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    XSendEvent(p, target_, False, NoEventMask, &e);
    XSync(p, False);
  }
  // The source drags files over the window and drops them; its data goes
  // as `data` says.
  struct Data {
    std::string bytes;
    bool incr = true;
    long hint = -1;      // the size announced; -1: the data's
    size_t chunk = 100;  // bytes per chunk
    // The chunks sent before the source stops answering (for a while:
    // raised, it answers the next deletion).
    size_t stop_after = SIZE_MAX;
    Time time = CurrentTime;  // the drop's
    bool hold = false;        // the request is kept unanswered in held_
  };
  void DragAndDrop(Window source, Data data) {
    data_[source] = std::move(data);
    Send(source, "XdndEnter", 5L << 24, static_cast<long>(AtomOf(peer_->dpy, "text/uri-list")));
    Send(source, "XdndPosition", 0, (300L << 16) | 250L);
    Send(source, "XdndDrop", 0, static_cast<long>(data_[source].time));
  }
  // Both sides take their events until nothing moves; the source messages
  // the clipboard sent, in order.
  void Run() {
    for (int idle = 0; idle < 3;) {
      Pushes out = Drain();
      for (auto& push : out) push();
      ui_->RunUntilIdle();
      idle = ServeSources() || !out.empty() ? 0 : idle + 1;
    }
  }
  struct Transfer {
    Window source, requestor;
    Atom property, target;
    size_t sent = 0, chunks = 0;
    bool ended = false;
  };
  // Returns true when a source wrote anything.
  bool ServeSources() {
    Display* p = peer_->dpy;
    XSync(p, False);
    bool moved = false;
    while (XPending(p) > 0) {
      XEvent e;
      XNextEvent(p, &e);
      if (e.type == ClientMessage) {
        told_.push_back(e.xclient);
      } else if (e.type == SelectionRequest) {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        const Data& d = data_[r.owner];
        if (d.hold) {
          held_.push_back(r);
          continue;
        }
        XSelectInput(p, r.requestor, PropertyChangeMask);
        if (d.incr) {
          const long size = d.hint >= 0 ? d.hint : static_cast<long>(d.bytes.size());
          XChangeProperty(p, r.requestor, r.property, AtomOf(p, "INCR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          transfers_.push_back({r.owner, r.requestor, r.property, r.target});
        } else {
          PutProperty(p, r.requestor, r.property, r.target, d.bytes.data(), d.bytes.size());
        }
        XEvent n{};
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r.requestor;
        n.xselection.selection = r.selection;
        n.xselection.target = r.target;
        n.xselection.property = r.property;
        n.xselection.time = r.time;
        XSendEvent(p, r.requestor, False, NoEventMask, &n);
        moved = true;
      } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
        // The latest transfer first: one given up on writes over the chunk
        // of the transfer after it.
        for (auto it = transfers_.rbegin(); it != transfers_.rend(); ++it) {
          Transfer& t = *it;
          const Data& d = data_[t.source];
          if (t.requestor != e.xproperty.window || t.property != e.xproperty.atom || t.ended ||
              t.chunks >= d.stop_after) {
            continue;
          }
          SendChunk(t);
          moved = true;
        }
      }
    }
    XSync(p, False);
    return moved;
  }
  // The source writes the next chunk of its transfer.
  void SendChunk(Transfer& t) {
    const Data& d = data_[t.source];
    const size_t n = std::min(d.chunk, d.bytes.size() - t.sent);
    PutProperty(peer_->dpy, t.requestor, t.property, t.target, d.bytes.data() + t.sent, n);
    XSync(peer_->dpy, False);
    t.sent += n;
    t.ended = n == 0;
    ++t.chunks;
  }
  // The XdndFinished the source got last; whether the drop was delivered.
  std::optional<bool> Finished(Window source) {
    std::optional<bool> delivered;
    for (const XClientMessageEvent& c : told_) {
      if (c.window == source && c.message_type == AtomOf(peer_->dpy, "XdndFinished")) {
        delivered = (c.data.l[1] & 1) != 0;
      }
    }
    return delivered;
  }
  // A URI list of `size` bytes naming one file.
  static std::string UriList(size_t size, char fill, std::u16string* path) {
    const std::string head = "file:///tmp/", tail = "\r\n";
    const std::string name(size - head.size() - tail.size(), fill);
    *path = u"/tmp/" + std::u16string(name.begin(), name.end());
    return head + name + tail;
  }

  std::unique_ptr<plat::test::UiSession> ui_;
  HWND hwnd_ = nullptr;
  Window target_ = 0;
  std::map<Window, Data> data_;
  std::vector<Transfer> transfers_;
  std::vector<XClientMessageEvent> told_;
  std::vector<XSelectionRequestEvent> held_;
};

// A drop longer than the bound is refused whole, in one piece or in
// chunks. Regression: an INCR size announced past the bound was not looked
// at; the source was asked for chunks until they passed it.
TEST_F(X11ClipboardDrop, ADropPastTheBoundIsRefusedWhole) {
  struct Case {
    const char* what;
    size_t size;
    bool incr;
    long hint;
    bool delivered;
  } cases[] = {
      {"in one piece at the bound", kBound, false, -1, true},
      {"in one piece past it", kBound + 1, false, -1, false},
      {"in chunks at the bound", kBound, true, -1, true},
      {"in chunks past it", kBound + 1, true, -1, false},
      {"in chunks announced past it", kBound, true, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_drop_files.clear();
    transfers_.clear();
    const Window source = NewSource();
    std::u16string path;
    DragAndDrop(source, {UriList(c.size, 'd', &path), c.incr, c.hint});
    Run();
    EXPECT_EQ(Finished(source), c.delivered);
    EXPECT_EQ(g_drop_files,
              c.delivered ? std::vector<std::u16string>{path} : std::vector<std::u16string>{});
    if (c.hint > static_cast<long>(kBound)) {
      ASSERT_EQ(transfers_.size(), 1u);
      EXPECT_EQ(transfers_[0].chunks, 0u) << "the source was asked for chunks";
    }
    EXPECT_EQ(clip_->HeldDropBytes(), 0u);
  }
}

// Regression: every drop was read through one property, so the chunks of
// a drop given up on (another drag came first) came into the next drop's
// data as that drop deleted the property; later, a property given up on
// was read through again once it had been quiet for a while.
TEST_F(X11ClipboardDrop, ADropTakesNoChunksOfADropGivenUpOn) {
  for (bool long_after : {true, false}) {
    SCOPED_TRACE(long_after ? "the next drag long after" : "the next drag soon after");
    transfers_.clear();
    g_drop_files.clear();
    // The first source stops for a while halfway; another drag comes
    // before it goes on.
    const Window slow = NewSource();
    std::u16string old_path, path;
    DragAndDrop(slow, {UriList(900, 'o', &old_path), true, -1, 100, 3});
    Run();
    ASSERT_EQ(transfers_.size(), 1u);
    ASSERT_EQ(transfers_[0].chunks, 3u);
    data_[slow].stop_after = SIZE_MAX;
    const Window next = NewSource();
    data_[next] = {UriList(900, 'n', &path)};
    Send(next, "XdndEnter", 5L << 24, static_cast<long>(AtomOf(peer_->dpy, "text/uri-list")));
    Run();
    if (long_after)
      clip_->ExpireTransfers(std::chrono::steady_clock::now() + std::chrono::hours(1));
    Send(next, "XdndPosition", 0, (300L << 16) | 250L);
    Send(next, "XdndDrop", 0, CurrentTime);
    Run();
    EXPECT_EQ(Finished(next), true);
    EXPECT_EQ(g_drop_files, std::vector<std::u16string>{path});
    EXPECT_EQ(Finished(slow), std::nullopt) << "the drop given up on was told";
    for (const Transfer& t : transfers_) {
      EXPECT_FALSE(WindowExists(peer_->dpy, t.requestor)) << "a drop's window outlived it";
    }
  }
}

// Regression: a position message that came while a drop's data was on its
// way took the drop over: the data went to the point it named and the
// message's sender was told of the drop, its own source never.
TEST_F(X11ClipboardDrop, APositionDuringADropsTransferLeavesTheDropAsItWas) {
  const Window source = NewSource();
  std::u16string path;
  DragAndDrop(source, {UriList(900, 'p', &path), true, -1, 100, 2});
  Run();
  ASSERT_EQ(transfers_.size(), 1u);
  ASSERT_EQ(transfers_[0].chunks, 2u);
  Display* p = peer_->dpy;
  const Window other = XCreateSimpleWindow(p, DefaultRootWindow(p), 0, 0, 1, 1, 0, 0, 0);
  told_.clear();
  // The other window, off the layer window; then the source itself.
  Send(other, "XdndPosition", 0, (5L << 16) | 5L);
  Send(source, "XdndPosition", 0, (5L << 16) | 5L);
  Run();
  const auto status = [&](Window w) {
    std::optional<bool> accepted;
    for (const XClientMessageEvent& m : told_) {
      if (m.window == w && m.message_type == AtomOf(p, "XdndStatus")) {
        accepted = (m.data.l[1] & 1) != 0;
      }
    }
    return accepted;
  };
  EXPECT_EQ(status(other), false);
  EXPECT_EQ(status(source), true) << "the drop where it was";
  data_[source].stop_after = SIZE_MAX;
  SendChunk(transfers_[0]);
  Run();
  EXPECT_EQ(Finished(source), true);
  EXPECT_EQ(Finished(other), std::nullopt);
  EXPECT_EQ(g_drop_files, std::vector<std::u16string>{path});
  POINT where{300, 250};
  ScreenToClient(hwnd_, &where);
  EXPECT_EQ(g_drop_point.x, where.x);
  EXPECT_EQ(g_drop_point.y, where.y);
  XDestroyWindow(p, other);
  XSync(p, False);
}

// Regression: a leave from another window while a drop's data was on its
// way ended the drop: its files were lost and its source never told.
// (A new drag's enter still takes over from a drop given up on.)
TEST_F(X11ClipboardDrop, AnotherWindowsLeaveDuringADropsTransferLeavesTheDrop) {
  const Window source = NewSource();
  std::u16string path;
  DragAndDrop(source, {UriList(900, 'l', &path), true, -1, 100, 2});
  Run();
  ASSERT_EQ(transfers_.size(), 1u);
  ASSERT_EQ(transfers_[0].chunks, 2u);
  const Window other = NewSource();
  Send(other, "XdndLeave", 0, 0);
  Run();
  data_[source].stop_after = SIZE_MAX;
  transfers_[0].chunks = 0;
  SendChunk(transfers_[0]);
  Run();
  EXPECT_EQ(Finished(source), true);
  EXPECT_EQ(g_drop_files, std::vector<std::u16string>{path});
}

// Regression: a refusal that a source given up on sent late, while the
// next drop's data was on its way, was taken for the next drop's and
// failed it. A refusal names the time of the drop it answers.
TEST_F(X11ClipboardDrop, ALateRefusalOfADropGivenUpOnIsNotTheNextOnes) {
  const Window slow = NewSource();
  std::u16string old_path, path;
  DragAndDrop(slow, {UriList(900, 'o', &old_path), true, -1, 100, SIZE_MAX, 1000, true});
  Run();
  ASSERT_EQ(held_.size(), 1u);
  const Window next = NewSource();
  DragAndDrop(next, {UriList(900, 'n', &path), true, -1, 100, SIZE_MAX, 2000});
  XEvent n{};
  n.xselection.type = SelectionNotify;
  n.xselection.requestor = held_[0].requestor;
  n.xselection.selection = held_[0].selection;
  n.xselection.target = held_[0].target;
  n.xselection.property = None;
  n.xselection.time = held_[0].time;
  XSendEvent(peer_->dpy, held_[0].requestor, False, NoEventMask, &n);
  XSync(peer_->dpy, False);
  Run();
  EXPECT_EQ(Finished(next), true);
  EXPECT_EQ(g_drop_files, std::vector<std::u16string>{path});
}

// A drop whose data is still on its way when the clipboard goes takes its
// window with it, and its source's late answer reaches nothing.
TEST_F(X11ClipboardDrop, AClipboardEndedDuringADropLeavesNoWindow) {
  const Window source = NewSource();
  std::u16string path;
  Data data;
  data.bytes = UriList(40, 'e', &path);
  data.hold = true;
  DragAndDrop(source, data);
  Run();
  ASSERT_EQ(held_.size(), 1u);
  EXPECT_EQ(WindowsOf(own_->dpy), own_windows_ + 1) << "the drop is read through a window";
  clip_.reset();
  EXPECT_EQ(WindowsOf(own_->dpy), own_windows_ - 1);
  EXPECT_FALSE(WindowExists(peer_->dpy, held_[0].requestor));
}

// A source that sends XdndDrop again while its data is on its way is
// asked for the data once and told once; a second conversion would hold
// a property of its own for good.
TEST_F(X11ClipboardDrop, ADropSentTwiceIsReadOnce) {
  const Window source = NewSource();
  std::u16string path;
  DragAndDrop(source, {UriList(900, 't', &path)});
  Send(source, "XdndDrop", 0, CurrentTime);
  Run();
  EXPECT_EQ(transfers_.size(), 1u) << "the data was asked for again";
  EXPECT_EQ(g_drop_files, std::vector<std::u16string>{path});
  const auto finished = std::count_if(told_.begin(), told_.end(), [&](const auto& c) {
    return c.window == source && c.message_type == AtomOf(peer_->dpy, "XdndFinished");
  });
  EXPECT_EQ(finished, 1);
}

// Regression: a drop whose source stopped halfway kept the data it had
// sent until the next drag. It is given up when the source has not
// answered for the limit, or when its window goes.
TEST_F(X11ClipboardDrop, ADropWhoseSourceStopsHalfwayIsGivenUpAndFreed) {
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "the source goes" : "the source stops");
    transfers_.clear();
    const Window source = NewSource();
    std::u16string path;
    DragAndDrop(source, {UriList(900, 's', &path), true, -1, 100, 2});
    Run();
    ASSERT_EQ(transfers_.size(), 1u);
    ASSERT_EQ(transfers_[0].chunks, 2u);
    EXPECT_GT(clip_->HeldDropBytes(), 0u);
    if (gone) {
      XDestroyWindow(peer_->dpy, source);
      XSync(peer_->dpy, False);
      Run();
    } else {
      const auto now = std::chrono::steady_clock::now();
      ASSERT_TRUE(clip_->NextExpiry());
      EXPECT_LE(*clip_->NextExpiry(), now + Clipboard::kTransferIdleLimit);
      clip_->ExpireTransfers(now + Clipboard::kTransferIdleLimit / 2);
      EXPECT_GT(clip_->HeldDropBytes(), 0u) << "a source that pauses briefly is waited for";
      clip_->ExpireTransfers(now + Clipboard::kTransferIdleLimit + std::chrono::seconds(1));
      Run();
      EXPECT_EQ(Finished(source), false);
    }
    EXPECT_EQ(clip_->HeldDropBytes(), 0u);
    EXPECT_TRUE(g_drop_files.empty());
  }
}

// Regression: a type list in items of another size than an atom's was read
// as atoms, past the end of what the server sent (its bytes spelling an
// atom the drop takes made the drop accepted).
TEST_F(X11ClipboardDrop, ATypeListNotOfAtomsOffersNothing) {
  Display* p = peer_->dpy;
  const Atom uri_list = AtomOf(p, "text/uri-list");
  struct Case {
    int format;
    bool accepted;
  } cases[] = {{32, true}, {16, false}, {8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    told_.clear();
    const Window source = NewSource();
    // Sixty-four bytes, the first eight of which are the atom as a long.
    std::vector<long> list(8, 0);
    list[0] = static_cast<long>(uri_list);
    const int items = c.format == 32 ? 1 : 64 / (c.format / 8);
    XChangeProperty(p, source, AtomOf(p, "XdndTypeList"), XA_ATOM, c.format, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), items);
    XSync(p, False);
    Send(source, "XdndEnter", (5L << 24) | 1, 0);
    Send(source, "XdndPosition", 0, (300L << 16) | 250L);
    Run();
    std::optional<bool> accepted;
    for (const XClientMessageEvent& m : told_) {
      if (m.window == source && m.message_type == AtomOf(p, "XdndStatus")) {
        accepted = (m.data.l[1] & 1) != 0;
      }
    }
    EXPECT_EQ(accepted, c.accepted);
    Send(source, "XdndLeave", 0, 0);
    Run();
  }
}

}  // namespace
