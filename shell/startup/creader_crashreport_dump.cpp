// The crash report's buffer and the sections read from the faulting
// process: the bytes at the instruction pointer, the stack and the mapped
// modules. Memory is read through process_vm_readv on the own process, so an
// unreadable address is an error answer instead of a second fault.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "shell/startup/creader_crashreport_imp.h"

namespace crashreport {

size_t TextLength(const char* text) {
  size_t n = 0;
  while (text && text[n]) ++n;
  return n;
}

void CopyText(char* out, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = 0;
  for (; text && text[n] && n + 1 < size; ++n) out[n] = text[n];
  out[n] = 0;
}

const char* FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; p && *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}

// ---------------------------------------------------------------------------
// The buffer.

void ReportBuffer::PutUtf8(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (p && *p) {
    uint32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3F);
    if (extra) c = 0xFFFD;  // a cut sequence
    if (c >= 0x10000) {
      c -= 0x10000;
      Put(static_cast<char16_t>(0xD800 + (c >> 10)));
      Put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      Put(static_cast<char16_t>(c));
    }
  }
}

void ReportBuffer::PutNumber(uint64_t value, bool is_signed, int base, int width, bool long_long) {
  if (!long_long && !is_signed) value &= 0xFFFFFFFFu;
  bool negative = false;
  if (is_signed) {
    const int64_t v = long_long ? static_cast<int64_t>(value)
                                : static_cast<int32_t>(static_cast<uint32_t>(value));
    negative = v < 0;
    value = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  }
  char digits[24];
  int n = 0;
  do {
    const int d = static_cast<int>(value % static_cast<uint64_t>(base));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= static_cast<uint64_t>(base);
  } while (value);
  if (negative) Put(u'-');
  for (int i = n; i < width; ++i) Put(u'0');
  while (n > 0) Put(static_cast<char16_t>(digits[--n]));
}

void ReportBuffer::Format(const char* format, std::initializer_list<Arg> args) {
  if (count_ > kFlushAbove) Flush();
  const Arg* arg = args.begin();
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      Put(static_cast<char16_t>(static_cast<unsigned char>(*f)));
      continue;
    }
    ++f;
    if (*f == '%') {
      Put(u'%');
      continue;
    }
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    bool long_long = false;
    while (*f == 'l') {
      long_long = true;
      ++f;
    }
    if (!*f) break;
    if (arg == args.end()) continue;
    const Arg& a = *arg++;
    switch (*f) {
      case 's':
        if (a.kind == Arg::kWide) {
          for (const char16_t* w = a.wide; w && *w; ++w) Put(*w);
        } else if (a.kind == Arg::kUtf8) {
          PutUtf8(a.utf8);
        }
        break;
      case 'c':
        Put(static_cast<char16_t>(a.number & 0xFF));
        break;
      case 'd':
        PutNumber(a.number, true, 10, width, long_long);
        break;
      case 'u':
        PutNumber(a.number, false, 10, width, long_long);
        break;
      case 'x':
        PutNumber(a.number, false, 16, width, long_long);
        break;
      default:
        break;
    }
  }
}

