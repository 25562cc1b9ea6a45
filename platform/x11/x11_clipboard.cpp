#include "platform/x11/internal/x11_clipboard.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

#include "platform/system/utf8_text.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"
#include "platform/win/win_desktop.h"
#include "platform/x11/internal/x11_formats.h"

namespace plat::x11 {
namespace {

constexpr const char kRegisteredPrefix[] = "application/x-kelst-";
constexpr auto kReadLimit = std::chrono::seconds(2);
// The property of a conversion's window its data comes in.
constexpr const char kTransferProperty[] = "KELST_SELECTION";

std::string Utf8OfUnicodeText(const std::vector<BYTE>& data) {
  std::u16string s(data.size() / 2, u'\0');
  std::memcpy(s.data(), data.data(), s.size() * 2);
  s.resize(std::find(s.begin(), s.end(), u'\0') - s.begin());
  return Utf16ToUtf8(s);
}

std::vector<BYTE> UnicodeTextOf(const std::u16string& s) {
  std::vector<BYTE> out((s.size() + 1) * 2, 0);
  std::memcpy(out.data(), s.data(), s.size() * 2);
  return out;
}

bool IsText(UINT f) { return f == CF_UNICODETEXT || f == CF_TEXT || f == CF_OEMTEXT; }

std::u16string Latin1(const std::vector<BYTE>& b) { return std::u16string(b.begin(), b.end()); }

}  // namespace

Clipboard::Clipboard(Display* dpy, Window root, std::mutex& mutex,
                     std::function<uintptr_t(Window)> window_of, size_t max_read)
    : dpy_(dpy), root_(root), mutex_(mutex), window_of_(std::move(window_of)), max_read_(max_read) {
  window_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                          0, nullptr);
  long max = XExtendedMaxRequestSize(dpy_);
  if (!max) max = XMaxRequestSize(dpy_);
  // Bytes per property request, with room for the request's own header.
  max_chunk_ = static_cast<size_t>(std::max<long>(max, 4096) * 4 - 1024);
  // One round trip for all, in KnownTarget's order.
  char* names[kKnownTargets] = {
      const_cast<char*>("UTF8_STRING"),  const_cast<char*>("text/plain;charset=utf-8"),
      const_cast<char*>("STRING"),       const_cast<char*>("text/plain"),
      const_cast<char*>("image/bmp"),    const_cast<char*>("image/png"),
      const_cast<char*>("text/uri-list")};
  XInternAtoms(dpy_, names, kKnownTargets, False, known_);
}

Clipboard::~Clipboard() {
  if (drop_.requestor) XDestroyWindow(dpy_, drop_.requestor);
  XDestroyWindow(dpy_, window_);
}

void Clipboard::Offer(const std::vector<UINT>& formats,
                      std::function<std::vector<BYTE>(UINT)> render) {
  formats_ = formats;
  render_ = std::move(render);
  owned_ = true;
  clear_told_ = false;
  ++ownership_;
  rendered_.clear();
  XSetSelectionOwner(dpy_, A("CLIPBOARD"), window_, CurrentTime);
  XFlush(dpy_);
}

namespace {

// The BMP file of a packed DIB: the file header says where the pixels
// start, after the info header, its bit-field masks and its colour table.
std::vector<BYTE> BmpFileOfDib(const std::vector<BYTE>& dib) {
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > dib.size()) return 0;
    return dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 |
           static_cast<uint32_t>(dib[at + 3]) << 24;
  };
  if (dib.size() < 40) return {};
  const uint32_t header = u32(0);
  const unsigned bits = dib[14] | dib[15] << 8;
  const uint32_t compression = u32(16);
  uint32_t colours = u32(32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  uint64_t offset = 14ull + header + 4ull * colours;
  if (header == 40 && (compression == 3 || compression == 6)) offset += compression == 3 ? 12 : 16;
  const uint64_t size = 14ull + dib.size();
  if (offset > size || size > 0xFFFFFFFFull) return {};
  std::vector<BYTE> out(14);
  out[0] = 'B';
  out[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    out[2 + i] = static_cast<BYTE>(size >> (8 * i));
    out[10 + i] = static_cast<BYTE>(offset >> (8 * i));
  }
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace

std::vector<Atom> Clipboard::TargetsOf(UINT format) {
  if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT) {
    return {A("UTF8_STRING"), A("text/plain;charset=utf-8"), XA_STRING};
  }
  if (format == CF_DIB) return {A("image/png"), A("image/bmp")};
  if (format == CF_HDROP) return {A("text/uri-list")};
  if (format >= 0xC000) {
    char16_t name[256] = {};
    if (GetClipboardFormatNameW(format, name, 256) > 0) {
      return {A((kRegisteredPrefix + Utf16ToUtf8(name)).c_str())};
    }
  }
  return {};
}

