// Page window input on documents of the object model in the headless
// session: the order in which listeners, the document's capture handler
// and tools receive mouse and key events, the space-bar Hand, web links in
// page text, ruler guides and the page-size tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/creader_tool.h"
#include "dialogs/creader_dlgsafereading.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/startup/reader_coremodules.h"
#include "shell/view/cpdf_tvpageslot.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/tests/view_test_support.h"
#include "tools/text/creader_pagetext.h"

namespace page_input_test {
namespace {

using view_test::PageDesc;
using view_test::PageWindowFixture;

using Log = std::vector<std::string>;

std::string Name(CReader_PageView* pv) { return pv ? "page" : "gap"; }

class TestListener : public CReader_InputListener {
 public:
  explicit TestListener(Log* log) : log_(log) {}
  int32_t Mouse(const char* what, CReader_PageView* pv) {
    log_->push_back(std::string("listener ") + what + " " + Name(pv));
    last_page_view = pv;
    return answer;
  }
  int32_t Key(const char* what) {
    log_->push_back(std::string("listener ") + what);
    return answer;
  }
  int32_t OnKeyDown(CReader_DocView*, uint32_t, uint32_t) override { return Key("keydown"); }
  int32_t OnKeyUp(CReader_DocView*, uint32_t, uint32_t) override { return Key("keyup"); }
  int32_t OnChar(CReader_DocView*, uint32_t, uint32_t) override { return Key("char"); }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("ldown", pv);
  }
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("lup", pv);
  }
  int32_t OnLButtonDblClk(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("ldbl", pv);
  }
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("move", pv);
  }
  int32_t OnRButtonDown(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("rdown", pv);
  }
  int32_t OnRButtonUp(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("rup", pv);
  }
  int32_t OnMouseWheel(CReader_PageView* pv, uint32_t, int32_t, const POINT*) override {
    return Mouse("wheel", pv);
  }
  int32_t answer = 0;
  CReader_PageView* last_page_view = nullptr;

 private:
  Log* log_;
};

class TestCapture : public CReader_CaptureHandler {
 public:
  explicit TestCapture(Log* log) : log_(log) {}
  CKL_ByteString GetName() override { return "TestCapture"; }
  int32_t Mouse(const char* what, CReader_PageView* pv) {
    log_->push_back(std::string("capture ") + what + " " + Name(pv));
    return answer;
  }
  int32_t OnLButtonDown(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("ldown", pv);
  }
  int32_t OnLButtonUp(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("lup", pv);
  }
  int32_t OnLButtonDblClk(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("ldbl", pv);
  }
  int32_t OnMouseMove(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("move", pv);
  }
  int32_t OnRButtonDown(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("rdown", pv);
  }
  int32_t OnRButtonUp(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("rup", pv);
  }
  int32_t OnRButtonDblClk(CReader_PageView* pv, void*, uint32_t, const POINT*) override {
    return Mouse("rdbl", pv);
  }
  int32_t answer = 0;

 private:
  Log* log_;
};

class TestTool : public CReader_Tool {
 public:
  TestTool(const char* name, Log* log, int32_t capturing)
      : name_(name), log_(log), capturing_(capturing) {}
  CKL_ByteString GetName() override { return name_.c_str(); }
  void Activate(intptr_t) override {}
  int32_t IsCapturing() override { return capturing_; }
  int32_t Mouse(const char* what, CReader_PageView* pv) {
    log_->push_back(name_ + " " + what + " " + Name(pv));
    return answer;
  }
  int32_t Key(const char* what) {
    log_->push_back(name_ + " " + what);
    return answer;
  }
  int32_t OnKeyDown(uint32_t, uint32_t) override { return Key("keydown"); }
  int32_t OnKeyUp(uint32_t, uint32_t) override { return Key("keyup"); }
  int32_t OnChar(uint32_t, uint32_t) override { return Key("char"); }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("ldown", pv);
  }
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("lup", pv);
  }
  int32_t OnLButtonDblClk(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("ldbl", pv);
  }
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* pt) override {
    moved_on = pv;
    moved_at = *pt;
    return Mouse("move", pv);
  }
  int32_t OnRButtonDown(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("rdown", pv);
  }
  int32_t OnRButtonUp(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("rup", pv);
  }
  int32_t OnRButtonDblClk(CReader_PageView* pv, uint32_t, const POINT*) override {
    return Mouse("rdbl", pv);
  }
  int32_t OnMouseWheel(CReader_PageView* pv, uint32_t, int32_t, const POINT*) override {
    return Mouse("wheel", pv);
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  int32_t KeepsCapture() override { return keeps_capture; }
  CReader_InputHandler* GetInputHandler() override { return input_handler; }
  int32_t answer = 0;
  int32_t keeps_capture = 0;
  // Hears the events over annotations.
  CReader_InputHandler* input_handler = nullptr;
  // The page view and point of the last mouse move.
  CReader_PageView* moved_on = nullptr;
  POINT moved_at{};

 private:
  std::string name_;
  Log* log_;
  int32_t capturing_;
};

std::string File(const std::string& name, const std::vector<PageDesc>& pages) {
  std::string path = view_test::TempPath(name);
  view_test::WritePdf(path, pages);
  return path;
}

PageDesc Small() {
  PageDesc desc;
  desc.width = 200;
  desc.height = 150;
  return desc;
}

// Two small pages shown one below the other at 100 %.
struct TwoPages {
  explicit TwoPages(const PageDesc& desc = Small()) {
    const std::string path = File("two.pdf", {desc, desc});
    opened = f.Open(path, 600, 500);
    if (!opened) return;
    f.Window().SetDisplayMode(1);
    f.ShowFirstPage();
    f.Window().SetZoom(1, 1.0);
    f.Settle();
    first = f.Window().GetPageSlot(0)->GetPageRect(1);
    second = f.Window().GetPageSlot(1)->GetPageRect(1);
  }
  POINT OnPage() const { return {(first.left + first.right) / 2, (first.top + first.bottom) / 2}; }
  // A point outside every page: in the continuous layout the page cells
  // tile the client, so it lies above the client (a captured mouse reports
  // such points).
  POINT InGap() const { return {(first.left + first.right) / 2, -10}; }
  PageWindowFixture f;
  bool opened = false;
  KL_RECT first;
  KL_RECT second;
};

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

void Send(HWND hwnd, UINT message, WPARAM w, LPARAM l) { ::SendMessageW(hwnd, message, w, l); }

