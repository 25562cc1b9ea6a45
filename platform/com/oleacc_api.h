// Accessible objects: the IAccessible interface, its roles, states and
// navigation values, and the plumbing that hands a window's object to a
// client. Everything answers in process on the calling thread; there is no
// marshalling and no bridge to a desktop screen reader, so a client is
// always code of this program (or a test).
#ifndef PLATFORM_COM_OLEACC_API_H_
#define PLATFORM_COM_OLEACC_API_H_

#include "platform/com/oleauto_api.h"
#include "platform/system/win_fwd.h"

inline constexpr IID IID_IAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The 21 operations follow IDispatch's four, 28 slots in all. The child is a
// VARIANT passed by value: VT_I4 with CHILDID_SELF for the object itself or
// a child id of the object's own numbering.
struct IAccessible : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child,
                                                     LONG* topic) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) = 0;
  virtual HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                                VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) = 0;
  virtual HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) = 0;
  virtual HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) = 0;
};
typedef IAccessible* LPACCESSIBLE;

inline constexpr LONG CHILDID_SELF = 0;

// Roles (get_accRole answers them as VT_I4).
inline constexpr LONG ROLE_SYSTEM_TITLEBAR = 1;
inline constexpr LONG ROLE_SYSTEM_MENUBAR = 2;
inline constexpr LONG ROLE_SYSTEM_SCROLLBAR = 3;
inline constexpr LONG ROLE_SYSTEM_GRIP = 4;
inline constexpr LONG ROLE_SYSTEM_SOUND = 5;
inline constexpr LONG ROLE_SYSTEM_CURSOR = 6;
inline constexpr LONG ROLE_SYSTEM_CARET = 7;
inline constexpr LONG ROLE_SYSTEM_ALERT = 8;
inline constexpr LONG ROLE_SYSTEM_WINDOW = 9;
inline constexpr LONG ROLE_SYSTEM_CLIENT = 10;
inline constexpr LONG ROLE_SYSTEM_MENUPOPUP = 11;
inline constexpr LONG ROLE_SYSTEM_MENUITEM = 12;
inline constexpr LONG ROLE_SYSTEM_TOOLTIP = 13;
inline constexpr LONG ROLE_SYSTEM_APPLICATION = 14;
inline constexpr LONG ROLE_SYSTEM_DOCUMENT = 15;
inline constexpr LONG ROLE_SYSTEM_PANE = 16;
inline constexpr LONG ROLE_SYSTEM_CHART = 17;
inline constexpr LONG ROLE_SYSTEM_DIALOG = 18;
inline constexpr LONG ROLE_SYSTEM_BORDER = 19;
inline constexpr LONG ROLE_SYSTEM_GROUPING = 20;
inline constexpr LONG ROLE_SYSTEM_SEPARATOR = 21;
inline constexpr LONG ROLE_SYSTEM_TOOLBAR = 22;
inline constexpr LONG ROLE_SYSTEM_STATUSBAR = 23;
inline constexpr LONG ROLE_SYSTEM_TABLE = 24;
inline constexpr LONG ROLE_SYSTEM_COLUMNHEADER = 25;
inline constexpr LONG ROLE_SYSTEM_ROWHEADER = 26;
inline constexpr LONG ROLE_SYSTEM_COLUMN = 27;
inline constexpr LONG ROLE_SYSTEM_ROW = 28;
inline constexpr LONG ROLE_SYSTEM_CELL = 29;
inline constexpr LONG ROLE_SYSTEM_LINK = 30;
inline constexpr LONG ROLE_SYSTEM_HELPBALLOON = 31;
inline constexpr LONG ROLE_SYSTEM_CHARACTER = 32;
inline constexpr LONG ROLE_SYSTEM_LIST = 33;
inline constexpr LONG ROLE_SYSTEM_LISTITEM = 34;
inline constexpr LONG ROLE_SYSTEM_OUTLINE = 35;
inline constexpr LONG ROLE_SYSTEM_OUTLINEITEM = 36;
inline constexpr LONG ROLE_SYSTEM_PAGETAB = 37;
inline constexpr LONG ROLE_SYSTEM_PROPERTYPAGE = 38;
inline constexpr LONG ROLE_SYSTEM_INDICATOR = 39;
inline constexpr LONG ROLE_SYSTEM_GRAPHIC = 40;
inline constexpr LONG ROLE_SYSTEM_STATICTEXT = 41;
inline constexpr LONG ROLE_SYSTEM_TEXT = 42;
inline constexpr LONG ROLE_SYSTEM_PUSHBUTTON = 43;
inline constexpr LONG ROLE_SYSTEM_CHECKBUTTON = 44;
inline constexpr LONG ROLE_SYSTEM_RADIOBUTTON = 45;
inline constexpr LONG ROLE_SYSTEM_COMBOBOX = 46;
inline constexpr LONG ROLE_SYSTEM_DROPLIST = 47;
inline constexpr LONG ROLE_SYSTEM_PROGRESSBAR = 48;
inline constexpr LONG ROLE_SYSTEM_DIAL = 49;
inline constexpr LONG ROLE_SYSTEM_HOTKEYFIELD = 50;
inline constexpr LONG ROLE_SYSTEM_SLIDER = 51;
inline constexpr LONG ROLE_SYSTEM_SPINBUTTON = 52;
inline constexpr LONG ROLE_SYSTEM_DIAGRAM = 53;
inline constexpr LONG ROLE_SYSTEM_ANIMATION = 54;
inline constexpr LONG ROLE_SYSTEM_EQUATION = 55;
inline constexpr LONG ROLE_SYSTEM_BUTTONDROPDOWN = 56;
inline constexpr LONG ROLE_SYSTEM_BUTTONMENU = 57;
inline constexpr LONG ROLE_SYSTEM_BUTTONDROPDOWNGRID = 58;
inline constexpr LONG ROLE_SYSTEM_WHITESPACE = 59;
inline constexpr LONG ROLE_SYSTEM_PAGETABLIST = 60;
inline constexpr LONG ROLE_SYSTEM_CLOCK = 61;
inline constexpr LONG ROLE_SYSTEM_SPLITBUTTON = 62;
inline constexpr LONG ROLE_SYSTEM_IPADDRESS = 63;
inline constexpr LONG ROLE_SYSTEM_OUTLINEBUTTON = 64;

