// The JavaScript Console in the test session: showing and hiding, runs and
// their output, printing before the console was shown, the completion
// popup and its keys, resizing, and the stored tips flag.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_runtime.h"
#include "platform/win/win.h"
#include "scripting/module/cjs_consoledlg.h"
#include "scripting/module/tests/module_test_support.h"

namespace js_console_test {
namespace {

using js_module_test::ModuleFixture;

CKL_WideString TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(window, buffer.data(), length + 1);
  return CKL_WideString(buffer.c_str());
}

SIZE SizeOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

struct ConsoleFixture : ModuleFixture {
  ConsoleFixture() { module = Start(); }
  CJS_ConsoleDlg* Show() {
    module->ShowConsole();
    ui.Settle();
    return module->GetConsole();
  }
  HWND Item(int id) { return GetDlgItem(module->GetConsole()->m_hWnd, id); }
  void SetInput(const CKL_WideString& text, int caret) {
    SetWindowTextW(Item(kJSConsoleInput), text);
    SendMessageW(Item(kJSConsoleInput), EM_SETSEL, caret, caret);
  }
  // Types into the input as far as the console sees it: the text changes
  // and the input tells its dialog.
  void Typed(const CKL_WideString& text) {
    SetInput(text, text.GetLength());
    SendMessageW(module->GetConsole()->m_hWnd, CReader_LineNumberEdit::kChangedMessage, 0, 0);
  }
  BOOL KeyDown(UINT key) {
    MSG msg{Item(kJSConsoleInput), WM_KEYDOWN, key, 1, 0, {}};
    return module->GetConsole()->PreTranslateMessage(&msg);
  }
  std::vector<CKL_WideString> Offered(std::vector<int32_t>* kinds = nullptr) {
    CJS_CompletionList& list = module->GetConsole()->Popup().List();
    std::vector<CKL_WideString> names;
    for (int i = 0; i < list.GetCount(); ++i) {
      CKL_WideString text;
      int32_t kind = 0;
      EXPECT_TRUE(list.GetItem(i, text, kind));
      names.push_back(text);
      if (kinds) kinds->push_back(kind);
    }
    return names;
  }
  CJS_ScriptRuntime* Runtime() { return CJS_ConsoleDlg::GetRuntime(&app); }

  CJS_Module* module = nullptr;
};

TEST(JavaScriptConsole, TheMenuCommandShowsTheDialogSizedAndCentred) {
  ConsoleFixture f;
  ASSERT_NE(f.module, nullptr);
  CJS_Module::ExecuteConsoleCommand(&f.app);
  f.ui.Settle();
  CJS_ConsoleDlg* console = f.module->GetConsole();
  ASSERT_NE(console, nullptr);
  HWND window = console->m_hWnd;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(TextOf(window), u"JavaScript Console");
  for (int id : {25637, 25638, 25639, 25640, 25641, 2}) EXPECT_NE(f.Item(id), nullptr) << id;
  EXPECT_NE(GetDlgItem(window, CReader_ResizableDialog::kSizeGripId), nullptr);
  const SIZE size = SizeOf(window);
  EXPECT_EQ(size.cx, 600);
  EXPECT_EQ(size.cy, 500);
  // Centred on the main frame (100, 100, 900, 700).
  const RECT r = RectOf(window);
  EXPECT_EQ(r.left, 100 + (800 - 600) / 2);
  EXPECT_EQ(r.top, 100 + (600 - 500) / 2);
  EXPECT_EQ(GetWindow(window, GW_OWNER), f.frame.main_window);
  EXPECT_EQ(SendMessageW(f.Item(kJSConsoleInput), EM_GETLIMITTEXT, 0, 0), 0xFFFFF);
  EXPECT_EQ(IsDlgButtonChecked(window, kJSConsoleTips), static_cast<UINT>(BST_CHECKED));
  // A visible console is left where it is.
  SetWindowPos(window, nullptr, 10, 20, 700, 520, SWP_NOZORDER);
  f.module->ShowConsole();
  f.ui.Settle();
  EXPECT_EQ(RectOf(window).left, 10);
  EXPECT_EQ(SizeOf(window).cx, 700);
}

TEST(JavaScriptConsole, HidingMinimisesSoTheNextShowRestoresWithoutResizing) {
  ConsoleFixture f;
  HWND window = f.Show()->m_hWnd;
  SetWindowPos(window, nullptr, 0, 0, 640, 520, SWP_NOMOVE | SWP_NOZORDER);
  f.module->HideConsole();
  f.ui.Settle();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(IsIconic(window));
  f.module->ShowConsole();
  f.ui.Settle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(SizeOf(window).cx, 640);
  EXPECT_EQ(SizeOf(window).cy, 520);
}

TEST(JavaScriptConsole, RunsAppendTheirResultLinesBelowEachOther) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  f.SetInput(u"", 0);
  console->OnRun();
  EXPECT_EQ(console->GetOutputText(), u"It runs successfully.");
  f.SetInput(u"1+", 2);
  console->OnRun();
  const CKL_WideString output = console->GetOutputText();
  ASSERT_EQ(output.Left(23), u"It runs successfully.\r\n");
  const CKL_WideString error = output.Mid(23);
  EXPECT_EQ(error.Left(22), u"[ Line: 00000 { 1+ } ]");
  EXPECT_EQ(error.Find(u"\r\n", 0), -1) << static_cast<const char*>(error.UTF8Encode());
  // No message box is shown for a script's error.
  EXPECT_EQ(f.ui.Find({.class_name = u"#32770", .caption = u"Pagory"}), nullptr);
  console->OnClear();
  EXPECT_EQ(console->GetOutputText(), u"");
}

