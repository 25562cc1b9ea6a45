// The Hand tool called as the page window calls it, on a page view over a
// fake page window whose window is a real window of the headless session
// (capture and timers are the platform's) and a recording text selection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_preferences.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/tools/creader_builtintools.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "app/objects/tools/reader_toolcursors.h"
#include "platform/testing/ui_session.h"

namespace hand_tool_test {

using Log = std::vector<std::string>;
Log g_log;

// The page window's timers as they fire (each killed after firing).
LRESULT PageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) {
    KillTimer(hwnd, wparam);
    g_log.push_back("timer " + std::to_string(wparam));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class Window : public view_test::FakePageWindow {
 public:
  Window(CReader_Document* document, HWND hwnd) : FakePageWindow(document), hwnd_(hwnd) {}
  HWND GetWindowHandle() override { return hwnd_; }
  POINT ScrollBy(int32_t dx, int32_t dy) override {
    g_log.push_back("scroll " + std::to_string(dx) + " " + std::to_string(dy));
    return POINT{dx, dy};
  }
  // A guide along y = 50.
  int32_t BeginGuideDrag(int32_t, int32_t y) override {
    if (y != 50) return 0;
    dragging_guide = 1;
    g_log.push_back("guide drag");
    return 1;
  }
  int32_t IsOverGuide(int32_t, int32_t y) override { return y == 50; }
  int32_t IsDraggingGuide() override { return dragging_guide; }
  void MoveGuideDrag(int32_t, int32_t y) override {
    g_log.push_back("guide to " + std::to_string(y));
  }
  void DropGuide(int32_t, int32_t y) override {
    dragging_guide = 0;
    g_log.push_back("guide dropped at " + std::to_string(y));
  }
  int32_t dragging_guide = 0;

 private:
  HWND hwnd_;
};

// Text lies left of x = 300; the selection is the square 0..100 in page space.
class TextTool : public IReader_TextSelectTool {
 public:
  void BeginSelection(CReader_PageView*, int32_t x, int32_t y, int32_t begin) override {
    g_log.push_back("text begin " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(begin));
  }
  void EndSelection(CReader_PageView*, int32_t x, int32_t y) override {
    g_log.push_back("text end " + std::to_string(x) + "," + std::to_string(y));
  }
  void SelectAt(CReader_PageView*, int32_t, int32_t) override { g_log.push_back("text word"); }
  void OnMouseMove(CReader_PageView*, int32_t, int32_t) override { g_log.push_back("text move"); }
  void ShowContextMenu(CReader_PageView*, int32_t, int32_t) override {
    g_log.push_back("text menu");
  }
  int32_t FindTextAt(CReader_PageView*, int32_t x, int32_t) override { return x < 300; }
  int32_t IsInSelection(CReader_PageView*, float x, float y) override {
    return x >= 0 && x <= 100 && y >= 0 && y <= 100;
  }
  void EndTracking() override { g_log.push_back("text end tracking"); }
  CKL_WideString GetSelectedText() override { return selected; }
  CKL_WideString selected;
};
TextTool* g_text = nullptr;
IReader_TextSelectTool* LookUp(IReader_Document*) { return g_text; }

class Popup : public IReader_SelectionPopup {
 public:
  void Hide() override { g_log.push_back("popup hide"); }
  void Show(const CKL_WideString& text, int32_t direction) override {
    g_log.push_back("popup " + std::string(static_cast<const char*>(text.UTF8Encode())) + " " +
                    std::to_string(direction));
  }
};

class Selection : public CReader_SelectionHandler {
 public:
  CKL_ByteString GetName() override { return "Fake"; }
  void OnDeselect(IReader_Document*, void*, int32_t notify) override {
    g_log.push_back("deselect " + std::to_string(notify));
  }
};

class Frame : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsFullScreen() override { return full_screen; }
  int32_t full_screen = 0;
};

