#include "platform/x11/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>
#ifndef PAGORY_X11_SHM_FD
#define PAGORY_X11_SHM_FD 0
#endif
#if PAGORY_X11_SHM_FD
#include <X11/Xlib-xcb.h>
#include <xcb/shm.h>
#endif
#undef CursorShape  // X's name for a shape request; the layer's cursor record has it

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/kl_populate.h"
#include "platform/system/utf8_text.h"
#include "platform/win/win.h"
#include "platform/x11/internal/x11_clipboard.h"
#include "platform/x11/internal/x11_cursor_phase.h"
#include "platform/x11/internal/x11_keys.h"

namespace plat {
namespace x11 {
namespace {

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string Utf8(const std::u16string& s) { return Utf16ToUtf8(s); }
std::u16string Utf16(const char* s, size_t n) { return Utf8ToUtf16(std::string_view(s, n)); }

RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A title's bytes in the STRING encoding (Latin-1 graphic characters), or
// nothing when it has a character outside it.
std::optional<std::string> LatinTitle(const std::u16string& title) {
  std::string bytes;
  bytes.reserve(title.size());
  for (const char16_t c : title) {
    if (c < 0x20 || (c > 0x7E && c < 0xA0) || c > 0xFF) return std::nullopt;
    bytes.push_back(static_cast<char>(c));
  }
  return bytes;
}

// The memory of a window surface: a shared memory segment the server has
// attached. The layer draws into it and the server reads it, so presenting
// copies nothing. Guarded by the backend's lock.
struct SurfaceBlock {
  XShmSegmentInfo shm{};
  int width = 0, height = 0;
  // A memory file's mapping of this many bytes the server was handed, not
  // a System V segment (then shm.shmid is -1).
  size_t file_bytes = 0;
};

namespace {

// Lets go of the block's memory on this side.
void UnmapBlock(const SurfaceBlock& block) {
  if (block.file_bytes) {
    munmap(block.shm.shmaddr, block.file_bytes);
  } else {
    shmdt(block.shm.shmaddr);
  }
}

}  // namespace

class Backend;

// What a block's last holder reaches the backend through: it may let go of
// the block on any thread, also after the backend is gone. Its lock is
// taken before the backend's.
struct BlockPool {
  std::mutex mutex;
  Backend* backend = nullptr;  // null once the backend is gone
};

// One layer top-level window on the server.
struct NativeWin {
  uintptr_t id = 0;
  Window xid = 0;
  NativeWindowInfo info;
  XIC ic = nullptr;
  bool ic_made = false;     // the input context was asked for (made on first input)
  bool spot_style = false;  // the input context follows a spot (over-the-spot)
  long event_mask = 0;      // as selected at creation, before the method's filter
  // A spot asked for before the input context was made.
  bool spot_pending = false;
  POINT spot{};
  std::u16string spot_face;
  int spot_height = 0;
  // The presented pixels: an image the size of the window, in shared
  // memory when MIT-SHM is in use. Exposures are answered from it.
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool shm_attached = false;
  // The image lies over the block of the window's surface (borrowed: the
  // block is detached when the surface lets it go, not with the image).
  const SurfaceBlock* block = nullptr;
  bool mapped = false;
  bool reparented = false;
  // The title needs Xlib's conversion, which waits for its locale database
  // (read after the first present).
  bool name_pending = false;
  std::deque<RECT> requested;  // moves asked for and not yet seen back
  RECT rect{};
  std::vector<RECT> region;  // the window region (empty: none)
  bool iconic = false, maximized = false;
  // A layered window made while a compositing manager ran has a 32-bit
  // visual: its image holds premultiplied alpha, made from `raw` (the
  // presented pixels as they are) with the constant alpha, or taken from
  // the pixels themselves for per-pixel alpha.
  bool argb = false;
  bool per_pixel = false;
  std::vector<uint32_t> raw;
  // The last shared-memory put of the image: the server may read the
  // memory until it has handled request `put_serial`.
  bool put_pending = false;
  unsigned long put_serial = 0;
};

// The cursors of the system shapes: Xcursor theme names, then the core font.
struct SystemCursor {
  int id;
  const char* theme_name;
  unsigned core_shape;
};
constexpr SystemCursor kSystemCursors[] = {
    {32512, "left_ptr", XC_left_ptr},
    {32513, "xterm", XC_xterm},
    {32514, "watch", XC_watch},
    {32515, "crosshair", XC_crosshair},
    {32516, "sb_up_arrow", XC_sb_up_arrow},
    {32642, "bottom_right_corner", XC_bottom_right_corner},
    {32643, "bottom_left_corner", XC_bottom_left_corner},
    {32644, "sb_h_double_arrow", XC_sb_h_double_arrow},
    {32645, "sb_v_double_arrow", XC_sb_v_double_arrow},
    {32646, "fleur", XC_fleur},
    {32648, "not-allowed", XC_X_cursor},
    {32649, "hand2", XC_hand2},
    {32650, "left_ptr_watch", XC_watch},
    {32651, "question_arrow", XC_question_arrow},
};

// The theme cursors read ahead when the first window is made: the busy
// cursor the first file's open shows (an animated theme cursor's file takes
// milliseconds to read) and the arrow that follows it.
constexpr const char* kCursorsReadAhead[] = {"watch", "left_ptr"};

class Backend final : public X11Backend {
 public:
  Backend(Display* dpy, bool shm_allowed, bool files_allowed);
  ~Backend() override;

  unsigned long XWindowOf(uintptr_t id) override;
  bool UsesShm() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return ShmLocked();
  }
  void Sync() override;
  bool DisplayLost() override { return lost_.load(); }
  unsigned long RequestsMade() override;

  ScreenInfo Screen() override;
  SIZE ScreenSize() override;
  std::vector<MonitorDesc> Monitors() override;
  void CreateNative(const NativeWindowInfo& info) override;
  void DestroyNative(uintptr_t id) override;
  void ShowNative(uintptr_t id, bool shown) override;
  void MoveNative(uintptr_t id, const RECT& rect) override;
  void RestackNative(uintptr_t id, uintptr_t above) override;
  void SetNativeTitle(uintptr_t id, const std::u16string& title) override;
  void SetNativeIcon(uintptr_t id, const CursorShape& icon) override;
  void SetNativeShape(uintptr_t id, const std::vector<RECT>& shape) override;
  void SetNativeLayered(uintptr_t id, BYTE alpha, bool colour_key, COLORREF key) override;
  bool Present(uintptr_t id, const uint32_t* pixels, int width, int height,
               const std::vector<RECT>& damage) override;
  void AwaitPresented(uintptr_t id) override;
  SurfaceMemory NewSurfaceMemory(uintptr_t id, int width, int height) override;
  void PrepareSurfaceMemory() override;
  void SetCursor(const CursorShape& cursor) override;
  void WarpPointer(POINT screen) override;
  void GrabPointer(uintptr_t id) override;
  void ReleasePointer() override;
  void RequestActivate(uintptr_t id) override;
  void RequestMinimize(uintptr_t id) override;
  void RequestMaximize(uintptr_t id) override;
  void RequestRestore(uintptr_t id) override;
  void OfferClipboard(const std::vector<UINT>& formats,
                      std::function<std::vector<BYTE>(UINT)> render) override;
  bool ReadClipboard(UINT format, std::vector<BYTE>* data) override;
  std::vector<UINT> ClipboardFormats() override;
  void SetImeSpot(uintptr_t id, POINT client, const std::u16string& font_face,
                  int font_height) override;
  void Beep(UINT type) override;
  bool SetTrayIcon(uintptr_t id, UINT icon_id, const CursorShape* icon, const std::u16string& tip,
                   bool remove) override;

  void OnIoError();

 private:
  using Pushes = std::vector<std::function<void()>>;

  Atom A(const char* name) { return XInternAtom(dpy_, name, False); }
  NativeWin* FindLocked(uintptr_t id);
  NativeWin* FindXLocked(Window xid);
  bool HasWindowManagerLocked();
  bool ReadWindowManager();
  // Whether shared memory segments reach the server (a round trip).
  bool ReadShm() {
    std::lock_guard<std::mutex> first_use(extension_mutex_);
    return shm_allowed_ && XShmQueryExtension(dpy_);
  }
  // The replies the first window's show and the first wait cursor ask
  // for, fetched by the reader thread before the main thread needs them.
  // Each waits for the server without the backend's lock, which the main
  // thread's first windows take many times meanwhile: Xlib serialises the
  // requests itself, and only the answers are kept under the lock.
  void WarmUpReplies();
  // Makes the render and fixes libraries' records of the display, which
  // the cursor library's first call asks for on the main thread while the
  // warm-up may ask on the reader thread. Each library looks its record up
  // and adds one when it finds none without holding a lock across both, so
  // two threads asking first could each add one; render then fills only
  // the one it finds later and reads the other's empty version (a null
  // read). Every use of either library, or of the cursor library with the
  // display, comes after this; a second caller waits for the first.
  void AskCursorExtensions();
  std::once_flag cursor_extensions_asked_;
  // Held by every call that can be an extension's first on the display: the
  // extension libraries find or add their per-display records without a
  // lock across both steps, and all of them share one record for generic
  // events, so two threads making records at once leave one unlinked (a
  // leak, and hooks lost). Taken last, after the backend's own lock.
  std::mutex extension_mutex_;
  bool ShmLocked();
  void SendWmStateLocked(NativeWin& w, long action, Atom a, Atom b);
  void SendRootMessageLocked(Window xid, Atom type, long l0, long l1, long l2, long l3);
  void FreeImageLocked(NativeWin& w);
  bool EnsureImageLocked(NativeWin& w, int width, int height);
  bool AdoptBlockLocked(NativeWin& w, const SurfaceBlock& block);
  static void ReleaseBlock(const std::shared_ptr<BlockPool>& pool, SurfaceBlock* block);
  void FreeBlock(SurfaceBlock* block);
  void PutLocked(NativeWin& w, const RECT& r);
  void AwaitPutLocked(NativeWin& w);
  // Made on a thread that keeps off the processor AVOID_CPU (-1: none).
  void MakeSpareBlock(size_t bytes, int avoid_cpu);
  void ServerReadAheadLocked(const SurfaceBlock& block, size_t offset, size_t bytes,
                             Pixmap* scratch);
  bool SpareMayServe(uintptr_t id);
  void JoinSpare();
  std::unique_ptr<SurfaceBlock> TakeSpareLocked(const NativeWin& w, size_t bytes);
  // Surface memory as a memory file the server maps too (see
  // MapFileBlock): whether the server takes one (two round trips, once),
  // the file's request (false when the connection is lost), and the
  // server's answer to it (a round trip; false marks files refused).
  bool FileBlocksUsable();
  bool SendFileBlockLocked(SurfaceBlock& block, int fd, uint64_t* request);
  bool FileBlockTaken(uint64_t request);
  // A fresh block of BYTES: a memory file the server took, else a System
  // V segment; null when neither could be had.
  std::unique_ptr<SurfaceBlock> SpareBlock(size_t bytes);
  std::unique_ptr<SurfaceBlock> AttachNewBlockLocked(size_t bytes);
  void DropSpareLocked();
  void ApplyShapeLocked(NativeWin& w);
  bool CompositorRunningLocked();
  void ComposeArgbLocked(NativeWin& w, const RECT& r);
  void DefineCursorLocked(Window xid);
  void SetNameLocked(NativeWin& w);
  void WriteConvertedNameLocked(NativeWin& w);
  void ReadLocaleLocked();
  void EnsureInputMethodLocked();
  void EnsureInputContextLocked(NativeWin& w);
  void ApplyImeSpotLocked(NativeWin& w);
  void InternAtomsLocked();
  void AfterRoundTripLocked();
  void Wake();

  void ReaderLoop();
  void SelectKeyAndScreenEvents();
  void HandleLocked(XEvent& ev, Pushes* out);
  void KeyLocked(NativeWin& w, XKeyEvent& e, bool down, Pushes* out);
  void FocusInLocked(NativeWin& w, Pushes* out);
  void ConfigureLocked(NativeWin& w, const XConfigureEvent& e, Pushes* out);
  void StatePropertyLocked(NativeWin& w, Pushes* out);

