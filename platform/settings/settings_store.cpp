#include "platform/settings/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <unordered_map>

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_encoding.h"
#include "base/kl_file.h"
#include "platform/settings/internal/config_folder.h"
#include "platform/settings/internal/hive_read.h"
#include "platform/settings/internal/stale_temporaries.h"
#include "platform/settings/settings_save_scope.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"

namespace plat {
namespace store_detail {

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the unit at i is half of a surrogate pair.
bool Paired(const std::u16string& s, size_t i) {
  const char16_t c = s[i];
  if (c >= 0xD800 && c <= 0xDBFF)
    return i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
  if (c >= 0xDC00 && c <= 0xDFFF) return i > 0 && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF;
  return false;
}

// Writes text, escaping with `escape` + four hex digits the units `special`
// picks (and control characters and unpaired surrogates).
std::string Escape(const std::u16string& s, const std::function<bool(char16_t)>& special,
                   const char* prefix) {
  std::u16string plain;
  std::string out;
  auto flush = [&] {
    out += Utf16ToUtf8(plain);
    plain.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x20 || c == 0x7F || (IsSurrogate(c) && !Paired(s, i)) || special(c)) {
      flush();
      char hex[12];
      std::snprintf(hex, sizeof(hex), "%s%04X", prefix, static_cast<unsigned>(c));
      out += hex;
    } else {
      plain.push_back(c);
    }
  }
  flush();
  return out;
}

std::string Quote(const std::u16string& s) {
  std::u16string escaped;
  for (char16_t c : s) {
    if (c == u'"' || c == u'\\') escaped.push_back(u'\\');
    escaped.push_back(c);
  }
  // Control characters and lone surrogates become \uXXXX.
  return "\"" +
         Escape(
             escaped, [](char16_t) { return false; }, "\\u") +
         "\"";
}

std::string HeaderName(const std::u16string& s) {
  return Escape(
      s, [](char16_t c) { return c == u']' || c == u'^' || c == u'\\'; }, "^");
}

// Whether a line's bytes are UTF-8: the decoder turns any others into
// U+FFFD, which a save would write in place of the bytes that were there.
bool IsUtf8(const std::string& line) {
  if (std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; })) return true;
  const std::u16string wide = Utf8ToUtf16(line);
  return wide.find(u'\uFFFD') == std::u16string::npos || Utf16ToUtf8(wide) == line;
}

// A reader over one line.
class LineReader {
 public:
  explicit LineReader(const std::string& line) : s_(line) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  bool EatWord(const char* word) {
    const size_t n = std::strlen(word);
    if (s_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }
  bool Hex(size_t digits, uint64_t* value) {
    *value = 0;
    for (size_t i = 0; i < digits; ++i) {
      const int d = HexDigit(Peek());
      if (d < 0) return false;
      *value = *value << 4 | static_cast<uint64_t>(d);
      ++pos_;
    }
    return true;
  }
  // "..." with \" \\ \uXXXX.
  bool Quoted(std::u16string* out) {
    if (!Eat('"')) return false;
    std::string run;
    auto flush = [&] {
      *out += Utf8ToUtf16(run);
      run.clear();
    };
    while (!AtEnd()) {
      const char c = s_[pos_++];
      if (c == '"') {
        flush();
        return true;
      }
      if (c != '\\') {
        run.push_back(c);
        continue;
      }
      const char e = Peek();
      if (e == '"' || e == '\\') {
        run.push_back(e);
        ++pos_;
      } else if (e == 'u') {
        ++pos_;
        uint64_t v;
        if (!Hex(4, &v)) return false;
        flush();
        out->push_back(static_cast<char16_t>(v));
      } else {
        return false;
      }
    }
    return false;
  }
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

 private:
  const std::string& s_;
  size_t pos_ = 0;
};

std::vector<uint8_t> Utf16Bytes(const std::u16string& s, bool terminator) {
  std::vector<uint8_t> out;
  for (char16_t c : s) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  if (terminator) out.insert(out.end(), {0, 0});
  return out;
}

// The string of REG_SZ bytes when a text form gives them back exactly.
bool StringOf(const std::vector<uint8_t>& d, std::u16string* s) {
  if (d.size() < 2 || d.size() % 2 != 0) return false;
  const size_t n = d.size() / 2 - 1;
  if (d[2 * n] || d[2 * n + 1]) return false;
  s->clear();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = static_cast<char16_t>(d[2 * i] | d[2 * i + 1] << 8);
    if (c == 0) return false;
    s->push_back(c);
  }
  return true;
}

