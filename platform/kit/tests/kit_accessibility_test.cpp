// The kit's bars to accessibility clients: items named by packed screen
// points, their records, the bar itself, its parent, and the hooks the
// program's bars override.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "kit_dock_fixture.h"
#include "kittest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace kit_accessibility_test {
namespace {

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}
const VARIANT kSelf = Child(CHILDID_SELF);

std::u16string Text(HRESULT (IAccessible::*get)(VARIANT, BSTR*), IAccessible* object,
                    VARIANT child) {
  BSTR text = nullptr;
  const HRESULT hr = (object->*get)(child, &text);
  if (hr != S_OK) return u"(failed)";
  std::u16string out = text ? std::u16string(text) : u"";
  SysFreeString(text);
  return out;
}

LONG I4(HRESULT (IAccessible::*get)(VARIANT, VARIANT*), IAccessible* object, VARIANT child) {
  VARIANT v;
  VariantInit(&v);
  if ((object->*get)(child, &v) != S_OK || v.vt != VT_I4) return -1;
  return v.lVal;
}

RECT Location(IAccessible* object, VARIANT child) {
  LONG x = 0, y = 0, w = 0, h = 0;
  if (object->accLocation(&x, &y, &w, &h, child) != S_OK) return {};
  return {x, y, x + w, y + h};
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT ToScreen(HWND w, RECT r) {
  MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

POINT CenterOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

plat::ComPtr<IAccessible> ClientObject(HWND w) {
  plat::ComPtr<IAccessible> out;
  EXPECT_EQ(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       out.PutVoid()),
            S_OK);
  return out;
}

// The child a hit test at a screen point answers (-1: not VT_I4).
LONG HitAt(IAccessible* object, POINT screen) {
  VARIANT v;
  VariantInit(&v);
  if (object->accHitTest(screen.x, screen.y, &v) != S_OK || v.vt != VT_I4) return -1;
  return v.lVal;
}

void EnsurePack() {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), kittest_pack()); });
}

// A bar shaped like a caption strip with one button: the button's record
// and a default action that clicks it.
class CaptionStrip : public KitControlBar {
 public:
  RECT button{40, 2, 60, 18};  // client coordinates
  BOOL OnSetAccData(LONG child) override {
    POINT p = KitAccUnpackPoint(child);
    ::ScreenToClient(m_hWnd, &p);
    if (!PtInRect(&button, p)) return FALSE;
    m_accData.name = u"Close the strip";
    m_accData.default_action = u"Press";
    m_accData.role = ROLE_SYSTEM_PUSHBUTTON;
    m_accData.state = STATE_SYSTEM_FOCUSABLE;
    m_accData.location = ToScreen(m_hWnd, button);
    return TRUE;
  }
  HRESULT accDoDefaultAction(VARIANT child) override {
    if (child.vt != VT_I4 || !OnSetAccData(child.lVal)) return E_INVALIDARG;
    POINT p = CenterOf(button);
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    return S_OK;
  }
};

// A pane that answers through the docking pane's hooks.
class NamedPane : public KitDockingPane {
 public:
  int actions = 0;
  BOOL OnAccGetName(std::u16string& name) const override {
    name = u"Named pane";
    return TRUE;
  }
  LONG OnAccGetRole() const override { return ROLE_SYSTEM_PANE; }
  BOOL OnAccDoDefaultAction() override {
    ++actions;
    return TRUE;
  }
};

class PaneAccessibility : public kit_dock_test::DockTest {};

TEST_F(PaneAccessibility, ThePaneHooksAnswerForThePaneItself) {
  auto* pane = new NamedPane;
  Pane(0x2001, u"Caption", pane);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  frame->RecalcLayout();
  plat::ComPtr<IAccessible> object = ClientObject(pane->m_hWnd);
  ASSERT_TRUE(object);
  EXPECT_EQ(Text(&IAccessible::get_accName, object.Get(), kSelf), u"Named pane");
  EXPECT_EQ(I4(&IAccessible::get_accRole, object.Get(), kSelf), ROLE_SYSTEM_PANE);
  EXPECT_TRUE(Same(Location(object.Get(), kSelf), Screen(pane->m_hWnd)));
  EXPECT_EQ(object->accDoDefaultAction(kSelf), S_OK);
  EXPECT_EQ(pane->actions, 1);
}