  Display* dpy_;
  int screen_;
  Window root_;
  Visual* visual_;
  GC gc_ = nullptr;
  // The 32-bit TrueColor visual for windows with alpha (null when the
  // server has none), its colormap, and a GC of that depth (made with the
  // first such window).
  Visual* argb_visual_ = nullptr;
  Colormap argb_colormap_ = 0;
  GC argb_gc_ = nullptr;
  // Whether surfaces go through shared memory: asked of the server when
  // first needed, or by the reader thread as it starts (a round trip the
  // main thread need not wait for); false when not allowed or once
  // segments cannot be had.
  bool shm_allowed_;
  bool shm_known_ = false;
  bool shm_ = false;
  XIM im_ = nullptr;
  bool im_opened_ = false;    // the input method was asked for (on first input)
  bool locale_read_ = false;  // Xlib's locale database, read after the first present
  // The window whose focus asked for its input context, made once the
  // connection has been quiet for kImQuietWait (or at its first key).
  uintptr_t im_wanted_ = 0;
  static constexpr int kImQuietWait = 200;  // milliseconds
  // Over the connection and these records. A GDI call waits for it when it
  // first reaches a presented surface's pixels (AwaitPresented), so no GDI
  // call is made under it; window look-ups, which take the layer's lock,
  // are allowed.
  std::mutex mutex_;
  std::atomic<bool> lost_{false};
  std::atomic<bool> stop_{false};
  int wake_[2] = {-1, -1};
  std::thread reader_;
  std::map<uintptr_t, NativeWin> windows_;
  // The surfaces' blocks by their address, and the pool they go back by.
  std::map<const void*, SurfaceBlock*> blocks_;
  std::shared_ptr<BlockPool> pool_ = std::make_shared<BlockPool>();
  // A block of the screen's size made ahead, while the first normal window
  // is still being built, for that window's surface when it is shown: its
  // pages are faulted in and the server attached it on a worker thread,
  // work the first paint of a maximised main frame waited for otherwise.
  // Asked for once; let go when the first normal window shown is far
  // smaller or larger. Under the lock, but the thread, joined outside it.
  bool spare_asked_ = false;
  std::unique_ptr<SurfaceBlock> spare_;
  size_t spare_bytes_ = 0;
  std::mutex spare_join_mutex_;
  std::thread spare_thread_;
  // Whether memory files reach the server: only over a local socket, and
  // asked of the server by the first block's maker; kNo also once the
  // server refused one.
  enum class FileBlocks { kUnknown, kYes, kNo };
  std::atomic<FileBlocks> file_blocks_{FileBlocks::kUnknown};
  std::mutex file_blocks_mutex_;  // held by whoever asks the server
  // Notification-area icons: one embedded window each, keyed by the owner
  // window's id and the icon's uID.
  struct TrayWin {
    Window xid = 0;
    CursorShape icon;                           // the picture as given
    int width = kTraySize, height = kTraySize;  // as the panel sized the window
  };
  static constexpr int kTraySize = 22;
  std::map<std::pair<uintptr_t, UINT>, TrayWin> trays_;
  void PaintTrayLocked(const TrayWin& t);
  bool TrayEventLocked(XEvent& ev, Pushes* out);
  void RequestDockLocked(Window manager, Window icon);
  // The last press on a tray icon, for double clicks; touched only by the
  // reader thread's pushes, in order.
  struct TrayPress {
    std::pair<uintptr_t, UINT> key{};
    unsigned button = 0;
    Time time = 0;
    POINT pt{};
  } tray_press_;
  std::map<Window, uintptr_t> by_xid_;
  std::set<unsigned> keys_down_;  // X key codes
  // The request number of the program's latest focus request. A focus event
  // the server sent before handling it reports a change already superseded:
  // acting on it would activate the old window again, whose focus request
  // then makes the server report the new one late, and so on for ever.
  unsigned long focus_request_ = 0;
  unsigned buttons_ = 0;  // MK_* mask
  Cursor cursor_ = 0;
  bool cursor_owned_ = false;
  int cursor_system_id_ = 0;  // the system cursor cursor_ shows (0: another)
  std::map<int, Cursor> system_cursors_;
  // The pictures of kCursorsReadAhead from the display's cursor theme and
  // size, read by cursor_reader_ (null: the theme has none); taken, after
  // cursors_read_, before any other use of the cursor library.
  std::thread cursor_reader_;
  bool cursors_read_ahead_ = false;
  std::atomic<bool> cursors_read_{true};
  std::map<std::string, XcursorImages*> cursor_images_;
  void ReadCursorsAheadLocked();
  void WaitCursorsReadLocked() { cursors_read_.wait(false); }
  // An animated theme cursor read ahead is first shown from its first frame
  // alone: its other pictures are most of what the program sends the
  // server before its first page, and the busy cursor of a quick open is
  // gone before its first frame's delay is over. If the cursor is still
  // shown halfway through that delay, cursor_reader_ makes the animation
  // and puts it in place, begun where the one shown from the start would
  // be by then; the animation itself is kept for the next show. A still
  // frame is made once and kept, with the pictures, until then.
  struct CursorDue {
    int id = 0;
    const char* name = nullptr;
    const XcursorImages* images = nullptr;  // borrowed from cursor_images_
    Cursor still = 0;
    uint64_t generation = 0;
    std::chrono::steady_clock::time_point shown;
  };
  bool cursors_animate_ = false;  // the server shows animated cursors
  std::map<std::string, Cursor> first_frames_;
  // Moves on with each change of cursor_; read without the lock by
  // cursor_reader_, which gives up an animation whose show has ended.
  std::atomic<uint64_t> cursor_generation_{0};
  // Over cursor_due_ and cursor_reader_'s sleep; taken after mutex_.
  std::mutex cursor_mutex_;
  std::condition_variable cursor_wake_;
  std::optional<CursorDue> cursor_due_;
  void ReadCursorsAhead(bool themed, const std::string& theme, int size, bool animate);
  Cursor FirstFrameLocked(const char* name, const XcursorImages** images);
  // Makes DUE's animation and shows it; false once nothing is left to make
  // or the display is lost.
  bool AnimateDue(const CursorDue& due);
  // XcursorLibraryLoadCursor's cursor, from the pictures read ahead when
  // there are some.
  Cursor LoadThemeCursorLocked(const char* name);
  // RandR's monitors with their work areas, kept until RandR or the work
  // area says they changed, and at most kMonitorsLife: monitors set with
  // `xrandr --setmonitor` change without any event.
  static constexpr auto kMonitorsLife = std::chrono::seconds(1);
  int rr_event_base_ = -1;
  int fixes_event_base_ = -1;
  bool monitors_valid_ = false;
  std::chrono::steady_clock::time_point monitors_read_;
  uint64_t monitors_generation_ = 0;  // moves on with each reported change
  std::vector<MonitorDesc> ReadMonitors(const ScreenInfo& s);
  void InvalidateMonitorsLocked() {
    monitors_valid_ = false;
    screen_valid_ = false;
    ++monitors_generation_;
  }
  // The screen's size and work area, kept like the monitors: every screen
  // device context and window placement asks for them, and the work area is
  // a round trip to the server.
  bool screen_valid_ = false;
  std::chrono::steady_clock::time_point screen_read_;
  // Whether a window manager announced itself on the root window: asked at
  // every activation, kept until the announcement changes.
  enum class WmKnown { kNo, kAbsent, kPresent };
  WmKnown wm_known_ = WmKnown::kNo;
  ScreenInfo screen_info_;
  std::vector<MonitorDesc> monitors_;
  // Composition font sets by face and pixel height; 0 when none could be
  // made (the method's default font stays).
  std::map<std::pair<std::string, int>, XFontSet> font_sets_;
  XFontSet FontSetLocked(const std::u16string& face, int pixels);
  std::unique_ptr<Clipboard> clipboard_;
};

Backend* g_io_owner = nullptr;

// The atoms the backend, its clipboard and Xlib's window property calls
// ask for. Each first XInternAtom of a name waits for the server's answer,
// and a window's creation asks a dozen: they are asked for together, once,
// and Xlib's atom cache answers from then on (COMPOUND_TEXT: a title
// beyond Latin-1 in the window manager's WM_NAME).
constexpr const char* kAtomNames[] = {
    "CLIPBOARD",
    "COMPOUND_TEXT",
    "INCR",
    "KELST_SELECTION",
    "MANAGER",
    "STRING",
    "TARGETS",
    "TEXT",
    "UTF8_STRING",
    "WM_CLIENT_LEADER",
    "WM_DELETE_WINDOW",
    "WM_LOCALE_NAME",
    "WM_PROTOCOLS",
    "WM_STATE",
    "XdndActionCopy",
    "XdndAware",
    "XdndDrop",
    "XdndEnter",
    "XdndFinished",
    "XdndLeave",
    "XdndPosition",
    "XdndSelection",
    "XdndStatus",
    "XdndTypeList",
    "_MOTIF_WM_HINTS",
    "_NET_ACTIVE_WINDOW",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_SYSTEM_TRAY_OPCODE",
    "_NET_WM_ICON",
    "_NET_WM_ICON_NAME",
    "_NET_WM_NAME",
    "_NET_WM_PID",
    "_NET_WM_PING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WORKAREA",
    "_XEMBED_INFO",
    "image/bmp",
    "image/png",
    "text/plain",
    "text/plain;charset=utf-8",
    "text/uri-list",
};

int QuietIoError(Display*) { return 0; }

void IoErrorExit(Display*, void* data) { static_cast<Backend*>(data)->OnIoError(); }

Backend::Backend(Display* dpy, bool shm_allowed, bool files_allowed)
    : dpy_(dpy),
      screen_(DefaultScreen(dpy)),
      root_(RootWindow(dpy, screen_)),
      visual_(DefaultVisual(dpy, screen_)),
      shm_allowed_(shm_allowed) {
  pool_->backend = this;
  // A file descriptor only passes over a local socket: sent over any
  // other, it would end the connection.
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (!PAGORY_X11_SHM_FD || !shm_allowed_ || !files_allowed ||
      getsockname(ConnectionNumber(dpy_), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.ss_family != AF_UNIX)
    file_blocks_ = FileBlocks::kNo;
  InternAtomsLocked();
  XSetErrorHandler(IgnoreXErrors);
  // Xlib's default I/O error handler exits by itself; this one only lets
  // the exit handler below take over, which keeps the process alive.
  XSetIOErrorHandler(QuietIoError);
  XSetIOErrorExitHandler(dpy_, IoErrorExit, this);
  g_io_owner = this;
  gc_ = XCreateGC(dpy_, root_, 0, nullptr);
  XVisualInfo argb{};
  if (XMatchVisualInfo(dpy_, screen_, 32, TrueColor, &argb) && argb.red_mask == 0xFF0000 &&
      argb.green_mask == 0xFF00 && argb.blue_mask == 0xFF) {
    argb_visual_ = argb.visual;
    argb_colormap_ = XCreateColormap(dpy_, root_, argb_visual_, AllocNone);
  }
  // The input method opens after the first focus a window gets:
  // its compose tables take longer to load than the first page to draw.
  if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_CTYPE, "");
  // The key-repeat and screen-change selections are made by the reader
  // thread, before it reads the first event.
  // Property changes for the work area; structure notifications carry the
  // MANAGER announcements of a tray manager starting.
  XSelectInput(dpy_, root_, PropertyChangeMask | StructureNotifyMask);
  clipboard_ = std::make_unique<Clipboard>(dpy_, root_, mutex_, [this](Window xid) -> uintptr_t {
    auto it = by_xid_.find(xid);
    return it == by_xid_.end() ? 0 : it->second;
  });
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  XFlush(dpy_);
  reader_ = std::thread([this] { ReaderLoop(); });
}

Backend::~Backend() {
  stop_ = true;
  JoinSpare();
  {
    std::lock_guard<std::mutex> wake(cursor_mutex_);
    cursor_wake_.notify_all();
  }
  // Joined without the lock, which an animation's swap takes.
  if (cursor_reader_.joinable()) cursor_reader_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [name, images] : cursor_images_)
      if (images) XcursorImagesDestroy(images);
    cursor_images_.clear();
  }
  Wake();
  if (reader_.joinable()) reader_.join();
  {
    // Blocks let go from now on are only unmapped; the server lets go of
    // its side when the connection closes.
    std::lock_guard<std::mutex> lock(pool_->mutex);
    pool_->backend = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    DropSpareLocked();
    if (!lost_) {
      for (auto& [id, w] : windows_) {
        FreeImageLocked(w);
        if (w.ic) XDestroyIC(w.ic);
        XDestroyWindow(dpy_, w.xid);
      }
      clipboard_.reset();
      for (auto& entry : font_sets_) {
        if (entry.second) XFreeFontSet(dpy_, entry.second);
      }
      if (im_) XCloseIM(im_);
      XFreeGC(dpy_, gc_);
      if (argb_gc_) XFreeGC(dpy_, argb_gc_);
      if (argb_colormap_) XFreeColormap(dpy_, argb_colormap_);
      XCloseDisplay(dpy_);
    }
  }
  if (g_io_owner == this) g_io_owner = nullptr;
  if (wake_[0] >= 0) close(wake_[0]);
  if (wake_[1] >= 0) close(wake_[1]);
}

void Backend::Wake() {
  if (wake_[1] >= 0) {
    const char b = 1;
    [[maybe_unused]] ssize_t n = write(wake_[1], &b, 1);
  }
}

// Xlib may read events while waiting for a reply; the reader thread sleeps
// on the socket and would not see them.
void Backend::InternAtomsLocked() {
  std::vector<std::string> names(std::begin(kAtomNames), std::end(kAtomNames));
  names.push_back("_NET_WM_CM_S" + std::to_string(screen_));
  names.push_back("_NET_SYSTEM_TRAY_S" + std::to_string(screen_));
  std::vector<char*> pointers;
  for (std::string& n : names) pointers.push_back(n.data());
  std::vector<Atom> atoms(names.size());
  XInternAtoms(dpy_, pointers.data(), static_cast<int>(pointers.size()), False, atoms.data());
}

void Backend::AfterRoundTripLocked() {
  if (XEventsQueued(dpy_, QueuedAlready) > 0) Wake();
}

void Backend::OnIoError() {
  // Runs inside the failing Xlib call, on the thread that made it (under
  // mutex_, or in one of the round trips made without it): from here on no
  // X call is begun. The session ends on the windows' own thread.
  lost_ = true;
  Wake();
}

NativeWin* Backend::FindLocked(uintptr_t id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

NativeWin* Backend::FindXLocked(Window xid) {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : FindLocked(it->second);
}

unsigned long Backend::XWindowOf(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  // The window is made on the server with the next flush; whoever asks
  // for its id may look it up there at once.
  if (w && !lost_) XFlush(dpy_);
  return w ? w->xid : 0;
}

unsigned long Backend::RequestsMade() {
  std::lock_guard<std::mutex> lock(mutex_);
  return XNextRequest(dpy_) - 1;
}

void Backend::Sync() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return;
  XSync(dpy_, False);
  AfterRoundTripLocked();
}

bool Backend::HasWindowManagerLocked() {
  if (wm_known_ != WmKnown::kNo) return wm_known_ == WmKnown::kPresent;
  const bool found = ReadWindowManager();
  wm_known_ = found ? WmKnown::kPresent : WmKnown::kAbsent;
  return found;
}

