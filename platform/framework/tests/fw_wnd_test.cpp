// Framework windows: messages cracked into virtual handlers, Default and the
// previous procedure, creation through PreCreateWindow and the creation
// hook, subclassing, the end of a window's life, reflection of control
// notifications, control colours and owner draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/framework_session.h"

namespace {

std::vector<std::string> g_log;

std::string Str(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out += static_cast<char>(*s);
  return out;
}

class FwWndTest : public ::testing::Test {
 protected:
  FwWndTest() {
    plat::RegisterSystemControls();
    g_log.clear();
  }
  plat::test::UiSession ui;
};

// Records the cracked arguments of the handlers it overrides.
class Recorder : public FwWnd {
 public:
  int OnCreate(CREATESTRUCTW* cs) override {
    g_log.push_back("OnCreate " + Str(cs->lpszName) + " " + std::to_string(cs->cx) + "x" +
                    std::to_string(cs->cy));
    return FwWnd::OnCreate(cs);
  }
  void OnSize(UINT type, int cx, int cy) override {
    g_log.push_back("OnSize " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                    std::to_string(cy));
    FwWnd::OnSize(type, cx, cy);
  }
  void OnPaint() override {
    g_log.push_back("OnPaint");
    PAINTSTRUCT ps;
    BeginPaint(m_hWnd, &ps);
    EndPaint(m_hWnd, &ps);
  }
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT type) override {
    g_log.push_back("OnCtlColor " + std::to_string(type) + " " +
                    (control && control->m_hWnd == child ? "child" : "other"));
    return FwWnd::OnCtlColor(dc, control, type);
  }
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_APP + 1) return FALSE;
    g_log.push_back("OnMessage " + std::to_string(wParam) + " " + std::to_string(lParam));
    *result = 77;
    return TRUE;
  }
  HWND child = nullptr;
};

TEST_F(FwWndTest, HandlersGetCrackedArgumentsInTheOrderTheWindowReceivedThem) {
  Recorder w;
  ASSERT_TRUE(
      w.CreateEx(0, nullptr, u"Cracked", WS_OVERLAPPEDWINDOW, {100, 100, 400, 300}, nullptr, 0));
  EXPECT_EQ(plat::GetWindowObject(w.m_hWnd), &w);
  RECT client;
  w.GetClientRect(&client);
  EXPECT_EQ(g_log.front(), "OnCreate Cracked 300x200");
  const std::string size =
      "OnSize 0 " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), size), g_log.end());
  g_log.clear();
  ui.ClearTrace();
  w.ShowWindow(SW_SHOWNORMAL);
  w.Invalidate();
  ui.RunUntilIdle();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "OnPaint"), 1);
  EXPECT_EQ(w.SendMessage(WM_APP + 1, 5, 6), 77);
  w.child = CreateWindowExW(0, u"Static", u"text", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, w.m_hWnd,
                            reinterpret_cast<HMENU>(12), nullptr, nullptr);
  HDC dc = GetDC(w.m_hWnd);
  w.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w.child));
  ReleaseDC(w.m_hWnd, dc);
  EXPECT_EQ(g_log.back(), "OnCtlColor 6 child");
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "OnMessage 5 6"), g_log.end());
  // The trace and the handlers saw the same messages.
  const std::vector<std::string> names = ui.TraceNames(w.m_hWnd);
  for (const char* m : {"WM_PAINT", "WM_CTLCOLORSTATIC"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), m), names.end()) << m;
  }
  w.DestroyWindow();
}

// A plain class whose procedure counts what reaches it; the framework
// object subclasses it.
int g_plain_count[0x10000];
LRESULT CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m < 0x10000) ++g_plain_count[m];
  return DefWindowProcW(w, m, wp, lp);
}

class Passive : public FwWnd {};