bool Clipboard::FormatOfTarget(Atom target, UINT* format) {
  char* name = XGetAtomName(dpy_, target);
  if (!name) return false;
  const std::string n = name;
  XFree(name);
  if (n == "UTF8_STRING" || n == "text/plain;charset=utf-8" || n == "STRING" || n == "TEXT") {
    for (UINT f : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
      if (std::find(formats_.begin(), formats_.end(), f) != formats_.end()) {
        *format = f;
        return true;
      }
    }
    return false;
  }
  for (auto [type, f] : {std::pair<const char*, UINT>{"image/png", CF_DIB},
                         {"image/bmp", CF_DIB},
                         {"text/uri-list", CF_HDROP}}) {
    if (n != type) continue;
    if (std::find(formats_.begin(), formats_.end(), f) == formats_.end()) return false;
    *format = f;
    return true;
  }
  if (n.rfind(kRegisteredPrefix, 0) == 0) {
    const UINT f =
        RegisterClipboardFormatW(Utf8ToUtf16(n.substr(sizeof kRegisteredPrefix - 1)).c_str());
    if (std::find(formats_.begin(), formats_.end(), f) == formats_.end()) return false;
    *format = f;
    return true;
  }
  return false;
}

std::vector<BYTE> Clipboard::ToTarget(Atom target, bool png, UINT format,
                                      const std::vector<BYTE>& data) {
  if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT) {
    std::string utf8;
    if (format == CF_UNICODETEXT) {
      utf8 = Utf8OfUnicodeText(data);
    } else {
      utf8.assign(data.begin(), std::find(data.begin(), data.end(), BYTE{0}));
      utf8 = Utf16ToUtf8(Utf8ToUtf16(utf8));  // the program's code page is UTF-8
    }
    if (target == XA_STRING) {
      std::string latin;
      for (char16_t c : Utf8ToUtf16(utf8)) {
        if (c >= 0xDC00 && c < 0xE000) continue;  // one '?' per character
        latin += c < 0x100 ? static_cast<char>(c) : '?';
      }
      return std::vector<BYTE>(latin.begin(), latin.end());
    }
    return std::vector<BYTE>(utf8.begin(), utf8.end());
  }
  if (format == CF_DIB) return png ? PngOfDib(data) : BmpFileOfDib(data);
  if (format == CF_HDROP) {
    const std::string list = UriListOfDropFiles(data);
    return std::vector<BYTE>(list.begin(), list.end());
  }
  return data;
}

void Clipboard::Answer(const XSelectionRequestEvent& req, Atom type, int format_bits,
                       const std::vector<BYTE>& bytes) {
  Answer(req, type, format_bits, std::make_shared<const std::vector<BYTE>>(bytes));
}

void Clipboard::Answer(const XSelectionRequestEvent& req, Atom type, int format_bits, Bytes bytes) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  reply.xselection.time = req.time;
  const Atom property = req.property ? req.property : req.target;
  reply.xselection.property = None;
  if (type) {
    if (format_bits == 8 && bytes->size() > max_chunk_) {
      // INCR: the size first, then chunks as the requestor deletes them.
      // The requestor's end (its window destroyed) ends the transfer too.
      Watch(req.requestor, PropertyChangeMask | StructureNotifyMask);
      const long size = static_cast<long>(bytes->size());
      XChangeProperty(dpy_, req.requestor, property, A("INCR"), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      Outgoing& o = outgoing_[{req.requestor, property}];
      o.type = type;
      o.bytes = std::move(bytes);
      o.sent = 0;
      o.last = std::chrono::steady_clock::now();
    } else {
      // Xlib takes format-32 data as longs.
      const size_t unit = format_bits == 32 ? sizeof(long) : static_cast<size_t>(format_bits / 8);
      XChangeProperty(dpy_, req.requestor, property, type, format_bits, PropModeReplace,
                      bytes->data(), static_cast<int>(bytes->size() / unit));
    }
    reply.xselection.property = property;
  }
  XSendEvent(dpy_, req.requestor, False, 0, &reply);
  XFlush(dpy_);
}

