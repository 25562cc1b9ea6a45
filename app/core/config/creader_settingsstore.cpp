#include "app/core/config/creader_settingsstore.h"

#include <memory>
#include <new>
#include <vector>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/settings/reg_api.h"

namespace settingsstore_detail {

// Enumerated names fit this buffer; longer ones end the enumeration.
constexpr DWORD kNameBuffer = 512;

using EnumFn = LONG (*)(HKEY key, DWORD index, char16_t* name, DWORD* length);

LONG EnumValueName(HKEY key, DWORD index, char16_t* name, DWORD* length) {
  return RegEnumValueW(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}

LONG EnumKeyName(HKEY key, DWORD index, char16_t* name, DWORD* length) {
  return RegEnumKeyExW(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}

// What step answers on a section's key (null when the section could not be
// opened), the key closed afterwards.
template <typename Step>
auto ClosingKey(HKEY key, Step step) {
  auto answer = step(key);
  if (key) RegCloseKey(key);
  return answer;
}

// Walks from index 0 up to index, stopping at the first failure, so an
// index past the end gives the last name that exists.
CKL_WideString NameAt(HKEY key, int index, EnumFn enumerate) {
  CKL_WideString found;
  if (!key) return found;
  char16_t name[kNameBuffer];
  for (int i = 0; i <= index; ++i) {
    DWORD length = kNameBuffer;
    if (enumerate(key, static_cast<DWORD>(i), name, &length) != ERROR_SUCCESS) break;
    found = CKL_WideString(name, static_cast<int>(length));
  }
  return found;
}

// Depth first: a key goes once it has no sub-keys left. False when a key
// could not be deleted, which also ends the walk over its siblings. A
// sub-key whose name reads empty (stored with a leading NUL) would open
// this key again: it cannot be deleted, and neither can this key.
bool DeleteTree(HKEY parent, const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  char16_t child[kNameBuffer];
  DWORD length = kNameBuffer;
  while (RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) ==
             ERROR_SUCCESS &&
         child[0] != u'\0' && DeleteTree(key, child)) {
    length = kNameBuffer;
  }
  RegCloseKey(key);
  return RegDeleteKeyW(parent, name) == ERROR_SUCCESS;
}

}  // namespace settingsstore_detail

using namespace settingsstore_detail;

CReader_SettingsStore::CReader_SettingsStore() : root_(HKEY_CURRENT_USER) {}

CReader_SettingsStore::~CReader_SettingsStore() {
  if (base_) RegCloseKey(base_);
}

bool CReader_SettingsStore::KnowNames() {
  if (registry_key_.IsEmpty() || profile_.IsEmpty()) {
    if (FwApp* app = FwGetApp()) {
      registry_key_ = app->m_pszRegistryKey;
      profile_ = app->m_pszProfileName;
    }
  }
  return !registry_key_.IsEmpty() && !profile_.IsEmpty();
}

HKEY CReader_SettingsStore::BaseKey() {
  if (!KnowNames()) return nullptr;
  if (base_) return base_;
  constexpr REGSAM kAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
  HKEY software = nullptr, company = nullptr, profile = nullptr;
  // "Software" always exists in a system's registry, but not in a fresh
  // hive of ours: create it too.
  if (RegCreateKeyExW(root_, u"Software", 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr,
                      &software, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  if (RegCreateKeyExW(software, registry_key_, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess,
                      nullptr, &company, nullptr) == ERROR_SUCCESS) {
    if (RegCreateKeyExW(company, profile_, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr,
                        &profile, nullptr) == ERROR_SUCCESS) {
      base_ = profile;
    }
    RegCloseKey(company);
  }
  RegCloseKey(software);
  return base_;
}

HKEY CReader_SettingsStore::SectionKey(const char16_t* section, bool create) {
  HKEY base = BaseKey();
  if (!base || !section) return nullptr;
  HKEY key = nullptr;
  const LONG result = create ? RegCreateKeyExW(base, section, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                               KEY_ALL_ACCESS, nullptr, &key, nullptr)
                             : RegOpenKeyExW(base, section, 0, KEY_ALL_ACCESS, &key);
  return result == ERROR_SUCCESS ? key : nullptr;
}

bool CReader_SettingsStore::WriteKeyDWord(HKEY key, const char16_t* name, uint32_t value) {
  if (!key) return false;
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof(value)) == ERROR_SUCCESS;
}

bool CReader_SettingsStore::WriteInt(const char16_t* section, const char16_t* name,
                                     uint32_t value) {
  return ClosingKey(SectionKey(section, true),
                    [&](HKEY key) { return WriteKeyDWord(key, name, value); });
}

bool CReader_SettingsStore::WriteKeyBinary(HKEY key, const char16_t* name, const uint8_t* data,
                                           uint32_t size) {
  if (!key) return false;
  return RegSetValueExW(key, name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

bool CReader_SettingsStore::WriteBinary(const char16_t* section, const char16_t* name,
                                        const uint8_t* data, uint32_t size) {
  return ClosingKey(SectionKey(section, true),
                    [&](HKEY key) { return WriteKeyBinary(key, name, data, size); });
}

bool CReader_SettingsStore::WriteKeyString(HKEY key, const char16_t* name, const char16_t* text) {
  if (!key) return false;
  if (!text) return RegDeleteValueW(key, name) == ERROR_SUCCESS;
  const size_t length = std::char_traits<char16_t>::length(text);
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>((length + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

bool CReader_SettingsStore::WriteString(const char16_t* section, const char16_t* name,
                                        const char16_t* text) {
  return ClosingKey(SectionKey(section, true),
                    [&](HKEY key) { return WriteKeyString(key, name, text); });
}

uint32_t CReader_SettingsStore::ReadKeyDWord(HKEY key, const char16_t* name,
                                             uint32_t default_value) {
  if (!key) return default_value;
  uint32_t value = 0;
  DWORD size = sizeof(value);
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS) {
    return default_value;
  }
  return value;
}

uint32_t CReader_SettingsStore::ReadInt(const char16_t* section, const char16_t* name,
                                        uint32_t default_value) {
  return ClosingKey(SectionKey(section, false),
                    [&](HKEY key) { return ReadKeyDWord(key, name, default_value); });
}

bool CReader_SettingsStore::ReadKeyBinary(HKEY key, const char16_t* name, uint8_t** data,
                                          uint32_t* size) {
  if (data) *data = nullptr;
  if (size) *size = 0;
  if (!key || !data || !size) return false;
  DWORD needed = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &needed) != ERROR_SUCCESS) {
    return false;
  }
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[needed ? needed : 1]);
  if (!bytes) return false;
  DWORD got = needed;
  if (RegQueryValueExW(key, name, nullptr, nullptr, bytes.get(), &got) != ERROR_SUCCESS) {
    return false;
  }
  *data = bytes.release();
  *size = got;
  return true;
}

bool CReader_SettingsStore::ReadBinary(const char16_t* section, const char16_t* name,
                                       uint8_t** data, uint32_t* size) {
  return ClosingKey(SectionKey(section, false),
                    [&](HKEY key) { return ReadKeyBinary(key, name, data, size); });
}

CKL_WideString CReader_SettingsStore::ReadKeyString(HKEY key, const char16_t* name,
                                                    const char16_t* default_text) {
  const CKL_WideString fallback(default_text ? default_text : u"");
  if (!key) return fallback;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return fallback;
  }
  // Room for every stored byte (an odd count leaves half a unit) and a
  // terminator; the text ends at its first zero.
  std::vector<char16_t> buffer(size / 2 + 2, u'\0');
  DWORD got = size;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &got) !=
      ERROR_SUCCESS) {
    return fallback;
  }
  return CKL_WideString(buffer.data());
}