bool Backend::ReadWindowManager() {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(dpy_, root_, A("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                         &format, &n, &after, &data) == Success &&
      data && n == 1) {
    found = true;
  }
  if (data) XFree(data);
  return found;
}

void Backend::WarmUpReplies() {
  // In the order the main thread comes to need them: the server answers a
  // connection's requests in turn, so a request of the main thread waits
  // for every one this thread sent before it. First the work area, for the
  // first window's placement; then the first window's surface memory.
  Screen();
  if (stop_ || lost_) return;
  const bool shm = ReadShm();
  const bool wm = ReadWindowManager();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The main thread may have asked meanwhile, or found that segments
    // cannot be had: its answer stands. A window manager announced since is
    // this thread's to see, in an event it has not read yet.
    if (!shm_known_) {
      shm_ = shm;
      shm_known_ = true;
    }
    if (wm_known_ == WmKnown::kNo) wm_known_ = wm ? WmKnown::kPresent : WmKnown::kAbsent;
  }
  // The monitors after RandR's selection, which reports their changes
  // from then on. The screen read first came before it: a change between
  // the two would bump no generation, so it is read again with the monitors.
  SelectKeyAndScreenEvents();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    InvalidateMonitorsLocked();
  }
  Monitors();
  if (stop_ || lost_) return;
  // Cursors stay with the thread that first asks for one: the cursor
  // library reads the environment, which the main thread may be changing.
  // The extensions its first cursor asks about (four round trips) read
  // nothing of it, and their libraries keep the answers per display.
  AskCursorExtensions();
  XFlush(dpy_);
  // Xlib's locale database is left to the main thread's first text
  // conversion: reading it here read the environment (its folder settings)
  // on this thread while the main thread may be changing it.
}

void Backend::AskCursorExtensions() {
  std::call_once(cursor_extensions_asked_, [this] {
    if (lost_) return;
    std::lock_guard<std::mutex> first_use(extension_mutex_);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (XRenderQueryExtension(dpy_, &event_base, &error_base))
      XRenderQueryVersion(dpy_, &major, &minor);
    if (XFixesQueryExtension(dpy_, &event_base, &error_base))
      XFixesQueryVersion(dpy_, &major, &minor);
  });
}

bool Backend::ShmLocked() {
  if (!shm_known_ && !lost_) {
    shm_ = ReadShm();
    shm_known_ = true;
    AfterRoundTripLocked();
  }
  return shm_;
}

ScreenInfo Backend::Screen() {
  ScreenInfo s;
  uint64_t generation;
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lost_) return s;
    if (screen_valid_ && now - screen_read_ < kMonitorsLife) return screen_info_;
    // As the last screen change the reader thread handled left them.
    s.width = DisplayWidth(dpy_, screen_);
    s.height = DisplayHeight(dpy_, screen_);
    generation = monitors_generation_;
  }
  s.work_area = RECT{0, 0, s.width, s.height};
  s.depth = 32;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy_, root_, A("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format,
                         &n, &after, &data) == Success &&
      data && n >= 4 && format == 32) {
    const long* v = reinterpret_cast<const long*>(data);
    s.work_area = Rect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                       static_cast<int>(v[3]));
  }
  if (data) XFree(data);
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return s;
  AfterRoundTripLocked();
  // A change reported while reading leaves the cache empty for the next call.
  if (generation == monitors_generation_) {
    screen_info_ = s;
    screen_valid_ = true;
    screen_read_ = now;
  }
  return s;
}

SIZE Backend::ScreenSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) {
    const ScreenInfo none;
    return SIZE{none.width, none.height};
  }
  return SIZE{DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)};
}

std::vector<MonitorDesc> Backend::Monitors() {
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (monitors_valid_ && std::chrono::steady_clock::now() - monitors_read_ < kMonitorsLife) {
      return monitors_;
    }
    generation = monitors_generation_;
  }
  const auto read_at = std::chrono::steady_clock::now();
  const ScreenInfo s = Screen();
  std::vector<MonitorDesc> out = ReadMonitors(s);
  std::lock_guard<std::mutex> lock(mutex_);
  // A change reported while reading leaves the cache empty for the next call.
  if (!lost_ && generation == monitors_generation_) {
    monitors_ = out;
    monitors_valid_ = true;
    monitors_read_ = read_at;
  }
  return out;
}

std::vector<MonitorDesc> Backend::ReadMonitors(const ScreenInfo& s) {
  std::vector<MonitorDesc> out;
  if (!lost_) {
    int n = 0;
    XRRMonitorInfo* m = nullptr;
    {
      std::lock_guard<std::mutex> first_use(extension_mutex_);
      m = XRRGetMonitors(dpy_, root_, True, &n);
    }
    for (int i = 0; m && i < n; ++i) {
      MonitorDesc d;
      d.rect = Rect(m[i].x, m[i].y, m[i].width, m[i].height);
      // Each monitor's share of the desktop's work area.
      d.work = RECT{std::max(d.rect.left, s.work_area.left), std::max(d.rect.top, s.work_area.top),
                    std::min(d.rect.right, s.work_area.right),
                    std::min(d.rect.bottom, s.work_area.bottom)};
      if (d.work.right <= d.work.left || d.work.bottom <= d.work.top) d.work = d.rect;
      d.primary = m[i].primary;
      out.push_back(d);
    }
    if (m) XRRFreeMonitors(m);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!lost_) AfterRoundTripLocked();
  }
  if (out.empty()) return {MonitorDesc{RECT{0, 0, s.width, s.height}, s.work_area, true}};
  if (std::none_of(out.begin(), out.end(), [](const MonitorDesc& d) { return d.primary; })) {
    out.front().primary = true;
  }
  return out;
}