TEST(PageInput, MouseAndKeyEventsReachListenersCaptureAndToolInOrder) {
  enum Event { kLDown, kLUp, kLDbl, kMove, kRDown, kRUp, kWheel, kKeyDown, kKeyUp, kChar };
  struct Case {
    const char* what;
    Event event;
    bool gap;
    int32_t listener_answer;
    int32_t capture_answer;
    bool capturing_tool;
    Log expected;
  } cases[] = {
      {"left down, nobody answers",
       kLDown,
       false,
       0,
       0,
       false,
       {"listener ldown page", "capture ldown page", "Plain ldown page"}},
      {"left down, listener answers", kLDown, false, 1, 0, false, {"listener ldown page"}},
      {"left down, capture answers",
       kLDown,
       false,
       0,
       1,
       false,
       {"listener ldown page", "capture ldown page"}},
      // The application hands listeners no event without a page view.
      {"left down outside the pages skips the tool",
       kLDown,
       true,
       0,
       0,
       false,
       {"capture ldown gap"}},
      {"left down, tool takes all input", kLDown, false, 1, 1, true, {"Greedy ldown page"}},
      {"double click",
       kLDbl,
       false,
       0,
       0,
       false,
       {"listener ldbl page", "capture ldbl page", "Plain ldbl page"}},
      {"move",
       kMove,
       false,
       0,
       0,
       false,
       {"listener move page", "capture move page", "Plain move page"}},
      {"move, tool takes all input", kMove, false, 0, 0, true, {"Greedy move page"}},
      {"right down",
       kRDown,
       false,
       0,
       0,
       false,
       {"listener rdown page", "capture rdown page", "Plain rdown page"}},
      {"right down outside the pages", kRDown, true, 0, 0, false, {"capture rdown gap"}},
      {"wheel", kWheel, false, 0, 0, false, {"listener wheel page", "Plain wheel page"}},
      {"wheel, tool takes all input", kWheel, false, 1, 0, true, {"Greedy wheel page"}},
      {"key down", kKeyDown, false, 0, 0, false, {"listener keydown", "Plain keydown"}},
      {"key down, listener answers", kKeyDown, false, 1, 0, false, {"listener keydown"}},
      {"key down, tool takes all input", kKeyDown, false, 1, 0, true, {"Greedy keydown"}},
      {"key up", kKeyUp, false, 0, 0, false, {"listener keyup", "Plain keyup"}},
      {"char", kChar, false, 0, 0, false, {"listener char", "Plain char"}},
      {"char, tool takes all input", kChar, false, 1, 0, true, {"Greedy char"}},
  };
  for (const Case& c : cases) {
    TwoPages p;
    ASSERT_TRUE(p.opened);
    Log log;
    TestListener listener(&log);
    TestCapture capture(&log);
    TestTool plain("Plain", &log, 0);
    TestTool greedy("Greedy", &log, 1);
    listener.answer = c.listener_answer;
    capture.answer = c.capture_answer;
    CReader_App& app = p.f.App();
    app.RegisterInputListener(&listener);
    app.RegisterCaptureHandler(&capture);
    app.RegisterTool(&plain);
    app.RegisterTool(&greedy);
    p.f.Document()->SetCapture("TestCapture", &capture);
    Reader_SetCurrentTool(c.capturing_tool ? &greedy : &plain, 0);
    log.clear();
    HWND hwnd = p.f.Hwnd();
    const POINT point = c.gap ? p.InGap() : p.OnPage();
    switch (c.event) {
      case kLDown:
        Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(point));
        break;
      case kLUp:
        Send(hwnd, WM_LBUTTONUP, 0, At(point));
        break;
      case kLDbl:
        Send(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(point));
        break;
      case kMove:
        Send(hwnd, WM_MOUSEMOVE, 0, At(point));
        break;
      case kRDown:
        Send(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(point));
        break;
      case kRUp:
        Send(hwnd, WM_RBUTTONUP, 0, At(point));
        break;
      case kWheel: {
        POINT screen = point;
        ::ClientToScreen(hwnd, &screen);
        Send(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), At(screen));
        break;
      }
      case kKeyDown:
        Send(hwnd, WM_KEYDOWN, 'Q', 1);
        break;
      case kKeyUp:
        Send(hwnd, WM_KEYUP, 'Q', 1);
        break;
      case kChar:
        Send(hwnd, WM_CHAR, 'q', 1);
        break;
    }
    EXPECT_EQ(log, c.expected) << c.what;
    if (c.event == kRDown) Send(hwnd, WM_RBUTTONUP, 0, At(point));
    if (c.event == kLDown) Send(hwnd, WM_LBUTTONUP, 0, At(point));
    p.f.Document()->ReleaseCapture();
    Reader_SetCurrentTool(nullptr, 0);
    app.UnregisterInputListener(&listener);
    app.UnregisterCaptureHandler(&capture);
  }
}

TEST(PageInput, ButtonUpRoutesToThePressedPageViewAndKeepsCaptureOnRequest) {
  TwoPages p;
  ASSERT_TRUE(p.opened);
  Log log;
  TestListener listener(&log);
  TestTool tool("Plain", &log, 0);
  CReader_App& app = p.f.App();
  app.RegisterInputListener(&listener);
  app.RegisterTool(&tool);
  Reader_SetCurrentTool(&tool, 0);
  HWND hwnd = p.f.Hwnd();
  Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(p.OnPage()));
  CReader_PageView* pressed = listener.last_page_view;
  ASSERT_NE(pressed, nullptr);
  // Released outside the pages: the page view of the press is given.
  tool.keeps_capture = 1;
  log.clear();
  Send(hwnd, WM_LBUTTONUP, 0, At(p.InGap()));
  EXPECT_EQ(log, (Log{"listener lup page", "Plain lup page"}));
  EXPECT_EQ(listener.last_page_view, pressed);
  EXPECT_EQ(::GetCapture(), hwnd);
  ::ReleaseCapture();
  Reader_SetCurrentTool(nullptr, 0);
  app.UnregisterInputListener(&listener);
}

// A page edit frees the slots and their page views while a button is held:
// the release and moves outside the pages that follow must not reach the
// freed view (they reached it, and crashed, before).
TEST(PageInput, APageEditWhileAButtonIsHeldForgetsThePressedPageView) {
  enum Edit { kDelete, kExchange, kWindowReplace, kWindowSwap };
  struct Case {
    const char* what;
    Edit edit;
    bool right;
  } cases[] = {
      {"left press, first page deleted", kDelete, false},
      {"left press, pages exchanged", kExchange, false},
      {"left press, page slot replaced", kWindowReplace, false},
      {"right press, first page deleted", kDelete, true},
      {"right press, page slots swapped", kWindowSwap, true},
  };
  for (const Case& c : cases) {
    TwoPages p;
    ASSERT_TRUE(p.opened);
    Log log;
    TestTool tool("Plain", &log, 0);
    CReader_App& app = p.f.App();
    app.RegisterTool(&tool);
    Reader_SetCurrentTool(&tool, 0);
    HWND hwnd = p.f.Hwnd();
    Send(hwnd, c.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, c.right ? MK_RBUTTON : MK_LBUTTON,
         At(p.OnPage()));
    ASSERT_EQ(log.size(), 1u) << c.what;
    switch (c.edit) {
      case kDelete:
        ASSERT_TRUE(p.f.Document()->DeletePages(0, 1)) << c.what;
        break;
      case kExchange:
        ASSERT_TRUE(p.f.Document()->ExchangePages(0, 1)) << c.what;
        break;
      case kWindowReplace:
        p.f.Window().OnPagesReplaced(0, 1);
        break;
      case kWindowSwap:
        p.f.Window().OnPagesSwapped(0, 1);
        break;
    }
    log.clear();
    tool.moved_on = nullptr;
    Send(hwnd, WM_MOUSEMOVE, c.right ? MK_RBUTTON : MK_LBUTTON, At(p.InGap()));
    EXPECT_EQ(tool.moved_on, nullptr) << c.what;
    Send(hwnd, c.right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(p.InGap()));
    // With the pressed page gone, the release has no page to go to.
    EXPECT_EQ(log, (Log{"Plain move gap"})) << c.what;
    ::ReleaseCapture();
    Reader_SetCurrentTool(nullptr, 0);
  }
}

