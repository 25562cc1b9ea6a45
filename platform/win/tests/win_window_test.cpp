// Message orders of creation, destruction, positioning and subclassing,
// checked through the session's traces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

using Names = std::vector<std::string>;

LRESULT PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

LRESULT RefuseNcCreate(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCCREATE) return FALSE;
  return DefWindowProcW(w, m, wp, lp);
}

LRESULT RefuseCreate(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CREATE) return -1;
  return DefWindowProcW(w, m, wp, lp);
}

// Records IsWindow during its own destruction messages.
std::vector<std::pair<UINT, BOOL>> g_alive;
LRESULT WatchDestroy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY || m == WM_NCDESTROY) g_alive.emplace_back(m, IsWindow(w));
  return DefWindowProcW(w, m, wp, lp);
}

LRESULT SwallowPosChanged(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_WINDOWPOSCHANGED) return 0;
  return DefWindowProcW(w, m, wp, lp);
}

LRESULT RewritePos(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
    pos->cx = 77;
    pos->flags &= ~SWP_NOSIZE;
  }
  return DefWindowProcW(w, m, wp, lp);
}

class WindowTest : public ::testing::Test {
 protected:
  void Register(const char16_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = ui.Instance();
    wc.lpszClassName = name;
    wc.cbWndExtra = 16;
    ASSERT_NE(RegisterClassExW(&wc), 0);
    classes.push_back(name);
  }
  void TearDown() override {
    for (const char16_t* c : classes) UnregisterClassW(c, ui.Instance());
  }
  HWND Child(const char16_t* cls, HWND parent, DWORD style, int id, DWORD ex = 0) {
    return CreateWindowExW(ex, cls, u"child", WS_CHILD | style, 1, 2, 30, 40, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), ui.Instance(),
                           nullptr);
  }

  plat::test::UiSession ui;
  std::vector<const char16_t*> classes;
};

TEST_F(WindowTest, PropertiesAreFoundByNameWhateverItsCase) {
  HWND w = ui.CreateTopLevel(u"Props", PlainProc, {0, 0, 50, 50});
  ASSERT_TRUE(SetPropW(w, u"KitProc", reinterpret_cast<HANDLE>(1)));
  ASSERT_TRUE(SetPropW(w, u"KitProcs", reinterpret_cast<HANDLE>(2)));
  ASSERT_TRUE(SetPropW(w, MAKEINTATOM(0xC123), reinterpret_cast<HANDLE>(3)));
  ASSERT_TRUE(SetPropW(w, u"\u00C4rger", reinterpret_cast<HANDLE>(5)));
  struct Case {
    const char16_t* name;
    uintptr_t found;
  };
  const Case cases[] = {
      {u"KitProc", 1},    {u"kitproc", 1},    {u"KITPROC", 1},   {u"KitProcs", 2}, {u"kitPROCS", 2},
      {u"KitPro", 0},     {u"KitProcss", 0},  {u"", 0},          {u"#49443", 3},   {u"Kit", 0},
      {u"\u00C4rger", 5}, {u"\u00C4RGER", 5}, {u"\u00C4rge", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.name).size());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropW(w, c.name)), c.found);
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropW(w, MAKEINTATOM(0xC123))), 3u);
  EXPECT_EQ(GetPropW(w, MAKEINTATOM(0xC124)), nullptr);
  EXPECT_EQ(GetPropW(w, nullptr), nullptr);
  // Setting under another case replaces the one property.
  ASSERT_TRUE(SetPropW(w, u"KITPROC", reinterpret_cast<HANDLE>(4)));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropW(w, u"kitProc")), 4u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(RemovePropW(w, u"kitproc")), 4u);
  EXPECT_EQ(GetPropW(w, u"KitProc"), nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropW(w, u"KitProcs")), 2u);
  DestroyWindow(w);
}

