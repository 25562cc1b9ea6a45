// The kit's accessible windows. Bars and tab windows answer for themselves
// and for the items on them (toolbar buttons, tabs, caption buttons); an
// item's child id is the screen point it was found at, packed, and the
// item's answers come from one record that OnSetAccData fills for a child.
#ifndef PLATFORM_KIT_KIT_ACCESSIBLE_H_
#define PLATFORM_KIT_KIT_ACCESSIBLE_H_

#include <string>

#include "platform/framework/fw_control_bar.h"
#include "platform/framework/fw_wnd.h"

// What an item answers; location in screen coordinates.
struct KitAccData {
  std::u16string name;
  std::u16string value;
  std::u16string description;
  std::u16string default_action;
  std::u16string keyboard_shortcut;
  LONG role = 0;
  LONG state = 0;
  RECT location{0, 0, 0, 0};
};

// An item's child id: the screen point with y in the high 16 bits and x in
// the low 16, each as a signed 16-bit value.
constexpr LONG KitAccPackPoint(POINT screen) {
  return static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(screen.y)) << 16 |
                           static_cast<WORD>(screen.x));
}
constexpr POINT KitAccUnpackPoint(LONG child) {
  return POINT{static_cast<SHORT>(child & 0xFFFF), static_cast<SHORT>((child >> 16) & 0xFFFF)};
}

// The accessible answers of a kit window over Base (FwControlBar or FwWnd).
// Accessibility is on from construction. For the window itself (CHILDID_SELF)
// it answers its text, AccSelfRole(), the standard state and its window
// rectangle; for any other child the record after OnSetAccData(child), and
// E_INVALIDARG when OnSetAccData answers FALSE.
template <class Base>
class KitAccessible : public Base {
 public:
  KitAccessible() { this->EnableActiveAccessibility(); }

  // The record OnSetAccData fills.
  KitAccData m_accData;
  // Fills the record (cleared before each call) for child, a packed screen
  // point; FALSE when no item lies there. The base finds none.
  virtual BOOL OnSetAccData(LONG child);

  // The packed point when OnSetAccData finds an item there, else
  // CHILDID_SELF.
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  // The parent window's client object (S_FALSE and none without a parent).
  HRESULT get_accParent(IDispatch** parent) override;
  // E_NOTIMPL: the kit's items have no action of their own.
  HRESULT accDoDefaultAction(VARIANT child) override;

 protected:
  virtual LONG AccSelfRole() const { return ROLE_SYSTEM_TOOLBAR; }

 private:
  BOOL SetAccData(const VARIANT& child);
  HRESULT RecordText(VARIANT child, std::u16string KitAccData::*field, BSTR* out);
};

extern template class KitAccessible<FwControlBar>;
extern template class KitAccessible<FwWnd>;

#endif  // PLATFORM_KIT_KIT_ACCESSIBLE_H_
