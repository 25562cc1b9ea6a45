// Menus shown through the kit on a test MDI frame whose menu bar is made
// from the test pack's menu: the menu bar object built from it, a module's
// item chosen from the bar and updated by the frame's update pass, the
// holder of a standalone menu, popups tracked, item images, owner-drawn
// entries, the reader menu bar's saved state and its export, and the
// program's menu button.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/creader_menudrawhandler.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/cpdf_menubutton.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "menutest_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_workspace.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace ui_menus_kit_test {
namespace {

using app_test::Log;
using app_test::Trace;
using plat::test::UiSession;
using Tags = std::vector<std::string>;

void EnsurePack() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), menutest_pack());
}

// The main frame's side the menus use: the menu bar object, the shortcut
// tables, tabbed mode, running in place and the menu bar's visibility.
class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return menu_bar; }
  int32_t IsTabbedToolbar() override { return tabbed; }
  bool FindShortcut(uint32_t command, ACCEL* shortcut) override {
    for (const ACCEL& a : shortcuts) {
      if (a.cmd != command) continue;
      *shortcut = a;
      return true;
    }
    return false;
  }
  bool HasAddedShortcut(uint32_t command) override {
    for (const ACCEL& a : added)
      if (a.cmd == command) return true;
    return false;
  }
  void AddShortcut(const ACCEL& shortcut) override { added.push_back(shortcut); }
  void SetMenuBarVisible(int32_t visible) override { menu_bar_visible = visible; }

  CReader_MenuBar* menu_bar = nullptr;
  int32_t tabbed = 0;
  std::vector<ACCEL> shortcuts;
  std::vector<ACCEL> added;
  int32_t menu_bar_visible = -1;
};

// Routes the dynamic range and its update pass as the main frame does.
class MenuTestFrame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    int result = 0;
    if (id >= 46000 && id <= 49000 && Reader_ExecuteDynamicCommand(id, &result)) {
      Log("routed " + std::to_string(id) + " -> " + std::to_string(result));
      return TRUE;
    }
    return KitMDIFrameWnd::OnCommand(wParam, lParam);
  }
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (code == CN_UPDATE_COMMAND_UI && !info && id >= 46000 && id <= 49000 &&
        Reader_UpdateDynamicCommand(static_cast<FwCmdUI*>(extra),
                                    CReader_UIManager::FrameKind::kMain))
      return TRUE;
    return KitMDIFrameWnd::OnCmdMsg(id, code, extra, info);
  }
};

int g_enabled = 1;
int g_marked = 0;
int Execute(void* data) {
  Log(std::string("execute ") + static_cast<const char*>(data));
  return 7;
}
int Enabled(void*) { return g_enabled; }
int Marked(void*) { return g_marked; }

class KitMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    EnsurePack();
    // The shared image lists start empty, whatever earlier tests put there.
    KitToolbarImages::ReleaseShared();
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    g_enabled = 1;
    g_marked = 0;
    f.app.SetFrameHost(&host);
    frame = new MenuTestFrame;
    // The frame's own commands have no handlers here; they stay enabled.
    frame->m_bAutoMenuEnable = FALSE;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUTEST_MAIN));
    names = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUTEST_NAMES));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(names, nullptr);
    frame->m_hMenuDefault = menu;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{100, 100, 800, 500}, nullptr, menu));
    fwapp.m_pMainWnd = frame;
    fwapp.m_pszRegistryKey = u"TestKey";
    fwapp.m_pszProfileName = u"Reader";
    host.main_window = frame->m_hWnd;
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    bar = new CPDF_ReaderMenuBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame, 0));
    ASSERT_TRUE(bar->CreateFromMenu(GetMenu(frame->m_hWnd), TRUE));
    bar->m_bExclusiveRow = TRUE;
    bar->EnableDocking(CBRS_ALIGN_TOP);
    ASSERT_TRUE(frame->DockControlBar(bar));
    frame->RecalcLayout();
    ui.RunUntilIdle();
    menu_bar = std::make_unique<CReader_MenuBar>();
    menu_bar->BuildFromKitMenuBar(bar, names);
    host.menu_bar = menu_bar.get();
    Trace().clear();
  }
  void TearDown() override {
    host.menu_bar = nullptr;
    menu_bar.reset();
    fwapp.m_pMainWnd = nullptr;
    if (frame && IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    if (names) DestroyMenu(names);
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  static plat::test::WindowMatch Loop() {
    plat::test::WindowMatch match;
    match.class_name = plat::kMenuClassName;
    return match;
  }
  POINT Centre(int index) const {
    const RECT r = bar->GetButton(index)->m_rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  CReader_Menu* Tools() { return menu_bar->GetSubMenuByName(CKL_ByteString("Tools"), false); }
  CReader_MenuItem* ModuleItem(const char* name, const char16_t* title) {
    CReader_CommandDesc desc;
    desc.name = CKL_ByteString(name);
    desc.caption = CKL_WideString(title);
    return f.ui().NewMenuItem(desc, nullptr, 1);
  }
  // Ends the menu loop of the bar: each open popup, then the bar's hot
  // state.
  static void CloseMenus() {
    for (int i = 0; i < 4 && plat::ActiveMenuPresenter(); ++i)
      plat::ActiveMenuPresenter()->CancelOne();
  }
  // The last menu shown, as the session prints it.
  std::string LastMenu() {
    auto menus = ui.Menus();
    return menus.empty() ? std::string() : UiSession::MenuText(menus.back());
  }

  UiSession ui;
  plat::test::TestApp fwapp;
  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  MenuTestFrame* frame = nullptr;
  CPDF_ReaderMenuBar* bar = nullptr;
  HMENU names = nullptr;
  std::unique_ptr<CReader_MenuBar> menu_bar;
};

TEST_F(KitMenusTest, TheMenuBarObjectMirrorsTheFramesMenuWithTheNamesBesideIt) {
  ASSERT_EQ(menu_bar->GetItemCount(), 3);
  const char* tops[] = {"File", "Edit", "Tools"};
  for (int i = 0; i < 3; ++i) {
    CReader_MenuItem* item = menu_bar->GetItem(i);
    EXPECT_EQ(item->GetName(), CKL_ByteString(tops[i]));
    EXPECT_EQ(item->GetCommandId(), -1);
    EXPECT_EQ(item->IsFromFrameMenu(), 1);
    EXPECT_EQ(item->GetKitButton(), bar->GetButton(i));
    EXPECT_STREQ(bar->GetButton(i)->GetRuntimeClass()->class_name, "CPDF_MenuButton");
    EXPECT_EQ(item->GetSubMenu()->GetKitMenuButton(), item->GetKitButton());
  }
  EXPECT_EQ(menu_bar->GetItem(0)->GetTitle(), CKL_WideString(u"&File"));
  EXPECT_EQ(menu_bar->GetKitMenuBar(), bar);

  CReader_Menu* file = menu_bar->GetItem(0)->GetSubMenu();
  ASSERT_EQ(file->GetItemCount(), 4);
  EXPECT_EQ(file->GetItem(0)->GetName(), CKL_ByteString("New"));
  EXPECT_EQ(file->GetItem(0)->GetCommandId(), ID_MENUTEST_NEW);
  EXPECT_EQ(file->GetItem(0)->GetTitle(), CKL_WideString(u"&New\tCtrl+N"));
  EXPECT_TRUE(file->GetItem(2)->IsSeparator());
  EXPECT_EQ(file->GetItem(3)->GetName(), CKL_ByteString("Exit"));
  // Each item is shown by the sub-button at its place, which carries it.
  for (int i = 0; i < 4; ++i) {
    KitToolbarMenuButton* sub = menu_bar->GetItem(0)->GetKitButton();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(file->GetItem(i)->GetKitButton(), sub->GetSubItem(i));
    EXPECT_EQ(sub->GetSubItem(i)->m_dwdItemData, reinterpret_cast<DWORD_PTR>(file->GetItem(i)));
  }
  // Nested: Tools > Zoom > ZoomIn, found by name and command.
  CReader_MenuItem* zoom_in = menu_bar->FindItem(CKL_ByteString("ZoomIn"), true);
  ASSERT_NE(zoom_in, nullptr);
  EXPECT_EQ(zoom_in->GetCommandId(), ID_MENUTEST_ZOOM_IN);
  EXPECT_EQ(menu_bar->FindItemByCommand(ID_MENUTEST_ZOOM_OUT)->GetName(),
            CKL_ByteString("ZoomOut"));
  EXPECT_EQ(menu_bar->GetSubMenuByName(CKL_ByteString("Zoom"), true)->GetItemCount(), 2);
  // Command items are in the UI manager's list; sub-menu entries are not.
  EXPECT_GE(f.ui().IndexOfMenuItem(zoom_in), 0);
  EXPECT_LT(f.ui().IndexOfMenuItem(menu_bar->FindItem(CKL_ByteString("Zoom"), true)), 0);
  // The frame's own commands still reach the frame through the bar.
  ui.AnswerMenu(ID_MENUTEST_ZOOM_IN);
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_NE(LastMenu().find("Zoom &In [33101]"), std::string::npos) << LastMenu();
}

TEST_F(KitMenusTest, AModuleItemRunsFromTheMenuBarAndFollowsTheUpdatePass) {
  CReader_MenuItem* item = ModuleItem("Module.Run", u"&Run module");
  item->SetExecuteProc(Execute);
  item->SetClientData(const_cast<char*>("run"), nullptr);
  item->SetComputeEnabledProc(Enabled);
  item->SetComputeMarkedProc(Marked);
  item->SetAccelerator(1, 1, 0, 'Z');
  EXPECT_EQ(item->GetMenuText(), CKL_WideString());  // not shown yet
  CReader_Menu* tools = Tools();
  ASSERT_TRUE(tools->AddItem(item, -1, 1));
  EXPECT_EQ(item->GetCommandId(), 46000);
  EXPECT_FALSE(tools->AddItem(item, -1, 1));  // the same item twice
  ASSERT_NE(item->GetKitButton(), nullptr);
  EXPECT_EQ(item->GetKitButton(), menu_bar->GetItem(2)->GetKitButton()->GetSubItem(2));
  // Its shortcut went into the frame's added shortcuts, once.
  ASSERT_EQ(host.added.size(), 1u);
  EXPECT_EQ(host.added[0].fVirt, FVIRTKEY | FSHIFT | FCONTROL);
  EXPECT_EQ(host.added[0].key, 'Z');
  EXPECT_EQ(host.added[0].cmd, 46000);
  CReader_MenuItem* twin = ModuleItem("Module.Twin", u"Twin");
  twin->SetCommandId(46000);
  twin->SetAccelerator(0, 0, 1, 'Z');
  // An index past the end appends.
  ASSERT_TRUE(tools->InsertItem(twin, 99, 1));
  EXPECT_EQ(tools->IndexOfItem(twin), tools->GetItemCount() - 1);
  EXPECT_EQ(host.added.size(), 1u);
  tools->RemoveItem(twin);

  // The shown text with the frame's shortcut of the command.
  host.shortcuts.push_back(ACCEL{FVIRTKEY | FCONTROL, 'R', 46000});
  EXPECT_EQ(item->GetMenuText(), CKL_WideString(u"&Run module\tCtrl+R"));

  // Chosen from the menu bar: the frame routes it to the item.
  ui.AnswerMenu(46000);
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"execute run", "routed 46000 -> 7"}));
  EXPECT_NE(LastMenu().find("&Run module [46000]\n"), std::string::npos) << LastMenu();

  // The next popup shows it greyed and checked; a new title reaches the
  // open popup at once.
  g_enabled = 0;
  g_marked = 1;
  std::u16string entry_text;
  ui.OnModal(Loop(), [&](UiSession&, HWND) {
    item->SetTitle(CKL_WideString(u"Run &again"));
    KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    entry_text = popup->GetMenuBar()->GetButton(tools->IndexOfItem(item))->m_strText;
    CloseMenus();
  });
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_EQ(entry_text, u"Run &again");
  EXPECT_NE(LastMenu().find("&Run module [46000] grayed checked"), std::string::npos) << LastMenu();
  EXPECT_EQ(item->GetTitle(), CKL_WideString(u"Run &again"));
  EXPECT_EQ(item->GetKitButton()->m_strText, u"Run &again");
}

