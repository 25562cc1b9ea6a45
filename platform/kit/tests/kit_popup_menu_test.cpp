// Kit popup menus: placement near every edge of the work area and on a
// second monitor, the shadow, scrolling, keys and clicks of the menu loop,
// answers of the test session, commands and system commands, owner-drawn
// entries measured and drawn through their buttons, and the pixels of the
// plain look.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace kit_popup_menu_test {
namespace {

using plat::test::UiSession;

// Owner-draw requests the owner window answered, as text.
std::vector<std::string> g_owner_draw;

LRESULT OwnerProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measure->itemWidth = 120;
    measure->itemHeight = 30;
    g_owner_draw.push_back("measure " + std::to_string(measure->itemID) + " data " +
                           std::to_string(measure->itemData));
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    const auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    g_owner_draw.push_back("draw " + std::to_string(draw->itemID) + " " +
                           std::to_string(draw->rcItem.bottom - draw->rcItem.top) +
                           ((draw->itemState & ODS_SELECTED) ? " selected" : ""));
    return TRUE;
  }
  // System commands are only recorded (61440 would start a sizing loop).
  if (message == WM_SYSCOMMAND) return 0;
  return DefWindowProcW(w, message, wParam, lParam);
}

class KitPopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    g_owner_draw.clear();
    KitVisualManager::GetInstance()->SetMenuShadows(true);
    owner = ui.CreateTopLevel(u"owner", OwnerProc, RECT{200, 200, 600, 500});
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, u"&Alpha");
    AppendMenuW(menu, MF_STRING, 102, u"&Beta\tCtrl+B");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 103, u"&Gamma");
    AppendMenuW(menu, MF_STRING, 104, u"&Wide entry");
  }
  void TearDown() override {
    if (menu) DestroyMenu(menu);
    if (IsWindow(owner)) DestroyWindow(owner);
    ui.RunUntilIdle();
  }
  static plat::test::WindowMatch MenuLoop() {
    plat::test::WindowMatch match;
    match.class_name = plat::kMenuClassName;
    return match;
  }
  // Shows a popup of menu at (x, y) and runs `inside` while it is open;
  // the returned command (0 when none).
  UINT Track(HMENU m, int x, int y, const std::function<void(KitPopupMenu*)>& setup,
             const std::function<void(UiSession&, KitPopupMenu*)>& inside) {
    ui.OnModal(MenuLoop(), [&](UiSession& s, HWND) { inside(s, KitPopupMenu::GetActiveMenu()); });
    auto* popup = new KitPopupMenu;
    popup->SetMessageTarget(owner);
    UINT command = 0;
    popup->SetReturnCommand(&command);
    if (setup) setup(popup);
    EXPECT_TRUE(popup->Create(FwWnd::FromHandle(owner), x, y, m));
    EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);
    return command;
  }
  // The centre of entry index of the open popup, in its bar's client
  // coordinates.
  static POINT EntryPoint(KitPopupMenu* popup, int index) {
    const RECT r = popup->GetMenuBar()->GetButton(index)->m_rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  UiSession ui;
  plat::test::TestApp app;
  HWND owner = nullptr;
  HMENU menu = nullptr;
};

