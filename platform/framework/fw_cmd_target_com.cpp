// The object identity of command targets: reference counts, interface
// tables and the dispatch implementation.
#include "platform/com/oleauto_api.h"
#include "platform/framework/fw_cmd_target.h"

const FwInterfaceMap FwCmdTarget::kInterfaceMap{nullptr, {}};
const FwDispatchMap FwCmdTarget::kDispatchMap{nullptr, {}};

DWORD FwCmdTarget::ExternalAddRef() {
  return static_cast<DWORD>(__atomic_add_fetch(&m_dwRef, 1, __ATOMIC_ACQ_REL));
}

DWORD FwCmdTarget::ExternalRelease() {
  const LONG left = __atomic_sub_fetch(&m_dwRef, 1, __ATOMIC_ACQ_REL);
  if (left == 0) OnFinalRelease();
  return static_cast<DWORD>(left);
}

void FwCmdTarget::OnFinalRelease() { delete this; }

void* FwCmdTarget::GetInterface(REFIID iid) {
  if (IsEqualIID(iid, IID_IUnknown)) return GetControllingUnknown();
  if (automation_ && IsEqualIID(iid, IID_IDispatch)) return static_cast<IDispatch*>(&dispatch_);
  for (const FwInterfaceMap* map = GetInterfaceMap(); map; map = map->base) {
    for (const FwInterfaceEntry& e : map->entries) {
      if (!IsEqualIID(iid, *e.iid)) continue;
      if (e.get) return e.get(this);
      return automation_ ? static_cast<IDispatch*>(&dispatch_) : nullptr;
    }
  }
  return nullptr;
}

HRESULT FwCmdTarget::ExternalQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = GetInterface(iid);
  if (!*out) return E_NOINTERFACE;
  ExternalAddRef();
  return S_OK;
}

IDispatch* FwCmdTarget::GetIDispatch(BOOL add_ref) {
  if (!automation_) return nullptr;
  if (add_ref) ExternalAddRef();
  return &dispatch_;
}

HRESULT FwDispatchPart::QueryInterface(REFIID riid, void** out) {
  return owner_->ExternalQueryInterface(riid, out);
}
ULONG FwDispatchPart::AddRef() { return owner_->ExternalAddRef(); }
ULONG FwDispatchPart::Release() { return owner_->ExternalRelease(); }

HRESULT FwDispatchPart::GetTypeInfoCount(UINT* count) {
  return plat::DispatchGetTypeInfoCount(count);
}

HRESULT FwDispatchPart::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  return plat::DispatchGetTypeInfo(index, info);
}

// Each name is looked up in the derived class's table first.
HRESULT FwDispatchPart::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!owner_->IsAutomationEnabled()) return E_NOTIMPL;
  HRESULT hr = DISP_E_UNKNOWNNAME;
  for (const FwDispatchMap* map = owner_->GetDispatchMap(); map; map = map->base) {
    hr = plat::DispatchGetIDsOfNames(map->entries, riid, names, count, ids);
    if (hr != DISP_E_UNKNOWNNAME) return hr;
  }
  return hr;
}

HRESULT FwDispatchPart::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO*, UINT* arg_error) {
  if (!owner_->IsAutomationEnabled()) return E_NOTIMPL;
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  for (const FwDispatchMap* map = owner_->GetDispatchMap(); map; map = map->base) {
    hr = plat::DispatchInvoke(map->entries, owner_, id, riid, flags, params, result, arg_error);
    if (hr != DISP_E_MEMBERNOTFOUND) return hr;
  }
  return hr;
}