TEST_F(KitMenusTest, AStandaloneMenusHolderGoesWhenTheMenuIsAttached) {
  CReader_Menu* menu = f.ui().NewMenu();
  CReader_MenuItem* first = ModuleItem("Sub.First", u"First");
  CReader_MenuItem* second = ModuleItem("Sub.Second", u"Second");
  ASSERT_TRUE(menu->AddItem(first, -1, 1));
  ASSERT_TRUE(menu->AddItem(second, -1, 1));
  KitToolbarMenuButton* holder = menu->GetKitMenuButton();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->m_strText, u"TEMPMENU");
  EXPECT_EQ(holder->m_nID, kKitMenuPopupId);
  EXPECT_EQ(first->GetKitButton(), holder->GetSubItem(0));

  CReader_CommandDesc desc;
  desc.name = CKL_ByteString("Sub");
  desc.caption = CKL_WideString(u"&Sub");
  CReader_MenuItem* parent = f.ui().NewMenuItem(desc, menu, 1);
  ASSERT_TRUE(Tools()->AddItem(parent, 0, 1));
  KitToolbarMenuButton* shown = parent->GetKitButton();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(menu->GetKitMenuButton(), shown);
  ASSERT_EQ(shown->GetSubItemCount(), 2);
  EXPECT_EQ(first->GetKitButton(), shown->GetSubItem(0));
  EXPECT_EQ(second->GetKitButton(), shown->GetSubItem(1));
  EXPECT_EQ(shown->GetSubItem(1)->m_strText, u"Second");

  // The entries are chosen inside the tools menu.
  ui.AnswerMenu(static_cast<UINT>(second->GetCommandId()));
  second->SetExecuteProc(Execute);
  second->SetClientData(const_cast<char*>("second"), nullptr);
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"execute second", "routed 46001 -> 7"}));
  EXPECT_NE(LastMenu().find("&Sub >\n  First [46000]\n  Second [46001]"), std::string::npos)
      << LastMenu();

  // Removing an entry takes its button away too.
  menu->RemoveItem(first);
  EXPECT_EQ(shown->GetSubItemCount(), 1);
  EXPECT_EQ(second->GetKitButton(), shown->GetSubItem(0));
}