void ReportBuffer::Flush() {
  const auto* bytes = reinterpret_cast<const char*>(units_);
  size_t left = count_ * sizeof(char16_t);
  while (fd_ >= 0 && left > 0) {
    const ssize_t n = write(fd_, bytes, left);
    if (n <= 0) break;
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  count_ = 0;
}

// ---------------------------------------------------------------------------
// Memory.

bool ReadOwnMemory(uint64_t address, void* out, size_t size) {
  iovec local{out, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

void WriteBytesAtRip(ReportBuffer& out, uint64_t rip) {
  out.Format("\r\nBytes at CS:EIP:\r\n", {});
  for (int i = 0; i < 16; ++i) {
    unsigned char byte = 0;
    if (ReadOwnMemory(rip + static_cast<uint64_t>(i), &byte, 1))
      out.Format("%02x ", {static_cast<uint32_t>(byte)});
    else
      out.Format("?? ", {});
  }
}

void WriteStack(ReportBuffer& out, uint64_t rsp) {
  out.Format("\r\n\r\nStack:\r\n", {});
  uint64_t end = rsp + 0x3000;
  uint64_t mapping_end = 0;
  char unused[1];
  if (FindMapping(rsp, unused, sizeof(unused), &mapping_end) && mapping_end < end)
    end = mapping_end;
  constexpr char kPad[] = "         ";
  for (uint64_t row = rsp; row < end; row += 16) {
    uint32_t words[4] = {};
    const int count = static_cast<int>(end - row >= 16 ? 4 : (end - row) / 4);
    if (count == 0) break;
    if (!ReadOwnMemory(row, words, static_cast<size_t>(count) * 4)) {
      out.Format("Exception encountered during stack dump.\r\n", {});
      return;
    }
    out.Format("0x%016llx: ", {row});
    for (int i = 0; i < count; ++i) out.Format("%08x ", {words[i]});
    for (int i = count; i < 4; ++i) out.Format("%s", {kPad});
    const auto* bytes = reinterpret_cast<const unsigned char*>(words);
    for (int i = 0; i < count * 4; ++i) {
      const unsigned char b = bytes[i];
      out.Format("%c", {static_cast<uint32_t>(b < 32 || b == 127 ? '.' : b)});
    }
    out.Format("\r\n", {});
  }
  out.Format("\r\n", {});
}

// ---------------------------------------------------------------------------
// /proc/self/maps, read line by line with open/read.

namespace {

constexpr size_t kLineSize = 4096 + 128;

class MapsReader {
 public:
  MapsReader() : fd_(open("/proc/self/maps", O_RDONLY | O_CLOEXEC)) {}
  ~MapsReader() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // The next line without its newline; false at the end.
  bool Next(char* line, size_t size) {
    size_t n = 0;
    for (;;) {
      if (at_ == filled_) {
        const ssize_t got = read(fd_, chunk_, sizeof(chunk_));
        if (got <= 0) {
          line[n] = 0;
          return n > 0;
        }
        filled_ = static_cast<size_t>(got);
        at_ = 0;
      }
      const char c = chunk_[at_++];
      if (c == '\n') break;
      if (n + 1 < size) line[n++] = c;
    }
    line[n] = 0;
    return true;
  }

 private:
  int fd_;
  char chunk_[4096];
  size_t at_ = 0;
  size_t filled_ = 0;
};

uint64_t ParseHex(const char*& p) {
  uint64_t v = 0;
  for (;; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      v = v * 16 + static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v = v * 16 + static_cast<uint64_t>(c - 'a' + 10);
    } else {
      return v;
    }
  }
}

// "low-high perms offset dev inode   path": the range and the path ("" for
// none).
bool ParseMapsLine(const char* line, uint64_t* low, uint64_t* high, const char** path) {
  const char* p = line;
  *low = ParseHex(p);
  if (*p != '-') return false;
  ++p;
  *high = ParseHex(p);
  for (int field = 0; field < 4; ++field) {
    while (*p == ' ') ++p;
    while (*p && *p != ' ') ++p;
  }
  while (*p == ' ') ++p;
  *path = p;
  return true;
}

bool SameText(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

bool IsElfFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char magic[4] = {};
  const bool elf = read(fd, magic, 4) == 4 && magic[0] == 0x7F && magic[1] == 'E' &&
                   magic[2] == 'L' && magic[3] == 'F';
  close(fd);
  return elf;
}

// The files seen so far, with their paths kept in one arena; static, since
// the handler's stack is small. Initialised in full, so that it starts as
// zeros the program is loaded with instead of a 24 KB clearing at every
// start.
constexpr int kMaxFiles = 1024;
constexpr size_t kArenaSize = 256 * 1024;
struct FileTable {
  MappedFile files[kMaxFiles];
  int count = 0;
  char arena[kArenaSize] = {};
  size_t used = 0;
};
constinit FileTable g_table;

}  // namespace

bool FindMapping(uint64_t address, char* path, size_t path_size, uint64_t* mapping_end) {
  MapsReader maps;
  if (!maps.ok()) return false;
  static char line[kLineSize];
  while (maps.Next(line, sizeof(line))) {
    uint64_t low = 0, high = 0;
    const char* file = nullptr;
    if (!ParseMapsLine(line, &low, &high, &file) || address < low || address >= high) continue;
    CopyText(path, path_size, *file == '/' ? file : "");
    if (mapping_end) *mapping_end = high;
    return true;
  }
  return false;
}

int ScanMappedFiles(MappedFileVisitor visit, void* context) {
  MapsReader maps;
  if (!maps.ok()) return -1;
  FileTable& table = g_table;
  table.count = 0;
  table.used = 0;
  static char line[kLineSize];
  while (maps.Next(line, sizeof(line))) {
    uint64_t low = 0, high = 0;
    const char* path = nullptr;
    if (!ParseMapsLine(line, &low, &high, &path) || *path != '/') continue;
    MappedFile* entry = nullptr;
    for (int i = table.count - 1; i >= 0 && !entry; --i)
      if (SameText(table.files[i].path, path)) entry = &table.files[i];
    if (entry) {
      if (high > entry->high) entry->high = high;
      continue;
    }
    const size_t length = TextLength(path) + 1;
    if (table.count == kMaxFiles || table.used + length > kArenaSize) continue;
    char* copy = table.arena + table.used;
    CopyText(copy, length, path);
    table.used += length;
    table.files[table.count++] = MappedFile{low, high, copy};
  }
  int number = 0;
  for (int i = 0; i < table.count; ++i) {
    if (!IsElfFile(table.files[i].path)) continue;
    visit(++number, table.files[i], context);
  }
  return number;
}

// ---------------------------------------------------------------------------
// The module list: the faulting module and those under a "plugins" folder.

namespace {

bool InPluginsFolder(const char* path) {
  constexpr char kFolder[] = "plugins";
  for (const char* p = path; *p; ++p) {
    size_t i = 0;
    for (; kFolder[i]; ++i) {
      char c = p[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != kFolder[i]) break;
    }
    if (!kFolder[i] && (p[i] == '/' || p[i] == '\\')) return true;
  }
  return false;
}

struct ModuleListContext {
  ReportBuffer* out;
  const char* faulting_path;
};

void WriteModule(int number, const MappedFile& file, void* context) {
  const auto* c = static_cast<ModuleListContext*>(context);
  if (!SameText(file.path, c->faulting_path) && !InPluginsFolder(file.path)) return;
  struct stat info {};
  const uint32_t stamp = stat(file.path, &info) == 0 ? static_cast<uint32_t>(info.st_mtime) : 0;
  ReportBuffer& out = *c->out;
  out.Format("\r\n\r\n", {});
  out.Format("Module %d\r\n", {number});
  out.Format("%s\r\n", {file.path});
  out.Format("Image Base: 0x%016llx  Image Size: 0x%08x\r\n",
             {file.low, static_cast<uint64_t>(file.high - file.low)});
  out.Format("Checksum:   0x%08x  Time Stamp: 0x%08x\r\n", {uint32_t{0}, stamp});
  out.Format("\r\n", {});
}

}  // namespace

void WriteModules(ReportBuffer& out, const char* faulting_path) {
  ModuleListContext context{&out, faulting_path};
  ScanMappedFiles(WriteModule, &context);
}

}  // namespace crashreport
