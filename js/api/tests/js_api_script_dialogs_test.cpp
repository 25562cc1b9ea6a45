// The dialogs, menus and file dialog the app methods show when the host
// leaves them to the module, driven through the test session's input path:
// the alert's layout, buttons, keys, capture and focus; the response
// dialog's answer box and answers; pop-up menus; browseForDoc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "js/api/cjs_alertdlg.h"
#include "js/api/cjs_responsedlg.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/jsmodule_resources.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace js_api_test {
namespace {

using plat::test::UiSession;

CReader_PageView* const kPageView = reinterpret_cast<CReader_PageView*>(uintptr_t{0x40});

// A host whose page view window and main frame are test windows; it leaves
// every dialog to the module and records the calls around them.
class DialogHost : public TestHost {
 public:
  CJS_ScriptRuntime* runtime = nullptr;
  HWND page_window = nullptr;
  HWND main_frame = nullptr;
  std::vector<std::string> calls;
  int32_t script_dialogs = 0;

  HWND GetMainFrameWnd() override { return main_frame; }
  CReader_PageView* GetCurrentPageView(CReader_Document*) override { return kPageView; }
  HWND GetPageViewWindow(CReader_PageView* page_view) override {
    return page_view == kPageView ? page_window : nullptr;
  }
  void BeginScriptDialog() override { ++script_dialogs; }
  void EndScriptDialog() override { --script_dialogs; }
  void ApplyDialogTexts(HWND, uint32_t id) override {
    calls.push_back("texts " + std::to_string(id));
  }
  void ApplyTheme(HWND) override { calls.push_back("theme"); }
};

// The page window: a press runs the test's script once, as a button field
// would; every release is recorded with its point.
struct PageWindowState {
  std::function<void()> on_press;
  std::vector<POINT> releases;
};
PageWindowState* g_page = nullptr;

LRESULT PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_page && message == WM_LBUTTONDOWN && g_page->on_press) {
    SetCapture(hwnd);
    auto press = std::move(g_page->on_press);
    g_page->on_press = nullptr;
    press();
    return 0;
  }
  if (g_page && message == WM_LBUTTONUP) {
    if (GetCapture() == hwnd) ReleaseCapture();
    g_page->releases.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

std::u16string TextOf(HWND hwnd) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

class ScriptDialogs : public ::testing::Test {
 protected:
  ScriptDialogs() : runtime_(&host_, false, nullptr) {
    plat::RegisterSystemControls();
    host_.runtime = &runtime_;
    g_page = &page_;
    host_.main_frame = ui_.CreateTopLevel(u"Main", &DefWindowProcW, {0, 0, 900, 700});
    host_.page_window = ui_.CreateTopLevel(u"Page", &PageWindowProc, {100, 100, 700, 600});
    ui_.RunUntilIdle();
  }
  ~ScriptDialogs() override {
    DestroyWindow(host_.page_window);
    DestroyWindow(host_.main_frame);
    g_page = nullptr;
  }

  // The script's result as text (or "error: INFO"), run for a document
  // whose page view is the page window.
  std::string Run(const std::string& script) {
    runtime_.SetCurrentDocument(FakeDocument(1));
    return ScriptResult(runtime_, host_.console, script);
  }

  static plat::test::WindowMatch Alert() {
    return plat::test::FromTemplate(kJSAlertDialog, GetModuleHandleW(nullptr));
  }
  static plat::test::WindowMatch Response() {
    return plat::test::FromTemplate(kJSResponseDialog, GetModuleHandleW(nullptr));
  }

  // The shell's system image lists live for the process; made before the
  // session counts what is left behind.
  struct SystemLists {
    SystemLists() {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    }
  } lists_;
  UiSession ui_;
  // The program's message pump hands keys to the dialog manager.
  plat::test::TestApp app_;
  PageWindowState page_;
  DialogHost host_;
  CJS_ScriptRuntime runtime_;
};

// A user's press of an alert's button. The alert holds the mouse capture
// until the pointer moves over it with no button down; a press straight
// after it opened, with the pointer resting, only takes the capture away.
UiSession::ModalAction PressAlertButton(int id) {
  return [id](UiSession& s, HWND dialog) {
    s.MoveTo(dialog, {1, 1});
    plat::test::PressButton(id)(s, dialog);
  };
}

// The shown buttons of an alert, right to left, as their labels.
std::vector<std::u16string> ShownButtons(HWND dialog) {
  std::vector<std::pair<LONG, std::u16string>> shown;
  for (int id : {kJSAlertOK, kJSAlertCancel, kJSAlertYes, kJSAlertNo}) {
    HWND button = GetDlgItem(dialog, id);
    if (button && IsWindowVisible(button))
      shown.push_back({WindowRectOf(button).right, TextOf(button)});
  }
  std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<std::u16string> labels;
  for (auto& [right, label] : shown) labels.push_back(label);
  return labels;
}

TEST_F(ScriptDialogs, TheModulesTemplatesAreWellFormed) {
  // The module's pack is part of the program; the check reads it from there.
  static std::once_flag once;
  std::call_once(
      once, [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), JSModuleResources()); });
  for (uint32_t id : {uint32_t{kJSAlertDialog}, uint32_t{kJSResponseDialog}}) {
    EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), RT_DIALOG), nullptr)
        << id;
  }
  EXPECT_EQ(plat::test::CheckDialogTemplates(GetModuleHandleW(nullptr)), "");
}