TEST(KitBarAccessibility, ToolbarButtonsAnswerThroughTheirPackedPoints) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  EnsurePack();
  KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
  auto* frame = new KitFrameWnd;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 600, 300}));
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  auto* bar = new KitToolbar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateEx(frame, 0x800, 0x50402800, RECT{0, 0, 0, 0}, 0xE840));
  const UINT ids[] = {ID_KIT_OPEN, ID_KIT_SAVE, ID_KIT_PRINT};
  ASSERT_TRUE(bar->SetButtons(ids, 3));
  bar->SetWindowText(u"Standard");
  bar->EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(bar, kKitDockBarTop);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  // Set after idle time, whose updates (no handlers here) disable every
  // button.
  for (int i = 0; i < 3; ++i) bar->GetButton(i)->m_nStyle &= ~KitButtonStyle::kDisabled;
  bar->GetButton(1)->m_strText = u"Save it";
  bar->GetButton(1)->m_nStyle |= KitButtonStyle::kDisabled;
  bar->GetButton(2)->m_strText = u"Print";
  bar->GetButton(2)->m_nStyle |= KitButtonStyle::kChecked;

  plat::ComPtr<IAccessible> object = ClientObject(bar->m_hWnd);
  ASSERT_TRUE(object);
  struct Expected {
    const char16_t* name;
    LONG state;
  } expected[] = {
      {u"Open", STATE_SYSTEM_FOCUSABLE},  // no text of its own: its tooltip
      {u"Save it", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE},
      {u"Print", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
  };
  for (int i = 0; i < 3; ++i) {
    const RECT screen = ToScreen(bar->m_hWnd, bar->GetButton(i)->m_rect);
    const POINT at = CenterOf(screen);
    const LONG child = HitAt(object.Get(), at);
    ASSERT_EQ(child, KitAccPackPoint(at)) << i;
    EXPECT_EQ(KitAccUnpackPoint(child).x, at.x);
    EXPECT_EQ(KitAccUnpackPoint(child).y, at.y);
    EXPECT_EQ(Text(&IAccessible::get_accName, object.Get(), Child(child)), expected[i].name);
    EXPECT_EQ(I4(&IAccessible::get_accRole, object.Get(), Child(child)), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(I4(&IAccessible::get_accState, object.Get(), Child(child)), expected[i].state);
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, object.Get(), Child(child)), u"Press");
    EXPECT_TRUE(Same(Location(object.Get(), Child(child)), screen)) << i;
    EXPECT_EQ(object->accDoDefaultAction(Child(child)), E_NOTIMPL);
  }
  // The gripper holds no button: the bar itself, which names itself.
  RECT window{};
  bar->GetWindowRect(&window);
  EXPECT_EQ(HitAt(object.Get(), POINT{window.left + 2, window.top + 10}), CHILDID_SELF);
  EXPECT_EQ(Text(&IAccessible::get_accName, object.Get(), kSelf), u"Standard");
  EXPECT_EQ(I4(&IAccessible::get_accRole, object.Get(), kSelf), ROLE_SYSTEM_TOOLBAR);
  EXPECT_TRUE(Same(Location(object.Get(), kSelf), window));
  // A child id where no button lies has no record.
  BSTR none = nullptr;
  EXPECT_EQ(
      object->get_accName(Child(KitAccPackPoint(POINT{window.right + 50, window.top})), &none),
      E_INVALIDARG);
  // The parent is the client object of the window the bar sits in.
  plat::ComPtr<IDispatch> parent;
  ASSERT_EQ(object->get_accParent(parent.Put()), S_OK);
  plat::ComPtr<IAccessible> parent_object = parent.As<IAccessible>();
  EXPECT_EQ(I4(&IAccessible::get_accRole, parent_object.Get(), kSelf), ROLE_SYSTEM_CLIENT);
  EXPECT_TRUE(Same(Location(parent_object.Get(), kSelf), [&] {
    RECT r{};
    HWND up = GetParent(bar->m_hWnd);
    GetClientRect(up, &r);
    return ToScreen(up, r);
  }()));

  frame->DestroyWindow();
  app.m_pMainWnd = nullptr;
  ui.RunUntilIdle();
  KitToolbarImages::ReleaseShared();
  EXPECT_EQ(object->get_accName(kSelf, &none), CO_E_OBJNOTCONNECTED);
}

