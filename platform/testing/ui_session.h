// The headless test session: one per test. It installs the headless
// backend, a virtual clock owned by the test thread, an in-memory settings
// store and a private session folder, drives the test thread's messages,
// inspects the window tree, records message traces and answers modal loops.
// On destruction it fails the test for windows, timers or hooks left behind
// (naming them from the window tree) and cleans them up.
#ifndef PLATFORM_TESTING_UI_SESSION_H_
#define PLATFORM_TESTING_UI_SESSION_H_

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/system/launch_recorder.h"
#include "platform/win/win.h"

namespace plat {

// Names the event in failure messages.
void PrintTo(const AccessibilityEvent& e, std::ostream* os);
class VirtualClock;
class SettingsStore;

namespace test {

// What a window must have to match; empty fields match anything.
struct WindowMatch {
  std::u16string class_name{};
  std::u16string caption{};
  std::u16string text{};  // the window text of a child below it
  HWND owner = nullptr;
  // A further test a support library adds (empty matches anything).
  std::function<bool(HWND)> predicate{};
  bool Matches(HWND hwnd) const;
};

struct WindowNode {
  HWND hwnd;
  std::u16string class_name;
  std::u16string text;
  int id;
  DWORD style;
  DWORD ex_style;
  RECT window;  // screen
  bool visible;
  bool enabled;
  int depth;  // 0 for top-level windows
  // The process's active window, and the focus and capture windows of the
  // test thread.
  bool active;
  bool focus;
  bool capture;
};

struct TraceEntry {
  DeliveryEvent::Kind kind;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int depth;
  LRESULT result;
  std::string name;  // as the receiver names it
};

class UiSession {
 public:
  // `backend` (borrowed, kept alive by the caller for the session's life)
  // takes the headless backend's place; the rest of the session stays.
  explicit UiSession(plat::Backend* backend = nullptr);
  ~UiSession();
  UiSession(const UiSession&) = delete;
  UiSession& operator=(const UiSession&) = delete;

