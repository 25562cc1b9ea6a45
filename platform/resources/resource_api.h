// The Win32 resource calls over resource packs registered per module.
//
// A module may have several packs, searched in registration order; the
// program registers its pack with plat::RegisterModuleResources
// (GetModuleHandleW(nullptr), pack) first thing, a shared library in its
// plat_module_main. A module's packs are dropped when the module unloads.
// The "user32.dll" pseudo-module carries the layer's own pack without a
// registration. Packs have one language: every language finds the entry.
//
// Names and types are MAKEINTRESOURCE numbers or "#123" strings; the types
// "PNG", "XML", "CONFIGRES", "PDF" and "GIF" are the numbers 0xF001 upward
// (compared without case). Any other string name fails with
// ERROR_RESOURCE_NAME_NOT_FOUND. HRSRC and the HGLOBAL of LoadResource stay
// valid until the module unloads; FreeResource does nothing.
#ifndef PLATFORM_RESOURCES_RESOURCE_API_H_
#define PLATFORM_RESOURCES_RESOURCE_API_H_

#include <cstdint>
#include <string_view>

#include "platform/system/win_types.h"

namespace plat {
class ResourcePack;
}

typedef BOOL (*ENUMRESNAMEPROCW)(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param);
typedef BOOL (*ENUMRESTYPEPROCW)(HMODULE module, LPWSTR type, LONG_PTR param);

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

extern "C" {

// null module: the program. Null with ERROR_RESOURCE_DATA_NOT_FOUND (no
// packs), ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND;
// the first matching entry decides: when it has no payload the lookup fails.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// Each entry of the type in directory order; the callback answering FALSE
// stops the walk (then FALSE). Ids above 0xFFFF are passed as "#id" strings.
BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param);
BOOL EnumResourceTypesW(HMODULE module, ENUMRESTYPEPROCW proc, LONG_PTR param);
// The unpacked bytes. Borrowed: valid until the module unloads.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// A no-op answering FALSE, as Win32.
BOOL FreeResource(HGLOBAL data);
// Copies at most size - 1 characters and a terminator; returns the count
// copied. size 0 stores a read-only pointer to the string (not terminated)
// in *(LPCWSTR*)buffer and returns its length. 0 for a missing or empty
// string, with ERROR_RESOURCE_NAME_NOT_FOUND.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size);
// For the program, a loaded module (by name or path, as GetModuleHandleW
// finds it) or a pseudo-module; any other file fails with
// ERROR_RESOURCE_TYPE_NOT_FOUND.
DWORD GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle);
// Copies min(size, block) bytes; a shortened copy gets a root length that
// matches what was copied, so VerQueryValueW stays inside it.
BOOL GetFileVersionInfoW(LPCWSTR file, DWORD handle, DWORD size, LPVOID data);
// "\", "\VarFileInfo\Translation", "\StringFileInfo\<language><code page>\<name>".
BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* length);

}  // extern "C"

inline HRSRC FindResource(HMODULE m, LPCWSTR n, LPCWSTR t) { return FindResourceW(m, n, t); }
inline int LoadString(HINSTANCE m, UINT id, LPWSTR b, int n) { return LoadStringW(m, id, b, n); }

namespace plat {

// Adds a pack to the module's packs (after those registered before). The
// pack is borrowed: it must live until the module unloads (the generated
// accessors return packs that live as long as their library).
void RegisterModuleResources(HMODULE module, const ResourcePack& pack);

// The pack of the layer itself, found under "user32.dll". Never fails.
const ResourcePack& LayerResources();

}  // namespace plat

#endif  // PLATFORM_RESOURCES_RESOURCE_API_H_
