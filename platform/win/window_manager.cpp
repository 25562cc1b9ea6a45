// The window manager's state, window classes, atoms and the private message
// tables.
#include "platform/win/internal/window_manager.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_peers.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "base/ckl_bytestring.h"
#include "base/kl_encoding.h"
#include "base/kl_widechar.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_message_names.h"

namespace plat {
namespace win_detail {

std::u16string ToU16(const char16_t* text) { return text ? std::u16string(text) : u""; }

std::u16string Fold(const char16_t* text) {
  std::u16string out = ToU16(text);
  for (char16_t& c : out) c = KL_WideCharLower(c);
  return out;
}

bool FoldedEquals(const std::u16string& folded, const char16_t* text) {
  if (!text) return folded.empty();
  size_t i = 0;
  for (; text[i]; ++i) {
    if (i == folded.size()) return false;
    const char16_t c = text[i];
    // KL_WideCharLower's own rule for ASCII, without the call.
    const char16_t lower = c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c)
                                    : KL_WideCharLower(c);
    if (folded[i] != lower) return false;
  }
  return i == folded.size();
}

std::string ToUtf8(const std::u16string& text) {
  CKL_ByteString bytes = KL_UTF8Encode(text.data(), static_cast<int>(text.size()));
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

State& S() {
  static State* state = new State();
  return *state;
}

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HINSTANCE ProgramModule() {
  static HINSTANCE program = GetModuleHandleW(nullptr);
  return program;
}

void EnsureDesktop() {
  // Every window lookup comes here; once the desktop exists a load answers,
  // where call_once would set up its thread-local callable each time.
  static std::atomic<bool> made{false};
  if (made.load(std::memory_order_acquire)) return;
  static std::once_flag once;
  std::call_once(once, [] {
    ProgramModule();
    // The size is all the desktop needs: the work area, a round trip to a
    // display server, is asked for by the first window placed.
    const SIZE screen = CurrentBackend().ScreenSize();
    std::shared_ptr<Window> made[2];
    for (int i = 0; i < 2; ++i) {
      auto w = std::make_shared<Window>();
      w->proc = DesktopProc;
      w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
      w->window = w->client = RECT{0, 0, screen.cx, screen.cy};
      w->message_only = i == 1;
      w->hwnd = reinterpret_cast<HWND>(AllocateHandle(HandleKind::kWindow, w));
      made[i] = w;
    }
    std::lock_guard<std::mutex> lock(LayerMutex());
    State& s = S();
    for (auto& w : made) s.windows[reinterpret_cast<uintptr_t>(w->hwnd)] = w;
    ForgetLastFoundLocked();
    s.desktop = made[0]->hwnd;
    s.message_root = made[1]->hwnd;
    // Whatever was drawn is shown before a thread blocks.
    SetBeforeBlockHook([] { PresentDamage(); });
  });
  made.store(true, std::memory_order_release);
}

thread_local std::vector<std::pair<uintptr_t, HandleKind>> t_releases;
void TouchHookWalks();

void DeferRelease(uintptr_t value, HandleKind kind) { t_releases.emplace_back(value, kind); }

void TouchThreadLocals() {
  t_releases.reserve(4);
  TouchHookWalks();
}

void FlushReleases() {
  std::vector<std::pair<uintptr_t, HandleKind>> pending;
  pending.swap(t_releases);
  for (auto& [value, kind] : pending) ReleaseHandle(value, kind);
}

namespace {
// The live or dead entry of a handle, or null.
std::shared_ptr<Window>* EntryLocked(uintptr_t key) {
  State& s = S();
  // An entry's key is its record's handle: the one remembered pointer says
  // both what was found and for which handle.
  if (std::shared_ptr<Window>* last = s.last_entry;
      last && *last && reinterpret_cast<uintptr_t>((*last)->hwnd) == key)
    return last;
  auto it = s.windows.find(key);
  if (it == s.windows.end()) return nullptr;
  s.last_entry = &it->second;
  return s.last_entry;
}
}  // namespace

std::shared_ptr<Window> FindLocked(HWND hwnd) {
  std::shared_ptr<Window>* entry = EntryLocked(reinterpret_cast<uintptr_t>(hwnd));
  if (!entry || (*entry)->dead) return nullptr;
  return *entry;
}

Window* PeekLocked(HWND hwnd) {
  std::shared_ptr<Window>* entry = EntryLocked(reinterpret_cast<uintptr_t>(hwnd));
  if (!entry || (*entry)->dead) return nullptr;
  return entry->get();
}

void ForgetLastFoundLocked() { S().last_entry = nullptr; }

void SetNoWindowError(HWND hwnd) {
  // A window of another process answers only the calls of win_peers.h.
  SetLastError(IsRemoteWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
}

[[gnu::tls_model("initial-exec")]] constinit thread_local const Delivery* t_delivery = nullptr;

Delivery ReadDeliveryLocked(const std::shared_ptr<Window>& w) {
  return Delivery{w->hwnd, &w, w->object, w->version.load(std::memory_order_relaxed)};
}

void MarkChangedLocked(Window& w) {
  w.version.store(w.version.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

std::shared_ptr<Window> Get(HWND hwnd) {
  if (const Delivery* d = CurrentDeliveryFor(hwnd)) return *d->record;
  EnsureDesktop();
  std::shared_ptr<Window> w;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    w = FindLocked(hwnd);
  }
  if (!w) SetNoWindowError(hwnd);
  return w;
}

POINT ClientOriginLocked(const Window& w) {
  POINT p{w.client.left, w.client.top};
  if (!w.parent) return POINT{0, 0};
  HWND parent = w.parent;
  while (parent) {
    const Window* pw = PeekLocked(parent);
    if (!pw || !pw->parent) break;
    p.x += pw->client.left;
    p.y += pw->client.top;
    parent = pw->parent;
  }
  return p;
}

bool IsDescendantLocked(HWND ancestor, HWND hwnd) {
  const Window* w = PeekLocked(hwnd);
  while (w && w->parent) {
    if (w->parent == ancestor) return true;
    if (!(w->style & WS_CHILD)) return false;
    w = PeekLocked(w->parent);
  }
  return false;
}

std::shared_ptr<WindowClass> FindClassLocked(const char16_t* name, HINSTANCE module) {
  State& s = S();
  if (IS_INTRESOURCE(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& c : s.classes) {
      if (c->atom == atom && (c->module == module || (c->style & CS_GLOBALCLASS))) return c;
    }
    return nullptr;
  }
  const std::u16string folded = Fold(name);
  std::shared_ptr<WindowClass> global;
  for (auto& c : s.classes) {
    if (c->folded != folded) continue;
    if (c->module == module) return c;
    if ((c->style & CS_GLOBALCLASS) && !global) global = c;
  }
  return global;
}

ATOM AddAtomLocked(const char16_t* name) {
  State& s = S();
  if (IS_INTRESOURCE(name)) {
    const auto v = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return v > 0 && v < 0xC000 ? v : 0;
  }
  const std::u16string folded = Fold(name);
  if (folded.empty() || folded.size() > 255) return 0;
  for (auto& [atom, a] : s.atoms) {
    if (a.folded == folded) {
      ++a.references;
      return atom;
    }
  }
  if (s.next_atom == 0) return 0;  // the table is full
  const ATOM atom = s.next_atom;
  s.next_atom = s.next_atom == 0xFFFF ? 0 : static_cast<ATOM>(s.next_atom + 1);
  s.atoms[atom] = Atom{ToU16(name), folded, 1};
  return atom;
}

ATOM FindAtomLocked(const char16_t* name) {
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  const std::u16string folded = Fold(name);
  for (auto& [atom, a] : S().atoms) {
    if (a.folded == folded) return atom;
  }
  return 0;
}

thread_local std::function<void(HWND)> t_creation_hook;

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;

extern "C" {

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || wc->cbSize < sizeof(WNDCLASSEXW) || !wc->lpszClassName || !wc->lpfnWndProc ||
      wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40000 ||
      wc->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  const HINSTANCE module = wc->hInstance ? wc->hInstance : ProgramModule();
  State& s = S();
  auto existing = FindClassLocked(wc->lpszClassName, module);
  if (existing && (existing->module == module || (wc->style & CS_GLOBALCLASS))) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  if (IS_INTRESOURCE(wc->lpszClassName)) {
    c->atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(wc->lpszClassName));
    for (char ch : "#" + std::to_string(c->atom)) c->name += static_cast<char16_t>(ch);
    c->folded = c->name;
  } else {
    c->atom = AddAtomLocked(wc->lpszClassName);
    if (!c->atom) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    c->name = ToU16(wc->lpszClassName);
    c->folded = Fold(wc->lpszClassName);
  }
  c->module = module;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cls_extra = wc->cbClsExtra;
  c->wnd_extra = wc->cbWndExtra;
  c->icon = wc->hIcon;
  c->icon_small = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  c->menu_name = wc->lpszMenuName;
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  auto table = s.private_tables.find(c->folded);
  if (table != s.private_tables.end()) c->private_messages = table->second;
  s.classes.push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                 wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                 wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance) {
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  const HINSTANCE module = instance ? instance : ProgramModule();
  State& s = S();
  auto c = FindClassLocked(class_name, module);
  if (!c || c->module != module) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (c->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  s.classes.erase(std::remove(s.classes.begin(), s.classes.end(), c), s.classes.end());
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSEXW wc) {
  if (!wc || !class_name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto c = FindClassLocked(class_name, instance ? instance : ProgramModule());
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->cls_extra;
  wc->cbWndExtra = c->wnd_extra;
  wc->hInstance = c->module;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menu_name;
  wc->lpszClassName = class_name;
  wc->hIconSm = c->icon_small;
  return c->atom;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSW wc) {
  WNDCLASSEXW ex{};
  ex.cbSize = sizeof ex;
  if (!wc || !GetClassInfoExW(instance, class_name, &ex)) {
    if (!wc) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *wc = WNDCLASSW{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                  ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size) {
  if (IsRemoteWindow(hwnd)) return peer::RemoteText(hwnd, true, buffer, size);
  auto w = Get(hwnd);
  if (!w) return 0;
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::u16string name = w->cls ? w->cls->name : u"#32769";
  const int n = std::min(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<size_t>(n) * sizeof(char16_t));
  buffer[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  auto w = Get(hwnd);
  if (!w) return 0;
  std::lock_guard<std::mutex> lock(LayerMutex());
  if (!w->cls) return 0;
  WindowClass& c = *w->cls;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c.extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR v = 0;
    std::memcpy(&v, c.extra.data() + index, sizeof v);
    return v;
  }
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
      return reinterpret_cast<ULONG_PTR>(c.icon_small);
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR>(c.module);
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_MENUNAME:
      return reinterpret_cast<ULONG_PTR>(c.menu_name);
    case GCL_STYLE:
      return c.style;
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(c.wnd_extra);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(c.cls_extra);
    case GCW_ATOM:
      return c.atom;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto w = Get(hwnd);
  if (!w) return 0;
  std::lock_guard<std::mutex> lock(LayerMutex());
  if (!w->cls) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  WindowClass& c = *w->cls;
  auto swap = [value](auto& field) {
    const ULONG_PTR old = (ULONG_PTR)(field);
    field = (std::remove_reference_t<decltype(field)>)(value);
    return old;
  };
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c.extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR old = 0;
    std::memcpy(&old, c.extra.data() + index, sizeof old);
    std::memcpy(c.extra.data() + index, &value, sizeof value);
    return old;
  }
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return swap(c.background);
    case GCLP_HCURSOR:
      return swap(c.cursor);
    case GCLP_HICON:
      return swap(c.icon);
    case GCLP_HICONSM:
      return swap(c.icon_small);
    case GCLP_WNDPROC:
      return swap(c.proc);
    case GCL_STYLE:
      return swap(c.style);
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

DWORD GetClassLongW(HWND hwnd, int index) {
  return static_cast<DWORD>(GetClassLongPtrW(hwnd, index));
}

DWORD SetClassLongW(HWND hwnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrW(hwnd, index, value));
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || IS_INTRESOURCE(name) || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  return AddAtomLocked(name);
}

ATOM AddAtomW(LPCWSTR name) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  const ATOM atom = AddAtomLocked(name);
  if (!atom) SetLastError(ERROR_INVALID_PARAMETER);
  return atom;
}

ATOM GlobalAddAtomW(LPCWSTR name) { return AddAtomW(name); }

ATOM FindAtomW(LPCWSTR name) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  const ATOM atom = FindAtomLocked(name);
  if (!atom) SetLastError(ERROR_FILE_NOT_FOUND);
  return atom;
}

ATOM GlobalFindAtomW(LPCWSTR name) { return FindAtomW(name); }

UINT GetAtomNameW(ATOM atom, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string name;
  if (atom < 0xC000) {
    if (atom == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    for (char c : "#" + std::to_string(atom)) name += static_cast<char16_t>(c);
  } else {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto it = S().atoms.find(atom);
    if (it == S().atoms.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    name = it->second.name;
  }
  const int n = std::min(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<size_t>(n) * sizeof(char16_t));
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

UINT GlobalGetAtomNameW(ATOM atom, LPWSTR buffer, int size) {
  return GetAtomNameW(atom, buffer, size);
}

ATOM DeleteAtom(ATOM atom) {
  if (atom < 0xC000) return 0;
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto it = S().atoms.find(atom);
  if (it == S().atoms.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return atom;
  }
  // Registered messages and class names keep their numbers for the process.
  if (--it->second.references <= 0) it->second.references = 0;
  return 0;
}

ATOM GlobalDeleteAtom(ATOM atom) { return DeleteAtom(atom); }

}  // extern "C"

namespace plat {

BOOL SetWindowObject(HWND hwnd, void* object) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  std::lock_guard<std::mutex> lock(LayerMutex());
  w->object = object;
  MarkChangedLocked(*w);
  return TRUE;
}

void* GetWindowObject(HWND hwnd) {
  // Asked by the object's procedure for every message it receives.
  if (const Delivery* d = CurrentDeliveryFor(hwnd)) return d->object;
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  const Window* w = PeekLocked(hwnd);
  return w ? w->object : nullptr;
}

void SetCreationHook(std::function<void(HWND)> hook) { t_creation_hook = std::move(hook); }

void RegisterPrivateMessages(LPCWSTR class_name, std::span<const PrivateMessage> table) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  const std::u16string folded = Fold(class_name);
  S().private_tables[folded] = table;
  for (auto& c : S().classes) {
    if (c->folded == folded) c->private_messages = table;
  }
}

void RegisterLibraryMessages(std::span<const PrivateMessage> table) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  for (auto registered : S().library_messages) {
    if (registered.data() == table.data()) return;
  }
  S().library_messages.push_back(table);
}

bool IsInProcessOnlyMessage(HWND receiver, UINT message) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto w = FindLocked(receiver);
  if (!w || !w->cls) return false;
  for (const PrivateMessage& m : w->cls->private_messages)
    if (m.number == message) return m.payload == PayloadKind::kInProcessOnly;
  return false;
}

std::string DescribeMessageFor(HWND receiver, UINT message) {
  // Below WM_USER a class names only what the system leaves unnamed: the
  // control messages of the system classes.
  if ((message >= WM_USER || !MessageName(message)) && message < 0xC000) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(receiver);
    if (w && w->cls) {
      for (const PrivateMessage& m : w->cls->private_messages) {
        if (m.number == message) return m.name;
      }
    }
    for (auto table : S().library_messages) {
      for (const PrivateMessage& m : table) {
        if (m.number == message) return m.name;
      }
    }
  }
  if (message >= 0xC000) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto it = S().atoms.find(static_cast<ATOM>(message));
    if (message <= 0xFFFF && it != S().atoms.end()) return ToUtf8(it->second.name);
  }
  return DescribeMessage(message);
}

}  // namespace plat
