// Calls by name and dispatch id over a member table, both the object's side
// (GetIDsOfNames, Invoke) and the caller's.
#include <vector>

#include "base/kl_widechar.h"
#include "platform/com/oleauto_api.h"

namespace plat {
namespace {

bool Accepts(const DispatchMember& m, WORD flags) {
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
    return m.kind == DispatchKind::kPropertyPut;
  if (m.kind == DispatchKind::kMethod) return (flags & DISPATCH_METHOD) != 0;
  if (m.kind == DispatchKind::kPropertyGet) return (flags & DISPATCH_PROPERTYGET) != 0;
  return false;
}

// Frees the converted arguments of one call.
struct Arguments {
  std::vector<VARIANT> values;
  ~Arguments() {
    for (VARIANT& v : values) VariantClear(&v);
  }
};

}  // namespace

HRESULT DispatchGetIDsOfNames(DispatchTable table, REFIID riid, LPOLESTR* names, UINT count,
                              DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (!names || !ids) return E_INVALIDARG;
  HRESULT hr = S_OK;
  ids[0] = DISPID_UNKNOWN;
  if (names[0]) {
    for (const DispatchMember& m : table) {
      if (KL_WideStrICmp(m.name, names[0]) == 0) {
        ids[0] = m.id;
        break;
      }
    }
  }
  if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  // No member has named parameters.
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchInvoke(DispatchTable table, void* object, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, UINT* arg_error) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!params) return E_INVALIDARG;
  const DispatchMember* member = nullptr;
  bool id_known = false;
  // A method is preferred over a get of the same id when both are asked.
  for (const DispatchMember& m : table) {
    if (m.id != id) continue;
    id_known = true;
    if (!Accepts(m, flags)) continue;
    if (!member || m.kind == DispatchKind::kMethod) member = &m;
  }
  if (!id_known || !member) return DISP_E_MEMBERNOTFOUND;
  if (params->cArgs && !params->rgvarg) return E_INVALIDARG;
  if (params->cNamedArgs && !params->rgdispidNamedArgs) return E_INVALIDARG;
  if (member->kind == DispatchKind::kPropertyPut) {
    if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
      return params->cNamedArgs == 0 ? DISP_E_PARAMNOTFOUND : DISP_E_NONAMEDARGS;
  } else if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (params->cArgs != member->param_count) return DISP_E_BADPARAMCOUNT;
  const UINT n = params->cArgs;
  Arguments args;
  args.values.resize(n);
  for (VARIANT& v : args.values) VariantInit(&v);
  for (UINT k = 0; k < n; ++k) {
    // The arguments come last first; a put's value (named) is rgvarg[0],
    // which is also the last parameter.
    const UINT index = n - 1 - k;
    VARIANT* arg = &params->rgvarg[index];
    const VARTYPE want = member->params[k];
    HRESULT hr;
    if (want == VT_VARIANT) {
      hr = VariantCopy(&args.values[k], arg);
    } else if (want & VT_BYREF) {
      hr = arg->vt == want && arg->byref ? VariantCopy(&args.values[k], arg) : DISP_E_TYPEMISMATCH;
    } else {
      hr = VariantChangeType(&args.values[k], arg, 0, want);
    }
    if (FAILED(hr)) {
      if (arg_error) *arg_error = index;
      return DISP_E_TYPEMISMATCH;
    }
  }
  Variant out;
  const HRESULT hr = member->call(object, args.values.data(), out.Put());
  // The result is an out value: written, never read or cleared.
  if (SUCCEEDED(hr) && result) *result = out.Detach();
  return hr;
}

HRESULT GetDispatchId(IDispatch* dispatch, const OLECHAR* name, DISPID* id) {
  if (!dispatch || !name || !id) return E_INVALIDARG;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  return dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, id);
}

HRESULT InvokeHelper(IDispatch* dispatch, DISPID id, WORD flags, std::span<const VARIANT> args,
                     VARTYPE result_type, VARIANT* result) {
  if (!dispatch) return E_INVALIDARG;
  // Shallow copies in reverse order: the caller keeps owning the values.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                       static_cast<UINT>(reversed.size()), 0};
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  Variant value;
  EXCEPINFO exception = {};
  UINT arg_error = 0;
  HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, value.Put(),
                                &exception, &arg_error);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(hr) || !result || result_type == VT_EMPTY) return hr;
  if (result_type == VT_VARIANT) {
    *result = value.Detach();
    return hr;
  }
  const HRESULT converted = VariantChangeType(value.Get(), value.Get(), 0, result_type);
  if (FAILED(converted)) return converted;
  *result = value.Detach();
  return hr;
}

HRESULT InvokeHelper(IDispatch* dispatch, DISPID id, WORD flags,
                     std::initializer_list<Variant> args, VARTYPE result_type, VARIANT* result) {
  std::vector<VARIANT> plain;
  plain.reserve(args.size());
  for (const Variant& v : args) plain.push_back(*v);
  return InvokeHelper(dispatch, id, flags, std::span<const VARIANT>(plain), result_type, result);
}

HRESULT ConnectionAdvise(IUnknown* source, REFIID iid, IUnknown* sink, DWORD* cookie) {
  if (!source || !sink || !cookie) return E_INVALIDARG;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  if (FAILED(hr)) return hr;
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(iid, point.Put());
  if (FAILED(hr)) return hr;
  return point->Advise(sink, cookie);
}

HRESULT ConnectionUnadvise(IUnknown* source, REFIID iid, DWORD cookie) {
  if (!source) return E_INVALIDARG;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  if (FAILED(hr)) return hr;
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(iid, point.Put());
  if (FAILED(hr)) return hr;
  return point->Unadvise(cookie);
}

}  // namespace plat