void Backend::CreateNative(const NativeWindowInfo& info) {
  // Asked of the layer before the backend's lock: the layer never holds its
  // own lock while it calls the backend.
  const bool layered =
      (GetWindowLongPtrW(reinterpret_cast<HWND>(info.id), GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_ || windows_.count(info.id)) return;
  ReadCursorsAheadLocked();
  // A compositing manager blends a 32-bit window's alpha; without one the
  // window manager's opacity is all there is.
  const bool argb = layered && argb_visual_ && CompositorRunningLocked();
  const bool override_redirect = info.kind == NativeKind::kPopup ||
                                 info.kind == NativeKind::kMenu ||
                                 info.kind == NativeKind::kTooltip;
  XSetWindowAttributes a{};
  a.background_pixmap = None;
  a.border_pixel = 0;
  a.bit_gravity = NorthWestGravity;
  a.override_redirect = override_redirect;
  // Property changes are asked for once the window's own first properties
  // are set: each of those would come back as an event, and a state
  // property's (a topmost window's) as two round trips on the reader thread
  // that hold the layer's lock, for a state the window already knows.
  const long event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                          LeaveWindowMask | FocusChangeMask | StructureNotifyMask |
                          PropertyChangeMask;
  a.event_mask = event_mask & ~PropertyChangeMask;
  const int w = std::max<int>(1, info.rect.right - info.rect.left);
  const int h = std::max<int>(1, info.rect.bottom - info.rect.top);
  unsigned long mask =
      CWBackPixmap | CWBorderPixel | CWBitGravity | CWOverrideRedirect | CWEventMask;
  if (argb) {
    a.colormap = argb_colormap_;
    mask |= CWColormap;
  }
  const Window xid = XCreateWindow(dpy_, root_, info.rect.left, info.rect.top, w, h, 0,
                                   argb ? 32 : DefaultDepth(dpy_, screen_), InputOutput,
                                   argb ? argb_visual_ : visual_, mask, &a);
  if (argb && !argb_gc_) argb_gc_ = XCreateGC(dpy_, xid, 0, nullptr);
  NativeWin& nw = windows_[info.id];
  nw.id = info.id;
  nw.xid = xid;
  nw.argb = argb;
  nw.info = info;
  nw.rect = info.rect;
  by_xid_[xid] = info.id;

  // Undecorated: the layer draws frames and captions.
  const long motif[5] = {2 /* decorations */, 0, 0, 0, 0};
  XChangeProperty(dpy_, xid, A("_MOTIF_WM_HINTS"), A("_MOTIF_WM_HINTS"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
  switch (info.kind) {
    case NativeKind::kNormal:
      break;
    case NativeKind::kDialog:
      type = "_NET_WM_WINDOW_TYPE_DIALOG";
      break;
    case NativeKind::kPopup:
      type = "_NET_WM_WINDOW_TYPE_POPUP_MENU";
      break;
    case NativeKind::kMenu:
      type = "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
      break;
    case NativeKind::kTooltip:
      type = "_NET_WM_WINDOW_TYPE_TOOLTIP";
      break;
  }
  const Atom type_atom = A(type);
  XChangeProperty(dpy_, xid, A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type_atom), 1);
  if (NativeWin* owner = FindLocked(info.owner)) XSetTransientForHint(dpy_, xid, owner->xid);
  char res_name[] = "kelstreader";
  XClassHint cls{res_name, res_name};
  XSetClassHint(dpy_, xid, &cls);
  const long pid = getpid();
  XChangeProperty(dpy_, xid, A("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  XTextProperty machine{};
  char* host_list[] = {host};
  if (XStringListToTextProperty(host_list, 1, &machine)) {
    XSetWMClientMachine(dpy_, xid, &machine);
    XFree(machine.value);
  }
  Atom protocols[2] = {A("WM_DELETE_WINDOW"), A("_NET_WM_PING")};
  XSetWMProtocols(dpy_, xid, protocols, 2);
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = USPosition | PPosition | USSize | PSize;
  hints->x = info.rect.left;
  hints->y = info.rect.top;
  hints->width = w;
  hints->height = h;
  XSetWMNormalHints(dpy_, xid, hints);
  XFree(hints);
  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  XSetWMHints(dpy_, xid, wm);
  XFree(wm);
  if (info.topmost) {
    const Atom above = A("_NET_WM_STATE_ABOVE");
    XChangeProperty(dpy_, xid, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&above), 1);
  }
  if (info.alpha != 255 && !argb) {
    const unsigned long opacity = info.alpha * 0x01010101ul;
    XChangeProperty(dpy_, xid, A("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&opacity), 1);
  }
  SetNameLocked(nw);
  DefineCursorLocked(xid);
  clipboard_->AcceptDrops(xid);
  XSelectInput(dpy_, xid, event_mask);
  nw.event_mask = event_mask;
  // Sent with the next flush (the window's show at the latest): the
  // windows a frame makes hidden at its start go in one write.
}

void Backend::EnsureInputMethodLocked() {
  if (im_opened_) return;
  im_opened_ = true;
  // The locale's input method, else plain compose through the local one.
  XSetLocaleModifiers("");
  im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
  if (!im_) {
    XSetLocaleModifiers("@im=none");
    im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
  }
}

void Backend::EnsureInputContextLocked(NativeWin& w) {
  if (w.ic_made) return;
  w.ic_made = true;
  EnsureInputMethodLocked();
  const Window xid = w.xid;
  // The input context: over-the-spot when the method offers it, else the
  // method's own window.
  if (im_) {
    XIMStyles* styles = nullptr;
    XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr);
    bool has_spot = false;
    for (unsigned i = 0; styles && i < styles->count_styles; ++i) {
      if (styles->supported_styles[i] == (XIMPreeditPosition | XIMStatusNothing)) has_spot = true;
    }
    if (styles) XFree(styles);
    if (has_spot) {
      XPoint spot{0, 0};
      XVaNestedList attrs = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
      w.ic = XCreateIC(im_, XNInputStyle, XIMPreeditPosition | XIMStatusNothing, XNClientWindow,
                       xid, XNFocusWindow, xid, XNPreeditAttributes, attrs, nullptr);
      XFree(attrs);
      w.spot_style = w.ic != nullptr;
    }
    if (!w.ic) {
      w.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xid,
                       XNFocusWindow, xid, nullptr);
    }
    if (w.ic) {
      long filter = 0;
      XGetICValues(w.ic, XNFilterEvents, &filter, nullptr);
      XSelectInput(dpy_, xid, w.event_mask | filter);
    }
  }
  if (w.ic && w.spot_pending) ApplyImeSpotLocked(w);
}

void Backend::FreeImageLocked(NativeWin& w) {
  if (!w.image) return;
  AwaitPutLocked(w);
  if (w.block) {
    w.image->data = nullptr;
    XDestroyImage(w.image);
    w.image = nullptr;
    w.block = nullptr;
    return;
  }
  if (w.shm_attached) {
    XShmDetach(dpy_, &w.shm);
    XSync(dpy_, False);
    shmdt(w.shm.shmaddr);
    w.shm_attached = false;
    w.image->data = nullptr;
  }
  XDestroyImage(w.image);  // frees plain images' data too
  w.image = nullptr;
}

bool Backend::EnsureImageLocked(NativeWin& w, int width, int height) {
  if (w.image && !w.block && w.image->width == width && w.image->height == height) return true;
  FreeImageLocked(w);
  if (width <= 0 || height <= 0) return false;
  const int depth = w.argb ? 32 : DefaultDepth(dpy_, screen_);
  Visual* visual = w.argb ? argb_visual_ : visual_;
  if (ShmLocked()) {
    w.image = XShmCreateImage(dpy_, visual, depth, ZPixmap, nullptr, &w.shm, width, height);
    if (w.image) {
      w.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(w.image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
      if (w.shm.shmid >= 0) {
        w.shm.shmaddr = w.image->data = static_cast<char*>(shmat(w.shm.shmid, nullptr, 0));
        w.shm.readOnly = False;
        // Gone once both sides detach, also when the process ends during
        // the attach's round trip.
        shmctl(w.shm.shmid, IPC_RMID, nullptr);
        if (w.shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy_, &w.shm)) {
          XSync(dpy_, False);
          w.shm_attached = true;
          AfterRoundTripLocked();
          return true;
        }
        if (w.shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(w.shm.shmaddr);
      }
      w.image->data = nullptr;
      XDestroyImage(w.image);
      w.image = nullptr;
    }
    shm_ = false;  // no segments to be had: plain requests from now on
  }
  char* data = static_cast<char*>(std::calloc(static_cast<size_t>(width) * height, 4));
  if (!data) return false;
  w.image = XCreateImage(dpy_, visual, depth, ZPixmap, 0, data, width, height, 32, width * 4);
  if (!w.image) {
    std::free(data);
    return false;
  }
  w.image->byte_order = LSBFirst;
  return true;
}

namespace {

// Pages per stripe of the surface memory made ahead that the server is
// asked to read at once (see MakeSpareBlock).
constexpr size_t kReadAheadPages = 256;

// Faults in every page of a fresh mapping at once, as writes would one by
// one; a kernel without the request gets the writes.
void PopulatePages(void* at, size_t bytes) {
  if (KL_PopulatePages(at, bytes)) return;
  const long page = sysconf(_SC_PAGESIZE);
  auto* p = static_cast<volatile char*>(at);
  for (size_t i = 0; i < bytes; i += static_cast<size_t>(page > 0 ? page : 4096)) p[i] = 0;
}

// The pages take milliseconds of faults, and a new thread often starts on
// the processor of the thread that made it. When that thread, the windows'
// one, then waits a moment (for a reply, for a lock), its wake-up finds
// this one running there and waits for the end of its time slice: for
// about as long as the whole work. So this thread keeps off that processor
// when it has another.
void StayOffProcessor(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof set, &set) != 0) return;
  if (CPU_COUNT(&set) < 2 || !CPU_ISSET(cpu, &set)) return;
  CPU_CLR(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

namespace {

// Maps BYTES of a fresh memory file into BLOCK, its descriptor in *FD.
// Faults on this mapping are served under its own lock; those on a System
// V segment's fall back to the whole address space's, and every other
// thread's mmap and mprotect (the plug-in's loading, the heap's growth)
// waited behind the fault-in of a screen's worth of them.
bool MapFileBlock(SurfaceBlock& block, size_t bytes, int* fd) {
  // A file longer than the process's file size limit ends the process
  // (SIGXFSZ) as it is sized; a segment knows no such limit.
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
      (limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur))
    return false;
  *fd = memfd_create("kelst-surface", MFD_CLOEXEC);
  if (*fd < 0) return false;
  void* at = ftruncate(*fd, static_cast<off_t>(bytes)) == 0
                 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, *fd, 0)
                 : MAP_FAILED;
  if (at == MAP_FAILED) {
    close(*fd);
    return false;
  }
  block.shm.shmid = -1;
  block.shm.shmaddr = static_cast<char*>(at);
  block.shm.readOnly = False;
  block.file_bytes = bytes;
  return true;
}

// Maps BYTES of a fresh System V segment into BLOCK. The segment is marked
// for removal at once, before the server attaches it (which Linux allows
// while this process has it attached): it goes when both sides have
// detached, also when the process ends during the attach's round trip or
// while the pages are still being faulted in, with nothing left to remove
// it.
bool MapSegmentBlock(SurfaceBlock& block, size_t bytes) {
  block.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (block.shm.shmid < 0) return false;
  void* at = shmat(block.shm.shmid, nullptr, 0);
  shmctl(block.shm.shmid, IPC_RMID, nullptr);
  if (at == reinterpret_cast<void*>(-1)) return false;
  block.shm.shmaddr = static_cast<char*>(at);
  block.shm.readOnly = False;
  return true;
}

}  // namespace

bool Backend::FileBlocksUsable() {
  if (file_blocks_ != FileBlocks::kUnknown) return file_blocks_ == FileBlocks::kYes;
#if PAGORY_X11_SHM_FD
  std::lock_guard<std::mutex> lock(file_blocks_mutex_);
  if (file_blocks_ == FileBlocks::kUnknown) {
    // The XCB libraries open on their first call, and one that cannot be
    // found then ends the process: where they are missing, segments only.
    // The handles stay open, as the first call would leave them.
    if (!dlopen(PAGORY_X11_XCB_LIBRARY, RTLD_LAZY | RTLD_GLOBAL) ||
        !dlopen(PAGORY_XCB_SHM_LIBRARY, RTLD_LAZY | RTLD_GLOBAL)) {
      file_blocks_ = FileBlocks::kNo;
      return false;
    }
    // Xlib serialises the requests itself; the answer is waited for
    // without the backend's lock.
    xcb_connection_t* c = XGetXCBConnection(dpy_);
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool takes_files =
        version && (version->major_version > 1 ||
                    (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    // Events read while the answer was awaited wait in XCB's queue, which
    // neither the socket nor Xlib's count of queued events announces.
    Wake();
    file_blocks_ = takes_files ? FileBlocks::kYes : FileBlocks::kNo;
  }
#endif
  return file_blocks_ == FileBlocks::kYes;
}

// Takes FD, which is closed once sent.
bool Backend::SendFileBlockLocked(SurfaceBlock& block, int fd, uint64_t* request) {
#if PAGORY_X11_SHM_FD
  if (!lost_) {
    xcb_connection_t* c = XGetXCBConnection(dpy_);
    block.shm.shmseg = xcb_generate_id(c);
    *request =
        xcb_shm_attach_fd_checked(c, static_cast<uint32_t>(block.shm.shmseg), fd, 0).sequence;
    xcb_flush(c);
    return true;
  }
#else
  (void)block;
  (void)request;
#endif
  close(fd);
  return false;
}

bool Backend::FileBlockTaken(uint64_t request) {
#if PAGORY_X11_SHM_FD
  xcb_connection_t* c = XGetXCBConnection(dpy_);
  xcb_generic_error_t* error =
      xcb_request_check(c, xcb_void_cookie_t{static_cast<unsigned int>(request)});
  Wake();  // for the events read meanwhile, as after the version's question
  if (!error && !xcb_connection_has_error(c)) return true;
  // A server that cannot map the file (or was lost) gets segments from now on.
  if (error) file_blocks_ = FileBlocks::kNo;
  std::free(error);
#else
  (void)request;
#endif
  return false;
}

std::unique_ptr<SurfaceBlock> Backend::SpareBlock(size_t bytes) {
  auto block = std::make_unique<SurfaceBlock>();
  int fd = -1;
  if (FileBlocksUsable() && MapFileBlock(*block, bytes, &fd)) {
    uint64_t request = 0;
    bool sent = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // stop_ is set without the lock: read once, or a descriptor the
      // request already closed would be closed again.
      if (stop_) {
        close(fd);
      } else {
        sent = SendFileBlockLocked(*block, fd, &request);
      }
    }
    if (sent && FileBlockTaken(request)) return block;
    UnmapBlock(*block);
    if (lost_ || stop_) return nullptr;
    block = std::make_unique<SurfaceBlock>();
  }
  if (!MapSegmentBlock(*block, bytes)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_ || stop_ || !XShmAttach(dpy_, &block->shm)) {
    shmdt(block->shm.shmaddr);
    return nullptr;
  }
  XFlush(dpy_);
  return block;
}

void Backend::MakeSpareBlock(size_t bytes, int avoid_cpu) {
  StayOffProcessor(avoid_cpu);
  std::unique_ptr<SurfaceBlock> block = SpareBlock(bytes);
  if (!block) return;
  void* at = block->shm.shmaddr;
  // The server maps the block's pages into its own address space as it
  // first reads them (a System V segment's one fault per page): for a
  // screen's worth about 2 ms of the server's time, which the window's
  // first put waited for. So the server is asked to read a pixel of every
  // page of each stripe once it is faulted in here, the two working side by
  // side before the window's first paint. The windows' thread holds the
  // lock for most of its start: a stripe that finds it taken is asked for
  // with the next.
  const long page_size = sysconf(_SC_PAGESIZE);
  const size_t stripe = static_cast<size_t>(page_size > 0 ? page_size : 4096) * kReadAheadPages;
  Pixmap scratch = 0;
  size_t asked = 0;  // bytes from the start the server was asked to read
  for (size_t done = 0; done < bytes; done += stripe) {
    const size_t n = std::min(stripe, bytes - done);
    PopulatePages(static_cast<char*>(at) + done, n);
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (lock.owns_lock() && !lost_) {
      ServerReadAheadLocked(*block, asked, done + n - asked, &scratch);
      asked = done + n;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!lost_ && asked < bytes) ServerReadAheadLocked(*block, asked, bytes - asked, &scratch);
  if (scratch && !lost_) XFreePixmap(dpy_, scratch);
  spare_ = std::move(block);
  spare_bytes_ = bytes;
}

// Puts a pixel of each page of BYTES at OFFSET of the block into SCRATCH
// (made by the first call), the memory seen as an image of one page a row.
void Backend::ServerReadAheadLocked(const SurfaceBlock& block, size_t offset, size_t bytes,
                                    Pixmap* scratch) {
  const long page = sysconf(_SC_PAGESIZE);
  if (page < 4 || page % 4 != 0) return;
  const auto page_bytes = static_cast<size_t>(page);
  const int depth = DefaultDepth(dpy_, screen_);
  constexpr size_t kMaxRows = 32767;  // an image's height is a 16-bit request field
  XShmSegmentInfo shm = block.shm;
  for (size_t row = 0, rows = bytes / page_bytes; row < rows; row += kMaxRows) {
    const int height = static_cast<int>(std::min(rows - row, kMaxRows));
    XImage* image = XShmCreateImage(dpy_, visual_, depth, ZPixmap, nullptr, &shm,
                                    static_cast<int>(page / 4), height);
    if (!image) return;
    const bool fits = image->bits_per_pixel == 32 && image->bytes_per_line == page;
    if (fits) {
      if (!*scratch) *scratch = XCreatePixmap(dpy_, root_, 1, kReadAheadPages, depth);
      image->data = shm.shmaddr + offset + row * page_bytes;
      for (int y = 0; y < height; y += static_cast<int>(kReadAheadPages)) {
        XShmPutImage(dpy_, *scratch, gc_, image, 0, y, 0, 0, 1,
                     std::min(static_cast<int>(kReadAheadPages), height - y), False);
      }
    }
    image->data = nullptr;
    XDestroyImage(image);
    if (!fits) return;
  }
  XFlush(dpy_);
}

void Backend::PrepareSurfaceMemory() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_ || spare_asked_ || !ShmLocked()) return;
  spare_asked_ = true;
  // Room for a maximised window whose frame reaches past the screen.
  const size_t bytes = static_cast<size_t>(DisplayWidth(dpy_, screen_)) *
                       static_cast<size_t>(DisplayHeight(dpy_, screen_) + 32) * 4;
  std::lock_guard<std::mutex> join_lock(spare_join_mutex_);
  const int cpu = sched_getcpu();
  try {
    spare_thread_ = std::thread([this, bytes, cpu] { MakeSpareBlock(bytes, cpu); });
  } catch (const std::system_error&) {
    // No spare: the first window's surface is made when it is shown.
  }
}

bool Backend::SpareMayServe(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const NativeWin* w = FindLocked(id);
  return spare_asked_ && w && w->info.kind == NativeKind::kNormal;
}

void Backend::JoinSpare() {
  std::lock_guard<std::mutex> lock(spare_join_mutex_);
  if (spare_thread_.joinable()) spare_thread_.join();
}

// The spare's segment is marked for removal as it is made (MakeSpareBlock).
std::unique_ptr<SurfaceBlock> Backend::TakeSpareLocked(const NativeWin& w, size_t bytes) {
  if (!spare_ || w.info.kind != NativeKind::kNormal) return nullptr;
  if (bytes > spare_bytes_ || bytes * 2 < spare_bytes_) {
    DropSpareLocked();
    return nullptr;
  }
  return std::move(spare_);
}

void Backend::DropSpareLocked() {
  if (!spare_) return;
  if (!lost_) {
    XShmDetach(dpy_, &spare_->shm);
    XSync(dpy_, False);
    AfterRoundTripLocked();
  }
  UnmapBlock(*spare_);
  spare_.reset();
}

std::unique_ptr<SurfaceBlock> Backend::AttachNewBlockLocked(size_t bytes) {
  auto block = std::make_unique<SurfaceBlock>();
  int fd = -1;
  if (FileBlocksUsable() && MapFileBlock(*block, bytes, &fd)) {
    uint64_t request = 0;
    if (SendFileBlockLocked(*block, fd, &request) && FileBlockTaken(request)) {
      AfterRoundTripLocked();
      return block;
    }
    UnmapBlock(*block);
    if (lost_) return nullptr;
    block = std::make_unique<SurfaceBlock>();
  }
  if (!MapSegmentBlock(*block, bytes)) return nullptr;
  if (!XShmAttach(dpy_, &block->shm)) {
    shmdt(block->shm.shmaddr);
    return nullptr;
  }
  XSync(dpy_, False);
  AfterRoundTripLocked();
  return block;
}

Backend::SurfaceMemory Backend::NewSurfaceMemory(uintptr_t id, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  if (SpareMayServe(id)) JoinSpare();
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_ || !ShmLocked()) return {};
  NativeWin* w = FindLocked(id);
  // Windows with alpha present a composed copy of the surface.
  if (!w || w->argb) return {};
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::unique_ptr<SurfaceBlock> block = TakeSpareLocked(*w, bytes);
  if (!block) block = AttachNewBlockLocked(bytes);
  if (!block) return {};
  block->width = width;
  block->height = height;
  void* at = block->shm.shmaddr;
  SurfaceBlock* raw = block.release();
  blocks_[at] = raw;
  std::shared_ptr<BlockPool> pool = pool_;
  return SurfaceMemory{at,
                       std::shared_ptr<void>(at, [pool, raw](void*) { ReleaseBlock(pool, raw); })};
}

void Backend::ReleaseBlock(const std::shared_ptr<BlockPool>& pool, SurfaceBlock* block) {
  {
    std::lock_guard<std::mutex> lock(pool->mutex);
    if (pool->backend) pool->backend->FreeBlock(block);
  }
  UnmapBlock(*block);
  delete block;
}

void Backend::FreeBlock(SurfaceBlock* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [id, w] : windows_) {
    if (w.block == block) FreeImageLocked(w);
  }
  blocks_.erase(block->shm.shmaddr);
  if (lost_) return;
  // The server's last read of the segment is done before it detaches.
  XShmDetach(dpy_, &block->shm);
  XSync(dpy_, False);
  AfterRoundTripLocked();
}

bool Backend::AdoptBlockLocked(NativeWin& w, const SurfaceBlock& block) {
  FreeImageLocked(w);
  // XShmPutImage reads the segment through the image's pointer to it.
  auto* shm = const_cast<XShmSegmentInfo*>(&block.shm);
  w.image = XShmCreateImage(dpy_, visual_, DefaultDepth(dpy_, screen_), ZPixmap, nullptr, shm,
                            block.width, block.height);
  if (!w.image) return false;
  if (w.image->bytes_per_line != block.width * 4 || w.image->bits_per_pixel != 32) {
    XDestroyImage(w.image);
    w.image = nullptr;
    return false;
  }
  w.image->data = block.shm.shmaddr;
  w.block = &block;
  return true;
}

void Backend::PutLocked(NativeWin& w, const RECT& r) {
  if (!w.image) return;
  const int x = std::max<int>(0, r.left), y = std::max<int>(0, r.top);
  const int right = std::min<int>(w.image->width, r.right);
  const int bottom = std::min<int>(w.image->height, r.bottom);
  if (right <= x || bottom <= y) return;
  GC gc = w.argb ? argb_gc_ : gc_;
  if (w.shm_attached || w.block) {
    // The completion event moves the connection's count of handled
    // requests past the put, so that waiting for it seldom needs a round
    // trip.
    XShmPutImage(dpy_, w.xid, gc, w.image, x, y, x, y, right - x, bottom - y, True);
    w.put_pending = true;
    w.put_serial = NextRequest(dpy_) - 1;
  } else {
    XPutImage(dpy_, w.xid, gc, w.image, x, y, x, y, right - x, bottom - y);
  }
}

void Backend::AwaitPutLocked(NativeWin& w) {
  if (!w.put_pending) return;
  w.put_pending = false;
  if (lost_ || LastKnownRequestProcessed(dpy_) >= w.put_serial) return;
  // The completion may wait unread on the connection.
  XEventsQueued(dpy_, QueuedAfterReading);
  if (LastKnownRequestProcessed(dpy_) < w.put_serial) XSync(dpy_, False);
  AfterRoundTripLocked();
}

void Backend::AwaitPresented(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (w) AwaitPutLocked(*w);
}

// The bounding shape: the window region, and for colour-keyed windows the
// pixels that are not the key.
void Backend::ApplyShapeLocked(NativeWin& w) {
  // Taken for the requests only, not for the scan of the pixels.
  std::unique_lock<std::mutex> first_use(extension_mutex_, std::defer_lock);
  std::vector<XRectangle> rects;
  if (w.info.colour_key && w.image) {
    const COLORREF k = w.info.key;
    const uint32_t key = (GetRValue(k) << 16) | (GetGValue(k) << 8) | GetBValue(k);
    for (int y = 0; y < w.image->height; ++y) {
      // A window with alpha keeps the presented colours beside its image.
      const uint32_t* row =
          w.argb ? w.raw.data() + static_cast<size_t>(y) * w.image->width
                 : reinterpret_cast<const uint32_t*>(w.image->data + static_cast<size_t>(y) *
                                                                         w.image->bytes_per_line);
      int x = 0;
      while (x < w.image->width) {
        while (x < w.image->width && (row[x] & 0xFFFFFF) == key) ++x;
        const int start = x;
        while (x < w.image->width && (row[x] & 0xFFFFFF) != key) ++x;
        if (x > start) {
          rects.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                     static_cast<unsigned short>(x - start), 1});
        }
      }
    }
    first_use.lock();
    XShapeCombineRectangles(dpy_, w.xid, ShapeBounding, 0, 0, rects.data(),
                            static_cast<int>(rects.size()), ShapeSet, YXBanded);
    if (!w.region.empty()) {
      std::vector<XRectangle> region;
      for (const RECT& r : w.region) {
        region.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                    static_cast<unsigned short>(r.right - r.left),
                                    static_cast<unsigned short>(r.bottom - r.top)});
      }
      XShapeCombineRectangles(dpy_, w.xid, ShapeBounding, 0, 0, region.data(),
                              static_cast<int>(region.size()), ShapeIntersect, Unsorted);
    }
    return;
  }
  first_use.lock();
  if (w.region.empty()) {
    XShapeCombineMask(dpy_, w.xid, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  for (const RECT& r : w.region) {
    rects.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                               static_cast<unsigned short>(r.right - r.left),
                               static_cast<unsigned short>(r.bottom - r.top)});
  }
  XShapeCombineRectangles(dpy_, w.xid, ShapeBounding, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, Unsorted);
}

