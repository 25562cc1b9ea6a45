// Menu objects, their items and menu templates.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "wintest_ids.h"

namespace {

void RegisterWinTestPack() {
  static std::once_flag once;
  std::call_once(once, [] { plat::RegisterModuleResources(nullptr, wintest_pack()); });
}

std::u16string Text(HMENU m, UINT item, UINT flags) {
  char16_t buffer[256];
  const int n = GetMenuStringW(m, item, buffer, 256, flags);
  return std::u16string(buffer, static_cast<size_t>(n));
}

// The tree as the session prints it.
std::string Tree(HMENU m) { return plat::test::UiSession::MenuText(plat::ReadMenuTree(m)); }

class MenuObjects : public ::testing::Test {
 protected:
  plat::test::UiSession ui;
};

TEST_F(MenuObjects, InsertModifyRemoveByCommandAndByPosition) {
  HMENU top = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  HMENU deep = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(top, MF_STRING, 1, u"&One"));
  ASSERT_TRUE(AppendMenuW(top, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Sub"));
  ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 10, u"Ten"));
  ASSERT_TRUE(AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(deep), u"Deep"));
  // The same id at two depths: the depth-first search meets the nested one
  // first when its pop-up comes first.
  ASSERT_TRUE(AppendMenuW(deep, MF_STRING, 7, u"Seven deep"));
  ASSERT_TRUE(AppendMenuW(top, MF_STRING, 7, u"Seven top"));
  // Inserted before command 10, inside the sub-menu; by position 0 at the
  // top; by position 100 at the end.
  ASSERT_TRUE(InsertMenuW(top, 10, MF_BYCOMMAND | MF_STRING, 9, u"Nine"));
  ASSERT_TRUE(InsertMenuW(top, 0, MF_BYPOSITION | MF_STRING, 2, u"Two"));
  ASSERT_TRUE(InsertMenuW(top, 100, MF_BYPOSITION | MF_STRING | MF_GRAYED, 3, u"Three"));
  EXPECT_EQ(Tree(top),
            "Two [2]\n&One [1]\n-----\n&Sub >\n  Nine [9]\n  Ten [10]\n  Deep >\n"
            "    Seven deep [7]\nSeven top [7]\nThree [3] grayed\n");
  EXPECT_EQ(GetMenuItemCount(top), 6);
  EXPECT_EQ(GetMenuItemID(top, 3), static_cast<UINT>(-1));  // a pop-up
  EXPECT_EQ(GetMenuItemID(top, 2), 0u);                     // the separator
  EXPECT_EQ(GetMenuItemID(top, 9), static_cast<UINT>(-1));  // missing
  EXPECT_EQ(GetSubMenu(top, 3), sub);
  EXPECT_EQ(GetSubMenu(top, 1), nullptr);
  EXPECT_EQ(Text(top, 7, MF_BYCOMMAND), u"Seven deep");
  EXPECT_EQ(Text(top, 4, MF_BYPOSITION), u"Seven top");
  // A pop-up's id is its handle's low 32 bits.
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_ID | MIIM_SUBMENU;
  ASSERT_TRUE(GetMenuItemInfoW(top, 3, TRUE, &mii));
  EXPECT_EQ(mii.wID, static_cast<UINT>(reinterpret_cast<uintptr_t>(sub)));
  EXPECT_EQ(mii.hSubMenu, sub);

  ASSERT_TRUE(ModifyMenuW(top, 7, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 8, u"Eight"));
  EXPECT_EQ(Text(deep, 0, MF_BYPOSITION), u"Eight");
  ASSERT_TRUE(ModifyMenuW(top, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  EXPECT_EQ(GetMenuState(top, 0, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  // RemoveMenu keeps the sub-menu, DeleteMenu destroys it.
  ASSERT_TRUE(RemoveMenu(top, 3, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  ASSERT_TRUE(AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Again"));
  ASSERT_TRUE(DeleteMenu(top, GetMenuItemCount(top) - 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(IsMenu(deep));
  EXPECT_FALSE(RemoveMenu(top, 4242, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
  // A string item without a string is a separator, as Win32 makes it.
  ASSERT_TRUE(AppendMenuW(top, MF_STRING, 0, nullptr));
  EXPECT_EQ(GetMenuState(top, GetMenuItemCount(top) - 1, MF_BYPOSITION) & MF_SEPARATOR,
            MF_SEPARATOR);
  EXPECT_TRUE(DestroyMenu(top));
}

TEST_F(MenuObjects, ItemInfoEveryMaskAndTheTextLengthQuery) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
  MENUITEMINFOW in{};
  in.cbSize = sizeof in;
  in.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS |
             MIIM_DATA | MIIM_BITMAP;
  in.fType = MFT_RADIOCHECK | MFT_MENUBARBREAK | MFT_RIGHTJUSTIFY;
  in.fState = MFS_CHECKED | MFS_DEFAULT | MFS_GRAYED;
  in.wID = 0x12345678;
  in.hSubMenu = sub;
  in.hbmpChecked = bmp;
  in.hbmpUnchecked = nullptr;
  in.dwItemData = 0xABCDEF0123ull;
  char16_t text[] = u"&Hello\tCtrl+H";
  in.dwTypeData = text;
  in.hbmpItem = bmp;
  ASSERT_TRUE(InsertMenuItemW(m, 0, TRUE, &in));
  MENUITEMINFOW out{};
  out.cbSize = sizeof out;
  out.fMask = in.fMask;
  ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
  EXPECT_EQ(out.cch, 13u);  // a null buffer asks for the length
  EXPECT_EQ(out.fType, in.fType);
  EXPECT_EQ(out.fState, in.fState);
  EXPECT_EQ(out.wID, in.wID);
  EXPECT_EQ(out.hSubMenu, sub);
  EXPECT_EQ(out.hbmpChecked, bmp);
  EXPECT_EQ(out.dwItemData, in.dwItemData);
  EXPECT_EQ(out.hbmpItem, bmp);
  struct Case {
    UINT cch;
    UINT answer;
    std::u16string text;
  };
  for (const Case& c : {Case{64, 13, u"&Hello\tCtrl+H"}, Case{4, 3, u"&He"}, Case{1, 0, u""}}) {
    char16_t buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    out.fMask = MIIM_STRING;
    out.dwTypeData = buffer;
    out.cch = c.cch;
    ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
    EXPECT_EQ(out.cch, c.answer);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  // GetMenuStringW: the length without the terminator, truncated copies.
  EXPECT_EQ(GetMenuStringW(m, 0, nullptr, 0, MF_BYPOSITION), 13);
  char16_t small[4];
  EXPECT_EQ(GetMenuStringW(m, 0, small, 4, MF_BYPOSITION), 3);
  EXPECT_EQ(std::u16string(small), u"&He");
  // The older record without hbmpItem; other sizes fail.
  MENUITEMINFOW old{};
  old.cbSize = kMenuItemInfoOlderSize;
  old.fMask = MIIM_ID | MIIM_BITMAP;
  old.hbmpItem = reinterpret_cast<HBITMAP>(1);
  ASSERT_TRUE(GetMenuItemInfoW(m, 0x12345678, FALSE, &old));
  EXPECT_EQ(old.wID, 0x12345678u);
  EXPECT_EQ(old.hbmpItem, reinterpret_cast<HBITMAP>(1));  // not written
  old.cbSize = 44;
  EXPECT_FALSE(GetMenuItemInfoW(m, 0, TRUE, &old));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // SetMenuItemInfoW changes only what its mask names.
  MENUITEMINFOW set{};
  set.cbSize = sizeof set;
  set.fMask = MIIM_STRING;
  char16_t other[] = u"Other";
  set.dwTypeData = other;
  ASSERT_TRUE(SetMenuItemInfoW(m, 0, TRUE, &set));
  EXPECT_EQ(Text(m, 0, MF_BYPOSITION), u"Other");
  EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  set.fMask = MIIM_FTYPE;
  set.fType = MFT_SEPARATOR;
  ASSERT_TRUE(SetMenuItemInfoW(m, 0, TRUE, &set));
  EXPECT_EQ(GetMenuStringW(m, 0, nullptr, 0, MF_BYPOSITION), 0);
  DestroyMenu(m);
  DeleteObject(bmp);
}

TEST_F(MenuObjects, StatesChecksRadiosDefaultsAndMenuInfo) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  for (UINT id = 1; id <= 4; ++id) AppendMenuW(m, MF_STRING, id, u"x");
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub");
  AppendMenuW(sub, MF_STRING, 10, u"a");
  AppendMenuW(sub, MF_STRING, 11, u"b");
  // EnableMenuItem answers the previous state.
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), 0);
  EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(EnableMenuItem(m, 0, MF_BYPOSITION | MF_GRAYED), 0);
  EXPECT_EQ(EnableMenuItem(m, 0, MF_BYPOSITION | MF_DISABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(m, 99, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(EnableMenuItem(m, 11, MF_BYCOMMAND | MF_GRAYED), 0);  // found in the sub-menu
  EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_CHECKED), 0u);
  EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(m, 42, MF_BYCOMMAND), static_cast<DWORD>(-1));
  // A pop-up's item count in the high byte.
  EXPECT_EQ(GetMenuState(m, 4, MF_BYPOSITION), (2u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(m, 11, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(m, 77, MF_BYCOMMAND), static_cast<UINT>(-1));
  ASSERT_TRUE(CheckMenuRadioItem(m, 1, 4, 3, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(m, 3, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
            MF_CHECKED | MFT_RADIOCHECK);
  ASSERT_TRUE(CheckMenuRadioItem(m, 0, 3, 1, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(m, 3, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_FALSE(CheckMenuRadioItem(m, 0, 3, 7, MF_BYPOSITION));
  // Defaults: a disabled default is skipped unless asked for.
  ASSERT_TRUE(SetMenuDefaultItem(m, 3, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 3u);
  EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
  ASSERT_TRUE(SetMenuDefaultItem(m, 0, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 1u);
  ASSERT_TRUE(SetMenuDefaultItem(m, static_cast<UINT>(-1), FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuCheckMarkDimensions(), MAKELONG(13, 13));
  // Menu information, applied to the sub-menus on request.
  MENUINFO mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_MENUDATA | MIM_APPLYTOSUBMENUS;
  mi.dwStyle = MNS_NOCHECK;
  mi.cyMax = 300;
  mi.dwMenuData = 77;
  ASSERT_TRUE(SetMenuInfo(m, &mi));
  MENUINFO got{};
  got.cbSize = sizeof got;
  got.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_MENUDATA;
  ASSERT_TRUE(GetMenuInfo(sub, &got));
  EXPECT_EQ(got.dwStyle, MNS_NOCHECK);
  EXPECT_EQ(got.cyMax, 300u);
  EXPECT_EQ(got.dwMenuData, 0u);  // data stays with the menu named
  ASSERT_TRUE(GetMenuInfo(m, &got));
  EXPECT_EQ(got.dwMenuData, 77u);
  ASSERT_TRUE(SetMenuContextHelpId(m, 4711));
  EXPECT_EQ(GetMenuContextHelpId(m), 4711u);
  mi.cbSize = 12;
  EXPECT_FALSE(SetMenuInfo(m, &mi));
  DestroyMenu(m);
}

TEST_F(MenuObjects, DestroyedTreesAndWrongHandlesFail) {
  HMENU top = CreateMenu();
  HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
  AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(a), u"a");
  AppendMenuW(a, MF_POPUP, reinterpret_cast<UINT_PTR>(b), u"b");
  const size_t live = plat::LiveHandleCount(plat::HandleKind::kMenu);
  ASSERT_TRUE(DestroyMenu(top));
  EXPECT_EQ(plat::LiveHandleCount(plat::HandleKind::kMenu), live - 3);
  for (HMENU m : {top, a, b}) {
    EXPECT_FALSE(IsMenu(m));
    SetLastError(0);
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  }
  EXPECT_FALSE(DestroyMenu(top));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  // A window handle is no menu, and a menu is no window.
  HWND w = ui.CreateTopLevel(u"w", DefWindowProcW, {10, 10, 200, 200});
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(w)));
  EXPECT_FALSE(AppendMenuW(reinterpret_cast<HMENU>(w), MF_STRING, 1, u"x"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  HMENU m = CreatePopupMenu();
  EXPECT_FALSE(AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(w), u"x"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(m)));
  // A menu made its own sub-menu does not send the walks round for ever.
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), u"loop");
  EXPECT_EQ(GetMenuState(m, 12345, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_TRUE(DestroyMenu(m));
  DestroyWindow(w);
}

TEST_F(MenuObjects, AWindowTakesItsMenuBarAndSystemMenuAlong) {
  const size_t live = plat::LiveHandleCount(plat::HandleKind::kMenu);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 1, u"&File");
  HWND w = ui.CreateTopLevel(u"w", DefWindowProcW, {10, 10, 300, 200});
  ASSERT_TRUE(SetMenu(w, bar));
  EXPECT_EQ(GetMenu(w), bar);
  HMENU sys = GetSystemMenu(w, FALSE);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(GetSystemMenu(w, FALSE), sys);
  EXPECT_EQ(Tree(sys),
            "&Restore [61728]\n&Move [61456]\n&Size [61440]\nMi&nimize [61472]\n"
            "Ma&ximize [61488]\n-----\n&Close\\tAlt+F4 [61536]\n");
  // A child cannot have a menu bar.
  HWND child = CreateWindowExW(0, u"PlatTestTopLevel", u"", WS_CHILD, 0, 0, 10, 10, w, nullptr,
                               ui.Instance(), nullptr);
  HMENU other = CreateMenu();
  EXPECT_FALSE(SetMenu(child, other));
  EXPECT_EQ(GetLastError(), ERROR_CHILD_WINDOW_MENU);
  DestroyMenu(other);
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(plat::LiveHandleCount(plat::HandleKind::kMenu), live);
  // Reverting drops the copy; the next call makes a fresh one.
  HWND v = ui.CreateTopLevel(u"v", DefWindowProcW, {10, 10, 300, 200});
  HMENU first = GetSystemMenu(v, FALSE);
  InsertMenuW(first, 5, MF_BYPOSITION | MF_STRING, 2344, u"Tray");
  EXPECT_EQ(GetSystemMenu(v, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(first));
  HMENU second = GetSystemMenu(v, FALSE);
  EXPECT_EQ(GetMenuItemCount(second), 7);
  DestroyWindow(v);
}

// ---------------------------------------------------------------------------
// Templates.

std::vector<uint8_t> ResourceBytes(UINT id, LPCWSTR type) {
  HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(id)), type);
  if (!r) return {};
  const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, r)));
  return std::vector<uint8_t>(p, p + SizeofResource(nullptr, r));
}

struct Field {
  std::u16string text;
  UINT id;
  UINT type;
  UINT state;
};

std::vector<Field> Fields(HMENU m) {
  std::vector<Field> out;
  for (int i = 0; i < GetMenuItemCount(m); ++i) {
    MENUITEMINFOW mii{};
    char16_t buffer[128] = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    mii.dwTypeData = buffer;
    mii.cch = 128;
    GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &mii);
    out.push_back(Field{buffer, mii.wID, mii.fType, mii.fState});
  }
  return out;
}

bool operator==(const Field& a, const Field& b) {
  return a.text == b.text && a.id == b.id && a.type == b.type && a.state == b.state;
}

TEST_F(MenuObjects, TemplatesGiveTheTreesTheirScriptsSay) {
  RegisterWinTestPack();
  HMENU standard = LoadMenuW(nullptr, MAKEINTRESOURCEW(100));
  ASSERT_NE(standard, nullptr);
  HMENU file = GetSubMenu(standard, 0), edit = GetSubMenu(standard, 1);
  HMENU more = GetSubMenu(edit, 1);
  const UINT file_id = static_cast<UINT>(reinterpret_cast<uintptr_t>(file));
  const UINT edit_id = static_cast<UINT>(reinterpret_cast<uintptr_t>(edit));
  EXPECT_EQ(Fields(standard), (std::vector<Field>{{u"&File", file_id, 0, 0},
                                                  {u"&Edit", edit_id, 0, 0},
                                                  {u"&Help", 1005, MFT_RIGHTJUSTIFY, 0}}));
  EXPECT_EQ(Fields(file), (std::vector<Field>{{u"&Open...\tCtrl+O", 1001, 0, 0},
                                              {u"", 0, MFT_SEPARATOR, 0},
                                              {u"E&xit", 1002, 0, MF_GRAYED}}));
  EXPECT_EQ(
      Fields(edit),
      (std::vector<Field>{{u"&Copy", 1003, MFT_MENUBREAK, MFS_CHECKED},
                          {u"&More", static_cast<UINT>(reinterpret_cast<uintptr_t>(more)), 0, 0}}));
  EXPECT_EQ(Fields(more), (std::vector<Field>{{u"&Deep", 1004, 0, 0}, {u"&Again", 1001, 0, 0}}));

  HMENU extended = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
  ASSERT_NE(extended, nullptr);
  HMENU context = GetSubMenu(extended, 0);
  EXPECT_EQ(Fields(extended), (std::vector<Field>{{u"&Context", 28672, 0, 0}}));
  EXPECT_EQ(Fields(context),
            (std::vector<Field>{{u"&Copy", 1003, 0, MFS_CHECKED},
                                {u"", 0, MFT_SEPARATOR, 0},
                                {u"&Radio", 1006, MFT_RADIOCHECK, MFS_GRAYED | MFS_DEFAULT},
                                {u"&Sub", 28673, 0, 0}}));
  EXPECT_EQ(GetMenuContextHelpId(context), 88u);
  EXPECT_EQ(GetMenuContextHelpId(GetSubMenu(context, 3)), 99u);

  // The same bytes through LoadMenuIndirectW give the same trees.
  for (UINT id : {100u, 101u}) {
    std::vector<uint8_t> bytes = ResourceBytes(id, RT_MENU);
    ASSERT_FALSE(bytes.empty());
    HMENU a = LoadMenuW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(id)));
    HMENU b = LoadMenuIndirectW(bytes.data());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Tree(a), Tree(b));
    DestroyMenu(a);
    DestroyMenu(b);
  }
  DestroyMenu(standard);
  DestroyMenu(extended);
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(4242)), nullptr);
}

TEST_F(MenuObjects, MalformedTemplatesFailAndLeaveNoMenu) {
  RegisterWinTestPack();
  const size_t live = plat::LiveHandleCount(plat::HandleKind::kMenu);
  // Each template sits in a zero-filled buffer larger than any template,
  // so that a parse that runs on meets zeros, never foreign memory.
  auto load = [](std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() + (1 << 20) + 64, 0);
    return LoadMenuIndirectW(bytes.data());
  };
  const std::vector<uint8_t> good = ResourceBytes(100, RT_MENU);
  const std::vector<uint8_t> ex = ResourceBytes(101, RT_MENU);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"unknown version", {2, 0, 0, 0}},
      {"extended header too short", {1, 0, 2, 0}},
      {"standard, cut before its end flag", {good.begin(), good.begin() + 20}},
      {"extended, cut inside an item", {ex.begin(), ex.begin() + 30}},
  };
  // Pop-ups nested deeper than any menu: a long chain of pop-up headers.
  std::vector<uint8_t> deep = {0, 0, 0, 0};
  for (int i = 0; i < 200; ++i) deep.insert(deep.end(), {0x10, 0, 'a', 0, 0, 0});
  cases.push_back({"pop-ups nested 200 deep", deep});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(load(c.bytes), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(plat::LiveHandleCount(plat::HandleKind::kMenu), live);
  }
  EXPECT_EQ(LoadMenuIndirectW(nullptr), nullptr);
}

TEST(MenuExports, UserThirtyTwoFindsEveryMenuAcceleratorMonitorAndPlacementCall) {
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  for (const char* name : {"CreateMenu",
                           "CreatePopupMenu",
                           "DestroyMenu",
                           "IsMenu",
                           "AppendMenuW",
                           "InsertMenuW",
                           "ModifyMenuW",
                           "InsertMenuItemW",
                           "GetMenuItemInfoW",
                           "SetMenuItemInfoW",
                           "RemoveMenu",
                           "DeleteMenu",
                           "GetMenuItemCount",
                           "GetMenuItemID",
                           "GetSubMenu",
                           "GetMenuStringW",
                           "GetMenuState",
                           "EnableMenuItem",
                           "CheckMenuItem",
                           "CheckMenuRadioItem",
                           "HiliteMenuItem",
                           "SetMenuDefaultItem",
                           "GetMenuDefaultItem",
                           "SetMenuItemBitmaps",
                           "GetMenuCheckMarkDimensions",
                           "SetMenuInfo",
                           "GetMenuInfo",
                           "SetMenuContextHelpId",
                           "GetMenuContextHelpId",
                           "GetMenuItemRect",
                           "MenuItemFromPoint",
                           "LoadMenuW",
                           "LoadMenuIndirectW",
                           "TrackPopupMenu",
                           "TrackPopupMenuEx",
                           "EndMenu",
                           "SetMenu",
                           "GetMenu",
                           "DrawMenuBar",
                           "GetMenuBarInfo",
                           "GetSystemMenu",
                           "LoadAcceleratorsW",
                           "CreateAcceleratorTableW",
                           "CopyAcceleratorTableW",
                           "DestroyAcceleratorTable",
                           "TranslateAcceleratorW",
                           "MonitorFromPoint",
                           "MonitorFromRect",
                           "MonitorFromWindow",
                           "GetMonitorInfoW",
                           "EnumDisplayMonitors",
                           "GetWindowPlacement",
                           "SetWindowPlacement",
                           "ShowWindowAsync"}) {
    EXPECT_NE(GetProcAddress(user32, name), nullptr) << name;
  }
  FreeLibrary(user32);
}

}  // namespace
