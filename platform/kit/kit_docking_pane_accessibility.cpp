// The docking pane to accessibility clients: the pane's own hooks answer
// for the pane itself; its items, if any, go through the bar's record.
#include "platform/kit/kit_docking_pane.h"

namespace kit_pane_accessibility_detail {
bool PaneIsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
}  // namespace kit_pane_accessibility_detail

using kit_pane_accessibility_detail::PaneIsSelf;

HRESULT KitDockingPane::get_accName(VARIANT child, BSTR* name) {
  if (!PaneIsSelf(child)) return KitControlBar::get_accName(child, name);
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!m_hWnd) return CO_E_OBJNOTCONNECTED;
  std::u16string text;
  if (!OnAccGetName(text)) return S_FALSE;
  *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT KitDockingPane::get_accRole(VARIANT child, VARIANT* role) {
  if (!PaneIsSelf(child)) return KitControlBar::get_accRole(child, role);
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!m_hWnd) return CO_E_OBJNOTCONNECTED;
  role->vt = VT_I4;
  role->lVal = OnAccGetRole();
  return S_OK;
}

HRESULT KitDockingPane::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                    VARIANT child) {
  if (!PaneIsSelf(child)) return KitControlBar::accLocation(left, top, width, height, child);
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!m_hWnd) return CO_E_OBJNOTCONNECTED;
  RECT r{};
  if (!OnAccGetLocation(r)) return S_FALSE;
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

HRESULT KitDockingPane::accDoDefaultAction(VARIANT child) {
  if (!PaneIsSelf(child)) return KitControlBar::accDoDefaultAction(child);
  if (!m_hWnd) return CO_E_OBJNOTCONNECTED;
  return OnAccDoDefaultAction() ? S_OK : S_FALSE;
}
