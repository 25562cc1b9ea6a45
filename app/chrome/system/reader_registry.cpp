#include "app/chrome/system/reader_registry.h"

#include <memory>
#include <type_traits>

#include "base/ckl_widestring.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

namespace reader_registry {

// Closes the key when the scope ends, also on the early returns.
struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

ScopedKey OpenKey(HKEY root, const char16_t* sub_key, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, sub_key, 0, access, &key) != ERROR_SUCCESS) return nullptr;
  return ScopedKey(key);
}

ScopedKey CreateKey(HKEY root, const char16_t* sub_key, REGSAM access) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, sub_key, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return nullptr;
  return ScopedKey(key);
}

// The administrator check's entries of the system's account library, with
// the shapes of their records.
struct SidAuthority {
  BYTE value[6];
};
struct GroupMember {
  void* sid;
  int usage;
  char16_t* name;
};
struct UserGroup {
  char16_t* name;
};
using AllocateSidProc = BOOL (*)(SidAuthority*, BYTE, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                 DWORD, DWORD, void**);
using LookupSidProc = BOOL (*)(const char16_t*, void*, char16_t*, DWORD*, char16_t*, DWORD*, int*);
using GroupMembersProc = DWORD (*)(const char16_t*, const char16_t*, DWORD, BYTE**, DWORD, DWORD*,
                                   DWORD*, uintptr_t*);
using UserGroupsProc = DWORD (*)(const char16_t*, const char16_t*, DWORD, DWORD, BYTE**, DWORD,
                                 DWORD*, DWORD*);
using BufferFreeProc = DWORD (*)(void*);
using FreeSidProc = void* (*)(void*);

constexpr DWORD kPreferredMaximumLength = 0xFFFFFFFF;
constexpr DWORD kIncludeIndirectGroups = 1;

}  // namespace reader_registry

CKL_WideString Reader_ReadRegistryString(HKEY root, CKL_WideString sub_key,
                                         CKL_WideString value_name) {
  using namespace reader_registry;
  ScopedKey key = OpenKey(root, sub_key, KEY_QUERY_VALUE);
  if (!key) return {};
  char16_t buffer[130] = {};
  DWORD size = sizeof(buffer);
  if (RegQueryValueExW(key.get(), value_name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                       &size) != ERROR_SUCCESS)
    return {};
  int length = 0;
  while (length < static_cast<int>(size / sizeof(char16_t)) && buffer[length]) ++length;
  return CKL_WideString(buffer, length);
}

