#include "app/core/config/creader_policykey.h"

#include <vector>

#include "platform/settings/reg_api.h"

namespace policykey_detail {

HKEY RootKey(int root) {
  return root == CReader_PolicyKey::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The size of one value's text when enumerating, in bytes.
constexpr DWORD kEnumData = 1024;

}  // namespace policykey_detail

using namespace policykey_detail;

CReader_PolicyKey::CReader_PolicyKey() = default;

CReader_PolicyKey::~CReader_PolicyKey() {
  for (HKEY& key : policy_) {
    if (key) RegCloseKey(key);
    key = nullptr;
  }
}

HKEY CReader_PolicyKey::OpenSubKey(const char16_t* sub_key, int root) {
  if (root != kMachine && root != kUser) return nullptr;
  if (policy_[root]) RegCloseKey(policy_[root]);
  policy_[root] = nullptr;
  // Read before the open, so a change landing during it moves the count
  // past the one kept.
  const uint64_t count = plat::RegistryChangeCount();
  if (policies_absent_[root] && absent_count_[root] == count) return nullptr;
  policies_absent_[root] = false;
  HKEY policies = nullptr;
  const LONG opened = RegOpenKeyExW(RootKey(root), u"Software\\Policies", 0, KEY_READ, &policies);
  if (opened != ERROR_SUCCESS) {
    if (opened == ERROR_FILE_NOT_FOUND) {
      policies_absent_[root] = true;
      absent_count_[root] = count;
    }
    return nullptr;
  }
  HKEY reader = nullptr;
  if (RegOpenKeyExW(policies, u"Kelst\\Reader", 0, KEY_READ, &reader) == ERROR_SUCCESS) {
    policy_[root] = reader;
  }
  RegCloseKey(policies);
  if (!policy_[root]) return nullptr;
  HKEY key = nullptr;
  if (RegOpenKeyExW(policy_[root], sub_key ? sub_key : u"", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

LONG CReader_PolicyKey::ReadDword(const char16_t* sub_key, const char16_t* name, int32_t* value,
                                  int root) {
  HKEY key = OpenSubKey(sub_key, root);
  if (!key) return -1;
  int32_t read = 0;
  DWORD size = sizeof(read);
  const LONG result = RegQueryValueExW(key, name ? name : u"", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&read), &size);
  RegCloseKey(key);
  if (result == ERROR_SUCCESS && value) *value = read;
  return result;
}

LONG CReader_PolicyKey::ReadString(const char16_t* sub_key, const char16_t* name,
                                   CKL_WideString* text, int root) {
  HKEY key = OpenSubKey(sub_key, root);
  if (!key) return -1;
  const char16_t* value_name = name ? name : u"";
  DWORD size = 0;
  LONG result = RegQueryValueExW(key, value_name, nullptr, nullptr, nullptr, &size);
  if (result == ERROR_SUCCESS) {
    // Room for every stored byte and a terminator.
    std::vector<char16_t> buffer(size / 2 + 2, u'\0');
    DWORD got = size;
    result = RegQueryValueExW(key, value_name, nullptr, nullptr,
                              reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (result == ERROR_SUCCESS && text) *text = CKL_WideString(buffer.data());
  }
  RegCloseKey(key);
  return result;
}

bool CReader_PolicyKey::EnumValues(const char16_t* sub_key, CKL_WideStringArray* texts) {
  DWORD count = 0;
  HKEY key = nullptr;
  for (int root : {kMachine, kUser}) {
    key = OpenSubKey(sub_key, root);
    count = 0;
    if (key &&
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                         nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        count > 0) {
      break;
    }
    if (key) RegCloseKey(key);
    key = nullptr;
  }
  bool appended = false;
  LONG last = ERROR_SUCCESS;
  if (key) {
    char16_t name[512];
    // One unit more than the data buffer, so a text filling it still ends.
    char16_t data[kEnumData / 2 + 1];
    for (DWORD i = 0; i < count; ++i) {
      DWORD name_length = 512;
      DWORD data_size = kEnumData;
      data[kEnumData / 2] = 0;
      last = RegEnumValueW(key, i, name, &name_length, nullptr, nullptr,
                           reinterpret_cast<BYTE*>(data), &data_size);
      if (last != ERROR_SUCCESS) continue;
      data[data_size / 2 < kEnumData / 2 ? data_size / 2 : kEnumData / 2] = 0;
      if (texts) texts->Add(CKL_WideString(data));
      appended = true;
    }
    RegCloseKey(key);
  }
  if (!appended && texts) texts->Add(CKL_WideString());
  return last == ERROR_SUCCESS;
}
