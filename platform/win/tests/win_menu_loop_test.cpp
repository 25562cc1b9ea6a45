// The menu loop: popup menus, the menu bar, the system menu and context
// menus, as message orders at the owner, placements and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

using Names = std::vector<std::string>;
using plat::test::UiSession;

const std::set<std::string>& MenuMessages() {
  static const std::set<std::string> names = {
      "WM_ENTERMENULOOP",   "WM_EXITMENULOOP", "WM_INITMENU", "WM_INITMENUPOPUP",
      "WM_UNINITMENUPOPUP", "WM_MENUSELECT",   "WM_MENUCHAR", "WM_COMMAND",
      "WM_SYSCOMMAND",      "WM_MEASUREITEM",  "WM_DRAWITEM", "WM_CONTEXTMENU"};
  return names;
}

// What the owner's procedure answers, set per test.
struct OwnerScript {
  LRESULT menu_char = 0;
  UINT measure_width = 60, measure_height = 24;
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<std::pair<HWND, LPARAM>> contexts;
  std::function<void(HWND, UINT, WPARAM, LPARAM)> also;
};
OwnerScript* g_script = nullptr;

LRESULT OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (g_script) {
    if (g_script->also) g_script->also(w, m, wp, lp);
    switch (m) {
      case WM_MENUCHAR:
        return g_script->menu_char;
      case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        mis->itemWidth = g_script->measure_width;
        mis->itemHeight = g_script->measure_height;
        return TRUE;
      }
      case WM_DRAWITEM:
        g_script->draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        return TRUE;
      case WM_CONTEXTMENU:
        g_script->contexts.emplace_back(w, lp);
        break;
    }
  }
  return DefWindowProcW(w, m, wp, lp);
}

class MenuLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { g_script = &script; }
  void TearDown() override { g_script = nullptr; }

  HWND Owner(RECT rect = {100, 100, 500, 400}) {
    return ui.CreateTopLevel(u"owner", OwnerProc, rect);
  }
  // The menu messages the window got since the last ClearTrace.
  Names MenuTrace(HWND w) {
    Names out;
    for (const std::string& n : ui.TraceNames(w)) {
      if (MenuMessages().count(n)) out.push_back(n);
    }
    return out;
  }
  // The entries of one message at the window.
  std::vector<plat::test::TraceEntry> Entries(HWND w, UINT message) {
    std::vector<plat::test::TraceEntry> out;
    for (const auto& e : ui.Trace(w)) {
      if (e.message == message && e.kind != plat::DeliveryEvent::kPost) out.push_back(e);
    }
    return out;
  }
  static plat::test::WindowMatch MenuOf(HWND owner) {
    plat::test::WindowMatch m;
    m.class_name = plat::kMenuClassName;
    m.owner = owner;
    return m;
  }
  // A point in the middle of item `index` of a shown menu, in the client
  // coordinates of its "#32768" window.
  static POINT ItemPoint(HMENU menu, int index, HWND* window) {
    MENUBARINFO info{};
    info.cbSize = sizeof info;
    RECT r{};
    GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &r);
    *window = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(*window, &p);
    return p;
  }
  HMENU FourItems() {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 101, u"&Alpha");
    AppendMenuW(m, MF_STRING, 102, u"&Beta\tCtrl+B");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING | MF_GRAYED, 103, u"&Gamma");
    AppendMenuW(m, MF_STRING, 0x12345, u"&Wide");
    return m;
  }

  UiSession ui;
  OwnerScript script;
};

