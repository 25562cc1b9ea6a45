// The clipboard: ownership of the handles, delayed rendering, formats made
// from one another, registered formats and the session-folder mirror.
#include "platform/win/win_clipboard.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_kernel.h"
#include "platform/win/internal/input_state.h"

namespace plat {
namespace win_detail {
namespace clip_detail {

struct Entry {
  UINT format = 0;
  HANDLE data = nullptr;  // null: delayed
};

struct Clip {
  std::recursive_mutex mutex;
  bool open = false;
  HWND open_window = nullptr;
  DWORD open_thread = 0;
  bool changed = false;
  HWND owner = nullptr;
  std::vector<Entry> entries;
  DWORD sequence = 1;
  int rendering = 0;  // inside WM_RENDERFORMAT / WM_RENDERALLFORMATS
  std::string stamp;  // the mirror's stamp this process last wrote or read
  // Another program owns the display's clipboard: formats and data are read
  // through the backend (and kept as entries once read).
  bool foreign = false;
  // Another program took the display's clipboard; applied by the next
  // clipboard call that finds it closed (see ClipboardTakenByOther).
  std::atomic<bool> taken{false};
  uint64_t writes = 0;
};

Clip& C() {
  static auto* c = new Clip();
  return *c;
}

bool IsTextFormat(UINT f) { return f == CF_TEXT || f == CF_UNICODETEXT || f == CF_OEMTEXT; }

void FreeData(UINT format, HANDLE h) {
  if (!h) return;
  if (format == CF_BITMAP) {
    DeleteObject(h);
  } else {
    GlobalFree(h);
  }
}

Entry* FindEntry(UINT format) {
  for (Entry& e : C().entries) {
    if (e.format == format) return &e;
  }
  return nullptr;
}

std::vector<BYTE> GlobalBytes(HANDLE h) {
  std::vector<BYTE> out;
  if (!h) return out;
  const SIZE_T n = GlobalSize(h);
  const void* p = GlobalLock(h);
  if (p && n) out.assign(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
  GlobalUnlock(h);
  return out;
}

HANDLE GlobalFromBytes(const void* data, size_t size) {
  HANDLE h = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (p && size) std::memcpy(p, data, size);
  GlobalUnlock(h);
  return h;
}

// The formats present and the ones that can be made from them, in order.
std::vector<UINT> AvailableFormats() {
  std::vector<UINT> out;
  if (C().foreign) out = CurrentBackend().ClipboardFormats();
  for (const Entry& e : C().entries) {
    if (std::find(out.begin(), out.end(), e.format) == out.end()) out.push_back(e.format);
  }
  auto add = [&](UINT f) {
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  };
  const std::vector<UINT> real = out;
  for (UINT f : real) {
    if (IsTextFormat(f)) {
      add(CF_UNICODETEXT);
      add(CF_TEXT);
      add(CF_OEMTEXT);
    } else if (f == CF_BITMAP) {
      add(CF_DIB);
    } else if (f == CF_DIB) {
      add(CF_BITMAP);
    }
  }
  return out;
}

// A text format made from another: UTF-16 in the middle, the ANSI or OEM
// code page at the ends.
HANDLE ConvertText(UINT to, UINT from, HANDLE src) {
  std::vector<BYTE> bytes = GlobalBytes(src);
  std::u16string wide;
  if (from == CF_UNICODETEXT) {
    wide.assign(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  } else {
    const UINT cp = from == CF_TEXT ? GetACP() : GetOEMCP();
    const int n = MultiByteToWideChar(
        cp, 0, reinterpret_cast<LPCSTR>(bytes.data()),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
        nullptr, 0);
    wide.resize(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) {
      MultiByteToWideChar(
          cp, 0, reinterpret_cast<LPCSTR>(bytes.data()),
          static_cast<int>(strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
          reinterpret_cast<LPWSTR>(wide.data()), n);
    }
  }
  const size_t end = wide.find(u'\0');
  if (end != std::u16string::npos) wide.resize(end);
  if (to == CF_UNICODETEXT) return GlobalFromBytes(wide.c_str(), (wide.size() + 1) * 2);
  const UINT cp = to == CF_TEXT ? GetACP() : GetOEMCP();
  const int n = WideCharToMultiByte(cp, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                                    static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) {
    WideCharToMultiByte(cp, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                        static_cast<int>(wide.size()), narrow.data(), n, nullptr, nullptr);
  }
  return GlobalFromBytes(narrow.c_str(), narrow.size() + 1);
}

// A packed DIB (32 bits a pixel, bottom-up) of a bitmap.
HANDLE DibFromBitmap(HBITMAP bm) {
  BITMAP info{};
  if (!GetObjectW(bm, sizeof info, &info)) return nullptr;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = info.bmWidth;
  h.biHeight = info.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  const size_t bits = static_cast<size_t>(info.bmWidth) * info.bmHeight * 4;
  h.biSizeImage = static_cast<DWORD>(bits);
  std::vector<BYTE> packed(sizeof h + bits);
  std::memcpy(packed.data(), &h, sizeof h);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader = h;
  GetDIBits(dc, bm, 0, static_cast<UINT>(info.bmHeight), packed.data() + sizeof h, &bi,
            DIB_RGB_COLORS);
  DeleteDC(dc);
  return GlobalFromBytes(packed.data(), packed.size());
}

HANDLE BitmapFromDib(HANDLE dib) {
  std::vector<BYTE> packed = GlobalBytes(dib);
  if (packed.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(packed.data());
  size_t colors = h->biClrUsed ? h->biClrUsed : (h->biBitCount <= 8 ? 1u << h->biBitCount : 0);
  if (h->biCompression == BI_BITFIELDS) colors = 3;
  const size_t offset = h->biSize + colors * sizeof(RGBQUAD);
  if (offset > packed.size()) return nullptr;
  HBITMAP bm =
      CreateBitmap(h->biWidth, h->biHeight < 0 ? -h->biHeight : h->biHeight, 1, 32, nullptr);
  if (!bm) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  SetDIBits(dc, bm, 0, static_cast<UINT>(h->biHeight < 0 ? -h->biHeight : h->biHeight),
            packed.data() + offset, reinterpret_cast<const BITMAPINFO*>(packed.data()),
            DIB_RGB_COLORS);
  DeleteDC(dc);
  return bm;
}

// Applies a taking by another program noted meanwhile, unless the
// clipboard is open: the handles GetClipboardData gave the opener stay
// valid until it closes. Gives the owner that lost the clipboard.
HWND ApplyTakenLocked() {
  if (C().open || !C().taken.exchange(false)) return nullptr;
  HWND previous = C().owner;
  for (Entry& e : C().entries) FreeData(e.format, e.data);
  C().entries.clear();
  C().owner = nullptr;
  C().foreign = true;
  ++C().sequence;
  return previous;
}

void TellOwnerDestroyed(HWND previous) {
  if (!previous) return;
  RunOnWindowThread(previous, [previous] {
    if (IsWindow(previous)) SendMessageW(previous, WM_DESTROYCLIPBOARD, 0, 0);
  });
}

// A clipboard call's lock. The outermost one of a thread applies what
// another program's taking changed when it takes the lock and when it lets
// go (ClipboardTakenByOther cannot wait for a holder to do it), and tells
// the owner that lost the clipboard once the lock is let go.
// How many clipboard locks this thread holds.
thread_local int t_clip_depth = 0;

class ClipLock {
 public:
  ClipLock() : lock_(C().mutex) {
    if (t_clip_depth++ == 0) previous_ = ApplyTakenLocked();
  }
  ~ClipLock() {
    if (--t_clip_depth == 0) {
      HWND later = ApplyTakenLocked();
      if (!previous_) previous_ = later;
    }
    lock_.unlock();
    TellOwnerDestroyed(previous_);
  }
  ClipLock(const ClipLock&) = delete;
  ClipLock& operator=(const ClipLock&) = delete;

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  HWND previous_ = nullptr;
};

// Asks the owner to render a delayed format (the clipboard's lock is not
// held during the send).
void RenderDelayed(UINT format) {
  HWND owner;
  {
    ClipLock lock;
    owner = C().owner;
    ++C().rendering;
  }
  if (owner && IsWindow(owner)) SendMessageW(owner, WM_RENDERFORMAT, format, 0);
  ClipLock lock;
  --C().rendering;
}

// --- The session-folder mirror ---------------------------------------------

std::string MirrorFolder() {
  std::string folder;
  if (SessionFolder(&folder) != ERROR_SUCCESS) return {};
  return folder + "/clipboard";
}

std::string FormatKey(UINT format) {
  if (format >= 0xC000) {
    char16_t name[256];
    const int n = GetClipboardFormatNameW(format, name, 256);
    std::string utf8;
    for (int i = 0; i < n; ++i) {
      const char16_t c = name[i];
      // Names are kept as written; bytes outside ASCII go as \uXXXX.
      if (c >= 0x20 && c < 0x7F && c != '\\') {
        utf8 += static_cast<char>(c);
      } else {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04X", static_cast<unsigned>(c));
        utf8 += esc;
      }
    }
    return "name:" + utf8;
  }
  return "id:" + std::to_string(format);
}

UINT FormatFromKey(const std::string& key) {
  if (key.rfind("id:", 0) == 0)
    return static_cast<UINT>(std::strtoul(key.c_str() + 3, nullptr, 10));
  if (key.rfind("name:", 0) != 0) return 0;
  std::u16string name;
  for (size_t i = 5; i < key.size(); ++i) {
    if (key[i] == '\\' && i + 5 < key.size() && key[i + 1] == 'u') {
      name += static_cast<char16_t>(std::strtoul(key.substr(i + 2, 4).c_str(), nullptr, 16));
      i += 5;
    } else {
      name += static_cast<char16_t>(static_cast<unsigned char>(key[i]));
    }
  }
  return RegisterClipboardFormatW(name.c_str());
}

std::string ReadStamp(const std::string& folder) {
  std::ifstream in(folder + "/stamp");
  std::string s;
  std::getline(in, s);
  return s;
}

// Writes the rendered formats (delayed ones stay with their owner). The
// stamp goes last, so a reader sees either the old or the new set.
void WriteMirror() {
  const std::string folder = MirrorFolder();
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return;
  std::ostringstream index;
  int n = 0;
  for (const Entry& e : C().entries) {
    if (!e.data) continue;
    std::vector<BYTE> bytes;
    UINT format = e.format;
    if (format == CF_BITMAP) {
      HANDLE dib = DibFromBitmap(static_cast<HBITMAP>(e.data));
      bytes = GlobalBytes(dib);
      GlobalFree(dib);
      format = CF_DIB;
      if (FindEntry(CF_DIB)) continue;
    } else {
      bytes = GlobalBytes(e.data);
    }
    const std::string file = "data" + std::to_string(n++);
    std::ofstream out(folder + "/" + file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    index << FormatKey(format) << '\t' << file << '\n';
  }
  {
    std::ofstream out(folder + "/index.tmp", std::ios::trunc);
    out << index.str();
  }
  std::filesystem::rename(folder + "/index.tmp", folder + "/index", ec);
  const std::string stamp = std::to_string(getpid()) + "-" + std::to_string(++C().writes);
  {
    std::ofstream out(folder + "/stamp.tmp", std::ios::trunc);
    out << stamp << '\n';
  }
  std::filesystem::rename(folder + "/stamp.tmp", folder + "/stamp", ec);
  C().stamp = stamp;
}

// Takes another process's clipboard from the folder when it is newer than
// what this process has.
void ReadMirror() {
  if (C().foreign) return;  // the display's clipboard speaks for itself
  const std::string folder = MirrorFolder();
  if (folder.empty()) return;
  const std::string stamp = ReadStamp(folder);
  if (stamp.empty() || stamp == C().stamp) return;
  C().stamp = stamp;
  std::ifstream index(folder + "/index");
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(index, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const UINT format = FormatFromKey(line.substr(0, tab));
    if (!format) continue;
    std::ifstream in(folder + "/" + line.substr(tab + 1), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entries.push_back(Entry{format, GlobalFromBytes(bytes.data(), bytes.size())});
  }
  for (Entry& e : C().entries) FreeData(e.format, e.data);
  C().entries = std::move(entries);
  C().owner = nullptr;
  ++C().sequence;
}

bool OpenedByCaller() { return C().open && C().open_thread == GetCurrentThreadId(); }

}  // namespace clip_detail

using namespace clip_detail;

// Another program took the display's clipboard: this process's data is
// gone, its owner hears WM_DESTROYCLIPBOARD, and reads go to the display.
void ClipboardTakenByOther() {
  C().taken.store(true);
  // Called on the display's thread, which must not wait here: the
  // clipboard's holder may be waiting for that thread to bring another
  // program's answer (a paste read while the owner changes), and each would
  // wait for the other until the read gave up. A holder applies it as it
  // lets go; so does this thread's own outermost lock when the news comes
  // inside a clipboard call.
  if (t_clip_depth > 0) return;
  HWND previous = nullptr;
  {
    std::unique_lock<std::recursive_mutex> lock(C().mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    previous = ApplyTakenLocked();
  }
  TellOwnerDestroyed(previous);
}

// Called as a window is destroyed: the owner renders what it still owes.
void ClipboardWindowDestroying(HWND hwnd) {
  bool owed = false;
  {
    ClipLock lock;
    if (C().owner != hwnd) return;
    for (const Entry& e : C().entries) owed = owed || !e.data;
    ++C().rendering;
  }
  if (owed) SendMessageW(hwnd, WM_RENDERALLFORMATS, 0, 0);
  ClipLock lock;
  --C().rendering;
  // Formats never rendered are gone with their owner.
  auto& v = C().entries;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.data; }), v.end());
  C().owner = nullptr;
  if (!C().open) WriteMirror();
}

}  // namespace win_detail

std::vector<ClipboardItem> ClipboardContents() {
  using namespace win_detail::clip_detail;
  ClipLock lock;
  ReadMirror();
  std::vector<ClipboardItem> out;
  for (const Entry& e : C().entries) {
    ClipboardItem item{e.format, {}, {}};
    if (e.format >= 0xC000) {
      char16_t name[256];
      const int n = GetClipboardFormatNameW(e.format, name, 256);
      item.name.assign(name, static_cast<size_t>(std::max(n, 0)));
    }
    if (e.format == CF_BITMAP && e.data) {
      HANDLE dib = DibFromBitmap(static_cast<HBITMAP>(e.data));
      item.data = GlobalBytes(dib);
      GlobalFree(dib);
    } else {
      item.data = GlobalBytes(e.data);
    }
    out.push_back(std::move(item));
  }
  return out;
}

void ResetClipboard() {
  using namespace win_detail::clip_detail;
  std::lock_guard<std::recursive_mutex> lock(C().mutex);
  for (Entry& e : C().entries) FreeData(e.format, e.data);
  C().entries.clear();
  C().owner = nullptr;
  C().foreign = false;
  C().open = false;
  C().open_window = nullptr;
  C().open_thread = 0;
  C().stamp.clear();
}

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::clip_detail;

extern "C" {

BOOL OpenClipboard(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ClipLock lock;
  if (C().open && (C().open_thread != GetCurrentThreadId() || C().open_window != hwnd)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!C().open) ReadMirror();
  C().open = true;
  C().open_window = hwnd;
  C().open_thread = GetCurrentThreadId();
  return TRUE;
}

BOOL CloseClipboard() {
  bool changed;
  std::vector<UINT> formats;
  HWND lost = nullptr;
  {
    ClipLock lock;
    if (!OpenedByCaller()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    C().open = false;
    C().open_window = nullptr;
    C().open_thread = 0;
    changed = C().changed;
    C().changed = false;
    if (changed) {
      // Offered now, this copy comes after any taking noted while it was
      // made.
      C().taken.store(false);
      WriteMirror();
      formats = AvailableFormats();
    } else {
      lost = ApplyTakenLocked();
    }
  }
  TellOwnerDestroyed(lost);
  if (changed) {
    CurrentBackend().OfferClipboard(formats, [](UINT format) {
      {
        ClipLock lock;
        Entry* e = FindEntry(format);
        if (format == CF_BITMAP) return std::vector<BYTE>{};
        if (!e && format == CF_DIB) {
          // Another program reads a bitmap set here as a DIB.
          Entry* bm = FindEntry(CF_BITMAP);
          if (!bm || !bm->data) return std::vector<BYTE>{};
          HANDLE dib = DibFromBitmap(static_cast<HBITMAP>(bm->data));
          std::vector<BYTE> bytes = GlobalBytes(dib);
          GlobalFree(dib);
          return bytes;
        }
        if (!e) return std::vector<BYTE>{};
        if (e->data) return GlobalBytes(e->data);
      }
      // Delayed: the owner renders it now that another program asks.
      RenderDelayed(format);
      ClipLock lock;
      Entry* e = FindEntry(format);
      return e && e->data ? GlobalBytes(e->data) : std::vector<BYTE>{};
    });
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND previous;
  {
    ClipLock lock;
    if (!OpenedByCaller()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    previous = C().owner;
  }
  if (previous && IsWindow(previous)) SendMessageW(previous, WM_DESTROYCLIPBOARD, 0, 0);
  ClipLock lock;
  for (Entry& e : C().entries) FreeData(e.format, e.data);
  C().entries.clear();
  C().owner = C().open_window;
  C().foreign = false;
  C().taken.store(false);
  C().changed = true;
  ++C().sequence;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipLock lock;
  if (!OpenedByCaller() && !C().rendering) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!format) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Delayed rendering needs a window to ask.
  if (!data && !C().owner) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (Entry* e = FindEntry(format)) {
    if (e->data != data) FreeData(format, e->data);
    e->data = data;
  } else {
    C().entries.push_back(Entry{format, data});
  }
  C().changed = true;
  ++C().sequence;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  {
    ClipLock lock;
    if (!OpenedByCaller()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return nullptr;
    }
    Entry* e = FindEntry(format);
    if (e && e->data) return e->data;
    if (!e && C().foreign) {
      // A bitmap is a handle, not bytes: other programs' bitmaps arrive as
      // a DIB, which is kept too and the bitmap made from it.
      const UINT read = format == CF_BITMAP ? CF_DIB : format;
      HANDLE h = nullptr;
      if (Entry* dib = FindEntry(read); dib && dib->data) {
        h = dib->data;
      } else {
        std::vector<BYTE> bytes;
        if (!CurrentBackend().ReadClipboard(read, &bytes)) return nullptr;
        h = GlobalFromBytes(bytes.data(), bytes.size());
        if (!h) return nullptr;
        C().entries.push_back(Entry{read, h});
      }
      if (format != CF_BITMAP) return h;
      HANDLE bm = BitmapFromDib(h);
      if (bm) C().entries.push_back(Entry{CF_BITMAP, bm});
      return bm;
    }
    if (!e) {
      // Made from a format present, and kept like one.
      HANDLE made = nullptr;
      if (IsTextFormat(format)) {
        for (UINT from : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
          Entry* src = FindEntry(from);
          if (src && src->data) {
            made = ConvertText(format, from, src->data);
            break;
          }
        }
      } else if (format == CF_DIB) {
        if (Entry* src = FindEntry(CF_BITMAP); src && src->data) {
          made = DibFromBitmap(static_cast<HBITMAP>(src->data));
        }
      } else if (format == CF_BITMAP) {
        if (Entry* src = FindEntry(CF_DIB); src && src->data) made = BitmapFromDib(src->data);
      }
      if (!made) return nullptr;
      C().entries.push_back(Entry{format, made});
      return made;
    }
  }
  RenderDelayed(format);
  ClipLock lock;
  Entry* e = FindEntry(format);
  return e ? e->data : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipLock lock;
  if (!C().open) ReadMirror();
  const auto f = AvailableFormats();
  return std::find(f.begin(), f.end(), format) != f.end();
}

int CountClipboardFormats() {
  ClipLock lock;
  if (!C().open) ReadMirror();
  return static_cast<int>(AvailableFormats().size());
}

UINT EnumClipboardFormats(UINT format) {
  ClipLock lock;
  if (!OpenedByCaller()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  const auto f = AvailableFormats();
  if (!format) return f.empty() ? 0 : f.front();
  auto it = std::find(f.begin(), f.end(), format);
  SetLastError(ERROR_SUCCESS);
  return it == f.end() || it + 1 == f.end() ? 0 : *(it + 1);
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One atom table with the registered messages, as Win32.
  return RegisterWindowMessageW(name);
}

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int size) {
  if (format < 0xC000 || format > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return static_cast<int>(GlobalGetAtomNameW(static_cast<ATOM>(format), buffer, size));
}

HWND GetClipboardOwner() {
  ClipLock lock;
  return C().owner && IsWindow(C().owner) ? C().owner : nullptr;
}

HWND GetOpenClipboardWindow() {
  ClipLock lock;
  return C().open ? C().open_window : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  ClipLock lock;
  return C().sequence;
}

int GetPriorityClipboardFormat(UINT* formats, int count) {
  ClipLock lock;
  const auto have = AvailableFormats();
  if (have.empty()) return 0;
  for (int i = 0; formats && i < count; ++i) {
    if (std::find(have.begin(), have.end(), formats[i]) != have.end()) {
      return static_cast<int>(formats[i]);
    }
  }
  return -1;
}

}  // extern "C"
