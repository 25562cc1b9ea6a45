// The application object against the window system: the plug-in message
// filters ahead of the frame, and popup menus through the kit's
// context-menu manager.
#include <memory>

#include <gtest/gtest.h>

#include "app/objects/tests/app_test_fakes.h"
#include "platform/kit/kit_workspace.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace {

using app_test::AppFixture;
using app_test::Log;
using app_test::Trace;
using Tags = std::vector<std::string>;

bool HasKeyDown(plat::test::UiSession& ui, HWND hwnd, WPARAM key) {
  for (const plat::test::TraceEntry& entry : ui.Trace(hwnd))
    if (entry.message == WM_KEYDOWN && entry.wParam == key) return true;
  return false;
}

TEST(AppMessageFilters, TheFirstFilterThatAnswersConsumesTheMessage) {
  plat::test::UiSession ui;
  plat::test::TestApp fw_app;
  AppFixture f;
  fw_app.filter = [&](MSG* msg) { return f.app.PreTranslateMessage(msg) ? TRUE : FALSE; };
  HWND window = ui.CreateTopLevel(u"Main", DefWindowProcW, {10, 10, 300, 200});
  SetFocus(window);

  // A record cut after its user data has a null callback and is skipped.
  Reader_PluginMessageFilterRecord bare = {};
  bare.size = offsetof(Reader_PluginMessageFilterRecord, filter);
  bare.filter = [](void*, void*) -> int32_t {
    Log("bare asked");
    return 1;
  };
  Reader_PluginMessageFilterRecord first = {sizeof(first), const_cast<char*>("first"),
                                            [](void* user, void* m) -> int32_t {
                                              const MSG* msg = static_cast<const MSG*>(m);
                                              if (msg->message != WM_KEYDOWN) return 0;
                                              Log(static_cast<const char*>(user));
                                              return msg->wParam == 'A';
                                            }};
  Reader_PluginMessageFilterRecord second = first;
  second.user_data = const_cast<char*>("second");
  EXPECT_EQ(f.app.AddMessageFilter(&bare), 1);
  EXPECT_EQ(f.app.AddMessageFilter(&first), 1);
  EXPECT_EQ(f.app.AddMessageFilter(&second), 1);

  ui.ClearTrace();
  ui.Key('A');
  EXPECT_FALSE(HasKeyDown(ui, window, 'A'));
  EXPECT_EQ(Trace(), (Tags{"first"}));  // the second is never asked

  Trace().clear();
  ui.ClearTrace();
  ui.Key('B');
  EXPECT_TRUE(HasKeyDown(ui, window, 'B'));
  EXPECT_EQ(Trace(), (Tags{"first", "second"}));
  fw_app.filter = nullptr;
  DestroyWindow(window);
}

struct MenuCall {
  int x, y;
  HWND owner;
  HWND parent;
  int owner_id;
  intptr_t value;
};
std::vector<MenuCall> g_menu_calls;

class RecordingMenuManager : public KitContextMenuManager {
 public:
  UINT TrackPopupMenu(HMENU menu, int x, int y, HWND owner, BOOL right_align) override {
    g_menu_calls.push_back({x, y, owner, GetParent(owner), GetDlgCtrlID(owner),
                            Reader_GetApp() ? Reader_GetApp()->GetPopupMenuValue() : 0});
    return KitContextMenuManager::TrackPopupMenu(menu, x, y, owner, right_align);
  }
};

class TestWorkspace : public KitWorkspace {
 public:
  TestWorkspace() { context_menu_ = std::make_unique<RecordingMenuManager>(); }
};

std::vector<WPARAM> g_commands;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) g_commands.push_back(wparam);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(AppPopupMenu, TracksThroughTheKitWithAHiddenOwnerUnderTheFrame) {
  plat::test::UiSession ui;
  TestWorkspace workspace;
  AppFixture f;
  g_menu_calls.clear();
  g_commands.clear();
  HWND frame = ui.CreateTopLevel(u"Frame", FrameProc, {0, 0, 600, 400});
  f.frame.main_window = frame;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 501, u"First");
  AppendMenuW(menu, MF_STRING, 502, u"Second");

  ui.AnswerMenu(502);
  EXPECT_EQ(f.app.TrackPopupMenu(menu, 100, 200, 1, frame, 77), 502u);
  ASSERT_EQ(g_menu_calls.size(), 1u);
  EXPECT_EQ(g_menu_calls[0].x, 100);
  EXPECT_EQ(g_menu_calls[0].y, 198);
  EXPECT_EQ(g_menu_calls[0].owner_id, 66666);
  EXPECT_EQ(g_menu_calls[0].parent, frame);
  EXPECT_EQ(g_menu_calls[0].value, 77);  // held while the menu is open
  EXPECT_EQ(f.app.GetPopupMenuValue(), 0);
  EXPECT_FALSE(IsWindow(g_menu_calls[0].owner));
  EXPECT_TRUE(g_commands.empty());  // the command was returned, not sent

  ui.AnswerMenu(502);
  EXPECT_EQ(f.app.TrackPopupMenu(menu, 10, 20, 0, nullptr, 5), 0u);
  ASSERT_EQ(g_menu_calls.size(), 2u);
  EXPECT_EQ(g_menu_calls[1].owner_id, 66666);
  EXPECT_EQ(g_commands, std::vector<WPARAM>{502});  // through the hidden owner
  EXPECT_EQ(GetDlgItem(frame, 66666), nullptr);

  // Another owner is used as it is.
  HWND other = ui.CreateTopLevel(u"Other", FrameProc, {0, 0, 100, 100});
  ui.AnswerMenu(501);
  EXPECT_EQ(f.app.TrackPopupMenu(menu, 1, 2, 1, other, 0), 501u);
  EXPECT_EQ(g_menu_calls.back().owner, other);

  DestroyMenu(menu);
  DestroyWindow(other);
  DestroyWindow(frame);
}

TEST(AppPopupMenu, WithoutAFrameNothingIsShown) {
  plat::test::UiSession ui;
  AppFixture f;
  f.app.SetFrameHost(nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 501, u"First");
  EXPECT_EQ(f.app.TrackPopupMenu(menu, 1, 2, 1, nullptr, 0), 0u);
  DestroyMenu(menu);
}

}  // namespace
