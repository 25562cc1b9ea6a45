#include "platform/com/oleacc_api.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/system/handle_table.h"
#include "platform/win/win.h"

namespace plat {
namespace oleacc_detail {

// The reference a cookie keeps until it is redeemed or swept.
class AccessibleCookie : public HandleObject {
 public:
  explicit AccessibleCookie(IUnknown* object) : object_(object) { object_->AddRef(); }
  ~AccessibleCookie() override { object_->Release(); }
  IUnknown* object() const { return object_; }

 private:
  IUnknown* object_;
};

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

void SetI4(VARIANT* v, LONG value) {
  VariantInit(v);
  v->vt = VT_I4;
  v->lVal = value;
}

// The visible child windows in z-order, topmost first.
std::vector<HWND> VisibleChildren(HWND window) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsWindowVisible(c)) children.push_back(c);
  }
  return children;
}

// The standard object of a window (client_ false) or of its client area.
// It holds the handle only, so a destroyed window disconnects it.
class StdAccessible : public ComObject<IAccessible, IDispatch> {
 public:
  StdAccessible(HWND window, bool client) : window_(window), client_(client) {}

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (client_) return Make(window_, false, parent);
    HWND up = (GetWindowLongW(window_, GWL_STYLE) & WS_CHILD) ? GetParent(window_) : nullptr;
    if (!up) return S_FALSE;
    return Make(up, true, parent);
  }
  HRESULT get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    *count = client_ ? static_cast<LONG>(VisibleChildren(window_).size()) : 1;
    return S_OK;
  }
  HRESULT get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
    if (!client_) return child.lVal == 1 ? Make(window_, true, out) : E_INVALIDARG;
    const std::vector<HWND> children = VisibleChildren(window_);
    if (static_cast<size_t>(child.lVal) > children.size()) return E_INVALIDARG;
    return Make(children[child.lVal - 1], false, out);
  }
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (const HRESULT hr = CheckSelf(child); hr != S_OK) return hr;
    const int length = GetWindowTextLengthW(window_);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(window_, text.data(), length + 1);
    *name = SysAllocStringLen(text.data(), static_cast<UINT>(got > 0 ? got : 0));
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT get_accValue(VARIANT, BSTR* value) override { return Unanswered(value); }
  HRESULT get_accDescription(VARIANT, BSTR* text) override { return Unanswered(text); }
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    if (const HRESULT hr = CheckSelf(child); hr != S_OK) return hr;
    SetI4(role, client_ ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_WINDOW);
    return S_OK;
  }
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (const HRESULT hr = CheckSelf(child); hr != S_OK) return hr;
    LONG bits = STATE_SYSTEM_FOCUSABLE;
    if (!IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window_)) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == window_) bits |= STATE_SYSTEM_FOCUSED;
    SetI4(state, bits);
    return S_OK;
  }
  HRESULT get_accHelp(VARIANT, BSTR* help) override { return Unanswered(help); }
  HRESULT get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (topic) *topic = 0;
    return Unanswered(file);
  }
  HRESULT get_accKeyboardShortcut(VARIANT, BSTR* text) override { return Unanswered(text); }
  HRESULT get_accFocus(VARIANT* child) override { return Unanswered(child); }
  HRESULT get_accSelection(VARIANT* children) override { return Unanswered(children); }
  HRESULT get_accDefaultAction(VARIANT, BSTR* action) override { return Unanswered(action); }
  HRESULT accSelect(LONG, VARIANT) override { return Connected(E_NOTIMPL); }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    if (const HRESULT hr = CheckSelf(child); hr != S_OK) return hr;
    const RECT r = ScreenRect();
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT accNavigate(LONG, VARIANT, VARIANT* end) override { return Unanswered(end); }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (!client_) return E_NOTIMPL;
    const POINT point{x, y};
    const RECT area = ScreenRect();
    if (!PtInRect(&area, point)) return S_FALSE;
    for (HWND c : VisibleChildren(window_)) {
      RECT r;
      GetWindowRect(c, &r);
      if (!PtInRect(&r, point)) continue;
      IDispatch* object = nullptr;
      const HRESULT hr = Make(c, false, &object);
      if (FAILED(hr)) return hr;
      child->vt = VT_DISPATCH;
      child->pdispVal = object;
      return S_OK;
    }
    SetI4(child, CHILDID_SELF);
    return S_OK;
  }
  HRESULT accDoDefaultAction(VARIANT) override { return Connected(E_NOTIMPL); }
  HRESULT put_accName(VARIANT, BSTR) override { return Connected(E_NOTIMPL); }
  HRESULT put_accValue(VARIANT, BSTR) override { return Connected(E_NOTIMPL); }

  static HRESULT Make(HWND window, bool client, IDispatch** out) {
    *out = new StdAccessible(window, client);
    return S_OK;
  }

 private:
  HRESULT Connected(HRESULT answer) const {
    return IsWindow(window_) ? answer : CO_E_OBJNOTCONNECTED;
  }
  HRESULT CheckSelf(const VARIANT& child) const {
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    return IsSelf(child) ? S_OK : E_INVALIDARG;
  }
  // A plain window's standard objects answer role, name, state, location,
  // parent, children and hit tests; every other query is E_NOTIMPL, which is
  // what clients expect of a window with no accessibility of its own.
  HRESULT Unanswered(BSTR* out) const {
    if (out) *out = nullptr;
    return Connected(E_NOTIMPL);
  }
  HRESULT Unanswered(VARIANT* out) const {
    if (out) VariantInit(out);
    return Connected(E_NOTIMPL);
  }
  RECT ScreenRect() const {
    RECT r{};
    if (!client_) {
      GetWindowRect(window_, &r);
      return r;
    }
    GetClientRect(window_, &r);
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  HWND window_;
  bool client_;
};

}  // namespace oleacc_detail

