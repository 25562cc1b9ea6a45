// A book's archive, read only through the caller's file record: no path,
// nothing written to disk. Entries are found by name (exact, then with
// ASCII case ignored) and inflated whole within the engine's limits.
#ifndef PLATFORM_EBOOK_LX_ZIP_H_
#define PLATFORM_EBOOK_LX_ZIP_H_

#include <zip.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/lx_memory.h"

namespace lx {

inline constexpr int64_t kMaxEntries = 10000;
inline constexpr uint64_t kMaxEntryBytes = uint64_t{64} << 20;
inline constexpr uint64_t kMaxBookBytes = uint64_t{256} << 20;
inline constexpr uint64_t kBombFloor = uint64_t{1} << 20;
inline constexpr uint64_t kBombRatio = 100;

// s with its ASCII capitals in lower case: names compared as libzip
// compares them with case ignored.
std::string FoldCase(std::string s);

// The record's callbacks with the engine's checks: never past GetSize.
class FileReader {
 public:
  // False (and nothing kept) for a missing record, a wrong record size or
  // missing callbacks.
  bool Attach(YS_FileAccess* file);
  uint32_t Size() const { return size_; }
  // 0, or 6 for a failed read or a range past the end.
  int32_t Read(void* buffer, uint64_t offset, uint64_t size);
  bool failed() const { return failed_; }

 private:
  YS_FileAccess* file_ = nullptr;
  uint32_t size_ = 0;
  bool failed_ = false;
};

// Reads a whole file through its record into out: 0, 2, 5 (above limit
// bytes) or 6.
int32_t ReadWholeFile(YS_FileAccess* file, uint64_t limit, Vector<uint8_t>* out);

class Archive {
 public:
  Archive();
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // 0, 2 (bad record), 4 (no archive, damaged, duplicate names), 5 (over a
  // limit, or entries of more than 100 times the file's size) or 6 (read
  // error).
  int32_t Open(YS_FileAccess* file);
  // 0 with the entry's bytes; 1 when there is no such entry; 4 for an
  // encrypted or damaged entry, 5 over a limit, 6 for a read error.
  int32_t Read(const String& name, Vector<uint8_t>* out);
  bool Has(const String& name);

 private:
  int64_t Locate(const String& name);

  FileReader reader_;
  uint64_t position_ = 0;
  zip* zip_ = nullptr;
  // Each entry's index by its name with ASCII case folded (the first of a
  // folded name).
  std::unordered_map<std::string, int64_t> folded_;
  // The source's last error, which libzip asks for after a failed call.
  zip_error_t error_;

  friend struct ArchiveSource;
};

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_ZIP_H_