TEST_F(MenuLoopTest, PopupChoicesAndDismissalsGiveTheirMessagesAndAnswers) {
  HWND w = Owner();
  struct Case {
    const char* name;
    UINT flags;
    std::function<void(UiSession&, HMENU)> act;
    BOOL answer;
    Names trace;
  };
  const Names opened = {"WM_ENTERMENULOOP", "WM_INITMENU", "WM_INITMENUPOPUP"};
  auto with = [&](Names tail) {
    Names all = opened;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Names closed = {"WM_MENUSELECT", "WM_UNINITMENUPOPUP", "WM_EXITMENULOOP"};
  auto then = [&](Names middle, Names after) {
    Names all = with(middle);
    all.insert(all.end(), closed.begin(), closed.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
  };
  std::vector<Case> cases = {
      {"keys, command returned", TPM_RETURNCMD,
       [](UiSession& s, HMENU) {
         s.Key(VK_DOWN);
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       102, then({"WM_MENUSELECT", "WM_MENUSELECT"}, {})},
      {"keys, command posted", 0,
       [](UiSession& s, HMENU) {
         s.Key(VK_UP);  // wraps to the last item
         s.Key(VK_RETURN);
       },
       1, then({"WM_MENUSELECT"}, {"WM_COMMAND"})},
      {"mnemonic", TPM_RETURNCMD, [](UiSession& s, HMENU) { s.Key('B'); }, 102,
       then({"WM_MENUSELECT"}, {})},
      {"mouse", 0,
       [](UiSession& s, HMENU m) {
         HWND mw;
         const POINT p = ItemPoint(m, 0, &mw);
         s.MoveTo(mw, p);
         s.Click(mw, p);
       },
       1, then({"WM_MENUSELECT"}, {"WM_COMMAND"})},
      {"right button chooses with TPM_RIGHTBUTTON", TPM_RETURNCMD | TPM_RIGHTBUTTON,
       [](UiSession& s, HMENU m) {
         HWND mw;
         const POINT p = ItemPoint(m, 1, &mw);
         s.MoveTo(mw, p);
         s.Click(mw, p, VK_RBUTTON);
       },
       102, then({"WM_MENUSELECT"}, {})},
      {"right button ignored without it", TPM_RETURNCMD,
       [](UiSession& s, HMENU m) {
         HWND mw;
         const POINT p = ItemPoint(m, 1, &mw);
         s.MoveTo(mw, p);
         s.Click(mw, p, VK_RBUTTON);
         s.Key(VK_ESCAPE);
       },
       0, then({"WM_MENUSELECT"}, {})},
      {"escape", TPM_RETURNCMD, [](UiSession& s, HMENU) { s.Key(VK_ESCAPE); }, 0, then({}, {})},
      {"click outside", 0,
       [w](UiSession& s, HMENU) {
         s.Click(w, POINT{380, 280});
       },
       0, then({}, {})},
      {"greyed item stays open, then escape", TPM_RETURNCMD,
       [](UiSession& s, HMENU) {
         s.Key(VK_END);
         s.Key(VK_UP);  // Gamma, greyed: highlighted, not chosen
         s.Key(VK_RETURN);
         s.Key(VK_ESCAPE);
       },
       0, then({"WM_MENUSELECT", "WM_MENUSELECT"}, {})},
      {"no notifications",
       TPM_RETURNCMD | TPM_NONOTIFY,
       [](UiSession& s, HMENU) {
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       101,
       {}},
      {"32-bit id returned whole", TPM_RETURNCMD,
       [](UiSession& s, HMENU) {
         s.Key(VK_END);
         s.Key(VK_RETURN);
       },
       0x12345, then({"WM_MENUSELECT"}, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HMENU m = FourItems();
    ui.ClearTrace();
    ui.OnModal(MenuOf(w), [&](UiSession& s, HWND) { c.act(s, m); });
    EXPECT_EQ(TrackPopupMenu(m, c.flags, 150, 150, 0, w, nullptr), c.answer);
    ui.RunUntilIdle();
    EXPECT_EQ(MenuTrace(w), c.trace);
    DestroyMenu(m);
  }
  // The posted command carries the low 16 bits of the id, and the last
  // WM_MENUSELECT closes with 0xFFFF and a null menu.
  HMENU m = FourItems();
  ui.ClearTrace();
  ui.OnModal(MenuOf(w), [](UiSession& s, HWND) {
    s.Key(VK_END);
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(m, 0, 150, 150, 0, w, nullptr), TRUE);
  ui.RunUntilIdle();
  const auto commands = Entries(w, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(0x2345));
  const auto selects = Entries(w, WM_MENUSELECT);
  ASSERT_FALSE(selects.empty());
  EXPECT_EQ(selects.back().wParam, MAKEWPARAM(0, 0xFFFF));
  EXPECT_EQ(selects.back().lParam, 0);
  EXPECT_EQ(LOWORD(selects.front().wParam), 0x2345);
  EXPECT_EQ(reinterpret_cast<HMENU>(selects.front().lParam), m);
  const auto init = Entries(w, WM_ENTERMENULOOP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].wParam, static_cast<WPARAM>(TRUE));
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, TheOwnerMustBeAWindowOfTheThreadAndOneMenuAtATime) {
  HWND w = Owner();
  HMENU m = FourItems();
  EXPECT_FALSE(TrackPopupMenu(m, 0, 10, 10, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(w), 0, 10, 10, 0, w, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  // A second menu inside the first: refused without TPM_RECURSE.
  HMENU inner = FourItems();
  BOOL nested = -5;
  DWORD error = 0;
  ui.OnModal(MenuOf(w), [&](UiSession&, HWND) {
    nested = TrackPopupMenu(inner, TPM_RETURNCMD, 30, 30, 0, w, nullptr);
    error = GetLastError();
    // With TPM_RECURSE the second menu runs its own loop.
    ui.OnModal(MenuOf(w), [](UiSession& s, HWND) {
      s.Key(VK_DOWN);
      s.Key(VK_RETURN);
    });
    const BOOL second = TrackPopupMenu(inner, TPM_RETURNCMD | TPM_RECURSE, 30, 30, 0, w, nullptr);
    EXPECT_EQ(second, 101);
    EndMenu();
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, w, nullptr), 0);
  EXPECT_EQ(nested, FALSE);
  EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
  DestroyMenu(m);
  DestroyMenu(inner);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, SubMenusOpenByHoverAfterTheDelayAndByRight) {
  HWND w = Owner();
  HMENU m = CreatePopupMenu(), sub = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 1, u"&One");
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
  AppendMenuW(sub, MF_STRING, 21, u"&Inner");
  AppendMenuW(sub, MF_STRING, 22, u"I&nner two");
  // Hover: nothing opens before 400 ms of the clock, the sub-menu at 400.
  size_t before = 0, after = 0;
  ui.OnModal(MenuOf(w), [&](UiSession& s, HWND) {
    HWND mw;
    const POINT p = ItemPoint(m, 1, &mw);
    s.MoveTo(mw, p);
    s.Advance(399);
    before = Entries(w, WM_INITMENUPOPUP).size();
    s.Advance(1);
    after = Entries(w, WM_INITMENUPOPUP).size();
    HWND sw;
    const POINT q = ItemPoint(sub, 1, &sw);
    EXPECT_NE(sw, mw);
    s.MoveTo(sw, q);
    s.Click(sw, q);
  });
  ui.ClearTrace();
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 22);
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(after, 2u);
  const auto inits = Entries(w, WM_INITMENUPOPUP);
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(reinterpret_cast<HMENU>(inits[1].wParam), sub);
  EXPECT_EQ(inits[1].lParam, MAKELPARAM(1, 0));
  EXPECT_EQ(Entries(w, WM_UNINITMENUPOPUP).size(), 2u);
  // Keys: Right opens, Left closes, Right again and Enter chooses.
  ui.ClearTrace();
  ui.OnModal(MenuOf(w), [](UiSession& s, HWND) {
    s.Key(VK_DOWN);
    s.Key(VK_DOWN);
    s.Key(VK_RIGHT);
    s.Key(VK_LEFT);
    s.Key(VK_RIGHT);
    s.Key(VK_DOWN);
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 22);
  EXPECT_EQ(MenuTrace(w),
            (Names{"WM_ENTERMENULOOP", "WM_INITMENU", "WM_INITMENUPOPUP", "WM_MENUSELECT",
                   "WM_MENUSELECT", "WM_INITMENUPOPUP", "WM_MENUSELECT", "WM_UNINITMENUPOPUP",
                   "WM_INITMENUPOPUP", "WM_MENUSELECT", "WM_MENUSELECT", "WM_MENUSELECT",
                   "WM_UNINITMENUPOPUP", "WM_UNINITMENUPOPUP", "WM_EXITMENULOOP"}));
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, MenuCharAnswersEachWay) {
  HWND w = Owner();
  struct Case {
    LRESULT answer;
    BOOL result;
  };
  // 'z' is no mnemonic: the owner decides.
  for (const Case& c :
       {Case{MAKELRESULT(0, MNC_IGNORE), 0}, Case{MAKELRESULT(0, MNC_CLOSE), 0},
        Case{MAKELRESULT(1, MNC_EXECUTE), 102}, Case{MAKELRESULT(4, MNC_SELECT), 0x12345}}) {
    SCOPED_TRACE(HIWORD(c.answer));
    script.menu_char = c.answer;
    HMENU m = FourItems();
    ui.ClearTrace();
    ui.OnModal(MenuOf(w), [&](UiSession& s, HWND) {
      s.Key('Z');
      if (HIWORD(c.answer) == MNC_SELECT) s.Key(VK_RETURN);
      if (HIWORD(c.answer) == MNC_IGNORE) s.Key(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, w, nullptr), c.result);
    const auto chars = Entries(w, WM_MENUCHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(LOWORD(chars[0].wParam), 'z');
    EXPECT_EQ(HIWORD(chars[0].wParam), MF_POPUP);
    EXPECT_EQ(reinterpret_cast<HMENU>(chars[0].lParam), m);
    DestroyMenu(m);
  }
  // Several items with one letter: each press moves on, Enter chooses.
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 1, u"&Same");
  AppendMenuW(m, MF_STRING, 2, u"&same too");
  ui.OnModal(MenuOf(w), [](UiSession& s, HWND) {
    s.Key('S');
    s.Key('S');
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 2);
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, OwnerDrawItemsAreMeasuredOnceAndDrawnPerStateChange) {
  HWND w = Owner();
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_OWNERDRAW, 7, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0x77)));
  AppendMenuW(m, MF_OWNERDRAW | MF_GRAYED | MF_CHECKED, 8,
              reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0x88)));
  for (int run = 0; run < 2; ++run) {
    script.draws.clear();
    ui.ClearTrace();
    ui.OnModal(MenuOf(w), [](UiSession& s, HWND) {
      s.Key(VK_DOWN);
      s.Key(VK_ESCAPE);
    });
    TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, w, nullptr);
    EXPECT_EQ(Entries(w, WM_MEASUREITEM).size(), run == 0 ? 2u : 0u);
    // Both drawn whole, then the first again as selected.
    ASSERT_EQ(script.draws.size(), 3u);
    EXPECT_EQ(script.draws[0].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(script.draws[0].itemData, 0x77u);
    EXPECT_EQ(script.draws[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(script.draws[1].itemState, static_cast<UINT>(ODS_GRAYED | ODS_CHECKED));
    EXPECT_EQ(script.draws[2].itemAction, static_cast<UINT>(ODA_SELECT));
    EXPECT_EQ(script.draws[2].itemState, static_cast<UINT>(ODS_SELECTED));
    EXPECT_EQ(script.draws[2].itemID, 7u);
    EXPECT_EQ(script.draws[0].rcItem.bottom - script.draws[0].rcItem.top, 24);
  }
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, QuitDuringAMenuEndsItAndTheOuterLoopSeesIt) {
  HWND w = Owner();
  HMENU m = FourItems();
  ui.OnModal(MenuOf(w), [](UiSession&, HWND) { PostQuitMessage(3); });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(MenuTrace(w).back(), "WM_EXITMENULOOP");
  DestroyMenu(m);
  DestroyWindow(w);
}

// ---------------------------------------------------------------------------
// Placement.

TEST_F(MenuLoopTest, PopupsStayInsideTheWorkAreaAndOffTheExclusion) {
  HWND w = Owner();
  HMENU m = FourItems();
  RECT shown{};
  auto track = [&](int x, int y, UINT flags, TPMPARAMS* params) {
    ui.OnModal(MenuOf(w), [&](UiSession&, HWND menu) {
      GetWindowRect(menu, &shown);
      EndMenu();
    });
    TrackPopupMenuEx(m, flags | TPM_RETURNCMD, x, y, w, params);
  };
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const UINT aligns[] = {TPM_LEFTALIGN | TPM_TOPALIGN, TPM_CENTERALIGN | TPM_VCENTERALIGN,
                         TPM_RIGHTALIGN | TPM_BOTTOMALIGN, TPM_LEFTALIGN | TPM_BOTTOMALIGN,
                         TPM_RIGHTALIGN | TPM_TOPALIGN};
  const POINT points[] = {{0, 0},     {1279, 0}, {0, 983},    {1279, 983}, {640, 0},
                          {640, 983}, {0, 500},  {1279, 500}, {-50, -50},  {2000, 2000}};
  for (UINT a : aligns) {
    for (POINT p : points) {
      SCOPED_TRACE(testing::Message() << a << " at " << p.x << "," << p.y);
      track(p.x, p.y, a, nullptr);
      EXPECT_GE(shown.left, work.left);
      EXPECT_GE(shown.top, work.top);
      EXPECT_LE(shown.right, work.right);
      EXPECT_LE(shown.bottom, work.bottom);
    }
  }
  // At the point, left and top aligned, when there is room.
  track(300, 200, 0, nullptr);
  EXPECT_EQ(shown.left, 300);
  EXPECT_EQ(shown.top, 200);
  // Near the right edge it flips to the left of the point.
  track(1270, 200, 0, nullptr);
  EXPECT_EQ(shown.right, 1270);
  // The exclusion rectangle stays uncovered, beside it or below it.
  TPMPARAMS params{sizeof params, RECT{280, 180, 420, 260}};
  track(300, 200, 0, &params);
  EXPECT_TRUE(shown.left >= 420 || shown.right <= 280);
  track(300, 200, TPM_VERTICAL, &params);
  EXPECT_TRUE(shown.top >= 260 || shown.bottom <= 180);
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, AMenuTallerThanTheWorkAreaScrollsToEveryItem) {
  HWND w = Owner();
  HMENU m = CreatePopupMenu();
  for (UINT i = 0; i < 80; ++i) AppendMenuW(m, MF_STRING, 1000 + i, u"Item");
  RECT shown{};
  ui.OnModal(MenuOf(w), [&](UiSession& s, HWND menu) {
    GetWindowRect(menu, &shown);
    for (int i = 0; i < 79; ++i) s.Key(VK_DOWN);
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, w, nullptr), 1078);
  EXPECT_EQ(shown.bottom - shown.top, 984);
  ui.OnModal(MenuOf(w), [&](UiSession& s, HWND) {
    s.Key(VK_END);
    s.Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, w, nullptr), 1079);
  // The last item can be reached with the mouse once scrolled to.
  ui.OnModal(MenuOf(w), [&](UiSession& s, HWND menu) {
    s.Key(VK_END);
    POINT p{20, shown.bottom - shown.top - plat::kMenuScrollArrowHeight - 5};
    s.MoveTo(menu, p);
    s.Click(menu, p);
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, w, nullptr), 1079);
  DestroyMenu(m);
  DestroyWindow(w);
}

// ---------------------------------------------------------------------------
// The look.

TEST_F(MenuLoopTest, TheStatedItemSizesHold) {
  HWND w = Owner();
  HMENU m = FourItems();
  std::vector<RECT> rects;
  RECT shown{};
  ui.OnModal(MenuOf(w), [&](UiSession&, HWND menu) {
    GetWindowRect(menu, &shown);
    for (int i = 0; i < 5; ++i) {
      RECT r{};
      EXPECT_TRUE(GetMenuItemRect(w, m, static_cast<UINT>(i), &r));
      rects.push_back(r);
    }
    EXPECT_EQ(MenuItemFromPoint(w, m, POINT{rects[1].left + 2, rects[1].top + 2}), 1);
    EndMenu();
  });
  TrackPopupMenu(m, 0, 200, 100, 0, w, nullptr);
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[0].left, 200 + plat::kMenuBorder);
  EXPECT_EQ(rects[0].top, 100 + plat::kMenuBorder);
  EXPECT_EQ(rects[0].bottom - rects[0].top, plat::kMenuItemHeight);
  EXPECT_EQ(rects[2].bottom - rects[2].top, plat::kMenuSeparatorHeight);
  EXPECT_EQ(rects[4].bottom + plat::kMenuBorder, shown.bottom);
  EXPECT_EQ(rects[0].right + plat::kMenuBorder, shown.right);
  // Every item spans the column: check column, text, "\t" column, arrows.
  for (const RECT& r : rects) EXPECT_EQ(r.right - r.left, rects[0].right - rects[0].left);
  EXPECT_GT(rects[0].right - rects[0].left,
            plat::kMenuCheckColumn + plat::kMenuAccelGap + plat::kMenuArrowColumn);
  // Not shown: no rectangles.
  RECT r;
  EXPECT_FALSE(GetMenuItemRect(w, m, 0, &r));
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST_F(MenuLoopTest, APopupLooksAsReviewed) {
  HWND w = Owner();
  HMENU m = CreatePopupMenu(), sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 9, u"x");
  AppendMenuW(m, MF_STRING, 1, u"&Plain");
  AppendMenuW(m, MF_STRING | MF_GRAYED, 2, u"&Greyed");
  AppendMenuW(m, MF_STRING | MF_CHECKED, 3, u"&Checked");
  AppendMenuW(m, MF_STRING, 4, u"&Radio");
  CheckMenuRadioItem(m, 3, 3, 3, MF_BYPOSITION);
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Sub-menu");
  AppendMenuW(m, MF_STRING, 5, u"&Keys\tCtrl+K");
  ui.OnModal(MenuOf(w), [&](UiSession& s, HWND menu) {
    s.Key(VK_DOWN);  // "Plain" highlighted
    const plat::Image image = s.Capture(menu, UiSession::kWindow);
    s.ExpectImageNear(image, std::string(PAGORY_TEST_DATA) + "/menu_popup.png", 8);
    EndMenu();
  });
  TrackPopupMenu(m, 0, 200, 100, 0, w, nullptr);
  DestroyMenu(m);
  DestroyWindow(w);
}

// ---------------------------------------------------------------------------
// The menu bar and the system menu.

class MenuBarTest : public MenuLoopTest {
 protected:
  HWND BarWindow() {
    HWND w = Owner();
    bar = CreateMenu();
    file = CreatePopupMenu();
    edit = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 11, u"&Open");
    AppendMenuW(file, MF_STRING, 12, u"&Save");
    AppendMenuW(edit, MF_STRING, 21, u"&Copy");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
    AppendMenuW(bar, MF_STRING, 31, u"&Now");
    SetMenu(w, bar);
    return w;
  }
  POINT BarItem(HWND w, int item) {
    MENUBARINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetMenuBarInfo(w, OBJID_MENU, item + 1, &info));
    POINT p{(info.rcBar.left + info.rcBar.right) / 2, (info.rcBar.top + info.rcBar.bottom) / 2};
    ScreenToClient(w, &p);
    return p;
  }
  std::vector<WPARAM> Commands(HWND w, UINT message) {
    std::vector<WPARAM> out;
    for (const auto& e : Entries(w, message)) out.push_back(e.wParam);
    return out;
  }
  HMENU bar = nullptr, file = nullptr, edit = nullptr;
};

TEST_F(MenuBarTest, TheBarTakesItsRowsAndAnswersHtMenu) {
  HWND w = BarWindow();
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin.y - wr.top, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                                   GetSystemMetrics(SM_CYMENU));
  const POINT p = BarItem(w, 0);
  POINT s = p;
  ClientToScreen(w, &s);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)), HTMENU);
  // A right-justified item goes to the row's right end.
  ModifyMenuW(bar, 2, MF_BYPOSITION | MF_STRING | MF_RIGHTJUSTIFY, 31, u"&Now");
  DrawMenuBar(w);
  MENUBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMenuBarInfo(w, OBJID_MENU, 3, &info));
  EXPECT_EQ(info.rcBar.right, wr.right - GetSystemMetrics(SM_CXFRAME));
  // A narrow window wraps its items to further rows.
  SetWindowPos(w, nullptr, 0, 0, 70, 200, SWP_NOMOVE | SWP_NOZORDER);
  ClientToScreen(w, &(origin = POINT{0, 0}));
  GetWindowRect(w, &wr);
  EXPECT_EQ(origin.y - wr.top, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                                   3 * GetSystemMetrics(SM_CYMENU));
  DestroyWindow(w);
}