bool Backend::CompositorRunningLocked() {
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen_);
  const bool running = XGetSelectionOwner(dpy_, A(name.c_str())) != None;
  AfterRoundTripLocked();
  return running;
}

// Premultiplied BGRA with the alpha in the fourth byte, as a compositing
// manager reads a 32-bit TrueColor window. The presented colour channels
// are straight; GDI leaves the fourth byte 0, so only per-pixel alpha
// windows (whose pixels are premultiplied already) bring their own.
void Backend::ComposeArgbLocked(NativeWin& w, const RECT& r) {
  const int width = w.image->width;
  const uint32_t a = w.info.alpha;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* from = w.raw.data() + static_cast<size_t>(y) * width;
    auto* to = reinterpret_cast<uint32_t*>(w.image->data +
                                           static_cast<size_t>(y) * w.image->bytes_per_line);
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = from[x];
      if (w.per_pixel) {
        to[x] = p;
        continue;
      }
      const uint32_t b = (p & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
                     red = ((p >> 16) & 0xFF) * a / 255;
      to[x] = (a << 24) | (red << 16) | (g << 8) | b;
    }
  }
}

bool Backend::Present(uintptr_t id, const uint32_t* pixels, int width, int height,
                      const std::vector<RECT>& damage) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return false;
  NativeWin* w = FindLocked(id);
  if (!w || !pixels) return false;
  if (!w->argb) {
    auto it = blocks_.find(pixels);
    if (it != blocks_.end() && it->second->width == width && it->second->height == height) {
      // The surface is the image: only the requests go out.
      const bool fresh = w->block != it->second;
      if (!fresh || AdoptBlockLocked(*w, *it->second)) {
        std::vector<RECT> rects = fresh ? std::vector<RECT>{RECT{0, 0, width, height}} : damage;
        if (w->info.colour_key) ApplyShapeLocked(*w);
        for (const RECT& r : rects) PutLocked(*w, r);
        // The server reads the segment while the layer goes on: the layer
        // waits for it before it next reaches the pixels.
        XFlush(dpy_);
        ReadLocaleLocked();
        return w->put_pending;
      }
    }
  }
  const bool fresh =
      !w->image || w->image->width != width || w->image->height != height || w->block != nullptr;
  if (!EnsureImageLocked(*w, width, height)) return false;
  // The server may still read the image from the last put.
  AwaitPutLocked(*w);
  std::vector<RECT> rects = fresh ? std::vector<RECT>{RECT{0, 0, width, height}} : damage;
  if (w->argb && fresh) w->raw.assign(static_cast<size_t>(width) * height, 0);
  for (RECT& r : rects) {
    r.left = std::clamp<LONG>(r.left, 0, width);
    r.right = std::clamp<LONG>(r.right, 0, width);
    r.top = std::clamp<LONG>(r.top, 0, height);
    r.bottom = std::clamp<LONG>(r.bottom, 0, height);
    if (r.right <= r.left) continue;
    const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
    for (int y = r.top; y < r.bottom; ++y) {
      const uint32_t* from = pixels + static_cast<size_t>(y) * width + r.left;
      if (w->argb) {
        std::memcpy(w->raw.data() + static_cast<size_t>(y) * width + r.left, from, bytes);
      } else {
        std::memcpy(w->image->data + static_cast<size_t>(y) * w->image->bytes_per_line + r.left * 4,
                    from, bytes);
      }
    }
    if (w->argb) ComposeArgbLocked(*w, r);
  }
  if (w->info.colour_key) ApplyShapeLocked(*w);
  for (const RECT& r : rects) PutLocked(*w, r);
  XFlush(dpy_);
  ReadLocaleLocked();
  return false;  // the pixels were copied
}

// Read on the thread that shows the windows, as the first title's
// conversion used to read it, once the first picture is on its way: the
// input method, keyboard text and the titles that waited for it need it.
void Backend::ReadLocaleLocked() {
  if (locale_read_) return;
  locale_read_ = true;
  XSupportsLocale();
  bool written = false;
  for (auto& [id, w] : windows_) {
    written = written || w.name_pending;
    WriteConvertedNameLocked(w);
  }
  if (written) XFlush(dpy_);
}

void Backend::DestroyNative(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (!w) return;
  if (!lost_) {
    FreeImageLocked(*w);
    if (w->ic) XDestroyIC(w->ic);
    XDestroyWindow(dpy_, w->xid);
    XFlush(dpy_);
  }
  by_xid_.erase(w->xid);
  windows_.erase(id);
}

void Backend::ShowNative(uintptr_t id, bool shown) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w || w->mapped == shown) return;
  w->mapped = shown;
  if (shown) {
    XMapRaised(dpy_, w->xid);
  } else if (w->info.kind == NativeKind::kPopup || w->info.kind == NativeKind::kMenu ||
             w->info.kind == NativeKind::kTooltip) {
    XUnmapWindow(dpy_, w->xid);
  } else {
    XWithdrawWindow(dpy_, w->xid, screen_);
  }
  XFlush(dpy_);
}

void Backend::MoveNative(uintptr_t id, const RECT& rect) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  w->rect = rect;
  w->requested.push_back(rect);
  if (w->requested.size() > 64) w->requested.pop_front();
  const int width = std::max<int>(1, rect.right - rect.left);
  const int height = std::max<int>(1, rect.bottom - rect.top);
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = USPosition | PPosition | USSize | PSize;
  hints->x = rect.left;
  hints->y = rect.top;
  hints->width = width;
  hints->height = height;
  XSetWMNormalHints(dpy_, w->xid, hints);
  XFree(hints);
  XMoveResizeWindow(dpy_, w->xid, rect.left, rect.top, width, height);
  XFlush(dpy_);
}

void Backend::RestackNative(uintptr_t id, uintptr_t above) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  NativeWin* a = FindLocked(above);
  if (!a) {
    XRaiseWindow(dpy_, w->xid);
  } else {
    XWindowChanges c{};
    c.sibling = a->xid;
    c.stack_mode = Below;
    // Only a window the manager took into a frame of its own needs the
    // request through the root window, and finding out is a round trip.
    if (HasWindowManagerLocked()) {
      XReconfigureWMWindow(dpy_, w->xid, screen_, CWSibling | CWStackMode, &c);
    } else {
      XConfigureWindow(dpy_, w->xid, CWSibling | CWStackMode, &c);
    }
  }
  XFlush(dpy_);
}

void Backend::SetNativeTitle(uintptr_t id, const std::u16string& title) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  // A document's opening sets the same title several times over.
  if (lost_ || !w || w->info.title == title) return;
  w->info.title = title;
  SetNameLocked(*w);
  XFlush(dpy_);
}

void Backend::SetNameLocked(NativeWin& w) {
  const std::string utf8 = Utf8(w.info.title);
  XChangeProperty(dpy_, w.xid, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  // Xlib's conversion reads the locale's whole database at its first use
  // (about a millisecond). A title it would keep as STRING is written as it
  // would write it, with the locale's name beside it. Any other waits until
  // the database is read after the first present (the UTF-8 name above is
  // what desktops show): windows made at the start and made children before
  // any picture, as a plug-in's views are, never need it.
  const std::optional<std::string> latin = LatinTitle(w.info.title);
  if (!latin) {
    w.name_pending = true;
    if (locale_read_) {
      WriteConvertedNameLocked(w);
    } else {
      // No earlier title stays behind while this one waits.
      XDeleteProperty(dpy_, w.xid, XA_WM_NAME);
    }
    return;
  }
  w.name_pending = false;
  XChangeProperty(dpy_, w.xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin->data()),
                  static_cast<int>(latin->size()));
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale) {
    XChangeProperty(dpy_, w.xid, A("WM_LOCALE_NAME"), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(locale),
                    static_cast<int>(std::strlen(locale)));
  }
}