TEST_F(KitPopupMenuTest, StaysInsideTheWorkAreaOfItsMonitorFlippingAtTheEdges) {
  struct Case {
    const char* name;
    bool two_monitors;
    int direction;
    BOOL right_align;
    POINT at;
    RECT exclude;  // empty: none
    // What the placed rectangle must satisfy, given its size.
    std::function<void(const RECT&, LONG w, LONG h)> check;
  };
  const Case cases[] = {
      {"below, room enough",
       false,
       kKitMenuDirectionDown,
       FALSE,
       {100, 100},
       {},
       [](const RECT& r, LONG, LONG) {
         EXPECT_EQ(r.left, 100);
         EXPECT_EQ(r.top, 100);
       }},
      {"below, right edge: moved in",
       false,
       kKitMenuDirectionDown,
       FALSE,
       {1270, 100},
       {},
       [](const RECT& r, LONG, LONG) { EXPECT_EQ(r.right, 1280); }},
      {"below, right aligned",
       false,
       kKitMenuDirectionDown,
       TRUE,
       {300, 100},
       {},
       [](const RECT& r, LONG, LONG) {
         EXPECT_EQ(r.right, 300);
         EXPECT_EQ(r.top, 100);
       }},
      {"below, bottom edge: opens above the button",
       false,
       kKitMenuDirectionDown,
       FALSE,
       {100, 969},
       {90, 950, 140, 970},
       [](const RECT& r, LONG, LONG) { EXPECT_EQ(r.bottom, 950); }},
      {"below, bottom edge without a button: moved up",
       false,
       kKitMenuDirectionDown,
       FALSE,
       {100, 980},
       {},
       [](const RECT& r, LONG, LONG) { EXPECT_EQ(r.bottom, 984); }},
      {"right, right edge: to the left of the parent",
       false,
       kKitMenuDirectionRight,
       FALSE,
       {1200, 200},
       {1100, 190, 1200, 400},
       [](const RECT& r, LONG, LONG) {
         EXPECT_EQ(r.right, 1100);
         EXPECT_EQ(r.top, 200);
       }},
      {"left, left edge: to the right of the parent",
       false,
       kKitMenuDirectionLeft,
       FALSE,
       {10, 200},
       {10, 190, 200, 400},
       [](const RECT& r, LONG, LONG) { EXPECT_EQ(r.left, 200); }},
      {"left, room enough",
       false,
       kKitMenuDirectionLeft,
       FALSE,
       {700, 200},
       {600, 190, 700, 400},
       [](const RECT& r, LONG, LONG) { EXPECT_EQ(r.right, 700); }},
      {"second monitor, its bottom-right corner",
       true,
       kKitMenuDirectionDown,
       FALSE,
       {2550, 975},
       {},
       [](const RECT& r, LONG, LONG) {
         EXPECT_GE(r.left, 1280);
         EXPECT_EQ(r.right, 2560);
         EXPECT_EQ(r.bottom, 950);
       }},
      {"first of two monitors: stays on it",
       true,
       kKitMenuDirectionRight,
       FALSE,
       {1275, 100},
       {},
       [](const RECT& r, LONG, LONG) { EXPECT_EQ(r.right, 1280); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.two_monitors) {
      ui.SetMonitors({{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 984}, true},
                      {RECT{1280, 0, 2560, 1024}, RECT{1280, 0, 2560, 950}, false}});
    } else {
      ui.SetMonitors({{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 984}, true}});
    }
    RECT placed{}, window{};
    Track(
        menu, c.at.x, c.at.y,
        [&](KitPopupMenu* p) {
          p->SetDirection(c.direction);
          p->SetRightAlign(c.right_align);
          if (c.exclude.right > c.exclude.left) p->SetExclude(c.exclude);
        },
        [&](UiSession& s, KitPopupMenu* p) {
          ASSERT_NE(p, nullptr);
          placed = p->GetMenuRect();
          GetWindowRect(p->m_hWnd, &window);
          s.Key(VK_ESCAPE);
        });
    const LONG w = placed.right - placed.left, h = placed.bottom - placed.top;
    EXPECT_GT(w, 60);
    EXPECT_GT(h, 60);
    c.check(placed, w, h);
    // The window carries the look's shadow right of and below the frame.
    EXPECT_EQ(window.right - placed.right, 4);
    EXPECT_EQ(window.bottom - placed.bottom, 4);
  }
  // Without shadows the window is the frame.
  KitVisualManager::GetInstance()->SetMenuShadows(false);
  RECT placed{}, window{};
  Track(menu, 100, 100, nullptr, [&](UiSession& s, KitPopupMenu* p) {
    placed = p->GetMenuRect();
    GetWindowRect(p->m_hWnd, &window);
    s.Key(VK_ESCAPE);
  });
  EXPECT_EQ(window.right, placed.right);
  EXPECT_EQ(window.bottom, placed.bottom);
  KitVisualManager::GetInstance()->SetMenuShadows(true);
}

