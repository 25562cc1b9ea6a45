// The CLIPBOARD selection and XDND drops of the X11 backend. Runs under the
// backend's lock: Handle on the reader thread, the rest on the layer's
// threads; waits release the lock so the reader thread can answer them.
#ifndef PLATFORM_X11_INTERNAL_X11_CLIPBOARD_H_
#define PLATFORM_X11_INTERNAL_X11_CLIPBOARD_H_

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
// X's name for a shape request; the layer's cursor record has the name.
#undef CursorShape

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/win_types.h"

namespace plat::x11 {

// Work done after the backend's lock is released (pushes into the sink).
using Pushes = std::vector<std::function<void()>>;

class Clipboard {
 public:
  // Text goes on from a paste or a drop through int lengths (strings,
  // controls, conversions): nothing takes more bytes than this.
  static constexpr size_t kMaxRead = 0x7FFFFFFF - 16;

  // `mutex` is the backend's lock; `window_of` maps an X window to the
  // layer window it shows (0: none). Data of another client longer than
  // `max_read` bytes is refused.
  Clipboard(Display* dpy, Window root, std::mutex& mutex,
            std::function<uintptr_t(Window)> window_of, size_t max_read = kMaxRead);
  ~Clipboard();

  // Takes the selection with the layer's formats.
  void Offer(const std::vector<UINT>& formats, std::function<std::vector<BYTE>(UINT)> render);
  // Another client's data in a layer format; false when this process owns
  // the selection, the format is not offered, the owner does not answer
  // within 2 s of real time, or its data is longer than the bound.
  bool Read(UINT format, std::vector<BYTE>* data, std::unique_lock<std::mutex>& lock,
            const std::function<void()>& wake);
  std::vector<UINT> Formats(std::unique_lock<std::mutex>& lock, const std::function<void()>& wake);
  bool Owned() const { return owned_; }

  // Marks a top-level window as an XDND 5 target.
  void AcceptDrops(Window xid);

  // Selection and drop events; true when the event was one of them.
  bool Handle(XEvent& ev, Pushes* out);
  // True when `owner` of the CLIPBOARD is another client's window.
  bool Foreign(Window owner) const { return owner != None && owner != window_; }
  // The fixes extension's report of a new CLIPBOARD owner: the layer hears
  // of each one that is not this process, once (a SelectionClear of this
  // process's ownership already told it of the owner that came with it),
  // and not of one that this process's own later copy overtook.
  void OwnerChanged(const XFixesSelectionNotifyEvent& ev, Pushes* out);

  // Outgoing INCR transfers whose requestor has not taken a chunk for
  // kTransferIdleLimit are dropped: the owner decides how long to wait. A
  // drop whose source has not answered for as long is given up, and so is
  // one whose source window goes.
  static constexpr std::chrono::seconds kTransferIdleLimit{10};
  void ExpireTransfers(std::chrono::steady_clock::time_point now);
  // When the oldest idle transfer or drop runs out; none without any.
  std::optional<std::chrono::steady_clock::time_point> NextExpiry() const;
  size_t PendingTransfers() const { return outgoing_.size(); }
  // The bytes the outgoing transfers hold, each shared copy counted once.
  size_t HeldTransferBytes() const;
  // The bytes of a drop in chunks read so far.
  size_t HeldDropBytes() const { return drop_.bytes.size(); }