TEST(JavaScriptConsole, WithASelectionOnlyTheSelectionRuns) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  const CKL_WideString text(u"this does not compile (\r\nconsole.println('picked')");
  SetWindowTextW(f.Item(kJSConsoleInput), text);
  const int start = text.Find(u"console", 0);
  SendMessageW(f.Item(kJSConsoleInput), EM_SETSEL, start, text.GetLength());
  console->OnRun();
  EXPECT_EQ(console->GetOutputText(), u"picked\r\nIt runs successfully.");
}

TEST(JavaScriptConsole, ScriptsRunAgainstTheActiveDocument) {
  ConsoleFixture f;
  CReader_Document* document = f.OpenDocument();
  CJS_ScriptRuntime* runtime = f.Runtime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime, document->GetScriptRuntime());
  EXPECT_EQ(runtime->GetCurrentDocument(), document);
  // Twice in a row the document's own object is the script's this.
  for (int run = 0; run < 2; ++run) {
    CKL_WideString result;
    ASSERT_TRUE(CJS_ConsoleDlg::RunScript(
        &f.app, u"console.println(app.activeDocs.length + ' ' + (app.activeDocs[0] == this))",
        result));
    EXPECT_EQ(result, u"It runs successfully.");
  }
  EXPECT_EQ(f.module->GetConsole()->GetOutputText(), u"1 true\r\n1 true");
}

// The this classes the engine holds for runs still to come.
int ClassesWaiting(CJS_ScriptRuntime* runtime) {
  JSEngineRuntime* engine = JSEngine_FindRuntime(runtime);
  int count = 0;
  for (JSPtrListNode* node = engine ? engine->thisClassStack.First() : nullptr; node;
       node = node->next)
    ++count;
  return count;
}

// A run gives the engine one this class and takes it back; a completion
// list gives none: the engine's stack stays as it was however often the
// user runs or types (each run gave two and each lookup one, for good).
TEST(JavaScriptConsole, RunsAndCompletionsLeaveNoThisClassBehind) {
  ConsoleFixture f;
  CReader_Document* document = f.OpenDocument();
  CJS_ScriptRuntime* runtime = document->GetScriptRuntime();
  ASSERT_NE(runtime, nullptr);
  CJS_ConsoleDlg* console = f.Show();
  const int before = ClassesWaiting(runtime);
  for (int run = 0; run < 5; ++run) {
    CKL_WideString result;
    ASSERT_TRUE(
        CJS_ConsoleDlg::RunScript(&f.app, u"console.println(this == app.activeDocs[0])", result));
    f.Typed(u"this.");
    EXPECT_TRUE(console->Popup().IsShown());
  }
  EXPECT_EQ(ClassesWaiting(runtime), before);
  EXPECT_EQ(console->GetOutputText(), u"true\r\ntrue\r\ntrue\r\ntrue\r\ntrue");
}

TEST(JavaScriptConsole, NoRuntimeRunsNothing) {
  ConsoleFixture f;
  f.host.scripting = 0;
  CJS_ConsoleDlg* console = f.Show();
  console->OnRun();
  EXPECT_EQ(console->GetOutputText(), u"");
  CKL_WideString result;
  EXPECT_FALSE(CJS_ConsoleDlg::RunScript(&f.app, u"1", result));
  f.Typed(u"app");
  EXPECT_FALSE(console->Popup().IsShown());
}