TEST(PageInput, RightButtonUpAsksForThePageMenuOnlyWhenTheToolAnswersZero) {
  struct Case {
    int32_t listener_answer;
    int32_t tool_answer;
    bool menu;
  } cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}};
  for (const Case& c : cases) {
    TwoPages p;
    ASSERT_TRUE(p.opened);
    Log log;
    TestListener listener(&log);
    TestTool tool("Plain", &log, 0);
    CReader_App& app = p.f.App();
    app.RegisterTool(&tool);
    Reader_SetCurrentTool(&tool, 0);
    HWND hwnd = p.f.Hwnd();
    Send(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(p.OnPage()));
    app.RegisterInputListener(&listener);
    listener.answer = c.listener_answer;
    tool.answer = c.tool_answer;
    p.f.Owner().menus.clear();
    Send(hwnd, WM_RBUTTONUP, 0, At(p.OnPage()));
    EXPECT_EQ(p.f.Owner().menus.size(), c.menu ? 1u : 0u)
        << c.listener_answer << " " << c.tool_answer;
    Reader_SetCurrentTool(nullptr, 0);
    app.UnregisterInputListener(&listener);
  }
}

TEST(PageInput, LeftClicksDoNothingWhileTheRightButtonIsDown) {
  TwoPages p;
  ASSERT_TRUE(p.opened);
  Log log;
  TestListener listener(&log);
  CReader_App& app = p.f.App();
  app.RegisterInputListener(&listener);
  HWND hwnd = p.f.Hwnd();
  Send(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(p.OnPage()));
  log.clear();
  Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(p.OnPage()));
  Send(hwnd, WM_LBUTTONUP, MK_RBUTTON, At(p.OnPage()));
  EXPECT_TRUE(log.empty());
  Send(hwnd, WM_RBUTTONUP, 0, At(p.OnPage()));
  app.UnregisterInputListener(&listener);
}

TEST(PageInput, SpaceTapPagesAndSpaceHoldShowsHandWhileHeld) {
  struct Case {
    const char* what;
    uint64_t hold_ms;
    bool shift;
    int pages_moved;  // sign of the scroll
  } cases[] = {
      {"tap", 300, false, 1},
      {"shift tap", 300, true, -1},
      {"hold", 900, false, 0},
  };
  for (const Case& c : cases) {
    TwoPages p{PageDesc()};
    ASSERT_TRUE(p.opened);
    CReader_App& app = p.f.App();
    app.RegisterBuiltinTools();
    Log log;
    TestTool tool("Plain", &log, 0);
    app.RegisterTool(&tool);
    Reader_SetCurrentTool(&tool, 0);
    HWND hwnd = p.f.Hwnd();
    // Somewhere in the middle, so that both directions can move.
    p.f.Window().ScrollByDelta(0, 60, 0);
    p.f.Settle();
    const int32_t start = p.f.Engine()->GetScrollY();
    if (c.shift) p.f.Ui().InjectKey(VK_SHIFT, true);
    Send(hwnd, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(app.GetCurrentTool(), app.GetHandTool()) << c.what;
    EXPECT_EQ(p.f.Window().IsTemporaryHand(), 1) << c.what;
    p.f.Ui().Advance(c.hold_ms);
    Send(hwnd, WM_KEYUP, VK_SPACE, 1);
    if (c.shift) p.f.Ui().InjectKey(VK_SHIFT, false);
    p.f.Settle();
    EXPECT_EQ(app.GetCurrentTool(), &tool) << c.what;
    EXPECT_EQ(p.f.Window().IsTemporaryHand(), 0) << c.what;
    const int32_t moved = p.f.Engine()->GetScrollY() - start;
    if (c.pages_moved > 0) {
      EXPECT_GT(moved, 0) << c.what;
    } else if (c.pages_moved < 0) {
      EXPECT_LT(moved, 0) << c.what;
    } else {
      EXPECT_EQ(moved, 0) << c.what;
    }
    Reader_SetCurrentTool(nullptr, 0);
  }
}

}  // namespace
}  // namespace page_input_test

namespace page_input_test {
namespace {

// The core's page and font modules that reading page text needs, for the
// life of a test.
struct CoreModules {
  CoreModules() { started = modules.Start(); }
  ~CoreModules() { modules.Stop(); }
  CReader_CoreModules modules;
  bool started = false;
};

// A letter page with three addresses in its text.
struct LinkPage {
  LinkPage() {
    Reader_RegisterProgramResources();
    PageDesc desc;
    desc.texts = {{72, 700, 14, "Visit www.example.com today"},
                  {72, 650, 14, "See https://example.org/a now"},
                  {72, 600, 14, "Mail someone@example.com please"}};
    const std::string path = view_test::TempPath("links.pdf");
    view_test::WritePdf(path, {desc});
    opened = f.Open(path, 900, 700);
    if (!opened) return;
    f.ShowFirstPage();
    f.Window().SetZoom(1, 1.0);
    f.Settle();
  }
  // The window point of a page-space point.
  POINT At(float x, float y) {
    POINT p{};
    EXPECT_TRUE(f.Window().PagePointToWindow(0, x, y, &p));
    return p;
  }
  CoreModules core;
  PageWindowFixture f;
  bool opened = false;
};

// The link preferences a test sets, put back after it.
struct PrefsScope {
  PrefsScope()
      : check(Reader_GetPreferences().bIsCheckTextLink), safe(Reader_GetPreferences().bSafeMode) {}
  ~PrefsScope() {
    Reader_GetPreferences().bIsCheckTextLink = check;
    Reader_GetPreferences().bSafeMode = safe;
  }
  int32_t check;
  int32_t safe;
};

TEST(PageInput, WebLinksOfThePageTextAreFoundOnTheirWords) {
  LinkPage p;
  ASSERT_TRUE(p.opened);
  PrefsScope prefs;
  Reader_GetPreferences().bIsCheckTextLink = 1;
  struct Case {
    float x, y;
    const char16_t* url;  // null: no link
  } cases[] = {
      {140, 704, u"http://www.example.com"},
      {150, 654, u"https://example.org/a"},
      {160, 604, u"mailto:someone@example.com"},
      {80, 704, nullptr},  // "Visit"
      {300, 400, nullptr},
  };
  for (const Case& c : cases) {
    const POINT at = p.At(c.x, c.y);
    CPDF_TVLinkRecord* link = p.f.Window().HitTestLink(at.x, at.y);
    if (!c.url) {
      EXPECT_EQ(link, nullptr) << c.x << "," << c.y;
      continue;
    }
    ASSERT_NE(link, nullptr) << c.x << "," << c.y;
    EXPECT_EQ(link->url, c.url);
    EXPECT_EQ(link->marker, kReaderWebLinkMarker);
    EXPECT_EQ(link->page_index, 0u);
  }
  Reader_GetPreferences().bIsCheckTextLink = 0;
  const POINT at = p.At(140, 704);
  EXPECT_EQ(p.f.Window().HitTestLink(at.x, at.y), nullptr);
}

TEST(PageInput, OpeningAWebLinkAsksUnlessItIsMailAndNothingOpensInSafeReading) {
  struct Case {
    const char* what;
    const char16_t* text;
    int32_t safe_mode;
    int answer;  // 0: no question expected
    std::vector<std::string> shell;
  } cases[] = {
      {"mail opens at once",
       u"someone@example.com",
       0,
       0,
       {"shell open xdg-open mailto:someone@example.com"}},
      {"web, answered No", u"www.example.com", 0, IDNO, {}},
      {"web, answered Yes",
       u"www.example.com",
       0,
       IDYES,
       {"shell open xdg-open http://www.example.com"}},
      {"https, answered Yes",
       u"https://example.org/a",
       0,
       IDYES,
       {"shell open xdg-open https://example.org/a"}},
      {"other scheme never opens", u"file:///etc/passwd", 0, 0, {}},
      {"safe reading blocks", u"www.example.com", 1, 0, {}},
  };
  for (const Case& c : cases) {
    LinkPage p;
    ASSERT_TRUE(p.opened);
    PrefsScope prefs;
    Reader_GetPreferences().bSafeMode = c.safe_mode;
    std::u16string blocked;
    bool asked = false;
    if (c.answer) {
      p.f.Ui().OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& ui, HWND box) {
        char16_t caption[64] = {};
        ::GetWindowTextW(box, caption, 64);
        asked = std::u16string(caption) == u"Security Warning";
        plat::test::PressButton(c.answer)(ui, box);
      });
    } else if (c.safe_mode) {
      p.f.Ui().OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& ui, HWND box) {
        char16_t text[256] = {};
        ::GetDlgItemTextW(box, CReader_DlgSafeReading::kAddressText, text, 256);
        blocked = text;
        plat::test::PressButton(IDOK)(ui, box);
      });
    }
    const size_t before = p.f.Ui().ShellCalls().size();
    Reader_WebLinkRecord record;
    record.url = c.text;
    const bool result = Reader_OpenWebLink(&record);
    EXPECT_EQ(result, c.safe_mode == 0) << c.what;
    std::vector<std::string> calls = p.f.Ui().ShellCalls();
    calls.erase(calls.begin(), calls.begin() + static_cast<long>(before));
    // The question's beep is no launch.
    std::erase_if(calls, [](const std::string& call) { return call.rfind("shell ", 0) != 0; });
    for (std::string& call : calls) {
      // Only the verb, the opener and the target matter here.
      const size_t third = call.find(' ', call.find(' ', call.find(' ') + 1) + 1);
      const size_t end = call.find(' ', third + 1);
      if (end != std::string::npos) call.resize(end);
    }
    EXPECT_EQ(calls, c.shell) << c.what;
    EXPECT_EQ(asked, c.answer != 0) << c.what;
    if (c.safe_mode) {
      EXPECT_EQ(blocked, std::u16string(c.text)) << c.what;
    }
  }
}

}  // namespace
}  // namespace page_input_test

