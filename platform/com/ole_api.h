// Apartments, the in-process class registry, identifier text and memory
// streams. There is no marshalling and no out-of-process server: objects
// are called directly from whatever thread holds the pointer, and classes
// come only from the program's own modules.
#ifndef PLATFORM_COM_OLE_API_H_
#define PLATFORM_COM_OLE_API_H_

#include <span>

#include "platform/com/com_base.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
inline constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

extern "C" {

// Apartments, counted per thread. The first initialisation answers S_OK,
// later ones S_FALSE with the same model and RPC_E_CHANGED_MODE with the
// other (nothing counted). Each uninitialisation undoes one; extra ones are
// ignored. `reserved` is ignored.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();
// A single-threaded apartment with a count of its own; `reserved` must be
// null (else E_INVALIDARG); on a multithreaded thread RPC_E_CHANGED_MODE.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();

// Class objects: an object registered with CoRegisterClassObject whose
// context meets the one asked, else a factory over a class of a module's
// list; nothing found: REGDB_E_CLASSNOTREG. `server_info` must be null.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID server_info, REFIID riid,
                         LPVOID* out);
// CO_E_NOTINITIALIZED on a thread that did not initialise; the factory's
// answer otherwise (E_NOINTERFACE when the object lacks riid, the object
// then released). *out is null after every failure.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* out);
// AddRef's the object until CoRevokeClassObject(cookie) releases it.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN object, DWORD context, DWORD flags,
                              LPDWORD cookie);
HRESULT CoRevokeClassObject(DWORD cookie);  // unknown cookie: CO_E_OBJNOTREG

// Identifier text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
// The registered ProgIDs, compared without case; else CO_E_CLASSSTRING.
HRESULT CLSIDFromProgID(LPCOLESTR prog_id, LPCLSID clsid);
// An owned string (release with CoTaskMemFree); REGDB_E_CLASSNOTREG for a
// class without a ProgID.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* prog_id);
// Braced text or a registered ProgID; else CO_E_CLASSSTRING.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// Braced text only; else E_INVALIDARG.
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
// Upper-case braced text: 39 with the terminator, 0 when `size` is shorter.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
// Owned strings; release with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

// A stream over a global memory block: `block` (fixed or moveable; its
// GlobalSize is the initial size) or, when null, a new moveable block of
// size 0. With delete_on_release the block is freed with the last stream
// over it (clones included); otherwise it stays the caller's. Writes grow
// the block geometrically with GlobalReAlloc, so its handle may change:
// GetHGlobalFromStream answers the current one.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL delete_on_release, LPSTREAM* stream);
// E_INVALIDARG for a stream that is not one of these.
HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block);

}  // extern "C"

namespace plat {

// True while the calling thread has OleInitialize in effect.
bool IsOleInitialized();

// One class of a module: its id, its ProgID (or null) and the function that
// makes an object and answers its interface riid through *out. `available`,
// when set, is asked at every lookup (outside the registry's lock): while it
// answers false the class is not registered, so a class whose engine is
// costly to start can be listed at start-up and its engine started only
// when a caller first looks the class up.
struct ComClassEntry {
  CLSID clsid;
  const OLECHAR* prog_id;
  HRESULT (*create)(REFIID riid, void** out);
  bool (*available)() = nullptr;
};

// Registers a module's classes: the program calls it in main, a shared
// library in its plat_module_main. Borrowed: the list must stay valid until
// the module unloads, when its entries go. A module may register several
// lists; registering one list again changes nothing.
void RegisterComClasses(HMODULE module, std::span<const ComClassEntry> list);

}  // namespace plat

#endif  // PLATFORM_COM_OLE_API_H_