void Backend::WriteConvertedNameLocked(NativeWin& w) {
  if (!w.name_pending) return;
  w.name_pending = false;
  const std::string utf8 = Utf8(w.info.title);
  Xutf8SetWMProperties(dpy_, w.xid, utf8.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
}

void Backend::SetNativeIcon(uintptr_t id, const CursorShape& icon) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.argb.size() < static_cast<size_t>(icon.width) * icon.height) {
    XDeleteProperty(dpy_, w->xid, A("_NET_WM_ICON"));
  } else {
    // Format 32 properties travel as longs.
    std::vector<long> data;
    data.reserve(2 + icon.argb.size());
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (uint32_t p : icon.argb) data.push_back(static_cast<long>(p));
    XChangeProperty(dpy_, w->xid, A("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
  }
  XFlush(dpy_);
}

void Backend::SetNativeLayered(uintptr_t id, BYTE alpha, bool colour_key, COLORREF key) {
  // A layered window without constant alpha or colour key whose attributes
  // the layer does not give out takes its alpha from its own pixels
  // (UpdateLayeredWindow with ULW_ALPHA). Asked before the backend's lock.
  const auto hwnd = reinterpret_cast<HWND>(id);
  const bool per_pixel = alpha == 255 && !colour_key &&
                         (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                         !GetLayeredWindowAttributes(hwnd, nullptr, nullptr, nullptr);
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  w->info.alpha = alpha;
  const bool was_keyed = w->info.colour_key;
  w->info.colour_key = colour_key;
  w->info.key = key;
  w->per_pixel = per_pixel;
  if (w->argb) {
    // The compositing manager blends the image's own alpha: compose it
    // again from the presented pixels.
    if (w->image && w->raw.size() == static_cast<size_t>(w->image->width) * w->image->height) {
      const RECT all{0, 0, w->image->width, w->image->height};
      AwaitPutLocked(*w);
      ComposeArgbLocked(*w, all);
      PutLocked(*w, all);
    }
    if (colour_key || was_keyed) ApplyShapeLocked(*w);
    XFlush(dpy_);
    return;
  }
  // Without a compositing manager's ARGB visuals, the window manager's
  // opacity is the constant alpha.
  if (alpha == 255) {
    XDeleteProperty(dpy_, w->xid, A("_NET_WM_WINDOW_OPACITY"));
  } else {
    const unsigned long opacity = alpha * 0x01010101ul;
    XChangeProperty(dpy_, w->xid, A("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&opacity), 1);
  }
  if (colour_key || was_keyed) ApplyShapeLocked(*w);
  XFlush(dpy_);
}

void Backend::SetNativeShape(uintptr_t id, const std::vector<RECT>& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  w->region = shape;
  ApplyShapeLocked(*w);
  XFlush(dpy_);
}

void Backend::ReadCursorsAheadLocked() {
  if (cursors_read_ahead_) return;
  cursors_read_ahead_ = true;
  AskCursorExtensions();
  // The theme and size as XcursorLibraryLoadCursor reads them, asked here
  // with the display; the files are read without it.
  const char* theme = XcursorGetTheme(dpy_);
  const bool themed = theme != nullptr;
  std::string theme_name = themed ? theme : "";
  const int size = XcursorGetDefaultSize(dpy_);
  cursors_animate_ = XcursorSupportsAnim(dpy_);
  cursors_read_ = false;
  try {
    cursor_reader_ = std::thread([this, themed, theme_name, size, animate = cursors_animate_] {
      ReadCursorsAhead(themed, theme_name, size, animate);
    });
  } catch (const std::system_error&) {
    // Read when first shown instead.
    cursors_animate_ = false;
    cursors_read_ = true;
  }
}

void Backend::ReadCursorsAhead(bool themed, const std::string& theme, int size, bool animate) {
  bool animated = false;
  for (const char* name : kCursorsReadAhead) {
    XcursorImages* images = XcursorLibraryLoadImages(name, themed ? theme.c_str() : nullptr, size);
    cursor_images_[name] = images;
    animated = animated || (images && images->nimage > 1);
  }
  cursors_read_ = true;
  cursors_read_.notify_all();
  if (!animate || !animated) return;
  for (;;) {
    CursorDue due;
    {
      std::unique_lock<std::mutex> wait(cursor_mutex_);
      cursor_wake_.wait(wait, [this] { return stop_ || cursor_due_; });
      if (stop_) return;
      due = *cursor_due_;
      cursor_due_.reset();
      // Half the first frame's delay for a quick show to end without the
      // rest, the other half for the rest to reach the server.
      const auto start = due.shown + std::chrono::milliseconds(due.images->images[0]->delay / 2);
      cursor_wake_.wait_until(wait, start,
                              [&] { return stop_ || cursor_generation_ != due.generation; });
      if (stop_) return;
    }
    if (cursor_generation_ == due.generation && !AnimateDue(due)) return;
  }
}

bool Backend::AnimateDue(const CursorDue& due) {
  const XcursorImages* images = due.images;
  const int n = images->nimage;
  // The first frame is the still one already shown. The other pictures go
  // without the lock, each only while the show lasts.
  std::vector<Cursor> frames(n, 0);
  frames[0] = due.still;
  bool wanted = true;
  for (int i = 1; i < n && wanted; ++i) {
    wanted = cursor_generation_ == due.generation && !lost_ && !stop_;
    if (wanted) frames[i] = XcursorImageLoadCursor(dpy_, images->images[i]);
    wanted = wanted && frames[i];
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return false;
  if (!wanted || cursor_generation_ != due.generation || stop_) {
    // Made again at the next show, from the still frame kept.
    for (int i = 1; i < n; ++i)
      if (frames[i]) XFreeCursor(dpy_, frames[i]);
    XFlush(dpy_);
    return !stop_;
  }
  std::vector<XAnimCursor> steps(n);
  std::vector<unsigned long> delays(n);
  for (int i = 0; i < n; ++i) {
    delays[i] = images->images[i]->delay;
    steps[i] = XAnimCursor{frames[i], delays[i]};
  }
  const Cursor whole = XRenderCreateAnimCursor(dpy_, n, steps.data());
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - due.shown);
  steps.clear();
  for (const x11::CursorStep& step :
       x11::CursorStepsFrom(delays, static_cast<unsigned long>(elapsed.count())))
    steps.push_back(XAnimCursor{frames[step.frame], step.delay});
  const Cursor going_on =
      XRenderCreateAnimCursor(dpy_, static_cast<int>(steps.size()), steps.data());
  if (images->name) {
    XFixesSetCursorName(dpy_, whole, images->name);
    XFixesSetCursorName(dpy_, going_on, images->name);
  }
  // The animations hold the frames (the still one too) for as long as they live.
  for (Cursor frame : frames) XFreeCursor(dpy_, frame);
  system_cursors_[due.id] = whole;
  cursor_ = going_on;
  cursor_owned_ = true;
  ++cursor_generation_;
  for (auto& [id, w] : windows_) DefineCursorLocked(w.xid);
  XFlush(dpy_);
  first_frames_.erase(due.name);
  auto it = cursor_images_.find(due.name);
  if (it != cursor_images_.end()) {
    XcursorImagesDestroy(it->second);
    cursor_images_.erase(it);
  }
  return std::any_of(cursor_images_.begin(), cursor_images_.end(),
                     [](const auto& entry) { return entry.second && entry.second->nimage > 1; });
}

Cursor Backend::FirstFrameLocked(const char* name, const XcursorImages** images) {
  WaitCursorsReadLocked();
  if (!cursors_animate_) return 0;
  auto it = cursor_images_.find(name);
  if (it == cursor_images_.end() || !it->second || it->second->nimage < 2) return 0;
  Cursor& still = first_frames_[name];
  if (!still) {
    still = XcursorImageLoadCursor(dpy_, it->second->images[0]);
    if (!still) {
      first_frames_.erase(name);
      return 0;
    }
    if (it->second->name) XFixesSetCursorName(dpy_, still, it->second->name);
  }
  *images = it->second;
  return still;
}

Cursor Backend::LoadThemeCursorLocked(const char* name) {
  WaitCursorsReadLocked();
  auto it = cursor_images_.find(name);
  if (it == cursor_images_.end() || !it->second) return XcursorLibraryLoadCursor(dpy_, name);
  // The pictures carry their name, which the cursor gets as the library's
  // own load gives it.
  const Cursor cursor = XcursorImagesLoadCursor(dpy_, it->second);
  XcursorImagesDestroy(it->second);
  cursor_images_.erase(it);
  return cursor;
}

void Backend::DefineCursorLocked(Window xid) {
  if (cursor_) {
    XDefineCursor(dpy_, xid, cursor_);
  } else {
    XUndefineCursor(dpy_, xid);
  }
}

void Backend::SetCursor(const CursorShape& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return;
  // The system cursor already shown: an animation goes on where it is.
  if (shape.system_id && shape.system_id == cursor_system_id_) return;
  AskCursorExtensions();
  Cursor next = 0;
  bool owned = false;
  const SystemCursor* first_frame_of = nullptr;
  const XcursorImages* first_frame_images = nullptr;
  if (shape.system_id) {
    auto it = system_cursors_.find(shape.system_id);
    if (it != system_cursors_.end()) {
      next = it->second;
    } else {
      const SystemCursor* sc = nullptr;
      for (const SystemCursor& c : kSystemCursors) {
        if (c.id == shape.system_id) sc = &c;
      }
      if (!sc) sc = &kSystemCursors[0];
      next = FirstFrameLocked(sc->theme_name, &first_frame_images);
      if (next) {
        first_frame_of = sc;
      } else {
        next = LoadThemeCursorLocked(sc->theme_name);
        if (!next) next = XCreateFontCursor(dpy_, sc->core_shape);
        system_cursors_[shape.system_id] = next;
      }
    }
  } else if (shape.width > 0 && shape.height > 0 &&
             shape.argb.size() >= static_cast<size_t>(shape.width) * shape.height) {
    WaitCursorsReadLocked();
    XcursorImage* img = XcursorImageCreate(shape.width, shape.height);
    if (img) {
      img->xhot = std::clamp(shape.hot_x, 0, shape.width - 1);
      img->yhot = std::clamp(shape.hot_y, 0, shape.height - 1);
      std::copy(shape.argb.begin(), shape.argb.begin() + shape.width * shape.height, img->pixels);
      next = XcursorImageLoadCursor(dpy_, img);
      XcursorImageDestroy(img);
      owned = true;
    }
  } else {
    // Hidden: an empty 1 × 1 cursor.
    WaitCursorsReadLocked();
    XcursorImage* img = XcursorImageCreate(1, 1);
    if (img) {
      img->pixels[0] = 0;
      next = XcursorImageLoadCursor(dpy_, img);
      XcursorImageDestroy(img);
      owned = true;
    }
  }
  const Cursor old = cursor_;
  const bool old_owned = cursor_owned_;
  cursor_ = next;
  cursor_owned_ = owned;
  cursor_system_id_ = shape.system_id;
  const uint64_t generation = ++cursor_generation_;
  for (auto& [id, w] : windows_) DefineCursorLocked(w.xid);
  if (old && old_owned) XFreeCursor(dpy_, old);
  XFlush(dpy_);
  if (first_frame_of) {
    std::lock_guard<std::mutex> due_lock(cursor_mutex_);
    cursor_due_ =
        CursorDue{shape.system_id, first_frame_of->theme_name,      first_frame_images, next,
                  generation,      std::chrono::steady_clock::now()};
    cursor_wake_.notify_one();
  }
}

void Backend::WarpPointer(POINT screen) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return;
  XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, screen.x, screen.y);
  XFlush(dpy_);
}

void Backend::GrabPointer(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  XGrabPointer(
      dpy_, w->xid, False,
      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XFlush(dpy_);
}

void Backend::ReleasePointer() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return;
  XUngrabPointer(dpy_, CurrentTime);
  XFlush(dpy_);
}

void Backend::SendRootMessageLocked(Window xid, Atom type, long l0, long l1, long l2, long l3) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xid;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  XSendEvent(dpy_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &ev);
}

void Backend::SendWmStateLocked(NativeWin& w, long action, Atom a, Atom b) {
  SendRootMessageLocked(w.xid, A("_NET_WM_STATE"), action, static_cast<long>(a),
                        static_cast<long>(b), 1);
}

void Backend::RequestActivate(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w || !w->mapped) return;
  focus_request_ = NextRequest(dpy_);
  if (HasWindowManagerLocked()) {
    SendRootMessageLocked(w->xid, A("_NET_ACTIVE_WINDOW"), 1, CurrentTime, 0, 0);
  } else {
    // Without a window manager the request is the focus itself; a window
    // not yet viewable fails quietly (errors are ignored).
    XSetInputFocus(dpy_, w->xid, RevertToParent, CurrentTime);
  }
  XFlush(dpy_);
  AfterRoundTripLocked();
}

void Backend::RequestMinimize(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  w->iconic = true;
  XIconifyWindow(dpy_, w->xid, screen_);
  XFlush(dpy_);
}

void Backend::RequestMaximize(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  w->maximized = true;
  w->iconic = false;
  SendWmStateLocked(*w, 1, A("_NET_WM_STATE_MAXIMIZED_VERT"), A("_NET_WM_STATE_MAXIMIZED_HORZ"));
  XFlush(dpy_);
}

void Backend::RequestRestore(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  if (w->iconic && w->mapped) {
    XMapRaised(dpy_, w->xid);
    if (HasWindowManagerLocked()) {
      SendRootMessageLocked(w->xid, A("_NET_ACTIVE_WINDOW"), 1, CurrentTime, 0, 0);
    }
  }
  w->iconic = false;
  if (w->maximized) {
    w->maximized = false;
    SendWmStateLocked(*w, 0, A("_NET_WM_STATE_MAXIMIZED_VERT"), A("_NET_WM_STATE_MAXIMIZED_HORZ"));
  }
  XFlush(dpy_);
}

void Backend::OfferClipboard(const std::vector<UINT>& formats,
                             std::function<std::vector<BYTE>(UINT)> render) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return;
  clipboard_->Offer(formats, std::move(render));
}

bool Backend::ReadClipboard(UINT format, std::vector<BYTE>* data) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (lost_) return false;
  const bool ok = clipboard_->Read(format, data, lock, [this] { Wake(); });
  return ok;
}

