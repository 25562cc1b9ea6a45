// The tab window to accessibility clients: its tabs as items found by
// screen point.
#include "platform/kit/kit_tab_wnd.h"

BOOL KitTabWnd::OnSetAccData(LONG child) {
  const int tab = AccHitTest(KitAccUnpackPoint(child));
  if (tab < 0) return FALSE;
  RECT screen{};
  if (!AccGetLocation(tab, screen)) return FALSE;
  GetTabLabel(tab, m_accData.name);
  m_accData.role = ROLE_SYSTEM_PAGETAB;
  m_accData.state = tab == GetActiveTab() ? STATE_SYSTEM_SELECTED : 0;
  m_accData.location = screen;
  return TRUE;
}

HRESULT KitTabWnd::accDoDefaultAction(VARIANT child) {
  if (!m_hWnd) return CO_E_OBJNOTCONNECTED;
  if (child.vt != VT_I4) return E_INVALIDARG;
  if (child.lVal == CHILDID_SELF) return E_NOTIMPL;
  const int tab = AccHitTest(KitAccUnpackPoint(child.lVal));
  if (tab < 0) return E_INVALIDARG;
  return AccDoDefaultAction(tab) ? S_OK : S_FALSE;
}