bool Clipboard::Fetch(Atom target, std::vector<BYTE>* bytes, Atom* type,
                      std::unique_lock<std::mutex>& lock, const std::function<void()>& wake) {
  const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
  // One conversion at a time.
  while (fetch_.active) {
    if (fetched_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
  fetch_ = Fetching{};
  fetch_.active = true;
  fetch_.target = target;
  fetch_.requestor = NewRequestor();
  XConvertSelection(dpy_, A("CLIPBOARD"), target, A(kTransferProperty), fetch_.requestor,
                    CurrentTime);
  XFlush(dpy_);
  wake();
  while (!fetch_.done) {
    if (fetched_.wait_until(lock, deadline) == std::cv_status::timeout) break;
  }
  const bool ok = fetch_.done && fetch_.ok;
  if (ok) {
    *bytes = std::move(fetch_.bytes);
    *type = fetch_.type;
  }
  // The owner of an answer not waited for, or of chunks refused, may still
  // send: into no window from now on.
  XDestroyWindow(dpy_, fetch_.requestor);
  XFlush(dpy_);
  fetch_ = Fetching{};
  fetched_.notify_all();
  return ok;
}

Window Clipboard::NewRequestor() {
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  return XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                       CWEventMask, &a);
}

Clipboard::PropertyData Clipboard::ReadProperty(Window window, Atom property, size_t room) {
  PropertyData out;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, size = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy_, window, property, 0, 0, False, AnyPropertyType, &type, &format, &n,
                         &size, &data) != Success) {
    return out;
  }
  if (data) XFree(data);
  if (type == None) return out;
  out.present = true;
  out.type = type;
  out.format = format;
  // Xlib gives format-32 items as longs.
  const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
  const size_t width = format == 32 ? 4 : format == 16 ? 2 : 1;
  if (size / width > room / unit) {
    out.too_long = true;
    return out;
  }
  unsigned long after = 0;
  data = nullptr;
  const long words = static_cast<long>((size + 3) / 4);
  if (XGetWindowProperty(dpy_, window, property, 0, words, False, AnyPropertyType, &type, &format,
                         &n, &after, &data) != Success) {
    out.present = false;
    return out;
  }
  // Grown since its size was asked: the owner appends past what was
  // measured.
  if (after > 0 || type != out.type || format != out.format || n * unit > room) {
    out.too_long = type != None;
    out.present = type != None;
  } else if (data) {
    out.bytes.assign(data, data + n * unit);
  }
  if (data) XFree(data);
  return out;
}

size_t Clipboard::IncrSize(const PropertyData& incr) {
  if (incr.format != 32 || incr.bytes.size() < sizeof(long)) return 0;
  long size = 0;
  std::memcpy(&size, incr.bytes.data(), sizeof size);
  return static_cast<uint32_t>(size);
}

bool Clipboard::Read(UINT format, std::vector<BYTE>* data, std::unique_lock<std::mutex>& lock,
                     const std::function<void()>& wake) {
  if (owned_) return false;
  for (Atom target : TargetsOf(format)) {
    std::vector<BYTE> bytes;
    Atom type = 0;
    if (!Fetch(target, &bytes, &type, lock, wake)) continue;
    if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT) {
      const std::u16string text = target == XA_STRING
                                      ? Latin1(bytes)
                                      : Utf8ToUtf16(std::string(bytes.begin(), bytes.end()));
      if (format == CF_UNICODETEXT) {
        *data = UnicodeTextOf(text);
      } else {
        const std::string s = Utf16ToUtf8(text);
        data->assign(s.begin(), s.end());
        data->push_back(0);
      }
    } else if (format == CF_DIB && target == A("image/png")) {
      *data = DibOfPng(bytes);
      if (data->empty()) continue;
    } else if (format == CF_DIB) {
      // A BMP file is its 14-byte file header followed by the DIB, whose
      // pixels must all be there before GDI reads them.
      if (bytes.size() <= 14 || bytes[0] != 'B' || bytes[1] != 'M') continue;
      std::vector<BYTE> dib(bytes.begin() + 14, bytes.end());
      if (!DibIsWhole(dib)) continue;
      *data = std::move(dib);
    } else if (format == CF_HDROP) {
      *data = DropFilesOfUriList(std::string(bytes.begin(), bytes.end()));
      if (data->empty()) continue;
    } else {
      *data = std::move(bytes);
    }
    return true;
  }
  return false;
}

