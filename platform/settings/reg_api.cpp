#include "platform/settings/reg_api.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/settings/settings_save_scope.h"
#include "platform/settings/settings_store.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace reg_detail {

enum class View { kCurrentUser, kLocalMachine, kClassesRoot, kEmpty };

struct Layer {
  SettingsHive* hive;
  std::vector<std::u16string> prefix;
};

class KeyHandle : public HandleObject {
 public:
  View view = View::kEmpty;
  std::vector<std::u16string> path;
  REGSAM access = 0;
  bool changed = false;
};

// Locks the store's three hives in one order.
class StoreLock {
 public:
  explicit StoreLock(SettingsStore& s)
      : a_(s.Hive(SettingsRoot::kCurrentUser).mutex()),
        b_(s.Hive(SettingsRoot::kLocalMachine).mutex()),
        c_(s.Hive(SettingsRoot::kMachineBase).mutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> a_, b_, c_;
};

void AddMounts(View view, SettingsStore& s, std::vector<Layer>* layers) {
  for (auto& mount : s.mounts()) {
    const bool here = (view == View::kCurrentUser && mount->root == SettingsRoot::kCurrentUser) ||
                      (view == View::kLocalMachine && mount->root != SettingsRoot::kCurrentUser);
    if (here) layers->push_back({mount->hive.get(), {}});
  }
}

std::vector<Layer> Layers(View view, SettingsStore& s) {
  std::vector<Layer> layers;
  switch (view) {
    case View::kCurrentUser:
      layers = {{&s.Hive(SettingsRoot::kCurrentUser), {}}};
      AddMounts(view, s, &layers);
      return layers;
    case View::kLocalMachine:
      layers = {{&s.Hive(SettingsRoot::kLocalMachine), {}},
                {&s.Hive(SettingsRoot::kMachineBase), {}}};
      AddMounts(view, s, &layers);
      return layers;
    case View::kClassesRoot: {
      const std::vector<std::u16string> classes = {u"Software", u"Classes"};
      return {{&s.Hive(SettingsRoot::kCurrentUser), classes},
              {&s.Hive(SettingsRoot::kLocalMachine), classes},
              {&s.Hive(SettingsRoot::kMachineBase), classes}};
    }
    default:
      return {};
  }
}

std::vector<std::u16string> Join(const std::vector<std::u16string>& a,
                                 const std::vector<std::u16string>& b) {
  std::vector<std::u16string> out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The nodes of a key in each layer (null where a layer lacks it).
std::vector<RegKeyNode*> Nodes(const std::vector<Layer>& layers,
                               const std::vector<std::u16string>& path) {
  std::vector<RegKeyNode*> nodes;
  nodes.reserve(layers.size());
  // Only the classes view has prefixes: the others find the path as it is.
  for (const Layer& l : layers) {
    if (l.prefix.empty())
      nodes.push_back(l.hive->Find(path));
    else
      nodes.push_back(l.hive->Find(Join(l.prefix, path)));
  }
  return nodes;
}

bool Exists(const std::vector<RegKeyNode*>& nodes) {
  for (RegKeyNode* n : nodes) {
    if (n) return true;
  }
  return false;
}

// The path spelled as the existing keys spell it (names compare without
// case but keep their first spelling), so a write through a merged view
// creates keys with the names the lower layers show.
std::vector<std::u16string> Spelled(const std::vector<Layer>& layers,
                                    const std::vector<std::u16string>& path) {
  // Each layer is walked down one level per name, where finding every
  // prefix of the path from the root made a quit's settings writes walk
  // each path once per level and layer.
  std::vector<RegKeyNode*> at;
  at.reserve(layers.size());
  for (const Layer& l : layers) at.push_back(l.hive->Find(l.prefix));
  std::vector<std::u16string> out;
  out.reserve(path.size());
  for (const std::u16string& name : path) {
    const std::u16string folded = FoldRegistryName(name);
    out.push_back(name);
    bool spelled = false;
    for (RegKeyNode*& node : at) {
      if (!node) continue;
      const auto it = node->subkeys.find(folded);
      node = it == node->subkeys.end() ? nullptr : it->second.get();
      if (node && !spelled) {
        out.back() = node->name;
        spelled = true;
      }
    }
  }
  return out;
}

struct Resolved {
  View view;
  std::vector<std::u16string> path;
  REGSAM access;
  std::shared_ptr<KeyHandle> handle;  // null for a predefined root
};

LONG ResolveKey(HKEY key, Resolved* out) {
  const auto value = reinterpret_cast<intptr_t>(key);
  switch (static_cast<uint32_t>(value)) {
    case 0x80000000u:
      *out = {View::kClassesRoot, {}, KEY_ALL_ACCESS, nullptr};
      return ERROR_SUCCESS;
    case 0x80000001u:
      *out = {View::kCurrentUser, {}, KEY_ALL_ACCESS, nullptr};
      return ERROR_SUCCESS;
    case 0x80000002u:
      *out = {View::kLocalMachine, {}, KEY_ALL_ACCESS, nullptr};
      return ERROR_SUCCESS;
    case 0x80000003u:
    case 0x80000004u:
    case 0x80000005u:
    case 0x80000006u:
      if (value < 0) {
        *out = {View::kEmpty, {}, KEY_READ, nullptr};
        return ERROR_SUCCESS;
      }
      break;
    default:
      break;
  }
  auto handle = LookupHandleAs<KeyHandle>(HandleValue(key), HandleKind::kKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  *out = {handle->view, handle->path, handle->access, handle};
  return ERROR_SUCCESS;
}

// Splits "A\B\C"; a leading '\' or an overlong name fails.
LONG SplitPath(LPCWSTR sub_key, std::vector<std::u16string>* parts) {
  parts->clear();
  if (!sub_key) return ERROR_SUCCESS;
  if (sub_key[0] == u'\\') return ERROR_BAD_PATHNAME;
  std::u16string current;
  for (const char16_t* p = sub_key;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (current.size() > 255) return ERROR_INVALID_PARAMETER;
      if (!current.empty()) parts->push_back(current);
      current.clear();
      if (*p == 0) break;
    } else {
      current.push_back(*p);
    }
  }
  return ERROR_SUCCESS;
}

// Values of a key as its view shows them: the first layer's in order, then
// those only lower layers have.
std::vector<const RegValue*> Values(const std::vector<RegKeyNode*>& nodes) {
  std::vector<const RegValue*> out;
  std::set<std::u16string> seen;
  for (RegKeyNode* n : nodes) {
    if (!n) continue;
    for (const RegValue& v : n->values) {
      if (seen.insert(FoldRegistryName(v.name)).second) out.push_back(&v);
    }
  }
  return out;
}

std::vector<const RegKeyNode*> SubKeys(const std::vector<RegKeyNode*>& nodes) {
  std::map<std::u16string, const RegKeyNode*> merged;
  for (RegKeyNode* n : nodes) {
    if (!n) continue;
    for (const auto& [folded, child] : n->subkeys) merged.emplace(folded, child.get());
  }
  std::vector<const RegKeyNode*> out;
  for (const auto& [folded, child] : merged) out.push_back(child);
  return out;
}

const RegValue* FindValue(const std::vector<RegKeyNode*>& nodes, LPCWSTR name) {
  const std::u16string_view wanted = name ? name : u"";
  for (RegKeyNode* n : nodes) {
    if (!n) continue;
    for (const RegValue& v : n->values) {
      if (SameRegistryName(v.name, wanted)) return &v;
    }
  }
  return nullptr;
}

// Open handles per hive and key path, for saving when the last one closes.
std::map<std::u16string, int>& OpenCounts() {
  static auto* counts = new std::map<std::u16string, int>();
  return *counts;
}

std::u16string CountKey(View view, const std::vector<std::u16string>& path) {
  std::u16string key(1, static_cast<char16_t>(u'0' + static_cast<int>(view)));
  for (const auto& p : path) key += u"\\" + FoldRegistryName(p);
  return key;
}

LONG NewHandle(View view, std::vector<std::u16string> path, REGSAM access, PHKEY result) {
  auto handle = std::make_shared<KeyHandle>();
  handle->view = view;
  handle->path = std::move(path);
  handle->access = access;
  const std::u16string count_key = CountKey(view, handle->path);
  const uintptr_t value = AllocateHandle(HandleKind::kKey, handle);
  if (!value) return ERROR_NO_SYSTEM_RESOURCES;
  ++OpenCounts()[count_key];
  *result = reinterpret_cast<HKEY>(value);
  return ERROR_SUCCESS;
}

bool Allowed(REGSAM have, REGSAM need) { return (have & need) == need; }

LONG CopyData(const RegValue& v, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type) *type = v.type;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (!size) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(v.data.size());
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, v.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

bool UnderMount(View view, SettingsStore& s, const std::vector<std::u16string>& path) {
  for (auto& mount : s.mounts()) {
    const bool here = (view == View::kCurrentUser && mount->root == SettingsRoot::kCurrentUser) ||
                      (view == View::kLocalMachine && mount->root != SettingsRoot::kCurrentUser);
    if (!here || path.size() < mount->path.size()) continue;
    bool prefix = true;
    for (size_t i = 0; i < mount->path.size() && prefix; ++i) {
      prefix = SameRegistryName(path[i], mount->path[i]);
    }
    if (prefix) return true;
  }
  return false;
}

// Fills the mounted trees a path reaches.
void RefreshMounts(View view, SettingsStore& s, const std::vector<std::u16string>& path) {
  for (auto& mount : s.mounts()) {
    if (!UnderMount(view, s, mount->path)) continue;
    bool reaches = true;
    for (size_t i = 0; i < std::min(path.size(), mount->path.size()) && reaches; ++i) {
      reaches = SameRegistryName(path[i], mount->path[i]);
    }
    if (!reaches) continue;
    SettingsHive& hive = *mount->hive;
    std::lock_guard<std::recursive_mutex> lock(hive.mutex());
    // A key above the mounted one only needs the mounted key to exist: its
    // provider (the ODBC data sources, which loads the driver manager) is
    // read when a path reaches the mounted key itself.
    if (path.size() < mount->path.size()) {
      if (!hive.Find(mount->path))
        hive.Apply({SettingsHive::ChangeKind::kCreateKey, mount->path, {}, false}, false);
      continue;
    }
    hive.root() = RegKeyNode();
    hive.Apply({SettingsHive::ChangeKind::kCreateKey, mount->path, {}, false}, false);
    mount->provider(*hive.Find(mount->path));
  }
}

void Refresh(const std::vector<Layer>& layers) {
  std::set<SettingsHive*> done;
  for (const Layer& l : layers) {
    if (done.insert(l.hive).second) l.hive->RefreshFromDisk();
  }
}

}  // namespace reg_detail

void FlushSettings() { SettingsStore::Current().Flush(); }

uint64_t RegistryChangeCount() {
  SettingsStore& store = SettingsStore::Current();
  reg_detail::StoreLock lock(store);
  for (SettingsRoot root :
       {SettingsRoot::kCurrentUser, SettingsRoot::kLocalMachine, SettingsRoot::kMachineBase}) {
    store.Hive(root).RefreshFromDisk();
  }
  return SettingsChangeCount();
}

}  // namespace plat