namespace page_input_test {
namespace {

TEST(PageInput, MiddleClickShowsTheMarkerAndPansTowardsThePointer) {
  CoreModules core;
  Reader_RegisterProgramResources();
  PageWindowFixture f;
  const std::string path = view_test::TempPath("pan.pdf");
  view_test::WritePdf(path, view_test::Pages(3));
  ASSERT_TRUE(f.Open(path, 600, 500));
  f.Window().SetDisplayMode(1);
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  HWND hwnd = f.Hwnd();
  const POINT at{200, 150};
  Send(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, At(at));
  f.Settle();
  ASSERT_TRUE(f.Window().IsMarkerShown());
  const KL_RECT rect = f.Window().GetMarker()->GetRect();
  EXPECT_EQ(rect.left, at.x);
  EXPECT_EQ(rect.top, at.y);
  EXPECT_EQ(rect.right - rect.left, 30);
  EXPECT_EQ(rect.bottom - rect.top, 30);
  // The marker is drawn over the page: not all of it is the page's white.
  int white = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (f.Ui().Pixel(hwnd, {x, y}) == RGB(255, 255, 255)) ++white;
    }
  }
  EXPECT_GT(white, 0);
  EXPECT_LT(white, 30 * 30);

  // 40 pixels below the marker: 40 pixels down every tick.
  Send(hwnd, WM_MOUSEMOVE, 0, At({rect.left + 10, rect.bottom + 40}));
  EXPECT_TRUE(f.Window().IsAutoScrollerRunning());
  const int32_t y0 = f.Engine()->GetScrollY();
  f.Ui().Advance(50);
  const int32_t y1 = f.Engine()->GetScrollY();
  f.Ui().Advance(50);
  const int32_t y2 = f.Engine()->GetScrollY();
  EXPECT_EQ(y1 - y0, 40);
  EXPECT_EQ(y2 - y1, 40);

  // A second middle click hides the marker and stops.
  Send(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, At({300, 300}));
  EXPECT_FALSE(f.Window().IsMarkerShown());
  EXPECT_FALSE(f.Window().IsAutoScrollerRunning());
  const int32_t y3 = f.Engine()->GetScrollY();
  f.Ui().Advance(200);
  EXPECT_EQ(f.Engine()->GetScrollY(), y3);

  // A left click on a shown marker hides it without reaching the tool.
  Log log;
  TestTool tool("Plain", &log, 0);
  f.App().RegisterTool(&tool);
  Reader_SetCurrentTool(&tool, 0);
  Send(hwnd, WM_MBUTTONDOWN, MK_MBUTTON, At(at));
  ASSERT_TRUE(f.Window().IsMarkerShown());
  Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
  EXPECT_FALSE(f.Window().IsMarkerShown());
  EXPECT_TRUE(log.empty());
  Send(hwnd, WM_LBUTTONUP, 0, At(at));
  Reader_SetCurrentTool(nullptr, 0);
}

}  // namespace
}  // namespace page_input_test

namespace page_input_test {
namespace {

TEST(PageInput, PageSizeTipShowsInTheBottomLeftQuarterOnly) {
  CoreModules core;
  Reader_RegisterProgramResources();
  PageWindowFixture f;
  const std::string path = view_test::TempPath("letter.pdf");
  view_test::WritePdf(path, {PageDesc()});
  ASSERT_TRUE(f.Open(path, 600, 400));
  f.ShowFirstPage();
  const int32_t unit = Reader_GetPreferences().nUnit;
  Reader_GetPreferences().nUnit = 1;
  HWND hwnd = f.Hwnd();
  auto tip = [&]() -> std::u16string {
    HWND window = f.Window().GetSizeTip();
    if (!window || !::IsWindowVisible(window)) return u"(hidden)";
    char16_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
  };
  const KL_RECT client = f.Window().GetClientRect();
  struct Case {
    const char* what;
    POINT point;
    WPARAM buttons;
    std::u16string expected;
  } cases[] = {
      {"bottom-left", {client.left + 20, client.bottom - 20}, 0, u"8.50 X 11.00 inch"},
      {"top-left", {client.left + 20, client.top + 20}, 0, u"(hidden)"},
      {"bottom-right", {client.right - 20, client.bottom - 20}, 0, u"(hidden)"},
      {"bottom-left, back", {client.left + 30, client.bottom - 30}, 0, u"8.50 X 11.00 inch"},
  };
  for (const Case& c : cases) {
    Send(hwnd, WM_MOUSEMOVE, c.buttons, At(c.point));
    EXPECT_EQ(tip(), c.expected) << c.what;
  }
  // Not while the left button is down.
  POINT screen{client.left + 25, client.bottom - 25};
  ::ClientToScreen(hwnd, &screen);
  f.Ui().InjectPointer(screen, MK_LBUTTON);
  f.Ui().RunUntilIdle();
  screen.x += 2;
  f.Ui().InjectPointer(screen, MK_LBUTTON);
  f.Ui().RunUntilIdle();
  EXPECT_EQ(tip(), u"(hidden)");
  f.Ui().InjectPointer(screen, 0);
  f.Ui().RunUntilIdle();
  Reader_GetPreferences().nUnit = unit;
}

}  // namespace
}  // namespace page_input_test