TEST_F(FwWndTest, UnhandledMessagesReachThePreviousProcedureExactlyOnce) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = u"FwCountingClass";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, u"FwCountingClass", u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  Passive w;
  ASSERT_TRUE(w.SubclassWindow(h));
  std::fill(std::begin(g_plain_count), std::end(g_plain_count), 0);
  const UINT messages[] = {WM_SIZE,      WM_KEYDOWN,   WM_CHAR,      WM_TIMER,
                           WM_APP + 3,   WM_USER + 1,  WM_MOUSEMOVE, WM_CLOSE + 0x1000,
                           WM_NCHITTEST, WM_SETCURSOR, WM_COMMAND,   WM_NOTIFY};
  for (UINT m : messages) {
    NMHDR header{nullptr, 5, 1};
    w.SendMessage(m, 0, m == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header) : 0);
    EXPECT_EQ(g_plain_count[m], 1) << std::hex << m;
  }
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC)), &FwWndProc);
  EXPECT_EQ(w.UnsubclassWindow(), h);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC)), &CountingProc);
  EXPECT_EQ(plat::GetWindowObject(h), nullptr);
  DestroyWindow(h);
}

// Default passes the message being handled from the thread's record, not
// the handler's own arguments; a hook that rewrites the record is obeyed.
LPARAM g_plain_lparam = 0;
LRESULT LParamProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP + 4) g_plain_lparam = lp;
  return DefWindowProcW(w, m, wp, lp);
}

class Rewriter : public FwWnd {
 public:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_APP + 4) return FALSE;
    if (lParam == 2) {
      MSG rewritten = *GetCurrentMessage();
      rewritten.lParam = 3;
      SetCurrentMessage(rewritten);
    }
    lParam = 99;  // a handler's own change does not travel
    (void)wParam;
    *result = Default();
    return TRUE;
  }
};

TEST_F(FwWndTest, DefaultPassesTheCurrentMessageRecord) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = LParamProc;
  wc.lpszClassName = u"FwLParamClass";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, u"FwLParamClass", u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  Rewriter w;
  ASSERT_TRUE(w.SubclassWindow(h));
  w.SendMessage(WM_APP + 4, 0, 1);
  EXPECT_EQ(g_plain_lparam, 1);
  w.SendMessage(WM_APP + 4, 0, 2);
  EXPECT_EQ(g_plain_lparam, 3);
  EXPECT_EQ(FwWnd::GetCurrentMessage()->message, 0u) << "restored after the dispatch";
  w.UnsubclassWindow();
  DestroyWindow(h);
}

class StyleChanger : public FwWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override {
    if (refuse) return FALSE;
    cs.style |= WS_BORDER;
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return TRUE;
  }
  BOOL OnNcCreate(CREATESTRUCTW* cs) override {
    g_log.push_back(m_hWnd ? "OnNcCreate attached" : "OnNcCreate detached");
    return FwWnd::OnNcCreate(cs);
  }
  void OnGetMinMaxInfo(MINMAXINFO* info) override {
    g_log.push_back("OnGetMinMaxInfo");
    FwWnd::OnGetMinMaxInfo(info);
  }
  bool refuse = false;
};

TEST_F(FwWndTest, PreCreateWindowChangesStylesOrRefusesAndTheObjectSeesTheFirstMessages) {
  StyleChanger w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"Styled", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100}, nullptr, 0));
  EXPECT_TRUE(w.GetStyle() & WS_BORDER);
  EXPECT_TRUE(w.GetExStyle() & WS_EX_TOOLWINDOW);
  ASSERT_GE(g_log.size(), 2u);
  EXPECT_EQ(g_log[0], "OnGetMinMaxInfo");
  EXPECT_EQ(g_log[1], "OnNcCreate attached");
  WCHAR cls[32];
  GetClassNameW(w.m_hWnd, cls, 32);
  EXPECT_EQ(std::u16string(cls), std::u16string(FwDefaultWindowClass()));
  w.DestroyWindow();

  StyleChanger refused;
  refused.refuse = true;
  const size_t windows = ui.Tree().size();
  EXPECT_FALSE(
      refused.CreateEx(0, nullptr, u"No", WS_OVERLAPPEDWINDOW, {0, 0, 10, 10}, nullptr, 0));
  EXPECT_EQ(refused.m_hWnd, nullptr);
  EXPECT_EQ(ui.Tree().size(), windows);
}

