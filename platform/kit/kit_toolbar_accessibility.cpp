// Toolbar buttons to accessibility clients.
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"

BOOL KitToolbar::OnSetAccData(LONG child) {
  if (!m_hWnd) return FALSE;
  POINT point = KitAccUnpackPoint(child);
  ::ScreenToClient(m_hWnd, &point);
  const int index = HitTest(point);
  const KitToolbarButton* button = GetButton(index);
  if (!button || button->IsSeparator()) return FALSE;
  m_accData.name = GetButtonMenuText(*button);
  m_accData.role = ROLE_SYSTEM_PUSHBUTTON;
  m_accData.default_action = u"Press";
  m_accData.state = STATE_SYSTEM_FOCUSABLE;
  if (button->IsDisabled()) m_accData.state |= STATE_SYSTEM_UNAVAILABLE;
  if (button->IsChecked()) m_accData.state |= STATE_SYSTEM_CHECKED;
  m_accData.location = button->m_rect;
  MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&m_accData.location), 2);
  return TRUE;
}
