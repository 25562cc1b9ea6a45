#include "platform/kit/kit_registry.h"

#include <cstring>

bool KitRegistry::Open(const char16_t* path) {
  Close();
  if (!path) return false;
  HKEY key = nullptr;
  LONG status;
  if (read_only_)
    status = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
  else
    status = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr);
  if (status != ERROR_SUCCESS) return false;
  key_ = key;
  return true;
}

void KitRegistry::Close() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}

bool KitRegistry::QueryRaw(const char16_t* name, DWORD type, std::vector<BYTE>& out,
                           size_t max_size) {
  if (!key_) return false;
  DWORD actual = 0, size = 0;
  if (RegQueryValueExW(key_, name, nullptr, &actual, nullptr, &size) != ERROR_SUCCESS) return false;
  if (actual != type || size > max_size) return false;
  out.assign(size, 0);
  if (size == 0) return true;
  if (RegQueryValueExW(key_, name, nullptr, &actual, out.data(), &size) != ERROR_SUCCESS ||
      actual != type)
    return false;
  out.resize(size);
  return true;
}

bool KitRegistry::Read(const char16_t* name, DWORD& value) {
  std::vector<BYTE> raw;
  if (!QueryRaw(name, REG_DWORD, raw, sizeof(DWORD)) || raw.size() != sizeof(DWORD)) return false;
  std::memcpy(&value, raw.data(), sizeof(DWORD));
  return true;
}

bool KitRegistry::Read(const char16_t* name, int& value) {
  DWORD raw = 0;
  if (!Read(name, raw)) return false;
  value = static_cast<int>(raw);
  return true;
}

bool KitRegistry::Read(const char16_t* name, RECT& value) {
  std::vector<BYTE> raw;
  if (!QueryRaw(name, REG_BINARY, raw, sizeof(RECT)) || raw.size() != sizeof(RECT)) return false;
  int32_t v[4];
  std::memcpy(v, raw.data(), sizeof(v));
  value = RECT{v[0], v[1], v[2], v[3]};
  return true;
}

bool KitRegistry::Read(const char16_t* name, std::u16string& value) {
  std::vector<BYTE> raw;
  if (!QueryRaw(name, REG_SZ, raw, 64 * 1024)) return false;
  std::u16string text(raw.size() / 2, u'\0');
  std::memcpy(text.data(), raw.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  value = std::move(text);
  return true;
}

bool KitRegistry::ReadBinary(const char16_t* name, std::vector<BYTE>& value, size_t max_size) {
  return QueryRaw(name, REG_BINARY, value, max_size);
}

bool KitRegistry::Write(const char16_t* name, DWORD value) {
  return key_ && RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                sizeof(value)) == ERROR_SUCCESS;
}

bool KitRegistry::Write(const char16_t* name, int value) {
  return Write(name, static_cast<DWORD>(value));
}

bool KitRegistry::Write(const char16_t* name, const RECT& value) {
  const int32_t v[4] = {value.left, value.top, value.right, value.bottom};
  return WriteBinary(name, reinterpret_cast<const BYTE*>(v), sizeof(v));
}

bool KitRegistry::Write(const char16_t* name, const char16_t* value) {
  if (!key_ || !value) return false;
  const size_t units = std::char_traits<char16_t>::length(value) + 1;
  return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        static_cast<DWORD>(units * 2)) == ERROR_SUCCESS;
}

bool KitRegistry::WriteBinary(const char16_t* name, const BYTE* data, size_t size) {
  return key_ &&
         RegSetValueExW(key_, name, 0, REG_BINARY, data, static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

bool KitRegistry::DeleteKey(const char16_t* path) {
  if (!path || !*path) return false;
  const LONG status = RegDeleteTreeW(HKEY_CURRENT_USER, path);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  // RegDeleteTreeW empties the key; the key itself goes with RegDeleteKeyW.
  const LONG removed = RegDeleteKeyW(HKEY_CURRENT_USER, path);
  return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

bool KitRegistry::HasValue(const char16_t* name) {
  if (!key_ || !name) return false;
  DWORD type = 0, size = 0;
  return RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}