std::vector<UINT> Clipboard::Formats(std::unique_lock<std::mutex>& lock,
                                     const std::function<void()>& wake) {
  if (owned_) return formats_;
  std::vector<BYTE> bytes;
  Atom type = 0;
  std::vector<UINT> out;
  if (!Fetch(A("TARGETS"), &bytes, &type, lock, wake)) return out;
  std::vector<Atom> atoms(bytes.size() / sizeof(Atom));
  std::memcpy(atoms.data(), bytes.data(), atoms.size() * sizeof(Atom));
  // Formats are 16-bit; a list may name each any number of times.
  std::vector<bool> listed(0x10000, false);
  auto add = [&](UINT f) {
    if (f == 0 || f >= listed.size() || listed[f]) return;
    listed[f] = true;
    out.push_back(f);
  };
  // The targets the layer knows compare as atoms; only the others' names
  // are asked for, each once and pipelined: a round trip per target held
  // the backend's lock for seconds on a list of a million.
  auto known = [&](Atom a) {
    return std::find(std::begin(known_), std::end(known_), a) != std::end(known_);
  };
  std::vector<Atom> others;
  for (Atom a : atoms) {
    if (a != None && !known(a)) others.push_back(a);
  }
  std::sort(others.begin(), others.end());
  others.erase(std::unique(others.begin(), others.end()), others.end());
  std::vector<UINT> registered(others.size(), 0);
  // The names come without the backend's lock, which guards nothing they
  // touch, in batches: Xlib's cost per name grows with the batch.
  constexpr size_t kBatch = 1024;
  lock.unlock();
  std::vector<char*> names(kBatch);
  for (size_t from = 0; from < others.size(); from += kBatch) {
    const size_t n = std::min(kBatch, others.size() - from);
    std::fill(names.begin(), names.end(), nullptr);
    XGetAtomNames(dpy_, others.data() + from, static_cast<int>(n), names.data());
    for (size_t i = 0; i < n; ++i) {
      if (!names[i]) continue;
      const std::string s = names[i];
      XFree(names[i]);
      if (s.rfind(kRegisteredPrefix, 0) == 0) {
        registered[from + i] =
            RegisterClipboardFormatW(Utf8ToUtf16(s.substr(sizeof kRegisteredPrefix - 1)).c_str());
      }
    }
  }
  lock.lock();
  // Events those round trips queued wait for the reader thread, which the
  // socket no longer tells.
  if (XEventsQueued(dpy_, QueuedAlready) > 0) wake();
  // The formats in the owner's order.
  bool text = false;
  for (Atom a : atoms) {
    if (a == known_[kUtf8] || a == known_[kTextUtf8] || a == known_[kString] ||
        a == known_[kTextPlain]) {
      text = true;
    } else if (a == known_[kBmp] || a == known_[kPng]) {
      add(CF_DIB);
    } else if (a == known_[kUriList]) {
      add(CF_HDROP);
    } else if (a != None) {
      add(registered[std::lower_bound(others.begin(), others.end(), a) - others.begin()]);
    }
  }
  if (text) out.insert(out.begin(), {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT});
  return out;
}