using namespace plat;
using namespace plat::reg_detail;

extern "C" {

LONG RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  std::vector<std::u16string> parts;
  if (LONG e = SplitPath(sub_key, &parts)) return e;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto layers = Layers(base.view, store);
  Refresh(layers);
  const auto path = Join(base.path, parts);
  RefreshMounts(base.view, store, path);
  if (base.handle && !Exists(Nodes(layers, base.path))) return ERROR_KEY_DELETED;
  if (!path.empty() && !Exists(Nodes(layers, path))) return ERROR_FILE_NOT_FOUND;
  return NewHandle(base.view, path, access, result);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD, LPWSTR, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  std::vector<std::u16string> parts;
  if (LONG e = SplitPath(sub_key, &parts)) return e;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto layers = Layers(base.view, store);
  Refresh(layers);
  if (base.handle && !Exists(Nodes(layers, base.path))) return ERROR_KEY_DELETED;
  const auto path = Join(base.path, parts);
  RefreshMounts(base.view, store, path);
  const bool existed = path.empty() || Exists(Nodes(layers, path));
  if (!existed && UnderMount(base.view, store, path)) return ERROR_ACCESS_DENIED;
  if (!existed) {
    if (layers.empty()) return ERROR_ACCESS_DENIED;
    if (base.handle && !Allowed(base.access, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    // A deeper key would be saved, then dropped as damage when the file is
    // next read.
    if (layers[0].prefix.size() + path.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
    // Create each missing level in the writable layer.
    for (size_t i = base.path.size() + 1; i <= path.size(); ++i) {
      const std::vector<std::u16string> level =
          Spelled(layers, {path.begin(), path.begin() + static_cast<long>(i)});
      if (layers[0].hive->Find(Join(layers[0].prefix, level))) continue;
      SettingsHive::Change c{SettingsHive::ChangeKind::kCreateKey,
                             Join(layers[0].prefix, level),
                             {},
                             (options & REG_OPTION_VOLATILE) != 0};
      layers[0].hive->Apply(c);
    }
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  const LONG e = NewHandle(base.view, path, access, result);
  if (e == ERROR_SUCCESS && !existed) {
    LookupHandleAs<KeyHandle>(HandleValue(*result), HandleKind::kKey)->changed = true;
  }
  return e;
}

LONG RegCloseKey(HKEY key) {
  const auto value = reinterpret_cast<intptr_t>(key);
  if (value < 0 && static_cast<uint32_t>(value) >= 0x80000000u &&
      static_cast<uint32_t>(value) <= 0x80000006u) {
    return ERROR_SUCCESS;  // predefined roots
  }
  auto object = ReleaseHandle(HandleValue(key), HandleKind::kKey);
  if (!object) return ERROR_INVALID_HANDLE;
  auto handle = std::static_pointer_cast<KeyHandle>(object);
  SettingsStore& store = SettingsStore::Current();
  bool save = false;
  {
    StoreLock lock(store);
    const std::u16string count_key = CountKey(handle->view, handle->path);
    auto it = OpenCounts().find(count_key);
    if (it != OpenCounts().end() && --it->second == 0) {
      OpenCounts().erase(it);
      save = handle->changed;
    }
  }
  if (save) {
    for (const Layer& l : Layers(handle->view, store)) {
      if (!l.hive->read_only()) {
        if (!SettingsSaveScope::HoldSave(*l.hive)) l.hive->Save();
        break;
      }
    }
  }
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD data_size) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  if (!Allowed(base.access, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto nodes = Nodes(Layers(base.view, store), base.path);
  if (!Exists(nodes)) return base.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
  const RegValue* v = FindValue(nodes, value_name);
  if (!v) return ERROR_FILE_NOT_FOUND;
  return CopyData(*v, type, data, data_size);
}

LONG RegGetValueW(HKEY key, LPCWSTR sub_key, LPCWSTR value_name, DWORD flags, LPDWORD type,
                  PVOID data, LPDWORD data_size) {
  const DWORD wanted = flags & RRF_RT_ANY;
  if (wanted == 0 || (data && !data_size) ||
      ((flags & RRF_RT_REG_EXPAND_SZ) && !(flags & RRF_NOEXPAND))) {
    return ERROR_INVALID_PARAMETER;
  }
  HKEY opened = key;
  bool close = false;
  if (sub_key && *sub_key) {
    if (LONG e = RegOpenKeyExW(key, sub_key, 0, KEY_QUERY_VALUE, &opened)) return e;
    close = true;
  }
  DWORD stored_type = 0;
  DWORD size = 0;
  LONG e = RegQueryValueExW(opened, value_name, nullptr, &stored_type, nullptr, &size);
  std::vector<BYTE> bytes;
  if (e == ERROR_SUCCESS) {
    bytes.resize(size);
    e = RegQueryValueExW(opened, value_name, nullptr, &stored_type, bytes.data(), &size);
  }
  if (close) RegCloseKey(opened);
  auto fail = [&](LONG error) {
    if ((flags & RRF_ZEROONFAILURE) && data && data_size) std::memset(data, 0, *data_size);
    return error;
  };
  if (e != ERROR_SUCCESS) return fail(e);
  static constexpr struct {
    DWORD type, flag;
  } kFilter[] = {{REG_NONE, RRF_RT_REG_NONE},           {REG_SZ, RRF_RT_REG_SZ},
                 {REG_EXPAND_SZ, RRF_RT_REG_EXPAND_SZ}, {REG_BINARY, RRF_RT_REG_BINARY},
                 {REG_DWORD, RRF_RT_REG_DWORD},         {REG_MULTI_SZ, RRF_RT_REG_MULTI_SZ},
                 {REG_QWORD, RRF_RT_REG_QWORD}};
  DWORD flag = 0;
  for (const auto& f : kFilter) {
    if (f.type == stored_type) flag = f.flag;
  }
  if (!(flag & wanted)) return fail(ERROR_UNSUPPORTED_TYPE);
  if ((stored_type == REG_DWORD && bytes.size() != 4) ||
      (stored_type == REG_QWORD && bytes.size() != 8)) {
    return fail(ERROR_INVALID_DATA);
  }
  if (stored_type == REG_SZ || stored_type == REG_EXPAND_SZ || stored_type == REG_MULTI_SZ) {
    // The terminators a string lacks are added.
    if (bytes.size() % 2) bytes.push_back(0);
    const size_t zeros = stored_type == REG_MULTI_SZ ? 4 : 2;
    auto ends_with_zeros = [&](size_t n) {
      if (bytes.size() < n) return false;
      for (size_t i = bytes.size() - n; i < bytes.size(); ++i) {
        if (bytes[i]) return false;
      }
      return true;
    };
    while (!ends_with_zeros(zeros) &&
           !(stored_type == REG_MULTI_SZ && bytes.size() == 2 && ends_with_zeros(2))) {
      bytes.insert(bytes.end(), {0, 0});
    }
  }
  if (type) *type = stored_type;
  if (!data_size) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(bytes.size());
  if (data && *data_size < needed) {
    *data_size = needed;
    return fail(ERROR_MORE_DATA);
  }
  if (data) std::memcpy(data, bytes.data(), needed);
  *data_size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD, DWORD type, const BYTE* data,
                    DWORD data_size) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  if (!Allowed(base.access, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (!data && data_size) return ERROR_NOACCESS;
  const std::u16string name = value_name ? value_name : u"";
  if (name.size() > 16383) return ERROR_INVALID_PARAMETER;
  // Each byte takes three in the file ("07,"): a value of more than a
  // quarter of a file's room would leave the rest of the settings little.
  if (data_size > kMaxHiveBytes / 4) return ERROR_INVALID_PARAMETER;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto layers = Layers(base.view, store);
  if (layers.empty()) return ERROR_ACCESS_DENIED;
  if (!base.path.empty() && !Exists(Nodes(layers, base.path))) return ERROR_KEY_DELETED;
  if (UnderMount(base.view, store, base.path)) return ERROR_ACCESS_DENIED;
  SettingsHive::Change c{SettingsHive::ChangeKind::kSetValue,
                         Join(layers[0].prefix, Spelled(layers, base.path)),
                         {name, type, std::vector<uint8_t>(data, data + data_size)},
                         false};
  layers[0].hive->Apply(c);
  if (base.handle) base.handle->changed = true;
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR value_name) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  if (!Allowed(base.access, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto layers = Layers(base.view, store);
  const auto nodes = Nodes(layers, base.path);
  if (!Exists(nodes)) return base.path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
  if (!FindValue(nodes, value_name)) return ERROR_FILE_NOT_FOUND;
  if (!nodes[0] || !FindValue({nodes[0]}, value_name))
    return ERROR_ACCESS_DENIED;  // read-only layer
  layers[0].hive->Apply({SettingsHive::ChangeKind::kDeleteValue,
                         Join(layers[0].prefix, base.path),
                         {value_name ? value_name : u"", 0, {}},
                         false});
  if (FindValue(Nodes(layers, base.path), value_name)) return ERROR_ACCESS_DENIED;
  if (base.handle) base.handle->changed = true;
  return ERROR_SUCCESS;
}

namespace {

LONG DeleteKey(HKEY key, LPCWSTR sub_key, bool tree) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  std::vector<std::u16string> parts;
  if (LONG e = SplitPath(sub_key, &parts)) return e;
  if (!tree && parts.empty()) return ERROR_INVALID_PARAMETER;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto layers = Layers(base.view, store);
  if (layers.empty()) return ERROR_ACCESS_DENIED;
  if (base.handle && !Exists(Nodes(layers, base.path))) return ERROR_KEY_DELETED;
  const auto path = Join(base.path, parts);
  auto nodes = Nodes(layers, path);
  if (!Exists(nodes)) return ERROR_FILE_NOT_FOUND;
  if (UnderMount(base.view, store, path)) return ERROR_ACCESS_DENIED;
  if (!tree && !SubKeys(nodes).empty()) return ERROR_ACCESS_DENIED;
  SettingsHive& hive = *layers[0].hive;
  const auto full = Join(layers[0].prefix, path);
  if (!parts.empty()) {
    if (nodes[0]) hive.Apply({SettingsHive::ChangeKind::kDeleteKey, full, {}, false});
  } else if (RegKeyNode* node = nodes[0]) {
    // The key stays; its subkeys and values go.
    std::vector<std::u16string> children, values;
    for (const auto& [folded, child] : node->subkeys) children.push_back(child->name);
    for (const RegValue& v : node->values) values.push_back(v.name);
    for (const auto& c : children) {
      hive.Apply({SettingsHive::ChangeKind::kDeleteKey, Join(full, {c}), {}, false});
    }
    for (const auto& v : values) {
      hive.Apply({SettingsHive::ChangeKind::kDeleteValue, full, {v, 0, {}}, false});
    }
  }
  if (base.handle) base.handle->changed = true;
  nodes = Nodes(layers, path);
  // What only the machine-wide file holds cannot be deleted by this user.
  if (!parts.empty() ? Exists(nodes) : (!SubKeys(nodes).empty() || !Values(nodes).empty())) {
    return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegDeleteKeyW(HKEY key, LPCWSTR sub_key) { return DeleteKey(key, sub_key, false); }

LONG RegDeleteKeyExW(HKEY key, LPCWSTR sub_key, REGSAM, DWORD) {
  return DeleteKey(key, sub_key, false);
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR sub_key) { return DeleteKey(key, sub_key, true); }

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_length, LPDWORD,
                   LPWSTR class_name, LPDWORD class_length, FILETIME* last_write) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  if (!Allowed(base.access, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  if (!name || !name_length) return ERROR_INVALID_PARAMETER;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto nodes = Nodes(Layers(base.view, store), base.path);
  if (!base.path.empty() && !Exists(nodes)) return ERROR_KEY_DELETED;
  const auto subkeys = SubKeys(nodes);
  if (index >= subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const std::u16string& n = subkeys[index]->name;
  if (*name_length <= n.size()) return ERROR_MORE_DATA;
  std::memcpy(name, n.c_str(), (n.size() + 1) * sizeof(char16_t));
  *name_length = static_cast<DWORD>(n.size());
  if (class_name && class_length && *class_length) class_name[0] = 0;
  if (class_length) *class_length = 0;
  if (last_write) *last_write = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_length, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD data_size) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  if (!Allowed(base.access, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (!name || !name_length || (data && !data_size)) return ERROR_INVALID_PARAMETER;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto nodes = Nodes(Layers(base.view, store), base.path);
  if (!base.path.empty() && !Exists(nodes)) return ERROR_KEY_DELETED;
  const auto values = Values(nodes);
  if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
  const RegValue& v = *values[index];
  if (*name_length <= v.name.size()) return ERROR_MORE_DATA;
  const LONG e = CopyData(v, type, data, data_size);
  std::memcpy(name, v.name.c_str(), (v.name.size() + 1) * sizeof(char16_t));
  *name_length = static_cast<DWORD>(v.name.size());
  return e;
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR class_name, LPDWORD class_length, LPDWORD, LPDWORD sub_keys,
                      LPDWORD max_sub_key_length, LPDWORD max_class_length, LPDWORD values,
                      LPDWORD max_value_name_length, LPDWORD max_value_length,
                      LPDWORD security_descriptor, FILETIME* last_write) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  if (!Allowed(base.access, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  SettingsStore& store = SettingsStore::Current();
  StoreLock lock(store);
  const auto nodes = Nodes(Layers(base.view, store), base.path);
  if (!base.path.empty() && !Exists(nodes)) return ERROR_KEY_DELETED;
  const auto subkeys = SubKeys(nodes);
  const auto vals = Values(nodes);
  DWORD longest_key = 0, longest_name = 0, longest_data = 0;
  for (const RegKeyNode* k : subkeys)
    longest_key = std::max<DWORD>(longest_key, static_cast<DWORD>(k->name.size()));
  for (const RegValue* v : vals) {
    longest_name = std::max<DWORD>(longest_name, static_cast<DWORD>(v->name.size()));
    longest_data = std::max<DWORD>(longest_data, static_cast<DWORD>(v->data.size()));
  }
  if (class_name && class_length && *class_length) class_name[0] = 0;
  if (class_length) *class_length = 0;
  if (sub_keys) *sub_keys = static_cast<DWORD>(subkeys.size());
  if (max_sub_key_length) *max_sub_key_length = longest_key;
  if (max_class_length) *max_class_length = 0;
  if (values) *values = static_cast<DWORD>(vals.size());
  if (max_value_name_length) *max_value_name_length = longest_name;
  if (max_value_length) *max_value_length = longest_data;
  if (security_descriptor) *security_descriptor = 0;
  if (last_write) *last_write = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
  Resolved base;
  if (LONG e = ResolveKey(key, &base)) return e;
  return SettingsStore::Current().Flush() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegOpenKeyW(HKEY key, LPCWSTR sub_key, PHKEY result) {
  return RegOpenKeyExW(key, sub_key, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyW(HKEY key, LPCWSTR sub_key, PHKEY result) {
  return RegCreateKeyExW(key, sub_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegSetValueW(HKEY key, LPCWSTR sub_key, DWORD type, LPCWSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY target;
  if (LONG e = RegCreateKeyW(key, sub_key, &target)) return e;
  const DWORD size = static_cast<DWORD>((std::char_traits<char16_t>::length(data) + 1) * 2);
  const LONG e =
      RegSetValueExW(target, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), size);
  RegCloseKey(target);
  return e;
}

LONG RegQueryValueW(HKEY key, LPCWSTR sub_key, LPWSTR data, PLONG data_size) {
  HKEY target = key;
  bool close = false;
  if (sub_key && *sub_key) {
    if (LONG e = RegOpenKeyExW(key, sub_key, 0, KEY_QUERY_VALUE, &target)) return e;
    close = true;
  }
  DWORD size = data_size ? static_cast<DWORD>(*data_size) : 0;
  DWORD type = 0;
  LONG e = RegQueryValueExW(target, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(data),
                            data_size ? &size : nullptr);
  if (e == ERROR_FILE_NOT_FOUND) {
    // No default value: an empty string.
    e = ERROR_SUCCESS;
    size = 2;
    if (data && data_size && *data_size >= 2) {
      data[0] = 0;
    } else if (data) {
      e = ERROR_MORE_DATA;
    }
  } else if (e == ERROR_SUCCESS && type != REG_SZ) {
    e = ERROR_INVALID_DATA;
  }
  if (data_size) *data_size = static_cast<LONG>(size);
  if (close) RegCloseKey(target);
  return e;
}

}  // extern "C"
