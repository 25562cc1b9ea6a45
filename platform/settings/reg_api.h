// The registry calls over plat::SettingsStore, with Win32's buffer and error
// conventions: size-only calls, ERROR_MORE_DATA with the needed size, name
// counts in characters without the terminator on output, ERROR_NO_MORE_ITEMS
// past the end, ERROR_FILE_NOT_FOUND for a missing key or value, access
// rights checked, ERROR_KEY_DELETED for a handle whose key was deleted, and
// RegDeleteKeyW refusing a key with subkeys (ERROR_ACCESS_DENIED).
#ifndef PLATFORM_SETTINGS_REG_API_H_
#define PLATFORM_SETTINGS_REG_API_H_

#include <cstdint>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

constexpr LONG ERROR_UNSUPPORTED_TYPE = 1630;

extern "C" {

LONG RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR class_name, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition);
LONG RegCloseKey(HKEY key);
LONG RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD data_size);
LONG RegGetValueW(HKEY key, LPCWSTR sub_key, LPCWSTR value_name, DWORD flags, LPDWORD type,
                  PVOID data, LPDWORD data_size);
LONG RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD data_size);
LONG RegDeleteValueW(HKEY key, LPCWSTR value_name);
LONG RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
LONG RegDeleteKeyExW(HKEY key, LPCWSTR sub_key, REGSAM access, DWORD reserved);
LONG RegDeleteTreeW(HKEY key, LPCWSTR sub_key);
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_length, LPDWORD reserved,
                   LPWSTR class_name, LPDWORD class_length, FILETIME* last_write);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_length, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD data_size);
LONG RegQueryInfoKeyW(HKEY key, LPWSTR class_name, LPDWORD class_length, LPDWORD reserved,
                      LPDWORD sub_keys, LPDWORD max_sub_key_length, LPDWORD max_class_length,
                      LPDWORD values, LPDWORD max_value_name_length, LPDWORD max_value_length,
                      LPDWORD security_descriptor, FILETIME* last_write);
LONG RegFlushKey(HKEY key);
// The old forms the framework's registration uses.
LONG RegOpenKeyW(HKEY key, LPCWSTR sub_key, PHKEY result);
LONG RegCreateKeyW(HKEY key, LPCWSTR sub_key, PHKEY result);
LONG RegSetValueW(HKEY key, LPCWSTR sub_key, DWORD type, LPCWSTR data, DWORD data_size);
LONG RegQueryValueW(HKEY key, LPCWSTR sub_key, LPWSTR data, PLONG data_size);

}  // extern "C"

namespace plat {

// Saves every changed hive of the current store (also run at exit).
void FlushSettings();

// First takes in the saves other processes made since, as a key open does
// (one stat per hive file of the current store), then answers
// SettingsChangeCount(). While it answers the same number, every registry
// read gives what it gave before, except below a mounted view (the ODBC
// data sources), whose provider fills it again at each open. Never fails.
uint64_t RegistryChangeCount();

}  // namespace plat

#endif  // PLATFORM_SETTINGS_REG_API_H_
