// The program's context and pop-up menus: the positions that the frame's
// code removes by place or by text hold what it expects, and each item
// carries its command.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/win_module.h"
#include "platform/win/win_menu.h"

namespace menus_test {
namespace {

std::string ItemText(HMENU menu, int position) {
  char16_t buffer[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), reinterpret_cast<LPWSTR>(buffer), 128,
                 MF_BYPOSITION);
  std::string text;
  for (const char16_t* c = buffer; *c; ++c) text += static_cast<char>(*c);
  return text;
}

// "-" for a separator, "text>" for a sub-menu, else "text=id".
std::string Describe(HMENU menu) {
  std::string all;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (!all.empty()) all += '|';
    if (GetSubMenu(menu, i)) {
      all += ItemText(menu, i) + ">";
    } else if (GetMenuItemID(menu, i) == 0) {
      all += "-";
    } else {
      all += ItemText(menu, i) + "=" + std::to_string(GetMenuItemID(menu, i));
    }
  }
  return all;
}

TEST(ProgramMenus, ContextAndPopupMenusHoldTheirItemsInPlace) {
  const struct {
    int id;
    const char* items;
  } cases[] = {
      {159,
       "&Basic=2278|&View=2280|&Edit=33246|-|&Reset Toolbars=2283|Doc&k All Toolbars=33250|"
       "H&ide Toolbars\tF8=2288|Customi&ze...=2363|Me&nuBar=2257|Stat&usBar>"},
      {163, "Show &Menu Bar=2257|Show Tool&Bars=2288|-|Prefere&nces...=2275"},
      {245, "Show &Menu Bar=2257|Show Tool&Bars=2288|-|Prefere&nces...=2275"},
      {887,
       "&Close Tab=2372|Close &All=2373|Close &Others=2374|Close &Left=2376|Close &Right=2377|-|"
       "&Print Current Tab...=2378|Print All &Tabs=33252"},
      {858, "&Show=2345|Normal &Minimize=2364|-|E&xit (Q)=2346"},
      {166,
       "6400%=2341|3200%=2340|1600%=2245|800%=2246|400%=2247|200%=2248|150%=2249|125%=2250|"
       "100%=2251|75%=2337|66.67%=2338|50%=2252|33.33%=2339|25%=2253|12.5%=2254|8.33%=2255|-|"
       "Act&ual Size=2226|Fit &Page=2227|Fit &Width=2228|Fit &Visible=33239|-|Zoom &To...=2225"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Describe(popup), c.items);
    if (c.id == 159) {
      EXPECT_EQ(Describe(GetSubMenu(popup, 9)),
                "&Show Status Bar=33262|&Auto-hide Status Bar=33268|&Hide Status Bar=33269");
    }
    DestroyMenu(menu);
  }
}

}  // namespace
}  // namespace menus_test
