#include "js/api/cjs_globalstore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pdf/document/kl_rc4.h"

CJS_GlobalObjectData::~CJS_GlobalObjectData() { Clear(); }

void CJS_GlobalObjectData::Add(std::unique_ptr<CJS_GlobalObjectRow> row) {
  if (row) rows_.push_back(std::move(row));
}

void CJS_GlobalObjectData::Clear() { rows_.clear(); }

CJS_GlobalObjectRow* CJS_GlobalObjectData::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return rows_[index].get();
}

void CJS_GlobalObjectData::CopyFrom(const CJS_GlobalObjectData& other) {
  if (&other == this) return;
  Clear();
  for (const auto& source : other.rows_) {
    auto row = std::make_unique<CJS_GlobalObjectRow>();
    row->name = source->name;
    row->kind = source->kind;
    row->number = source->number;
    row->boolean = source->boolean;
    row->text = source->text;
    if (source->kind == kJSGlobalObject) row->object_data.CopyFrom(source->object_data);
    rows_.push_back(std::move(row));
  }
}

bool CJS_GlobalStore::ParseKey(std::string_view hex, std::vector<uint8_t>& key) {
  if (hex.size() != kKeyLength * 2) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  key = std::move(bytes);
  return true;
}

std::string CJS_GlobalStore::MakePath(const std::string& folder) {
  if (folder.empty()) return {};
  std::string path = folder;
  if (path.back() != '/' && path.back() != '\\') path += '/';
  return path + kFileName;
}

CJS_GlobalStore::CJS_GlobalStore(const std::string& folder, std::span<const uint8_t> key) {
  if (key.size() == kKeyLength) {
    path_ = MakePath(folder);
    key_.assign(key.begin(), key.end());
  }
  Load();
}

CJS_GlobalStore::~CJS_GlobalStore() {
  Save();
  entries_.clear();
}

namespace jsglobalstore {
CKL_ByteString Trimmed(const CKL_ByteString& name) {
  CKL_ByteString trimmed = name;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  return trimmed;
}
}  // namespace jsglobalstore

CJS_GlobalEntry* CJS_GlobalStore::Prepare(const CKL_ByteString& name, int32_t kind) {
  CKL_ByteString trimmed = jsglobalstore::Trimmed(name);
  if (trimmed.IsEmpty()) return nullptr;
  CJS_GlobalEntry* entry = FindEntry(trimmed);
  if (!entry) {
    entries_.push_back(std::make_unique<CJS_GlobalEntry>());
    entry = entries_.back().get();
    entry->data.name = trimmed;
  }
  entry->data.kind = kind;
  return entry;
}

void CJS_GlobalStore::SetNumber(const CKL_ByteString& name, double value) {
  if (CJS_GlobalEntry* entry = Prepare(name, kJSGlobalNumber)) entry->data.number = value;
}

void CJS_GlobalStore::SetBoolean(const CKL_ByteString& name, bool value) {
  if (CJS_GlobalEntry* entry = Prepare(name, kJSGlobalBoolean)) entry->data.boolean = value;
}

void CJS_GlobalStore::SetString(const CKL_ByteString& name, const CKL_ByteString& value) {
  if (CJS_GlobalEntry* entry = Prepare(name, kJSGlobalString)) entry->data.text = value;
}

void CJS_GlobalStore::SetObject(const CKL_ByteString& name, const CJS_GlobalObjectData& value) {
  if (CJS_GlobalEntry* entry = Prepare(name, kJSGlobalObject))
    entry->data.object_data.CopyFrom(value);
}

void CJS_GlobalStore::SetNull(const CKL_ByteString& name) { Prepare(name, kJSGlobalNull); }

bool CJS_GlobalStore::SetPersistent(const CKL_ByteString& name, bool flag) {
  CKL_ByteString trimmed = jsglobalstore::Trimmed(name);
  if (trimmed.IsEmpty()) return false;
  CJS_GlobalEntry* entry = FindEntry(trimmed);
  if (!entry) return false;
  entry->persistent = flag;
  return true;
}

bool CJS_GlobalStore::DeleteEntry(const CKL_ByteString& name) {
  CKL_ByteString trimmed = jsglobalstore::Trimmed(name);
  if (trimmed.IsEmpty()) return false;
  int index = FindEntryIndex(trimmed);
  if (index < 0) return false;
  entries_.erase(entries_.begin() + index);
  return true;
}

int CJS_GlobalStore::FindEntryIndex(const CKL_ByteString& name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->data.name == name) return static_cast<int>(i);
  }
  return -1;
}

CJS_GlobalEntry* CJS_GlobalStore::FindEntry(const CKL_ByteString& name) const {
  return GetAt(FindEntryIndex(name));
}

CJS_GlobalEntry* CJS_GlobalStore::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return entries_[index].get();
}

void CJS_GlobalStore::Crypt(std::span<uint8_t> bytes) const {
  if (bytes.empty() || key_.empty()) return;
  PDF_RC4Crypt(bytes.data(), static_cast<KL_INT32>(bytes.size()), key_.data(),
               static_cast<KL_INT32>(key_.size()));
}

