#include "platform/kit/kit_accessible.h"

namespace kit_accessible_detail {

VARIANT Packed(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT AnswerText(const std::u16string& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace kit_accessible_detail

using kit_accessible_detail::AnswerText;
using kit_accessible_detail::IsSelf;
using kit_accessible_detail::Packed;

template <class Base>
BOOL KitAccessible<Base>::OnSetAccData(LONG) {
  return FALSE;
}

template <class Base>
BOOL KitAccessible<Base>::SetAccData(const VARIANT& child) {
  m_accData = KitAccData();
  return child.vt == VT_I4 && OnSetAccData(child.lVal);
}

template <class Base>
HRESULT KitAccessible<Base>::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  if (!this->m_hWnd) return CO_E_OBJNOTCONNECTED;
  const LONG packed = KitAccPackPoint(POINT{x, y});
  child->vt = VT_I4;
  child->lVal = SetAccData(Packed(packed)) ? packed : CHILDID_SELF;
  return S_OK;
}

template <class Base>
HRESULT KitAccessible<Base>::RecordText(VARIANT child, std::u16string KitAccData::*field,
                                        BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!SetAccData(child)) return E_INVALIDARG;
  return AnswerText(m_accData.*field, out);
}

template <class Base>
HRESULT KitAccessible<Base>::get_accName(VARIANT child, BSTR* name) {
  if (!IsSelf(child)) return RecordText(child, &KitAccData::name, name);
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!this->m_hWnd) return CO_E_OBJNOTCONNECTED;
  std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(this->m_hWnd)) + 1, u'\0');
  const int n = ::GetWindowTextW(this->m_hWnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return AnswerText(text, name);
}

template <class Base>
HRESULT KitAccessible<Base>::get_accValue(VARIANT child, BSTR* value) {
  if (IsSelf(child)) return Base::get_accValue(child, value);
  return RecordText(child, &KitAccData::value, value);
}

template <class Base>
HRESULT KitAccessible<Base>::get_accDescription(VARIANT child, BSTR* description) {
  if (IsSelf(child)) return Base::get_accDescription(child, description);
  return RecordText(child, &KitAccData::description, description);
}

template <class Base>
HRESULT KitAccessible<Base>::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (IsSelf(child)) return Base::get_accDefaultAction(child, action);
  return RecordText(child, &KitAccData::default_action, action);
}

template <class Base>
HRESULT KitAccessible<Base>::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (IsSelf(child)) return Base::get_accKeyboardShortcut(child, shortcut);
  return RecordText(child, &KitAccData::keyboard_shortcut, shortcut);
}

template <class Base>
HRESULT KitAccessible<Base>::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!this->m_hWnd) return CO_E_OBJNOTCONNECTED;
  if (!IsSelf(child) && !SetAccData(child)) return E_INVALIDARG;
  role->vt = VT_I4;
  role->lVal = IsSelf(child) ? AccSelfRole() : m_accData.role;
  return S_OK;
}

template <class Base>
HRESULT KitAccessible<Base>::get_accState(VARIANT child, VARIANT* state) {
  if (IsSelf(child)) return Base::get_accState(child, state);
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!SetAccData(child)) return E_INVALIDARG;
  state->vt = VT_I4;
  state->lVal = m_accData.state;
  return S_OK;
}

template <class Base>
HRESULT KitAccessible<Base>::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                         VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!this->m_hWnd) return CO_E_OBJNOTCONNECTED;
  RECT r{};
  if (IsSelf(child)) {
    ::GetWindowRect(this->m_hWnd, &r);
  } else if (SetAccData(child)) {
    r = m_accData.location;
  } else {
    return E_INVALIDARG;
  }
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

template <class Base>
HRESULT KitAccessible<Base>::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  if (!this->m_hWnd) return CO_E_OBJNOTCONNECTED;
  HWND up = ::GetParent(this->m_hWnd);
  if (!up) return S_FALSE;
  return AccessibleObjectFromWindow(up, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                    reinterpret_cast<void**>(parent));
}

template <class Base>
HRESULT KitAccessible<Base>::accDoDefaultAction(VARIANT) {
  return this->m_hWnd ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}

template class KitAccessible<FwControlBar>;
template class KitAccessible<FwWnd>;