namespace page_input_test {
namespace {

TEST(PageInput, GuidesAreDroppedDraggedRemovedAndDeleted) {
  CoreModules core;
  PageWindowFixture f;
  const std::string path = view_test::TempPath("guides.pdf");
  view_test::WritePdf(path, {PageDesc()});
  ASSERT_TRUE(f.Open(path, 600, 500));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  CPDF_TVPreview& w = f.Window();
  CReader_PageView* pv = w.GetPageView(0);
  ASSERT_NE(pv, nullptr);
  const KL_RECT page = w.GetPageSlot(0)->GetPageRect(1);
  const int32_t gx = page.left + 100;
  const int32_t gy = page.top + 120;
  float px = 0, py = 0;
  ASSERT_TRUE(w.WindowToPagePoint(0, gx, gy, &px, &py));
  EXPECT_EQ(w.DropVerticalGuide(gx), 0);
  EXPECT_EQ(w.DropHorizontalGuide(gy), 0);
  EXPECT_FLOAT_EQ(pv->VerticalGuides().GetAt(0), px);
  EXPECT_FLOAT_EQ(pv->HorizontalGuides().GetAt(0), py);
  EXPECT_EQ(f.Owner().guides, 1);
  EXPECT_EQ(w.DropVerticalGuide(page.right + 5), -1);
  // Guides take the mouse only while the rulers are shown.
  EXPECT_EQ(w.HitTestGuide(gx, page.top + 300), 0);
  f.Owner().rulers = 1;

  // Near a guide (inside the 3-pixel band) it is hit; 5 pixels away it is not.
  EXPECT_EQ(w.HitTestGuide(gx + 2, page.top + 300), CPDF_TVGuideState::kVertical);
  EXPECT_EQ(w.HitTestGuide(gx + 5, page.top + 300), 0);
  EXPECT_EQ(w.HitTestGuide(page.left + 300, gy - 2), CPDF_TVGuideState::kHorizontal);

  // The XOR line drawn at the same place twice leaves the pixels as before.
  f.Settle();
  const COLORREF before = f.Ui().Pixel(f.Hwnd(), {gx + 40, page.top + 300});
  ASSERT_EQ(w.BeginGuideDrag(gx + 2, page.top + 300), 1);
  w.DragGuide(gx + 40, page.top + 300);
  EXPECT_NE(f.Ui().Pixel(f.Hwnd(), {gx + 40, page.top + 300}), before);
  w.DragGuide(gx + 41, page.top + 300);
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {gx + 40, page.top + 300}), before);
  EXPECT_EQ(pv->VerticalGuides().GetCount(), 0);  // taken off while dragged
  w.DropGuide(gx + 41, page.top + 300);
  ASSERT_EQ(pv->VerticalGuides().GetCount(), 1);
  float moved_x = 0, ignored = 0;
  w.WindowToPagePoint(0, gx + 41, page.top + 300, &moved_x, &ignored);
  EXPECT_FLOAT_EQ(pv->VerticalGuides().GetAt(0), moved_x);

  // Delete removes the selected guide.
  ASSERT_EQ(w.BeginGuideDrag(gx + 41, page.top + 300), 1);
  Send(f.Hwnd(), WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(pv->VerticalGuides().GetCount(), 0);
  EXPECT_EQ(w.GetGuideState().kind, CPDF_TVGuideState::kNone);

  // Released outside the page, a dragged guide is gone.
  ASSERT_EQ(w.BeginGuideDrag(page.left + 300, gy), 1);
  w.DragGuide(page.left + 300, gy + 20);
  w.DropGuide(page.left + 300, page.bottom + 20);
  EXPECT_EQ(pv->HorizontalGuides().GetCount(), 0);
}

}  // namespace
}  // namespace page_input_test

namespace page_input_test {
namespace {

// An annotation object of the test router: nothing but its page.
class TestAnnot : public CReader_Annot {
 public:
  explicit TestAnnot(CReader_Page* page) : page_(page) {}
  CPDF_Annotation* GetCoreAnnot() override { return nullptr; }
  void* GetFormObject() override { return nullptr; }
  CReader_Page* GetOwnerPage() override { return page_; }
  void SetOwnerPage(CReader_Page* page) override { page_ = page; }
  int32_t GetFlags() override { return 0; }
  int32_t IsSelected() override { return 0; }
  void SetSelected(int32_t) override {}
  int32_t GetOrderIndex() override { return 0; }
  void SetOrderIndex(int32_t) override {}
  CKL_ByteString GetSubtype() override { return "Square"; }
  CKL_ByteString GetToolName() override { return {}; }
  int32_t Query(int32_t) override { return 0; }
  void ScrollIntoView(CReader_PageView*) override {}

 private:
  CReader_Page* page_;
};

// Makes a test annotation for every annotation of a page; each covers the
// whole window and accepts every point.
class AnnotRouter : public IReader_AnnotCapture {
 public:
  CReader_Annot* NewXFAAnnot(CXFA_Widget*, CReader_Page*) override { return nullptr; }
  CReader_Annot* NewAnnot(CPDF_Dictionary*, CReader_Page* page) override {
    return new TestAnnot(page);
  }
  void ReleaseAnnot(CReader_Annot* annot) override { delete annot; }
  void OnAnnotCreated(CReader_Annot*) override {}
  void OnAnnotLoaded(CReader_Annot*) override {}
  void OnAnnotSelected(CReader_Annot*) override {}
  void OnAnnotDeselected(CReader_Annot*) override {}
  RECT GetViewBBox(CReader_PageView*, CReader_Annot*) override {
    return RECT{-100000, -100000, 100000, 100000};
  }
  void* GetAccessible(CReader_PageView*, CReader_Annot*) override { return nullptr; }
  void OnPageVisible(CReader_PageView*, CReader_Annot*) override {}
  void OnPageHidden(CReader_PageView*, CReader_Annot*) override {}
  int32_t HitTest(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  int32_t SetFocus(CReader_Annot*) override { return 0; }
  int32_t KillFocus(CReader_Annot*) override { return 0; }
  int32_t Draw(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice*, const CKL_Matrix&,
               const RECT&, uint32_t) override {
    return 0;
  }
  int32_t CanChangeFocus(CReader_Annot*, CReader_Annot*) override { return 1; }
};

class TestAnnotHandler : public CReader_InputHandler {
 public:
  explicit TestAnnotHandler(Log* log) : log_(log) {}
  CKL_ByteString GetName() override { return "TestAnnots"; }
  // As the annotation framework's handler: the annotation under the point.
  void* HitTest(CReader_PageView* pv, int32_t x, int32_t y) override {
    return pv->GetAnnotAtPoint(x, y, nullptr);
  }
  int32_t Mouse(const char* what, CReader_PageView* pv, void* annot) {
    log_->push_back(std::string("annot ") + what + " " + Name(pv) + (annot ? "" : " without"));
    return answer;
  }
  int32_t OnLButtonDown(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("ldown", pv, a);
  }
  int32_t OnLButtonUp(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("lup", pv, a);
  }
  int32_t OnLButtonDblClk(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("ldbl", pv, a);
  }
  int32_t OnMouseMove(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("move", pv, a);
  }
  int32_t OnRButtonDown(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("rdown", pv, a);
  }
  int32_t OnRButtonUp(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("rup", pv, a);
  }
  int32_t OnRButtonDblClk(CReader_PageView* pv, void* a, uint32_t, const POINT*) override {
    return Mouse("rdbl", pv, a);
  }
  int32_t OnMouseWheel(CReader_PageView* pv, void* a, uint32_t, int32_t, const POINT*) override {
    return Mouse("wheel", pv, a);
  }
  void OnMouseEnter(CReader_PageView* pv, void*) override {
    log_->push_back("annot enter " + Name(pv));
  }
  void OnMouseLeave(CReader_PageView*, void*) override {}
  int32_t answer = 0;

