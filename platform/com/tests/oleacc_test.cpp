// Accessible objects: the interface's table, cookies, the window's answer to
// WM_GETOBJECT and the standard window and client objects.
#include "platform/com/oleacc_api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

// An IAccessible on the test's stack that counts its references (never
// deleted) and records the name of each call.
class RecordingAccessible final : public IAccessible {
 public:
  std::vector<std::string> calls;
  LONG Refs() const { return refs_; }

  HRESULT QueryInterface(REFIID riid, void** out) override {
    calls.push_back("QueryInterface");
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      ++refs_;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override {
    calls.push_back("AddRef");
    return static_cast<ULONG>(++refs_);
  }
  ULONG Release() override {
    calls.push_back("Release");
    return static_cast<ULONG>(--refs_);
  }
  HRESULT GetTypeInfoCount(UINT*) override { return Record("GetTypeInfoCount"); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return Record("GetTypeInfo"); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return Record("GetIDsOfNames");
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return Record("Invoke");
  }
  HRESULT get_accParent(IDispatch**) override { return Record("get_accParent"); }
  HRESULT get_accChildCount(LONG*) override { return Record("get_accChildCount"); }
  HRESULT get_accChild(VARIANT c, IDispatch**) override { return Record("get_accChild", c); }
  HRESULT get_accName(VARIANT c, BSTR* name) override {
    if (name) *name = SysAllocString(u"Recorder");
    return Record("get_accName", c);
  }
  HRESULT get_accValue(VARIANT c, BSTR*) override { return Record("get_accValue", c); }
  HRESULT get_accDescription(VARIANT c, BSTR*) override { return Record("get_accDescription", c); }
  HRESULT get_accRole(VARIANT c, VARIANT*) override { return Record("get_accRole", c); }
  HRESULT get_accState(VARIANT c, VARIANT*) override { return Record("get_accState", c); }
  HRESULT get_accHelp(VARIANT c, BSTR*) override { return Record("get_accHelp", c); }
  HRESULT get_accHelpTopic(BSTR*, VARIANT c, LONG*) override {
    return Record("get_accHelpTopic", c);
  }
  HRESULT get_accKeyboardShortcut(VARIANT c, BSTR*) override {
    return Record("get_accKeyboardShortcut", c);
  }
  HRESULT get_accFocus(VARIANT*) override { return Record("get_accFocus"); }
  HRESULT get_accSelection(VARIANT*) override { return Record("get_accSelection"); }
  HRESULT get_accDefaultAction(VARIANT c, BSTR*) override {
    return Record("get_accDefaultAction", c);
  }
  HRESULT accSelect(LONG, VARIANT c) override { return Record("accSelect", c); }
  HRESULT accLocation(LONG*, LONG*, LONG*, LONG*, VARIANT c) override {
    return Record("accLocation", c);
  }
  HRESULT accNavigate(LONG, VARIANT c, VARIANT*) override { return Record("accNavigate", c); }
  HRESULT accHitTest(LONG, LONG, VARIANT*) override { return Record("accHitTest"); }
  HRESULT accDoDefaultAction(VARIANT c) override { return Record("accDoDefaultAction", c); }
  HRESULT put_accName(VARIANT c, BSTR) override { return Record("put_accName", c); }
  HRESULT put_accValue(VARIANT c, BSTR) override { return Record("put_accValue", c); }
  // The class's own virtual: its slot follows the interface's 28.
  virtual HRESULT Own() { return Record("Own"); }

 private:
  HRESULT Record(const char* name) {
    calls.push_back(name);
    return S_OK;
  }
  // The child arrives by value: its id is recorded with the name.
  HRESULT Record(const char* name, const VARIANT& child) {
    calls.push_back(std::string(name) + "(" + std::to_string(child.lVal) + ")");
    return S_OK;
  }
  std::atomic<LONG> refs_{0};
};

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}
const VARIANT kSelf = Child(CHILDID_SELF);

