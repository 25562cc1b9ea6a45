// The test session's menu answers, its record of shown menus and its leak
// check of menus and accelerator tables.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

using plat::test::UiSession;

std::vector<std::string> MenuNames(UiSession& ui, HWND w) {
  std::vector<std::string> out;
  for (const std::string& n : ui.TraceNames(w)) {
    if (n == "WM_INITMENUPOPUP" || n == "WM_MENUSELECT" || n == "WM_COMMAND") out.push_back(n);
  }
  return out;
}

// Two levels: "Top" > "Inner" > command 42.
HMENU TwoLevels() {
  HMENU m = CreatePopupMenu(), sub = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 1, u"&First");
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Inner");
  AppendMenuW(sub, MF_STRING, 41, u"&Forty-one");
  AppendMenuW(sub, MF_STRING, 42, u"F&orty-two");
  AppendMenuW(sub, MF_STRING | MF_GRAYED, 43, u"&Greyed");
  return m;
}

TEST(UiSessionMenus, AnswerMenuWalksToTheCommandAndChoosesIt) {
  UiSession ui;
  HWND w = ui.CreateTopLevel(u"owner", DefWindowProcW, {100, 100, 400, 300});
  HMENU m = TwoLevels();
  ui.AnswerMenu(42);
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 120, 120, 0, w, nullptr), 42);
  // Both levels were initialised; the highlight moved to "Inner", then to
  // the command, and the loop closed.
  EXPECT_EQ(MenuNames(ui, w),
            (std::vector<std::string>{"WM_INITMENUPOPUP", "WM_MENUSELECT", "WM_INITMENUPOPUP",
                                      "WM_MENUSELECT", "WM_MENUSELECT"}));
  // Without TPM_RETURNCMD the command arrives as WM_COMMAND.
  ui.ClearTrace();
  ui.AnswerMenu(1);
  EXPECT_EQ(TrackPopupMenu(m, 0, 120, 120, 0, w, nullptr), TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(MenuNames(ui, w).back(), "WM_COMMAND");
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST(UiSessionMenus, AGreyedOrMissingCommandFailsWithTheMenuPrinted) {
  UiSession ui;
  HWND w = ui.CreateTopLevel(u"owner", DefWindowProcW, {100, 100, 400, 300});
  HMENU m = TwoLevels();
  for (UINT command : {43u, 99u}) {
    SCOPED_TRACE(command);
    BOOL answer = -1;
    EXPECT_NONFATAL_FAILURE(
        {
          ui.AnswerMenu(command);
          answer = TrackPopupMenu(m, TPM_RETURNCMD, 120, 120, 0, w, nullptr);
        },
        "menu 0:\n  &First [1]\n  &Inner >\n");
    EXPECT_EQ(answer, 0);
  }
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST(UiSessionMenus, MenusShowsEachTreeAsItWasShown) {
  UiSession ui;
  HWND w = ui.CreateTopLevel(u"owner", DefWindowProcW, {100, 100, 400, 300});
  // A script's popUpMenu("a", "-", ["Sub", "b", "c"], "d"), item by item.
  HMENU m = CreatePopupMenu(), sub = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 1, u"a");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(sub, MF_STRING, 2, u"b");
  AppendMenuW(sub, MF_STRING | MF_CHECKED, 3, u"c");
  InsertMenuW(m, 100, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
  AppendMenuW(m, MF_STRING | MF_GRAYED, 4, u"d");
  ui.AnswerMenuCancel();
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 120, 120, 0, w, nullptr), 0);
  const auto menus = ui.Menus();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(UiSession::MenuText(menus[0]),
            "a [1]\n-----\nSub >\n  b [2]\n  c [3] checked\nd [4] grayed\n");
  DestroyMenu(m);
  DestroyWindow(w);
}

TEST(UiSessionMenus, AMenuWithoutAnAnswerFailsAndItsLoopEnds) {
  UiSession ui;
  HWND w = ui.CreateTopLevel(u"owner", DefWindowProcW, {100, 100, 400, 300});
  HMENU m = TwoLevels();
  BOOL answer = -1;
  // The session waits 5 s of real time, then ends the loop with
  // WM_CANCELMODE.
  EXPECT_NONFATAL_FAILURE(answer = TrackPopupMenu(m, TPM_RETURNCMD, 120, 120, 0, w, nullptr),
                          "no responder");
  EXPECT_EQ(answer, 0);
  DestroyMenu(m);
  DestroyWindow(w);
}