TEST(JavaScriptConsole, PrintingBeforeTheConsoleWasShownKeepsTheTextHidden) {
  ConsoleFixture f;
  f.module->ConsolePrintln(u"x");
  f.ui.Settle();
  CJS_ConsoleDlg* console = f.module->GetConsole();
  ASSERT_NE(console, nullptr);
  ASSERT_NE(console->m_hWnd, nullptr);
  EXPECT_FALSE(IsWindowVisible(console->m_hWnd));
  EXPECT_NE(SizeOf(console->m_hWnd).cx, 600);
  EXPECT_EQ(console->GetOutputText(), u"x");
  // A script's console object reaches the same console.
  CKL_WideString result;
  ASSERT_TRUE(CJS_ConsoleDlg::RunScript(&f.app, u"console.println('y'); console.show();", result));
  f.ui.Settle();
  EXPECT_EQ(console->GetOutputText(), u"x\r\ny");
  EXPECT_TRUE(IsWindowVisible(console->m_hWnd));
  ASSERT_TRUE(CJS_ConsoleDlg::RunScript(&f.app, u"console.clear(); console.hide();", result));
  f.ui.Settle();
  EXPECT_EQ(console->GetOutputText(), u"");
  EXPECT_FALSE(IsWindowVisible(console->m_hWnd));
}

TEST(ConsoleCompletion, APrefixOffersTheLongerPredefinedNames) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  std::vector<CKL_WideString> names;
  f.Runtime()->ListPredefinedObjectNames(names);
  std::vector<CKL_WideString> expected;
  for (const CKL_WideString& name : names)
    if (name.GetLength() > 3 && name.Left(3) == u"app") expected.push_back(name);
  ASSERT_FALSE(expected.empty());
  f.Typed(u"x = app");
  std::vector<int32_t> kinds;
  EXPECT_EQ(f.Offered(&kinds), expected);
  EXPECT_TRUE(std::all_of(kinds.begin(), kinds.end(), [](int32_t k) { return k == 0; }));
  EXPECT_TRUE(console->Popup().IsShown());
  // Shown without taking the focus from the input.
  EXPECT_EQ(GetFocus(), f.Item(kJSConsoleInput));
  EXPECT_EQ(SizeOf(console->Popup().m_hWnd).cx, 140);
}

TEST(ConsoleCompletion, AnObjectAndADotOfferItsMembersInTableOrderWithTheirColours) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  CJS_ScriptRuntime* runtime = f.Runtime();
  std::vector<CKL_WideString> constants, properties, methods;
  runtime->GetConstantNames(u"app", constants);
  runtime->GetPropertyNames(u"app", properties);
  runtime->GetMethodNames(u"app", methods);
  // In the place of "app" in the list of predefined names its members, and
  // the longer names that start with "app." where they stand.
  std::vector<CKL_WideString> names;
  runtime->ListPredefinedObjectNames(names);
  std::vector<CKL_WideString> expected;
  std::vector<int32_t> expected_kinds;
  for (const CKL_WideString& name : names) {
    if (name == u"app") {
      for (const auto* list : {&constants, &properties, &methods}) {
        const int32_t kind = list == &constants ? 1 : list == &properties ? 3 : 2;
        for (const CKL_WideString& member : *list) {
          expected.push_back(member);
          expected_kinds.push_back(kind);
        }
      }
    } else if (name.GetLength() > 4 && name.Left(4) == u"app.") {
      expected.push_back(name);
      expected_kinds.push_back(0);
    }
  }
  ASSERT_FALSE(properties.empty());
  ASSERT_FALSE(methods.empty());
  f.Typed(u"app.");
  std::vector<int32_t> kinds;
  EXPECT_EQ(f.Offered(&kinds), expected);
  EXPECT_EQ(kinds, expected_kinds);
  // At most 180 pixels high.
  EXPECT_EQ(SizeOf(console->Popup().m_hWnd).cy, 180);

  // The squares of the first two items: the first drawn selected.
  CJS_CompletionList& list = console->Popup().List();
  f.ui.Settle();
  RECT first{};
  list.GetItemRect(0, &first);
  auto square_has = [&](const RECT& item, COLORREF colour) {
    for (int y = 5; y <= 10; ++y)
      for (int x = 5; x <= 10; ++x)
        if (f.ui.Pixel(list.m_hWnd, {item.left + x, item.top + y}) == colour) return true;
    return false;
  };
  EXPECT_TRUE(square_has(first, CJS_CompletionList::KindColour(kinds[0])));
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, {first.right - 3, first.top + 1}),
            CJS_CompletionList::kSelectedBack);
  RECT second{};
  list.GetItemRect(1, &second);
  EXPECT_TRUE(square_has(second, CJS_CompletionList::KindColour(kinds[1])));
  EXPECT_EQ(f.ui.Pixel(list.m_hWnd, {second.right - 3, second.top + 1}), RGB(255, 255, 255));
}