std::u16string NameOf(IAccessible* object, VARIANT child = kSelf) {
  BSTR name = nullptr;
  if (FAILED(object->get_accName(child, &name))) return u"(failed)";
  std::u16string text = name ? std::u16string(name) : u"";
  SysFreeString(name);
  return text;
}

LONG I4Of(HRESULT (IAccessible::*get)(VARIANT, VARIANT*), IAccessible* object,
          VARIANT child = kSelf) {
  VARIANT v;
  VariantInit(&v);
  if ((object->*get)(child, &v) != S_OK || v.vt != VT_I4) return -1;
  return v.lVal;
}

RECT LocationOf(IAccessible* object) {
  LONG x = 0, y = 0, w = 0, h = 0;
  if (object->accLocation(&x, &y, &w, &h, kSelf) != S_OK) return {};
  return {x, y, x + w, y + h};
}

plat::ComPtr<IAccessible> FromWindow(HWND w, LONG id) {
  plat::ComPtr<IAccessible> out;
  EXPECT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(id), IID_IAccessible, out.PutVoid()),
            S_OK);
  return out;
}

// The object a window answers WM_GETOBJECT for OBJID_CLIENT with.
RecordingAccessible* g_answer = nullptr;

LRESULT AnsweringProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == OBJID_CLIENT && g_answer) {
    return LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(g_answer));
  }
  return DefWindowProcW(w, msg, wp, lp);
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(AccessibleInterface, TwentyEightSlotsInPublishedOrderThenTheClassOwn) {
  static_assert(sizeof(IAccessible) == sizeof(void*));
  RecordingAccessible object;
  // A plain C view of the table: slot k takes the object first.
  void** table = *reinterpret_cast<void***>(static_cast<IAccessible*>(&object));
  IAccessible* self = &object;
  using Plain = HRESULT (*)(IAccessible*);
  using WithChild = HRESULT (*)(IAccessible*, VARIANT, void*);
  void* out = nullptr;
  VARIANT v;
  VariantInit(&v);
  BSTR text = nullptr;
  LONG n = 0;
  reinterpret_cast<HRESULT (*)(IAccessible*, REFIID, void**)>(table[0])(self, IID_IUnknown, &out);
  reinterpret_cast<ULONG (*)(IAccessible*)>(table[1])(self);
  reinterpret_cast<ULONG (*)(IAccessible*)>(table[2])(self);
  reinterpret_cast<ULONG (*)(IAccessible*)>(table[2])(self);
  reinterpret_cast<HRESULT (*)(IAccessible*, UINT*)>(table[3])(self, nullptr);
  reinterpret_cast<HRESULT (*)(IAccessible*, UINT, LCID, void*)>(table[4])(self, 0, 0, nullptr);
  reinterpret_cast<HRESULT (*)(IAccessible*, REFIID, void*, UINT, LCID, void*)>(table[5])(
      self, IID_NULL, nullptr, 0, 0, nullptr);
  reinterpret_cast<HRESULT (*)(IAccessible*, DISPID, REFIID, LCID, WORD, void*, void*, void*,
                               void*)>(table[6])(self, 0, IID_NULL, 0, 0, nullptr, nullptr, nullptr,
                                                 nullptr);
  reinterpret_cast<HRESULT (*)(IAccessible*, void*)>(table[7])(self, &out);
  reinterpret_cast<HRESULT (*)(IAccessible*, LONG*)>(table[8])(self, &n);
  for (int slot = 9; slot <= 14; ++slot) {
    reinterpret_cast<WithChild>(table[slot])(self, Child(slot), &text);
  }
  reinterpret_cast<WithChild>(table[15])(self, Child(15), &v);
  reinterpret_cast<HRESULT (*)(IAccessible*, BSTR*, VARIANT, LONG*)>(table[16])(self, &text,
                                                                                Child(16), &n);
  reinterpret_cast<WithChild>(table[17])(self, Child(17), &text);
  reinterpret_cast<HRESULT (*)(IAccessible*, VARIANT*)>(table[18])(self, &v);
  reinterpret_cast<HRESULT (*)(IAccessible*, VARIANT*)>(table[19])(self, &v);
  reinterpret_cast<WithChild>(table[20])(self, Child(20), &text);
  reinterpret_cast<HRESULT (*)(IAccessible*, LONG, VARIANT)>(table[21])(self, 0, Child(21));
  reinterpret_cast<HRESULT (*)(IAccessible*, LONG*, LONG*, LONG*, LONG*, VARIANT)>(table[22])(
      self, &n, &n, &n, &n, Child(22));
  reinterpret_cast<HRESULT (*)(IAccessible*, LONG, VARIANT, VARIANT*)>(table[23])(self, 1,
                                                                                  Child(23), &v);
  reinterpret_cast<HRESULT (*)(IAccessible*, LONG, LONG, VARIANT*)>(table[24])(self, 0, 0, &v);
  reinterpret_cast<HRESULT (*)(IAccessible*, VARIANT)>(table[25])(self, Child(25));
  reinterpret_cast<HRESULT (*)(IAccessible*, VARIANT, BSTR)>(table[26])(self, Child(26), nullptr);
  reinterpret_cast<HRESULT (*)(IAccessible*, VARIANT, BSTR)>(table[27])(self, Child(27), nullptr);
  reinterpret_cast<Plain>(table[28])(self);
  SysFreeString(text);  // get_accName's answer

  const std::vector<std::string> expected = {"QueryInterface",
                                             "AddRef",
                                             "Release",
                                             "Release",
                                             "GetTypeInfoCount",
                                             "GetTypeInfo",
                                             "GetIDsOfNames",
                                             "Invoke",
                                             "get_accParent",
                                             "get_accChildCount",
                                             "get_accChild(9)",
                                             "get_accName(10)",
                                             "get_accValue(11)",
                                             "get_accDescription(12)",
                                             "get_accRole(13)",
                                             "get_accState(14)",
                                             "get_accHelp(15)",
                                             "get_accHelpTopic(16)",
                                             "get_accKeyboardShortcut(17)",
                                             "get_accFocus",
                                             "get_accSelection",
                                             "get_accDefaultAction(20)",
                                             "accSelect(21)",
                                             "accLocation(22)",
                                             "accNavigate(23)",
                                             "accHitTest",
                                             "accDoDefaultAction(25)",
                                             "put_accName(26)",
                                             "put_accValue(27)",
                                             "Own"};
  EXPECT_EQ(object.calls, expected);
  EXPECT_EQ(object.Refs(), 0);
}