TEST_F(ScriptDialogs, AlertShowsItsButtonSetAndIconAndAnswersThePressedButton) {
  struct Case {
    const char* script;
    std::vector<std::u16string> buttons;  // right to left
    LPCWSTR icon;
    int press;
    const char* result;
  };
  const Case cases[] = {
      {"return app.alert('x')", {u"&OK"}, IDI_ERROR, kJSAlertOK, "1"},
      {"return app.alert('x', 1, 1)", {u"&Cancel", u"&OK"}, IDI_WARNING, kJSAlertCancel, "2"},
      {"return app.alert('x', 2, 2)", {u"&No", u"&Yes"}, IDI_QUESTION, kJSAlertYes, "4"},
      {"return app.alert('x', 2, 3)", {u"&Cancel", u"&No", u"&Yes"}, IDI_QUESTION, kJSAlertNo, "3"},
      {"return app.alert('x', 3, 0)", {u"&OK"}, IDI_INFORMATION, kJSAlertOK, "1"},
      {"return app.alert('x', 7, 9)", {u"&OK"}, IDI_ERROR, kJSAlertOK, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    HWND seen = nullptr;
    ui_.OnModal(Alert(), [&](UiSession& s, HWND dialog) {
      seen = dialog;
      EXPECT_EQ(TextOf(dialog), u"Kelst Alert");
      EXPECT_EQ(ShownButtons(dialog), c.buttons);
      EXPECT_EQ(
          reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, kJSAlertIcon, STM_GETICON, 0, 0)),
          LoadIconW(nullptr, c.icon));
      // Right to left, 10 pixels apart, the right-most 20 pixels from the
      // dialog's right edge, all on one row.
      const RECT frame = WindowRectOf(dialog);
      LONG right = frame.right - 20;
      LONG top = -1;
      std::vector<std::pair<LONG, int>> order;
      for (int id : {kJSAlertOK, kJSAlertCancel, kJSAlertYes, kJSAlertNo}) {
        HWND b = GetDlgItem(dialog, id);
        if (IsWindowVisible(b)) order.push_back({WindowRectOf(b).right, id});
      }
      std::sort(order.rbegin(), order.rend());
      for (auto& [edge, id] : order) {
        const RECT r = WindowRectOf(GetDlgItem(dialog, id));
        EXPECT_EQ(r.right, right) << id;
        if (top >= 0) {
          EXPECT_EQ(r.top, top) << id;
        }
        top = r.top;
        right = r.left - 10;
      }
      EXPECT_TRUE(runtime_.IsBusy());
      EXPECT_EQ(host_.script_dialogs, 1);
      PressAlertButton(c.press)(s, dialog);
    });
    EXPECT_EQ(Run(c.script), c.result);
    EXPECT_NE(seen, nullptr) << "no alert of template 25600 was shown";
    EXPECT_FALSE(runtime_.IsBusy());
    EXPECT_EQ(host_.script_dialogs, 0);
  }
  EXPECT_EQ(host_.calls.front(), "texts 25600");
  EXPECT_EQ(host_.calls[1], "theme");
}

