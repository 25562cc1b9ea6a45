// The kit's registry access: one key of HKEY_CURRENT_USER at a time, with
// typed reads that treat a value of the wrong type or size as missing
// (hive files are user-editable text, so what is read back is untrusted).
#ifndef PLATFORM_KIT_KIT_REGISTRY_H_
#define PLATFORM_KIT_KIT_REGISTRY_H_

#include <string>
#include <vector>

#include "platform/settings/reg_api.h"

class KitRegistry {
 public:
  // A read-only object opens existing keys only; a writing one creates them.
  explicit KitRegistry(bool read_only) : read_only_(read_only) {}
  virtual ~KitRegistry() { Close(); }
  KitRegistry(const KitRegistry&) = delete;
  KitRegistry& operator=(const KitRegistry&) = delete;

  // Opens (or, writing, creates) the key at path under HKEY_CURRENT_USER;
  // closes any key opened before. False when the key is not there or
  // cannot be made.
  virtual bool Open(const char16_t* path);
  void Close();
  bool IsOpen() const { return key_ != nullptr; }

  // Reads: false (output untouched) when the value is missing or not of
  // the expected type and size.
  bool Read(const char16_t* name, int& value);
  bool Read(const char16_t* name, DWORD& value);
  // Exactly 16 bytes of REG_BINARY: left, top, right, bottom.
  bool Read(const char16_t* name, RECT& value);
  bool Read(const char16_t* name, std::u16string& value);
  // REG_BINARY of at most max_size bytes.
  bool ReadBinary(const char16_t* name, std::vector<BYTE>& value, size_t max_size = 1 << 20);

  // Whether the open key has a value of that name, of any type.
  bool HasValue(const char16_t* name);

  bool Write(const char16_t* name, int value);
  bool Write(const char16_t* name, DWORD value);
  bool Write(const char16_t* name, const RECT& value);
  bool Write(const char16_t* name, const char16_t* value);
  bool WriteBinary(const char16_t* name, const BYTE* data, size_t size);

  // Removes the key at path under HKEY_CURRENT_USER with all it holds.
  // True when it is gone (also when it was never there).
  static bool DeleteKey(const char16_t* path);

 private:
  bool QueryRaw(const char16_t* name, DWORD type, std::vector<BYTE>& out, size_t max_size);

  bool read_only_;
  HKEY key_ = nullptr;
};

#endif  // PLATFORM_KIT_KIT_REGISTRY_H_
