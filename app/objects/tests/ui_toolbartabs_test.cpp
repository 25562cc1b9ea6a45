// The tabbed toolbar as modules add to it: which toolbars the UI manager
// answers as tabs before and after the frame laid out its tabbed toolbar,
// and menu items put on a tab as buttons, a sub-menu as the button's
// drop-down whose entries show their own states.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/creader_toolbarhost.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_toolbartabs.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace ui_toolbartabs_test {
namespace {

using app_test::Log;
using app_test::Trace;
using plat::test::UiSession;
using Tags = std::vector<std::string>;

class TabsHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return tabbed; }
  KitTabbedToolbar* GetTabbedToolbar() override { return tabbed_bar; }
  int32_t tabbed = 1;
  KitTabbedToolbar* tabbed_bar = nullptr;
};

// Routes the dynamic range as the main frame does.
class TabsFrame : public KitFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    int result = 0;
    if (id >= 46000 && id <= 49000 && Reader_ExecuteDynamicCommand(id, &result)) return TRUE;
    return KitFrameWnd::OnCommand(wParam, lParam);
  }
};

int g_enabled = 1;
int g_marked = 0;
int Execute(void* data) {
  Log(std::string("execute ") + static_cast<const char*>(data));
  return 1;
}
int Enabled(void*) { return g_enabled; }
int Marked(void*) { return g_marked; }
// Each entry's own answers, by its client data.
int EnabledUnlessOff(void* data) { return std::string(static_cast<const char*>(data)) != "off"; }
int MarkedWhenOn(void* data) { return std::string(static_cast<const char*>(data)) == "on"; }
void Released(void* data) { Log(std::string("released ") + static_cast<const char*>(data)); }

class ToolbarTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitToolbarImages::ReleaseShared();
    g_enabled = 1;
    g_marked = 0;
    f.app.SetFrameHost(&host);
    frame = new TabsFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 800, 400}));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    host.main_window = frame->m_hWnd;
    EXPECT_TRUE(picture.Create(16, 16, KL_DIB_Argb));
    Trace().clear();
  }
  void TearDown() override {
    host.tabbed_bar = nullptr;
    for (CReader_Toolbar* toolbar : made) f.ui().DestroyToolbar(toolbar);
    tabbed.reset();
    if (frame && IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    ui.RunUntilIdle();
    f.app.SetFrameHost(nullptr);
    KitToolbarImages::ReleaseShared();
  }
  // A toolbar with its window in the frame, shown or hidden.
  CReader_Toolbar* Toolbar(const char* name, bool shown = true) {
    CReader_Toolbar* toolbar =
        f.ui().CreateToolbar(CKL_ByteString(name), CKL_WideString(u"T"), nullptr, 1);
    EXPECT_TRUE(toolbar && toolbar->Create(frame, 1));
    f.ui().DockToolbar(toolbar);
    if (toolbar && toolbar->GetBarWnd())
      ::ShowWindow(toolbar->GetBarHandle(), shown ? SW_SHOW : SW_HIDE);
    made.push_back(toolbar);
    return toolbar;
  }
  CReader_MenuItem* Item(const char* name, const char16_t* title, CReader_Menu* sub = nullptr,
                         bool with_picture = false) {
    CReader_CommandDesc desc;
    desc.name = CKL_ByteString(name);
    desc.caption = CKL_WideString(title);
    desc.tooltip = CKL_WideString(u"Tip of ") + CKL_WideString(title);
    if (with_picture) desc.bitmap = &picture;
    return f.ui().NewMenuItem(desc, sub, 1);
  }
  CReader_Toolbar* Find(const char* name) {
    CReader_ToolbarTabs* tabs = f.ui().GetTabbedToolbar();
    return tabs ? tabs->FindTab(CKL_ByteString(name)) : nullptr;
  }
  std::string LastMenu() {
    auto menus = ui.Menus();
    return menus.empty() ? std::string() : UiSession::MenuText(menus.back());
  }

  UiSession ui;
  app_test::UiFixture f;
  TabsHost host{&f.app};
  TabsFrame* frame = nullptr;
  std::unique_ptr<KitTabbedToolbar> tabbed;
  std::vector<CReader_Toolbar*> made;
  CKL_Bitmap picture;
};