struct Tree {
  Tree() {
    g_log.clear();
    g_text = &text;
    Reader_SetTextSelectToolLookup(&LookUp);
    f.app.SetFrameHost(&frame);
    f.app.SetTransientWindow(static_cast<IReader_SelectionPopup*>(&popup));
    f.app.RegisterSelectionHandler(&selection);
    tool.Attach(&f.app);
    if (!setup.parser) return;
    window.doc_view = &setup.view;
    setup.host.window = &window;
    page_view = window.Place(0, 0, 0, 1.0, &setup.view);
  }
  ~Tree() {
    setup.host.window = &setup.window;
    Reader_SetTextSelectToolLookup(nullptr);
    g_text = nullptr;
    Reader_GetPreferences().bHandToolSelect = saved_select;
    Reader_GetPreferences().bFulScreenShowHandDown = saved_turn;
    DestroyWindow(hwnd);
  }
  void Down(POINT p) { tool.OnLButtonDown(page_view, 0, &p); }
  void Move(POINT p) { tool.OnMouseMove(page_view, 0, &p); }
  void Up(POINT p) { tool.OnLButtonUp(page_view, 0, &p); }

  plat::test::UiSession ui;
  HWND hwnd = ui.CreateTopLevel(u"Pages", PageProc, {0, 0, 808, 627});
  int32_t saved_select = Reader_GetPreferences().bHandToolSelect;
  int32_t saved_turn = Reader_GetPreferences().bFulScreenShowHandDown;
  app_test::AppFixture f;
  Frame frame{&f.app};
  Popup popup;
  Selection selection;
  TextTool text;
  view_test::ViewSetup setup;
  Window window{&setup.document, hwnd};
  CReader_PageView* page_view = nullptr;
  CReader_HandTool tool;
};

TEST(HandTool, DragPansByTheMouseMovementWithTheCapture) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  t.Down({400, 300});
  EXPECT_EQ(t.tool.IsPanning(), 1);
  EXPECT_EQ(GetCapture(), t.hwnd);
  EXPECT_EQ(t.tool.GetCursorId(), 133);
  // A drag of (30, 40) in three steps: the content follows every step.
  t.Move({410, 320});
  t.Move({420, 330});
  t.Move({430, 340});
  EXPECT_EQ(g_log, (Log{"scroll -10 -20", "scroll -10 -10", "scroll -10 -10"}));
  t.Up({430, 340});
  EXPECT_EQ(t.tool.IsPanning(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(t.tool.GetCursorId(), 132);

  // In full screen the hand with the arrow.
  t.frame.full_screen = 1;
  t.Down({500, 100});
  t.Move({510, 100});
  EXPECT_EQ(t.tool.GetCursorId(), 874);
  t.Up({510, 100});
  EXPECT_EQ(t.tool.GetCursorId(), 874);
}

TEST(HandTool, ShowsItsCursorsOnScreen) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  t.Down({400, 300});
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(133));
  t.Up({400, 300});
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(132));
  t.frame.full_screen = 1;
  t.Down({500, 100});
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(874));
  t.Up({500, 100});
}

TEST(HandTool, ClickClearsTheSelectionAndTurnsThePageInFullScreen) {
  for (int full_screen : {0, 1}) {
    SCOPED_TRACE(full_screen);
    Tree t;
    ASSERT_TRUE(t.setup.parser);
    Reader_GetPreferences().bFulScreenShowHandDown = 1;
    t.frame.full_screen = full_screen;
    t.setup.document.SetSelection("Fake", nullptr);
    g_log.clear();
    t.Down({500, 200});
    t.Up({500, 200});
    t.ui.Advance(20);
    const Log expected = full_screen ? Log{"deselect 1", "timer 11"} : Log{"deselect 1"};
    EXPECT_EQ(g_log, expected);
  }
}

TEST(HandTool, RightClickTurnsBackUnlessInsideTheSelection) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  Reader_GetPreferences().bFulScreenShowHandDown = 1;
  t.frame.full_screen = 1;
  // The page's crop box starts at (20, 30): client (100, 150) is page
  // (120, 80) - outside the fake selection; (50, 180) is (70, 50) - inside.
  POINT outside{100, 150}, inside{50, 180};
  EXPECT_EQ(t.tool.OnRButtonDown(t.page_view, 0, &outside), 1);
  t.ui.Advance(20);
  EXPECT_EQ(g_log, (Log{"popup hide", "timer 12"}));
  EXPECT_EQ(t.tool.OnRButtonUp(t.page_view, 0, &outside), 0);
  g_log.clear();
  t.tool.OnRButtonDown(t.page_view, 0, &inside);
  t.ui.Advance(20);
  EXPECT_EQ(t.tool.OnRButtonUp(t.page_view, 0, &inside), 1);
  EXPECT_EQ(g_log, (Log{"popup hide", "text menu"}));
}

