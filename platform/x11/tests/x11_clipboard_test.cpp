// The clipboard's selection code on its own connection to the test server,
// with the test handing it the server's events in the order they came: the
// races between a copy and other clients' news are replayed exactly, and
// outgoing transfers are driven chunk by chunk.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
      kept_.push_back({requestor_, property_, target_, text_, sent_});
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
          kept_.push_back({requestor_, property_, target_, text_, sent_});
        const XSelectionRequestEvent& r = e.xselectionrequest;
        requestor_ = r.requestor;
        property_ = r.property;
        target_ = r.target;
        sent_ = 0;
        XSelectInput(p, requestor_, PropertyChangeMask);
        const long size = static_cast<long>(text_.size());
        if (whole_) {
          XChangeProperty(p, requestor_, property_, target_, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data()),
                          static_cast<int>(text_.size()));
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
                 e.xproperty.atom == property_ && e.xproperty.state == PropertyDelete) {
        if (target_ == AtomOf(p, "TARGETS")) {
          const std::vector<long> atoms = {static_cast<long>(AtomOf(p, "TARGETS")),
                                           static_cast<long>(AtomOf(p, "UTF8_STRING"))};
          XChangeProperty(p, requestor_, property_, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(atoms.data()), sent_ == 0 ? 2 : 0);
          sent_ = 1;
        } else {
          const size_t n = std::min<size_t>(300, text_.size() - sent_);
          XChangeProperty(p, requestor_, property_, target_, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data() + sent_),
                          static_cast<int>(n));
          sent_ += n;
        }
      }
      if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
        for (Kept& k : kept_) {
          if (e.xproperty.window != k.requestor || e.xproperty.atom != k.property) continue;
          const size_t n = std::min<size_t>(300, k.text.size() - k.sent);
          XChangeProperty(p, k.requestor, k.property, k.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(k.text.data() + k.sent),
                          static_cast<int>(n));
          k.sent += n;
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
  // A new request leaves the transfer before it running: its chunks still
  // go out as its property is deleted, as an owner that keys its transfers
  // by requestor and property (or an earlier owner) sends them.
  bool keep_old_ = false;
  struct Kept {
    Window requestor;
    Atom property, target;
    std::string text;
    size_t sent;
  };
  std::vector<Kept> kept_;
  bool hold_first_ = false;
  std::optional<XSelectionRequestEvent> held_;
  Window requestor_ = 0;
  Atom property_ = 0, target_ = 0;
  size_t sent_ = 0;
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
TEST_F(X11ClipboardPaste, APasteTakesNoChunksOfATransferGivenUpOn) {
  clip_.reset();
  clip_ = std::make_unique<Clipboard>(
      own_->dpy, root_, mutex_, [](Window) -> uintptr_t { return 0; }, 1000);
  keep_old_ = true;
  StartOwner(std::string(5000, 'o'));
  bool ok = true;
  Paste(CF_TEXT, &ok);
  EXPECT_FALSE(ok) << "past the bound";
  stop_ = true;
  pump_.join();
  const std::string text = std::string(450, 'n') + "end";
  StartOwner(text);
  const std::vector<BYTE> data = Paste(CF_TEXT, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::string(data.begin(), data.end()), text + '\0');
}

}  // namespace
