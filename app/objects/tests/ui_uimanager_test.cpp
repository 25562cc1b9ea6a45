// The UI manager: named callbacks, panels, command filters, the frame's
// menu bar and task pane through the frame host, and the two message boxes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/reader_language.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace {

using app_test::Log;
using app_test::Trace;
using app_test::UiFixture;
using Tags = std::vector<std::string>;

class UiFrameHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return menu_bar; }
  CReader_Menu* GetStartMenu() override { return start_menu; }
  int32_t IsTabbedToolbar() override { return tabbed; }
  CKL_ByteString GetTaskPanePage() override { return task_page; }
  void HideTaskPane() override {
    Log("hide task pane");
    task_page = CKL_ByteString();
  }
  bool ShowTaskPanePage(const CKL_ByteString& name) override {
    Log(std::string("show task pane ") + static_cast<const char*>(name));
    task_page = name;
    return true;
  }

  HWND GetDocumentTabBar() override { return tab_bar; }
  HWND GetTabBarCompanion() override { return companion; }
  void SetTabBarExtraArea(int32_t count) override { Log("extra " + std::to_string(count)); }
  intptr_t GetTabBarExtraItem() override { return 77; }
  bool TabBarHasItem(intptr_t item) override {
    return std::find(items.begin(), items.end(), item) != items.end();
  }
  void AddTabBarItem(intptr_t item) override { items.push_back(item); }
  void RemoveTabBarItem(intptr_t item) override { std::erase(items, item); }

  HWND tab_bar = nullptr;
  HWND companion = nullptr;
  std::vector<intptr_t> items;
  CReader_MenuBar* menu_bar = nullptr;
  CReader_Menu* start_menu = nullptr;
  int32_t tabbed = 0;
  CKL_ByteString task_page;
};

struct UiHostFixture : UiFixture {
  UiHostFixture() { app.SetFrameHost(&host); }
  UiFrameHost host{&app};
};

void NamedA(void* data, void* argument) {
  Log(std::string(static_cast<const char*>(data)) + " " + static_cast<const char*>(argument));
}
void NamedB(void* data, void*) { Log(std::string("B ") + static_cast<const char*>(data)); }

TEST(ReaderUIManager, NamedCallbacksFireLastRegisteredFirst) {
  UiFixture f;
  CKL_ByteString name("DocChanged");
  EXPECT_EQ(f.ui().RegisterNamedCallback(name, NamedA, const_cast<char*>("first")), 1);
  f.ui().RegisterNamedCallback(name, NamedB, const_cast<char*>("b"));
  f.ui().RegisterNamedCallback(name, NamedA, const_cast<char*>("second"));
  f.ui().RegisterNamedCallback(CKL_ByteString("docchanged"), NamedB, const_cast<char*>("case"));
  f.ui().FireNamedCallback(const_cast<char*>("arg"), name);
  EXPECT_EQ(Trace(), (Tags{"second arg", "B b", "first arg"}));

  // Only the last registration of that name and procedure goes.
  Trace().clear();
  EXPECT_EQ(f.ui().UnregisterNamedCallback(name, NamedA), 1);
  f.ui().FireNamedCallback(const_cast<char*>("arg"), name);
  EXPECT_EQ(Trace(), (Tags{"B b", "first arg"}));
}

class TestPanel : public CReader_TaskPageProvider {
 public:
  explicit TestPanel(std::string name) : name_(std::move(name)) {}
  void Release() override { Log("release " + name_); }
  CKL_ByteString GetName() override { return CKL_ByteString(name_.c_str()); }

 private:
  std::string name_;
};

