// The in-process class registry. Classes come only from the program's own
// modules (and the layer's table, consulted after them); the class keys of
// the settings store are data and never make code load, so outside
// components answer "not registered" as on a machine without them.
#include <atomic>
#include <mutex>
#include <vector>

#include "base/kl_widechar.h"
#include "platform/com/com_shell_link.h"
#include "platform/com/internal/apartment.h"
#include "platform/com/internal/shell_link_class.h"
#include "platform/com/ole_api.h"
#include "platform/system/win_file.h"
#include "platform/system/win_module.h"

namespace {

using plat::ComClassEntry;

// The layer's own classes.
constexpr ComClassEntry kLayerClasses[] = {
    {CLSID_NULL, nullptr, nullptr},
    {CLSID_ShellLink, nullptr, plat::com_detail::CreateShellLink},
};

struct ModuleClasses {
  HMODULE module;
  std::span<const ComClassEntry> list;
};

struct RegisteredObject {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;  // one reference held
  DWORD context;
};

struct Registry {
  std::mutex mutex;
  std::vector<ModuleClasses> modules;
  std::vector<RegisteredObject> objects;
  DWORD next_cookie = 1;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives until exit, used by detach hooks
  return *registry;
}

void DropModule(HMODULE module) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::erase_if(r.modules, [module](const ModuleClasses& m) { return m.module == module; });
}

// The entries a lookup matches, copied in the registry's order (modules,
// then the layer's own table).
template <typename Match>
std::vector<ComClassEntry> Candidates(Match match) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<ComClassEntry> found;
  for (const ModuleClasses& m : r.modules)
    for (const ComClassEntry& e : m.list)
      if (e.create && match(e)) found.push_back(e);
  for (const ComClassEntry& e : kLayerClasses)
    if (e.create && match(e)) found.push_back(e);
  return found;
}

// The first candidate whose class is available. Availability is asked with
// the lock released: it may start an engine that itself looks classes up.
bool FirstAvailable(const std::vector<ComClassEntry>& found, ComClassEntry* out) {
  for (const ComClassEntry& e : found)
    if (!e.available || e.available()) {
      *out = e;
      return true;
    }
  return false;
}

// The entry of a class, copied; false when no module or layer table has it.
bool FindClass(REFCLSID clsid, ComClassEntry* out) {
  return FirstAvailable(
      Candidates([&clsid](const ComClassEntry& e) { return IsEqualCLSID(e.clsid, clsid); }), out);
}

bool FindProgId(LPCOLESTR prog_id, ComClassEntry* out) {
  return FirstAvailable(Candidates([prog_id](const ComClassEntry& e) {
                          return e.prog_id && KL_WideStrICmp(e.prog_id, prog_id) == 0;
                        }),
                        out);
}

std::atomic<LONG> g_server_locks{0};

// The class factory of one entry. It calls into the module, so like any
// object of a module it must not outlive the module.
class EntryFactory final : public plat::ComObject<IClassFactory> {
 public:
  explicit EntryFactory(const ComClassEntry& entry) : entry_(entry) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // The object is made through IUnknown and then asked for riid, so an
    // object lacking it is released here whatever the module's function does.
    void* raw = nullptr;
    const HRESULT hr = entry_.create(IID_IUnknown, &raw);
    if (FAILED(hr)) return hr;
    if (!raw) return E_UNEXPECTED;
    auto* object = static_cast<IUnknown*>(raw);
    const HRESULT qi = object->QueryInterface(riid, out);
    object->Release();
    if (FAILED(qi)) *out = nullptr;
    return qi;
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ++g_server_locks;
    else if (g_server_locks > 0)
      --g_server_locks;
    return S_OK;
  }

 private:
  ~EntryFactory() = default;

  ComClassEntry entry_;
};

}  // namespace

namespace plat {

void RegisterComClasses(HMODULE module, std::span<const ComClassEntry> list) {
  static std::once_flag hook_once;
  std::call_once(hook_once, [] { AddModuleDetachHook(DropModule); });
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const ModuleClasses& m : r.modules)
    if (m.module == module && m.list.data() == list.data() && m.list.size() == list.size()) return;
  r.modules.push_back({module, list});
}

}  // namespace plat

extern "C" {

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID server_info, REFIID riid,
                         LPVOID* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (server_info) return E_INVALIDARG;
  plat::ComPtr<IUnknown> registered;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const RegisteredObject& o : r.objects)
      if (IsEqualCLSID(o.clsid, clsid) && (o.context & context)) {
        registered = plat::ComPtr<IUnknown>(o.object);
        break;
      }
  }
  if (registered) return registered->QueryInterface(riid, out);
  ComClassEntry entry;
  if (!(context & CLSCTX_INPROC_SERVER) || !FindClass(clsid, &entry)) return REGDB_E_CLASSNOTREG;
  plat::ComPtr<IClassFactory> factory;
  factory.Attach(new EntryFactory(entry));
  return factory->QueryInterface(riid, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!plat::com_internal::IsComInitialized()) return CO_E_NOTINITIALIZED;
  plat::ComPtr<IClassFactory> factory;
  const HRESULT hr =
      CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.PutVoid());
  if (FAILED(hr)) return hr;
  const HRESULT made = factory->CreateInstance(outer, riid, out);
  if (FAILED(made)) *out = nullptr;
  return made;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN object, DWORD context, DWORD,
                              LPDWORD cookie) {
  if (!object || !cookie) return E_INVALIDARG;
  object->AddRef();
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const DWORD id = r.next_cookie++;
  if (r.next_cookie == 0) r.next_cookie = 1;
  r.objects.push_back({id, clsid, object, context});
  *cookie = id;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* object = nullptr;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto it = r.objects.begin(); it != r.objects.end(); ++it)
      if (it->cookie == cookie) {
        object = it->object;
        r.objects.erase(it);
        break;
      }
  }
  if (!object) return CO_E_OBJNOTREG;
  // Released outside the lock: the object's destructor may call back in.
  object->Release();
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR prog_id, LPCLSID clsid) {
  if (!prog_id || !clsid) return E_INVALIDARG;
  ComClassEntry entry;
  if (!FindProgId(prog_id, &entry)) return CO_E_CLASSSTRING;
  *clsid = entry.clsid;
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* prog_id) {
  if (!prog_id) return E_INVALIDARG;
  *prog_id = nullptr;
  ComClassEntry entry;
  if (!FindClass(clsid, &entry) || !entry.prog_id) return REGDB_E_CLASSNOTREG;
  const size_t n = static_cast<size_t>(KL_WideStrLen(entry.prog_id)) + 1;
  auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc(n * sizeof(OLECHAR)));
  if (!text) return E_OUTOFMEMORY;
  for (size_t i = 0; i < n; ++i) text[i] = entry.prog_id[i];
  *prog_id = text;
  return S_OK;
}

}  // extern "C"