TEST(KitBarAccessibility, ABarOfTheProgramAnswersItsButtonAndClicksIt) {
  plat::test::UiSession ui;
  HWND top = ui.CreateTopLevel(u"Host", DefWindowProcW, RECT{50, 50, 450, 250});
  CaptionStrip strip;
  ASSERT_TRUE(strip.CreateEx(0, FwDefaultWindowClass(), u"Caption", WS_CHILD | WS_VISIBLE,
                             RECT{0, 0, 300, 20}, top, 0));
  plat::ComPtr<IAccessible> object = ClientObject(strip.m_hWnd);
  ASSERT_TRUE(object);
  const RECT screen = ToScreen(strip.m_hWnd, strip.button);
  const LONG child = HitAt(object.Get(), CenterOf(screen));
  ASSERT_EQ(child, KitAccPackPoint(CenterOf(screen)));
  EXPECT_EQ(Text(&IAccessible::get_accName, object.Get(), Child(child)), u"Close the strip");
  EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, object.Get(), Child(child)), u"Press");
  EXPECT_EQ(I4(&IAccessible::get_accRole, object.Get(), Child(child)), 43);
  EXPECT_EQ(I4(&IAccessible::get_accState, object.Get(), Child(child)), STATE_SYSTEM_FOCUSABLE);
  EXPECT_TRUE(Same(Location(object.Get(), Child(child)), screen));
  EXPECT_EQ(HitAt(object.Get(), CenterOf(ToScreen(strip.m_hWnd, RECT{4, 4, 6, 6}))), CHILDID_SELF);

  ui.ClearTrace();
  ASSERT_EQ(object->accDoDefaultAction(Child(child)), S_OK);
  ui.RunUntilIdle();
  std::vector<std::string> clicks;
  for (const std::string& name : ui.TraceNames(strip.m_hWnd)) {
    if (name.find("WM_LBUTTON") != std::string::npos) clicks.push_back(name);
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));

  plat::ComPtr<IDispatch> parent;
  ASSERT_EQ(object->get_accParent(parent.Put()), S_OK);
  EXPECT_EQ(Text(&IAccessible::get_accName, parent.As<IAccessible>().Get(), kSelf), u"Host");
  strip.DestroyWindow();
  DestroyWindow(top);
}

TEST(KitBarAccessibility, TabWindowNamesItsTabsAndMarksTheActiveOne) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  HWND top = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 600, 400});
  KitTabWnd tabs;
  ASSERT_TRUE(tabs.Create(kKitTabStyleBasic, RECT{0, 0, 500, 200}, FwWnd::FromHandle(top), 77,
                          KitTabWnd::LOCATION_TOP, FALSE));
  tabs.SetWindowText(u"Panels");
  const char16_t* labels[] = {u"One", u"Two", u"Three"};
  for (const char16_t* label : labels) {
    HWND page = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD, 0, 0, 10, 10,
                                tabs.m_hWnd, nullptr, nullptr, nullptr);
    tabs.AddTab(FwWnd::FromHandle(page), label, UINT(-1), TRUE);
  }
  tabs.SetActiveTab(1);
  ui.RunUntilIdle();

  plat::ComPtr<IAccessible> object = ClientObject(tabs.m_hWnd);
  ASSERT_TRUE(object);
  EXPECT_EQ(I4(&IAccessible::get_accRole, object.Get(), kSelf), ROLE_SYSTEM_PAGETABLIST);
  EXPECT_EQ(Text(&IAccessible::get_accName, object.Get(), kSelf), u"Panels");
  std::vector<LONG> children;
  for (int i = 0; i < 3; ++i) {
    RECT screen{};
    ASSERT_TRUE(tabs.AccGetLocation(i, screen));
    const LONG child = HitAt(object.Get(), CenterOf(screen));
    ASSERT_EQ(child, KitAccPackPoint(CenterOf(screen))) << i;
    children.push_back(child);
    EXPECT_EQ(Text(&IAccessible::get_accName, object.Get(), Child(child)), labels[i]);
    EXPECT_EQ(I4(&IAccessible::get_accRole, object.Get(), Child(child)), ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(I4(&IAccessible::get_accState, object.Get(), Child(child)),
              i == 1 ? STATE_SYSTEM_SELECTED : 0);
    EXPECT_TRUE(Same(Location(object.Get(), Child(child)), screen));
  }
  // The tab's default action activates it; the window's own has none.
  EXPECT_EQ(object->accDoDefaultAction(Child(children[2])), S_OK);
  EXPECT_EQ(tabs.GetActiveTab(), 2);
  EXPECT_EQ(I4(&IAccessible::get_accState, object.Get(), Child(children[2])),
            STATE_SYSTEM_SELECTED);
  EXPECT_EQ(object->accDoDefaultAction(kSelf), E_NOTIMPL);
  tabs.DestroyWindow();
  DestroyWindow(top);
}

}  // namespace

}  // namespace kit_accessibility_test