TEST(AccessibleCookies, RedeemedOnceForTheSameIdentityWithCountsBalanced) {
  plat::test::UiSession ui;
  RecordingAccessible object;
  g_answer = &object;
  HWND w = ui.CreateTopLevel(u"Answering", AnsweringProc, {10, 10, 210, 110});
  ui.ClearTrace();

  plat::ComPtr<IUnknown> found;
  ASSERT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IUnknown,
                                       found.PutVoid()),
            S_OK);
  EXPECT_EQ(found.Get(), static_cast<IUnknown*>(static_cast<IAccessible*>(&object)));
  EXPECT_EQ(object.Refs(), 1);  // the client's only: the cookie's went with the redemption
  found.Reset();
  EXPECT_EQ(object.Refs(), 0);

  // The window's procedure saw the request with its id.
  bool seen = false;
  for (const auto& entry : ui.Trace(w)) {
    if (entry.message == WM_GETOBJECT && static_cast<LONG>(entry.lParam) == OBJID_CLIENT)
      seen = true;
  }
  EXPECT_TRUE(seen);

  // A cookie redeems once; forged, zero and negative values never.
  const LRESULT cookie = SendMessageW(w, WM_GETOBJECT, 0, OBJID_CLIENT);
  ASSERT_GT(cookie, 0);
  ASSERT_LT(cookie, LRESULT{0x80000000});
  EXPECT_EQ(object.Refs(), 1);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(ObjectFromLresult(cookie + 1, IID_IAccessible, 0, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, &out), S_OK);
  EXPECT_EQ(out, static_cast<IAccessible*>(&object));
  static_cast<IAccessible*>(out)->Release();
  for (LRESULT bad :
       {cookie, LRESULT{0}, LRESULT{-1}, static_cast<LRESULT>(E_FAIL), LRESULT{0x7FFFFFFF}}) {
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(ObjectFromLresult(bad, IID_IAccessible, 0, &out), E_INVALIDARG) << bad;
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(object.Refs(), 0);
  EXPECT_LT(LresultFromObject(IID_IAccessible, 0, nullptr), 0);

  // An unredeemed cookie keeps its object until the sweep.
  ASSERT_GT(SendMessageW(w, WM_GETOBJECT, 0, OBJID_CLIENT), 0);
  EXPECT_EQ(object.Refs(), 1);
  EXPECT_EQ(plat::ReleaseAccessibleCookies(), 1u);
  EXPECT_EQ(object.Refs(), 0);

  // Ids the window leaves to its default answer: the standard objects for
  // the window and its client, nothing for the others.
  g_answer = nullptr;
  EXPECT_EQ(I4Of(&IAccessible::get_accRole, FromWindow(w, OBJID_CLIENT).Get()), ROLE_SYSTEM_CLIENT);
  EXPECT_EQ(I4Of(&IAccessible::get_accRole, FromWindow(w, OBJID_WINDOW).Get()), ROLE_SYSTEM_WINDOW);
  const LONG other_ids[] = {OBJID_SYSMENU, OBJID_TITLEBAR, OBJID_MENU, OBJID_VSCROLL,
                            OBJID_CARET,   OBJID_SOUND,    7};
  for (LONG id : other_ids) {
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(id), IID_IAccessible, &out), E_FAIL)
        << id;
    EXPECT_EQ(out, nullptr);
  }
  DestroyWindow(w);
  EXPECT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, &out),
            E_FAIL);
  EXPECT_EQ(CreateStdAccessibleObject(nullptr, OBJID_CLIENT, IID_IAccessible, &out), E_FAIL);
}