// States (get_accState answers their union as VT_I4). UNAVAILABLE, PRESSED,
// INVISIBLE and OFFSCREEN are in the window constants, which the controls
// use without this header.
inline constexpr LONG STATE_SYSTEM_NORMAL = 0;
inline constexpr LONG STATE_SYSTEM_SELECTED = 0x2;
inline constexpr LONG STATE_SYSTEM_FOCUSED = 0x4;
inline constexpr LONG STATE_SYSTEM_CHECKED = 0x10;
inline constexpr LONG STATE_SYSTEM_MIXED = 0x20;
inline constexpr LONG STATE_SYSTEM_INDETERMINATE = STATE_SYSTEM_MIXED;
inline constexpr LONG STATE_SYSTEM_READONLY = 0x40;
inline constexpr LONG STATE_SYSTEM_HOTTRACKED = 0x80;
inline constexpr LONG STATE_SYSTEM_DEFAULT = 0x100;
inline constexpr LONG STATE_SYSTEM_EXPANDED = 0x200;
inline constexpr LONG STATE_SYSTEM_COLLAPSED = 0x400;
inline constexpr LONG STATE_SYSTEM_BUSY = 0x800;
inline constexpr LONG STATE_SYSTEM_FLOATING = 0x1000;
inline constexpr LONG STATE_SYSTEM_MARQUEED = 0x2000;
inline constexpr LONG STATE_SYSTEM_ANIMATED = 0x4000;
inline constexpr LONG STATE_SYSTEM_SIZEABLE = 0x20000;
inline constexpr LONG STATE_SYSTEM_MOVEABLE = 0x40000;
inline constexpr LONG STATE_SYSTEM_SELFVOICING = 0x80000;
inline constexpr LONG STATE_SYSTEM_FOCUSABLE = 0x100000;
inline constexpr LONG STATE_SYSTEM_SELECTABLE = 0x200000;
inline constexpr LONG STATE_SYSTEM_LINKED = 0x400000;
inline constexpr LONG STATE_SYSTEM_TRAVERSED = 0x800000;
inline constexpr LONG STATE_SYSTEM_MULTISELECTABLE = 0x1000000;
inline constexpr LONG STATE_SYSTEM_EXTSELECTABLE = 0x2000000;
inline constexpr LONG STATE_SYSTEM_ALERT_LOW = 0x4000000;
inline constexpr LONG STATE_SYSTEM_ALERT_MEDIUM = 0x8000000;
inline constexpr LONG STATE_SYSTEM_ALERT_HIGH = 0x10000000;
inline constexpr LONG STATE_SYSTEM_PROTECTED = 0x20000000;
inline constexpr LONG STATE_SYSTEM_HASPOPUP = 0x40000000;
inline constexpr LONG STATE_SYSTEM_VALID = 0x3FFFFFFF;

