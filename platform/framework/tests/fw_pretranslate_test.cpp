// Pre-translation: the walk from a message's window up through its parents
// to the main window, a modeless window asking the main window last, the
// first window that takes a message ending the walk, and the program's
// filter ahead of the walk, driven by keys and clicks.
#include <gtest/gtest.h>

#include "platform/controls/controls_api.h"
#include "platform/testing/framework_session.h"

namespace {

std::vector<std::string> g_walk;

class Walked : public FwWnd {
 public:
  explicit Walked(std::string name) : name_(std::move(name)) {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN && msg->message != WM_LBUTTONDOWN) return FALSE;
    g_walk.push_back(name_);
    return name_ == take;
  }
  void OnKeyDown(UINT, UINT, UINT) override { g_walk.push_back("dispatched to " + name_); }
  void OnLButtonDown(UINT, POINT) override { g_walk.push_back("dispatched to " + name_); }
  static std::string take;

 private:
  std::string name_;
};
std::string Walked::take;

struct Tree {
  plat::test::TestApp app;
  Walked main{"main"}, level1{"level1"}, level3{"level3"}, modeless{"modeless"},
      modeless_child{"modeless child"};
  HWND level2 = nullptr;  // a plain window: no object, skipped

  Tree() {
    main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 650, 450},
                  nullptr, 0);
    level1.Create(nullptr, u"1", WS_VISIBLE, {10, 10, 400, 300}, &main, 1);
    level2 = CreateWindowExW(0, FwDefaultWindowClass(), u"2", WS_CHILD | WS_VISIBLE, 10, 10, 300,
                             200, level1.m_hWnd, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    level3.CreateEx(0, nullptr, u"3", WS_CHILD | WS_VISIBLE, {10, 10, 200, 100}, level2, 3);
    modeless.CreateEx(0, nullptr, u"Modeless", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                      {600, 500, 900, 700}, main.m_hWnd, 0);
    modeless_child.Create(nullptr, u"c", WS_VISIBLE, {5, 5, 100, 50}, &modeless, 4);
    app.m_pMainWnd = &main;
    Walked::take.clear();
    g_walk.clear();
  }
  ~Tree() { main.DestroyWindow(); }
};

TEST(PreTranslate, WalksParentsToTheMainWindowAndStopsAtTheFirstTaker) {
  plat::RegisterSystemControls();
  plat::test::UiSession ui;
  Tree t;
  struct Case {
    const char* what;
    std::string take;
    std::function<void()> act;
    std::vector<std::string> walk;
  } cases[] = {
      {"key in the innermost window",
       "",
       [&] { SetFocus(t.level3.m_hWnd), ui.Key('A'); },
       {"level3", "level1", "main", "dispatched to level3"}},
      {"click in the innermost window",
       "",
       [&] {
         ui.Click(t.level3.m_hWnd, {5, 5});
       },
       {"level3", "level1", "main", "dispatched to level3"}},
      {"taken in the middle",
       "level1",
       [&] { SetFocus(t.level3.m_hWnd), ui.Key('A'); },
       {"level3", "level1"}},
      {"key in a modeless window: the main window last",
       "",
       [&] { SetActiveWindow(t.modeless.m_hWnd), SetFocus(t.modeless_child.m_hWnd), ui.Key('A'); },
       {"modeless child", "modeless", "main", "dispatched to modeless child"}},
      {"taken by the main window for a modeless window",
       "main",
       [&] { SetFocus(t.modeless_child.m_hWnd), ui.Key('A'); },
       {"modeless child", "modeless", "main"}},
  };
  for (const Case& c : cases) {
    Walked::take = c.take;
    c.act();
    EXPECT_EQ(g_walk, c.walk) << c.what;
    g_walk.clear();
  }
}

TEST(PreTranslate, TheProgramsFilterComesBeforeTheWalk) {
  plat::RegisterSystemControls();
  plat::test::UiSession ui;
  Tree t;
  std::vector<UINT> filtered;
  t.app.filter = [&](MSG* msg) {
    if (msg->message != WM_KEYDOWN) return FALSE;
    filtered.push_back(static_cast<UINT>(msg->wParam));
    g_walk.push_back("filter");
    return msg->wParam == 'F' ? TRUE : FALSE;
  };
  SetFocus(t.level3.m_hWnd);
  ui.Key('F');
  EXPECT_EQ(g_walk, std::vector<std::string>{"filter"});
  g_walk.clear();
  ui.Key('G');
  EXPECT_EQ(g_walk, (std::vector<std::string>{"filter", "level3", "level1", "main",
                                              "dispatched to level3"}));
  EXPECT_EQ(filtered, (std::vector<UINT>{'F', 'G'}));
  t.app.filter = nullptr;
}

}  // namespace