bool MultiOf(const std::vector<uint8_t>& d, std::vector<std::u16string>* list) {
  if (d.size() < 2 || d.size() % 2 != 0) return false;
  std::u16string current;
  list->clear();
  const size_t n = d.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = static_cast<char16_t>(d[2 * i] | d[2 * i + 1] << 8);
    if (c != 0) {
      current.push_back(c);
      continue;
    }
    if (i == n - 1) return current.empty();  // the closing empty string
    if (current.empty()) return false;       // an empty string inside ends the list early
    list->push_back(current);
    current.clear();
  }
  return false;
}

std::string ValueText(const RegValue& v) {
  std::string out = v.name.empty() ? "@=" : Quote(v.name) + "=";
  char buf[32];
  if (v.type == REG_DWORD && v.data.size() == 4) {
    std::snprintf(
        buf, sizeof(buf), "dword:%08x",
        v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<unsigned>(v.data[3]) << 24);
    return out + buf;
  }
  if (v.type == REG_QWORD && v.data.size() == 8) {
    uint64_t q = 0;
    for (int i = 7; i >= 0; --i) q = q << 8 | v.data[i];
    std::snprintf(buf, sizeof(buf), "qword:%016llx", static_cast<unsigned long long>(q));
    return out + buf;
  }
  std::u16string s;
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && StringOf(v.data, &s)) {
    return out + (v.type == REG_SZ ? "sz:" : "expand_sz:") + Quote(s);
  }
  std::vector<std::u16string> list;
  if (v.type == REG_MULTI_SZ && MultiOf(v.data, &list)) {
    out += "multi_sz:";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + Quote(list[i]);
    return out;
  }
  if (v.type == REG_BINARY) {
    out += "hex:";
  } else {
    std::snprintf(buf, sizeof(buf), "hex(%x):", v.type);
    out += buf;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const size_t start = out.size();
  out.resize(start + (v.data.empty() ? 0 : v.data.size() * 3 - 1));
  char* p = out.data() + start;
  for (size_t i = 0; i < v.data.size(); ++i) {
    if (i) *p++ = ',';
    *p++ = kHex[v.data[i] >> 4];
    *p++ = kHex[v.data[i] & 15];
  }
  return out;
}

bool ParseValue(const std::string& line, RegValue* v) {
  LineReader r(line);
  if (r.Eat('@')) {
    v->name.clear();
  } else if (!r.Quoted(&v->name)) {
    return false;
  }
  if (!r.Eat('=')) return false;
  uint64_t n;
  if (r.EatWord("dword:")) {
    if (!r.Hex(8, &n) || !r.AtEnd()) return false;
    v->type = REG_DWORD;
    v->data = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
               static_cast<uint8_t>(n >> 24)};
    return true;
  }
  if (r.EatWord("qword:")) {
    if (!r.Hex(16, &n) || !r.AtEnd()) return false;
    v->type = REG_QWORD;
    v->data.clear();
    for (int i = 0; i < 8; ++i) v->data.push_back(static_cast<uint8_t>(n >> (8 * i)));
    return true;
  }
  const bool expand = r.EatWord("expand_sz:");
  if (expand || r.EatWord("sz:")) {
    std::u16string s;
    if (!r.Quoted(&s) || !r.AtEnd()) return false;
    v->type = expand ? REG_EXPAND_SZ : REG_SZ;
    v->data = Utf16Bytes(s, true);
    return true;
  }
  if (r.EatWord("multi_sz:")) {
    v->type = REG_MULTI_SZ;
    v->data.clear();
    while (!r.AtEnd()) {
      std::u16string s;
      if (!r.Quoted(&s) || s.empty()) return false;
      const auto bytes = Utf16Bytes(s, true);
      v->data.insert(v->data.end(), bytes.begin(), bytes.end());
      if (!r.AtEnd() && !r.Eat(',')) return false;
    }
    v->data.insert(v->data.end(), {0, 0});
    return true;
  }
  if (r.EatWord("hex:")) {
    v->type = REG_BINARY;
  } else if (r.EatWord("hex(")) {
    uint64_t type = 0;
    int digits = 0;
    while (LineReader::HexDigit(r.Peek()) >= 0 && digits < 8) {
      r.Hex(1, &n);
      type = type << 4 | n;
      ++digits;
    }
    if (!digits || !r.Eat(')') || !r.Eat(':')) return false;
    v->type = static_cast<DWORD>(type);
  } else {
    return false;
  }
  v->data.clear();
  while (!r.AtEnd()) {
    if (!r.Hex(2, &n)) return false;
    v->data.push_back(static_cast<uint8_t>(n));
    if (!r.AtEnd() && !r.Eat(',')) return false;
  }
  return true;
}