CKL_WideString CReader_SettingsStore::ReadString(const char16_t* section, const char16_t* name,
                                                 const char16_t* default_text) {
  return ClosingKey(SectionKey(section, false),
                    [&](HKEY key) { return ReadKeyString(key, name, default_text); });
}

int CReader_SettingsStore::CountValues(const char16_t* section) {
  HKEY key = SectionKey(section, false);
  if (!key) return 0;
  DWORD values = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                       nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    values = 0;
  }
  RegCloseKey(key);
  return static_cast<int>(values);
}

CKL_WideString CReader_SettingsStore::ValueNameAtKey(HKEY key, int index) {
  return NameAt(key, index, EnumValueName);
}

CKL_WideString CReader_SettingsStore::ValueNameAt(const char16_t* section, int index) {
  return ClosingKey(SectionKey(section, false),
                    [&](HKEY key) { return NameAt(key, index, EnumValueName); });
}

bool CReader_SettingsStore::DeleteSection(const char16_t* section) {
  HKEY base = BaseKey();
  if (!base || !section) return false;
  return DeleteTree(base, section);
}

LONG CReader_SettingsStore::DeleteValue(const char16_t* section, const char16_t* name) {
  HKEY key = SectionKey(section, false);
  if (!key) return ERROR_SUCCESS;
  const LONG result = RegDeleteValueW(key, name);
  RegCloseKey(key);
  return result;
}

int CReader_SettingsStore::CountSubsections(const char16_t* section) {
  HKEY key = SectionKey(section, false);
  if (!key) return 0;
  DWORD keys = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    keys = 0;
  }
  RegCloseKey(key);
  return static_cast<int>(keys);
}

CKL_WideString CReader_SettingsStore::SubsectionNameAt(const char16_t* section, int index) {
  return ClosingKey(SectionKey(section, false),
                    [&](HKEY key) { return NameAt(key, index, EnumKeyName); });
}

CKL_WideString CReader_SettingsStore::GetLocation() {
  if (!KnowNames()) return CKL_WideString();
  CKL_WideString location(u"HKEY_CURRENT_USER\\Software\\");
  location += registry_key_;
  location += u"\\";
  location += profile_;
  return location;
}

HKEY CReader_SettingsStore::OpenSection(const char16_t* section) {
  return SectionKey(section, true);
}

void CReader_SettingsStore::CloseKey(HKEY key) {
  if (key) RegCloseKey(key);
}