TEST_F(ScriptDialogs, AlertShowsItsTextsAndSizesItselfToTheMessage) {
  struct Shown {
    std::u16string title, text;
    RECT frame, box, ok;
    LRESULT lines;
  };
  auto show = [&](const std::string& script) {
    Shown shown{};
    ui_.OnModal(Alert(), [&](UiSession& s, HWND dialog) {
      HWND box = GetDlgItem(dialog, kJSAlertMessage);
      shown = {TextOf(dialog),
               TextOf(box),
               WindowRectOf(dialog),
               WindowRectOf(box),
               WindowRectOf(GetDlgItem(dialog, kJSAlertOK)),
               SendMessageW(box, EM_GETLINECOUNT, 0, 0)};
      PressAlertButton(kJSAlertOK)(s, dialog);
    });
    EXPECT_EQ(Run(script), "1") << script;
    return shown;
  };
  const Shown one = show("return app.alert('x', 0, 0, 'T')");
  EXPECT_EQ(one.title, u"T");
  EXPECT_EQ(one.box.right - one.box.left, 300) << "a short message gets a 300-pixel box";
  EXPECT_EQ(show("return app.alert('x', 1, 1, '')").title, u"") << "an empty caption stays empty";

  const Shown breaks = show("return app.alert('a\\nb\\r\\nc\\n\\rd')");
  EXPECT_EQ(breaks.text, u"a\r\nb\r\nc\r\nd");
  EXPECT_EQ(breaks.lines, 4);
  EXPECT_EQ(show("return app.alert({cMsg: 'm', cTitle: 't'})").text, u"m");
  EXPECT_EQ(show("return app.alert(['a', 'b'])").text, u"a,  b");
  EXPECT_EQ(show("return app.alert(true)").text, u"true");
  EXPECT_NE(show("return app.alert(new Date(2020, 0, 2))").text.find(u"2020"),
            std::u16string::npos);

  // Ten lines make the dialog and the box taller by the same d and move the
  // buttons down by d.
  const Shown ten = show("return app.alert('1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10')");
  const LONG d = (ten.box.bottom - ten.box.top) - (one.box.bottom - one.box.top);
  EXPECT_GT(d, 0);
  EXPECT_EQ((ten.frame.bottom - ten.frame.top) - (one.frame.bottom - one.frame.top), d);
  EXPECT_EQ((ten.ok.top - ten.frame.top) - (one.ok.top - one.frame.top), d);
  EXPECT_EQ(ten.box.right - ten.box.left, 300);
}

TEST_F(ScriptDialogs, MeasuringCountsLinesAndPiecesAndAlwaysMovesOn) {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const LONG line = metrics.tmHeight;
  ASSERT_GT(line, 0);
  struct Case {
    std::u16string text;
    int limit;
    LONG lines;
  };
  const Case cases[] = {
      {u"", 400, 0},
      {u"x", 400, 1},
      {u"\r\n", 400, 1},
      {u"a\r\nb", 400, 2},
      {u"a\r\n\r\nb", 400, 3},
      {u"a\r\nb\r\n", 400, 2},
      // A limit narrower than one character fits none: one piece each.
      {u"abc", 0, 3},
      {u"abc", -5, 3},
  };
  for (const Case& c : cases) {
    const SIZE size = CJS_AlertDlg::MeasureText(CKL_WideString(c.text.c_str()), dc, c.limit);
    EXPECT_EQ(size.cy, c.lines * line) << Narrow(CKL_WideString(c.text.c_str())) << " " << c.limit;
    EXPECT_EQ(size.cx, 300) << "short texts keep the least width";
  }
  // A line wider than the limit counts once per piece that fits, and its
  // width passes the limit, so the dialog does not shrink.
  const CKL_WideString wide(std::u16string(1000, u'x').c_str());
  const SIZE pieces = CJS_AlertDlg::MeasureText(wide, dc, 350);
  EXPECT_GT(pieces.cy, line);
  EXPECT_EQ(pieces.cy % line, 0);
  EXPECT_GT(pieces.cx, 350);
  // A very long line is measured in linear time.
  const CKL_WideString huge(std::u16string(200000, u'w').c_str());
  EXPECT_GT(CJS_AlertDlg::MeasureText(huge, dc, 300).cy, 100 * line);
  DeleteDC(dc);
}