// Records the end of a window's life; deletes itself when asked to.
class Mortal : public FwWnd {
 public:
  explicit Mortal(bool self_delete) : self_delete_(self_delete) {}
  void OnDestroy() override {
    g_log.push_back("OnDestroy");
    FwWnd::OnDestroy();
  }
  void OnNcDestroy() override {
    g_log.push_back(m_hWnd ? "OnNcDestroy attached" : "OnNcDestroy detached");
    FwWnd::OnNcDestroy();
  }
  void PostNcDestroy() override {
    g_log.push_back(m_hWnd ? "PostNcDestroy attached" : "PostNcDestroy detached");
    if (self_delete_) delete this;
  }
  void OnLButtonDown(UINT, POINT) override {
    DestroyWindow();
    // Still valid: the window is gone, the object stays until this returns.
    g_log.push_back(m_hWnd ? "after destroy: attached" : "after destroy: detached");
  }

 private:
  bool self_delete_;
};

TEST_F(FwWndTest, PostNcDestroyRunsAfterOnNcDestroyWithTheObjectDetached) {
  Mortal w(false);
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100}, nullptr, 0));
  HWND h = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(g_log, (std::vector<std::string>{"OnDestroy", "OnNcDestroy attached",
                                             "PostNcDestroy detached"}));
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(FwWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(FwWndTest, AWindowDestroyedInsideItsOwnHandlerOutlivesTheHandler) {
  auto* w = new Mortal(true);
  ASSERT_TRUE(w->CreateEx(0, nullptr, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 300},
                          nullptr, 0));
  HWND h = w->m_hWnd;
  ui.Click(h, {20, 20});
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(g_log, (std::vector<std::string>{"OnDestroy", "OnNcDestroy attached",
                                             "after destroy: detached", "PostNcDestroy detached"}));
}

// The class procedure of a child whose object goes before its window.
int g_child_nc_destroys = 0;
LRESULT ChildClassProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCDESTROY) ++g_child_nc_destroys;
  return DefWindowProcW(w, m, wp, lp);
}

// Deletes its child's object while it is destroyed itself, as a view
// dropping its parts in OnDestroy does: the child's window goes only after.
class ChildOwner : public FwWnd {
 public:
  void OnDestroy() override {
    child.reset();
    FwWnd::OnDestroy();
  }
  std::unique_ptr<FwWnd> child;
};

// Regression: the child's later WM_NCDESTROY met no object and went to the
// default procedure, so a control never freed its state.
TEST_F(FwWndTest, AChildWhoseObjectGoesFirstEndsThroughItsOwnProcedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = ChildClassProc;
  wc.lpszClassName = u"FwChildClass";
  RegisterClassExW(&wc);
  ChildOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"", WS_OVERLAPPEDWINDOW, {0, 0, 200, 100}, nullptr, 0));
  owner.child = std::make_unique<FwWnd>();
  ASSERT_TRUE(owner.child->CreateEx(0, u"FwChildClass", u"", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50},
                                    owner.m_hWnd, 1));
  const HWND child = owner.child->m_hWnd;
  g_child_nc_destroys = 0;
  owner.DestroyWindow();
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(g_child_nc_destroys, 1);
}