TEST_F(WindowTest, CreationOrders) {
  Register(u"Plain", PlainProc);
  HWND parent = CreateWindowExW(0, u"Plain", u"parent", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                                nullptr, nullptr, ui.Instance(), nullptr);
  ASSERT_TRUE(parent);
  EXPECT_EQ(ui.TraceNames(parent), (Names{"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE",
                                          "WM_CREATE", "WM_SIZE", "WM_MOVE"}));
  ui.ClearTrace();

  HWND hidden = Child(u"Plain", parent, 0, 5);
  EXPECT_EQ(ui.TraceNames(hidden),
            (Names{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}));
  EXPECT_EQ(ui.TraceNames(parent), (Names{"WM_PARENTNOTIFY"}));
  ui.ClearTrace();

  HWND visible = Child(u"Plain", parent, WS_VISIBLE, 6);
  EXPECT_EQ(ui.TraceNames(visible),
            (Names{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE",
                   "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
  ui.ClearTrace();

  HWND quiet = Child(u"Plain", parent, 0, 7, WS_EX_NOPARENTNOTIFY);
  EXPECT_TRUE(quiet);
  EXPECT_TRUE(ui.TraceNames(parent).empty());
  EXPECT_EQ(GetDlgCtrlID(hidden), 5);
  EXPECT_EQ(GetDlgItem(parent, 6), visible);
  EXPECT_EQ(GetParent(hidden), parent);
  EXPECT_TRUE(IsChild(parent, visible));
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(hidden));
}

TEST_F(WindowTest, RefusedCreationSendsNcDestroyAndLeavesNothing) {
  Register(u"NoNc", RefuseNcCreate);
  Register(u"NoCreate", RefuseCreate);
  const size_t before = plat::LiveWindows().size();
  EXPECT_EQ(CreateWindowExW(0, u"NoNc", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            ui.Instance(), nullptr),
            nullptr);
  EXPECT_EQ(CreateWindowExW(0, u"NoCreate", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            ui.Instance(), nullptr),
            nullptr);
  EXPECT_EQ(plat::LiveWindows().size(), before);
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            ui.Instance(), nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, DestroyOrderAndHandleLifetime) {
  Register(u"Watch", WatchDestroy);
  g_alive.clear();
  HWND parent = CreateWindowExW(0, u"Watch", u"p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                                nullptr, ui.Instance(), nullptr);
  HWND a = Child(u"Watch", parent, 0, 1);
  HWND b = Child(u"Watch", parent, 0, 2);
  HWND popup = CreateWindowExW(0, u"Watch", u"owned", WS_POPUP, 0, 0, 50, 50, parent, nullptr,
                               ui.Instance(), nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
  ui.ClearTrace();
  EXPECT_TRUE(DestroyWindow(parent));
  for (const auto& [m, alive] : g_alive) EXPECT_TRUE(alive) << plat::DescribeMessage(m);
  for (HWND w : {parent, a, b, popup}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessageW(parent, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // WM_DESTROY parent first, WM_NCDESTROY children first.
  auto index = [&](HWND w, const char* name) {
    auto t = ui.Trace(w);
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].name == name) return static_cast<int>(i);
    }
    return -1;
  };
  ASSERT_GE(index(parent, "WM_DESTROY"), 0);
  ASSERT_GE(index(a, "WM_NCDESTROY"), 0);
  ASSERT_GE(index(popup, "WM_NCDESTROY"), 0);
  EXPECT_EQ(g_alive.size(), 8u);
  EXPECT_EQ(g_alive[0].first, WM_DESTROY);  // the owned popup goes first, whole
}

TEST_F(WindowTest, SetWindowPosOrders) {
  Register(u"Plain", PlainProc);
  Register(u"Swallow", SwallowPosChanged);
  Register(u"Rewrite", RewritePos);
  HWND top = CreateWindowExW(0, u"Plain", u"t", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                             ui.Instance(), nullptr);
  HWND w = Child(u"Plain", top, 0, 1);
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    Names expected;
  } cases[] = {
      {5,
       6,
       0,
       0,
       SWP_NOSIZE | SWP_NOZORDER,
       {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE"}},
      {0,
       0,
       50,
       60,
       SWP_NOMOVE | SWP_NOZORDER,
       {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_SIZE"}},
      {9,
       9,
       70,
       70,
       SWP_NOZORDER,
       {"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE"}},
      {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}},
  };
  for (const Case& c : cases) {
    ui.ClearTrace();
    EXPECT_TRUE(SetWindowPos(w, HWND_TOP, c.x, c.y, c.cx, c.cy, c.flags));
    EXPECT_EQ(ui.TraceNames(w), c.expected);
  }
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 9);
  EXPECT_EQ(r.right - r.left, 70);

  HWND swallow = Child(u"Swallow", top, 0, 2);
  ui.ClearTrace();
  SetWindowPos(swallow, nullptr, 3, 3, 20, 20, SWP_NOZORDER);
  EXPECT_EQ(ui.TraceNames(swallow),
            (Names{"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED"}));

  HWND rewrite = Child(u"Rewrite", top, 0, 3);
  SetWindowPos(rewrite, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  GetClientRect(rewrite, &r);
  EXPECT_EQ(r.right, 77);
  DestroyWindow(top);
}

TEST_F(WindowTest, ShowWindowStatesAndStyles) {
  Register(u"Plain", PlainProc);
  HWND w = CreateWindowExW(0, u"Plain", u"t", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr,
                           nullptr, ui.Instance(), nullptr);
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w));
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMAXIMIZED));
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 400);
  ui.ClearTrace();
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_EQ(ui.TraceNames(w)[0], "WM_SHOWWINDOW");
  EXPECT_FALSE(IsWindowVisible(w));

  ui.ClearTrace();
  const LONG old = GetWindowLongW(w, GWL_STYLE);
  EXPECT_EQ(SetWindowLongW(w, GWL_STYLE, old | WS_VSCROLL), old);
  EXPECT_EQ(ui.TraceNames(w), (Names{"WM_STYLECHANGING", "WM_STYLECHANGED"}));
  EXPECT_EQ(GetWindowLongPtrW(w, 100), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  DestroyWindow(w);
}

LRESULT Layer1(HWND, UINT, WPARAM, LPARAM);
LRESULT Layer2(HWND, UINT, WPARAM, LPARAM);
WNDPROC g_prev[3];
std::vector<int> g_layers;
LRESULT Layer0(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER) g_layers.push_back(0);
  return CallWindowProcW(g_prev[0], w, m, wp, lp);
}
LRESULT Layer1(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER) g_layers.push_back(1);
  return CallWindowProcW(g_prev[1], w, m, wp, lp);
}
LRESULT Layer2(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER) g_layers.push_back(2);
  return CallWindowProcW(g_prev[2], w, m, wp, lp);
}

