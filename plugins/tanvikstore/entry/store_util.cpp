#include "plugins/tanvikstore/entry/store_util.h"

#include <fcntl.h>
#include <json/value.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/system/win_time.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/entry/store_picture.h"

namespace store_util {

constexpr int kCursorResource = 1001;
constexpr char16_t kFaceName[] = u"微软雅黑";

struct Caches {
  HMODULE module = nullptr;
  std::map<std::string, HFONT> fonts;
  HCURSOR cursor = nullptr;
};

Caches& C() {
  static Caches caches;
  return caches;
}

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

Store_WriteHook& Hook() {
  static Store_WriteHook hook;
  return hook;
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Writes all of data to fd; false on any failure.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The reader's account-name rule over UTF-8 bytes.
std::string EscapeAccount(const std::string& name) {
  if (name.empty()) return "LocalAccount";
  if (name.find_first_not_of('.') == std::string::npos) {
    std::string dots;
    for (size_t i = 0; i < name.size(); ++i) dots += "%2E";
    return dots;
  }
  std::string out;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '/' || byte == '\\' || byte == '%' || byte < 0x20 || byte == 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof(escaped), "%%%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace store_util

HMODULE Store_GetModuleHandle() {
  store_util::Caches& caches = store_util::C();
  if (caches.module) return caches.module;
  HMODULE module = nullptr;
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&Store_GetModuleHandle), &module))
    caches.module = module;
  return caches.module;
}

std::u16string Store_GetProgramFolder() {
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(path), 4096);
  std::u16string folder(path, length < 4096 ? length : 0);
  const size_t last = folder.find_last_of(u"/\\");
  if (last == std::u16string::npos) return {};
  folder.resize(last);
  return folder;
}

std::u16string Store_GetDataFolder() {
  std::string data_home;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') {
    data_home = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    data_home = std::string(home) + "/.local/share";
  }
  while (data_home.size() > 1 && data_home.back() == '/') data_home.pop_back();
  return Store_WideFileName(data_home + "/kelstreader/ebook/");
}

std::u16string Store_AccountFolderName(const std::u16string& account) {
  return Store_Utf8ToWide(store_util::EscapeAccount(Store_WideToUtf8(account)));
}

std::u16string Store_WideFileName(std::string_view bytes) { return plat::FileNameToUtf16(bytes); }

