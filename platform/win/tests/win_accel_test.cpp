// Accelerator tables and TranslateAcceleratorW.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/handle_table.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "wintest_ids.h"

// Found by argument lookup for the global record.
bool operator==(const ACCEL& a, const ACCEL& b) {
  return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}
void PrintTo(const ACCEL& a, std::ostream* os) {
  *os << "{" << int(a.fVirt) << ", " << a.key << ", " << a.cmd << "}";
}

namespace {

using plat::test::UiSession;

void RegisterPack() {
  static std::once_flag once;
  std::call_once(once, [] { plat::RegisterModuleResources(nullptr, wintest_pack()); });
}

constexpr BYTE V = FVIRTKEY, C = FCONTROL, S = FSHIFT, A = FALT;

TEST(Accelerators, TheReadersTableLoadsAndCopiesBackAsWritten) {
  UiSession ui;
  RegisterPack();
  HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(140));
  ASSERT_NE(table, nullptr);
  const std::vector<ACCEL> expected = {
      {V | C, '1', 2226},      {V | C, '2', 2227},     {V | C, '3', 2228},
      {V | A, '3', 2220},      {V | C, '4', 33239},    {V | A, '5', 2222},
      {V | C, '6', 2229},      {V | C, 'A', 57642},    {V | S | C, 'A', 33242},
      {V | C, 'C', 57634},     {V | C, 'D', 2212},     {V | C, 'G', 2217},
      {V | C, 'H', 33265},     {V | S | C, 'H', 2360}, {V | C, 'M', 2225},
      {V | C, 'R', 2356},      {V | C, 'S', 57603},    {V | C, 'V', 57637},
      {V | C, 107, 2223},      {V | S | C, 107, 2266}, {V, VK_END, 2216},
      {V, VK_F11, 2219},       {V, VK_F4, 2368},       {V, VK_F8, 2288},
      {V | A, VK_F8, 2283},    {V, VK_F9, 2257},       {V, VK_HOME, 2213},
      {V, VK_LEFT, 2214},      {V | A, VK_LEFT, 2300}, {V, VK_RIGHT, 2215},
      {V | A, VK_RIGHT, 2301}, {V | C, 109, 2224},     {V | S | C, 109, 2269},
      {V | C, 'W', 57602},     {V | C, 'X', 57635},
  };
  ASSERT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 35);
  std::vector<ACCEL> rows(35);
  ASSERT_EQ(CopyAcceleratorTableW(table, rows.data(), 35), 35);
  EXPECT_EQ(rows, expected);
  // Entries copied up to the count given.
  std::vector<ACCEL> few(3);
  EXPECT_EQ(CopyAcceleratorTableW(table, few.data(), 3), 3);
  EXPECT_EQ(few[2], expected[2]);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(4242)), nullptr);
  EXPECT_EQ(CreateAcceleratorTableW(nullptr, 3), nullptr);
  ACCEL one{V, 'Q', 1};
  EXPECT_EQ(CreateAcceleratorTableW(&one, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

class Translate : public ::testing::Test {
 protected:
  // Holds the modifiers down as the thread's key state sees them.
  void Hold(UINT modifiers, bool down) {
    if (modifiers & UiSession::kShift) ui.InjectKey(VK_SHIFT, down);
    if (modifiers & UiSession::kCtrl) ui.InjectKey(VK_CONTROL, down);
    if (modifiers & UiSession::kAlt) {
      // Another key between Alt's press and release, so that the release
      // does not open the system menu.
      if (!down) {
        ui.InjectKey(VK_SHIFT, true);
        ui.InjectKey(VK_SHIFT, false);
      }
      ui.InjectKey(VK_MENU, down);
    }
    ui.RunUntilIdle();
  }
  // The WM_COMMAND / WM_SYSCOMMAND the window got, as "cmd 1234" lines.
  std::vector<std::string> Commands(HWND w) {
    std::vector<std::string> out;
    for (const auto& e : ui.Trace(w)) {
      if (e.kind == plat::DeliveryEvent::kPost) continue;
      if (e.message == WM_COMMAND) {
        out.push_back("cmd " + std::to_string(LOWORD(e.wParam)) + " from " +
                      std::to_string(HIWORD(e.wParam)));
      } else if (e.message == WM_SYSCOMMAND) {
        out.push_back("sys " + std::to_string(e.wParam));
      } else if (e.message == WM_INITMENU || e.message == WM_INITMENUPOPUP) {
        out.push_back(e.name);
      }
    }
    return out;
  }
  UiSession ui;
};

TEST_F(Translate, KeyEventsMatchUnderTheirModifiers) {
  RegisterPack();
  HWND w = ui.CreateTopLevel(u"acc", DefWindowProcW, {10, 10, 300, 200});
  HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(140));
  ACCEL chars[] = {{0, 'x', 500}, {FALT, 'y', 501}, {FVIRTKEY | FNOINVERT, VK_F2, 502}};
  HACCEL char_table = CreateAcceleratorTableW(chars, 3);
  struct Case {
    const char* name;
    HACCEL* table;
    UINT modifiers;
    UINT message;
    WPARAM key;
    int answer;
    std::vector<std::string> commands;
  };
  const UINT kC = UiSession::kCtrl, kS = UiSession::kShift, kA = UiSession::kAlt;
  std::vector<Case> cases = {
      {"ctrl+c", &table, kC, WM_KEYDOWN, 'C', 1, {"cmd 57634 from 1"}},
      {"ctrl+a", &table, kC, WM_KEYDOWN, 'A', 1, {"cmd 57642 from 1"}},
      {"ctrl+shift+a", &table, kC | kS, WM_KEYDOWN, 'A', 1, {"cmd 33242 from 1"}},
      {"shift+a: no entry", &table, kS, WM_KEYDOWN, 'A', 0, {}},
      {"alt+3", &table, kA, WM_SYSKEYDOWN, '3', 1, {"cmd 2220 from 1"}},
      {"ctrl+3", &table, kC, WM_KEYDOWN, '3', 1, {"cmd 2228 from 1"}},
      {"ctrl+alt+c: no entry", &table, kC | kA, WM_SYSKEYDOWN, 'C', 0, {}},
      {"ctrl+pad plus", &table, kC, WM_KEYDOWN, 107, 1, {"cmd 2223 from 1"}},
      {"ctrl+shift+pad plus", &table, kC | kS, WM_KEYDOWN, 107, 1, {"cmd 2266 from 1"}},
      {"ctrl+pad minus", &table, kC, WM_KEYDOWN, 109, 1, {"cmd 2224 from 1"}},
      {"ctrl+shift+pad minus", &table, kC | kS, WM_KEYDOWN, 109, 1, {"cmd 2269 from 1"}},
      {"end", &table, 0, WM_KEYDOWN, VK_END, 1, {"cmd 2216 from 1"}},
      {"f8", &table, 0, WM_KEYDOWN, VK_F8, 1, {"cmd 2288 from 1"}},
      {"alt+f8", &table, kA, WM_SYSKEYDOWN, VK_F8, 1, {"cmd 2283 from 1"}},
      {"alt+right", &table, kA, WM_SYSKEYDOWN, VK_RIGHT, 1, {"cmd 2301 from 1"}},
      {"ctrl+q: no entry", &table, kC, WM_KEYDOWN, 'Q', 0, {}},
      {"a key release", &table, kC, WM_KEYUP, 'C', 0, {}},
      {"character x", &char_table, 0, WM_CHAR, 'x', 1, {"cmd 500 from 1"}},
      {"character X is another", &char_table, 0, WM_CHAR, 'X', 0, {}},
      {"alt+y as a system character", &char_table, 0, WM_SYSCHAR, 'y', 1, {"cmd 501 from 1"}},
      {"y without alt", &char_table, 0, WM_CHAR, 'y', 0, {}},
      {"no-invert ignored for matching", &char_table, 0, WM_KEYDOWN, VK_F2, 1, {"cmd 502 from 1"}},
      {"a virtual key is no character", &char_table, 0, WM_KEYDOWN, 'X', 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(c.modifiers, true);
    ui.ClearTrace();
    MSG msg{w, c.message, c.key, (c.modifiers & kA) ? (1 << 29) : 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorW(w, *c.table, &msg), c.answer);
    EXPECT_EQ(Commands(w), c.commands);
    Hold(c.modifiers, false);
  }
  MSG msg{w, WM_KEYDOWN, 'C', 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorW(w, nullptr, &msg), 0);
  EXPECT_EQ(TranslateAcceleratorW(w, table, nullptr), 0);
  DestroyAcceleratorTable(table);
  DestroyAcceleratorTable(char_table);
  DestroyWindow(w);
}

TEST_F(Translate, MenuItemsAreInitialisedFirstAndADisabledOneSwallowsTheKey) {
  HWND w = ui.CreateTopLevel(u"acc", DefWindowProcW, {10, 10, 300, 200});
  HMENU bar = CreateMenu(), edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, 57634, u"&Copy\tCtrl+C");
  AppendMenuW(edit, MF_STRING | MF_GRAYED, 57637, u"&Paste\tCtrl+V");
  AppendMenuW(bar, MF_STRING, 1, u"&Now");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
  SetMenu(w, bar);
  HMENU sys = GetSystemMenu(w, FALSE);
  InsertMenuW(sys, 5, MF_BYPOSITION | MF_STRING, 2344, u"&Tray");
  ACCEL rows[] = {{V | C, 'C', 57634}, {V | C, 'V', 57637}, {V | C, 'T', 2344}};
  HACCEL table = CreateAcceleratorTableW(rows, 3);
  struct Case {
    const char* name;
    WPARAM key;
    std::vector<std::string> got;
  };
  for (const Case& c :
       {Case{"enabled", 'C', {"WM_INITMENU", "WM_INITMENUPOPUP", "cmd 57634 from 1"}},
        Case{"greyed: nothing sent, still translated", 'V', {"WM_INITMENU", "WM_INITMENUPOPUP"}},
        Case{"a system-menu id", 'T', {"WM_INITMENU", "sys 2344"}}}) {
    SCOPED_TRACE(c.name);
    Hold(UiSession::kCtrl, true);
    ui.ClearTrace();
    MSG msg{w, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorW(w, table, &msg), 1);
    EXPECT_EQ(Commands(w), c.got);
    Hold(UiSession::kCtrl, false);
  }
  // No WM_INITMENU while the mouse is captured.
  SetCapture(w);
  Hold(UiSession::kCtrl, true);
  ui.ClearTrace();
  MSG msg{w, WM_KEYDOWN, 'C', 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorW(w, table, &msg), 1);
  EXPECT_EQ(Commands(w), (std::vector<std::string>{"cmd 57634 from 1"}));
  Hold(UiSession::kCtrl, false);
  ReleaseCapture();
  DestroyAcceleratorTable(table);
  DestroyWindow(w);
}

}  // namespace
