#include "platform/win/headless_backend.h"

#include <algorithm>
#include <cstdio>

namespace plat {
namespace headless_detail {

std::string Hex(uintptr_t v) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%lx", static_cast<unsigned long>(v));
  return buffer;
}

std::string RectText(const RECT& r) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
  return buffer;
}

const char* KindName(NativeKind kind) {
  switch (kind) {
    case NativeKind::kNormal:
      return "normal";
    case NativeKind::kDialog:
      return "dialog";
    case NativeKind::kPopup:
      return "popup";
    case NativeKind::kMenu:
      return "menu";
    case NativeKind::kTooltip:
      return "tooltip";
  }
  return "?";
}

}  // namespace headless_detail

using headless_detail::Hex;

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::SetScreen(const ScreenInfo& screen) {
  std::lock_guard<std::mutex> lock(mutex_);
  screen_ = screen;
}

void HeadlessBackend::SetMonitors(const std::vector<MonitorDesc>& monitors) {
  std::lock_guard<std::mutex> lock(mutex_);
  monitors_ = monitors;
}

std::vector<MonitorDesc> HeadlessBackend::Monitors() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!monitors_.empty()) return monitors_;
  }
  return Backend::Monitors();
}

std::vector<HeadlessBackend::Native> HeadlessBackend::Windows() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Native> out;
  for (uintptr_t id : order_) out.push_back(windows_[id]);
  return out;
}

std::vector<std::string> HeadlessBackend::Calls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void HeadlessBackend::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

uintptr_t HeadlessBackend::ActiveWindow() {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

void HeadlessBackend::Record(std::string line) {
  // Bounded so that a long session cannot grow without limit.
  if (calls_.size() >= 100'000) calls_.erase(calls_.begin(), calls_.begin() + 50'000);
  calls_.push_back(std::move(line));
}

void HeadlessBackend::Renumber() {
  int z = 0;
  for (uintptr_t id : order_) windows_[id].z = z++;
}

ScreenInfo HeadlessBackend::Screen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return screen_;
}

void HeadlessBackend::CreateNative(const NativeWindowInfo& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  Native& n = windows_[info.id];
  n.info = info;
  n.shown = false;
  order_.erase(std::remove(order_.begin(), order_.end(), info.id), order_.end());
  order_.insert(order_.begin(), info.id);
  Renumber();
  Record("create " + Hex(info.id) + " " + headless_detail::KindName(info.kind) + " owner " +
         Hex(info.owner) + (info.topmost ? " topmost" : "") + " " +
         headless_detail::RectText(info.rect));
}

void HeadlessBackend::DestroyNative(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  windows_.erase(id);
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  if (active_ == id) active_ = 0;
  Renumber();
  Record("destroy " + Hex(id));
}

void HeadlessBackend::ShowNative(uintptr_t id, bool shown) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.shown = shown;
  Record("show " + Hex(id) + (shown ? " 1" : " 0"));
}

void HeadlessBackend::MoveNative(uintptr_t id, const RECT& rect) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.info.rect = rect;
  Record("move " + Hex(id) + " " + headless_detail::RectText(rect));
}

void HeadlessBackend::RestackNative(uintptr_t id, uintptr_t above) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!windows_.count(id)) return;
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  auto pos = order_.begin();
  if (above) {
    pos = std::find(order_.begin(), order_.end(), above);
    if (pos != order_.end()) ++pos;
  }
  order_.insert(pos, id);
  Renumber();
  Record("restack " + Hex(id) + " below " + Hex(above));
}

void HeadlessBackend::SetNativeTitle(uintptr_t id, const std::u16string& title) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.info.title = title;
  Record("title " + Hex(id));
}

void HeadlessBackend::SetNativeIcon(uintptr_t id, const CursorShape&) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("icon " + Hex(id));
}

void HeadlessBackend::SetNativeShape(uintptr_t id, const std::vector<RECT>& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("shape " + Hex(id) + " " + std::to_string(shape.size()));
}

void HeadlessBackend::SetNativeLayered(uintptr_t id, BYTE alpha, bool colour_key, COLORREF key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(id);
  if (it != windows_.end()) {
    it->second.info.alpha = alpha;
    it->second.info.colour_key = colour_key;
    it->second.info.key = key;
  }
  Record("layered " + Hex(id) + " " + std::to_string(alpha) + " " +
         (colour_key ? Hex(key) : std::string("-")));
}

bool HeadlessBackend::Present(uintptr_t id, const uint32_t*, int, int,
                              const std::vector<RECT>& damage) {
  // Tests read pixels from the surfaces themselves; only the damage is kept.
  std::lock_guard<std::mutex> lock(mutex_);
  for (const RECT& r : damage) {
    Record("present " + Hex(id) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
  return false;
}

void HeadlessBackend::SetCursor(const CursorShape& cursor) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("cursor " + std::to_string(cursor.system_id));
}

void HeadlessBackend::WarpPointer(POINT p) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("warp " + std::to_string(p.x) + "," + std::to_string(p.y));
}

void HeadlessBackend::GrabPointer(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("grab " + Hex(id));
}

void HeadlessBackend::ReleasePointer() {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("release");
}

void HeadlessBackend::RequestActivate(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  active_ = id;
  Record("activate " + Hex(id));
}

void HeadlessBackend::RequestMinimize(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("minimize " + Hex(id));
}

void HeadlessBackend::RequestMaximize(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("maximize " + Hex(id));
}

void HeadlessBackend::RequestRestore(uintptr_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("restore " + Hex(id));
}

void HeadlessBackend::OfferClipboard(const std::vector<UINT>& formats,
                                     std::function<std::vector<BYTE>(UINT)> render) {
  std::lock_guard<std::mutex> lock(mutex_);
  clipboard_formats_ = formats;
  clipboard_render_ = std::move(render);
  Record("clipboard offer " + std::to_string(formats.size()));
}

bool HeadlessBackend::ReadClipboard(UINT format, std::vector<BYTE>* data) {
  std::function<std::vector<BYTE>(UINT)> render;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(clipboard_formats_.begin(), clipboard_formats_.end(), format) ==
            clipboard_formats_.end() ||
        !clipboard_render_) {
      return false;
    }
    render = clipboard_render_;
  }
  *data = render(format);
  return true;
}

std::vector<UINT> HeadlessBackend::ClipboardFormats() {
  std::lock_guard<std::mutex> lock(mutex_);
  return clipboard_formats_;
}

void HeadlessBackend::SetImeSpot(uintptr_t id, POINT p, const std::u16string& face, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string ascii;
  for (char16_t c : face) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  Record("ime " + Hex(id) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " \"" + ascii +
         "\" " + std::to_string(height));
}

void HeadlessBackend::Beep(UINT type) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("beep " + std::to_string(type));
}

bool HeadlessBackend::SetTrayIcon(uintptr_t id, UINT icon_id, const CursorShape*,
                                  const std::u16string&, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record(std::string(remove ? "tray remove " : "tray ") + Hex(id) + " " + std::to_string(icon_id) +
         (tray_answer_ || remove ? "" : " refused"));
  return tray_answer_ || remove;
}

void HeadlessBackend::RecordCall(std::string line) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record(std::move(line));
}

void HeadlessBackend::SetTrayAnswer(bool answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  tray_answer_ = answer;
}

}  // namespace plat