TEST(ConsoleCompletion, AFullMethodNameIsStillOfferedAFullPropertyNameIsNot) {
  ConsoleFixture f;
  f.Show();
  f.Typed(u"app.alert");
  std::vector<CKL_WideString> offered = f.Offered();
  EXPECT_NE(std::find(offered.begin(), offered.end(), CKL_WideString(u"alert")), offered.end());
  f.Typed(u"app.viewerType");
  offered = f.Offered();
  EXPECT_EQ(std::find(offered.begin(), offered.end(), CKL_WideString(u"viewerType")),
            offered.end());
}

TEST(ConsoleCompletion, DownAndEnterAcceptAndTheAcceptedTextReplacesTheOverlap) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  f.Typed(u"app.al");
  std::vector<CKL_WideString> offered = f.Offered();
  ASSERT_FALSE(offered.empty());
  ASSERT_TRUE(console->Popup().IsShown());
  // Show selected the first; Down moves to the second when there is one.
  EXPECT_TRUE(f.KeyDown(VK_DOWN));
  const CKL_WideString chosen = offered.size() > 1 ? offered[1] : offered[0];
  EXPECT_TRUE(f.KeyDown(VK_RETURN));
  CKL_WideString expected(u"app.");
  expected += chosen;
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)), expected);
  EXPECT_FALSE(console->Popup().IsShown());
  // Enter without a popup accepts nothing.
  f.KeyDown(VK_RETURN);
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)).Left(expected.GetLength()), expected);
}

TEST(ConsoleCompletion, AClickInTheListAcceptsTheClickedItem) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  f.Typed(u"app.");
  const std::vector<CKL_WideString> offered = f.Offered();
  ASSERT_GE(offered.size(), 2u);
  CJS_CompletionList& list = console->Popup().List();
  RECT second{};
  list.GetItemRect(1, &second);
  f.ui.Click(list.m_hWnd, {second.left + 30, second.top + 4});
  f.ui.Settle();
  CKL_WideString expected(u"app.");
  expected += offered[1];
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)), expected);
  EXPECT_FALSE(console->Popup().IsShown());
  // Paging the list with its keys is no click.
  f.Typed(u"app.");
  ASSERT_TRUE(console->Popup().IsShown());
  EXPECT_TRUE(console->Popup().PageDown());
  f.ui.Settle();
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)), u"app.");
  EXPECT_TRUE(console->Popup().IsShown());
}

TEST(ConsoleCompletion, ThePopupFollowsTheConsoleAndAClickOnTheDialogHidesIt) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  f.Typed(u"app");
  ASSERT_TRUE(console->Popup().IsShown());
  const RECT before = RectOf(console->Popup().m_hWnd);
  const RECT dialog = RectOf(console->m_hWnd);
  SetWindowPos(console->m_hWnd, nullptr, dialog.left + 40, dialog.top + 30, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  const RECT after = RectOf(console->Popup().m_hWnd);
  EXPECT_EQ(after.left, before.left + 40);
  EXPECT_EQ(after.top, before.top + 30);
  SendMessageW(console->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(console->Popup().IsShown());
}

TEST(ConsoleCompletion, AcceptingWithoutOverlapAddsADot) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  f.Typed(u"app");
  ASSERT_TRUE(console->Popup().IsShown());
  // A completion that does not overlap the word ("app" -> "media") is put
  // behind a dot; one that does (the object names) replaces the overlap.
  CJS_CompletionList& list = console->Popup().List();
  list.ResetContent();
  list.AddItem(u"media", kJSCompletionProperty);
  console->Popup().Show(SW_SHOWNA);
  EXPECT_TRUE(f.KeyDown(VK_RETURN));
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)), u"app.media");
}

TEST(ConsoleCompletion, ANonAsciiCharacterOrAnotherKeyHidesThePopup) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  f.Typed(u"app");
  ASSERT_TRUE(console->Popup().IsShown());
  f.Typed(u"app\u00e9");
  EXPECT_FALSE(console->Popup().IsShown());
  EXPECT_EQ(CJS_ConsoleDlg::WordBefore(u"x = app.al"), u"app.al");
  EXPECT_EQ(CJS_ConsoleDlg::WordBefore(u"\u00e9"), u"");
  // A letter keeps the popup; another key hides it.
  f.Typed(u"app");
  f.KeyDown('B');
  EXPECT_TRUE(console->Popup().IsShown());
  f.KeyDown(VK_SPACE);
  EXPECT_FALSE(console->Popup().IsShown());
  // With a selection in the input, Enter accepts nothing.
  f.Typed(u"app");
  ASSERT_TRUE(console->Popup().IsShown());
  SendMessageW(f.Item(kJSConsoleInput), EM_SETSEL, 0, 3);
  f.KeyDown(VK_RETURN);
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)).Left(3), u"app");
  EXPECT_EQ(TextOf(f.Item(kJSConsoleInput)).Find(u"media", 0), -1);
}