uint32_t Reader_ReadRegistryDword(HKEY root, const char16_t* sub_key, const char16_t* value_name) {
  using namespace reader_registry;
  ScopedKey key = OpenKey(root, sub_key, KEY_QUERY_VALUE);
  if (!key) return 0;
  uint32_t value = 0;
  DWORD size = sizeof(value);
  if (RegQueryValueExW(key.get(), value_name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS)
    return 0;
  return value;
}

int32_t Reader_RegistryValueExists(HKEY root, const char16_t* sub_key, const char16_t* value_name) {
  using namespace reader_registry;
  ScopedKey key = OpenKey(root, sub_key, KEY_QUERY_VALUE);
  if (!key) return 0;
  BYTE buffer[128];
  DWORD size = sizeof(buffer);
  return RegQueryValueExW(key.get(), value_name, nullptr, nullptr, buffer, &size) == ERROR_SUCCESS
             ? 1
             : 0;
}

int32_t Reader_WriteRegistryDword(HKEY root, const char16_t* sub_key, const char16_t* value_name,
                                  uint32_t value) {
  using namespace reader_registry;
  ScopedKey key = CreateKey(root, sub_key, KEY_SET_VALUE);
  if (!key) return 0;
  RegSetValueExW(key.get(), value_name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof(value));
  return 1;
}

int32_t Reader_WriteRegistryString(HKEY root, const char16_t* sub_key, const char16_t* value_name,
                                   const char16_t* text) {
  using namespace reader_registry;
  ScopedKey key = CreateKey(root, sub_key, KEY_SET_VALUE);
  if (!key) return 0;
  const CKL_WideString data(text ? text : u"");
  RegSetValueExW(key.get(), value_name, 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(static_cast<const char16_t*>(data)),
                 static_cast<DWORD>((data.GetLength() + 1) * sizeof(char16_t)));
  return 1;
}

int32_t Reader_CreateRegistryKey(HKEY root, CKL_WideString sub_key) {
  return reader_registry::CreateKey(root, sub_key, KEY_ALL_ACCESS) ? 1 : 0;
}

int32_t Reader_DeleteRegistryValue(HKEY root, CKL_WideString sub_key, CKL_WideString value_name) {
  using namespace reader_registry;
  ScopedKey key = OpenKey(root, sub_key, KEY_SET_VALUE);
  if (!key) return 0;
  return RegDeleteValueW(key.get(), value_name) == ERROR_SUCCESS ? 1 : 0;
}

void Reader_DeleteRegistryKey(HKEY root, const char16_t* sub_key) {
  // Systems with the top bit set delete a whole tree with the one call.
  if (GetVersion() & 0x80000000u)
    RegDeleteKeyW(root, sub_key);
  else
    Reader_DeleteRegistryTree(root, sub_key);
}

int32_t Reader_DeleteRegistryTree(HKEY root, const char16_t* sub_key) {
  using namespace reader_registry;
  ScopedKey key = OpenKey(root, sub_key, KEY_ALL_ACCESS);
  if (!key) return 0;
  DWORD sub_keys = 0, values = 0;
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &sub_keys, nullptr, nullptr, &values,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  for (DWORD i = 0; i < values; ++i) {
    char16_t name[256];
    DWORD length = 256;
    if (RegEnumValueW(key.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS ||
        RegDeleteValueW(key.get(), name) != ERROR_SUCCESS)
      return 0;
  }
  const CKL_WideString parent(sub_key ? sub_key : u"");
  for (DWORD i = 0; i < sub_keys; ++i) {
    char16_t name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      return 0;
    // A name that reads empty (one stored with a leading NUL) would name
    // the root itself: the tree cannot be deleted.
    if (!name[0]) return 0;
    // A child that stays is enumerated again on the next pass, and the
    // key's own delete below then fails.
    const CKL_WideString path = parent.IsEmpty() ? CKL_WideString(name) : parent + u"\\" + name;
    Reader_DeleteRegistryTree(root, path);
  }
  key.reset();
  return RegDeleteKeyW(root, sub_key) == ERROR_SUCCESS ? 1 : 0;
}

int32_t Reader_IsUserAdministrator() {
  using namespace reader_registry;
  char16_t user[256] = {};
  DWORD user_length = 256;
  GetUserNameW(user, &user_length);

  HMODULE library = LoadLibraryW(u"Advapi32.DLL");
  auto find = [library](const char* name) {
    return library ? GetProcAddress(library, name) : nullptr;
  };
  auto user_groups = reinterpret_cast<UserGroupsProc>(find("NetUserGetLocalGroups"));
  auto allocate_sid = reinterpret_cast<AllocateSidProc>(find("AllocateAndInitializeSid"));
  auto lookup_sid = reinterpret_cast<LookupSidProc>(find("LookupAccountSidW"));
  auto group_members = reinterpret_cast<GroupMembersProc>(find("NetLocalGroupGetMembers"));
  auto buffer_free = reinterpret_cast<BufferFreeProc>(find("NetApiBufferFree"));
  auto free_sid = reinterpret_cast<FreeSidProc>(find("FreeSid"));
  // Without a way to ask, every user counts as an administrator.
  if (!user_groups || !allocate_sid || !lookup_sid || !group_members || !buffer_free) return 1;

  SidAuthority nt_authority = {{0, 0, 0, 0, 0, 5}};
  void* sid = nullptr;
  char16_t group[100] = {}, domain[100] = {};
  DWORD group_length = 100, domain_length = 100;
  int usage = 0;
  bool named = false;
  if (allocate_sid(&nt_authority, 2, 32, 544, 0, 0, 0, 0, 0, 0, &sid)) {
    named = lookup_sid(nullptr, sid, group, &group_length, domain, &domain_length, &usage);
    if (free_sid) free_sid(sid);
  }
  if (!named) return 0;

  const CKL_WideString user_name(user);
  BYTE* buffer = nullptr;
  DWORD read = 0, total = 0;
  uintptr_t resume = 0;
  if (group_members(nullptr, group, 1, &buffer, kPreferredMaximumLength, &read, &total, &resume))
    return 0;
  bool member = false;
  const auto* members = reinterpret_cast<const GroupMember*>(buffer);
  for (DWORD i = 0; i < read && !member; ++i)
    member = members[i].name && user_name.CompareNoCase(members[i].name) == 0;
  buffer_free(buffer);
  if (member) return 1;

  buffer = nullptr;
  read = total = 0;
  if (user_groups(nullptr, user, 0, kIncludeIndirectGroups, &buffer, kPreferredMaximumLength, &read,
                  &total) == 0) {
    const auto* groups = reinterpret_cast<const UserGroup*>(buffer);
    for (DWORD i = 0; i < read && !member; ++i)
      member =
          groups[i].name && CKL_WideString(groups[i].name).CompareNoCase(u"Administrators") == 0;
    buffer_free(buffer);
  }
  return member ? 1 : 0;
}