// accSelect's flags.
inline constexpr LONG SELFLAG_NONE = 0;
inline constexpr LONG SELFLAG_TAKEFOCUS = 1;
inline constexpr LONG SELFLAG_TAKESELECTION = 2;
inline constexpr LONG SELFLAG_EXTENDSELECTION = 4;
inline constexpr LONG SELFLAG_ADDSELECTION = 8;
inline constexpr LONG SELFLAG_REMOVESELECTION = 16;

// accNavigate's directions.
inline constexpr LONG NAVDIR_UP = 1;
inline constexpr LONG NAVDIR_DOWN = 2;
inline constexpr LONG NAVDIR_LEFT = 3;
inline constexpr LONG NAVDIR_RIGHT = 4;
inline constexpr LONG NAVDIR_NEXT = 5;
inline constexpr LONG NAVDIR_PREVIOUS = 6;
inline constexpr LONG NAVDIR_FIRSTCHILD = 7;
inline constexpr LONG NAVDIR_LASTCHILD = 8;

namespace plat {
template <>
inline constexpr const IID& kIidOf<IAccessible> = IID_IAccessible;
}  // namespace plat

extern "C" {

// Keeps one reference on `object` and answers a positive cookie a window
// returns from WM_GETOBJECT; the client redeems it with ObjectFromLresult.
// A null object answers E_INVALIDARG (a negative value), a full handle
// table E_OUTOFMEMORY. `riid` and `wparam` are not needed to redeem it.
LRESULT LresultFromObject(REFIID riid, WPARAM wparam, LPUNKNOWN object);
// Redeems a cookie once: *out receives riid of the kept object (an owned
// reference; release it) and the kept reference is released. An unknown,
// redeemed, forged, zero or negative value answers E_INVALIDARG; a kept
// object without riid E_NOINTERFACE (the cookie is spent either way). *out
// is null after every failure.
HRESULT ObjectFromLresult(LRESULT result, REFIID riid, WPARAM wparam, void** out);

// Asks the window (WM_GETOBJECT, wParam 0, lParam the id, on the window's
// own thread) for its object: a positive answer is redeemed; an answer of 0
// for OBJID_WINDOW or OBJID_CLIENT gives the window's standard object.
// Any other id answered with 0, or a window that does not exist: E_FAIL.
// *out is an owned reference, null after every failure.
HRESULT AccessibleObjectFromWindow(HWND window, DWORD object_id, REFIID riid, void** out);

// The window's standard object (OBJID_WINDOW) or its client's (OBJID_CLIENT);
// any other id E_INVALIDARG, no window E_FAIL. The objects hold the window's
// handle only: once it is destroyed every call answers CO_E_OBJNOTCONNECTED.
HRESULT CreateStdAccessibleObject(HWND window, LONG object_id, REFIID riid, void** out);

}  // extern "C"

namespace plat {

// Releases the objects of every cookie nobody redeemed (the test session's
// teardown, the program's exit) and answers how many there were.
size_t ReleaseAccessibleCookies();

}  // namespace plat

#endif  // PLATFORM_COM_OLEACC_API_H_