 private:
  Log* log_;
};

TEST(PageInput, AnAnnotationUnderThePointIsAskedAfterTheCaptureAndBeforeTheTool) {
  enum Event { kLDown, kLDbl, kMove, kRDown, kWheel, kKeyDown };
  struct Case {
    const char* what;
    Event event;
    int32_t annot_answer;
    Log expected;
  } cases[] = {
      {"left down",
       kLDown,
       0,
       {"listener ldown page", "capture ldown page", "annot ldown page", "Plain ldown page"}},
      {"left down, the annotation answers",
       kLDown,
       1,
       {"listener ldown page", "capture ldown page", "annot ldown page"}},
      {"double click",
       kLDbl,
       0,
       {"listener ldbl page", "capture ldbl page", "annot ldbl page", "Plain ldbl page"}},
      {"right down, the annotation answers",
       kRDown,
       1,
       {"listener rdown page", "capture rdown page", "annot rdown page"}},
      // The annotation becomes the hovered one before it hears the move.
      {"move",
       kMove,
       0,
       {"listener move page", "capture move page", "annot enter page", "annot move page",
        "Plain move page"}},
      {"wheel", kWheel, 0, {"listener wheel page", "annot wheel page", "Plain wheel page"}},
      {"wheel, the annotation answers", kWheel, 1, {"listener wheel page", "annot wheel page"}},
      // Keys have no annotation step.
      {"key down", kKeyDown, 1, {"listener keydown", "Plain keydown"}},
  };
  PageDesc desc = Small();
  desc.annots = {view_test::AnnotDesc{"Square", 20, 20, 180, 130}};
  for (const Case& c : cases) {
    AnnotRouter router;  // outlives the document, which releases its objects
    TwoPages p{desc};
    ASSERT_TRUE(p.opened);
    CReader_App& app = p.f.App();
    app.SetAnnotEventRouter(&router);
    for (int32_t i = 0; i < 2; ++i) {
      CReader_Page* page = p.f.Document()->GetPage(i);
      ASSERT_NE(page, nullptr);
      page->GetCorePage();
      page->LoadAnnots();
    }
    Log log;
    TestListener listener(&log);
    TestCapture capture(&log);
    TestTool plain("Plain", &log, 0);
    TestAnnotHandler annots(&log);
    annots.answer = c.annot_answer;
    plain.input_handler = &annots;
    app.RegisterInputListener(&listener);
    app.RegisterCaptureHandler(&capture);
    app.RegisterTool(&plain);
    p.f.Document()->SetCapture("TestCapture", &capture);
    Reader_SetCurrentTool(&plain, 0);
    log.clear();
    HWND hwnd = p.f.Hwnd();
    const POINT point = p.OnPage();
    switch (c.event) {
      case kLDown:
        Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(point));
        Send(hwnd, WM_LBUTTONUP, 0, At(point));
        log.resize(std::min(log.size(), c.expected.size()));
        break;
      case kLDbl:
        Send(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(point));
        break;
      case kMove:
        Send(hwnd, WM_MOUSEMOVE, 0, At(point));
        break;
      case kRDown:
        Send(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(point));
        log.resize(std::min(log.size(), c.expected.size()));
        Send(hwnd, WM_RBUTTONUP, 0, At(point));
        break;
      case kWheel: {
        POINT screen = point;
        ::ClientToScreen(hwnd, &screen);
        Send(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), At(screen));
        break;
      }
      case kKeyDown:
        Send(hwnd, WM_KEYDOWN, 'Q', 1);
        break;
    }
    EXPECT_EQ(Log(log.begin(), log.begin() + std::min(log.size(), c.expected.size())), c.expected)
        << c.what;
    p.f.Document()->ReleaseCapture();
    p.f.Document()->ClearHoverAnnot();
    Reader_SetCurrentTool(nullptr, 0);
    app.UnregisterInputListener(&listener);
    app.UnregisterCaptureHandler(&capture);
  }
}

// The web links of the page text, as the text link handler finds them.
class WebLinkHandler : public TestAnnotHandler {
 public:
  WebLinkHandler(Log* log, CPDF_TVPreview* window) : TestAnnotHandler(log), window_(window) {}
  void* HitTest(CReader_PageView*, int32_t x, int32_t y) override {
    return window_->FindWebLinkAt(x, y);
  }