TEST_F(ToolbarTabsTest, TabsAreTheToolbarsTheTabbedToolbarShows) {
  CReader_Toolbar* edit = Toolbar("Edit");
  CReader_Toolbar* other = Toolbar("Other");
  Toolbar("Hidden", false);
  Toolbar("Favorite");
  f.ui().CreateToolbar(CKL_ByteString("NoWindow"), CKL_WideString(u"T"), nullptr, 1);
  f.ui().CreateDropDownToolbar(CKL_ByteString("DropDown"), CKL_WideString(u"T"));

  // Before the frame lays out its tabs: every shown toolbar with a window
  // but "Favorite" and the drop-down ones.
  struct Case {
    const char* name;
    CReader_Toolbar* tab;
  };
  const Case before[] = {{"Edit", edit},        {"EDIT", edit},        {"Other", other},
                         {"Hidden", nullptr},   {"Favorite", nullptr}, {"NoWindow", nullptr},
                         {"DropDown", nullptr}, {"Missing", nullptr}};
  for (const Case& c : before) EXPECT_EQ(Find(c.name), c.tab) << "before: " << c.name;

  // Once the tabbed toolbar has its window, its tabs alone.
  tabbed = std::make_unique<KitTabbedToolbar>();
  ASSERT_TRUE(tabbed->Create(frame));
  ASSERT_TRUE(tabbed->AddTab(edit->GetBarWnd()));
  host.tabbed_bar = tabbed.get();
  EXPECT_EQ(Find("edit"), edit);
  EXPECT_EQ(Find("Other"), nullptr);

  // Outside the tabbed layout there are no tabs at all.
  host.tabbed = 0;
  EXPECT_EQ(f.ui().GetTabbedToolbar(), nullptr);
}

TEST_F(ToolbarTabsTest, MenuItemsBecomeButtonsThatAnswerThroughTheItem) {
  CReader_Toolbar* tab = Toolbar("Edit");
  CReader_ToolButtonDesc first;
  first.name = "First";
  first.normal_icon = &picture;
  ASSERT_TRUE(tab->AddButton(&first, -1));

  CReader_MenuItem* pictured = Item("Pictured", u"&Pictured", nullptr, true);
  pictured->SetClientData(const_cast<char*>("pictured"), Released);
  pictured->SetExecuteProc(Execute);
  pictured->SetComputeEnabledProc(Enabled);
  pictured->SetComputeMarkedProc(Marked);
  CReader_ToolButton* a = tab->InsertItem(pictured, 0, 1);
  ASSERT_TRUE(a);
  EXPECT_EQ(tab->GetButton(0), a);
  EXPECT_EQ(a->GetName(), CKL_ByteString("Pictured"));
  EXPECT_EQ(a->GetLabel(), CKL_WideString(u"&Pictured"));
  EXPECT_EQ(a->GetTooltip(), CKL_WideString(u"Tip of &Pictured"));
  EXPECT_EQ(a->GetMenuItem(), pictured);
  EXPECT_GE(a->GetImageIndex(), 0);
  EXPECT_FALSE(a->IsDropDownButton());
  EXPECT_EQ(a->RunExecuteProc(), 1);
  EXPECT_EQ(Trace(), (Tags{"execute pictured"}));
  for (int enabled : {0, 1}) {
    g_enabled = enabled;
    g_marked = 1 - enabled;
    EXPECT_EQ(a->ComputeEnabled(), enabled);
    EXPECT_EQ(a->ComputeMarked(), 1 - enabled);
  }

  // Without a picture the title is the face; without procedures the
  // button has none either. Past the end is the end.
  CReader_MenuItem* plain = Item("Plain", u"&Plain");
  plain->SetClientData(const_cast<char*>("plain"), Released);
  CReader_ToolButton* b = tab->InsertItem(plain, 99, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(tab->GetButton(tab->GetButtonCount() - 1), b);
  EXPECT_EQ(b->GetImageIndex(), -1);
  ASSERT_TRUE(b->GetKitButton());
  EXPECT_EQ(b->GetKitButton()->m_strText, u"&Plain");
  EXPECT_FALSE(b->HasComputeEnabledProc() || b->HasComputeMarkedProc());

  CReader_CommandDesc line;
  line.separator = 1;
  CReader_ToolButton* c = tab->InsertItem(f.ui().NewMenuItem(line, nullptr, 1), 1, 1);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->IsSeparator());
  EXPECT_EQ(tab->GetButton(1), c);

  // A taken name is refused and the item stays the caller's.
  CReader_MenuItem* twin = Item("First", u"Twin");
  EXPECT_EQ(tab->InsertItem(twin, -1, 1), nullptr);
  EXPECT_EQ(tab->InsertItem(nullptr, -1, 1), nullptr);
  f.ui().DeleteMenuItem(twin);

  // The toolbar ends the items it owns, not the others.
  Trace().clear();
  f.ui().DestroyToolbar(tab);
  made.clear();
  EXPECT_EQ(Trace(), (Tags{"released pictured"}));
  f.ui().DeleteMenuItem(plain);
  EXPECT_EQ(Trace(), (Tags{"released pictured", "released plain"}));
}