TEST_F(KitMenusTest, TrackPopupAnswersTheChosenItemOrNone) {
  CReader_Menu* menu = f.ui().NewMenu();
  EXPECT_EQ(menu->TrackPopup(frame, 200, 200), nullptr);  // nothing to show
  CReader_MenuItem* pick = ModuleItem("Pick", u"&Pick");
  ASSERT_TRUE(menu->AddItem(pick, -1, 1));
  CReader_CommandDesc separator;
  separator.separator = 1;
  ASSERT_TRUE(menu->AddItem(f.ui().NewMenuItem(separator, nullptr, 1), -1, 1));
  ASSERT_TRUE(menu->AddItem(ModuleItem("Other", u"&Other"), -1, 1));

  ui.AnswerMenuCancel();
  EXPECT_EQ(menu->TrackPopup(frame, 200, 200), nullptr);
  EXPECT_NE(LastMenu().find("&Pick [46000]\n-----\n&Other [46001]"), std::string::npos)
      << LastMenu();
  ui.AnswerMenu(46000);
  EXPECT_EQ(menu->TrackPopup(nullptr, 200, 200), pick);
  ui.RunUntilIdle();
  EXPECT_TRUE(Trace().empty());  // returned, not sent
  f.ui().DeleteMenu(menu);
}

TEST_F(KitMenusTest, LoadFromMenuMakesAnItemPerEntryAndModulesAddTopLevelMenus) {
  // A popup of its own loaded from the frame's File menu, named beside it.
  HMENU source = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUTEST_MAIN));
  CReader_Menu* loaded = f.ui().NewMenu();
  loaded->LoadFromMenu(GetSubMenu(source, 2), GetSubMenu(names, 2));
  ASSERT_EQ(loaded->GetItemCount(), 2);
  CReader_MenuItem* zoom = loaded->GetItem(0);
  EXPECT_EQ(zoom->GetName(), CKL_ByteString("Zoom"));
  ASSERT_NE(zoom->GetSubMenu(), nullptr);
  EXPECT_EQ(zoom->GetSubMenu()->GetItem(1)->GetName(), CKL_ByteString("ZoomOut"));
  EXPECT_EQ(zoom->GetSubMenu()->GetItem(1)->GetCommandId(), ID_MENUTEST_ZOOM_OUT);
  EXPECT_EQ(loaded->FindItemByCommand(ID_MENUTEST_ZOOM_IN, true)->GetKitButton(),
            loaded->GetKitMenuButton()->GetSubItem(0)->GetSubItem(0));
  // Without a text source the shown text names the item.
  CReader_Menu* plain = f.ui().NewMenu();
  plain->LoadFromMenu(GetSubMenu(source, 1));
  EXPECT_EQ(plain->GetItem(1)->GetName(), CKL_ByteString("&Paste"));
  ui.AnswerMenu(ID_MENUTEST_ZOOM_OUT);
  EXPECT_EQ(loaded->TrackPopup(frame, 150, 150), zoom->GetSubMenu()->GetItem(1));
  f.ui().DeleteMenu(plain);
  f.ui().DeleteMenu(loaded);
  DestroyMenu(source);

  // A module's menu on the bar gets a button there, and loses it again.
  CReader_Menu* sub = f.ui().NewMenu();
  ASSERT_TRUE(sub->AddItem(ModuleItem("Module.Act", u"&Act"), -1, 1));
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString("Module");
  desc.caption = CKL_WideString(u"&Module");
  CReader_MenuItem* top = f.ui().NewMenuItem(desc, sub, 1);
  ASSERT_TRUE(menu_bar->AddItem(top, 1, 1));
  ASSERT_EQ(bar->GetCount(), 4);
  EXPECT_EQ(bar->GetButton(1), top->GetKitButton());
  EXPECT_EQ(bar->GetButton(1)->m_strText, u"&Module");
  EXPECT_EQ(sub->GetKitMenuButton(), top->GetKitButton());
  ui.AnswerMenu(46000);
  ui.Click(bar->m_hWnd, Centre(1));
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"routed 46000 -> 0"}));
  EXPECT_EQ(menu_bar->RemoveItem(top), 3);
  EXPECT_EQ(bar->GetCount(), 3);
  EXPECT_EQ(bar->GetButton(1)->m_strText, u"&Edit");
}