 private:
  CPDF_TVPreview* window_;
};

// A move over a page whose text was not searched yet leaves the search to
// the next idle time (the first page is not held up by it); the move is then
// made again where the pointer rests on a link, and from there on moves see
// the link at once. Clicks still search at once.
TEST(PageInput, AMoveLeavesTheLinkSearchToIdleTimeAndIsMadeAgainOnALink) {
  struct Case {
    const char* what;
    float x, y;      // page space: where the pointer rests
    Log after_idle;  // what the idle time's search adds
  } cases[] = {
      {"on a link", 140, 704, {"annot enter page", "annot move page"}},
      {"beside it", 80, 704, {}},
  };
  for (const Case& c : cases) {
    LinkPage p;
    ASSERT_TRUE(p.opened);
    PrefsScope prefs;
    Reader_GetPreferences().bIsCheckTextLink = 1;
    Log log;
    TestTool plain("Plain", &log, 0);
    WebLinkHandler links(&log, &p.f.Window());
    plain.input_handler = &links;
    p.f.App().RegisterTool(&plain);
    Reader_SetCurrentTool(&plain, 0);
    HWND hwnd = p.f.Hwnd();
    const POINT at = p.At(c.x, c.y);
    POINT screen = at;
    ::ClientToScreen(hwnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    log.clear();
    Send(hwnd, WM_MOUSEMOVE, 0, At(at));
    EXPECT_EQ(log, Log{"Plain move page"}) << c.what;
    // The pointer's own move (of SetCursorPos) is still queued: it comes
    // first, and the search waits until nothing is.
    log.clear();
    p.f.Settle();
    Log expected{"Plain move page"};
    expected.insert(expected.end(), c.after_idle.begin(), c.after_idle.end());
    if (!c.after_idle.empty()) expected.push_back("Plain move page");
    EXPECT_EQ(log, expected) << c.what;
    // The text is there: the next move finds the link itself.
    log.clear();
    Send(hwnd, WM_MOUSEMOVE, 0, At(at));
    EXPECT_EQ(log.size() > 1 && log[log.size() - 2] == "annot move page", !c.after_idle.empty())
        << c.what;
    p.f.Document()->ClearHoverAnnot();
    Reader_SetCurrentTool(nullptr, 0);
  }
  // A click searches at once.
  LinkPage p;
  ASSERT_TRUE(p.opened);
  PrefsScope prefs;
  Reader_GetPreferences().bIsCheckTextLink = 1;
  Log log;
  TestTool plain("Plain", &log, 0);
  WebLinkHandler links(&log, &p.f.Window());
  plain.input_handler = &links;
  p.f.App().RegisterTool(&plain);
  Reader_SetCurrentTool(&plain, 0);
  const POINT at = p.At(140, 704);
  Send(p.f.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(at));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "annot ldown page");
  Send(p.f.Hwnd(), WM_LBUTTONUP, 0, At(at));
  p.f.Document()->ClearHoverAnnot();
  Reader_SetCurrentTool(nullptr, 0);
}

// A tool that takes all input and keeps its drag within a rectangle of the
// first page: moves beyond it reach the tool with the x clamped and the
// page view under the clamped point.
TEST(PageInput, ATakingAllInputToolsCaptureRectangleClampsTheMovesX) {
  TwoPages p;
  ASSERT_TRUE(p.opened);
  Log log;
  TestTool greedy("Greedy", &log, 1);
  CReader_App& app = p.f.App();
  app.RegisterTool(&greedy);
  Reader_SetCurrentTool(&greedy, 0);
  HWND hwnd = p.f.Hwnd();
  CReader_PageView* first = p.f.Window().GetPageView(0);
  ASSERT_NE(first, nullptr);
  Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(p.OnPage()));
  const KL_RECT capture{p.first.left + 10, p.first.top, p.first.left + 60, p.first.bottom};
  first->SetCaptureRect(capture);
  struct Case {
    POINT point;
    LONG x;  // what the tool gets
  } cases[] = {
      {{p.first.left + 30, p.first.top + 20}, p.first.left + 30},
      {{p.first.left + 500, p.first.top + 20}, capture.right - 1},
      {{p.first.left - 50, p.first.top + 20}, capture.left},
  };
  for (const Case& c : cases) {
    Send(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(c.point));
    EXPECT_EQ(greedy.moved_on, first) << c.point.x;
    EXPECT_EQ(greedy.moved_at.x, c.x) << c.point.x;
    EXPECT_EQ(greedy.moved_at.y, c.point.y) << c.point.x;
  }
  // Without a rectangle the point is passed as it is.
  first->SetCaptureRect(KL_RECT());
  Send(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At({p.first.left + 150, p.first.top + 20}));
  EXPECT_EQ(greedy.moved_at.x, p.first.left + 150);
  Send(hwnd, WM_LBUTTONUP, 0, At(p.OnPage()));
  Reader_SetCurrentTool(nullptr, 0);
}

}  // namespace
}  // namespace page_input_test

namespace page_input_test {
namespace {

// The owner of a document that turns into a dynamic form on request.
class FormOwner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return kind; }
  void SetXFAKind(int32_t value) override { kind = value; }
  CKL_WideString GetPath(int32_t) override { return {}; }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  int32_t kind = 0;
};

// A dynamic form's document decides which page views tools get: a page
// view it does not know reaches the listeners and the capture handler but
// not the tool's left-button-down.
TEST(PageInput, ADynamicFormRefusingThePageViewKeepsTheLeftPressFromTheTool) {
  struct Case {
    int32_t kind;
    bool known;
    Log expected;
  } cases[] = {
      {0, false, {"listener ldown page", "capture ldown page", "Plain ldown page"}},
      {1, true, {"listener ldown page", "capture ldown page", "Plain ldown page"}},
      {1, false, {"listener ldown page", "capture ldown page"}},
  };
  for (const Case& c : cases) {
    FormOwner owner;
    PageWindowFixture f;
    f.SetDocOwner(&owner);
    ASSERT_TRUE(f.Open(File("form.pdf", {Small()}), 600, 500));
    f.ShowFirstPage();
    f.Window().SetZoom(1, 1.0);
    f.Settle();
    Log log;
    TestListener listener(&log);
    TestCapture capture(&log);
    TestTool plain("Plain", &log, 0);
    CReader_App& app = f.App();
    app.RegisterInputListener(&listener);
    app.RegisterCaptureHandler(&capture);
    app.RegisterTool(&plain);
    f.Document()->SetCapture("TestCapture", &capture);
    Reader_SetCurrentTool(&plain, 0);
    CReader_PageView* pv = f.Window().GetPageView(0);
    ASSERT_NE(pv, nullptr);
    CReader_Page* page = pv->GetPage();
    if (!c.known) page->RemovePageView(pv);
    owner.kind = c.kind;
    const KL_RECT rect = f.Window().GetPageSlot(0)->GetPageRect(1);
    const POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    Send(f.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(at));
    EXPECT_EQ(log, c.expected) << c.kind << " " << c.known;
    Send(f.Hwnd(), WM_LBUTTONUP, 0, At(at));
    owner.kind = 0;
    if (!c.known) page->AddPageView(pv);
    f.Document()->ReleaseCapture();
    Reader_SetCurrentTool(nullptr, 0);
    app.UnregisterInputListener(&listener);
    app.UnregisterCaptureHandler(&capture);
    f.Close();
  }
}

// Reads, as the page paint begins, the span of the frame row that the
// word's opaque text cell covers before the page picture is drawn over it.
class WordProbe : public CReader_DocEventHandler {
 public:
  void OnBeforePagePaint(CReader_DocView*, HDC dc) override {
    ++paints;
    first_white = last_white = -1;
    for (int x = 0; x < width; ++x) {
      if (::GetPixel(dc, x, row) != RGB(255, 255, 255)) continue;
      if (first_white < 0) first_white = x;
      last_white = x;
    }
  }
  bool DrawsOnPagePaint(CReader_DocView*) override { return true; }
  int row = 0;
  int width = 0;
  int paints = 0;
  int first_white = -1;
  int last_white = -1;
};