TEST(ReaderUIManager, PanelsTakeIdsFrom45701AndAreReleasedLastFirst) {
  UiFixture f;
  std::vector<std::unique_ptr<TestPanel>> panels;
  for (int i = 0; i < 201; ++i) {
    panels.push_back(std::make_unique<TestPanel>("P" + std::to_string(i)));
    EXPECT_EQ(f.ui().RegisterPanel(panels.back().get()), 1);
  }
  EXPECT_EQ(f.ui().GetPanelIdAt(0), 45701);
  EXPECT_EQ(f.ui().GetPanelIdAt(199), 45900);
  EXPECT_EQ(f.ui().GetPanelIdAt(200), 45901);  // past what the frames route
  EXPECT_EQ(f.ui().GetPanelIdAt(201), -1);
  EXPECT_EQ(f.ui().GetPanelAt(-1), nullptr);
  EXPECT_EQ(f.ui().FindPanelById(45702), panels[1].get());
  EXPECT_EQ(f.ui().FindPanelIdByName(CKL_ByteString("P3")), 45704);
  EXPECT_EQ(f.ui().FindPanelIdByName(CKL_ByteString("none")), 0);
  Trace().clear();
  f.app.ReleaseModulesAndPlugins();
  ASSERT_EQ(Trace().size(), 201u);
  EXPECT_EQ(Trace().front(), "release P200");
  EXPECT_EQ(Trace().back(), "release P0");
  EXPECT_EQ(f.ui().GetPanelIdAt(0), -1);
}

TEST(ReaderUIManager, ShowPanelPageWorksOnTheTaskPane) {
  UiHostFixture f;
  CKL_ByteString name("Bookmarks");
  EXPECT_EQ(f.ui().ShowPanelPage(name, 0), 0);  // not showing it
  EXPECT_EQ(f.ui().ShowPanelPage(name, 1), 0);
  EXPECT_EQ(f.ui().ShowPanelPage(CKL_ByteString("Pages"), 0), 0);
  EXPECT_EQ(f.ui().ShowPanelPage(name, 0), 1);
  EXPECT_EQ(Trace(), (Tags{"show task pane Bookmarks", "hide task pane"}));
}

class TestFilter : public CReader_CommandFilter {
 public:
  explicit TestFilter(int32_t answer) : answer_(answer) {}
  int32_t Filter(CKL_ByteString name, int32_t a, int32_t b, void* extra) override {
    Log(std::string(static_cast<const char*>(name)) + " " + std::to_string(a + b) +
        (extra ? " with state" : "") + " -> " + std::to_string(answer_));
    return answer_;
  }

 private:
  int32_t answer_;
};

TEST(ReaderUIManager, CommandFiltersStopAtTheFirstNonZeroAnswer) {
  UiFixture f;
  TestFilter no(0), yes(1), late(1);
  int state = 0;  // stands for the command's state object
  EXPECT_FALSE(f.ui().QueryCommandFilters(CKL_ByteString("Print"), 1, 2, nullptr));
  f.ui().AddCommandFilter(&no);
  f.ui().AddCommandFilter(&yes);
  f.ui().AddCommandFilter(&late);
  EXPECT_TRUE(f.ui().QueryCommandFilters(CKL_ByteString("Print"), 1, 2, nullptr));
  EXPECT_EQ(Trace(), (Tags{"Print 3 -> 0", "Print 3 -> 1"}));
  f.ui().RemoveCommandFilter(&yes);
  f.ui().RemoveCommandFilter(&late);
  Trace().clear();
  EXPECT_FALSE(f.ui().QueryCommandFilters(CKL_ByteString("Save"), 0, -1, &state));
  EXPECT_EQ(Trace(), (Tags{"Save -1 with state -> 0"}));
}