TEST_F(KitPopupMenuTest, KeysAndClicksChooseOrDismiss) {
  struct Case {
    const char* name;
    std::function<void(UiSession&, KitPopupMenu*)> act;
    UINT command;
  };
  const Case cases[] = {
      {"down, down, enter",
       [](UiSession& s, KitPopupMenu*) {
         s.Key(VK_DOWN);
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       102},
      {"up wraps to the last entry",
       [](UiSession& s, KitPopupMenu*) {
         s.Key(VK_UP);
         s.Key(VK_RETURN);
       },
       104},
      {"mnemonic", [](UiSession& s, KitPopupMenu*) { s.Key('B'); }, 102},
      {"end",
       [](UiSession& s, KitPopupMenu*) {
         s.Key(VK_END);
         s.Key(VK_RETURN);
       },
       104},
      {"home after end",
       [](UiSession& s, KitPopupMenu*) {
         s.Key(VK_END);
         s.Key(VK_HOME);
         s.Key(VK_RETURN);
       },
       101},
      {"escape", [](UiSession& s, KitPopupMenu*) { s.Key(VK_ESCAPE); }, 0},
      {"greyed entry is not chosen",
       [](UiSession& s, KitPopupMenu*) {
         s.Key(VK_UP);
         s.Key(VK_UP);  // Gamma
         s.Key(VK_RETURN);
         s.Key(VK_ESCAPE);
       },
       0},
      {"click on an entry",
       [](UiSession& s, KitPopupMenu* p) {
         const POINT at = EntryPoint(p, 4);
         s.MoveTo(p->GetMenuBar()->m_hWnd, at);
         s.Click(p->GetMenuBar()->m_hWnd, at);
       },
       104},
      {"click on the separator keeps the menu",
       [](UiSession& s, KitPopupMenu* p) {
         const POINT at = EntryPoint(p, 2);
         s.Click(p->GetMenuBar()->m_hWnd, at);
         s.Key(VK_ESCAPE);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Track(menu, 300, 300, nullptr, c.act), c.command);
  }
  // A click outside the popup dismisses it.
  EXPECT_EQ(Track(menu, 300, 300, nullptr,
                  [this](UiSession& s, KitPopupMenu*) {
                    s.Click(owner, POINT{380, 280});
                  }),
            0u);
  ui.RunUntilIdle();
}

TEST_F(KitPopupMenuTest, SessionAnswersWalkIntoSubMenusAndListThePopups) {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 201, u"&Inner");
  AppendMenuW(sub, MF_STRING, 202, u"I&nner two");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
  KitContextMenuManager manager;
  ui.AnswerMenu(202);
  EXPECT_EQ(manager.TrackPopupMenu(menu, 50, 60, owner), 202u);
  ui.AnswerMenuCancel();
  EXPECT_EQ(manager.TrackPopupMenu(menu, 50, 60, owner), 0u);
  const auto menus = ui.Menus();
  ASSERT_EQ(menus.size(), 2u);
  const std::string text = UiSession::MenuText(menus[0]);
  EXPECT_NE(text.find("Beta"), std::string::npos) << text;
  EXPECT_NE(text.find("nner two [202]"), std::string::npos) << text;
  EXPECT_NE(text.find("grayed"), std::string::npos) << text;

  // Keys open the sub-menu (Right) and close it again (Left).
  std::vector<int> depths;
  EXPECT_EQ(
      Track(menu, 50, 60, nullptr,
            [&](UiSession& s, KitPopupMenu*) {
              s.Key(VK_UP);  // More
              s.Key(VK_RIGHT);
              depths.push_back(static_cast<int>(plat::ActiveMenuPresenter()->OpenMenus().size()));
              s.Key(VK_LEFT);
              depths.push_back(static_cast<int>(plat::ActiveMenuPresenter()->OpenMenus().size()));
              s.Key(VK_RIGHT);
              s.Key(VK_DOWN);
              s.Key(VK_RETURN);
            }),
      202u);
  EXPECT_EQ(depths, (std::vector<int>{2, 1}));
}

TEST_F(KitPopupMenuTest, RestingOnASubMenuEntryOpensItAfterTheShowDelay) {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 201, u"&Inner");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
  DWORD delay = 0;
  SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
  ASSERT_GT(delay, 1u);
  std::vector<size_t> depths;
  EXPECT_EQ(Track(menu, 300, 300, nullptr,
                  [&](UiSession& s, KitPopupMenu* p) {
                    HWND entries = p->GetMenuBar()->m_hWnd;
                    s.MoveTo(entries, EntryPoint(p, 5));
                    s.Advance(delay - 1);
                    depths.push_back(plat::ActiveMenuPresenter()->OpenMenus().size());
                    s.Advance(1);
                    depths.push_back(plat::ActiveMenuPresenter()->OpenMenus().size());
                    // Back over another entry: the sub-menu closes.
                    s.MoveTo(entries, EntryPoint(p, 0));
                    depths.push_back(plat::ActiveMenuPresenter()->OpenMenus().size());
                    s.Key(VK_ESCAPE);
                  }),
            0u);
  EXPECT_EQ(depths, (std::vector<size_t>{1, 2, 1}));
}

