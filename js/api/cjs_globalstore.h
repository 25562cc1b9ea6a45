// The store behind the "global" object: named values shared by every
// runtime, the persistent ones kept across runs in an enciphered file in the
// user's data folder.
#ifndef JS_API_CJS_GLOBALSTORE_H_
#define JS_API_CJS_GLOBALSTORE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ckl_bytestring.h"

class CJS_GlobalObjectRow;

// The rows of an object value, nested to any depth.
class CJS_GlobalObjectData {
 public:
  CJS_GlobalObjectData() = default;
  CJS_GlobalObjectData(const CJS_GlobalObjectData&) = delete;
  CJS_GlobalObjectData& operator=(const CJS_GlobalObjectData&) = delete;
  ~CJS_GlobalObjectData();

  void Add(std::unique_ptr<CJS_GlobalObjectRow> row);
  void Clear();
  int GetCount() const { return static_cast<int>(rows_.size()); }
  CJS_GlobalObjectRow* GetAt(int index) const;
  // Deep copy; copying from itself leaves it as it is.
  void CopyFrom(const CJS_GlobalObjectData& other);

 private:
  std::vector<std::unique_ptr<CJS_GlobalObjectRow>> rows_;
};

enum CJS_GlobalKind : int32_t {
  kJSGlobalNumber = 0,
  kJSGlobalBoolean = 1,
  kJSGlobalString = 2,
  kJSGlobalObject = 3,
  kJSGlobalNull = 4,
};

class CJS_GlobalObjectRow {
 public:
  CKL_ByteString name;
  int32_t kind = kJSGlobalNull;
  double number = 0;
  bool boolean = false;
  CKL_ByteString text;
  CJS_GlobalObjectData object_data;
};

class CJS_GlobalEntry {
 public:
  CJS_GlobalObjectRow data;
  bool persistent = false;
};

class CJS_GlobalStore {
 public:
  static constexpr uint16_t kMagic = 0x4C4B;
  static constexpr uint16_t kVersion = 3;
  static constexpr size_t kMaxDataLength = 4088;
  static constexpr size_t kKeyLength = 100;
  static constexpr char kFileName[] = "Reader_JsGlobal.Data";

  // The key that ships with the installation; deployments may replace it.
  static std::span<const uint8_t, kKeyLength> DefaultKey();
  // Parses 200 hexadecimal digits; false for anything else.
  static bool ParseKey(std::string_view hex, std::vector<uint8_t>& key);
  // The store file's path in `folder`, which gets a "/" unless it already
  // ends in "/" or "\\"; empty for an empty folder.
  static std::string MakePath(const std::string& folder);

  // Reads the store file of `folder`. An empty folder, or a key that is not
  // kKeyLength bytes, means no file is read or written.
  CJS_GlobalStore(const std::string& folder, std::span<const uint8_t> key);
  CJS_GlobalStore(const CJS_GlobalStore&) = delete;
  CJS_GlobalStore& operator=(const CJS_GlobalStore&) = delete;
  // Saves, then drops every entry.
  ~CJS_GlobalStore();

  void SetNumber(const CKL_ByteString& name, double value);
  void SetBoolean(const CKL_ByteString& name, bool value);
  void SetString(const CKL_ByteString& name, const CKL_ByteString& value);
  void SetObject(const CKL_ByteString& name, const CJS_GlobalObjectData& value);
  void SetNull(const CKL_ByteString& name);
  bool SetPersistent(const CKL_ByteString& name, bool flag);
  bool DeleteEntry(const CKL_ByteString& name);

  // Exact, untrimmed names.
  int FindEntryIndex(const CKL_ByteString& name) const;
  CJS_GlobalEntry* FindEntry(const CKL_ByteString& name) const;
  int GetCount() const { return static_cast<int>(entries_.size()); }
  CJS_GlobalEntry* GetAt(int index) const;

  // The file's bytes after deciphering: the records before any damage are
  // set and marked persistent.
  void LoadDeciphered(std::span<const uint8_t> bytes);
  // The deciphered bytes Save would write.
  std::vector<uint8_t> BuildDeciphered() const;
  // Enciphers or deciphers in place under this store's key.
  void Crypt(std::span<uint8_t> bytes) const;
  // Writes a temporary file beside the old one and renames it over it, so a
  // failed write keeps the old file. False when nothing was written.
  bool Save() const;
  void Load();

  const std::string& GetPath() const { return path_; }

 private:
  // Null for an empty (trimmed) name; otherwise the entry, made when absent.
  CJS_GlobalEntry* Prepare(const CKL_ByteString& name, int32_t kind);

  std::vector<std::unique_ptr<CJS_GlobalEntry>> entries_;
  std::string path_;
  std::vector<uint8_t> key_;
};

#endif  // JS_API_CJS_GLOBALSTORE_H_