TEST(ReaderUIManager, MenuBarAndStartMenuComeFromTheFrame) {
  {
    UiFixture bare;
    bare.app.SetFrameHost(nullptr);
    EXPECT_EQ(bare.ui().GetMenuBar(), nullptr);
    EXPECT_EQ(bare.ui().GetStartMenu(), nullptr);
    EXPECT_FALSE(bare.ui().ExecuteMenuItemByName(CKL_ByteString("Open")));
  }
  UiHostFixture f;
  CReader_MenuBar bar;
  CReader_Menu start;
  f.host.menu_bar = &bar;
  f.host.start_menu = &start;
  EXPECT_EQ(f.ui().GetMenuBar(), &bar);
  EXPECT_EQ(f.ui().GetStartMenu(), nullptr);  // only in tabbed mode
  f.host.tabbed = 1;
  EXPECT_EQ(f.ui().GetStartMenu(), &start);
  int32_t a = 5, b = 5;
  f.ui().GetSizePair(&a, &b);
  EXPECT_EQ(a + b, 0);
  ASSERT_NE(f.ui().GetThemer(), nullptr);
  EXPECT_EQ(f.ui().GetThemer(), f.ui().GetThemer());
  EXPECT_EQ(f.ui().GetThemer()->Apply(nullptr), 1) << "theming answers 1 whatever it meets";
  EXPECT_EQ(f.ui().GetThemer()->Remove(nullptr), 0);
  // A message bar needs a frame; the deleters of the kit-facing objects
  // take null (the objects themselves: ui_kitobjects_test.cpp).
  EXPECT_EQ(f.ui().CreateMessageBar(nullptr, 0, 0), nullptr);
  f.ui().DestroyMessageBar(nullptr);
  f.ui().DeleteToolBox(nullptr);
  f.ui().DeleteTabWindow(nullptr);
  f.ui().DeleteProgress(nullptr);
}

TEST(ReaderUIManager, ExecuteMenuItemByNamePostsItsCommandToTheMainFrame) {
  plat::test::UiSession ui;
  UiHostFixture f;
  std::vector<WPARAM> commands;
  static std::vector<WPARAM>* seen = nullptr;
  seen = &commands;
  f.host.main_window =
      ui.CreateTopLevel(u"Main",
                        [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                          if (message == WM_COMMAND) seen->push_back(wParam);
                          return DefWindowProcW(hwnd, message, wParam, lParam);
                        },
                        {10, 10, 300, 200});
  CReader_MenuBar bar;
  auto* tools = new CReader_MenuItem;
  tools->SetName(CKL_ByteString("Tools"));
  tools->SetCommandId(-1);
  auto* menu = new CReader_Menu;
  tools->SetSubMenu(menu, 1);
  auto* action = new CReader_MenuItem;
  action->SetName(CKL_ByteString("Action"));
  action->SetCommandId(46010);
  menu->InsertItem(action, -1, 1);
  bar.AddItem(tools, -1, 1);
  f.host.menu_bar = &bar;

  EXPECT_FALSE(f.ui().ExecuteMenuItemByName(CKL_ByteString("Missing")));
  EXPECT_TRUE(f.ui().ExecuteMenuItemByName(CKL_ByteString("Action")));
  EXPECT_TRUE(commands.empty());  // posted, not sent
  ui.RunUntilIdle();
  EXPECT_EQ(commands, (std::vector<WPARAM>{46010}));
  DestroyWindow(f.host.main_window);
  seen = nullptr;
}