TEST_F(WindowTest, SubclassChainAndCreationHook) {
  Register(u"Plain", PlainProc);
  HWND seen = nullptr;
  std::vector<std::string> first_message;
  plat::SetCreationHook([&](HWND w) {
    seen = w;
    first_message = ui.TraceNames(w);
  });
  HWND w = CreateWindowExW(0, u"Plain", u"t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           ui.Instance(), nullptr);
  EXPECT_EQ(seen, w);
  EXPECT_TRUE(first_message.empty());
  g_prev[2] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, (LONG_PTR)Layer2));
  g_prev[1] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, (LONG_PTR)Layer1));
  g_prev[0] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, (LONG_PTR)Layer0));
  EXPECT_EQ(g_prev[2], PlainProc);
  g_layers.clear();
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(g_layers, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(SetWindowTextW(w, u"hello"));
  char16_t buffer[16];
  EXPECT_EQ(GetWindowTextW(w, buffer, 16), 5);
  EXPECT_EQ(std::u16string(buffer), u"hello");
  EXPECT_EQ(FindWindowW(u"plain", u"hello"), w);
  DestroyWindow(w);
}

// A window's own procedure looks itself up after whatever an outer
// subclass procedure did first during the same message.
struct SelfLookup {
  void* object = nullptr;
  BOOL alive = FALSE;
  LRESULT text_length = -1;
};
SelfLookup g_self;
std::function<void(HWND)> g_first;
int g_object_a = 0, g_object_b = 0;

LRESULT LookSelfUp(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_APP) return DefWindowProcW(w, m, wp, lp);
  g_self =
      SelfLookup{plat::GetWindowObject(w), IsWindow(w), DefWindowProcW(w, WM_GETTEXTLENGTH, 0, 0)};
  return 0;
}

LRESULT ActFirst(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP + 1) {
    plat::SetWindowObject(w, &g_object_b);
    return 0;
  }
  if (m == WM_APP && g_first) g_first(w);
  return CallWindowProcW(LookSelfUp, w, m, wp, lp);
}

// Another window whose procedure changes the first window's object, nested
// inside the first one's message.
HWND g_first_window = nullptr;
LRESULT ChangeFirstsObject(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP + 2) plat::SetWindowObject(g_first_window, &g_object_b);
  return DefWindowProcW(w, m, wp, lp);
}