// A button subclassed by the framework: reflected notifications, its own
// colour and its own drawing.
class ReflectingButton : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnClicked() { g_log.push_back("button: clicked"); }
  BOOL OnDoubleClicked() {
    g_log.push_back("button: double-clicked, parent too");
    return FALSE;
  }
  void OnCustomDraw(NMHDR* header, LRESULT* result) {
    g_log.push_back("button: custom draw " + std::to_string(header->code));
    *result = 7;
  }
  HBRUSH CtlColor(HDC, UINT) override { return brush; }
  void DrawItem(DRAWITEMSTRUCT* item) override {
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
    FillRect(item->hDC, &item->rcItem, red);
    DeleteObject(red);
    RECT inner = item->rcItem;
    InflateRect(&inner, -4, -4);
    FrameRect(item->hDC, &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    g_log.push_back("button: draw");
  }
  HBRUSH brush = nullptr;
};
constexpr FwCmdEntry kButtonCommands[] = {
    FwOnReflectControl<&ReflectingButton::OnClicked>(BN_CLICKED),
    FwOnReflectControlEx<&ReflectingButton::OnDoubleClicked>(BN_DOUBLECLICKED),
    FwOnReflectNotify<&ReflectingButton::OnCustomDraw>(NM_CUSTOMDRAW),
};
const FwCmdMap ReflectingButton::kCommandMap{&FwWnd::kCommandMap, kButtonCommands};

class Parent : public FwWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnClicked() { g_log.push_back("parent: clicked"); }
  void OnDoubleClicked() { g_log.push_back("parent: double-clicked"); }
  void OnCustomDraw(NMHDR*, LRESULT* result) {
    g_log.push_back("parent: custom draw");
    *result = 9;
  }
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT type) override {
    if (answer) return answer;
    return FwWnd::OnCtlColor(dc, control, type);
  }
  HBRUSH answer = nullptr;
};
constexpr UINT kButtonId = 40;
constexpr FwCmdEntry kParentCommands[] = {
    FwOnControl<&Parent::OnClicked>(BN_CLICKED, kButtonId),
    FwOnControl<&Parent::OnDoubleClicked>(BN_DOUBLECLICKED, kButtonId),
    FwOnNotify<&Parent::OnCustomDraw>(NM_CUSTOMDRAW, kButtonId, kButtonId),
};
const FwCmdMap Parent::kCommandMap{&FwWnd::kCommandMap, kParentCommands};

struct ParentAndButton {
  Parent parent;
  ReflectingButton button;
  HWND plain = nullptr;
  explicit ParentAndButton(DWORD button_style = BS_PUSHBUTTON) {
    parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300},
                    nullptr, 0);
    CreateWindowExW(0, u"Button", u"Go", WS_CHILD | WS_VISIBLE | button_style, 10, 10, 80, 30,
                    parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)),
                    nullptr, nullptr);
    button.SubclassDlgItem(kButtonId, &parent);
    plain = CreateWindowExW(0, u"Static", u"plain", WS_CHILD | WS_VISIBLE, 100, 10, 80, 30,
                            parent.m_hWnd, reinterpret_cast<HMENU>(41), nullptr, nullptr);
  }
  ~ParentAndButton() { parent.DestroyWindow(); }
  void Notify(UINT code) {
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, code),
                       reinterpret_cast<LPARAM>(button.m_hWnd));
  }
};

TEST_F(FwWndTest, ReflectedNotificationsConsumeOrPassOnToTheParent) {
  ParentAndButton p;
  ASSERT_TRUE(p.button.m_hWnd);
  ui.Click(p.button.m_hWnd, {5, 5});
  EXPECT_EQ(g_log, std::vector<std::string>{"button: clicked"});
  g_log.clear();
  p.Notify(BN_DOUBLECLICKED);
  EXPECT_EQ(g_log, (std::vector<std::string>{"button: double-clicked, parent too",
                                             "parent: double-clicked"}));
  // Without the child's object the parent routes it as (id, code).
  g_log.clear();
  p.button.UnsubclassWindow();
  ui.Click(GetDlgItem(p.parent.m_hWnd, kButtonId), {5, 5});
  EXPECT_EQ(g_log, std::vector<std::string>{"parent: clicked"});

  // WM_NOTIFY: the reflected handler's result is the parent's answer.
  p.button.SubclassDlgItem(kButtonId, &p.parent);
  g_log.clear();
  NMHDR header{p.button.m_hWnd, kButtonId, NM_CUSTOMDRAW};
  EXPECT_EQ(p.parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&header)), 7);
  EXPECT_EQ(g_log,
            std::vector<std::string>{"button: custom draw " + std::to_string(NM_CUSTOMDRAW)});
  g_log.clear();
  header.hwndFrom = p.plain;
  EXPECT_EQ(p.parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&header)), 9);
  EXPECT_EQ(g_log, std::vector<std::string>{"parent: custom draw"});
}