size_t ReleaseAccessibleCookies() {
  const std::vector<uintptr_t> cookies = LiveHandlesOfKind(HandleKind::kAccessibleCookie);
  for (uintptr_t cookie : cookies) ReleaseHandle(cookie, HandleKind::kAccessibleCookie);
  return cookies.size();
}

}  // namespace plat

using plat::oleacc_detail::AccessibleCookie;
using plat::oleacc_detail::StdAccessible;

LRESULT LresultFromObject(REFIID, WPARAM, LPUNKNOWN object) {
  if (!object) return static_cast<LRESULT>(E_INVALIDARG);
  const uintptr_t cookie = plat::AllocateHandle(plat::HandleKind::kAccessibleCookie,
                                                std::make_shared<AccessibleCookie>(object));
  return cookie ? static_cast<LRESULT>(cookie) : static_cast<LRESULT>(E_OUTOFMEMORY);
}

HRESULT ObjectFromLresult(LRESULT result, REFIID riid, WPARAM, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (result <= 0) return E_INVALIDARG;
  // Taken out of the table first, so the cookie is spent whatever follows;
  // the kept reference goes with `kept` at the end of this call.
  const std::shared_ptr<plat::HandleObject> kept =
      plat::ReleaseHandle(static_cast<uintptr_t>(result), plat::HandleKind::kAccessibleCookie);
  if (!kept) return E_INVALIDARG;
  return static_cast<AccessibleCookie*>(kept.get())->object()->QueryInterface(riid, out);
}

HRESULT AccessibleObjectFromWindow(HWND window, DWORD object_id, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsWindow(window)) return E_FAIL;
  const LONG id = static_cast<LONG>(object_id);
  const LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(id));
  if (answer > 0) return ObjectFromLresult(answer, riid, 0, out);
  if (answer == 0 && (id == OBJID_WINDOW || id == OBJID_CLIENT)) {
    return CreateStdAccessibleObject(window, id, riid, out);
  }
  return E_FAIL;
}

HRESULT CreateStdAccessibleObject(HWND window, LONG object_id, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (object_id != OBJID_WINDOW && object_id != OBJID_CLIENT) return E_INVALIDARG;
  if (!IsWindow(window)) return E_FAIL;
  plat::ComPtr<IDispatch> object;
  object.Attach(new StdAccessible(window, object_id == OBJID_CLIENT));
  return object->QueryInterface(riid, out);
}