TEST_F(KitPopupMenuTest, EmptyAndSeparatorOnlyMenusOpenAndClose) {
  HMENU empty = CreatePopupMenu();
  HMENU lines = CreatePopupMenu();
  AppendMenuW(lines, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(lines, MF_SEPARATOR, 0, nullptr);
  for (HMENU m : {empty, lines}) {
    EXPECT_EQ(Track(m, 100, 100, nullptr,
                    [](UiSession& s, KitPopupMenu*) {
                      s.Key(VK_DOWN);
                      s.Key(VK_UP);
                      s.Key(VK_HOME);
                      s.Key(VK_RETURN);
                      s.Key('A');
                      s.Key(VK_ESCAPE);
                    }),
              0u);
  }
  DestroyMenu(empty);
  DestroyMenu(lines);
}

TEST_F(KitPopupMenuTest, CommandsGoOutAsCommandsOrSystemCommands) {
  struct Case {
    UINT id;
    const char* message;
  };
  const Case cases[] = {{61439, "WM_COMMAND"},
                        {61440, "WM_SYSCOMMAND"},
                        {61935, "WM_SYSCOMMAND"},
                        {61936, "WM_COMMAND"},
                        {101, "WM_COMMAND"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, c.id, u"Entry");
    ui.RunUntilIdle();
    ui.ClearTrace();
    ui.AnswerMenu(c.id);
    auto* popup = new KitPopupMenu;
    popup->SetMessageTarget(owner);
    ASSERT_TRUE(popup->Create(FwWnd::FromHandle(owner), 100, 100, m));
    ui.RunUntilIdle();
    std::vector<std::string> seen;
    for (const auto& e : ui.Trace(owner))
      if ((e.message == WM_COMMAND || e.message == WM_SYSCOMMAND) &&
          e.kind != plat::DeliveryEvent::kPost && LOWORD(e.wParam) == LOWORD(c.id))
        seen.push_back(e.name);
    EXPECT_EQ(seen, (std::vector<std::string>{c.message}));
    DestroyMenu(m);
  }
}

// A program's entry class: sized and drawn by its own virtuals.
class MeasuredButton : public KitToolbarMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  SIZE OnCalculateSize(HDC, SIZE, BOOL) override {
    ++measured;
    return SIZE{150, 40};
  }
  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages*, BOOL, BOOL highlighted) override {
    draws.push_back(std::to_string(rect.right - rect.left) + "x" +
                    std::to_string(rect.bottom - rect.top) + (highlighted ? " hot" : ""));
    FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  static int measured;
  static std::vector<std::string> draws;
};
const FwRuntimeClass MeasuredButton::kClass =
    FwRuntimeClassOf<MeasuredButton, KitToolbarMenuButton>("KitTestMeasuredButton");
int MeasuredButton::measured = 0;
std::vector<std::string> MeasuredButton::draws;