 private:
  // Transfers of one target of one ownership share the rendered bytes.
  using Bytes = std::shared_ptr<const std::vector<BYTE>>;
  // An INCR transfer to a requestor: what is left is bytes from `sent` on.
  struct Outgoing {
    Atom type = 0;
    Bytes bytes;
    size_t sent = 0;
    std::chrono::steady_clock::time_point last;
  };
  // The targets a paste reads, interned once.
  enum KnownTarget { kUtf8, kTextUtf8, kString, kTextPlain, kBmp, kPng, kUriList, kKnownTargets };
  Atom A(const char* name) { return XInternAtom(dpy_, name, False); }
  void EndTransfer(std::map<std::pair<Window, Atom>, Outgoing>::iterator it);
  // The events a transfer needs from its requestor, or a drop from its
  // source, selected on top of what this connection already takes from
  // that window (the root, or one of its own, may be named), and only
  // those bits taken away again once no transfer or drop needs them.
  void Watch(Window window, long mask);
  void Unwatch(Window window);
  bool DropChunk(const XPropertyEvent& p, Pushes* out);
  // A property of a conversion's window, not deleted (the caller
  // deletes what it takes), and not read when its data would take more
  // than `room` bytes: the size is asked first, so data past the bound
  // never comes over. Format-32 items come as longs, as Xlib gives them.
  struct PropertyData {
    bool present = false;
    bool too_long = false;
    Atom type = 0;
    int format = 0;
    std::vector<BYTE> bytes;
  };
  PropertyData ReadProperty(Window window, Atom property, size_t room);
  // The size an INCR answer announces (a lower bound).
  static size_t IncrSize(const PropertyData& incr);
  std::vector<Atom> TargetsOf(UINT format);
  bool FormatOfTarget(Atom target, UINT* format);
  // The layer's data as a requestor asked for it (`png`: the target is
  // image/png). Static: called without the backend's lock, since a picture
  // becomes a PNG through GDI, and a GDI call may wait for that lock (the
  // first reach of a presented window's pixels waits for the display).
  static std::vector<BYTE> ToTarget(Atom target, bool png, UINT format,
                                    const std::vector<BYTE>& data);
  void Answer(const XSelectionRequestEvent& req, Atom type, int format_bits,
              const std::vector<BYTE>& bytes);
  void Answer(const XSelectionRequestEvent& req, Atom type, int format_bits, Bytes bytes);
  // The window a conversion (a paste's or a drop's) is read through, made
  // for it alone and destroyed when it ends or is given up: an owner that
  // still writes afterwards writes into no window, and never into a later
  // conversion's. X does not hand out a destroyed window's id again while
  // ids are left. There is at most one paste and one drop at a time.
  Window NewRequestor();
  bool Fetch(Atom target, std::vector<BYTE>* bytes, Atom* type, std::unique_lock<std::mutex>& lock,
             const std::function<void()>& wake);
  // Tells the source whether `target` takes its drop where it is.
  void SendStatus(Window source, Window target, bool accepted);
  // Tells the source what the drop delivered and ends it.
  void FinishDrop(const std::vector<BYTE>& bytes, Atom type, Pushes* out);
  // Frees the drop's data, window and watch.
  void EndDrop();

  Display* dpy_;
  Window root_;
  Window window_;  // owns the selection
  std::mutex& mutex_;
  std::function<uintptr_t(Window)> window_of_;
  bool owned_ = false;
  // A SelectionClear was passed on; the fixes report of the same new owner
  // that follows it is not.
  bool clear_told_ = false;
  std::vector<UINT> formats_;
  std::function<std::vector<BYTE>(UINT)> render_;
  size_t max_chunk_;
  size_t max_read_;
  std::map<std::pair<Window, Atom>, Outgoing> outgoing_;
  // Per window watched: the events asked for, and those of them added.
  struct Watched {
    long wanted = 0;
    long added = 0;
  };
  std::map<Window, Watched> watched_;
  // The rendered bytes per target that live transfers hold, of the
  // ownership numbered `ownership_` (counted up by each offer and loss).
  std::map<Atom, std::weak_ptr<const std::vector<BYTE>>> rendered_;
  uint64_t ownership_ = 0;
  Atom known_[kKnownTargets] = {};

  // One conversion at a time, waited for by a layer thread.
  struct Fetching {
    bool active = false, done = false, ok = false, incr = false;
    Atom target = 0, type = 0;
    Window requestor = 0;
    std::vector<BYTE> bytes;
  } fetch_;
  std::condition_variable fetched_;

  // The drop in progress.
  struct Drop {
    Window source = 0, target = 0;
    std::vector<Atom> types;
    POINT pt{};
    bool accepted = false;
    bool converting = false;
    // While converting: the window read through, the source window
    // watched for its end, and when the source last answered.
    Window requestor = 0;
    Window watched = 0;
    std::chrono::steady_clock::time_point last;
    // The time the drop names, which the source's answer names too.
    Time time = CurrentTime;
    // Data that comes in INCR chunks.
    bool incr = false;
    Atom type = 0;
    std::vector<BYTE> bytes;
  } drop_;
};

}  // namespace plat::x11

#endif  // PLATFORM_X11_INTERNAL_X11_CLIPBOARD_H_