std::string Store_FilePath(std::u16string_view path) {
  std::string out = plat::FileNameFromUtf16(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool Store_PathExists(const std::u16string& path) {
  struct stat info {};
  return !path.empty() && ::stat(Store_FilePath(path).c_str(), &info) == 0;
}

bool Store_IsFolder(const std::u16string& path) {
  struct stat info {};
  return !path.empty() && ::stat(Store_FilePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Store_CreateDirectoryPath(const std::u16string& path) {
  if (Store_PathExists(path)) return;
  for (size_t i = 0; i < path.size(); ++i) {
    if (!store_util::IsSeparator(path[i]) || i == 0) continue;
    const std::u16string folder = path.substr(0, i);
    if (Store_IsFolder(folder)) continue;
    if (::mkdir(Store_FilePath(folder).c_str(), 0777) != 0 && !Store_IsFolder(folder)) {
      FwMessageBox(u"create directory path false!", MB_OK);
      return;
    }
  }
}

void Store_SetWriteHook(Store_WriteHook hook) {
  std::lock_guard<std::mutex> guard(store_util::HookLock());
  store_util::Hook() = std::move(hook);
}

bool Store_ReplaceFile(const std::u16string& path, std::string_view bytes) {
  const std::string named = Store_FilePath(path);
  if (named.empty()) return false;
  size_t allowed = bytes.size();
  {
    std::lock_guard<std::mutex> guard(store_util::HookLock());
    if (store_util::Hook()) allowed = store_util::Hook()(named, bytes.size());
  }
  // A file that is a link (the reader's bookmark file in a dotfile set-up)
  // keeps it: the new file replaces the link's target.
  CKL_ByteString behind;
  if (!KL_FileBehindLinks(named.c_str(), &behind)) return false;
  const std::string target(static_cast<const char*>(behind), behind.GetLength());
  // The temporary file sits in the same folder, so the rename replaces
  // the old file in one step and never crosses a file system. Its name is
  // this writer's own: another copy of the program (or another thread)
  // replacing the file at the same moment must not write into it.
  static std::atomic<unsigned> serial{0};
  const std::string temporary =
      target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool complete = allowed >= bytes.size();
  bool ok = store_util::WriteAll(fd, bytes.data(), complete ? bytes.size() : allowed) && complete;
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

HFONT Store_GetFont(int height, bool bold, bool underline) {
  char key[48];
  std::snprintf(key, sizeof(key), "%d_%d_%d", height, bold ? 1 : 0, underline ? 1 : 0);
  auto& fonts = store_util::C().fonts;
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  HFONT font =
      CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? 1 : 0, FALSE,
                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  FF_SWISS, reinterpret_cast<LPCWSTR>(store_util::kFaceName));
  if (font) fonts.emplace(key, font);
  return font;
}

HCURSOR Store_GetItemCursor() {
  store_util::Caches& caches = store_util::C();
  if (!caches.cursor)
    caches.cursor = LoadCursorW(static_cast<HINSTANCE>(Store_GetModuleHandle()),
                                MAKEINTRESOURCEW(store_util::kCursorResource));
  return caches.cursor;
}

void Store_PaintTouchButtons(HWND window, HDC dc, HDC memory_dc) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (auto* buffered = dynamic_cast<IStore_BufferedChild*>(FwWnd::FromHandlePermanent(child)))
      buffered->SetParentMemoryDC(memory_dc);
  }
}

void Store_ReleaseCaches() {
  store_util::Caches& caches = store_util::C();
  caches.module = nullptr;
  for (auto& [key, font] : caches.fonts) DeleteObject(font);
  caches.fonts.clear();
  Store_ReleasePictureCache();
  if (caches.cursor) DestroyCursor(caches.cursor);
  caches.cursor = nullptr;
}

std::u16string& Store_FormatTimeStamp(std::u16string& out, bool for_file_name) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (for_file_name)
    return Store_FormatWide(out, u"%4d_%02d_%02d %02d_%02d_%02d", now.wYear, now.wMonth, now.wDay,
                            now.wHour, now.wMinute, now.wSecond);
  return Store_FormatWide(out, u"%4d/%02d/%02d %02d:%02d:%02d.%03d", now.wYear, now.wMonth,
                          now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

std::u16string& Store_FormatWide(std::u16string& out, const char16_t* format, ...) {
  out.clear();
  if (!format || !*format) return out;
  CKL_WideString text;
  va_list arguments;
  va_start(arguments, format);
  text.FormatV(format, arguments);
  va_end(arguments);
  out.assign(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  return out;
}

std::u16string Store_Utf8ToWide(std::string_view utf8) {
  const CKL_WideString text = CKL_WideString::FromUTF8(utf8.data(), static_cast<int>(utf8.size()));
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

std::string Store_WideToUtf8(std::u16string_view text) {
  const CKL_ByteString bytes =
      CKL_WideString(text.data(), static_cast<int>(text.size())).UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

int Store_DecodeUtf8Char(Store_Utf16Char* out, const uint8_t* bytes, size_t count) {
  if (!bytes || count == 0) return -1;
  const uint8_t lead = bytes[0];
  int length = 0;
  uint32_t value = 0;
  if (lead < 0x80) {
    length = 1, value = lead;
  } else if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4, value = lead & 0x07;
  } else if (lead >= 0xF8 && lead <= 0xFB) {
    length = 5, value = lead & 0x03;
  } else if (lead == 0xFC || lead == 0xFD) {
    length = 6, value = lead & 0x01;
  } else {
    return -1;
  }
  if (count < static_cast<size_t>(length)) return -1;
  for (int i = 1; i < length; ++i) value = (value << 6) | (bytes[i] & 0x3F);
  Store_Utf16Char decoded;
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    decoded.units[0] = 0xFFFD, decoded.count = 1;
  } else if (value > 0xFFFF) {
    value -= 0x10000;
    decoded.units[0] = static_cast<char16_t>(0xD800 + (value >> 10));
    decoded.units[1] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    decoded.count = 2;
  } else {
    decoded.units[0] = static_cast<char16_t>(value), decoded.count = 1;
  }
  if (out) *out = decoded;
  return length;
}

bool Store_AppendUtf8(std::u16string& text, const uint8_t* bytes, size_t count) {
  size_t at = 0;
  while (at < count) {
    Store_Utf16Char decoded;
    const int used = Store_DecodeUtf8Char(&decoded, bytes + at, count - at);
    if (used < 0) return false;
    text.append(decoded.units, static_cast<size_t>(decoded.count));
    at += static_cast<size_t>(used);
  }
  return true;
}

bool Store_ReadJsonString(const Json::Value& object, const char* name, std::u16string& text) {
  if (!name || !object.isObject() || !object.isMember(name)) return false;
  text.clear();
  const Json::Value& value = object[name];
  // asString throws for arrays and objects; those are no text.
  if (!value.isConvertibleTo(Json::stringValue)) return false;
  const std::string utf8 = value.asString();
  return Store_AppendUtf8(text, reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

double Store_LeadingNumber(std::u16string_view text) {
  std::string ascii;
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    if (text[at] == u'-') ascii += '-';
    ++at;
  }
  for (; at < text.size() && text[at] < 0x80 &&
         ((text[at] >= u'0' && text[at] <= u'9') || text[at] == u'.' || text[at] == u'e' ||
          text[at] == u'E' || text[at] == u'+' || text[at] == u'-');
       ++at)
    ascii += static_cast<char>(text[at]);
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

int64_t Store_LeadingInteger(std::u16string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    if (value > (INT64_MAX - 9) / 10) break;  // far beyond any progress; keep what was read
    value = value * 10 + (text[at] - u'0');
  }
  return negative ? -value : value;
}

bool Store_IsBookOpen(const std::u16string& path, bool close) {
  const size_t dot = path.find_last_of(u'.');
  const size_t separator = path.find_last_of(u"/\\");
  if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator))
    return false;
  const CKL_WideString extension(path.c_str() + dot);
  if (extension.CompareNoCase(u".pdf") == 0 || extension.CompareNoCase(u".tvf") == 0) {
    Store_HostWide document_path;
    const int32_t count = Store_HostGetDocumentCount();
    for (int32_t i = 0; i < count; ++i) {
      HFT_ReaderDocument document = Store_HostGetDocument(i);
      if (!document) continue;
      Store_HostGetDocumentPath(document, document_path.Address());
      const CKL_WideString open(document_path.Text().c_str());
      if (open.CompareNoCase(path.c_str()) == 0) {
        if (close) Store_HostCloseDocument(document, 0);
        return true;
      }
    }
    return false;
  }
  if (extension.CompareNoCase(u".epub") == 0 || extension.CompareNoCase(u".txt") == 0)
    return Store_HostIsEbookOpen(path.c_str()) != 0;
  return false;
}