bool ParseHeader(const std::string& line, std::vector<std::u16string>* path) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  path->clear();
  std::u16string current;
  std::string run;
  auto flush = [&] {
    current += Utf8ToUtf16(run);
    run.clear();
  };
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      flush();
      if (current.empty() || current.size() > 255) return false;
      path->push_back(current);
      current.clear();
      // Stopped here, a header of millions of names costs no more than its
      // line.
      if (path->size() > kMaxKeyDepth) return false;
    } else if (c == '^') {
      flush();
      uint64_t v = 0;
      for (int k = 1; k <= 4; ++k) {
        const int d = i + k + 1 < line.size() ? LineReader::HexDigit(line[i + k]) : -1;
        if (d < 0) return false;
        v = v << 4 | static_cast<uint64_t>(d);
      }
      current.push_back(static_cast<char16_t>(v));
      i += 4;
    } else if (c == ']') {
      return false;
    } else {
      run.push_back(c);
    }
  }
  flush();
  if (!current.empty()) {
    if (current.size() > 255) return false;
    path->push_back(current);
  } else if (!path->empty()) {
    return false;
  }
  return path->size() <= kMaxKeyDepth;
}

RegKeyNode* CreatePath(RegKeyNode& root, const std::vector<std::u16string>& path) {
  RegKeyNode* node = &root;
  for (const std::u16string& name : path) {
    auto& slot = node->subkeys[FoldRegistryName(name)];
    if (!slot) {
      slot = std::make_unique<RegKeyNode>();
      slot->name = name;
      slot->is_volatile = node->is_volatile && node != &root;
    }
    node = slot.get();
  }
  return node;
}

void DumpKey(const RegKeyNode& key, std::vector<std::u16string>& path, std::string& out) {
  if (key.is_volatile) return;
  if (!path.empty() || !key.values.empty()) {
    out += "[";
    for (size_t i = 0; i < path.size(); ++i) out += (i ? "\\" : "") + HeaderName(path[i]);
    out += "]\n";
    for (const RegValue& v : key.values) out += ValueText(v) + "\n";
  }
  for (const auto& [folded, child] : key.subkeys) {
    path.push_back(child->name);
    DumpKey(*child, path, out);
    path.pop_back();
  }
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::vector<SettingsHive*>& LiveHives() {
  static auto* hives = new std::vector<SettingsHive*>();
  return *hives;
}
std::mutex& LiveHivesMutex() {
  static auto* mutex = new std::mutex();
  return *mutex;
}

void FlushAtExit() {
  std::lock_guard<std::mutex> lock(LiveHivesMutex());
  for (SettingsHive* hive : LiveHives()) {
    // The last chance: no caller is left to hear of the failure.
    if (!hive->Save()) {
      std::fprintf(stderr, "plat: settings not saved to %s; this run's changes are lost\n",
                   hive->path().c_str());
    }
  }
}

std::atomic<SettingsStore*> g_current{nullptr};

HiveReadProc g_read = nullptr;

// Moved after a change is complete, so that a reader that saw the old
// number recomputes its answer at its next look.
std::atomic<uint64_t> g_change_count{0};

void NoteChange() { g_change_count.fetch_add(1, std::memory_order_acq_rel); }

// After a damaged file was set aside, what was read of it must reach the
// next save through the log, like any change of this process.
void LogWholeTree(const RegKeyNode& key, std::vector<std::u16string>& path,
                  std::vector<SettingsHive::Change>& log) {
  if (!path.empty()) log.push_back({SettingsHive::ChangeKind::kCreateKey, path, {}, false});
  for (const RegValue& v : key.values) {
    log.push_back({SettingsHive::ChangeKind::kSetValue, path, v, false});
  }
  for (const auto& [folded, child] : key.subkeys) {
    path.push_back(child->name);
    LogWholeTree(*child, path, log);
    path.pop_back();
  }
}

void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash);
  const std::string prefix = path.substr(slash + 1) + ".tmp-";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlink((folder + "/" + name).c_str());
    }
  }
  closedir(dir);
}

}  // namespace store_detail