TEST(HandTool, MovesArmTheHoverTimerWhichStartsTextModeOnlyWithThePreference) {
  for (int pref : {0, 1}) {
    SCOPED_TRACE(pref);
    Tree t;
    ASSERT_TRUE(t.setup.parser);
    Reader_GetPreferences().bHandToolSelect = pref;
    t.Move({100, 100});
    t.ui.Advance(199);
    EXPECT_TRUE(g_log.empty());
    t.ui.Advance(1);
    EXPECT_EQ(g_log, Log{"timer 15"});
    // The page window calls OnHover when the timer fires with the
    // preference on.
    POINT over_text{100, 100};
    if (pref) t.tool.OnHover(t.page_view, &over_text);
    EXPECT_EQ(t.tool.IsInTextMode(), pref);
    // No text at the point: the hover changes nothing.
    POINT no_text{500, 100};
    t.tool.OnHover(t.page_view, &no_text);
    EXPECT_EQ(t.tool.IsInTextMode(), pref);
  }
  // Turning the preference off drops text mode at the next move.
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  POINT over_text{100, 100};
  t.tool.OnHover(t.page_view, &over_text);
  ASSERT_EQ(t.tool.IsInTextMode(), 1);
  Reader_GetPreferences().bHandToolSelect = 0;
  t.Move({101, 100});
  EXPECT_EQ(t.tool.IsInTextMode(), 0);
}

TEST(HandTool, TextModeSelectsAndShowsThePopupByDirection) {
  const struct {
    POINT down, up;
    int direction;
  } cases[] = {
      {{10, 100}, {200, 20}, 1}, {{200, 20}, {10, 100}, 2}, {{200, 100}, {10, 20}, 3},
      {{10, 20}, {200, 100}, 0}, {{10, 20}, {10, 100}, 0},
  };
  for (const auto& c : cases) {
    Tree t;
    ASSERT_TRUE(t.setup.parser);
    t.text.selected = u"words";
    POINT hover{c.down};
    t.tool.OnHover(t.page_view, &hover);
    g_log.clear();
    t.Down(c.down);
    EXPECT_EQ(t.tool.IsCapturing(), 1);
    t.Up(c.up);
    EXPECT_EQ(g_log.back(), "popup words " + std::to_string(c.direction));
  }
  EXPECT_EQ(CReader_HandTool::PopupDirection({1, 1}, {1, 1}), 0);
}

// Regression: a drag that started on text before the hover timer fired
// panned, and the release of a double click cleared the word it selected.
TEST(HandTool, APressOnTextSelectsAtOnceAndADoubleClickKeepsItsWord) {
  for (int pref : {1, 0}) {
    SCOPED_TRACE(pref);
    Tree t;
    ASSERT_TRUE(t.setup.parser);
    Reader_GetPreferences().bHandToolSelect = pref;
    t.text.selected = u"word";
    g_log.clear();
    t.Down({100, 100});
    // With the preference off a press on text pans.
    EXPECT_EQ(t.tool.IsPanning(), pref ? 0 : 1);
    EXPECT_EQ(t.tool.IsInTextMode(), pref);
    t.Up({100, 100});
    if (!pref) continue;
    POINT at{100, 100};
    EXPECT_EQ(t.tool.OnLButtonDblClk(t.page_view, 0, &at), 0);
    t.Up({100, 100});
    EXPECT_EQ(g_log, (Log{"text begin 100,100 1", "popup hide", "text end 100,100", "popup word 0",
                          "text word", "popup word 0"}));
  }
  Reader_GetPreferences().bHandToolSelect = 1;
}

TEST(HandTool, DragStartingOnAGuideMovesTheGuide) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  t.Down({100, 50});
  EXPECT_EQ(t.tool.IsPanning(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  t.Move({100, 80});
  t.Up({100, 90});
  EXPECT_EQ(g_log, (Log{"guide drag", "guide to 80", "guide dropped at 90"}));
}

}  // namespace hand_tool_test
