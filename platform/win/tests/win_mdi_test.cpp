// The MDI client's protocol: creation, activation order, the maximised
// state passed on, destruction, cycling, the accelerators, tiling and
// cascading; and deferred window positions.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

struct Activation {
  HWND receiver;
  HWND losing;
  HWND gaining;
  bool operator==(const Activation&) const = default;
};
std::vector<Activation> g_activations;

LRESULT ChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_MDIACTIVATE) {
    g_activations.push_back({w, reinterpret_cast<HWND>(wp), reinterpret_cast<HWND>(lp)});
  }
  return DefMDIChildProcW(w, m, wp, lp);
}

HWND g_client = nullptr;
LRESULT FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefFrameProcW(w, g_client, m, wp, lp);
}

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_activations.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = ui.Instance();
    wc.lpszClassName = u"MdiTestChild";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    frame = ui.CreateTopLevel(u"Frame", FrameProc, {0, 0, 800, 600});
    window_menu = CreatePopupMenu();
    AppendMenuW(window_menu, MF_STRING, 100, u"&Cascade");
    CLIENTCREATESTRUCT ccs{window_menu, 1000};
    RECT rc{};
    GetClientRect(frame, &rc);
    g_client = client = CreateWindowExW(
        0, u"MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, rc.right,
        rc.bottom, frame, reinterpret_cast<HMENU>(0xE900), ui.Instance(), &ccs);
    ASSERT_NE(client, nullptr);
    plat::SetMessagePumpFilter([this](MSG* msg) { return TranslateMDISysAccel(client, msg); });
  }
  void TearDown() override {
    plat::SetMessagePumpFilter(nullptr);
    DestroyWindow(frame);
    DestroyMenu(window_menu);
    UnregisterClassW(u"MdiTestChild", ui.Instance());
    g_client = nullptr;
  }
  HWND NewChild(const char16_t* title, DWORD style = WS_VISIBLE) {
    HWND h = CreateMDIWindowW(u"MdiTestChild", title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, client, ui.Instance(), 0);
    ui.RunUntilIdle();
    return h;
  }
  RECT RectIn(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  HWND Active(BOOL* maximised = nullptr) {
    return reinterpret_cast<HWND>(
        SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
  }
  RECT Area() {
    RECT r{};
    GetClientRect(client, &r);
    return r;
  }

  plat::test::UiSession ui;
  HWND frame = nullptr;
  HWND client = nullptr;
  HMENU window_menu = nullptr;
};

TEST_F(MdiTest, ChildrenCascadeWithStylesIdsAndActivationPairs) {
  HWND a = NewChild(u"A"), b = NewChild(u"B"), c = NewChild(u"C");
  const int step = plat::MdiCascadeStep();
  const RECT area = Area();
  int i = 0;
  for (HWND h : {a, b, c}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetParent(h), client);
    EXPECT_EQ(GetDlgCtrlID(h), 1000 + i);
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_MDICHILD);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION),
              WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION);
    const RECT r = RectIn(h);
    EXPECT_EQ(r.left, i * step);
    EXPECT_EQ(r.top, i * step);
    EXPECT_EQ(r.right - r.left, area.right * 3 / 4);
    ++i;
  }
  EXPECT_EQ(Active(), c);
  EXPECT_EQ(g_activations,
            (std::vector<Activation>{{a, nullptr, a}, {a, a, b}, {b, a, b}, {b, b, c}, {c, b, c}}));
  // The window menu lists the children, the active one checked.
  ASSERT_EQ(GetMenuItemCount(window_menu), 5);
  EXPECT_EQ(GetMenuItemID(window_menu, 4), 1002u);
  EXPECT_TRUE(GetMenuState(window_menu, 1002, MF_BYCOMMAND) & MF_CHECKED);
  // A child id through the frame activates that child.
  g_activations.clear();
  SendMessageW(frame, WM_COMMAND, 1000, 0);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(g_activations, (std::vector<Activation>{{c, c, a}, {a, c, a}}));
}