using namespace store_detail;

namespace store_detail {

char16_t FoldUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ? c - 0x20 : c;
}

bool SameName(const std::u16string& a, const std::u16string& b) { return SameRegistryName(a, b); }

}  // namespace store_detail

std::u16string FoldRegistryName(const std::u16string& name) {
  std::u16string out = name;
  for (char16_t& c : out) c = FoldUnit(c);
  return out;
}

bool SameRegistryName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldUnit(a[i]) != FoldUnit(b[i])) return false;
  }
  return true;
}

SettingsHive::SettingsHive(std::string path, bool read_only)
    : root_(std::make_unique<RegKeyNode>()), path_(std::move(path)), read_only_(read_only) {
  bool damaged = false;
  if (!path_.empty()) ReadFile(&damaged);
  if (damaged) {
    std::vector<std::u16string> path;
    LogWholeTree(*root_, path, log_);
    // At once: until then the good entries are only in this process and in
    // the copy set aside, and another instance reads no settings at all.
    Save();
  }
  if (!path_.empty() && !read_only_) {
    std::lock_guard<std::mutex> lock(LiveHivesMutex());
    static bool registered = (std::atexit(FlushAtExit), true);
    (void)registered;
    LiveHives().push_back(this);
  }
}

SettingsHive::~SettingsHive() { SettingsSaveScope::Forget(*this); }