TEST_F(KitPopupMenuTest, OwnerDrawnEntriesAreMeasuredAndDrawnThroughTheirButtons) {
  // Owner-drawn items of a Win32 menu ask the message target.
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 301, u"Plain");
  AppendMenuW(m, MF_OWNERDRAW, 302, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(77)));
  LONG height = 0;
  EXPECT_EQ(Track(m, 100, 100, nullptr,
                  [&](UiSession& s, KitPopupMenu* p) {
                    const RECT r = p->GetMenuBar()->GetButton(1)->m_rect;
                    height = r.bottom - r.top;
                    s.Key(VK_DOWN);
                    s.Key(VK_DOWN);
                    s.Key(VK_RETURN);
                  }),
            302u);
  EXPECT_EQ(height, 30);
  ASSERT_FALSE(g_owner_draw.empty());
  EXPECT_EQ(g_owner_draw.front(), "measure 302 data 77");
  EXPECT_NE(std::find(g_owner_draw.begin(), g_owner_draw.end(), "draw 302 30 selected"),
            g_owner_draw.end());
  DestroyMenu(m);

  // Entries of a program's class come from the menu button's sub-buttons.
  MeasuredButton::measured = 0;
  MeasuredButton::draws.clear();
  KitToolbarMenuButton holder(kKitMenuPopupId, nullptr, -1, u"TEMPMENU");
  MeasuredButton entry;
  entry.m_nID = 401;
  entry.m_strText = u"Measured";
  ASSERT_TRUE(holder.InsertSubItem(entry));
  ASSERT_STREQ(holder.GetSubItem(0)->GetRuntimeClass()->class_name, "KitTestMeasuredButton");
  holder.m_hwndMessageTarget = owner;
  RECT entry_rect{};
  ui.OnModal(MenuLoop(), [&](UiSession& s, HWND) {
    entry_rect = KitPopupMenu::GetActiveMenu()->GetMenuBar()->GetButton(0)->m_rect;
    s.Key(VK_DOWN);
    s.Key(VK_RETURN);
  });
  ui.ClearTrace();
  EXPECT_TRUE(holder.OpenPopupMenu(FwWnd::FromHandle(owner)));
  ui.RunUntilIdle();
  EXPECT_GT(MeasuredButton::measured, 0);
  EXPECT_EQ(entry_rect.right - entry_rect.left, 150);
  EXPECT_EQ(entry_rect.bottom - entry_rect.top, 40);
  EXPECT_NE(std::find(MeasuredButton::draws.begin(), MeasuredButton::draws.end(), "150x40 hot"),
            MeasuredButton::draws.end());
  EXPECT_EQ(ui.TraceNames(owner).back(), "WM_COMMAND");
  EXPECT_EQ(holder.m_pPopupMenu, nullptr);
}

TEST_F(KitPopupMenuTest, EntriesShowTheirImagesFromTheSharedMenuCollection) {
  std::vector<uint32_t> pixels(16 * 2 * 16);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 32) < 16 ? 0xFFC06020u : 0xFF2060C0u;
  HBITMAP strip = CreateBitmap(32, 16, 1, 32, pixels.data());
  ASSERT_EQ(KitToolbarImages::Menu().AddImage(strip), 0);
  DeleteObject(strip);
  KitToolbarMenuButton holder(kKitMenuPopupId, nullptr, -1, u"TEMPMENU");
  KitToolbarMenuButton first(701, nullptr, 0, u"First");
  KitToolbarMenuButton second(702, nullptr, 1, u"Second");
  second.m_nStyle |= KitButtonStyle::kChecked;
  ASSERT_TRUE(holder.InsertSubItem(first));
  ASSERT_TRUE(holder.InsertSubItem(second));
  holder.m_hwndMessageTarget = owner;
  COLORREF first_image = 0, second_image = 0, second_frame = 0;
  ui.OnModal(MenuLoop(), [&](UiSession& s, HWND) {
    KitPopupMenuBar* entries = KitPopupMenu::GetActiveMenu()->GetMenuBar();
    ui.RunUntilIdle();
    const RECT a = entries->GetButton(0)->m_rect, b = entries->GetButton(1)->m_rect;
    const LONG column = std::max<LONG>(KitToolbar::GetMenuButtonSize().cx, 20);
    first_image = ui.Pixel(entries->m_hWnd, POINT{a.left + column / 2, (a.top + a.bottom) / 2});
    second_image = ui.Pixel(entries->m_hWnd, POINT{b.left + column / 2, (b.top + b.bottom) / 2});
    second_frame = ui.Pixel(entries->m_hWnd, POINT{b.left, (b.top + b.bottom) / 2});
    s.Key(VK_ESCAPE);
  });
  EXPECT_TRUE(holder.OpenPopupMenu(FwWnd::FromHandle(owner)));
  EXPECT_EQ(first_image, RGB(0xC0, 0x60, 0x20));
  EXPECT_EQ(second_image, RGB(0x20, 0x60, 0xC0));
  // A checked entry with an image: the image framed instead of a tick.
  EXPECT_EQ(second_frame, GetSysColor(COLOR_HIGHLIGHT));
  KitToolbarImages::ReleaseShared();
}