TEST_F(ScriptDialogs, OnlyTheAlertsButtonsEndIt) {
  HWND focus_before = host_.page_window;
  SetFocus(focus_before);
  ui_.RunUntilIdle();
  for (const char* script : {"return app.alert('x')", "return app.alert('x', 0, 3)"}) {
    bool open_after_keys = false;
    ui_.OnModal(Alert(), [&](UiSession& s, HWND dialog) {
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kJSAlertMessage)) << "no button has the focus";
      s.Key(VK_RETURN);
      s.Key(VK_ESCAPE);
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      s.RunUntilIdle();
      PostMessageW(dialog, WM_CLOSE, 0, 0);
      s.RunUntilIdle();
      open_after_keys = IsWindow(dialog) && IsWindowVisible(dialog);
      // A button the user moved to with Tab takes Enter.
      s.Key(VK_TAB);
      s.Key(VK_RETURN);
    });
    EXPECT_EQ(Run(script), std::string(script).find(", 3)") != std::string::npos ? "2" : "1")
        << script;
    EXPECT_TRUE(open_after_keys) << "Enter, Escape and the close box leave the alert open";
    EXPECT_EQ(GetFocus(), focus_before) << "the window that had the focus has it again";
  }
}

TEST_F(ScriptDialogs, AReleaseOverTheAlertReachesThePageWindowAfterIt) {
  std::string result;
  page_.on_press = [&] { result = Run("return app.alert('pressed')"); };
  POINT release_screen{};
  HWND capture_after_release = nullptr;
  ui_.OnModal(Alert(), [&](UiSession& s, HWND dialog) {
    EXPECT_EQ(GetCapture(), dialog) << "the alert holds the capture";
    const RECT frame = WindowRectOf(dialog);
    release_screen = {frame.left + 30, frame.top + 40};
    s.InjectPointer(release_screen, 0);
    s.RunUntilIdle();
    capture_after_release = GetCapture();
    EXPECT_TRUE(page_.releases.empty()) << "not before the alert ended";
    PressAlertButton(kJSAlertOK)(s, dialog);
  });
  // The press on the page window, as a user's.
  POINT press{50, 60};
  ClientToScreen(host_.page_window, &press);
  ui_.InjectPointer(press, MK_LBUTTON);
  ui_.RunUntilIdle();
  EXPECT_EQ(result, "1");
  // Disabling the page window for the dialog took its capture; the
  // dialog's is released and none is left to give back.
  EXPECT_EQ(capture_after_release, nullptr);
  ASSERT_EQ(page_.releases.size(), 1u);
  POINT expected = release_screen;
  ScreenToClient(host_.page_window, &expected);
  EXPECT_EQ(page_.releases[0].x, expected.x);
  EXPECT_EQ(page_.releases[0].y, expected.y);
}

