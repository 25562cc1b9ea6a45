#include "platform/settings/profile_api.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_encoding.h"
#include "base/kl_file.h"
#include "platform/settings/internal/config_folder.h"
#include "platform/settings/internal/ini_text.h"
#include "platform/settings/internal/stale_temporaries.h"
#include "platform/settings/settings_store.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace profile_detail {

std::string EncodeLine(const IniFile& f, const std::u16string& text) {
  const std::u16string with_end = text + std::u16string(f.ending.begin(), f.ending.end());
  if (f.form != Form::kUtf16) return Utf16ToUtf8(with_end);
  std::string out;
  for (char16_t c : with_end) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

bool StartsWith(const std::string& bytes, std::string_view mark) {
  return bytes.compare(0, mark.size(), mark) == 0;
}

IniFile Parse(const std::string& bytes) {
  using namespace std::string_view_literals;
  IniFile f;
  // UTF-32's little-endian mark begins with UTF-16's: it is looked for first.
  if (StartsWith(bytes, "\xFF\xFE\0\0"sv) || StartsWith(bytes, "\0\0\xFE\xFF"sv) ||
      StartsWith(bytes, "\xFE\xFF"sv)) {
    f.form = Form::kUnreadable;
    f.lines.push_back({bytes, u""});
    return f;
  }
  size_t start = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    f.form = Form::kUtf16;
    f.lines.push_back({bytes.substr(0, 2), u""});  // the mark, kept as a line of its own
    start = 2;
  } else if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    f.form = Form::kUtf8Bom;
    f.lines.push_back({bytes.substr(0, 3), u""});
    start = 3;
  }
  bool saw_crlf = false, saw_lf = false;
  if (f.form == Form::kUtf16) {
    size_t i = start;
    while (i < bytes.size()) {
      Line line;
      size_t j = i;
      while (j + 1 < bytes.size()) {
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[j]) |
                                                 static_cast<unsigned char>(bytes[j + 1]) << 8);
        j += 2;
        if (c == u'\n') break;
        line.text.push_back(c);
      }
      if (j + 1 == bytes.size()) ++j;  // a stray last byte stays in the raw line
      line.raw = bytes.substr(i, j - i);
      if (!line.text.empty() && line.text.back() == u'\r') {
        line.text.pop_back();
        saw_crlf = true;
      } else {
        saw_lf = true;
      }
      f.lines.push_back(std::move(line));
      i = j;
    }
  } else {
    size_t i = start;
    while (i < bytes.size()) {
      size_t j = bytes.find('\n', i);
      j = j == std::string::npos ? bytes.size() : j + 1;
      Line line;
      line.raw = bytes.substr(i, j - i);
      std::string body = line.raw;
      if (!body.empty() && body.back() == '\n') body.pop_back();
      if (!body.empty() && body.back() == '\r') {
        body.pop_back();
        saw_crlf = true;
      } else if (line.raw.back() == '\n') {
        saw_lf = true;
      }
      line.text = Utf8ToUtf16(body);
      f.lines.push_back(std::move(line));
      i = j;
    }
  }
  f.ending = saw_lf && !saw_crlf ? "\n" : "\r\n";
  return f;
}

std::u16string Trim(const std::u16string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return s.substr(a, b - a);
}

bool Same(const std::u16string& a, const std::u16string& b) {
  return FoldRegistryName(a) == FoldRegistryName(b);
}