TEST(ConsoleCompletion, TheTipsBoxClearedAndCloseStoreTheFlag) {
  CKL_WideString stored;
  {
    ConsoleFixture f;
    CJS_ConsoleDlg* console = f.Show();
    HWND window = console->m_hWnd;
    CheckDlgButton(window, kJSConsoleTips, BST_UNCHECKED);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kJSConsoleTips, BN_CLICKED),
                 reinterpret_cast<LPARAM>(f.Item(kJSConsoleTips)));
    EXPECT_FALSE(console->TipsOn());
    f.Typed(u"app");
    EXPECT_FALSE(console->Popup().IsShown());
    CReader_SettingsStore* settings = f.app.GetSettingsStore();
    // Clicking alone stores nothing.
    EXPECT_EQ(settings->ReadInt(u"Option\\JSConsole", u"Tips", 7), 7u);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(f.Item(IDCANCEL)));
    f.ui.Settle();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(settings->ReadInt(u"Option\\JSConsole", u"Tips", 7), 0u);
    // The next console reads it.
    f.app.ReleaseModulesAndPlugins();
    f.started = false;
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[js_module_test::kJavaScriptPosition] = js_module_test::MakeJavaScriptModule;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    f.started = true;
    CJS_Module* again = CJS_Module::FromApp(&f.app);
    again->ShowConsole();
    f.ui.Settle();
    EXPECT_FALSE(again->GetConsole()->TipsOn());
    EXPECT_EQ(IsDlgButtonChecked(again->GetConsole()->m_hWnd, kJSConsoleTips),
              static_cast<UINT>(BST_UNCHECKED));
  }
}

TEST(ResizableConsole, RefusesToShrinkAndTheOutputKeepsItsHeightWhileTheInputGrows) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  HWND window = console->m_hWnd;
  const SIZE minimum = console->GetMinimumSize();
  SetWindowPos(window, nullptr, 0, 0, minimum.cx - 50, minimum.cy - 50, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(SizeOf(window).cx, minimum.cx);
  EXPECT_EQ(SizeOf(window).cy, minimum.cy);
  MINMAXINFO info{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, minimum.cx);

  const RECT input_before = RectOf(f.Item(kJSConsoleInput));
  const RECT output_before = RectOf(f.Item(kJSConsoleOutput));
  const RECT run_before = RectOf(f.Item(kJSConsoleRun));
  const SIZE size = SizeOf(window);
  SetWindowPos(window, nullptr, 0, 0, size.cx + 100, size.cy + 80, SWP_NOMOVE | SWP_NOZORDER);
  const RECT input_after = RectOf(f.Item(kJSConsoleInput));
  const RECT output_after = RectOf(f.Item(kJSConsoleOutput));
  const RECT run_after = RectOf(f.Item(kJSConsoleRun));
  EXPECT_EQ(input_after.bottom - input_after.top, input_before.bottom - input_before.top + 80);
  EXPECT_EQ(input_after.right - input_after.left, input_before.right - input_before.left + 100);
  EXPECT_EQ(output_after.bottom - output_after.top, output_before.bottom - output_before.top);
  EXPECT_EQ(output_after.top, output_before.top + 80);
  EXPECT_EQ(run_after.left, run_before.left + 100);
  EXPECT_EQ(run_after.top, run_before.top + 80);
}

TEST(LineNumberEdit, TellsItsDialogOfEveryChangeAndKeepsAMargin) {
  ConsoleFixture f;
  CJS_ConsoleDlg* console = f.Show();
  HWND input = f.Item(kJSConsoleInput);
  EXPECT_NE(FwWnd::FromHandlePermanent(input), nullptr);
  // The text starts right of the line-number gutter.
  RECT text{};
  SendMessageW(input, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_GT(text.left, 0);
  // A change through the keyboard path reaches the completion trigger.
  SetFocus(input);
  f.ui.Type(u"app");
  f.ui.Settle();
  EXPECT_TRUE(console->Popup().IsShown());
}

}  // namespace
}  // namespace js_console_test