TEST_F(ScriptDialogs, ResponsePlacesItsAnswerBoxAndAnswersOKOnly) {
  struct Case {
    const char* script;
    std::vector<UiSession::ModalAction> actions;
    const char* result;
  };
  auto click_box_and_type = [](const std::u16string& text) {
    return [text](UiSession& s, HWND dialog) {
      s.Click(GetDlgItem(dialog, kJSResponseAnswer), {5, 5});
      s.Type(text);
    };
  };
  const Case cases[] = {
      {"return app.response('q')",
       {click_box_and_type(u"abc"), plat::test::PressButton(kJSResponseOK)},
       "abc"},
      {"return app.response('q', 't', 'd')", {plat::test::PressButton(kJSResponseOK)}, "d"},
      {"return app.response('q', 't', 'd')", {[](UiSession& s, HWND) { s.Key(VK_RETURN); }}, "d"},
      {"return app.response('q')",
       {click_box_and_type(u"abc"), plat::test::PressButton(kJSResponseCancel)},
       "null"},
      {"return app.response('q')",
       {click_box_and_type(u"abc"), [](UiSession& s, HWND) { s.Key(VK_ESCAPE); }},
       "null"},
      {"return app.response('q').length",
       {plat::test::SetItemText(kJSResponseAnswer, std::u16string(300, u'z')),
        plat::test::PressButton(kJSResponseOK)},
       "249"},
  };
  for (const Case& c : cases) {
    ui_.OnModal(Response(), plat::test::Steps(c.actions));
    EXPECT_EQ(Run(c.script), c.result) << c.script;
  }

  struct Layout {
    std::u16string title, question, label;
    bool label_shown;
    RECT frame, label_rect, box;
    DWORD box_style;
  };
  auto layout = [&](const std::string& script) {
    Layout l{};
    ui_.OnModal(Response(), [&](UiSession& s, HWND dialog) {
      HWND label = GetDlgItem(dialog, kJSResponseLabel);
      HWND box = GetDlgItem(dialog, kJSResponseAnswer);
      l = {TextOf(dialog),       TextOf(GetDlgItem(dialog, kJSResponseQuestion)),
           TextOf(label),        IsWindowVisible(label) != FALSE,
           WindowRectOf(dialog), WindowRectOf(label),
           WindowRectOf(box),    static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE))};
      plat::test::PressButton(kJSResponseCancel)(s, dialog);
    });
    EXPECT_EQ(Run(script), "null") << script;
    return l;
  };
  const Layout plain = layout("return app.response('q')");
  EXPECT_EQ(plain.title, u"Kelst Orvane");
  EXPECT_EQ(plain.question, u"q");
  EXPECT_FALSE(plain.label_shown);
  EXPECT_EQ(plain.box.left, plain.frame.left + 20);
  EXPECT_EQ(plain.box.right, plain.frame.right - 20);
  EXPECT_EQ(plain.box.top, plain.label_rect.top - 3);
  EXPECT_EQ(plain.box.bottom, plain.label_rect.bottom + 2);
  EXPECT_FALSE(plain.box_style & ES_PASSWORD);
  EXPECT_FALSE(plain.box_style & WS_TABSTOP);
  EXPECT_FALSE(plain.box_style & ES_AUTOHSCROLL);

  const Layout labelled =
      layout("return app.response({cQuestion: 'q', cLabel: 'Name:', bPassword: true})");
  EXPECT_TRUE(labelled.label_shown);
  EXPECT_EQ(labelled.label, u"Name:");
  EXPECT_EQ(labelled.box.left, labelled.label_rect.right + 1);
  EXPECT_TRUE(labelled.box_style & ES_PASSWORD);
  EXPECT_EQ(layout("return app.response('q', 't', 'd', true, 'L')").title, u"t");
}

TEST_F(ScriptDialogs, PopUpMenusAreAnsweredThroughThePlatformsMenus) {
  // Identifiers count 1, 2, 3 ... in insertion order: c is the fifth.
  ui_.AnswerMenu(5);
  EXPECT_EQ(Run("return app.popUpMenu('a', '-', ['Sub', 'b', 'c'], 'd')"), "c");
  ui_.AnswerMenuCancel();
  EXPECT_EQ(Run("return app.popUpMenu('a', '-', ['Sub', 'b', 'c'], 'd')"), "undefined");
  ui_.AnswerMenuCancel();
  EXPECT_EQ(Run("return app.popUpMenuEx({cName: 'a'}, {cName: 'b', bEnabled: false})"), "Undefine");
  const std::vector<std::vector<plat::MenuTreeItem>> menus = ui_.Menus();
  ASSERT_EQ(menus.size(), 3u);
  const std::string tree = UiSession::MenuText(menus[0]);
  for (const char* entry : {"a", "Sub", "b", "c", "d"}) {
    EXPECT_NE(tree.find(entry), std::string::npos) << entry << " in\n" << tree;
  }
  EXPECT_EQ(UiSession::MenuText(menus[0]), UiSession::MenuText(menus[1]));
}

TEST_F(ScriptDialogs, BrowseForDocShowsTheSystemsFileDialog) {
  const std::u16string folder =
      CKL_WideString::FromUTF8(ui_.SessionFolder().data(),
                               static_cast<int>(ui_.SessionFolder().size()))
          .
          operator const char16_t*();
  const std::u16string chosen = folder + u"/chosen.pdf";
  plat::test::AnswerFileDialog(ui_, {chosen});
  const std::string path(Narrow(CKL_WideString(chosen.c_str())));
  EXPECT_EQ(
      Run("var r = app.browseForDoc({bSave: true}); return r.cPath + '|' + r.cURL + '|' + r.cFS"),
      path + "|" + path + "|DOS");
  plat::test::AnswerFileDialog(ui_, {});
  EXPECT_EQ(Run("return app.browseForDoc({})"), "undefined");
  EXPECT_EQ(Run("return app.browseForDoc()"), "error: [ Line: 00000 {  } ] : app.browseForDoc: ");
}

}  // namespace
}  // namespace js_api_test
