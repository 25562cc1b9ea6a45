// Framework windows' accessible objects: WM_GETOBJECT cracked into
// OnGetObject, the object made on the first request, the virtuals it calls
// with their standard bases, and the object disconnected at destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/fw_wnd.h"
#include "platform/testing/framework_session.h"

namespace {

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}
const VARIANT kSelf = Child(CHILDID_SELF);

std::u16string NameOf(IAccessible* object) {
  BSTR name = nullptr;
  if (object->get_accName(kSelf, &name) != S_OK) return u"(failed)";
  std::u16string text = name ? std::u16string(name) : u"";
  SysFreeString(name);
  return text;
}

LONG RoleOf(IAccessible* object) {
  VARIANT v;
  VariantInit(&v);
  if (object->get_accRole(kSelf, &v) != S_OK || v.vt != VT_I4) return -1;
  return v.lVal;
}

plat::ComPtr<IAccessible> ClientObject(HWND w) {
  plat::ComPtr<IAccessible> out;
  EXPECT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       out.PutVoid()),
            S_OK);
  return out;
}

// Names itself and answers every hit inside with child 7.
class AccessibleWnd : public FwWnd {
 public:
  AccessibleWnd() { EnableActiveAccessibility(); }
  std::vector<LONG> requested_ids;

  LRESULT OnGetObject(DWORD flags, LONG object_id) override {
    requested_ids.push_back(object_id);
    return FwWnd::OnGetObject(flags, object_id);
  }
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (child.lVal != CHILDID_SELF) return FwWnd::get_accName(child, name);
    *name = SysAllocString(u"Custom name");
    return S_OK;
  }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    const HRESULT hr = FwWnd::accHitTest(x, y, child);
    if (hr == S_OK && child->vt == VT_I4) child->lVal = 7;
    return hr;
  }
};

}  // namespace

TEST(FwWndAccessibility, OverridesAnswerAndTheRestComesFromTheStandardClient) {
  plat::test::UiSession ui;
  AccessibleWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"Window text", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         {100, 100, 400, 300}, nullptr, 0));
  HWND child = CreateWindowExW(0, FwDefaultWindowClass(), u"Inner", WS_CHILD | WS_VISIBLE, 10, 10,
                               40, 20, w, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);

  plat::ComPtr<IAccessible> object = ClientObject(w);
  ASSERT_TRUE(object);
  EXPECT_EQ(w.requested_ids, std::vector<LONG>{OBJID_CLIENT});
  EXPECT_EQ(NameOf(object.Get()), u"Custom name");
  EXPECT_EQ(RoleOf(object.Get()), ROLE_SYSTEM_CLIENT);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  LONG x = 0, y = 0, cx = 0, cy = 0;
  ASSERT_EQ(object->accLocation(&x, &y, &cx, &cy, kSelf), S_OK);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(x, origin.x);
  EXPECT_EQ(y, origin.y);
  EXPECT_EQ(cx, client.right);
  EXPECT_EQ(cy, client.bottom);
  // A point inside but off the child is the object itself, which this
  // window renames 7; one over the child is the child's window object.
  VARIANT hit;
  ASSERT_EQ(object->accHitTest(origin.x + 100, origin.y + 100, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 7);
  ASSERT_EQ(object->accHitTest(origin.x + 15, origin.y + 15, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  hit.pdispVal->Release();
  plat::ComPtr<IDispatch> parent;
  ASSERT_EQ(object->get_accParent(parent.Put()), S_OK);
  EXPECT_EQ(RoleOf(parent.As<IAccessible>().Get()), ROLE_SYSTEM_WINDOW);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), E_NOTIMPL);
  UINT type_infos = 1;
  EXPECT_EQ(object->GetTypeInfoCount(&type_infos), E_NOTIMPL);

  // The object is made once and kept: one identity for every request.
  plat::ComPtr<IAccessible> again = ClientObject(w);
  EXPECT_EQ(again.As<IUnknown>().Get(), object.As<IUnknown>().Get());
  // Other ids go to the default procedure and so to the standard objects.
  plat::ComPtr<IAccessible> window_object;
  ASSERT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                       window_object.PutVoid()),
            S_OK);
  EXPECT_EQ(NameOf(window_object.Get()), u"Window text");

  // A client's kept reference outlives the window and answers nothing.
  DestroyWindow(child);
  w.DestroyWindow();
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(kSelf, &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object->get_accRole(kSelf, &hit), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(object->accHitTest(origin.x, origin.y, &hit), CO_E_OBJNOTCONNECTED);
}

TEST(FwWndAccessibility, WithoutItTheWindowLeavesTheRequestToItsDefault) {
  plat::test::UiSession ui;
  FwWnd* w = new FwWnd;
  ASSERT_TRUE(w->CreateEx(0, nullptr, u"Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          {100, 100, 300, 200}, nullptr, 0));
  EXPECT_EQ(SendMessageW(*w, WM_GETOBJECT, 0, OBJID_CLIENT), 0);
  plat::ComPtr<IAccessible> object = ClientObject(*w);
  EXPECT_EQ(NameOf(object.Get()), u"Plain");
  // The C++ object goes first; the client still holds a safe object.
  delete w;
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(kSelf, &name), CO_E_OBJNOTCONNECTED);
}

TEST(FwWndAccessibility, ObjectOfADeletedWindowObjectIsDisconnected) {
  plat::test::UiSession ui;
  auto* w = new AccessibleWnd;
  ASSERT_TRUE(w->CreateEx(0, nullptr, u"Heap", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          {100, 100, 300, 200}, nullptr, 0));
  plat::ComPtr<IAccessible> object = ClientObject(*w);
  ASSERT_EQ(NameOf(object.Get()), u"Custom name");
  delete w;  // destroys the window, whose WM_NCDESTROY disconnects the object
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(kSelf, &name), CO_E_OBJNOTCONNECTED);
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}