TEST_F(ToolbarTabsTest, AnItemsSubMenuDropsDownWithItsEntriesOwnStates) {
  CReader_Toolbar* tab = Toolbar("Edit");
  CReader_Menu* menu = f.ui().NewMenu();
  struct Entry {
    const char* name;
    const char16_t* title;
    const char* data;
  };
  const Entry entries[] = {
      {"On", u"&On", "on"}, {"Off", u"O&ff", "off"}, {"Idle", u"&Idle", "idle"}};
  std::vector<CReader_MenuItem*> items;
  for (const Entry& e : entries) {
    CReader_MenuItem* item = Item(e.name, e.title);
    item->SetClientData(const_cast<char*>(e.data), nullptr);
    item->SetExecuteProc(Execute);
    item->SetComputeEnabledProc(EnabledUnlessOff);
    item->SetComputeMarkedProc(MarkedWhenOn);
    ASSERT_TRUE(menu->AddItem(item, -1, 1));
    items.push_back(item);
  }
  CReader_ToolButton* button = tab->InsertItem(Item("Group", u"&Group", menu), -1, 1);
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->IsDropDownButton());
  EXPECT_EQ(button->GetDropDownMode(), 0);  // the whole face drops down
  frame->RecalcLayout();
  ui.RunUntilIdle();

  // The popup shows each entry's own state, and the chosen one runs.
  ui.AnswerMenu(static_cast<UINT>(items[2]->GetCommandId()));
  ASSERT_TRUE(plat::test::ClickKitButton(ui, frame, static_cast<UINT>(button->GetCommandId())));
  ui.RunUntilIdle();
  EXPECT_EQ(Trace(), (Tags{"execute idle"}));
  const std::string shown = LastMenu();
  auto id = [&items](size_t i) { return " [" + std::to_string(items[i]->GetCommandId()) + "]"; };
  EXPECT_NE(shown.find("&On" + id(0) + " checked\nO&ff" + id(1) + " grayed\n&Idle" + id(2) + "\n"),
            std::string::npos)
      << shown;

  // An item that runs something keeps its face for that; the arrow drops
  // down.
  CReader_MenuItem* split = Item("Split", u"&Split", f.ui().NewMenu());
  split->SetExecuteProc(Execute);
  CReader_ToolButton* split_button = tab->InsertItem(split, -1, 1);
  ASSERT_TRUE(split_button);
  EXPECT_EQ(split_button->GetDropDownMode(), 1);
}

}  // namespace
}  // namespace ui_toolbartabs_test