TEST_F(MdiTest, MaximisedStatePassesToTheNextActiveChild) {
  HWND a = NewChild(u"A"), b = NewChild(u"B");
  SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  BOOL maximised = FALSE;
  EXPECT_EQ(Active(&maximised), b);
  EXPECT_TRUE(maximised);
  // The maximised child's client area is the MDI client's.
  RECT cr{};
  GetClientRect(b, &cr);
  EXPECT_EQ(cr.right, Area().right);
  EXPECT_EQ(cr.bottom, Area().bottom);

  SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(&maximised), a);
  EXPECT_TRUE(maximised);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  // A new visible child arrives maximised too.
  HWND c = NewChild(u"C");
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(a));
  SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_EQ(Active(&maximised), c);
  EXPECT_FALSE(maximised);
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextAndRenumbers) {
  HWND a = NewChild(u"A"), b = NewChild(u"B"), c = NewChild(u"C");
  g_activations.clear();
  SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(g_activations, (std::vector<Activation>{{c, c, b}, {b, c, b}}));
  // Destroying a child directly keeps the ids contiguous.
  DestroyWindow(a);
  EXPECT_EQ(GetDlgCtrlID(b), 1000);
  EXPECT_EQ(Active(), b);
  // WM_CLOSE of the last child destroys it; nothing is active then.
  SendMessageW(b, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(Active(), nullptr);
}

// Children that leave the client behind its back (no WM_MDIDESTROY, no
// destruction it hears of) are dropped at the next question.
TEST_F(MdiTest, ChildrenThatLeaveUntoldAreDroppedAtTheNextQuestion) {
  struct Case {
    const char* what;
    bool active_leaves;
    void (*leave)(HWND child, HWND frame);
  };
  const Case cases[] = {
      {"active moved to the frame", true, [](HWND h, HWND f) { SetParent(h, f); }},
      {"other moved to the frame", false, [](HWND h, HWND f) { SetParent(h, f); }},
      {"active no longer a child window", true,
       [](HWND h, HWND) {
         SetWindowLongPtrW(h, GWL_STYLE, GetWindowLongPtrW(h, GWL_STYLE) & ~WS_CHILD);
       }},
      {"other no longer a child window", false,
       [](HWND h, HWND) {
         SetWindowLongPtrW(h, GWL_STYLE, GetWindowLongPtrW(h, GWL_STYLE) & ~WS_CHILD);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND a = NewChild(u"A"), b = NewChild(u"B");
    ASSERT_EQ(Active(), b);
    // Asked twice with nothing changed: the same answer.
    EXPECT_EQ(Active(), b);
    HWND leaving = c.active_leaves ? b : a;
    HWND staying = c.active_leaves ? a : b;
    c.leave(leaving, frame);
    EXPECT_EQ(Active(), c.active_leaves ? nullptr : b);
    EXPECT_EQ(GetDlgCtrlID(staying), 1000);
    DestroyWindow(leaving);
    SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(staying), 0);
    EXPECT_FALSE(IsWindow(staying));
    EXPECT_EQ(Active(), nullptr);
  }
}

TEST_F(MdiTest, NextAndAcceleratorsCycleAndClose) {
  HWND a = NewChild(u"A"), b = NewChild(u"B"), c = NewChild(u"C");
  // Z-order top to bottom: c, b, a.
  SendMessageW(client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), b);  // c goes to the bottom: b, a, c
  SendMessageW(client, WM_MDINEXT, 0, 1);
  EXPECT_EQ(Active(), c);  // the bottom one: c, b, a

  ui.Key(VK_F6, plat::test::UiSession::kCtrl);
  EXPECT_EQ(Active(), b);  // b, a, c
  ui.Key(VK_F6, plat::test::UiSession::kCtrl);
  EXPECT_EQ(Active(), a);  // a, c, b
  ui.Key(VK_F6, plat::test::UiSession::kCtrl | plat::test::UiSession::kShift);
  EXPECT_EQ(Active(), b);  // the bottom one: b, a, c
  ui.Key(VK_F4, plat::test::UiSession::kCtrl);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(Active(), a);
  // Without Ctrl the keys are not taken.
  MSG msg{a, WM_KEYDOWN, VK_F4, 0, 0, {}};
  EXPECT_FALSE(TranslateMDISysAccel(client, &msg));
}

TEST_F(MdiTest, TileAndCascadeRectangles) {
  std::vector<HWND> kids;
  for (const char16_t* t : {u"1", u"2", u"3", u"4", u"5"}) kids.push_back(NewChild(t));
  const RECT area = Area();
  // Top to bottom in z-order: the newest first.
  std::vector<HWND> z(kids.rbegin(), kids.rend());
  for (UINT how : {MDITILE_VERTICAL, MDITILE_HORIZONTAL}) {
    SCOPED_TRACE(how);
    EXPECT_TRUE(SendMessageW(client, WM_MDITILE, how, 0));
    for (int i = 0; i < 5; ++i) {
      const RECT expected = plat::MdiTileRect(area, i, 5, how);
      const RECT got = RectIn(z[i]);
      EXPECT_EQ(Tie(got), Tie(expected));
    }
  }
  // Five windows in two columns of two and three.
  const RECT first = plat::MdiTileRect(area, 0, 5, MDITILE_VERTICAL);
  EXPECT_EQ(Tie(first), Tie(RECT{0, 0, area.right / 2, area.bottom / 2}));
  const RECT last = plat::MdiTileRect(area, 4, 5, MDITILE_VERTICAL);
  EXPECT_EQ(Tie(last), Tie(RECT{area.right / 2, area.bottom * 2 / 3, area.right, area.bottom}));

  EXPECT_TRUE(SendMessageW(client, WM_MDICASCADE, 0, 0));
  const int step = plat::MdiCascadeStep();
  for (int i = 0; i < 5; ++i) {
    // The bottom window at the origin, the top one furthest in.
    const RECT got = RectIn(z[4 - i]);
    EXPECT_EQ(got.left, i * step);
    EXPECT_EQ(got.top, i * step);
    EXPECT_EQ(Tie(got), Tie(plat::MdiCascadeRect(area, i, 5)));
  }
  EXPECT_EQ(Active(), kids.back());
}

LRESULT PosProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

TEST(DeferWindowPos, BatchMatchesSetWindowPosCalls) {
  plat::test::UiSession ui;
  HWND parent = ui.CreateTopLevel(u"P", PosProc, {0, 0, 400, 400});
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PosProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"DeferTestChild";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  const struct {
    int x, y, cx, cy;
    UINT flags;
  } moves[] = {{1, 2, 30, 40, SWP_NOZORDER},
               {5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER},
               {0, 0, 70, 80, SWP_NOMOVE | SWP_NOZORDER},
               {9, 9, 9, 9, SWP_NOZORDER | SWP_NOACTIVATE},
               {20, 30, 40, 50, SWP_NOZORDER | SWP_HIDEWINDOW}};
  auto make = [&] {
    std::vector<HWND> out;
    for (int i = 0; i < 5; ++i) {
      out.push_back(CreateWindowExW(0, u"DeferTestChild", nullptr, WS_CHILD | WS_VISIBLE, 100, 100,
                                    10, 10, parent, nullptr, ui.Instance(), nullptr));
    }
    return out;
  };
  auto rects = [&](const std::vector<HWND>& ws) {
    std::vector<std::tuple<LONG, LONG, LONG, LONG, BOOL>> out;
    for (HWND h : ws) {
      RECT r{};
      GetWindowRect(h, &r);
      out.emplace_back(r.left, r.top, r.right, r.bottom, IsWindowVisible(h));
    }
    return out;
  };
  std::vector<HWND> direct = make(), batched = make();
  ui.RunUntilIdle();
  ui.ClearTrace();
  for (int i = 0; i < 5; ++i) {
    const auto& m = moves[i];
    SetWindowPos(direct[i], nullptr, m.x, m.y, m.cx, m.cy, m.flags);
  }
  HDWP batch = BeginDeferWindowPos(5);
  for (int i = 0; i < 5; ++i) {
    const auto& m = moves[i];
    batch = DeferWindowPos(batch, batched[i], nullptr, m.x, m.y, m.cx, m.cy, m.flags);
    ASSERT_NE(batch, nullptr);
  }
  for (HWND h : batched) EXPECT_TRUE(ui.TraceNames(h).empty());  // nothing moves yet
  EXPECT_TRUE(EndDeferWindowPos(batch));
  EXPECT_EQ(rects(direct), rects(batched));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ui.TraceNames(direct[i]), ui.TraceNames(batched[i]));
  // A used batch is gone.
  EXPECT_FALSE(EndDeferWindowPos(batch));

  // A window that dies inside a batch fails the batch after the others moved.
  batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, direct[0], nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  batch = DeferWindowPos(batch, direct[1], nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  batch = DeferWindowPos(batch, direct[2], nullptr, 77, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_NE(batch, nullptr);
  DestroyWindow(direct[1]);
  EXPECT_FALSE(EndDeferWindowPos(batch));
  RECT r{};
  GetWindowRect(direct[2], &r);
  POINT p{r.left, r.top};
  ScreenToClient(parent, &p);
  EXPECT_EQ(p.x, 77);
  // Deferring a dead window answers null and frees the batch.
  batch = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(batch, direct[1], nullptr, 0, 0, 0, 0, SWP_NOZORDER), nullptr);
  EXPECT_FALSE(EndDeferWindowPos(batch));
  DestroyWindow(parent);
  UnregisterClassW(u"DeferTestChild", ui.Instance());
}

}  // namespace

namespace {

TEST(MdiExports, User32FindsTheMdiAndDeferredPositionCalls) {
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  const std::pair<const char*, void*> rows[] = {
      {"DefFrameProcW", reinterpret_cast<void*>(&DefFrameProcW)},
      {"DefMDIChildProcW", reinterpret_cast<void*>(&DefMDIChildProcW)},
      {"TranslateMDISysAccel", reinterpret_cast<void*>(&TranslateMDISysAccel)},
      {"CreateMDIWindowW", reinterpret_cast<void*>(&CreateMDIWindowW)},
      {"BeginDeferWindowPos", reinterpret_cast<void*>(&BeginDeferWindowPos)},
      {"DeferWindowPos", reinterpret_cast<void*>(&DeferWindowPos)},
      {"EndDeferWindowPos", reinterpret_cast<void*>(&EndDeferWindowPos)},
  };
  for (const auto& [name, address] : rows) {
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user32, name)), address) << name;
  }
}

}  // namespace
