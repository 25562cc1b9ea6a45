// INI files with Win32's profile calls. A file name without a folder lies in
// the settings folder ($XDG_CONFIG_HOME/kelstreader); "\" and "/" both
// separate. Sections and keys compare without case. Reading accepts UTF-8
// with or without a byte-order mark and UTF-16LE with one; writing keeps
// the file's form, changes only the lines concerned and leaves every other
// byte as it was. Every write is one locked read-modify-write (a lock file
// beside the file, a temporary file, rename), so two processes writing
// different keys keep both. A file that is a symbolic link stays one: the
// write replaces the link's target (a link to a missing name makes that
// file; a loop of links fails the write). A write needs the folder to be
// writable (its lock file and its new file go there); a write that fails
// returns FALSE with ERROR_ACCESS_DENIED, and the next write removes the
// temporary file a killed one left. The Get/WriteProfile forms use
// "win.ini" in the settings folder.
#ifndef PLATFORM_SETTINGS_PROFILE_API_H_
#define PLATFORM_SETTINGS_PROFILE_API_H_

#include <functional>
#include <string>

#include "platform/system/win_types.h"

extern "C" {

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                               DWORD size, LPCWSTR file);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file);
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR file);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR lines, LPCWSTR file);
DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                        DWORD size);
UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value);
BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value);

}  // extern "C"

namespace plat {

// Answers one section/key pair of "win.ini" from a higher library (the
// default printer in "windows"/"device"); read-only. An empty answer means
// the value is absent (the caller's default comes back). An empty provider
// removes it.
void SetProfileProvider(const std::u16string& section, const std::u16string& key,
                        std::function<std::u16string()> provider);

// The folder of the settings files (created 0700).
std::string SettingsFolder();

}  // namespace plat

#endif  // PLATFORM_SETTINGS_PROFILE_API_H_