TEST_F(MenuBarTest, BarInformationFollowsHighlightsAndOpenMenus) {
  HWND w = BarWindow();
  MENUBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMenuBarInfo(w, OBJID_MENU, 0, &info));
  EXPECT_EQ(info.hMenu, bar);
  EXPECT_FALSE(info.fBarFocused);
  ASSERT_TRUE(HiliteMenuItem(w, bar, 1, MF_BYPOSITION | MF_HILITE));
  ASSERT_TRUE(GetMenuBarInfo(w, OBJID_MENU, 2, &info));
  EXPECT_TRUE(info.fFocused);
  EXPECT_TRUE(info.fBarFocused);
  HiliteMenuItem(w, bar, 1, MF_BYPOSITION | MF_UNHILITE);
  EXPECT_FALSE(GetMenuBarInfo(w, OBJID_MENU, 9, &info));
  // The system menu's rectangle is the caption icon.
  GetSystemMenu(w, FALSE);
  ASSERT_TRUE(GetMenuBarInfo(w, OBJID_SYSMENU, 0, &info));
  EXPECT_EQ(info.rcBar.bottom - info.rcBar.top, GetSystemMetrics(SM_CYCAPTION));
  // A shown pop-up: its window answers OBJID_CLIENT with its menu.
  ui.OnModal(MenuOf(w), [&](UiSession&, HWND menu) {
    MENUBARINFO popup{};
    popup.cbSize = sizeof popup;
    EXPECT_TRUE(GetMenuBarInfo(menu, OBJID_CLIENT, 0, &popup));
    EXPECT_EQ(popup.hMenu, file);
    EXPECT_EQ(popup.hwndMenu, menu);
    EndMenu();
  });
  TrackPopupMenu(file, 0, 150, 150, 0, w, nullptr);
  info.cbSize = 4;
  EXPECT_FALSE(GetMenuBarInfo(w, OBJID_MENU, 0, &info));
  DestroyWindow(w);
}