TEST(PageInput, TheWordUnderTheCursorIsLookedUpAfter11MsAndDrawnOnceEndingAtThePointer) {
  LinkPage p;
  ASSERT_TRUE(p.opened);
  Reader_InstallPageText();
  const int32_t get_word = Reader_GetPreferences().nGetWord;
  Reader_GetPreferences().nGetWord = 1;
  HWND hwnd = p.f.Hwnd();
  CPDF_TVPreview& w = p.f.Window();
  // "Visit www.example.com today" at (72, 700), 14 points.
  const POINT visit = p.At(80, 704);
  const POINT today = p.At(240, 704);
  struct Step {
    const char* what;
    uint64_t after_ms;
    POINT point;
    const char16_t* word;  // empty: nothing looked up
  } steps[] = {
      {"first move", 100, visit, u"Visit"},
      {"5 ms later", 5, today, u""},
      {"5 ms after that", 5, visit, u""},
      {"11 ms later", 11, today, u"today"},
      {"over the address", 20, p.At(140, 704), u"www.example.com"},
      {"below the text", 20, p.At(300, 400), u""},
  };
  for (const Step& s : steps) {
    p.f.Ui().Advance(s.after_ms);
    Send(hwnd, WM_MOUSEMOVE, 0, At(s.point));
    EXPECT_EQ(std::u16string(w.GetWordUnderCursor().text), std::u16string(s.word)) << s.what;
    if (*s.word) {
      EXPECT_EQ(w.GetWordUnderCursor().x, s.point.x) << s.what;
      EXPECT_EQ(w.GetWordUnderCursor().y, s.point.y) << s.what;
    }
  }

  // The next paint draws the word once, its cell ending at the pointer.
  p.f.Ui().Advance(20);
  Send(hwnd, WM_MOUSEMOVE, 0, At(today));
  ASSERT_EQ(std::u16string(w.GetWordUnderCursor().text), u"today");
  HDC dc = ::GetDC(hwnd);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, u"today", 5, &size);
  ::ReleaseDC(hwnd, dc);
  WordProbe probe;
  probe.row = today.y + size.cy / 2;
  probe.width = w.GetClientRect().right;
  p.f.App().RegisterDocEventHandler(&probe);
  ::InvalidateRect(hwnd, nullptr, FALSE);
  ::UpdateWindow(hwnd);
  EXPECT_GE(probe.paints, 1);
  EXPECT_EQ(probe.last_white, today.x - 1);
  EXPECT_EQ(probe.first_white, today.x - size.cx);
  EXPECT_TRUE(w.GetWordUnderCursor().text.IsEmpty());
  ::InvalidateRect(hwnd, nullptr, FALSE);
  ::UpdateWindow(hwnd);
  EXPECT_EQ(probe.first_white, -1);

  // Off, nothing is looked up.
  Reader_GetPreferences().nGetWord = 0;
  p.f.Ui().Advance(20);
  Send(hwnd, WM_MOUSEMOVE, 0, At(visit));
  EXPECT_TRUE(w.GetWordUnderCursor().text.IsEmpty());
  p.f.App().UnregisterDocEventHandler(&probe);
  Reader_GetPreferences().nGetWord = get_word;
  Reader_SetPageTextModelFactory(nullptr);
}

// The German interface writes the page size with decimal commas.
TEST(PageInput, PageSizeTipUsesTheInterfacesDecimalComma) {
  CoreModules core;
  Reader_RegisterProgramResources();
  const std::filesystem::path dir = view_test::TempPath("german");
  std::filesystem::create_directories(dir / "lang");
  constexpr KL_UINT16 kGerman = 49016;
  std::ofstream(dir / "lang" /
                static_cast<const char*>(Reader_GetLanguageFileName(kGerman).UTF8Encode()))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n  </Strings>\n"
         "</Language>\n";
  std::ofstream(dir / "LocalConfig.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << kGerman
      << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir.string() + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
  Reader_InitLanguage();
  ASSERT_EQ(Reader_UILanguageId(), kGerman);

  PageWindowFixture f;
  const std::string path = view_test::TempPath("letter_de.pdf");
  view_test::WritePdf(path, {PageDesc()});
  ASSERT_TRUE(f.Open(path, 600, 400));
  f.ShowFirstPage();
  const int32_t unit = Reader_GetPreferences().nUnit;
  Reader_GetPreferences().nUnit = 1;
  const KL_RECT client = f.Window().GetClientRect();
  Send(f.Hwnd(), WM_MOUSEMOVE, 0, At({client.left + 20, client.bottom - 20}));
  HWND tip = f.Window().GetSizeTip();
  ASSERT_NE(tip, nullptr);
  char16_t text[64] = {};
  ::GetWindowTextW(tip, text, 64);
  EXPECT_EQ(std::u16string(text), u"8,50 X 11,00 inch");
  Reader_GetPreferences().nUnit = unit;
  f.Close();
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
}

// A guide across a page shown turned by 90 degrees: the page's horizontal
// guide stands upright on the screen and moves sideways.
TEST(PageInput, OnAPageTurnedBy90AHorizontalGuideMovesAsAVerticalLine) {
  CoreModules core;
  PageWindowFixture f;
  PageDesc desc;
  desc.rotate = 90;
  const std::string path = view_test::TempPath("turned.pdf");
  view_test::WritePdf(path, {desc});
  ASSERT_TRUE(f.Open(path, 900, 700));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  f.Owner().rulers = 1;
  f.Owner().guides = 1;
  CPDF_TVPreview& w = f.Window();
  CReader_PageView* pv = w.GetPageView(0);
  ASSERT_NE(pv, nullptr);
  const KL_RECT page = w.GetPageSlot(0)->GetPageRect(1);
  pv->AddHorizontalGuide(300);
  POINT guide{};
  ASSERT_TRUE(w.PagePointToWindow(0, 100, 300, &guide));
  POINT other{};
  ASSERT_TRUE(w.PagePointToWindow(0, 400, 300, &other));
  ASSERT_EQ(guide.x, other.x);  // upright on the screen
  const LONG y = (page.top + page.bottom) / 2;
  EXPECT_EQ(w.HitTestGuide(guide.x + 2, y), CPDF_TVGuideState::kHorizontal);
  EXPECT_EQ(w.HitTestGuide(guide.x, y + 200), CPDF_TVGuideState::kHorizontal);

  f.Settle();
  const POINT probe{guide.x + 40, y + 50};
  const COLORREF before = f.Ui().Pixel(f.Hwnd(), probe);
  ASSERT_EQ(w.BeginGuideDrag(guide.x + 1, y), 1);
  EXPECT_EQ(w.GetGuideState().rotated, 1);
  w.DragGuide(guide.x + 40, y);
  EXPECT_NE(f.Ui().Pixel(f.Hwnd(), probe), before);  // a vertical line
  w.DragGuide(guide.x + 60, y);
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), probe), before);
  w.DropGuide(guide.x + 60, y);
  ASSERT_EQ(pv->HorizontalGuides().GetCount(), 1);
  EXPECT_EQ(pv->VerticalGuides().GetCount(), 0);
  float px = 0, py = 0;
  w.WindowToPagePoint(0, guide.x + 60, y, &px, &py);
  EXPECT_NEAR(pv->HorizontalGuides().GetAt(0), py, 0.01);
}

// A dropped guide shows at once, before any paint.
TEST(PageInput, ADroppedGuideIsDrawnAtOnce) {
  CoreModules core;
  PageWindowFixture f;
  const std::string path = view_test::TempPath("drop.pdf");
  view_test::WritePdf(path, {PageDesc()});
  ASSERT_TRUE(f.Open(path, 600, 500));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  f.Owner().guides = 1;
  const KL_RECT page = f.Window().GetPageSlot(0)->GetPageRect(1);
  const POINT on_vertical{page.left + 100, page.top + 200};
  const POINT on_horizontal{page.left + 250, page.top + 150};
  ASSERT_EQ(f.Ui().Pixel(f.Hwnd(), on_vertical), RGB(255, 255, 255));
  ASSERT_EQ(f.Ui().Pixel(f.Hwnd(), on_horizontal), RGB(255, 255, 255));
  EXPECT_EQ(f.Window().DropVerticalGuide(on_vertical.x), 0);
  EXPECT_EQ(f.Window().DropHorizontalGuide(on_horizontal.y), 0);
  // COLORREF 0xFA0000 is blue.
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), on_vertical), RGB(0, 0, 0xFA));
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), on_horizontal), RGB(0, 0, 0xFA));
}

}  // namespace
}  // namespace page_input_test