TEST_F(KitMenusTest, TheMenuObjectsOutliveTheFramesBarSafely) {
  CReader_MenuItem* item = ModuleItem("Late", u"Late");
  ASSERT_TRUE(Tools()->AddItem(item, -1, 1));
  fwapp.m_pMainWnd = nullptr;
  frame->DestroyWindow();
  frame = nullptr;  // the window deleted its object
  ui.RunUntilIdle();
  EXPECT_EQ(menu_bar->GetKitMenuBar(), nullptr);
  EXPECT_EQ(menu_bar->GetItem(2)->GetKitButton(), nullptr);
  EXPECT_EQ(item->GetKitButton(), nullptr);
  EXPECT_EQ(Tools()->GetKitMenuButton(), nullptr);
  EXPECT_EQ(item->GetTitle(), CKL_WideString(u"Late"));
  // Items still come and go, headless.
  CReader_MenuItem* top = ModuleItem("AfterBar", u"After");
  ASSERT_TRUE(menu_bar->AddItem(top, -1, 1));
  EXPECT_EQ(top->GetKitButton(), nullptr);
  Tools()->RemoveItem(item);
  EXPECT_EQ(menu_bar->RemoveItem(top), 3);
}

// A 16 x 16 bitmap of one opaque colour.
std::unique_ptr<CKL_Bitmap> Solid(int size, uint32_t argb) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(size, size, KL_DIB_Argb));
  bitmap->Clear(argb);
  return bitmap;
}

int CountPixels(const plat::Image& image, uint32_t rgb) {
  int count = 0;
  for (uint32_t p : image.pixels) count += (p & 0xFFFFFF) == rgb;
  return count;
}

TEST_F(KitMenusTest, ABitmapSetBeforeTheInsertIsShownOnceInserted) {
  CReader_MenuItem* item = ModuleItem("Pictured", u"&Pictured");
  std::unique_ptr<CKL_Bitmap> large = Solid(24, 0xFF00A000);
  EXPECT_FALSE(item->SetBitmap(large.get()));
  EXPECT_EQ(item->GetImageIndex(), -1);
  std::unique_ptr<CKL_Bitmap> icon = Solid(16, 0xFF00A000);  // green: the same in either order
  const int before = KitToolbarImages::Menu().GetCount();
  ASSERT_TRUE(item->SetBitmap(icon.get()));
  EXPECT_EQ(item->GetImageIndex(), before);
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), before + 1);
  EXPECT_EQ(KitToolbarImages::Toolbar24().GetCount(), 1);
  ASSERT_TRUE(Tools()->AddItem(item, -1, 1));
  ASSERT_NE(item->GetKitButton(), nullptr);
  EXPECT_EQ(item->GetKitButton()->m_iImage, before);
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), before + 1);  // not added again

  int green = 0;
  ui.OnModal(Loop(), [&](UiSession& s, HWND) {
    KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
    s.RunUntilIdle();
    green = CountPixels(s.Capture(popup->m_hWnd, UiSession::kWindow), 0x00A000);
    CloseMenus();
  });
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_EQ(green, 16 * 16);

  // A descriptor's bitmap is turned into images by the insert; a shown
  // item's image can be replaced in place.
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString("FromDesc");
  desc.caption = CKL_WideString(u"From desc");
  desc.bitmap = icon.get();
  CReader_MenuItem* described = f.ui().NewMenuItem(desc, nullptr, 1);
  EXPECT_EQ(described->GetImageIndex(), -1);
  ASSERT_TRUE(Tools()->AddItem(described, -1, 1));
  EXPECT_EQ(described->GetImageIndex(), before + 1);
  EXPECT_EQ(described->GetKitButton()->m_iImage, before + 1);
  std::unique_ptr<CKL_Bitmap> other = Solid(16, 0xFF0000FF);
  EXPECT_TRUE(described->ReplaceImage(other.get()));
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), before + 2);
  CReader_MenuItem* bare = ModuleItem("Bare", u"Bare");
  EXPECT_FALSE(bare->ReplaceImage(other.get()));  // no image to replace
  // Hiding reaches the kit button.
  described->SetVisible(0);
  EXPECT_FALSE(described->GetKitButton()->m_bVisible);
  f.ui().DeleteMenuItem(bare);

  // In large-icon mode the large copy is 32 px.
  host.tabbed = 1;
  CReader_MenuItem* big = ModuleItem("Big", u"Big");
  ASSERT_TRUE(big->SetBitmap(icon.get()));
  EXPECT_EQ(KitToolbarImages::Toolbar32().GetCount(), 1);
  f.ui().DeleteMenuItem(big);
}