TEST_F(MenuBarTest, ClickAltF10AndMnemonicsOpenTheBar) {
  HWND w = BarWindow();
  struct Case {
    const char* name;
    std::function<void()> start;
    std::function<void(UiSession&)> act;
    UINT command;
  };
  std::vector<Case> cases = {
      {"click", [&] { ui.Click(w, BarItem(w, 0)); },
       [](UiSession& s) {
         s.Key(VK_DOWN);
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       12},
      {"alt", [&] { ui.Key(VK_MENU); },
       [](UiSession& s) {
         s.Key(VK_DOWN);  // opens File
         s.Key(VK_RETURN);
       },
       11},
      {"f10", [&] { ui.Key(VK_F10); },
       [](UiSession& s) {
         s.Key(VK_RIGHT);
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       21},
      {"alt+letter", [&] { ui.Key('E', UiSession::kAlt); }, [](UiSession& s) { s.Key('C'); }, 21},
      {"left and right between pop-ups", [&] { ui.Key('F', UiSession::kAlt); },
       [](UiSession& s) {
         s.Key(VK_RIGHT);  // Edit
         s.Key(VK_LEFT);   // File again
         s.Key(VK_LEFT);   // wraps to Now, a command of the bar itself
         s.Key(VK_RETURN);
       },
       31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ClearTrace();
    ui.OnModal(MenuOf(w), [&](UiSession& s, HWND) { c.act(s); });
    c.start();
    ui.RunUntilIdle();
    EXPECT_EQ(Commands(w, WM_COMMAND), (std::vector<WPARAM>{c.command}));
    const auto enter = Entries(w, WM_ENTERMENULOOP);
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_EQ(enter[0].wParam, static_cast<WPARAM>(FALSE));
    const auto init = Entries(w, WM_INITMENU);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(init[0].wParam), bar);
  }
  DestroyWindow(w);
}

TEST_F(MenuBarTest, TheSystemMenuByAltSpaceIconClickAndCaptionContextMenu) {
  HWND w = BarWindow();
  HMENU sys = GetSystemMenu(w, FALSE);
  InsertMenuW(sys, 5, MF_BYPOSITION | MF_STRING, 2344, u"&Tray");
  RECT wr;
  GetWindowRect(w, &wr);
  const int frame = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
  POINT icon{wr.left + frame + 4, wr.top + frame + cap / 2};
  POINT caption{wr.left + 150, wr.top + frame + cap / 2};
  struct Case {
    const char* name;
    std::function<void()> start;
  };
  std::vector<Case> cases = {
      {"alt+space", [&] { ui.Key(VK_SPACE, UiSession::kAlt); }},
      {"icon click",
       [&] {
         POINT c = icon;
         ScreenToClient(w, &c);
         ui.Click(w, c);
       }},
      {"caption context menu",
       [&] {
         SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w),
                      MAKELPARAM(caption.x, caption.y));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ClearTrace();
    ui.AnswerMenu(2344);
    c.start();
    ui.RunUntilIdle();
    // The system menu's commands arrive as WM_SYSCOMMAND, whatever their id.
    std::vector<WPARAM> sys_commands;
    for (WPARAM v : Commands(w, WM_SYSCOMMAND)) {
      if ((v & 0xFFF0) != SC_KEYMENU && (v & 0xFFF0) != SC_MOUSEMENU) sys_commands.push_back(v);
    }
    EXPECT_EQ(sys_commands, (std::vector<WPARAM>{2344}));
    EXPECT_TRUE(Commands(w, WM_COMMAND).empty());
    const auto inits = Entries(w, WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(HIWORD(inits[0].lParam), 1);  // the system-menu flag
  }
  // Before it opens, its items follow the window's state.
  EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyWindow(w);
}

// Regression: Alt pressed alone on a window without a menu bar (the main
// frame whose bar is a hidden kit pane) dropped its system menu.
TEST_F(MenuBarTest, AltOrF10AloneWithoutABarOpensNoSystemMenu) {
  HWND w = Owner();
  ASSERT_NE(GetWindowLongW(w, GWL_STYLE) & WS_SYSMENU, 0);
  ASSERT_EQ(GetMenu(w), nullptr);
  GetSystemMenu(w, FALSE);
  ui.ClearTrace();
  ui.Key(VK_MENU);
  ui.Key(VK_F10);
  ui.RunUntilIdle();
  EXPECT_TRUE(ui.Menus().empty());
  EXPECT_TRUE(Entries(w, WM_ENTERMENULOOP).empty());
  // The system menu still opens on Alt+Space, and a letter still finds it.
  ui.AnswerMenu(SC_CLOSE);
  ui.Key(VK_SPACE, UiSession::kAlt);
  ui.RunUntilIdle();
  ASSERT_EQ(ui.Menus().size(), 1u);
  std::vector<WPARAM> closes;
  for (const auto& e : Entries(w, WM_SYSCOMMAND))
    if ((e.wParam & 0xFFF0) == SC_CLOSE) closes.push_back(e.wParam);
  EXPECT_EQ(closes.size(), 1u);
  if (IsWindow(w)) DestroyWindow(w);
}

TEST_F(MenuBarTest, AGreyedCloseItemGreysTheCloseBoxAndStopsAltF4) {
  HWND w = BarWindow();
  HMENU sys = GetSystemMenu(w, FALSE);
  EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  RECT wr;
  GetWindowRect(w, &wr);
  const int frame = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
  POINT close{wr.right - frame - 5, wr.top + frame + cap / 2};
  ScreenToClient(w, &close);
  ui.ClearTrace();
  ui.Key(VK_F4, UiSession::kAlt);
  ui.Click(w, close);
  EXPECT_TRUE(IsWindow(w));
  EXPECT_TRUE(Commands(w, WM_SYSCOMMAND).empty());
  const plat::Image image = ui.Capture(w, UiSession::kWindow);
  ui.ExpectImageNear(image, std::string(PAGORY_TEST_DATA) + "/menu_bar_greyed_close.png", 8);
  EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  ui.Key(VK_F4, UiSession::kAlt);
  EXPECT_FALSE(IsWindow(w));
}

// ---------------------------------------------------------------------------
// Context-menu messages.

TEST_F(MenuLoopTest, ContextMenuMessagesComeFromClicksAndKeys) {
  HWND w = Owner();
  HWND child = CreateWindowExW(0, u"PlatTestTopLevel", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100,
                               w, nullptr, ui.Instance(), nullptr);
  SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
  SetFocus(child);
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::pair<HWND, LPARAM>> expected;
  };
  POINT at{20, 30};
  ClientToScreen(child, &at);
  std::vector<Case> cases = {
      {"right click on the child: the child, then its parent",
       [&] {
         ui.Click(child, POINT{20, 30}, VK_RBUTTON);
       },
       {{child, MAKELPARAM(at.x, at.y)}, {w, MAKELPARAM(at.x, at.y)}}},
      {"shift+f10", [&] { ui.Key(VK_F10, UiSession::kShift); }, {{child, -1}, {w, -1}}},
      {"the applications key", [&] { ui.Key(VK_APPS); }, {{child, -1}, {w, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.contexts.clear();
    c.act();
    EXPECT_EQ(script.contexts, c.expected);
  }
  DestroyWindow(w);
}

}  // namespace