  // Time and loop.
  // Pumps the test thread until no sent, posted, input or paint message is
  // left and no timer is due. It stands for the thread's main loop: each
  // message goes to the thread's pump filter (plat::SetMessagePumpFilter)
  // before dispatch, and when the queue empties the thread's idle observers
  // run, the pump going on while they left messages.
  void RunUntilIdle();
  // Moves the clock to each due time in turn up to now + ms, running until
  // idle at each.
  void Advance(uint64_t ms);
  // Advances from due timer to due timer until none falls due within max_ms.
  void Settle(uint64_t max_ms = 10'000);
  // Runs until the predicate holds, also waiting for other threads; false
  // when real_limit passes first.
  bool RunUntil(const std::function<bool()>& predicate,
                std::chrono::milliseconds real_limit = std::chrono::seconds(10));

  // The window tree.
  HWND Find(const WindowMatch& match);
  std::vector<HWND> FindAll(const WindowMatch& match);
  std::vector<WindowNode> Tree();
  std::string TreeText();
  // The messages a window received (and those posted to it), in order.
  std::vector<TraceEntry> Trace(HWND hwnd);
  // The names of Trace's entries, sent and dispatched only.
  std::vector<std::string> TraceNames(HWND hwnd);
  void ClearTrace();
  // Recording is on from the start; a driver that never reads the trace
  // turns it off so that a long session does not grow with it.
  void SetTraceRecording(bool on);
  // Image lists that live for the process once made (the shell's system
  // lists, which the first file dialog makes): those the session did not
  // find at its start count as left behind unless `lasting` names them. It
  // is asked only when the session ends with more image lists than it
  // started with, so a driver need not make them before the session.
  void SetLastingImageLists(std::function<std::vector<uintptr_t>()> lasting);

  // Environment.
  void SetScreen(const ScreenInfo& screen);
  void SetUtcNow(int64_t utc_ms);
  bool SetLocalZone(const std::string& tz_rule);
  bool SetAnsiCodePage(int code_page);
  HINSTANCE Instance();
  VirtualClock& Clock();
  HeadlessBackend& Backend();
  SettingsStore& Settings();
  const std::string& SessionFolder() const { return folder_; }
  // A shown top-level window of a test class with a white brush; rect in
  // screen coordinates.
  HWND CreateTopLevel(const std::u16string& title, WNDPROC proc, RECT rect);

  // Input through the backend's input path (hit testing, capture,
  // activation, WM_SETCURSOR and coalescing run as on screen). Points are
  // client coordinates of the window; each call runs until idle afterwards.
  enum Modifier : UINT { kShift = 1, kCtrl = 2, kAlt = 4 };
  void MoveTo(HWND hwnd, POINT client);
  void Click(HWND hwnd, POINT client, UINT button = VK_LBUTTON);
  void DoubleClick(HWND hwnd, POINT client, UINT button = VK_LBUTTON);
  // A left-button drag. Over a caption or sizing border the window's own
  // move/size loop takes the drag: answer it with OnModal (the loop's
  // window is the dragged one) to inject the moves and the release.
  void Drag(HWND hwnd, POINT from, POINT to, int steps = 4);
  void Wheel(HWND hwnd, POINT client, int delta);
  // Pointer events at a screen point with the given MK_* button state, not
  // run until idle (tests of coalescing and ordering).
  void InjectPointer(POINT screen, UINT buttons, int wheel = 0);
  // A key press and release with modifiers (kShift | kCtrl | kAlt); the
  // text it produces follows the US layout.
  void Key(UINT vk, UINT modifiers = 0);
  // A key event alone, not run until idle.
  void InjectKey(UINT vk, bool down, const std::u16string& text = u"");
  // Each character as a key press producing it (a non-BMP character as one
  // key with a surrogate pair).
  void Type(const std::u16string& text);
  void Compose(const std::u16string& preedit, const std::u16string& commit);

  // Pixels.
  enum CaptureArea { kClient, kWindow };
  Image Capture(HWND hwnd, CaptureArea area = kClient);
  Image Screen();
  COLORREF Pixel(HWND hwnd, POINT client);
  // Written for speed (libpng's quick mode, a third larger files); compact
  // for a file to keep, such as a reference image.
  static bool SavePng(const Image& image, const std::string& path, bool compact = false);
  static bool LoadPng(const std::string& path, Image* image);
  // Compares with a reference PNG within a per-channel tolerance; a missing
  // reference is written from the image (and the comparison passes).
  static void ExpectImageNear(const Image& image, const std::string& reference_png, int tolerance);

  // State.
  // The clipboard's formats, in the order set, with their bytes.
  struct ClipboardEntry {
    UINT format;
    std::u16string name;  // registered formats
    std::vector<BYTE> data;
  };
  std::vector<ClipboardEntry> Clipboard();
  // The shell's side effects in order: launches ("shell <verb> xdg-open
  // <target> ...", "process <argv...> in <folder>", "mail to ... attach
  // <copy>"), notification-area icons ("tray <hwnd> <uid>", "tray remove
  // ...") and beeps ("beep <type>"). Under the session documents, addresses
  // and mail are recorded and not run (success answered); programs started
  // by CreateProcessW are recorded and run.
  std::vector<std::string> ShellCalls();
  // The accessibility events notified since the session started (or the
  // last clear), oldest first; the log keeps the last 10,000.
  std::vector<AccessibilityEvent> AccessibilityEvents();
  void ClearAccessibilityEvents();
  // Another answer for every later launch of a kind, which then does not
  // run: a ShellExecuteW value, a CreateProcessW error (0: success without
  // running), a MAPISendMail status.
  void SetShellResult(LaunchKind kind, int64_t result);

  // A backend drop of files at a client point of the window, through the
  // layer's input sink; runs until idle.
  void DropFiles(HWND hwnd, POINT client, const std::vector<std::u16string>& paths);
  // A click with the left (VK_LBUTTON) or right button on a notification
  // icon: its button-down and button-up messages, as the backend's tray
  // event delivers them; runs until idle. False for an unknown icon.
  bool ClickTrayIcon(HWND hwnd, UINT uid, UINT button = VK_LBUTTON);

  // Modal answers. The action gets the loop's window.
  using ModalAction = std::function<void(UiSession&, HWND)>;
  void OnModal(const WindowMatch& match, ModalAction action, bool once = true);
  static ModalAction Close();
  static ModalAction KeepAdvancing(uint64_t ms);

  // Menu answers. AnswerMenu registers a one-shot responder for the next
  // menu loop: it walks to the enabled item with that command as a user
  // would (each sub-menu on the way opened, with its WM_INITMENUPOPUP and
  // WM_MENUSELECT) and chooses it; without such an item it fails the test,
  // printing the open menus, and dismisses the menu. AnswerMenuCancel
  // dismisses the next menu (Esc until its loop ends).
  void AnswerMenu(UINT command);
  void AnswerMenuCancel();
  // Every menu loop that ended during the test, as the item tree of its top
  // menu at that moment; MenuText prints one (an item a line, sub-menus
  // indented, flags after the text).
  std::vector<std::vector<MenuTreeItem>> Menus();
  static std::string MenuText(const std::vector<MenuTreeItem>& tree);
  // The monitors of the headless backend (empty: one equal to the screen).
  void SetMonitors(const std::vector<MonitorDesc>& monitors);

 private:
  struct Responder {
    WindowMatch match;
    ModalAction action;
    bool once;
  };
  static UINT MapScan(UINT vk);
  void OnDelivery(const DeliveryEvent& e);
  void OnNestedBlock(HWND window, int depth);

  std::unique_ptr<VirtualClock> clock_;
  std::unique_ptr<HeadlessBackend> backend_;
  std::unique_ptr<SettingsStore> settings_;
  std::string folder_;
  std::string old_runtime_dir_;
  bool had_runtime_dir_ = false;
  std::string old_fontconfig_;
  bool had_fontconfig_ = false;
  std::string old_cwd_;
  DWORD thread_id_;
  std::mutex trace_mutex_;
  struct Recorded {
    DeliveryEvent event;
    LRESULT result;
  };
  std::vector<Recorded> trace_;
  bool trace_recording_ = true;
  std::vector<size_t> open_;  // trace indices of procedures on the stack (test thread)
  std::vector<Responder> responders_;
  int escapes_ = 0;
  long gdi_baseline_[15] = {};
  size_t menu_baseline_ = 0;
  size_t accel_baseline_ = 0;
  std::vector<uintptr_t> image_list_baseline_;  // sorted
  std::function<std::vector<uintptr_t>()> lasting_image_lists_;
  std::vector<std::vector<MenuTreeItem>> menus_;
  std::mutex shell_mutex_;
  std::vector<std::pair<LaunchKind, int64_t>> shell_results_;
};

}  // namespace test
}  // namespace plat

#endif  // PLATFORM_TESTING_UI_SESSION_H_