// A menu answer that finds no menu loop presenting itself leaves the loop
// waiting: it wakes it, so that the loop asks the session again (here a
// second answer ends it) instead of waiting unseen.
TEST(UiSessionMenus, AnAnswerFindingNoMenuLoopWakesTheLoopToAskAgain) {
  UiSession ui;
  HWND owner = ui.CreateTopLevel(u"owner", DefWindowProcW, {100, 100, 400, 300});
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "AnswerMenuCancel" : "AnswerMenu");
    ASSERT_TRUE(plat::EnsureMenuWindowClass());
    HWND menu = CreateWindowExW(0, plat::kMenuClassName, u"", WS_POPUP, 120, 120, 40, 40, owner,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(menu, nullptr);
    if (cancel)
      ui.AnswerMenuCancel();
    else
      ui.AnswerMenu(42);
    int asked_again = 0;
    plat::test::WindowMatch again;
    again.predicate = [menu](HWND h) { return h == menu; };
    ui.OnModal(again, [&asked_again](UiSession&, HWND h) {
      ++asked_again;
      plat::EndNestedLoop(h, 7);
    });
    plat::NestedLoopParams loop;
    loop.window = menu;
    loop.owner = owner;
    plat::NestedLoopResult result{};
    if (cancel)
      result = plat::RunNestedLoop(loop);
    else
      EXPECT_NONFATAL_FAILURE(result = plat::RunNestedLoop(loop), "no menu loop presents itself");
    EXPECT_EQ(result.result, 7);
    EXPECT_EQ(asked_again, 1);
    DestroyWindow(menu);
  }
  DestroyWindow(owner);
}

TEST(UiSessionMenus, AMenuBarWithoutAnAnswerFailsAndItsLoopEnds) {
  UiSession ui;
  HWND w = ui.CreateTopLevel(u"owner", DefWindowProcW, {100, 100, 400, 300});
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 11, u"&Open");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  SetMenu(w, bar);
  // Alt+F opens the bar's "File" pop-up; nobody answers.
  EXPECT_NONFATAL_FAILURE(ui.Key('F', UiSession::kAlt), "no responder");
  EXPECT_EQ(plat::ActiveMenuPresenter(), nullptr);
  DestroyWindow(w);
}

HMENU g_left_menu = nullptr;
HACCEL g_left_table = nullptr;

void LeaveATable() {
  UiSession ui;
  ACCEL a{FVIRTKEY, 'Q', 1};
  g_left_table = CreateAcceleratorTableW(&a, 1);
}

TEST(UiSessionMenus, MenusAndAcceleratorTablesLeftBehindFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        UiSession ui;
        g_left_menu = CreatePopupMenu();
      },
      "1 menus left behind");
  DestroyMenu(g_left_menu);
  EXPECT_NONFATAL_FAILURE(LeaveATable(), "1 accelerator tables left behind");
  DestroyAcceleratorTable(g_left_table);
}

}  // namespace

// One session's half-finished Alt press must not open the next session's
// menu bar when that session releases Alt.
TEST(UiSessionMenus, AnAltPressLeftInOneSessionOpensNoBarInTheNext) {
  auto bar_window = [](UiSession& ui) {
    HWND w = ui.CreateTopLevel(u"bar", DefWindowProcW, {100, 100, 400, 300});
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 11, u"&Open");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    SetMenu(w, bar);
    return w;
  };
  {
    UiSession ui;
    HWND w = bar_window(ui);
    ui.InjectKey(VK_MENU, true);
    ui.RunUntilIdle();
    DestroyWindow(w);
  }
  UiSession ui;
  HWND w = bar_window(ui);
  ui.AnswerMenuCancel();  // so that a wrongly opened bar does not block
  ui.InjectKey(VK_MENU, false);
  ui.RunUntilIdle();
  const std::vector<std::string> names = ui.TraceNames(w);
  EXPECT_EQ(std::count(names.begin(), names.end(), "WM_ENTERMENULOOP"), 0);
  DestroyWindow(w);
}
