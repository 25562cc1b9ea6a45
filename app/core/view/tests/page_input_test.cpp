// Page window input on documents of the object model in the headless
// session: the order in which listeners, the document's capture handler
// and tools receive mouse and key events, the space-bar Hand, web links in
// page text, ruler guides and the page-size tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/resources/reader_resources.h"
#include "app/core/shell/reader_utilities.h"
#include "app/core/startup/reader_coremodules.h"
#include "app/core/view/cpdf_tvpageslot.h"
#include "app/core/view/cpdf_tvpreview.h"
#include "app/core/view/tests/view_test_support.h"
#include "app/dialogs/creader_dlgsafereading.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_tool.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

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
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t, const POINT*) override {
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
  int32_t answer = 0;
  int32_t keeps_capture = 0;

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
