#include "platform/resources/resource_api.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "layer_ids.h"
#include "platform/resources/resource_pack.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

namespace plat {

namespace resource_api_detail {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<HMODULE, std::vector<const ResourcePack*>>> modules;
};

Registry& Packs() {
  static Registry* registry = new Registry();
  return *registry;
}

void DropModule(HMODULE module) {
  Registry& r = Packs();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::erase_if(r.modules, [&](const auto& e) { return e.first == module; });
}

void InstallDetachHook() {
  static std::once_flag once;
  std::call_once(once, [] { AddModuleDetachHook(&DropModule); });
}

HMODULE User32() {
  static HMODULE user32 = GetModuleHandleW(u"user32.dll");
  return user32;
}

// The module's packs in search order; null means the program.
std::vector<const ResourcePack*> PacksOf(HMODULE module) {
  if (!module) module = GetModuleHandleW(nullptr);
  std::vector<const ResourcePack*> packs;
  if (module && module == User32()) packs.push_back(&LayerResources());
  Registry& r = Packs();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const auto& [m, list] : r.modules) {
    if (m == module) packs.insert(packs.end(), list.begin(), list.end());
  }
  return packs;
}

// A name or type argument as a number: MAKEINTRESOURCE, "#123", or (types
// only) a named type. False for any other string.
bool ResolveId(LPCWSTR name, bool is_type, uint32_t* id) {
  if (IS_INTRESOURCE(name)) {
    *id = static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(name));
    return true;
  }
  std::u16string_view s(name);
  if (s.size() > 1 && s[0] == u'#') {
    uint64_t v = 0;
    for (char16_t c : s.substr(1)) {
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + (c - u'0');
      if (v > 0xFFFFFFFFu) return false;
    }
    *id = static_cast<uint32_t>(v);
    return true;
  }
  if (is_type) {
    *id = ResourcePack::NamedType(s);
    return *id != 0;
  }
  return false;
}

struct Found {
  const ResourcePack* pack = nullptr;
  uint32_t handle = 0;
};

// The first matching entry over the module's packs, with the Win32 error of
// a miss set.
Found Lookup(HMODULE module, uint32_t id, uint32_t type) {
  const std::vector<const ResourcePack*> packs = PacksOf(module);
  if (packs.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return {};
  }
  bool type_seen = false;
  for (const ResourcePack* pack : packs) {
    if (const uint32_t handle = pack->Find(id, type)) {
      if (!pack->Payload(handle)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return {};
      }
      return {pack, handle};
    }
    type_seen = type_seen || pack->HasType(type);
  }
  SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return {};
}

// The payload behind an HRSRC handed out for this module, or null.
const std::span<const uint8_t>* PayloadOf(HMODULE module, HRSRC resource) {
  if (!resource) return nullptr;
  for (const ResourcePack* pack : PacksOf(module)) {
    if (const uint32_t handle = pack->HandleOfSlot(resource)) return pack->Payload(handle);
  }
  return nullptr;
}

// The version block of a file as GetModuleHandleW finds it.
const std::span<const uint8_t>* VersionOf(LPCWSTR file) {
  HMODULE module = file ? GetModuleHandleW(file) : nullptr;
  if (!module && file) {
    // The program by its path: module names without an extension are
    // library names, so compare with the program's own path.
    WCHAR path[4096];
    const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
    const std::u16string_view program(path, n < 4096 ? n : 0), wanted(file);
    if (!program.empty() &&
        (wanted == program || wanted == program.substr(program.rfind(u'/') + 1))) {
      module = GetModuleHandleW(nullptr);
    }
  }
  if (!module) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  for (const ResourcePack* pack : PacksOf(module)) {
    const std::span<const uint8_t>* found = nullptr;
    pack->EnumNames(RT_VERSION.id, [&](uint32_t id) {
      found = pack->Unpack(id, RT_VERSION.id);
      return false;
    });
    if (found) return found;
  }
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

}  // namespace resource_api_detail

void RegisterModuleResources(HMODULE module, const ResourcePack& pack) {
  using namespace resource_api_detail;
  InstallDetachHook();
  if (!module) module = GetModuleHandleW(nullptr);
  Registry& r = Packs();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& [m, list] : r.modules) {
    if (m == module) {
      // A second registration of the same pack (two callers each making
      // sure of it) must not list its resources twice.
      if (std::find(list.begin(), list.end(), &pack) == list.end()) list.push_back(&pack);
      return;
    }
  }
  r.modules.push_back({module, {&pack}});
}

