// Apartment counters per thread. The model only decides the answers of the
// initialisation calls and whether a thread may create objects; calls are
// never marshalled.
#include "platform/com/internal/apartment.h"
#include "platform/com/ole_api.h"

namespace {

enum class Model { kNone, kSingle, kMulti };

struct Apartment {
  Model model = Model::kNone;
  int com_count = 0;
  int ole_count = 0;
};

// Plain values: a thread that ends initialised leaves nothing behind.
thread_local Apartment tls_apartment;

}  // namespace

namespace plat::com_internal {

bool IsComInitialized() { return tls_apartment.com_count > 0; }

}  // namespace plat::com_internal

extern "C" {

HRESULT CoInitializeEx(LPVOID, DWORD flags) {
  Apartment& a = tls_apartment;
  const Model model = (flags & COINIT_APARTMENTTHREADED) ? Model::kSingle : Model::kMulti;
  if (a.com_count == 0) {
    a.model = model;
    a.com_count = 1;
    return S_OK;
  }
  if (a.model != model) return RPC_E_CHANGED_MODE;
  ++a.com_count;
  return S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  Apartment& a = tls_apartment;
  if (a.com_count == 0) return;
  if (--a.com_count == 0) a.model = Model::kNone;
}

HRESULT OleInitialize(LPVOID reserved) {
  if (reserved) return E_INVALIDARG;
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) return hr;
  return ++tls_apartment.ole_count == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  Apartment& a = tls_apartment;
  if (a.ole_count == 0) return;
  --a.ole_count;
  CoUninitialize();
}

}  // extern "C"

namespace plat {

bool IsOleInitialized() { return tls_apartment.ole_count > 0; }

}  // namespace plat