TEST(StandardAccessibleObjects, DescribeWindowsAndTheirVisibleChildren) {
  plat::test::UiSession ui;
  HWND top = ui.CreateTopLevel(u"Top", DefWindowProcW, {100, 100, 400, 300});
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"AccTestChild";
  wc.hInstance = ui.Instance();
  RegisterClassExW(&wc);
  auto child = [&](const char16_t* name, RECT r, DWORD extra) {
    return CreateWindowExW(0, u"AccTestChild", name, WS_CHILD | WS_VISIBLE | extra, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, top, nullptr, ui.Instance(),
                           nullptr);
  };
  HWND first = child(u"First", {10, 10, 60, 40}, 0);
  HWND hidden = child(u"Hidden", {70, 10, 120, 40}, 0);
  HWND disabled = child(u"Disabled", {130, 10, 180, 40}, WS_DISABLED);
  ASSERT_TRUE(first && hidden && disabled);
  ShowWindow(hidden, SW_HIDE);
  SetFocus(first);
  ui.RunUntilIdle();

  plat::ComPtr<IAccessible> client = FromWindow(top, OBJID_CLIENT);
  plat::ComPtr<IAccessible> window = FromWindow(top, OBJID_WINDOW);
  ASSERT_TRUE(client && window);
  EXPECT_EQ(NameOf(client.Get()), u"Top");
  EXPECT_EQ(NameOf(window.Get()), u"Top");
  RECT wr, cr;
  GetWindowRect(top, &wr);
  GetClientRect(top, &cr);
  MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&cr), 2);
  EXPECT_TRUE(LocationOf(window.Get()) == wr);
  EXPECT_TRUE(LocationOf(client.Get()) == cr);

  // Children in z-order: the hidden one is left out.
  LONG count = 0;
  ASSERT_EQ(client->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  auto child_object = [&](LONG k) {
    plat::ComPtr<IDispatch> d;
    EXPECT_EQ(client->get_accChild(Child(k), d.Put()), S_OK) << k;
    return d.As<IAccessible>();
  };
  EXPECT_EQ(NameOf(child_object(1).Get()), u"First");
  EXPECT_EQ(NameOf(child_object(2).Get()), u"Disabled");
  SetWindowPos(disabled, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(NameOf(child_object(1).Get()), u"Disabled");
  plat::ComPtr<IDispatch> none;
  EXPECT_EQ(client->get_accChild(Child(3), none.Put()), E_INVALIDARG);

  // Roles and states from the windows.
  struct StateCase {
    HWND window;
    LONG state;
  } states[] = {
      {first, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED},
      {hidden, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE},
      {disabled, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE},
  };
  for (const StateCase& c : states) {
    plat::ComPtr<IAccessible> w = FromWindow(c.window, OBJID_WINDOW);
    EXPECT_EQ(I4Of(&IAccessible::get_accRole, w.Get()), ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(I4Of(&IAccessible::get_accState, w.Get()), c.state) << c.window;
    EXPECT_EQ(I4Of(&IAccessible::get_accState, FromWindow(c.window, OBJID_CLIENT).Get()), c.state);
  }
  SetFocus(top);
  EXPECT_EQ(I4Of(&IAccessible::get_accState, FromWindow(first, OBJID_WINDOW).Get()),
            STATE_SYSTEM_FOCUSABLE);

  // Parents up to the top: child window -> top's client -> top's window -> none.
  plat::ComPtr<IAccessible> at = FromWindow(first, OBJID_WINDOW);
  std::vector<LONG> roles;
  while (at) {
    roles.push_back(I4Of(&IAccessible::get_accRole, at.Get()));
    plat::ComPtr<IDispatch> up;
    const HRESULT hr = at->get_accParent(up.Put());
    if (hr == S_FALSE) {
      EXPECT_FALSE(up);
      EXPECT_EQ(NameOf(at.Get()), u"Top");
    }
    at = up.As<IAccessible>();
  }
  EXPECT_EQ(roles, (std::vector<LONG>{ROLE_SYSTEM_WINDOW, ROLE_SYSTEM_CLIENT, ROLE_SYSTEM_WINDOW}));
  // The window object's one child is its client.
  plat::ComPtr<IDispatch> only;
  ASSERT_EQ(window->get_accChild(Child(1), only.Put()), S_OK);
  EXPECT_EQ(I4Of(&IAccessible::get_accRole, only.As<IAccessible>().Get()), ROLE_SYSTEM_CLIENT);

  // Hit tests in screen points: inside a child, between children, outside.
  POINT in_first{20, 20}, between{65, 60};
  ClientToScreen(top, &in_first);
  ClientToScreen(top, &between);
  VARIANT hit;
  ASSERT_EQ(client->accHitTest(in_first.x, in_first.y, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  {
    plat::ComPtr<IDispatch> d;
    d.Attach(hit.pdispVal);
    EXPECT_EQ(NameOf(d.As<IAccessible>().Get()), u"First");
  }
  ASSERT_EQ(client->accHitTest(between.x, between.y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  EXPECT_EQ(client->accHitTest(wr.right + 5, wr.bottom + 5, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);

  // What the standard objects do not offer, and children of their own.
  BSTR text = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(client->get_accValue(kSelf, &text), E_NOTIMPL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(client->accDoDefaultAction(kSelf), E_NOTIMPL);
  EXPECT_EQ(client->get_accName(Child(1), &text), E_INVALIDARG);
  UINT n = 0;
  EXPECT_EQ(client->GetTypeInfoCount(&n), E_NOTIMPL);

  // Once the window is gone the objects a client kept are disconnected.
  DestroyWindow(top);
  EXPECT_EQ(client->get_accName(kSelf, &text), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(window->accLocation(&count, &count, &count, &count, kSelf), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->accHitTest(in_first.x, in_first.y, &hit), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(client->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(window->accDoDefaultAction(kSelf), CO_E_OBJNOTCONNECTED);
  UnregisterClassW(u"AccTestChild", ui.Instance());
}