TEST_F(KitPopupMenuTest, TallMenusScrollAndStayReachable) {
  HMENU tall = CreatePopupMenu();
  for (UINT i = 0; i < 80; ++i)
    AppendMenuW(tall, MF_STRING, 500 + i, (u"Entry " + std::u16string(1, u'A' + i % 26)).c_str());
  RECT placed{};
  BOOL scrolls = FALSE;
  ui.OnModal(MenuLoop(), [&](UiSession&, HWND) {
    KitPopupMenu* p = KitPopupMenu::GetActiveMenu();
    placed = p->GetMenuRect();
    scrolls = p->IsScrollable();
    plat::ActiveMenuPresenter()->Choose(0, 79);
  });
  KitContextMenuManager manager;
  EXPECT_EQ(manager.TrackPopupMenu(tall, 100, 50, owner), 579u);
  EXPECT_TRUE(scrolls);
  // The scroll buttons move the entries; the wheel too.
  std::vector<int> offsets;
  ui.OnModal(MenuLoop(), [&](UiSession& s, HWND) {
    KitPopupMenu* p = KitPopupMenu::GetActiveMenu();
    const RECT down = p->GetScrollRect(FALSE);
    offsets.push_back(p->GetMenuBar()->GetOffset());
    s.Click(p->m_hWnd, POINT{(down.left + down.right) / 2, (down.top + down.bottom) / 2});
    offsets.push_back(p->GetMenuBar()->GetOffset());
    const RECT up = p->GetScrollRect(TRUE);
    s.Click(p->m_hWnd, POINT{(up.left + up.right) / 2, (up.top + up.bottom) / 2});
    offsets.push_back(p->GetMenuBar()->GetOffset());
    s.Key(VK_ESCAPE);
  });
  EXPECT_EQ(manager.TrackPopupMenu(tall, 100, 50, owner), 0u);
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_GT(offsets[1], 0);
  EXPECT_EQ(offsets[2], 0);
  EXPECT_EQ(placed.top, 0);
  EXPECT_EQ(placed.bottom, 984);
  DestroyMenu(tall);
  ui.RunUntilIdle();
}

TEST_F(KitPopupMenuTest, PlainLookPixels) {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 601, u"Inner");
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING | MF_CHECKED, 602, u"&Checked");
  AppendMenuW(m, MF_STRING, 603, u"&Shortcut\tCtrl+S");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Sub-menu");
  AppendMenuW(m, MF_STRING | MF_GRAYED, 604, u"&Greyed");
  Track(m, 250, 250, nullptr, [&](UiSession& s, KitPopupMenu* p) {
    s.Key(VK_DOWN);  // the checked entry highlighted
    ui.RunUntilIdle();
    ui.ExpectImageNear(ui.Capture(p->m_hWnd, UiSession::kWindow),
                       std::string(PAGORY_TEST_DATA) + "/popup_menu_plain.png", 0);
    // The frame, the highlight, the check mark's ink and the arrow.
    const RECT frame = p->GetMenuRect();
    EXPECT_EQ(ui.Pixel(p->m_hWnd, POINT{0, 0}), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ui.Pixel(p->m_hWnd, POINT{frame.right - frame.left - 1, 5}),
              GetSysColor(COLOR_BTNSHADOW));
    s.Key(VK_ESCAPE);
  });
  DestroyMenu(m);
}

}  // namespace
}  // namespace kit_popup_menu_test
