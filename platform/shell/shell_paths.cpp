// The path helpers of "shlwapi.dll" over UTF-16 strings. Win32 paths and
// POSIX paths meet here, so every helper takes both separators, and the
// ones that add a separator use the one the path already has.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace path_detail {

bool IsSep(char16_t c) { return c == u'/' || c == u'\\'; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool HasDrive(std::u16string_view p) { return p.size() >= 2 && IsLetter(p[0]) && p[1] == u':'; }

// The separator a path uses: its first one, else `fallback`.
char16_t SepOf(std::u16string_view p, char16_t fallback = u'/') {
  for (char16_t c : p)
    if (IsSep(c)) return c;
  return fallback;
}

size_t Length(LPCWSTR s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Copies into a MAX_PATH buffer; false (and an empty buffer) when it does
// not fit.
bool Store(LPWSTR dest, const std::u16string& text, size_t capacity = MAX_PATH) {
  if (text.size() >= capacity) {
    if (capacity) dest[0] = 0;
    return false;
  }
  std::copy(text.begin(), text.end(), dest);
  dest[text.size()] = 0;
  return true;
}

// The root of a path: "X:" + separator, "X:", a UNC "\\server\share"
// prefix's two separators, one leading separator, or nothing.
size_t RootLength(std::u16string_view p) {
  if (HasDrive(p)) return p.size() > 2 && IsSep(p[2]) ? 3 : 2;
  if (p.size() >= 2 && IsSep(p[0]) && IsSep(p[1])) return 2;
  if (!p.empty() && IsSep(p[0])) return 1;
  return 0;
}

std::u16string Canonical(std::u16string_view p) {
  const size_t root = RootLength(p);
  const char16_t sep = SepOf(p, u'\\');
  std::u16string out(p.substr(0, root));
  std::vector<std::u16string> parts;
  size_t i = root;
  while (i < p.size()) {
    size_t j = i;
    while (j < p.size() && !IsSep(p[j])) ++j;
    const std::u16string part(p.substr(i, j - i));
    if (part == u"..") {
      if (!parts.empty() && parts.back() != u"..") {
        parts.pop_back();
      } else if (root == 0) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += sep;
    out += parts[k];
  }
  const bool trailing = p.size() > root && IsSep(p.back());
  if (trailing && !parts.empty()) out += sep;
  if (out.empty()) out = std::u16string(1, sep);
  return out;
}

std::u16string Combine(std::u16string_view dir, std::u16string_view file) {
  if (file.empty()) return Canonical(dir);
  if (dir.empty() || HasDrive(file) || (file.size() >= 2 && IsSep(file[0]) && IsSep(file[1]))) {
    return Canonical(file);
  }
  if (IsSep(file[0])) {
    // Rooted on the folder's drive, or the POSIX root.
    const size_t drive = HasDrive(dir) ? 2 : 0;
    return Canonical(std::u16string(dir.substr(0, drive)) + std::u16string(file));
  }
  std::u16string joined(dir);
  if (!IsSep(joined.back())) joined += SepOf(dir, SepOf(file, u'/'));
  joined += file;
  return Canonical(joined);
}

size_t FileNameOffset(std::u16string_view p) {
  size_t name = HasDrive(p) ? 2 : 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (IsSep(p[i]) && i + 1 < p.size() && !IsSep(p[i + 1])) name = i + 1;
  }
  return name;
}

size_t ExtensionOffset(std::u16string_view p) {
  const size_t name = FileNameOffset(p);
  size_t dot = p.size();
  for (size_t i = name; i < p.size(); ++i) {
    if (p[i] == u'.') dot = i;
    if (p[i] == u' ' || IsSep(p[i])) dot = p.size();
  }
  return dot;
}

std::vector<std::u16string> Parts(std::u16string_view p) {
  std::vector<std::u16string> parts;
  size_t i = RootLength(p);
  while (i < p.size()) {
    size_t j = i;
    while (j < p.size() && !IsSep(p[j])) ++j;
    if (j > i) parts.emplace_back(p.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

bool SameRoot(std::u16string_view a, std::u16string_view b) {
  const size_t ra = RootLength(a), rb = RootLength(b);
  if (ra != rb) return false;
  for (size_t i = 0; i < ra; ++i) {
    const char16_t x = a[i], y = b[i];
    if (IsSep(x) && IsSep(y)) continue;
    if ((x | 0x20) != (y | 0x20)) return false;
  }
  return true;
}

bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

HRESULT StoreCounted(const std::u16string& text, LPWSTR out, LPDWORD size) {
  if (!size) return E_INVALIDARG;
  if (!out || *size <= text.size()) {
    *size = static_cast<DWORD>(text.size() + 1);
    return E_POINTER;
  }
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  *size = static_cast<DWORD>(text.size());
  return S_OK;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace path_detail
}  // namespace plat

using namespace plat::path_detail;

extern "C" {

BOOL PathFileExistsW(LPCWSTR path) {
  if (!path || !*path) return FALSE;
  return access(plat::PosixPath(path).c_str(), F_OK) == 0 ? TRUE : FALSE;
}

BOOL PathIsDirectoryW(LPCWSTR path) {
  if (!path || !*path) return FALSE;
  struct stat st {};
  return stat(plat::PosixPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}

BOOL PathIsURLW(LPCWSTR path) {
  if (!path || !IsLetter(path[0])) return FALSE;
  size_t i = 1;
  while (IsLetter(path[i]) || (path[i] >= u'0' && path[i] <= u'9') || path[i] == u'+' ||
         path[i] == u'-' || path[i] == u'.') {
    ++i;
  }
  // One letter before the colon is a drive, not a scheme.
  return i >= 2 && path[i] == u':' ? TRUE : FALSE;
}

BOOL PathIsRelativeW(LPCWSTR path) {
  if (!path || !*path) return TRUE;
  return IsSep(path[0]) || HasDrive(path) ? FALSE : TRUE;
}

BOOL PathIsRootW(LPCWSTR path) {
  if (!path || !*path) return FALSE;
  const std::u16string_view p(path);
  if (p.size() == 1) return IsSep(p[0]) ? TRUE : FALSE;
  if (HasDrive(p)) return p.size() == 3 && IsSep(p[2]) ? TRUE : FALSE;
  if (p.size() >= 2 && IsSep(p[0]) && IsSep(p[1])) {
    // "\\server" and "\\server\share" are roots; deeper paths are not.
    size_t seps = 0;
    for (size_t i = 2; i < p.size(); ++i) {
      if (IsSep(p[i]) && i + 1 < p.size()) ++seps;
    }
    return seps <= 1 ? TRUE : FALSE;
  }
  return FALSE;
}

LPWSTR PathCombineW(LPWSTR dest, LPCWSTR dir, LPCWSTR file) {
  if (!dest) return nullptr;
  if ((!dir || !*dir) && (!file || !*file)) {
    dest[0] = 0;
    return nullptr;
  }
  const std::u16string out = Combine(dir ? dir : u"", file ? file : u"");
  return Store(dest, out) ? dest : nullptr;
}

BOOL PathAppendW(LPWSTR path, LPCWSTR more) {
  if (!path || !more) return FALSE;
  std::u16string_view tail(more);
  while (!tail.empty() && IsSep(tail[0]) && !(tail.size() >= 2 && IsSep(tail[1]))) {
    tail.remove_prefix(1);
  }
  const std::u16string base(path);
  std::u16string out = Combine(base, tail);
  if (out.size() >= MAX_PATH) return FALSE;  // the path stays as it was
  return Store(path, out) ? TRUE : FALSE;
}

LPWSTR PathAddBackslashW(LPWSTR path) {
  if (!path) return nullptr;
  const size_t n = Length(path);
  if (n && IsSep(path[n - 1])) return path + n;
  if (n + 1 >= MAX_PATH) return nullptr;
  path[n] = SepOf(std::u16string_view(path, n));
  path[n + 1] = 0;
  return path + n + 1;
}

LPWSTR PathRemoveBackslashW(LPWSTR path) {
  if (!path) return nullptr;
  const size_t n = Length(path);
  if (n == 0) return path;
  if (IsSep(path[n - 1]) && !PathIsRootW(path)) {
    path[n - 1] = 0;
    return path + n - 1;
  }
  return path + n - 1;
}

BOOL PathRemoveFileSpecW(LPWSTR path) {
  if (!path || !*path) return FALSE;
  const std::u16string p(path);
  const size_t root = RootLength(p);
  size_t end = p.size();
  while (end > root && IsSep(p[end - 1])) --end;
  size_t cut = end;
  while (cut > root && !IsSep(p[cut - 1])) --cut;
  // Drop the separator before the name, but never the root's.
  size_t keep = cut;
  while (keep > root && IsSep(p[keep - 1])) --keep;
  if (keep == p.size()) return FALSE;
  path[keep] = 0;
  return TRUE;
}

LPWSTR PathFindFileNameW(LPCWSTR path) {
  if (!path) return nullptr;
  return const_cast<LPWSTR>(path) + FileNameOffset(path);
}

LPWSTR PathFindExtensionW(LPCWSTR path) {
  if (!path) return nullptr;
  return const_cast<LPWSTR>(path) + ExtensionOffset(path);
}

void PathRemoveExtensionW(LPWSTR path) {
  if (path) path[ExtensionOffset(path)] = 0;
}

BOOL PathRenameExtensionW(LPWSTR path, LPCWSTR extension) {
  if (!path || !extension) return FALSE;
  const size_t at = ExtensionOffset(path);
  const size_t n = Length(extension);
  if (at + n >= MAX_PATH) return FALSE;
  std::copy_n(extension, n + 1, path + at);
  return TRUE;
}

void PathStripPathW(LPWSTR path) {
  if (!path) return;
  const size_t at = FileNameOffset(path);
  const size_t n = Length(path);
  std::memmove(path, path + at, (n - at + 1) * sizeof(char16_t));
}

BOOL PathCanonicalizeW(LPWSTR dest, LPCWSTR path) {
  if (!dest || !path) return FALSE;
  return Store(dest, Canonical(path)) ? TRUE : FALSE;
}

BOOL PathRelativePathToW(LPWSTR dest, LPCWSTR from, DWORD from_attributes, LPCWSTR to,
                         DWORD to_attributes) {
  if (!dest || !from || !to) return FALSE;
  dest[0] = 0;
  const std::u16string_view a(from), b(to);
  if (!SameRoot(a, b)) return FALSE;
  std::vector<std::u16string> pa = Parts(a);
  const std::vector<std::u16string> pb = Parts(b);
  if (!(from_attributes & FILE_ATTRIBUTE_DIRECTORY) && !pa.empty()) pa.pop_back();
  size_t common = 0;
  while (common < pa.size() && common < pb.size() && pa[common] == pb[common]) ++common;
  if (common == 0 && RootLength(a) == 0) return FALSE;
  const char16_t sep = SepOf(a, SepOf(b, u'/'));
  std::u16string out;
  for (size_t i = common; i < pa.size(); ++i) out += std::u16string(u"..") + sep;
  if (out.empty()) out = std::u16string(u".") + sep;
  for (size_t i = common; i < pb.size(); ++i) {
    out += pb[i];
    if (i + 1 < pb.size()) out += sep;
  }
  if (common == pb.size() && out.size() > 1) out.pop_back();  // "to" is an ancestor: "..", "."
  (void)to_attributes;
  return Store(dest, out) ? TRUE : FALSE;
}

BOOL PathCompactPathExW(LPWSTR dest, LPCWSTR path, UINT max_chars, DWORD flags) {
  if (!dest || !path || max_chars == 0 || flags) return FALSE;
  const std::u16string p(path);
  const size_t limit = max_chars - 1;
  std::u16string out;
  if (p.size() <= limit) {
    out = p;
  } else {
    size_t name = FileNameOffset(p);
    if (name > 0 && IsSep(p[name - 1])) --name;  // keep the separator with the name
    const std::u16string tail = p.substr(name);
    if (tail.size() + 3 <= limit) {
      out = p.substr(0, limit - 3 - tail.size()) + u"..." + tail;
    } else {
      const std::u16string bare = p.substr(FileNameOffset(p));
      out =
          limit >= 3 ? bare.substr(0, limit - 3) + u"..." : std::u16string(u"...").substr(0, limit);
    }
  }
  std::copy(out.begin(), out.end(), dest);
  dest[out.size()] = 0;
  return TRUE;
}

HRESULT UrlCreateFromPathW(LPCWSTR path, LPWSTR url, LPDWORD size, DWORD) {
  if (!path || !size) return E_INVALIDARG;
  if (PathIsURLW(path)) return StoreCounted(path, url, size) == S_OK ? S_FALSE : E_POINTER;
  std::string posix = plat::PosixPath(path);
  if (posix.empty() || posix[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return E_FAIL;
    posix = std::string(cwd) + "/" + posix;
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded = "file://";
  for (unsigned char c : posix) {
    if (Unreserved(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return StoreCounted(plat::Utf8ToUtf16(encoded), url, size);
}

HRESULT PathCreateFromUrlW(LPCWSTR url, LPWSTR path, LPDWORD size, DWORD) {
  if (!url || !size) return E_INVALIDARG;
  std::u16string_view u(url);
  auto starts = [&u](std::u16string_view prefix) {
    if (u.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if ((u[i] | 0x20) != (prefix[i] | 0x20)) return false;
    }
    return true;
  };
  if (!starts(u"file:")) return E_INVALIDARG;
  u.remove_prefix(5);
  if (u.size() >= 2 && u[0] == u'/' && u[1] == u'/') {
    u.remove_prefix(2);
    if (starts(u"localhost/")) u.remove_prefix(9);
    if (u.empty() || u[0] != u'/') return E_INVALIDARG;  // another host
  }
  std::string bytes;
  const std::string raw = plat::Utf16ToUtf8(u);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '%' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 &&
        HexValue(raw[i + 2]) >= 0) {
      const char c = static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
      if (c == 0) return E_INVALIDARG;
      bytes += c;
      i += 2;
    } else {
      bytes += raw[i];
    }
  }
  // The decoded bytes are a file name: those that are not UTF-8 are carried.
  return StoreCounted(plat::FileNameToUtf16(bytes), path, size);
}

}  // extern "C"