namespace jsglobalstore {
// Reads little-endian fields; every bound is checked in 64-bit arithmetic.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, uint64_t end) : bytes_(bytes), end_(end) {}
  bool Has(uint64_t size) const { return pos_ + size <= end_; }
  uint64_t Uint(int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += size;
    return value;
  }
  CKL_ByteString Bytes(uint64_t size) {
    CKL_ByteString text(reinterpret_cast<const char*>(bytes_.data() + pos_),
                        static_cast<int>(size));
    pos_ += size;
    return text;
  }
  void Seek(uint64_t pos) { pos_ = pos; }

 private:
  std::span<const uint8_t> bytes_;
  uint64_t end_;
  uint64_t pos_ = 0;
};

void PutUint(std::vector<uint8_t>& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace jsglobalstore

void CJS_GlobalStore::LoadDeciphered(std::span<const uint8_t> bytes) {
  using jsglobalstore::Reader;
  if (bytes.size() < 12) return;
  Reader header(bytes, 12);
  uint64_t magic = header.Uint(2);
  uint64_t version = header.Uint(2);
  uint64_t count = header.Uint(4);
  uint64_t length = header.Uint(4);
  if (magic != kMagic || length != bytes.size() - 12 || count == 0) return;
  Reader reader(bytes, bytes.size());
  reader.Seek(12);
  for (uint64_t read = 0; read < count; ++read) {
    if (!reader.Has(4)) return;
    uint64_t name_length = reader.Uint(4);
    // A name longer than an int can hold cannot fit the 4 GB-bounded data.
    if (name_length > INT32_MAX || !reader.Has(name_length)) return;
    CKL_ByteString name = reader.Bytes(name_length);
    if (!reader.Has(2)) return;
    uint64_t kind = reader.Uint(2);
    bool stored = true;
    switch (kind) {
      case kJSGlobalNumber: {
        double number = 0;
        if (version == 1) {
          if (!reader.Has(4)) return;
          number = static_cast<double>(static_cast<uint32_t>(reader.Uint(4)));
        } else if (version == 2 || version == 3) {
          if (!reader.Has(8)) return;
          uint64_t bits = reader.Uint(8);
          std::memcpy(&number, &bits, sizeof number);
        }
        SetNumber(name, number);
        break;
      }
      case kJSGlobalBoolean:
        if (!reader.Has(2)) return;
        SetBoolean(name, reader.Uint(2) == 1);
        break;
      case kJSGlobalString: {
        if (!reader.Has(4)) return;
        uint64_t text_length = reader.Uint(4);
        if (text_length > INT32_MAX || !reader.Has(text_length)) return;
        SetString(name, reader.Bytes(text_length));
        break;
      }
      case kJSGlobalNull:
        SetNull(name);
        break;
      default:
        stored = false;
        break;
    }
    if (stored) SetPersistent(name, true);
  }
}

std::vector<uint8_t> CJS_GlobalStore::BuildDeciphered() const {
  using jsglobalstore::PutUint;
  std::vector<uint8_t> data;
  uint32_t count = 0;
  for (const auto& entry : entries_) {
    if (!entry->persistent) continue;
    const CJS_GlobalObjectRow& row = entry->data;
    if (row.kind == kJSGlobalObject) continue;
    std::vector<uint8_t> record;
    PutUint(record, row.name.GetLength(), 4);
    record.insert(record.end(), static_cast<const char*>(row.name),
                  static_cast<const char*>(row.name) + row.name.GetLength());
    PutUint(record, row.kind, 2);
    switch (row.kind) {
      case kJSGlobalNumber: {
        uint64_t bits;
        std::memcpy(&bits, &row.number, sizeof bits);
        PutUint(record, bits, 8);
        break;
      }
      case kJSGlobalBoolean:
        PutUint(record, row.boolean ? 1 : 0, 2);
        break;
      case kJSGlobalString:
        PutUint(record, row.text.GetLength(), 4);
        record.insert(record.end(), static_cast<const char*>(row.text),
                      static_cast<const char*>(row.text) + row.text.GetLength());
        break;
      default:
        break;
    }
    // The first record past the bound ends the data, even if a later one fits.
    if (record.size() + data.size() > kMaxDataLength) break;
    data.insert(data.end(), record.begin(), record.end());
    ++count;
  }
  std::vector<uint8_t> out;
  PutUint(out, kMagic, 2);
  PutUint(out, kVersion, 2);
  PutUint(out, count, 4);
  PutUint(out, data.size(), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void CJS_GlobalStore::Load() {
  if (path_.empty()) return;
  // Plain reads: a stream throws when the path turns out to be a folder.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  std::vector<uint8_t> bytes;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  uint8_t chunk[4096];
  while (ok) {
    const ssize_t n = read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
  if (!ok) return;
  Crypt(bytes);
  LoadDeciphered(bytes);
}

bool CJS_GlobalStore::Save() const {
  if (path_.empty()) return false;
  std::vector<uint8_t> bytes = BuildDeciphered();
  Crypt(bytes);
  std::string temp = path_ + ".XXXXXX";
  int fd = mkstemp(temp.data());  // mode 0600
  if (fd < 0) return false;
  bool ok = true;
  size_t written = 0;
  while (ok && written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      written += static_cast<size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), path_.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}