RegKeyNode* SettingsHive::Find(const std::vector<std::u16string>& path) {
  RegKeyNode* node = root_.get();
  // One buffer holds each step's fold: every open walks its whole path.
  std::u16string folded;
  for (const std::u16string& name : path) {
    folded.assign(name);
    for (char16_t& c : folded) c = FoldUnit(c);
    auto it = node->subkeys.find(folded);
    if (it == node->subkeys.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

bool SettingsHive::Apply(const Change& change, bool log) {
  switch (change.kind) {
    case ChangeKind::kCreateKey: {
      RegKeyNode* parent =
          change.path.empty() ? nullptr : Find({change.path.begin(), change.path.end() - 1});
      const bool parent_volatile = parent && parent->is_volatile;
      RegKeyNode* node = CreatePath(*root_, change.path);
      if (change.is_volatile || parent_volatile) node->is_volatile = true;
      break;
    }
    case ChangeKind::kSetValue: {
      RegKeyNode* node = CreatePath(*root_, change.path);
      bool replaced = false;
      for (RegValue& v : node->values) {
        if (SameName(v.name, change.value.name)) {
          // A replaced value keeps its place (and its first spelling).
          v.type = change.value.type;
          v.data = change.value.data;
          replaced = true;
          break;
        }
      }
      if (!replaced) node->values.push_back(change.value);
      break;
    }
    case ChangeKind::kDeleteValue: {
      RegKeyNode* node = Find(change.path);
      if (!node) return false;
      const std::u16string folded = FoldRegistryName(change.value.name);
      std::erase_if(node->values,
                    [&](const RegValue& v) { return FoldRegistryName(v.name) == folded; });
      break;
    }
    case ChangeKind::kDeleteKey: {
      if (change.path.empty()) return false;
      RegKeyNode* parent = Find({change.path.begin(), change.path.end() - 1});
      if (!parent) return false;
      parent->subkeys.erase(FoldRegistryName(change.path.back()));
      break;
    }
  }
  if (log && !read_only_) log_.push_back(change);
  NoteChange();
  return true;
}

SettingsHive::FileId SettingsHive::StatFile() const {
  struct stat st {};
  if (path_.empty() || stat(path_.c_str(), &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

void SettingsHive::Parse(const std::string& text, int* first_bad_line) {
  *first_bad_line = 0;
  RegKeyNode* current = nullptr;
  std::unordered_map<RegKeyNode*, std::unordered_map<std::u16string, size_t>> seen;
  size_t pos = 0;
  int line_number = 0;
  const size_t limit = std::min(text.size(), kMaxHiveBytes);
  while (pos < limit) {
    const size_t newline = text.find('\n', pos);
    const size_t end = std::min(newline, limit);
    // A line the limit cuts is not read as the shorter value it may spell.
    if (newline > limit && text.size() > limit) break;
    ++line_number;
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    bool ok;
    if (line[0] == '[') {
      std::vector<std::u16string> path;
      ok = ParseHeader(line, &path);
      current = ok ? CreatePath(*root_, path) : nullptr;
    } else {
      RegValue v;
      ok = current && ParseValue(line, &v);
      if (ok) {
        // Names seen per key, so a file of many values parses in linear time.
        auto& names = seen[current];
        if (names.empty()) {
          size_t i = 0;
          for (const RegValue& existing : current->values)
            names[FoldRegistryName(existing.name)] = i++;
        }
        const std::u16string folded = FoldRegistryName(v.name);
        auto it = names.find(folded);
        if (it != names.end() && it->second < current->values.size()) {
          current->values[it->second] = std::move(v);
        } else {
          names[folded] = current->values.size();
          current->values.push_back(std::move(v));
        }
      }
    }
    // Text that is not UTF-8 is read as the decoder gives it, but the file
    // is damaged: it is kept aside with the bytes a save would not give back.
    if ((!ok || !IsUtf8(line)) && *first_bad_line == 0) *first_bad_line = line_number;
  }
  if (text.size() > kMaxHiveBytes && *first_bad_line == 0) *first_bad_line = line_number + 1;
  NoteChange();
}

bool SettingsHive::ReadFile(bool* damaged) {
  *damaged = false;
  // Not blocking: a pipe in the file's place would hang the start.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) return false;
    root_ = std::make_unique<RegKeyNode>();  // a missing file is an empty hive
    file_id_ = {};
    NoteChange();
    return true;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A folder, a pipe or a device: nothing is read from it or saved over
    // it, and it is looked at again only when it changes.
    close(fd);
    const FileId id = {
        static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    if (!(id == file_id_)) {
      std::fprintf(stderr, "plat: settings file %s is not a file; it is not read or saved\n",
                   path_.c_str());
    }
    file_id_ = id;
    return false;
  }
  const FileId id = {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  std::string text;
  char buf[65536];
  int error = 0;
  for (;;) {
    const ssize_t n = g_read ? g_read(fd, buf, sizeof(buf)) : read(fd, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > kMaxHiveBytes + 1) break;
  }
  close(fd);
  if (error) {
    // What was read is only the start of the file: taken as the whole, the
    // next save would write it over everything after. The view stays as it
    // was and no save goes over the file; it is read again when it changes.
    if (!(id == file_id_)) {
      std::fprintf(stderr, "plat: settings file %s could not be read: %s; it is not saved\n",
                   path_.c_str(), std::strerror(error));
    }
    file_id_ = id;
    return false;
  }
  root_ = std::make_unique<RegKeyNode>();
  int bad = 0;
  Parse(text, &bad);
  file_id_ = id;
  if (bad && !read_only_) {
    // Kept aside byte for byte, never overwritten.
    char stamp[32];
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    strftime(stamp, sizeof(stamp), "%Y%m%dT%H%M%SZ", &utc);
    // Behind a link the file itself goes aside, so that the save after
    // makes a new one there and the link stays.
    CKL_ByteString behind;
    const std::string damaged_file =
        KL_FileBehindLinks(path_.c_str(), &behind)
            ? std::string(static_cast<const char*>(behind), behind.GetLength())
            : path_;
    std::string aside = damaged_file + ".damaged-" + stamp;
    for (int i = 1; access(aside.c_str(), F_OK) == 0; ++i) {
      aside = damaged_file + ".damaged-" + stamp + "-" + std::to_string(i);
    }
    if (rename(damaged_file.c_str(), aside.c_str()) == 0) {
      *damaged = true;
      std::fprintf(stderr, "plat: settings file %s is damaged from line %d; kept as %s\n",
                   path_.c_str(), bad, aside.c_str());
      file_id_ = {};
    } else {
      // It stays where it is (a folder this user cannot write, say): it is
      // read again only when it changes, and a save still merges its good
      // entries, as it re-reads the file first.
      const int error = errno;
      std::fprintf(stderr,
                   "plat: settings file %s is damaged from line %d and could not be kept "
                   "aside: %s\n",
                   path_.c_str(), bad, std::strerror(error));
    }
  } else if (bad) {
    std::fprintf(stderr, "plat: settings file %s is damaged from line %d\n", path_.c_str(), bad);
  }
  return true;
}

void SettingsHive::RefreshFromDisk() {
  if (path_.empty()) return;
  const FileId now = StatFile();
  if (now == file_id_) return;
  bool damaged = false;
  ReadFile(&damaged);
  std::vector<Change> merged;
  if (damaged) {
    std::vector<std::u16string> path;
    LogWholeTree(*root_, path, merged);
  }
  for (const Change& c : log_) Apply(c, false);
  log_.insert(log_.begin(), merged.begin(), merged.end());
  if (damaged) Save();
}

bool SettingsHive::Save() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (log_.empty() || read_only_) return true;
  if (path_.empty()) {
    log_.clear();
    return true;
  }
  const int lock_fd = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return false;
  while (flock(lock_fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Merge: the file as it is now, with this process's changes on top. The
  // volatile keys of this process's view come along; they are never written.
  std::unique_ptr<RegKeyNode> mine = std::move(root_);
  root_ = std::make_unique<RegKeyNode>();
  bool damaged = false;
  if (!ReadFile(&damaged)) {
    root_ = std::move(mine);
    flock(lock_fd, LOCK_UN);
    close(lock_fd);
    return false;
  }
  for (const Change& c : log_) Apply(c, false);
  std::function<void(const RegKeyNode&, RegKeyNode&)> keep_volatile = [&](const RegKeyNode& from,
                                                                          RegKeyNode& to) {
    for (const auto& [folded, child] : from.subkeys) {
      if (child->is_volatile) {
        if (!to.subkeys.count(folded)) {
          auto copy = std::make_unique<RegKeyNode>();
          std::function<void(const RegKeyNode&, RegKeyNode&)> clone = [&](const RegKeyNode& a,
                                                                          RegKeyNode& b) {
            b.name = a.name;
            b.values = a.values;
            b.is_volatile = a.is_volatile;
            for (const auto& [f, c] : a.subkeys) {
              auto d = std::make_unique<RegKeyNode>();
              clone(*c, *d);
              b.subkeys[f] = std::move(d);
            }
          };
          clone(*child, *copy);
          to.subkeys[folded] = std::move(copy);
        }
      } else if (auto it = to.subkeys.find(folded); it != to.subkeys.end()) {
        keep_volatile(*child, *it->second);
      }
    }
  };
  keep_volatile(*mine, *root_);
  // A file that is a link (a dotfile set-up) keeps it: the new file replaces
  // the link's target.
  CKL_ByteString behind;
  const bool resolved = KL_FileBehindLinks(path_.c_str(), &behind);
  if (!resolved) {
    const int error = errno;
    std::fprintf(stderr, "plat: settings file %s is a link that leads to no file: %s; not saved\n",
                 path_.c_str(), std::strerror(error));
  }
  const std::string target =
      resolved ? std::string(static_cast<const char*>(behind), behind.GetLength()) : path_;
  const std::string folder = target.substr(0, target.rfind('/'));
  if (resolved) RemoveStaleTemporaries(target);
  const std::string text = Dump();
  const std::string temp = target + ".tmp-" + std::to_string(getpid());
  bool ok = false;
  // A file the next start could not read whole would lose everything past
  // the limit there.
  const bool fits = text.size() <= kMaxHiveBytes;
  if (!fits) {
    std::fprintf(stderr, "plat: settings for %s are %zu bytes, more than a file holds; not saved\n",
                 path_.c_str(), text.size());
  }
  const int fd =
      fits && resolved ? open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  if (fd >= 0) {
    ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
  }
  if (ok) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    log_.clear();
    file_id_ = StatFile();
  } else {
    // The old view stays, with its log, for the next attempt.
    root_ = std::move(mine);
    file_id_ = {};
  }
  flock(lock_fd, LOCK_UN);
  close(lock_fd);
  NoteChange();  // the merged view, or the old one back
  return ok;
}

std::string SettingsHive::Dump() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::string out;
  std::vector<std::u16string> path;
  DumpKey(*root_, path, out);
  return out;
}

void SetHiveReadForTesting(HiveReadProc proc) { g_read = proc; }

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  std::lock_guard<std::mutex> lock(LiveHivesMutex());
  for (SettingsHive* hive : {user_.get(), overlay_.get()}) {
    if (!hive) continue;
    std::erase(LiveHives(), hive);
  }
}

std::unique_ptr<SettingsStore> SettingsStore::CreateInMemory() {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->user_ = std::make_unique<SettingsHive>("", false);
  store->overlay_ = std::make_unique<SettingsHive>("", false);
  store->machine_ = std::make_unique<SettingsHive>("", true);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::CreateInFolder(const std::string& folder,
                                                             const std::string& machine_file) {
  // The folders on the way are made too (a configuration folder named by
  // XDG_CONFIG_HOME need not exist yet): without them no save could ever
  // succeed, and every setting would be lost at each exit.
  KL_MakeFolders(folder.c_str());
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->user_ = std::make_unique<SettingsHive>(folder + "/user.reg", false);
  store->overlay_ = std::make_unique<SettingsHive>(folder + "/machine.reg", false);
  store->machine_ = std::make_unique<SettingsHive>(machine_file, true);
  return store;
}

std::string UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return config;
  const char* home = std::getenv("HOME");
  const std::string base = std::string(home ? home : "/tmp") + "/.config";
  mkdir(base.c_str(), 0700);
  return base;
}

SettingsStore& SettingsStore::Current() {
  if (SettingsStore* store = g_current.load()) return *store;
  static SettingsStore* files = [] {
    return CreateInFolder(UserConfigFolder() + "/kelstreader", "/etc/kelstreader/machine.reg")
        .release();
  }();
  return *files;
}

void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current.store(store);
  NoteChange();
}

uint64_t SettingsChangeCount() { return g_change_count.load(std::memory_order_acquire); }

SettingsHive& SettingsStore::Hive(SettingsRoot root) {
  switch (root) {
    case SettingsRoot::kCurrentUser:
      return *user_;
    case SettingsRoot::kLocalMachine:
      return *overlay_;
    default:
      return *machine_;
  }
}

bool SettingsStore::Flush() {
  const bool a = user_->Save();
  const bool b = overlay_->Save();
  return a && b;
}

void SettingsStore::AddMount(SettingsRoot root, const std::vector<std::u16string>& path,
                             std::function<void(RegKeyNode& key)> provider) {
  auto mount = std::make_unique<Mount>();
  mount->root = root;
  mount->path = path;
  mount->provider = std::move(provider);
  mount->hive = std::make_unique<SettingsHive>("", true);
  mounts_.push_back(std::move(mount));
}

namespace settings_odbc {

OdbcIniProvider& Provider() {
  static OdbcIniProvider provider = nullptr;
  return provider;
}

}  // namespace settings_odbc

void SetOdbcIniProvider(OdbcIniProvider provider) { settings_odbc::Provider() = provider; }
OdbcIniProvider GetOdbcIniProvider() { return settings_odbc::Provider(); }

std::vector<std::unique_ptr<SettingsStore::Mount>>& SettingsStore::mounts() {
  if (!odbcMounted_ && settings_odbc::Provider()) {
    odbcMounted_ = true;
    const std::vector<std::u16string> path = {u"Software", u"ODBC", u"ODBC.INI"};
    // The provider is read at each fill, so a later one takes over.
    AddMount(SettingsRoot::kCurrentUser, path, [](RegKeyNode& key) {
      if (OdbcIniProvider provider = settings_odbc::Provider()) provider(false, key);
    });
    AddMount(SettingsRoot::kMachineBase, path, [](RegKeyNode& key) {
      if (OdbcIniProvider provider = settings_odbc::Provider()) provider(true, key);
    });
  }
  return mounts_;
}

std::string SettingsStore::Dump(SettingsRoot root) { return Hive(root).Dump(); }

bool SettingsStore::Load(SettingsRoot root, const std::string& text) {
  SettingsHive& hive = Hive(root);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  hive.root() = RegKeyNode();
  int bad = 0;
  hive.Parse(text, &bad);
  return bad == 0;
}

}  // namespace plat