std::vector<UINT> Backend::ClipboardFormats() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (lost_) return {};
  return clipboard_->Formats(lock, [this] { Wake(); });
}

XFontSet Backend::FontSetLocked(const std::u16string& face, int pixels) {
  // X font names use '-', '*', '?' and ',' as syntax: a face with them
  // would name other fonts, so they are dropped.
  std::string name;
  for (char c : Utf16ToUtf8(face)) {
    if (!std::strchr("-*?,", c))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const auto key = std::make_pair(name, pixels);
  auto it = font_sets_.find(key);
  if (it != font_sets_.end()) return it->second;
  const std::string size = pixels > 0 ? std::to_string(pixels) : "*";
  // The face at the size, else any face at the size, else anything: the
  // method needs some font for each of the locale's character sets.
  std::string list;
  if (!name.empty()) list += "-*-" + name + "-medium-r-*--" + size + "-*-*-*-*-*-*-*,";
  list += "-*-*-medium-r-*--" + size + "-*-*-*-*-*-*-*,-*-*-*-*-*--" + size + "-*,*";
  char** missing = nullptr;
  int missing_count = 0;
  char* fallback = nullptr;
  XFontSet set = XCreateFontSet(dpy_, list.c_str(), &missing, &missing_count, &fallback);
  if (missing) XFreeStringList(missing);
  font_sets_[key] = set;
  return set;
}

void Backend::SetImeSpot(uintptr_t id, POINT client, const std::u16string& face, int font_height) {
  std::lock_guard<std::mutex> lock(mutex_);
  NativeWin* w = FindLocked(id);
  if (lost_ || !w) return;
  w->spot = client;
  w->spot_face = face;
  w->spot_height = font_height;
  w->spot_pending = true;
  if (w->ic_made) ApplyImeSpotLocked(*w);
}

void Backend::ApplyImeSpotLocked(NativeWin& w) {
  w.spot_pending = false;
  if (!w.ic || !w.spot_style) return;
  XPoint spot{static_cast<short>(w.spot.x), static_cast<short>(w.spot.y)};
  // The layer's height is a font height as LOGFONT has it (negative: the
  // character height); either way it is the pixel size asked for.
  XFontSet set = w.spot_face.empty() && w.spot_height == 0
                     ? nullptr
                     : FontSetLocked(w.spot_face, std::abs(w.spot_height));
  XVaNestedList attrs = set ? XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, set, nullptr)
                            : XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
  XSetICValues(w.ic, XNPreeditAttributes, attrs, nullptr);
  XFree(attrs);
  XFlush(dpy_);
}

void Backend::Beep(UINT) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return;
  XBell(dpy_, 0);
  XFlush(dpy_);
}

bool Backend::SetTrayIcon(uintptr_t id, UINT icon_id, const CursorShape* icon,
                          const std::u16string& tip, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lost_) return false;
  const auto key = std::make_pair(id, icon_id);
  auto it = trays_.find(key);
  if (remove) {
    if (it != trays_.end()) {
      XDestroyWindow(dpy_, it->second.xid);
      trays_.erase(it);
      XFlush(dpy_);
    }
    return true;
  }
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_);
  const Window manager = XGetSelectionOwner(dpy_, A(selection.c_str()));
  if (manager == None) return false;  // no notification area: the caller's fallback runs
  const bool fresh = it == trays_.end();
  TrayWin& t = trays_[key];
  if (fresh) {
    XSetWindowAttributes attrs{};
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       StructureNotifyMask;
    attrs.background_pixel = 0;
    t.xid = XCreateWindow(dpy_, root_, 0, 0, kTraySize, kTraySize, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWEventMask | CWBackPixel, &attrs);
    // XEMBED version 0, mapped: the manager maps the icon once it holds it.
    const long xembed[2] = {0, 1};
    XChangeProperty(dpy_, t.xid, A("_XEMBED_INFO"), A("_XEMBED_INFO"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(xembed), 2);
  }
  const std::string name = Utf16ToUtf8(tip);
  XChangeProperty(dpy_, t.xid, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()),
                  static_cast<int>(name.size()));
  if (icon && icon->width > 0 && icon->height > 0 &&
      icon->argb.size() >= static_cast<size_t>(icon->width) * icon->height) {
    t.icon = *icon;
  } else if (fresh) {
    t.icon = CursorShape{};
  }
  if (fresh) {
    RequestDockLocked(manager, t.xid);
  } else {
    PaintTrayLocked(t);
  }
  XFlush(dpy_);
  return true;
}

void Backend::RequestDockLocked(Window manager, Window icon) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = manager;
  e.xclient.message_type = A("_NET_SYSTEM_TRAY_OPCODE");
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = 0;  // SYSTEM_TRAY_REQUEST_DOCK
  e.xclient.data.l[2] = static_cast<long>(icon);
  XSendEvent(dpy_, manager, False, NoEventMask, &e);
}

void Backend::PaintTrayLocked(const TrayWin& t) {
  // The picture fills the largest centred square the panel gave the window
  // (nearest pixel), alpha blended over the panel's usual grey: the icon
  // window has no ARGB visual of its own.
  const int w = std::max(t.width, 1), h = std::max(t.height, 1);
  const int side = std::min(w, h), left = (w - side) / 2, top = (h - side) / 2;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0xC0C0C0);
  const CursorShape& icon = t.icon;
  if (!icon.argb.empty()) {
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const uint32_t p = icon.argb[static_cast<size_t>(y * icon.height / side) * icon.width +
                                     x * icon.width / side];
        const uint32_t a = p >> 24;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t c = (p >> shift) & 0xFF;
          out |= ((c * a + 0xC0 * (255 - a)) / 255) << shift;
        }
        pixels[static_cast<size_t>(top + y) * w + left + x] = out;
      }
    }
  }
  XImage* image =
      XCreateImage(dpy_, visual_, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                   static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4);
  if (!image) return;
  GC gc = XCreateGC(dpy_, t.xid, 0, nullptr);
  XPutImage(dpy_, t.xid, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFreeGC(dpy_, gc);
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);
}

bool Backend::TrayEventLocked(XEvent& ev, Pushes* out) {
  if (ev.type == ClientMessage && ev.xclient.window == root_ &&
      ev.xclient.message_type == A("MANAGER")) {
    // A tray manager started (or restarted): icons docked before dock again.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_);
    if (static_cast<Atom>(ev.xclient.data.l[1]) != A(selection.c_str())) return false;
    const auto manager = static_cast<Window>(ev.xclient.data.l[2]);
    for (const auto& entry : trays_) RequestDockLocked(manager, entry.second.xid);
    XFlush(dpy_);
    return true;
  }
  for (auto& [key, t] : trays_) {
    if (t.xid != ev.xany.window) continue;
    const uintptr_t id = key.first;
    const UINT uid = key.second;
    UINT message = 0;
    POINT pt{};
    switch (ev.type) {
      case Expose:
        if (ev.xexpose.count == 0) PaintTrayLocked(t);
        return true;
      case ConfigureNotify:
        if (ev.xconfigure.width != t.width || ev.xconfigure.height != t.height) {
          t.width = ev.xconfigure.width;
          t.height = ev.xconfigure.height;
          PaintTrayLocked(t);
          XFlush(dpy_);
        }
        return true;
      case ButtonPress:
      case ButtonRelease: {
        const bool down = ev.type == ButtonPress;
        static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
        static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
        if (ev.xbutton.button < 1 || ev.xbutton.button > 3) return true;
        message = (down ? kDown : kUp)[ev.xbutton.button - 1];
        pt = POINT{ev.xbutton.x_root, ev.xbutton.y_root};
        if (down) {
          // A second press soon enough and near enough is the double click
          // the callback expects; the layer's settings say how soon and near.
          const unsigned button = ev.xbutton.button;
          const Time time = ev.xbutton.time;
          InputSink* sink = &LayerInputSink();
          const auto k = key;
          out->push_back([this, sink, k, button, time, pt, message] {
            static constexpr UINT kDouble[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK,
                                               WM_RBUTTONDBLCLK};
            TrayPress& last = tray_press_;
            const bool twice = last.button == button && last.key == k &&
                               time - last.time <= GetDoubleClickTime() &&
                               std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                               std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            last = twice ? TrayPress{} : TrayPress{k, button, time, pt};
            sink->TrayClick(k.first, k.second, twice ? kDouble[button - 1] : message, pt);
          });
          return true;
        }
        break;
      }
      case MotionNotify:
        message = WM_MOUSEMOVE;
        pt = POINT{ev.xmotion.x_root, ev.xmotion.y_root};
        break;
      default:
        return true;
    }
    InputSink* sink = &LayerInputSink();
    out->push_back([=] { sink->TrayClick(id, uid, message, pt); });
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The reader thread.

// Both wait for the server's answers; nothing before the first event
// needs them, so the windows' thread goes on with its start meanwhile, and
// takes the backend's lock as it likes. Only this thread reads the event
// base.
void Backend::SelectKeyAndScreenEvents() {
  if (stop_ || lost_) return;
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(dpy_, True, &detectable);
  int rr_event = 0, rr_error = 0;
  // Before the lock below: the first use of the fixes library takes it.
  AskCursorExtensions();
  std::lock_guard<std::mutex> first_use(extension_mutex_);
  // Other programs take the clipboard without telling a process that never
  // owned it (and tell an owner only once): the fixes extension reports
  // every new owner, so a paste reads what was copied last.
  int fixes_event = 0, fixes_error = 0;
  if (XFixesQueryExtension(dpy_, &fixes_event, &fixes_error)) {
    XFixesSelectSelectionInput(dpy_, root_, A("CLIPBOARD"), XFixesSetSelectionOwnerNotifyMask);
    fixes_event_base_ = fixes_event;
    // A program that copied before this one started.
    if (clipboard_->Foreign(XGetSelectionOwner(dpy_, A("CLIPBOARD")))) {
      LayerInputSink().ClipboardOwnerChanged();
    }
  }
  if (XRRQueryExtension(dpy_, &rr_event, &rr_error)) {
    rr_event_base_ = rr_event;
    XRRSelectInput(dpy_, root_,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask |
                       RROutputPropertyNotifyMask | RRProviderChangeNotifyMask |
                       RRProviderPropertyNotifyMask | RRResourceChangeNotifyMask);
  }
}

void Backend::ReaderLoop() {
  InputSink& sink = LayerInputSink();
  (void)sink;
  WarmUpReplies();
  for (;;) {
    Pushes out;
    std::optional<std::chrono::steady_clock::time_point> expiry;
    bool queued = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_ || lost_) break;
      while (!lost_ && XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        // Opening the method reads the locale's compose tables and holds
        // the display for milliseconds: not while a new window is shown and
        // takes the focus and paints, but once things are quiet, or at the
        // window's first key. Keys come to the focused window, so a context
        // made for a key takes the focus.
        if (ev.type == KeyPress || ev.type == KeyRelease) {
          NativeWin* w = FindXLocked(ev.xany.window);
          if (w && !w->ic_made) {
            EnsureInputContextLocked(*w);
            if (w->ic) XSetICFocus(w->ic);
          }
        } else if (ev.type == FocusIn) {
          NativeWin* w = FindXLocked(ev.xany.window);
          if (w && !w->ic_made) im_wanted_ = w->id;
        }
        if (XFilterEvent(&ev, None)) continue;
        HandleLocked(ev, &out);
      }
      // An outgoing transfer whose requestor stopped reading ends on time.
      if (!lost_) {
        clipboard_->ExpireTransfers(std::chrono::steady_clock::now());
        expiry = clipboard_->NextExpiry();
      }
      // A round trip made after the last read (ending a transfer takes
      // one) may have queued events that the socket no longer announces.
      queued = !lost_ && XEventsQueued(dpy_, QueuedAlready) > 0;
    }
    // Pushed without the backend's lock: the sink may call back into it.
    for (auto& push : out) push();
    if (lost_ || stop_) break;
    if (!out.empty()) {
      // A push may have answered a request with a transfer, and made a
      // round trip for it.
      std::lock_guard<std::mutex> lock(mutex_);
      if (!lost_) expiry = clipboard_->NextExpiry();
      queued = queued || (!lost_ && XEventsQueued(dpy_, QueuedAlready) > 0);
    }
    if (queued) continue;
    pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int wait = im_wanted_ ? kImQuietWait : wake_[0] >= 0 ? -1 : 50;
    if (expiry) {
      const auto ms =
          std::chrono::ceil<std::chrono::milliseconds>(*expiry - std::chrono::steady_clock::now())
              .count();
      const int until = static_cast<int>(std::clamp<long long>(ms, 1, 60000));
      wait = wait < 0 ? until : std::min(wait, until);
    }
    if (poll(fds, wake_[0] >= 0 ? 2 : 1, wait) == 0 && im_wanted_) {
      std::lock_guard<std::mutex> lock(mutex_);
      // The context waits for the locale database, which the main thread
      // reads after its first present.
      if (!lost_ && !locale_read_) continue;
      NativeWin* w = lost_ ? nullptr : FindLocked(im_wanted_);
      im_wanted_ = 0;
      if (w && !w->ic_made) {
        EnsureInputContextLocked(*w);
        Window focus = None;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        if (w->ic && focus == w->xid) XSetICFocus(w->ic);
        AfterRoundTripLocked();
      }
    }
    if (wake_[0] >= 0 && (fds[1].revents & POLLIN)) {
      char buf[64];
      while (read(wake_[0], buf, sizeof buf) > 0) {
      }
    }
  }
  if (lost_ && !stop_) {
    // The display is gone: the windows' thread ends the session and the
    // process, so at-exit work (the settings flush) still runs.
    std::vector<HWND> windows;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& [id, w] : windows_) windows.push_back(reinterpret_cast<HWND>(id));
    }
    for (HWND hwnd : windows) {
      if (RunOnWindowThread(hwnd, [] {
            // No one can answer a prompt the session's end puts up now (a
            // frame asking what to close): the quit message ends every
            // modal loop at once, as it does on a shut-down desktop.
            PostQuitMessage(1);
            EndSession();
            std::exit(1);
          })) {
        return;
      }
    }
    std::exit(1);
  }
}