TEST_F(FwWndTest, ControlColourParentAnswerWinsThenTheChildsThenTheDefault) {
  ParentAndButton p;
  HBRUSH child_brush = CreateSolidBrush(RGB(1, 2, 3));
  HBRUSH parent_brush = CreateSolidBrush(RGB(4, 5, 6));
  HDC dc = GetDC(p.parent.m_hWnd);
  auto ask = [&](HWND control) {
    return reinterpret_cast<HBRUSH>(p.parent.SendMessage(
        WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  };
  const HBRUSH default_brush = reinterpret_cast<HBRUSH>(
      DefWindowProcW(p.parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(p.button.m_hWnd)));
  EXPECT_EQ(ask(p.button.m_hWnd), default_brush) << "neither answers";
  p.button.brush = child_brush;
  EXPECT_EQ(ask(p.button.m_hWnd), child_brush) << "the child's reflected brush";
  EXPECT_EQ(ask(p.plain), default_brush) << "a control without an object";
  p.parent.answer = parent_brush;
  EXPECT_EQ(ask(p.button.m_hWnd), parent_brush) << "the parent's own answer wins";
  ReleaseDC(p.parent.m_hWnd, dc);
  DeleteObject(child_brush);
  DeleteObject(parent_brush);
}

TEST_F(FwWndTest, OwnerDrawReachesTheSubclassedButton) {
  ParentAndButton p(BS_OWNERDRAW);
  p.button.Invalidate();
  ui.RunUntilIdle();
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "button: draw"), g_log.end());
  ui.ExpectImageNear(ui.Capture(p.button.m_hWnd),
                     std::string(PAGORY_TEST_DATA) + "/owner_drawn_button.png", 0);
  EXPECT_EQ(ui.Pixel(p.button.m_hWnd, {1, 1}), RGB(200, 30, 30));
  EXPECT_EQ(ui.Pixel(p.button.m_hWnd, {4, 4}), RGB(0, 0, 0));
}

}  // namespace

namespace {

TEST(FwWndForwards, StyleAndCoordinateForms) {
  plat::test::UiSession ui;
  FwWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"Forms", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         {100, 100, 400, 300}, nullptr, 0));
  EXPECT_TRUE(w.ModifyStyle(WS_MAXIMIZEBOX, WS_BORDER, SWP_FRAMECHANGED));
  EXPECT_FALSE(w.GetStyle() & WS_MAXIMIZEBOX);
  EXPECT_TRUE(w.GetStyle() & WS_BORDER);
  EXPECT_FALSE(w.ModifyStyle(WS_MAXIMIZEBOX, 0)) << "nothing to change";
  RECT r{0, 0, 10, 20};
  w.ClientToScreen(&r);
  POINT origin{0, 0};
  w.ClientToScreen(&origin);
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.bottom - r.top, 20);
  w.ScreenToClient(&r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 20);
  w.SetWindowTextW(u"Renamed");
  WCHAR text[16];
  GetWindowTextW(w.m_hWnd, text, 16);
  EXPECT_EQ(std::u16string(text), u"Renamed");
  w.DestroyWindow();
}

}  // namespace
