// Free functions over the registry for the places that touch it directly
// (file associations, browser integration, server registration), outside
// the settings store, and the check whether the user is an administrator.
// Each opens the keys it needs and closes them before it returns; callers
// pass predefined roots only. Failures are not told apart from empty
// values: a failed read gives the empty string or 0.
#ifndef APP_CHROME_SYSTEM_READER_REGISTRY_H_
#define APP_CHROME_SYSTEM_READER_REGISTRY_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

// The value as text, up to its first zero character; empty when the key or
// the value is missing or the value's data is longer than 260 bytes.
CKL_WideString Reader_ReadRegistryString(HKEY root, CKL_WideString sub_key,
                                         CKL_WideString value_name);
// The value's first 4 bytes whatever its type; 0 when the key or the value
// is missing or the data is longer than 4 bytes.
uint32_t Reader_ReadRegistryDword(HKEY root, const char16_t* sub_key, const char16_t* value_name);
// 1 when the value exists and its data fits in 128 bytes, else 0.
int32_t Reader_RegistryValueExists(HKEY root, const char16_t* sub_key, const char16_t* value_name);
// Create the key (and the keys above it) and write the value. 0 only when
// the key could not be made; the write's own result is not looked at.
int32_t Reader_WriteRegistryDword(HKEY root, const char16_t* sub_key, const char16_t* value_name,
                                  uint32_t value);
int32_t Reader_WriteRegistryString(HKEY root, const char16_t* sub_key, const char16_t* value_name,
                                   const char16_t* text);
// 1 when the key exists afterwards.
int32_t Reader_CreateRegistryKey(HKEY root, CKL_WideString sub_key);
// 1 when the value was deleted.
int32_t Reader_DeleteRegistryValue(HKEY root, CKL_WideString sub_key, CKL_WideString value_name);
// Removes the key with everything below it.
void Reader_DeleteRegistryKey(HKEY root, const char16_t* sub_key);
// Values first, then the sub-keys depth first, then the key itself; 1 when
// the key is gone, 0 at the first failure (also for a missing key).
int32_t Reader_DeleteRegistryTree(HKEY root, const char16_t* sub_key);
// 1 when the current user belongs to the local Administrators group,
// directly or through another group; also 1 when the system offers no way
// to ask.
int32_t Reader_IsUserAdministrator();

#endif  // APP_CHROME_SYSTEM_READER_REGISTRY_H_