void Clipboard::AcceptDrops(Window xid) {
  const long version = 5;
  XChangeProperty(dpy_, xid, A("XdndAware"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

void Clipboard::FinishDrop(const std::vector<BYTE>& bytes, Atom type, Pushes* out) {
  const uintptr_t id = window_of_(drop_.target);
  std::vector<std::u16string> files;
  std::u16string text;
  const std::string s(bytes.begin(), bytes.end());
  if (type == A("text/uri-list")) {
    size_t pos = 0;
    while (pos < s.size()) {
      size_t end = s.find('\n', pos);
      if (end == std::string::npos) end = s.size();
      std::string line = s.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pos = end + 1;
      if (line.empty() || line[0] == '#') continue;
      const std::string path = PathOfUri(line);
      if (!path.empty()) files.push_back(FileNameToUtf16(path));
    }
  } else {
    text = Utf8ToUtf16(s);
  }
  const POINT pt = drop_.pt;
  // Success only for a drop that delivered something: the source may act
  // on it (a move deletes its files).
  const bool delivered = id && (!files.empty() || !text.empty());
  if (delivered) {
    out->push_back([=] { LayerInputSink().Drop(id, pt, files, text); });
  }
  XEvent fin{};
  fin.xclient.type = ClientMessage;
  fin.xclient.window = drop_.source;
  fin.xclient.message_type = A("XdndFinished");
  fin.xclient.format = 32;
  fin.xclient.data.l[0] = static_cast<long>(drop_.target);
  fin.xclient.data.l[1] = delivered ? 1 : 0;
  fin.xclient.data.l[2] = delivered ? static_cast<long>(A("XdndActionCopy")) : 0;
  XSendEvent(dpy_, drop_.source, False, NoEventMask, &fin);
  EndDrop();
}

void Clipboard::SendStatus(Window source, Window target, bool accepted) {
  XEvent st{};
  st.xclient.type = ClientMessage;
  st.xclient.window = source;
  st.xclient.message_type = A("XdndStatus");
  st.xclient.format = 32;
  st.xclient.data.l[0] = static_cast<long>(target);
  st.xclient.data.l[1] = accepted ? 1 : 0;
  st.xclient.data.l[4] = accepted ? static_cast<long>(A("XdndActionCopy")) : 0;
  XSendEvent(dpy_, source, False, NoEventMask, &st);
  XFlush(dpy_);
}

void Clipboard::EndDrop() {
  const Window requestor = drop_.requestor;
  const Window watched = drop_.watched;
  drop_ = Drop{};
  if (requestor) XDestroyWindow(dpy_, requestor);
  if (watched) Unwatch(watched);
  XFlush(dpy_);
}

bool Clipboard::DropChunk(const XPropertyEvent& p, Pushes* out) {
  if (!drop_.requestor || p.window != drop_.requestor) return false;
  if (p.state != PropertyNewValue || !drop_.incr || p.atom != A(kTransferProperty)) return true;
  PropertyData chunk = ReadProperty(p.window, p.atom, max_read_ - drop_.bytes.size());
  if (!chunk.present) return true;
  if (chunk.too_long) {
    FinishDrop({}, 0, out);  // refused, not cut; the source is asked for no more
    return true;
  }
  XDeleteProperty(dpy_, p.window, p.atom);
  drop_.last = std::chrono::steady_clock::now();
  if (chunk.bytes.empty()) {
    // The empty chunk ends the data.
    const std::vector<BYTE> bytes = std::move(drop_.bytes);
    FinishDrop(bytes, drop_.type, out);
    return true;
  }
  if (chunk.format == 8) {
    drop_.type = chunk.type;
    drop_.bytes.insert(drop_.bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
  }
  XFlush(dpy_);
  return true;
}

void Clipboard::EndTransfer(std::map<std::pair<Window, Atom>, Outgoing>::iterator it) {
  const Window requestor = it->first.first;
  outgoing_.erase(it);
  Unwatch(requestor);
}

void Clipboard::Watch(Window window, long mask) {
  auto it = watched_.find(window);
  if (it != watched_.end() && (it->second.wanted & mask) == mask) return;  // asked for already
  XWindowAttributes a{};
  const long had = XGetWindowAttributes(dpy_, window, &a) ? a.your_event_mask : 0;
  const long added = mask & ~had;
  if (added) XSelectInput(dpy_, window, had | added);
  Watched& w = watched_[window];
  w.wanted |= mask;
  w.added |= added;
}

void Clipboard::Unwatch(Window window) {
  for (const auto& [key, o] : outgoing_) {
    if (key.first == window) return;
  }
  if (drop_.watched == window) return;
  auto it = watched_.find(window);
  if (it == watched_.end()) return;
  const long added = it->second.added;
  watched_.erase(it);
  // The mask as it is now: the backend may have changed its own since.
  XWindowAttributes a{};
  if (added && XGetWindowAttributes(dpy_, window, &a)) {
    XSelectInput(dpy_, window, a.your_event_mask & ~added);
  }
}

void Clipboard::ExpireTransfers(std::chrono::steady_clock::time_point now) {
  bool ended = false;
  for (auto it = outgoing_.begin(); it != outgoing_.end();) {
    auto next = std::next(it);
    if (now - it->second.last >= kTransferIdleLimit) {
      EndTransfer(it);
      ended = true;
    }
    it = next;
  }
  if (drop_.converting && now - drop_.last >= kTransferIdleLimit) {
    Pushes none;  // nothing was delivered
    FinishDrop({}, 0, &none);
    ended = true;
  }
  if (ended) XFlush(dpy_);
}

size_t Clipboard::HeldTransferBytes() const {
  std::vector<const std::vector<BYTE>*> seen;
  size_t held = 0;
  for (const auto& [key, o] : outgoing_) {
    if (std::find(seen.begin(), seen.end(), o.bytes.get()) != seen.end()) continue;
    seen.push_back(o.bytes.get());
    held += o.bytes->size();
  }
  return held;
}

std::optional<std::chrono::steady_clock::time_point> Clipboard::NextExpiry() const {
  std::optional<std::chrono::steady_clock::time_point> first;
  auto take = [&first](std::chrono::steady_clock::time_point t) {
    if (!first || t < *first) first = t;
  };
  for (const auto& [key, o] : outgoing_) take(o.last + kTransferIdleLimit);
  if (drop_.converting) take(drop_.last + kTransferIdleLimit);
  return first;
}

void Clipboard::OwnerChanged(const XFixesSelectionNotifyEvent& ev, Pushes* out) {
  if (ev.selection != A("CLIPBOARD")) return;
  // A report read after this process took the clipboard again is of an
  // owner before it: a loss of the present ownership comes with a
  // SelectionClear, which the server sends ahead of the report.
  if (owned_) return;
  // The clear's own report, whoever it names: no owner at all when
  // another client cleared the clipboard.
  if (clear_told_) {
    clear_told_ = false;
    return;
  }
  if (!Foreign(ev.owner)) return;
  out->push_back([] { LayerInputSink().ClipboardOwnerChanged(); });
}

bool Clipboard::Handle(XEvent& ev, Pushes* out) {
  switch (ev.type) {
    case SelectionRequest: {
      const XSelectionRequestEvent req = ev.xselectionrequest;
      if (req.owner != window_) return false;
      if (!owned_ || req.selection != A("CLIPBOARD")) {
        Answer(req, 0, 0, nullptr);
        return true;
      }
      if (req.target == A("TARGETS")) {
        std::vector<Atom> atoms{A("TARGETS")};
        for (UINT f : formats_) {
          for (Atom a : TargetsOf(f)) {
            if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
          }
        }
        std::vector<BYTE> bytes(atoms.size() * sizeof(Atom));
        std::memcpy(bytes.data(), atoms.data(), bytes.size());
        Answer(req, XA_ATOM, 32, bytes);
        return true;
      }
      UINT format = 0;
      if (!FormatOfTarget(req.target, &format)) {
        Answer(req, 0, 0, nullptr);
        return true;
      }
      // The layer renders and the data is converted without the backend's
      // lock, then answered.
      // Requests that come while a transfer of the same target is under
      // way share its bytes: each would otherwise hold a copy of its own
      // until it ends or runs out.
      auto render = render_;
      const bool png = req.target == A("image/png");
      const uint64_t ownership = ownership_;
      out->push_back([this, req, format, render, png, ownership] {
        Bytes bytes;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          auto it = rendered_.find(req.target);
          if (ownership == ownership_ && it != rendered_.end()) bytes = it->second.lock();
        }
        if (!bytes) {
          std::vector<BYTE> data = render ? render(format) : std::vector<BYTE>{};
          std::vector<BYTE> converted =
              data.empty() ? data : ToTarget(req.target, png, format, data);
          // Data that does not convert (a malformed image or file list) is
          // refused rather than sent empty.
          if (!data.empty() && (!converted.empty() || IsText(format))) {
            bytes = std::make_shared<const std::vector<BYTE>>(std::move(converted));
          }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (!bytes) {
          Answer(req, 0, 0, nullptr);
          return;
        }
        if (ownership == ownership_) rendered_[req.target] = bytes;
        Answer(req, req.target == A("TEXT") ? A("UTF8_STRING") : req.target, 8, std::move(bytes));
      });
      return true;
    }
    case SelectionClear:
      if (ev.xselectionclear.window != window_ || ev.xselectionclear.selection != A("CLIPBOARD")) {
        return false;
      }
      // A clear read after this process took the clipboard again ends an
      // ownership before the present one: the fresh copy stays.
      if (XGetSelectionOwner(dpy_, A("CLIPBOARD")) == window_) return true;
      owned_ = false;
      formats_.clear();
      render_ = nullptr;
      ++ownership_;
      rendered_.clear();
      clear_told_ = true;
      out->push_back([] { LayerInputSink().ClipboardOwnerChanged(); });
      return true;
    case SelectionNotify: {
      const XSelectionEvent& s = ev.xselection;
      // An answer to a conversion given up on, sent before its window
      // went, names that window and is nobody's.
      if (drop_.requestor && s.requestor == drop_.requestor) {
        if (s.selection != A("XdndSelection") || drop_.incr) return true;
        // A refusal names the time of the drop it answers.
        if (s.property != None && s.property != A(kTransferProperty)) return true;
        if (s.property == None && s.time != CurrentTime && drop_.time != CurrentTime &&
            s.time != drop_.time) {
          return true;
        }
        if (s.property == None) {
          FinishDrop({}, 0, out);
          return true;
        }
        drop_.last = std::chrono::steady_clock::now();
        PropertyData answer = ReadProperty(s.requestor, s.property, max_read_);
        if (answer.type == A("INCR")) {
          // Data announced past the bound is refused before a chunk is
          // asked for; the deletion asks for the first one.
          if (IncrSize(answer) > max_read_) {
            FinishDrop({}, 0, out);
            return true;
          }
          XDeleteProperty(dpy_, s.requestor, s.property);
          XFlush(dpy_);
          drop_.incr = true;
          return true;
        }
        // Read or refused (past the bound, as in chunks), an answer in one
        // piece is over.
        if (answer.present) XDeleteProperty(dpy_, s.requestor, s.property);
        // Data comes in 8-bit items.
        if (answer.too_long || answer.format != 8) answer.bytes.clear();
        FinishDrop(answer.bytes, answer.type, out);
        return true;
      }
      if (!fetch_.requestor || s.requestor != fetch_.requestor) return false;
      if (fetch_.done || s.selection != A("CLIPBOARD") || s.target != fetch_.target) return true;
      if (s.property != None && s.property != A(kTransferProperty)) return true;
      if (s.property == None) {
        fetch_.done = true;
        fetched_.notify_all();
        return true;
      }
      PropertyData answer = ReadProperty(s.requestor, s.property, max_read_);
      if (answer.type == A("INCR")) {
        // Chunks follow as property changes, the first asked for by the
        // deletion; data announced past the bound is refused before that.
        fetch_.incr = true;
        if (IncrSize(answer) <= max_read_) {
          XDeleteProperty(dpy_, s.requestor, s.property);
          XFlush(dpy_);
        } else {
          fetch_.done = true;
          fetched_.notify_all();
        }
        return true;
      }
      // Read or refused, an answer in one piece is over. Longer data is
      // refused as in chunks: a property grows past the bound by appending
      // to it.
      if (answer.present) XDeleteProperty(dpy_, s.requestor, s.property);
      if (answer.present && !answer.too_long) {
        // Format-32 data arrives as longs; atoms are already that size.
        fetch_.bytes = std::move(answer.bytes);
        fetch_.type = answer.type;
        fetch_.ok = true;
        fetch_.done = true;
        fetched_.notify_all();
      }
      if (!fetch_.done) {
        fetch_.done = true;
        fetched_.notify_all();
      }
      return true;
    }
    case PropertyNotify: {
      const XPropertyEvent& p = ev.xproperty;
      if (fetch_.requestor && p.window == fetch_.requestor) {
        if (p.state != PropertyNewValue || !fetch_.incr || fetch_.done ||
            p.atom != A(kTransferProperty)) {
          return true;
        }
        PropertyData chunk = ReadProperty(p.window, p.atom, max_read_ - fetch_.bytes.size());
        if (!chunk.present) return true;
        if (chunk.too_long) {
          // Refused whole, not cut, and left unread: the owner is asked for
          // no more.
          fetch_.bytes = {};
          fetch_.done = true;
          fetched_.notify_all();
          return true;
        }
        XDeleteProperty(dpy_, p.window, p.atom);
        XFlush(dpy_);
        if (chunk.bytes.empty()) {
          fetch_.ok = true;
          fetch_.done = true;
          fetched_.notify_all();
        } else {
          fetch_.type = chunk.type;
          fetch_.bytes.insert(fetch_.bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
        }
        return true;
      }
      if (DropChunk(p, out)) return true;
      if (p.state == PropertyDelete) {
        auto it = outgoing_.find({p.window, p.atom});
        if (it == outgoing_.end()) return false;
        Outgoing& o = it->second;
        const size_t n = std::min(o.bytes->size() - o.sent, max_chunk_);
        XChangeProperty(dpy_, p.window, p.atom, o.type, 8, PropModeReplace,
                        o.bytes->data() + o.sent, static_cast<int>(n));
        o.sent += n;
        o.last = std::chrono::steady_clock::now();
        if (n == 0) EndTransfer(it);  // the empty chunk ends the transfer
        XFlush(dpy_);
        return true;
      }
      return false;
    }
    case DestroyNotify: {
      // A requestor gone in the middle of a transfer never takes the rest.
      // Others may watch the same window (a tray manager): not consumed.
      const Window gone = ev.xdestroywindow.window;
      std::erase_if(outgoing_, [gone](const auto& t) { return t.first.first == gone; });
      watched_.erase(gone);
      // A drop whose source went is given up, untold.
      if (drop_.converting && drop_.watched == gone) EndDrop();
      return false;
    }
    case ClientMessage: {
      const XClientMessageEvent& c = ev.xclient;
      if (c.message_type == A("XdndEnter")) {
        EndDrop();  // a drag that came before it, given up on
        drop_.source = static_cast<Window>(c.data.l[0]);
        drop_.target = c.window;
        if (c.data.l[1] & 1) {
          Atom type;
          int format;
          unsigned long n = 0, after = 0;
          unsigned char* data = nullptr;
          if (XGetWindowProperty(dpy_, drop_.source, A("XdndTypeList"), 0, 1024, False, XA_ATOM,
                                 &type, &format, &n, &after, &data) == Success &&
              data && format == 32) {
            // Only items of an atom's size are atoms (Xlib gives them as
            // longs); others would be read past their end.
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            drop_.types.assign(atoms, atoms + n);
          }
          if (data) XFree(data);
        } else {
          for (int i = 2; i < 5; ++i) {
            if (c.data.l[i]) drop_.types.push_back(static_cast<Atom>(c.data.l[i]));
          }
        }
        return true;
      }
      if (c.message_type == A("XdndPosition")) {
        if (drop_.converting) {
          // The drop's data is on its way, so no position moves it: the
          // sender is told what the drop already had, or a refusal if it is
          // not the drop's source.
          const Window sender = static_cast<Window>(c.data.l[0]);
          SendStatus(sender, c.window, sender == drop_.source && drop_.accepted);
          return true;
        }
        drop_.source = static_cast<Window>(c.data.l[0]);
        drop_.target = c.window;
        drop_.pt = POINT{static_cast<LONG>((c.data.l[2] >> 16) & 0xFFFF),
                         static_cast<LONG>(c.data.l[2] & 0xFFFF)};
        const bool has_files = std::find(drop_.types.begin(), drop_.types.end(),
                                         A("text/uri-list")) != drop_.types.end();
        const bool has_text = std::find(drop_.types.begin(), drop_.types.end(),
                                        A("text/plain;charset=utf-8")) != drop_.types.end() ||
                              std::find(drop_.types.begin(), drop_.types.end(), A("UTF8_STRING")) !=
                                  drop_.types.end();
        // Files only over a window that takes them (a registered drop
        // target, or WS_EX_ACCEPTFILES on it or an ancestor); text goes to
        // the window under the point.
        drop_.accepted =
            (has_files || has_text) && plat::DropAcceptedAt(WindowFromPoint(drop_.pt), has_files);
        SendStatus(drop_.source, c.window, drop_.accepted);
        return true;
      }
      if (c.message_type == A("XdndLeave")) {
        // Only the drop's own source leaves it: a leave from another window
        // while the data is on its way would lose the drop's files untold.
        if (!drop_.converting || static_cast<Window>(c.data.l[0]) == drop_.source) EndDrop();
        return true;
      }
      if (c.message_type == A("XdndDrop")) {
        if (drop_.converting) return true;  // the drop's data is on its way
        drop_.source = static_cast<Window>(c.data.l[0]);
        drop_.target = c.window;
        if (!drop_.accepted) {
          FinishDrop({}, 0, out);
          return true;
        }
        const bool has_files = std::find(drop_.types.begin(), drop_.types.end(),
                                         A("text/uri-list")) != drop_.types.end();
        const Atom want = has_files ? A("text/uri-list")
                          : std::find(drop_.types.begin(), drop_.types.end(),
                                      A("text/plain;charset=utf-8")) != drop_.types.end()
                              ? A("text/plain;charset=utf-8")
                              : A("UTF8_STRING");
        drop_.requestor = NewRequestor();
        drop_.converting = true;
        drop_.last = std::chrono::steady_clock::now();
        drop_.watched = drop_.source;
        Watch(drop_.watched, StructureNotifyMask);
        drop_.time = static_cast<Time>(c.data.l[2]);
        XConvertSelection(dpy_, A("XdndSelection"), want, A(kTransferProperty), drop_.requestor,
                          drop_.time);
        XFlush(dpy_);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace plat::x11