// The section a line opens, if it is a header.
bool SectionOf(const Line& line, std::u16string* name) {
  const std::u16string t = Trim(line.text);
  if (t.empty() || t[0] != u'[') return false;
  const size_t close = t.find(u']');
  *name = Trim(t.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
  return true;
}

// A key line's key and value.
bool EntryOf(const Line& line, std::u16string* key, std::u16string* value) {
  const std::u16string t = Trim(line.text);
  if (t.empty() || t[0] == u';' || t[0] == u'[') return false;
  const size_t eq = t.find(u'=');
  if (eq == std::u16string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return !key->empty();
}

// The lines [begin, end) of a section's body; false when it is missing.
bool FindSection(const IniFile& f, const std::u16string& section, size_t* begin, size_t* end) {
  for (size_t i = 0; i < f.lines.size(); ++i) {
    std::u16string name;
    if (!SectionOf(f.lines[i], &name) || !Same(name, section)) continue;
    size_t j = i + 1;
    std::u16string other;
    while (j < f.lines.size() && !SectionOf(f.lines[j], &other)) ++j;
    *begin = i + 1;
    *end = j;
    return true;
  }
  return false;
}

std::string PathOf(LPCWSTR file) {
  std::string path = FileNameFromUtf16(file ? file : u"win.ini");
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.find('/') == std::string::npos) path = SettingsFolder() + "/" + path;
  return path;
}

// False when the file cannot be opened or read to its end (errno tells).
bool ReadBytes(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  ssize_t n;
  for (;;) {
    n = read(fd, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  const int error = errno;
  close(fd);
  errno = error;
  return n == 0;
}

// Runs an edit as one locked read-modify-write of the file.
bool Edit(const std::string& path, const std::function<bool(IniFile&)>& edit) {
  const int lock_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return false;
  while (flock(lock_fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  std::string bytes;
  // A file there that cannot be read must not be replaced by the edit alone.
  const bool read = ReadBytes(path, &bytes) || errno == ENOENT;
  IniFile f = Parse(bytes);
  // Lines added in another text form would turn the file into garbage.
  bool ok = read && f.form != Form::kUnreadable && edit(f);
  // A file that is a link keeps it: the new file replaces the link's target.
  CKL_ByteString behind;
  ok = ok && KL_FileBehindLinks(path.c_str(), &behind);
  if (ok) {
    const std::string target(static_cast<const char*>(behind), behind.GetLength());
    // A write killed before its rename left its temporary file: nothing
    // else would ever remove it.
    store_detail::RemoveStaleTemporaries(target);
    std::string out;
    for (const Line& l : f.lines) out += l.raw;
    const std::string temp = target + ".tmp-" + std::to_string(getpid());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ok = fd >= 0;
    if (ok) {
      size_t done = 0;
      while (ok && done < out.size()) {
        const ssize_t n = write(fd, out.data() + done, out.size() - done);
        ok = n > 0;
        done += n > 0 ? static_cast<size_t>(n) : 0;
      }
      ok = fsync(fd) == 0 && ok;
      ok = close(fd) == 0 && ok;
      ok = ok && rename(temp.c_str(), target.c_str()) == 0;
      if (!ok) unlink(temp.c_str());
    }
  }
  flock(lock_fd, LOCK_UN);
  close(lock_fd);
  return ok;
}

// Copies a double-zero-terminated list with Win32's truncation: when it does
// not fit, the buffer ends in two zeros and size - 2 is returned.
DWORD CopyList(const std::vector<std::u16string>& items, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  std::u16string all;
  for (const auto& item : items) {
    all += item;
    all.push_back(0);
  }
  if (all.size() + 1 <= size) {
    std::memcpy(buffer, all.data(), all.size() * sizeof(char16_t));
    buffer[all.size()] = 0;
    if (all.empty()) buffer[1 < size ? 1 : 0] = 0;
    return static_cast<DWORD>(all.size() ? all.size() : 0);
  }
  std::memcpy(buffer, all.data(), (size - 2) * sizeof(char16_t));
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

DWORD CopyString(const std::u16string& text, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

struct Providers {
  std::mutex mutex;
  std::map<std::pair<std::u16string, std::u16string>, std::function<std::u16string()>> map;
};

Providers& TheProviders() {
  static auto* p = new Providers();
  return *p;
}

std::u16string Unquote(const std::u16string& v) {
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace profile_detail

void SetProfileProvider(const std::u16string& section, const std::u16string& key,
                        std::function<std::u16string()> provider) {
  auto& p = profile_detail::TheProviders();
  std::lock_guard<std::mutex> lock(p.mutex);
  const auto k = std::make_pair(FoldRegistryName(section), FoldRegistryName(key));
  if (provider) {
    p.map[k] = std::move(provider);
  } else {
    p.map.erase(k);
  }
}

std::string SettingsFolder() {
  const std::string base = UserConfigFolder();
  mkdir((base + "/kelstreader").c_str(), 0700);
  return base + "/kelstreader";
}

}  // namespace plat

using namespace plat::profile_detail;

extern "C" {

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                               DWORD size, LPCWSTR file) {
  if (!buffer || size == 0) return 0;
  std::string bytes;
  const bool exists = ReadBytes(PathOf(file), &bytes);
  const IniFile f = Parse(bytes);
  if (!section) {
    std::vector<std::u16string> names;
    for (const Line& l : f.lines) {
      std::u16string name;
      if (SectionOf(l, &name)) names.push_back(name);
    }
    return CopyList(names, buffer, size);
  }
  size_t begin = 0, end = 0;
  const bool found_section = exists && FindSection(f, section, &begin, &end);
  if (!key) {
    std::vector<std::u16string> keys;
    for (size_t i = begin; found_section && i < end; ++i) {
      std::u16string k, v;
      if (EntryOf(f.lines[i], &k, &v)) keys.push_back(k);
    }
    return CopyList(keys, buffer, size);
  }
  for (size_t i = begin; found_section && i < end; ++i) {
    std::u16string k, v;
    if (EntryOf(f.lines[i], &k, &v) && Same(k, key)) return CopyString(Unquote(v), buffer, size);
  }
  // The default loses its trailing blanks.
  std::u16string fallback = default_value ? default_value : u"";
  while (!fallback.empty() && (fallback.back() == u' ' || fallback.back() == u'\t'))
    fallback.pop_back();
  return CopyString(fallback, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file) {
  WCHAR text[64];
  const char16_t kMissing[] = u"\x01";
  GetPrivateProfileStringW(section, key, kMissing, text, 64, file);
  if (text[0] == 1 && text[1] == 0) return static_cast<UINT>(default_value);
  const char16_t* p = text;
  bool negative = false;
  if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
  long long value = 0;
  while (*p >= u'0' && *p <= u'9') value = value * 10 + (*p++ - u'0');
  return static_cast<UINT>(negative ? -value : value);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file) {
  std::string bytes;
  ReadBytes(PathOf(file), &bytes);
  const IniFile f = Parse(bytes);
  std::vector<std::u16string> lines;
  size_t begin = 0, end = 0;
  if (section && FindSection(f, section, &begin, &end)) {
    for (size_t i = begin; i < end; ++i) {
      const std::u16string t = Trim(f.lines[i].text);
      if (!t.empty() && t[0] != u';') lines.push_back(t);
    }
  }
  return CopyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, file);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string sec = section;
  const bool ok = Edit(PathOf(file), [&](IniFile& f) {
    size_t begin = 0, end = 0;
    const bool found = FindSection(f, sec, &begin, &end);
    if (!key) {  // delete the section
      if (found)
        f.lines.erase(f.lines.begin() + static_cast<long>(begin) - 1,
                      f.lines.begin() + static_cast<long>(end));
      return true;
    }
    size_t at = begin;
    for (size_t i = begin; found && i < end; ++i) {
      std::u16string k, v;
      if (EntryOf(f.lines[i], &k, &v) && Same(k, key)) {
        if (!value) {
          f.lines.erase(f.lines.begin() + static_cast<long>(i));
        } else {
          const std::u16string text = k + u"=" + value;
          f.lines[i] = {EncodeLine(f, text), text};
        }
        return true;
      }
      if (!Trim(f.lines[i].text).empty()) at = i + 1;
    }
    if (!value) return true;
    const std::u16string text = std::u16string(key) + u"=" + value;
    if (!found) {
      // A new section at the end, after a line break the file may lack.
      if (!f.lines.empty() && !f.lines.back().raw.empty() && f.lines.back().raw.back() != '\n' &&
          !(f.form == Form::kUtf16 && f.lines.size() == 1)) {
        f.lines.back().raw += EncodeLine(f, u"").substr(0);
      }
      const std::u16string header = u"[" + sec + u"]";
      f.lines.push_back({EncodeLine(f, header), header});
      f.lines.push_back({EncodeLine(f, text), text});
      return true;
    }
    f.lines.insert(f.lines.begin() + static_cast<long>(at), {EncodeLine(f, text), text});
    return true;
  });
  if (!ok) SetLastError(ERROR_ACCESS_DENIED);
  return ok ? TRUE : FALSE;
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR lines, LPCWSTR file) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::u16string> entries;
  for (const char16_t* p = lines; p && *p; p += std::char_traits<char16_t>::length(p) + 1) {
    entries.emplace_back(p);
  }
  const std::u16string sec = section;
  const bool ok = Edit(PathOf(file), [&](IniFile& f) {
    size_t begin = 0, end = 0;
    std::vector<Line> body;
    for (const auto& e : entries) body.push_back({EncodeLine(f, e), e});
    if (FindSection(f, sec, &begin, &end)) {
      f.lines.erase(f.lines.begin() + static_cast<long>(begin),
                    f.lines.begin() + static_cast<long>(end));
      f.lines.insert(f.lines.begin() + static_cast<long>(begin), body.begin(), body.end());
    } else {
      const std::u16string header = u"[" + sec + u"]";
      f.lines.push_back({EncodeLine(f, header), header});
      f.lines.insert(f.lines.end(), body.begin(), body.end());
    }
    return true;
  });
  if (!ok) SetLastError(ERROR_ACCESS_DENIED);
  return ok ? TRUE : FALSE;
}

DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                        DWORD size) {
  if (section && key) {
    auto& p = TheProviders();
    std::function<std::u16string()> provider;
    {
      std::lock_guard<std::mutex> lock(p.mutex);
      auto it = p.map.find({plat::FoldRegistryName(section), plat::FoldRegistryName(key)});
      if (it != p.map.end()) provider = it->second;
    }
    if (provider) {
      // An empty answer means the value is absent: the caller's default.
      const std::u16string answer = provider();
      if (!answer.empty()) return CopyString(answer, buffer, size);
      return CopyString(default_value ? std::u16string(default_value) : std::u16string(), buffer,
                        size);
    }
  }
  return GetPrivateProfileStringW(section, key, default_value, buffer, size, u"win.ini");
}

UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value) {
  return GetPrivateProfileIntW(section, key, default_value, u"win.ini");
}

BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  return WritePrivateProfileStringW(section, key, value, u"win.ini");
}

}  // extern "C"
