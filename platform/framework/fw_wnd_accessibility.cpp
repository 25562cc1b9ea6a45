// FwWnd's accessible object and the bases of its accessibility virtuals.
#include <utility>

#include "platform/framework/fw_wnd.h"

namespace fw_accessibility_detail {

// The object clients hold: each call goes to the window's virtuals until
// the window is destroyed, then every call answers CO_E_OBJNOTCONNECTED.
class WindowAccessible final : public plat::ComObject<IAccessible, IDispatch> {
 public:
  explicit WindowAccessible(FwWnd* window) : window_(window) {}
  void Disconnect() { window_ = nullptr; }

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

  HRESULT get_accParent(IDispatch** parent) override { return Call(&FwWnd::get_accParent, parent); }
  HRESULT get_accChildCount(LONG* count) override { return Call(&FwWnd::get_accChildCount, count); }
  HRESULT get_accChild(VARIANT child, IDispatch** out) override {
    return Call(&FwWnd::get_accChild, child, out);
  }
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    return Call(&FwWnd::get_accName, child, name);
  }
  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    return Call(&FwWnd::get_accValue, child, value);
  }
  HRESULT get_accDescription(VARIANT child, BSTR* text) override {
    return Call(&FwWnd::get_accDescription, child, text);
  }
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    return Call(&FwWnd::get_accRole, child, role);
  }
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    return Call(&FwWnd::get_accState, child, state);
  }
  HRESULT get_accHelp(VARIANT child, BSTR* help) override {
    return Call(&FwWnd::get_accHelp, child, help);
  }
  HRESULT get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return Call(&FwWnd::get_accHelpTopic, file, child, topic);
  }
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return Call(&FwWnd::get_accKeyboardShortcut, child, text);
  }
  HRESULT get_accFocus(VARIANT* child) override { return Call(&FwWnd::get_accFocus, child); }
  HRESULT get_accSelection(VARIANT* children) override {
    return Call(&FwWnd::get_accSelection, children);
  }
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Call(&FwWnd::get_accDefaultAction, child, action);
  }
  HRESULT accSelect(LONG flags, VARIANT child) override {
    return Call(&FwWnd::accSelect, flags, child);
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return Call(&FwWnd::accLocation, left, top, width, height, child);
  }
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return Call(&FwWnd::accNavigate, direction, start, end);
  }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    return Call(&FwWnd::accHitTest, x, y, child);
  }
  HRESULT accDoDefaultAction(VARIANT child) override {
    return Call(&FwWnd::accDoDefaultAction, child);
  }
  HRESULT put_accName(VARIANT child, BSTR name) override {
    return Call(&FwWnd::put_accName, child, name);
  }
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    return Call(&FwWnd::put_accValue, child, value);
  }

 private:
  template <typename... Params, typename... Args>
  HRESULT Call(HRESULT (FwWnd::*member)(Params...), Args&&... args) {
    if (!window_) return CO_E_OBJNOTCONNECTED;
    return (window_->*member)(std::forward<Args>(args)...);
  }

  FwWnd* window_;
};

}  // namespace fw_accessibility_detail

using fw_accessibility_detail::WindowAccessible;

LRESULT FwWnd::AnswerGetObject(DWORD flags, LONG object_id) {
  if (!accessibility_enabled_ || object_id != OBJID_CLIENT || !m_hWnd) return Default();
  if (!accessible_) accessible_.Attach(new WindowAccessible(this));
  return LresultFromObject(IID_IAccessible, flags, accessible_.Get());
}

void FwWnd::DisconnectAccessibility() {
  if (accessible_) static_cast<WindowAccessible*>(accessible_.Get())->Disconnect();
  accessible_.Reset();
  standard_client_.Reset();
}

IAccessible* FwWnd::StandardClientObject() {
  if (!standard_client_ && m_hWnd) {
    CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, IID_IAccessible, standard_client_.PutVoid());
  }
  return standard_client_.Get();
}