// Draws its entries in one colour and records the calls.
class GreenDrawHandler : public CReader_MenuDrawHandler {
 public:
  void Measure(int32_t id, int32_t* width, int32_t* height) override {
    Log("measure " + std::to_string(id));
    *width = 60;
    *height = 20;
  }
  void Draw(HDC dc, const RECT& rect, int32_t id, int32_t) override {
    Log("draw " + std::to_string(id) + " " + std::to_string(rect.right - rect.left));
    HBRUSH brush = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  }
};

TEST_F(KitMenusTest, AnOwnerDrawnPopupsEntriesAreMeasuredAndDrawnByTheHandler) {
  GreenDrawHandler handler;
  CReader_Menu* tools = Tools();
  CReader_MenuItem* item = ModuleItem("Drawn", u"Drawn");
  int green = 0;
  ui.OnModal(Loop(), [&](UiSession& s, HWND) {
    KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
    tools->SetOwnerDrawHandler(&handler);
    tools->SetOwnerDrawPopup(popup);
    EXPECT_TRUE(tools->AddItem(item, -1, 1));
    popup->RecalcLayout();
    s.RunUntilIdle();
    green = CountPixels(s.Capture(popup->m_hWnd, UiSession::kWindow), 0x00C800);
    tools->SetOwnerDrawPopup(nullptr);
    tools->SetOwnerDrawHandler(nullptr);
    CloseMenus();
  });
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_EQ(item->GetKitButton(), nullptr);  // an entry of that popup only
  ASSERT_FALSE(Trace().empty());
  EXPECT_EQ(Trace().front(), "measure 46000");
  // Drawn as wide as the popup's widest entry.
  EXPECT_EQ(Trace().back().rfind("draw 46000 ", 0), 0u) << ::testing::PrintToString(Trace());
  EXPECT_GE(green, 50 * 15);
}