const ResourcePack& LayerResources() { return layer_pack(); }

}  // namespace plat

using namespace plat::resource_api_detail;

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD) {
  uint32_t id, type_id;
  if (!name || !type || !ResolveId(type, true, &type_id) || !ResolveId(name, false, &id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const Found f = Lookup(module, id, type_id);
  if (!f.pack) return nullptr;
  return static_cast<HRSRC>(const_cast<void*>(f.pack->SlotAddress(f.handle)));
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  return FindResourceExW(module, type, name, 0);
}

BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param) {
  uint32_t type_id;
  if (!proc || !type || !ResolveId(type, true, &type_id)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  bool any = false, stopped = false;
  for (const plat::ResourcePack* pack : PacksOf(module)) {
    if (stopped) break;
    pack->EnumNames(type_id, [&](uint32_t id) {
      any = true;
      std::u16string text;
      LPWSTR name;
      if (id <= 0xFFFF) {
        name = MAKEINTRESOURCEW(static_cast<WORD>(id));
      } else {
        const std::string digits = "#" + std::to_string(id);
        text.assign(digits.begin(), digits.end());
        name = text.data();
      }
      stopped = !proc(module, type, name, param);
      return !stopped;
    });
  }
  if (!any) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  return stopped ? FALSE : TRUE;
}

BOOL EnumResourceTypesW(HMODULE module, ENUMRESTYPEPROCW proc, LONG_PTR param) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<uint32_t> seen;
  bool stopped = false;
  for (const plat::ResourcePack* pack : PacksOf(module)) {
    if (stopped) break;
    pack->EnumTypes([&](uint32_t type) {
      if (std::find(seen.begin(), seen.end(), type) != seen.end()) return true;
      seen.push_back(type);
      stopped = !proc(module, MAKEINTRESOURCEW(static_cast<WORD>(type)), param);
      return !stopped;
    });
  }
  if (seen.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  return stopped ? FALSE : TRUE;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const std::span<const uint8_t>* payload = PayloadOf(module, resource);
  if (!payload) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HGLOBAL>(const_cast<uint8_t*>(payload->data()));
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const std::span<const uint8_t>* payload = PayloadOf(module, resource);
  if (!payload) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(payload->size());
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string_view text;
  if (id <= 0xFFFF) {
    // Packs of one module may each hold strings of the same block of 16, so
    // a block without the string does not end the search.
    for (const plat::ResourcePack* pack : PacksOf(module)) {
      text = pack->String(id);
      if (!text.empty()) break;
    }
  }
  if (size == 0) {
    *reinterpret_cast<LPCWSTR*>(buffer) = text.empty() ? nullptr : text.data();
  } else {
    const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
    // A missing string is an empty view with no data: nothing to copy.
    if (copied) std::memcpy(buffer, text.data(), copied * sizeof(WCHAR));
    buffer[copied] = 0;
    text = text.substr(0, copied);
  }
  if (text.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  return static_cast<int>(text.size());
}

DWORD GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle) {
  if (handle) *handle = 0;
  const std::span<const uint8_t>* block = VersionOf(file);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoW(LPCWSTR file, DWORD, DWORD size, LPVOID data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::span<const uint8_t>* block = VersionOf(file);
  if (!block) return FALSE;
  const size_t copied = std::min<size_t>(size, block->size());
  std::memcpy(data, block->data(), copied);
  if (copied >= 2 && copied < block->size()) {
    const uint16_t root = static_cast<uint16_t>(copied);
    std::memcpy(data, &root, 2);
  }
  return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* length) {
  if (!block || !sub_block || !buffer || !length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint16_t root;
  std::memcpy(&root, block, 2);
  const auto* bytes = static_cast<const uint8_t*>(block);
  size_t offset;
  uint32_t value_length;
  if (!plat::FindVersionValue(std::span<const uint8_t>(bytes, root), sub_block, &offset,
                              &value_length)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *buffer = const_cast<uint8_t*>(bytes + offset);
  *length = value_length;
  return TRUE;
}
