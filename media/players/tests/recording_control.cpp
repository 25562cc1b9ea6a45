#include "media/players/tests/recording_control.h"

#include <algorithm>
#include <mutex>

#include "platform/system/utf8_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace recording_control {
namespace {

std::string Narrow(const std::u16string& text) { return plat::Utf16ToUtf8(text); }

std::string ArgText(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR:
      return v.bstrVal ? Narrow(std::u16string(v.bstrVal, SysStringLen(v.bstrVal))) : "";
    case VT_I2:
      return std::to_string(v.iVal);
    case VT_I4:
      return std::to_string(v.lVal);
    case VT_BOOL:
      return v.boolVal ? "true" : "false";
    default:
      return "vt" + std::to_string(v.vt);
  }
}

class Control final : public IDispatch,
                      public IConnectionPointContainer,
                      public IConnectionPoint,
                      public plat::IWindowedControl {
 public:
  Control() { ++Current().live; }

  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch))
      *out = static_cast<IDispatch*>(this);
    else if (IsEqualIID(riid, IID_IWindowedControl))
      *out = static_cast<plat::IWindowedControl*>(this);
    else if (IsEqualIID(riid, IID_IConnectionPointContainer) &&
             !IsEqualIID(Current().events, IID_NULL))
      *out = static_cast<IConnectionPointContainer*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = Current().type_info ? 1 : 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    const auto& members = Current().members;
    for (UINT i = 0; i < count; ++i) {
      auto it = std::find(members.begin(), members.end(), std::u16string(names[i]));
      if (it == members.end()) return DISP_E_UNKNOWNNAME;
      ids[i] = static_cast<DISPID>(it - members.begin()) + 1;
    }
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    Record& r = Current();
    if (id < 1 || id > static_cast<DISPID>(r.members.size())) return DISP_E_MEMBERNOTFOUND;
    const std::string name = Narrow(r.members[id - 1]);
    std::vector<std::string> args;
    for (UINT i = params ? params->cArgs : 0; i > 0; --i)
      args.push_back(ArgText(params->rgvarg[i - 1]));
    std::string call = (flags & DISPATCH_PROPERTYPUT) ? "put " + name : name;
    if (flags & DISPATCH_PROPERTYPUT) {
      call += "=" + (args.empty() ? std::string() : args[0]);
    } else if (!args.empty()) {
      call += "(";
      for (size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
      call += ")";
    }
    r.calls.push_back(call);
    if (name == "SetVolume" && !args.empty()) r.volume = static_cast<SHORT>(std::stoi(args[0]));
    if (result) {
      VariantInit(result);
      if (name == "GetVolume") *result = plat::Variant::I2(r.volume).Detach();
      if (name == "CurrentFrame") *result = plat::Variant::I4(r.frame).Detach();
    }
    return S_OK;
  }

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** out) override {
    *out = nullptr;
    if (!IsEqualIID(riid, Current().events)) return CONNECT_E_NOCONNECTION;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetConnectionInterface(IID* iid) override {
    *iid = Current().events;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    IDispatch* d = nullptr;
    if (FAILED(sink->QueryInterface(Current().events, reinterpret_cast<void**>(&d))))
      return CONNECT_E_CANNOTCONNECT;
    Current().calls.push_back("advise");
    Current().sink = d;  // held until Unadvise, as a connection point does
    *cookie = 7;
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    if (cookie != 7) return CONNECT_E_NOCONNECTION;
    Current().calls.push_back("unadvise");
    if (IDispatch* d = Current().sink) d->Release();
    Current().sink = nullptr;
    return S_OK;
  }
  HRESULT EnumConnections(IEnumConnections** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }

  HRESULT CreateControlWindow(HWND parent, DWORD style, const RECT& rect, UINT id,
                              HWND* window) override {
    static std::once_flag once;
    std::call_once(once, [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = u"RecordingControl";
      RegisterClassW(&wc);
    });
    *window = CreateWindowExW(0, u"RecordingControl", nullptr, style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    Current().window = *window;
    return *window ? S_OK : E_FAIL;
  }

 private:
  ~Control() { --Current().live; }
  ULONG refs_ = 1;
};

}  // namespace

Record& Current() {
  static Record record;
  return record;
}

HRESULT Create(REFIID riid, void** out) {
  auto* control = new Control();
  const HRESULT hr = control->QueryInterface(riid, out);
  control->Release();
  return hr;
}

HRESULT Fire(DISPID id, std::initializer_list<plat::Variant> args) {
  IDispatch* sink = Current().sink;
  if (!sink) return E_FAIL;
  std::vector<VARIANT> reversed;
  for (auto it = std::rbegin(args); it != std::rend(args); ++it) reversed.push_back(*it->Get());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

}  // namespace recording_control