TEST(ReaderUIManager, MessageBoxTakesTheProgramsBoxOrTheKitsBox) {
  plat::test::UiSession ui;
  UiFixture f;
  HWND main = ui.CreateTopLevel(u"Main", DefWindowProcW, {10, 10, 300, 200});
  f.frame.main_window = main;
  CKL_WideString program_name;
  Reader_LoadString(program_name, 62011);

  // Style 2: the program's own box, which ignores the caption.
  plat::test::AnswerMessageBox(ui, {.text = u"Retry the save?"}, IDRETRY);
  EXPECT_EQ(f.ui().MessageBox(CKL_WideString(u"Retry the save?"), MB_ABORTRETRYIGNORE,
                              CKL_WideString(u"Ignored"), nullptr, 0, main),
            IDRETRY);
  std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, static_cast<const char16_t*>(program_name));

  // Style 6: the kit's box, titled with the frame title when no caption.
  HWND kit_box = nullptr;
  std::u16string kit_caption;
  ui.OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& s, HWND box) {
    kit_box = box;
    char16_t caption[256] = {};
    GetWindowTextW(box, caption, 256);
    kit_caption = caption;
    plat::test::PressButton(IDTRYAGAIN)(s, box);
  });
  EXPECT_EQ(f.ui().MessageBox(CKL_WideString(u"Go on?"), MB_CANCELTRYCONTINUE, CKL_WideString(),
                              nullptr, 0, nullptr),
            IDTRYAGAIN);
  EXPECT_NE(kit_box, nullptr);
  EXPECT_EQ(kit_caption, static_cast<const char16_t*>(program_name));

  // A check box: its state holds the final state; the given caption shows.
  Trace().clear();
  Reader_MessageBoxCheck check;
  check.text = CKL_WideString(u"Do not ask again");
  check.state = 0;
  ui.OnModal({.class_name = u"#32770", .caption = u"Asked"},
             // The box's check box has command id 0.
             plat::test::Steps({plat::test::CheckButton(0), plat::test::PressButton(IDNO)}));
  EXPECT_EQ(f.ui().MessageBox(CKL_WideString(u"Keep it?"), MB_YESNO, CKL_WideString(u"Asked"),
                              &check, 0, main),
            IDNO);
  EXPECT_EQ(check.state, 1);

  // The extended flag alone takes the kit's box too; answered by its text.
  plat::test::AnswerMessageBox(ui, {.text = u"Plain"}, IDOK);
  EXPECT_EQ(
      f.ui().MessageBox(CKL_WideString(u"Plain"), MB_OK, CKL_WideString(u"Kit"), nullptr, 1, main),
      IDOK);
  DestroyWindow(main);
}

}  // namespace

namespace {

TEST(ReaderUIManager, ShowTabBarExtraPlacesTheCompanionAtTheBarsRightEnd) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();  // the bar and its companion are static controls
  UiHostFixture f;
  EXPECT_EQ(f.ui().ShowTabBarExtra(1), 0);  // no tab bar
  HWND main = ui.CreateTopLevel(u"Main", DefWindowProcW, {10, 10, 600, 300});
  f.host.tab_bar = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, 500, 25, main,
                                   nullptr, nullptr, nullptr);
  f.host.companion = CreateWindowExW(0, u"Static", u"", WS_CHILD, 0, 0, 10, 10, f.host.tab_bar,
                                     nullptr, nullptr, nullptr);
  auto posted_sizes = [&] {
    int n = 0;
    for (const plat::test::TraceEntry& e : ui.Trace(f.host.tab_bar))
      if (e.message == WM_SIZE && e.kind == plat::DeliveryEvent::Kind::kPosted) ++n;
    return n;
  };
  EXPECT_EQ(f.ui().ShowTabBarExtra(-1), 0);
  ui.ClearTrace();
  EXPECT_EQ(f.ui().ShowTabBarExtra(2), 1);
  ui.RunUntilIdle();
  RECT r{};
  GetWindowRect(f.host.companion, &r);
  MapWindowPoints(nullptr, f.host.tab_bar, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 500 - 160);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right - r.left, 160);
  EXPECT_EQ(r.bottom - r.top, 25);
  EXPECT_TRUE(IsWindowVisible(f.host.companion));
  EXPECT_EQ(f.host.items, (std::vector<intptr_t>{77}));
  EXPECT_EQ(posted_sizes(), 1);
  EXPECT_EQ(f.ui().ShowTabBarExtra(1), 1);  // the item is not added twice
  EXPECT_EQ(f.host.items.size(), 1u);

  EXPECT_EQ(f.ui().ShowTabBarExtra(0), 1);
  ui.RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(f.host.companion));
  EXPECT_TRUE(f.host.items.empty());
  EXPECT_EQ(posted_sizes(), 3);
  EXPECT_EQ(Trace(), (Tags{"extra 2", "extra 1", "extra 0"}));
  EXPECT_EQ(f.ui().GetTabBarExtra(), 77);
  DestroyWindow(main);
}

}  // namespace
