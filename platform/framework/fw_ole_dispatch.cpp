#include "platform/framework/fw_ole_dispatch.h"

#include "platform/com/ole_api.h"

BOOL FwConnectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL add_ref, DWORD* cookie) {
  if (!source || !sink || !cookie) return FALSE;
  if (FAILED(plat::ConnectionAdvise(source, iid, sink, cookie))) return FALSE;
  if (!add_ref) sink->Release();
  return TRUE;
}

BOOL FwConnectionUnadvise(IUnknown* source, REFIID iid, IUnknown* sink, BOOL add_ref,
                          DWORD cookie) {
  if (!source || !sink) return FALSE;
  // The source releases the sink's reference on Unadvise: lend it one.
  if (!add_ref) sink->AddRef();
  if (FAILED(plat::ConnectionUnadvise(source, iid, cookie))) {
    if (!add_ref) sink->Release();  // nothing was released: take the loan back
    return FALSE;
  }
  return TRUE;
}

BOOL FwOleDispatchDriver::CreateDispatch(REFCLSID clsid) {
  ReleaseDispatch();
  IDispatch* dispatch = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                              reinterpret_cast<void**>(&dispatch)))) {
    return FALSE;
  }
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

BOOL FwOleDispatchDriver::CreateDispatch(LPCWSTR prog_id) {
  CLSID clsid{};
  if (!prog_id || FAILED(CLSIDFromString(prog_id, &clsid))) return FALSE;
  return CreateDispatch(clsid);
}

void FwOleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL auto_release) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = auto_release;
}

IDispatch* FwOleDispatchDriver::DetachDispatch() {
  IDispatch* dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void FwOleDispatchDriver::ReleaseDispatch() {
  IDispatch* dispatch = DetachDispatch();
  if (dispatch && m_bAutoRelease) dispatch->Release();
}

HRESULT FwOleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE result_type,
                                          VARIANT* result,
                                          std::initializer_list<plat::Variant> args) {
  if (!m_lpDispatch) return E_POINTER;
  return plat::InvokeHelper(m_lpDispatch, id, flags, args, result_type, result);
}

HRESULT FwOleDispatchDriver::GetProperty(DISPID id, VARTYPE type, VARIANT* value) {
  return InvokeHelper(id, DISPATCH_PROPERTYGET, type, value);
}

HRESULT FwOleDispatchDriver::SetProperty(DISPID id, const plat::Variant& value) {
  return InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {value});
}