TEST_F(KitMenusTest, ASubMenuOfARightToLeftPopupOpensToTheLeft) {
  bar->SetRightToLeft(TRUE);
  bar->AdjustLayout();
  int direction = 0;
  bool rtl = false;
  ui.OnModal(Loop(), [&](UiSession& s, HWND) {
    KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
    rtl = (GetWindowLongW(popup->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    s.Key('Z');  // Zoom
    KitToolbarMenuButton* zoom = popup->GetMenuBar()->GetMenuItem(0);
    ASSERT_NE(zoom, nullptr);
    EXPECT_STREQ(zoom->GetRuntimeClass()->class_name, "CPDF_MenuButton");
    ASSERT_NE(zoom->m_pPopupMenu, nullptr);
    direction = zoom->m_pPopupMenu->GetDirection();
    CloseMenus();
  });
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_TRUE(rtl);
  EXPECT_EQ(direction, kKitMenuDirectionLeft);
}

TEST_F(KitMenusTest, TheReaderMenuBarsStateLivesUnderItsOwnKey) {
  const std::u16string key = CPDF_ReaderMenuBar::StateKey(nullptr);
  EXPECT_EQ(key, u"SOFTWARE\\TestKey\\Reader\\MenuBar");
  EXPECT_EQ(CPDF_ReaderMenuBar::StateKey(u"Custom\\"), u"Custom\\MenuBar");
  EXPECT_FALSE(bar->LoadState());  // no key yet

  ASSERT_TRUE(bar->SaveState());
  const std::string hive = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  const size_t at = hive.find("[SOFTWARE\\TestKey\\Reader\\MenuBar]");
  ASSERT_NE(at, std::string::npos) << hive;
  size_t last = at;
  for (const char* value : {"ID", "RectRecentFloat", "RectRecentDocked", "RecentFrameAlignment",
                            "RecentRowIndex", "IsFloating", "MRUWidth", "PinState", "IsVisible"}) {
    const size_t found = hive.find(std::string("\"") + value + "\"", at);
    EXPECT_NE(found, std::string::npos) << value << "\n" << hive;
    EXPECT_GT(found, last) << value << " out of order\n" << hive;
    last = found;
  }
  EXPECT_EQ(hive.find("IsDefaultLayout", at), std::string::npos) << hive;
  {
    KitRegistry reg(true);
    ASSERT_TRUE(reg.Open(key.c_str()));
    int id = 0, visible = 0;
    EXPECT_TRUE(reg.Read(kKitBarValueId, id));
    EXPECT_EQ(id, 0xE806);
    EXPECT_TRUE(reg.Read(kKitBarValueIsVisible, visible));
    EXPECT_EQ(visible, 1);
  }

  // Read back: the saved place and visibility (hand-edited to the bottom,
  // row 1, hidden).
  {
    KitRegistry reg(false);
    ASSERT_TRUE(reg.Open(key.c_str()));
    reg.Write(kKitBarValueRecentFrameAlignment, static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
    reg.Write(kKitBarValueRecentRowIndex, 1);
    reg.Write(kKitBarValueIsVisible, 0);
    reg.Write(kKitBarValueMRUWidth, u"not a number");  // wrong type: kept as it was
  }
  bar->m_nMRUWidth = 77;
  ASSERT_TRUE(bar->LoadState());
  EXPECT_EQ(bar->m_dwRecentAlignment, static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
  EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
  EXPECT_EQ(bar->m_nRecentRowIndex, 1);
  EXPECT_EQ(bar->m_nMRUWidth, 77);
  EXPECT_EQ(host.menu_bar_visible, 0);
  EXPECT_TRUE(bar->m_bStateLoaded);

  // Tabbed mode and running in place leave the hive alone.
  ASSERT_TRUE(KitRegistry::DeleteKey(key.c_str()));
  const std::string cleared = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  host.tabbed = 1;
  EXPECT_TRUE(bar->SaveState());
  EXPECT_TRUE(bar->LoadState());
  host.tabbed = 0;
  host.in_place_window = frame->m_hWnd;
  EXPECT_TRUE(bar->SaveState());
  host.in_place_window = nullptr;
  EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser), cleared);

  // With the kit off the registry neither reads nor writes.
  KitWorkspace workspace;
  workspace.SetUseRegistry(false);
  EXPECT_FALSE(bar->SaveState());
  EXPECT_FALSE(bar->LoadState());
  EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser), cleared);
}