TEST_F(WindowTest, WindowLooksItselfUpAfterChangesDuringItsMessage) {
  Register(u"ActFirst", ActFirst);
  Register(u"ChangeFirst", ChangeFirstsObject);
  HWND other = CreateWindowExW(0, u"ChangeFirst", u"o", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               ui.Instance(), nullptr);
  struct Case {
    const char* name;
    std::function<void(HWND)> first;
    void* object;
    bool alive;
  };
  const Case cases[] = {
      {"nothing", nullptr, &g_object_a, true},
      {"object set", [](HWND w) { plat::SetWindowObject(w, &g_object_b); }, &g_object_b, true},
      {"object cleared", [](HWND w) { plat::SetWindowObject(w, nullptr); }, nullptr, true},
      {"object set by another thread",
       [](HWND w) { std::thread([w] { plat::SetWindowObject(w, &g_object_b); }).join(); },
       &g_object_b, true},
      {"object set inside a nested message to itself",
       [](HWND w) { SendMessageW(w, WM_APP + 1, 0, 0); }, &g_object_b, true},
      {"object set inside a nested message to another window",
       [other](HWND) { SendMessageW(other, WM_APP + 2, 0, 0); }, &g_object_b, true},
      {"nested message to another window", [other](HWND) { SendMessageW(other, WM_NULL, 0, 0); },
       &g_object_a, true},
      {"procedure replaced",
       [](HWND w) { SetWindowLongPtrW(w, GWLP_WNDPROC, (LONG_PTR)LookSelfUp); }, &g_object_a, true},
      {"window destroyed", [](HWND w) { DestroyWindow(w); }, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = CreateWindowExW(0, u"ActFirst", u"abc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ui.Instance(), nullptr);
    ASSERT_TRUE(w);
    g_first_window = w;
    ASSERT_TRUE(plat::SetWindowObject(w, &g_object_a));
    g_first = c.first;
    g_self = {};
    SendMessageW(w, WM_APP, 0, 0);
    EXPECT_EQ(g_self.object, c.object);
    EXPECT_EQ(g_self.alive, c.alive ? TRUE : FALSE);
    EXPECT_EQ(g_self.text_length, c.alive ? 3 : 0);
    // Once the message is over, the window answers as it did inside it.
    EXPECT_EQ(plat::GetWindowObject(w), c.object);
    EXPECT_EQ(IsWindow(w), c.alive ? TRUE : FALSE);
    g_first = nullptr;
    if (c.alive) DestroyWindow(w);
  }
  DestroyWindow(other);
}

// A window that destroys itself when it receives one message.
UINT g_die_on = 0;
std::vector<UINT> g_after_death;
LRESULT DieOn(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (!IsWindow(w)) g_after_death.push_back(m);
  if (m == g_die_on) {
    DestroyWindow(w);
    return m == WM_NCCREATE ? TRUE : 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

TEST_F(WindowTest, CallsStopWhenTheWindowDiesInsideTheirMessages) {
  Register(u"DieOn", DieOn);
  struct Case {
    const char* name;
    UINT die_on;
    bool creation_fails;
    std::function<BOOL(HWND)> call;
    BOOL result;
  };
  const Case cases[] = {
      {"SetWindowPos, in WM_WINDOWPOSCHANGING", WM_WINDOWPOSCHANGING, false,
       [](HWND w) { return SetWindowPos(w, nullptr, 5, 5, 20, 20, SWP_NOZORDER); }, FALSE},
      {"SetWindowPos, in WM_NCCALCSIZE", WM_NCCALCSIZE, false,
       [](HWND w) { return SetWindowPos(w, nullptr, 0, 0, 20, 20, SWP_NOZORDER | SWP_NOMOVE); },
       FALSE},
      {"ShowWindow, in WM_SHOWWINDOW", WM_SHOWWINDOW, false,
       [](HWND w) { return ShowWindow(w, SW_SHOW); }, FALSE},
      {"CreateWindowExW, in WM_NCCREATE", WM_NCCREATE, true, nullptr, FALSE},
      {"CreateWindowExW, in WM_CREATE", WM_CREATE, true, nullptr, FALSE},
      {"CreateWindowExW, in WM_SIZE", WM_SIZE, true, nullptr, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_die_on = c.creation_fails ? c.die_on : 0;
    g_after_death.clear();
    HWND w = CreateWindowExW(0, u"DieOn", u"d", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ui.Instance(), nullptr);
    if (c.creation_fails) {
      EXPECT_EQ(w, nullptr);
    } else {
      ASSERT_TRUE(w);
      g_die_on = c.die_on;
      EXPECT_EQ(c.call(w), c.result);
      EXPECT_FALSE(IsWindow(w));
    }
    // Nothing reaches the procedure once its window is gone.
    EXPECT_EQ(g_after_death, std::vector<UINT>{});
  }
  g_die_on = 0;
}

TEST(WindowSystem, MetricsColoursAndParameters) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  RECT wa;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(wa.bottom, 984);
  RECT r{0, 0, 100, 100};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.top, -4 - 19);
}

TEST(WindowSystem, User32ExportsFoundByName) {
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_TRUE(user32);
  for (const char* name :
       {"CreateWindowExW", "DestroyWindow", "SendMessageW", "PostMessageW", "GetMessageW",
        "PeekMessageW", "DispatchMessageW", "SetTimer", "KillTimer", "SetWindowsHookExW",
        "CallNextHookEx", "DefWindowProcW", "GetSystemMetrics", "GetSysColor", "SetWindowPos",
        "ShowWindow", "MsgWaitForMultipleObjects", "RegisterWindowMessageW"}) {
    EXPECT_TRUE(GetProcAddress(user32, name)) << name;
  }
}

}  // namespace