void Backend::HandleLocked(XEvent& ev, Pushes* out) {
  InputSink* sink = &LayerInputSink();
  if (clipboard_->Handle(ev, out)) return;
  if (fixes_event_base_ >= 0 && ev.type == fixes_event_base_ + XFixesSelectionNotify) {
    clipboard_->OwnerChanged(reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev), out);
    return;
  }
  if (ev.type == PropertyNotify && ev.xproperty.window == root_) {
    if (ev.xproperty.atom == A("_NET_WORKAREA")) InvalidateMonitorsLocked();
    if (ev.xproperty.atom == A("_NET_SUPPORTING_WM_CHECK")) wm_known_ = WmKnown::kNo;
    return;
  }
  if (rr_event_base_ >= 0 &&
      (ev.type == rr_event_base_ + RRScreenChangeNotify || ev.type == rr_event_base_ + RRNotify)) {
    XRRUpdateConfiguration(&ev);
    InvalidateMonitorsLocked();
    return;
  }
  if (TrayEventLocked(ev, out)) return;
  NativeWin* w = FindXLocked(ev.xany.window);
  if (!w) return;
  const uintptr_t id = w->id;
  switch (ev.type) {
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = ev.xbutton;
      const POINT pt{b.x_root, b.y_root};
      const bool down = ev.type == ButtonPress;
      unsigned mk = 0;
      switch (b.button) {
        case 1:
          mk = MK_LBUTTON;
          break;
        case 2:
          mk = MK_MBUTTON;
          break;
        case 3:
          mk = MK_RBUTTON;
          break;
        case 4:
        case 5:
        case 6:
        case 7: {
          if (!down) return;
          // Up and right are positive, as WHEEL_DELTA steps.
          const int delta = (b.button == 4 || b.button == 7) ? 120 : -120;
          const bool horizontal = b.button >= 6;
          const unsigned buttons = buttons_;
          out->push_back([=] { sink->Pointer(pt, buttons, delta, horizontal, 0); });
          return;
        }
        default:
          return;  // the sink has no other buttons
      }
      buttons_ = down ? (buttons_ | mk) : (buttons_ & ~mk);
      const unsigned buttons = buttons_;
      out->push_back([=] { sink->Pointer(pt, buttons, 0, false, 0); });
      return;
    }
    case MotionNotify: {
      const POINT pt{ev.xmotion.x_root, ev.xmotion.y_root};
      const unsigned buttons = buttons_;
      out->push_back([=] { sink->Pointer(pt, buttons, 0, false, 0); });
      return;
    }
    case EnterNotify:
    case LeaveNotify: {
      if (ev.xcrossing.mode != NotifyNormal) return;
      const POINT pt{ev.xcrossing.x_root, ev.xcrossing.y_root};
      const unsigned buttons = buttons_;
      out->push_back([=] { sink->Pointer(pt, buttons, 0, false, 0); });
      return;
    }
    case KeyPress:
    case KeyRelease:
      KeyLocked(*w, ev.xkey, ev.type == KeyPress, out);
      return;
    case FocusIn:
      if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab ||
          ev.xfocus.detail == NotifyPointer || ev.xfocus.detail == NotifyInferior ||
          ev.xfocus.serial < focus_request_) {
        return;
      }
      FocusInLocked(*w, out);
      return;
    case FocusOut: {
      if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab ||
          ev.xfocus.detail == NotifyPointer || ev.xfocus.detail == NotifyInferior ||
          ev.xfocus.serial < focus_request_) {
        return;
      }
      if (w->ic) XUnsetICFocus(w->ic);
      const uint64_t stamp = sink->FocusStamp();
      out->push_back([=] { sink->Focus(id, false, stamp); });
      return;
    }
    case Expose: {
      // Answered from the backend's copy; the layer is not involved.
      const XExposeEvent& e = ev.xexpose;
      PutLocked(*w, Rect(e.x, e.y, e.width, e.height));
      if (e.count == 0) XFlush(dpy_);
      return;
    }
    case ConfigureNotify:
      ConfigureLocked(*w, ev.xconfigure, out);
      return;
    case ReparentNotify:
      w->reparented = ev.xreparent.parent != root_;
      return;
    case PropertyNotify:
      if (ev.xproperty.atom == A("WM_STATE") || ev.xproperty.atom == A("_NET_WM_STATE")) {
        StatePropertyLocked(*w, out);
      }
      return;
    case ClientMessage: {
      const XClientMessageEvent& c = ev.xclient;
      if (c.message_type != A("WM_PROTOCOLS")) return;
      const Atom what = static_cast<Atom>(c.data.l[0]);
      if (what == A("WM_DELETE_WINDOW")) {
        out->push_back([=] { sink->CloseRequest(id); });
      } else if (what == A("_NET_WM_PING")) {
        // Answered here: a busy window procedure must not make the
        // desktop call the program hung... nor can it, as nothing waits.
        XEvent reply = ev;
        reply.xclient.window = root_;
        XSendEvent(dpy_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
        XFlush(dpy_);
      }
      return;
    }
    default:
      return;
  }
}

void Backend::KeyLocked(NativeWin& w, XKeyEvent& e, bool down, Pushes* out) {
  InputSink* sink = &LayerInputSink();
  std::u16string text;
  KeySym state_sym = 0;
  if (down && w.ic) {
    char stack[64];
    std::string buf(stack, 0);
    Status status = 0;
    int n = Xutf8LookupString(w.ic, &e, stack, sizeof stack, &state_sym, &status);
    if (status == XBufferOverflow) {
      buf.resize(n);
      n = Xutf8LookupString(w.ic, &e, buf.data(), n, &state_sym, &status);
      text = Utf16(buf.data(), std::max(0, n));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text = Utf16(stack, std::max(0, n));
    }
    if (status == XLookupChars && e.keycode == 0) {
      // Text the input method committed: the composition path.
      out->push_back([=] { sink->Composition(u"", text); });
      return;
    }
    if (status != XLookupKeySym && status != XLookupBoth) state_sym = 0;
  }
  if (!state_sym) {
    char latin[8];
    XLookupString(&e, latin, sizeof latin, &state_sym, nullptr);
  }
  const int group = (e.state >> 13) & 3;
  const KeySym base = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(e.keycode), group, 0);
  // The unshifted keysym names the key (so Shift+1 is still '1'), except on
  // the keypad, where NumLock decides between digits and movement.
  unsigned vk = IsKeypadKey(base) ? VkOfKeysym(state_sym) : VkOfKeysym(base);
  if (!vk) vk = VkOfKeysym(state_sym);
  if (!vk) vk = 0xE7;                 // VK_PACKET: a key known only by its text
  if (vk == VK_DELETE) text.clear();  // no character for Delete, as on Windows
  const ScanCode scan = ScanOfKeycode(e.keycode);
  bool repeat = false;
  if (down) {
    repeat = !keys_down_.insert(e.keycode).second;
  } else {
    keys_down_.erase(e.keycode);
  }
  out->push_back([=] { sink->Key(vk, scan.code, scan.extended, down, repeat, text, 0); });
}

void Backend::FocusInLocked(NativeWin& w, Pushes* out) {
  InputSink* sink = &LayerInputSink();
  if (w.ic) XSetICFocus(w.ic);
  const uintptr_t id = w.id;
  // Keys released while another program had the focus are released here
  // too, so no Ctrl stays down.
  char keymap[32] = {};
  XQueryKeymap(dpy_, keymap);
  AfterRoundTripLocked();
  std::vector<unsigned> released;
  for (unsigned kc : keys_down_) {
    if (!(keymap[kc / 8] & (1 << (kc % 8)))) released.push_back(kc);
  }
  for (unsigned kc : released) {
    keys_down_.erase(kc);
    const KeySym sym = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(kc), 0, 0);
    const unsigned vk = VkOfKeysym(sym);
    const ScanCode scan = ScanOfKeycode(kc);
    if (vk) out->push_back([=] { sink->Key(vk, scan.code, scan.extended, false, false, u"", 0); });
  }
  const uint64_t stamp = sink->FocusStamp();
  out->push_back([=] { sink->Focus(id, true, stamp); });
}

void Backend::ConfigureLocked(NativeWin& w, const XConfigureEvent& e, Pushes* out) {
  InputSink* sink = &LayerInputSink();
  int x = e.x, y = e.y;
  if (!e.send_event && w.reparented) {
    // Relative to the window manager's frame: the synthetic event in root
    // coordinates follows; translate anyway, for managers that send none.
    Window child;
    XTranslateCoordinates(dpy_, w.xid, root_, 0, 0, &x, &y, &child);
    AfterRoundTripLocked();
  }
  const RECT r = Rect(x, y, e.width, e.height);
  // Echoes of the layer's own moves, in order.
  for (size_t i = 0; i < w.requested.size(); ++i) {
    if (SameRect(w.requested[i], r)) {
      w.requested.erase(w.requested.begin(), w.requested.begin() + static_cast<long>(i) + 1);
      return;
    }
  }
  if (SameRect(r, w.rect)) return;
  w.rect = r;
  const uintptr_t id = w.id;
  out->push_back([=] { sink->Configure(id, r); });
}

void Backend::StatePropertyLocked(NativeWin& w, Pushes* out) {
  InputSink* sink = &LayerInputSink();
  bool iconic = false, max_v = false, max_h = false;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom wm_state = A("WM_STATE");
  // Another client may set either in items of any size: only 32-bit items
  // come as the longs read here, others would be read past their end.
  if (XGetWindowProperty(dpy_, w.xid, wm_state, 0, 2, False, wm_state, &type, &format, &n, &after,
                         &data) == Success &&
      data && format == 32 && n >= 1) {
    iconic = reinterpret_cast<const long*>(data)[0] == IconicState;
  }
  if (data) XFree(data);
  data = nullptr;
  if (XGetWindowProperty(dpy_, w.xid, A("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &n,
                         &after, &data) == Success &&
      data && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < n; ++i) {
      if (atoms[i] == A("_NET_WM_STATE_HIDDEN")) iconic = true;
      if (atoms[i] == A("_NET_WM_STATE_MAXIMIZED_VERT")) max_v = true;
      if (atoms[i] == A("_NET_WM_STATE_MAXIMIZED_HORZ")) max_h = true;
    }
  }
  if (data) XFree(data);
  AfterRoundTripLocked();
  const bool maximized = max_v && max_h;
  UINT command = 0;
  if (iconic && !w.iconic) {
    command = SC_MINIMIZE;
  } else if (!iconic && maximized && (w.iconic || !w.maximized)) {
    command = SC_MAXIMIZE;
  } else if (!iconic && !maximized && (w.iconic || w.maximized)) {
    command = SC_RESTORE;
  }
  w.iconic = iconic;
  w.maximized = maximized;
  if (!command) return;
  const uintptr_t id = w.id;
  out->push_back([=] { sink->WindowState(id, command); });
}

}  // namespace
}  // namespace x11

std::unique_ptr<X11Backend> X11Backend::Open(const char* display_name, std::string* error) {
  XInitThreads();
  Display* dpy = XOpenDisplay(display_name);
  if (!dpy) {
    if (error) {
      *error =
          std::string("cannot open X display \"") +
          (display_name ? display_name : (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")) +
          "\"";
    }
    return nullptr;
  }
  const int screen = DefaultScreen(dpy);
  Visual* v = DefaultVisual(dpy, screen);
  if (DefaultDepth(dpy, screen) != 24 || v->c_class != TrueColor || v->red_mask != 0xFF0000 ||
      v->green_mask != 0xFF00 || v->blue_mask != 0xFF) {
    if (error) *error = "the X display's default visual is not 24-bit TrueColor";
    XCloseDisplay(dpy);
    return nullptr;
  }
  // Shared memory only works beside the server; remote displays and
  // servers without the extension get plain requests. Without memory
  // files, shared memory is System V segments only.
  const char* no_shm = std::getenv("KELST_X11_NO_SHM");
  const char* no_files = std::getenv("KELST_X11_NO_SHM_FILES");
  return std::make_unique<x11::Backend>(dpy, !(no_shm && *no_shm == '1'),
                                        !(no_files && *no_files == '1'));
}

X11Backend::~X11Backend() = default;

void EndSession() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows) {
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0);
  }
  for (HWND hwnd : windows) {
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
  }
}

DisplayBackendKind InstallDisplayBackend(std::string* error) {
  const char* asked = std::getenv("KELST_BACKEND");
  const std::string choice = asked ? asked : "";
  if (choice == "headless") return DisplayBackendKind::kHeadless;
  if (!choice.empty() && choice != "x11") {
    if (error) *error = "KELST_BACKEND must be headless or x11, not \"" + choice + "\"";
    return DisplayBackendKind::kFailed;
  }
  const char* display = std::getenv("DISPLAY");
  if (choice.empty() && (!display || !*display)) return DisplayBackendKind::kHeadless;
  std::string why;
  std::unique_ptr<X11Backend> backend = X11Backend::Open(nullptr, &why);
  if (!backend) {
    if (error) *error = (!display || !*display) ? kNoDisplayMessage : why;
    return choice == "x11" ? DisplayBackendKind::kFailed : DisplayBackendKind::kHeadless;
  }
  // Lives as long as the process: windows may outlive main's locals.
  SetBackend(backend.release());
  return DisplayBackendKind::kX11;
}

}  // namespace plat