TEST_F(KitMenusTest, ExportToMenuGivesEachButtonsFlags) {
  // The frame's bar has a control id of its own and one row: nothing.
  EXPECT_EQ(bar->ExportToMenu(), nullptr);

  CPDF_ReaderMenuBar loose;                  // no window: no control id
  EXPECT_EQ(loose.ExportToMenu(), nullptr);  // no buttons
  CReader_MenuItem* owner = ModuleItem("Owner", u"Owner");
  CPDF_MenuButton popup(kKitMenuPopupId, nullptr, -1, owner, u"&View");
  popup.InsertSubItem(CPDF_MenuButton(33201, nullptr, -1, nullptr, u"&Zoom"));
  CPDF_MenuButton separator;
  separator.m_nStyle = KitButtonStyle::kSeparator;
  CPDF_MenuButton disabled(33202, nullptr, -1, nullptr, u"&Off");
  disabled.m_nStyle |= KitButtonStyle::kDisabled;
  CPDF_MenuButton broken(33203, nullptr, -1, nullptr, u"&Next column");
  broken.m_nStyle |= KitButtonStyle::kMenuBreak;
  CPDF_MenuButton marked(33204, nullptr, -1, nullptr, u"&Marked");
  marked.m_nMenuType = MFT_MENUBARBREAK;
  for (const KitToolbarMenuButton* b :
       {static_cast<KitToolbarMenuButton*>(&popup), static_cast<KitToolbarMenuButton*>(&separator),
        static_cast<KitToolbarMenuButton*>(&disabled), static_cast<KitToolbarMenuButton*>(&broken),
        static_cast<KitToolbarMenuButton*>(&marked)})
    loose.InsertButton(*b);
  HMENU menu = loose.ExportToMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  struct Expect {
    UINT type, state, id;
    bool popup;
  };
  const Expect expected[] = {
      {MFT_STRING, 0, 0, true},
      {MFT_SEPARATOR, 0, 0, false},
      {MFT_STRING, MF_DISABLED, 33202, false},
      {MFT_MENUBREAK, 0, 33203, false},
      {MFT_MENUBARBREAK, MFS_DEFAULT, 33204, false},
  };
  for (int i = 0; i < 5; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
    SCOPED_TRACE(i);
    EXPECT_EQ(info.fType, expected[i].type);
    EXPECT_EQ(info.fState, expected[i].state);
    EXPECT_EQ(info.hSubMenu != nullptr, expected[i].popup);
    if (!expected[i].popup) {
      EXPECT_EQ(info.wID, expected[i].id);
    }
  }
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 33201u);
  MENUITEMINFOW data{};
  data.cbSize = sizeof data;
  data.fMask = MIIM_DATA;
  GetMenuItemInfoW(menu, 0, TRUE, &data);
  EXPECT_EQ(data.dwItemData, reinterpret_cast<ULONG_PTR>(owner));
  EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 4u);
  DestroyMenu(menu);
  loose.RemoveAllButtons();
  f.ui().DeleteMenuItem(owner);
}

TEST_F(KitMenusTest, TheProgramsMenuButtonKeepsSubButtonsAndItsItem) {
  CReader_MenuItem* item = ModuleItem("Held", u"Held");
  CPDF_MenuButton holder(kKitMenuPopupId, nullptr, -1, nullptr, u"Holder");
  const CPDF_MenuButton entry(46100, nullptr, -1, item, u"Held");
  const CPDF_MenuButton other(46101, nullptr, -1, nullptr, u"Other");
  struct Case {
    int index;
    bool inserted;
  };
  for (const Case& c : {Case{-2, false}, Case{1, false}, Case{0, true}, Case{1, true},
                        Case{-1, true}, Case{4, false}}) {
    SCOPED_TRACE(c.index);
    const int count = holder.GetSubItemCount();
    EXPECT_EQ(holder.InsertSubItem(count == 0 ? entry : other, c.index) != FALSE, c.inserted);
    EXPECT_EQ(holder.GetSubItemCount(), count + (c.inserted ? 1 : 0));
  }
  // The item's button is the inserted clone, not the original.
  ASSERT_EQ(holder.GetSubItemCount(), 3);
  EXPECT_EQ(item->GetKitButton(), holder.GetSubItem(0));
  EXPECT_EQ(holder.GetSubItem(0)->m_nID, 46100u);
  EXPECT_EQ(holder.GetSubItem(2)->m_strText, u"Other");
  // A copy (as the kit makes to show entries) leaves the item where it is.
  CPDF_MenuButton copy;
  copy.CopyFrom(holder);
  EXPECT_EQ(copy.GetSubItemCount(), 3);
  EXPECT_EQ(static_cast<CPDF_MenuButton*>(copy.GetSubItem(0))->GetItem(), item);
  EXPECT_EQ(item->GetKitButton(), holder.GetSubItem(0));
  // The item forgets a button that goes.
  EXPECT_TRUE(holder.RemoveSubItemAt(0));
  EXPECT_EQ(item->GetKitButton(), nullptr);
  EXPECT_EQ(holder.GetSubItem(5), nullptr);
  f.ui().DeleteMenuItem(item);

  // The owner-drawn entry keeps its handler in copies.
  GreenDrawHandler handler;
  CReader_OwnerDrawMenuButton drawn(&handler, 46102, nullptr, -1, u"Drawn");
  CReader_OwnerDrawMenuButton drawn_copy;
  drawn_copy.CopyFrom(drawn);
  EXPECT_EQ(drawn_copy.GetHandler(), &handler);
  EXPECT_EQ(drawn_copy.m_nID, 46102u);
}

}  // namespace
}  // namespace ui_menus_kit_test
