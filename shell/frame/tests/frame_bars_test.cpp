// The main frame's status-bar modes, the language switch, the editing
// program, and the application's own commands with the system utilities,
// in a reader started inside the headless session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/settings/settings_store.h"
#include "platform/system/launch_recorder.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/print_dialog_session.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/startup/reader_redirecturl.h"
#include "shell/startup/reader_sysutils.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_bars_test {
namespace {

constexpr char kGerman[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Strings>
    <Item id="63509" text="Seitenanzeige"/>
  </Strings>
  <Menus>
    <Menu id="128">
      <Popup id="&amp;File" text="&amp;Datei"/>
    </Menu>
  </Menus>
</Language>
)";

// What an update pass tells an item.
struct RecordedState : FwCmdUI {
  explicit RecordedState(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int value) override { check = value; }
  void SetText(const char16_t* value) override { text = value; }
  BOOL enabled = -1;
  int check = -1;
  std::u16string text;
};

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

class FrameBars : public started_reader::StartedReader {
 protected:
  // The page modules and the run-time block (with its font) live as long
  // as the process; made before the session counts its objects.
  void SetUp() override {
    pdfview_test::EnsureModules();
    Reader_GetRuntimeState();
    saved_auto_hide_ = Reader_GetPreferences().bAutoHideStauts;
    saved_min_mode_ = Reader_GetPreferences().nMinMode;
    started_reader::StartedReader::SetUp();
  }
  // The preferences are the process's; the next test starts from the
  // values before.
  void TearDown() override {
    Reader_GetPreferences().bAutoHideStauts = saved_auto_hide_;
    Reader_GetPreferences().nMinMode = saved_min_mode_;
    Reader_SetDefaultReaderRegistration(nullptr);
    started_reader::StartedReader::TearDown();
  }
  void Command(UINT id) {
    ::SendMessageW(Frame()->m_hWnd, WM_COMMAND, id, 0);
    ui_->Settle();
  }
  RecordedState Update(FwCmdTarget* target, UINT id) {
    RecordedState state(id);
    target->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state;
  }
  std::u16string FileMenuText() { return Text(Frame()->GetMenuBar()->GetItem(0)->GetTitle()); }
  // The deployment's installation settings, through the user's policy key.
  bool SetInstallation(const std::string& values) {
    return ui_->Settings().Load(plat::SettingsRoot::kCurrentUser,
                                "[Software\\Policies\\Kelst\\Reader\\Installation]\n" + values);
  }
  std::vector<std::string> Launches(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : ui_->ShellCalls())
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  int32_t saved_auto_hide_ = 0;
  int32_t saved_min_mode_ = 0;
  std::string WritePdf(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

namespace paint_count {
int g_paints = 0;
WNDPROC g_inner = nullptr;
LRESULT Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++g_paints;
  return CallWindowProcW(g_inner, window, message, wParam, lParam);
}
}  // namespace paint_count

TEST_F(FrameBars, AStartWithADocumentPaintsTheStatusBarOnceWithTheViewsZoom) {
  const std::string pdf = WritePdf("a.pdf", pdfview_test::MakePdf(1));
  ASSERT_TRUE(Launch(pdf.c_str()));
  CRibbonStatusBar& bar = Frame()->GetStatusBarWindow();
  ASSERT_TRUE(bar.m_hWnd && IsWindowVisible(bar.m_hWnd));
  KitRibbonElement* pane = Frame()->FindStatusBarElement(kStatusZoomPane);
  ASSERT_NE(pane, nullptr);
  // Already painted with the zoom the view reported and the states of the
  // update pass: what runs after start-up leaves it as painted.
  const std::u16string shown = pane->GetText();
  EXPECT_FALSE(GetUpdateRect(bar.m_hWnd, nullptr, FALSE));
  paint_count::g_paints = 0;
  paint_count::g_inner = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      bar.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&paint_count::Counting)));
  ui_->Settle();
  SetWindowLongPtrW(bar.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(paint_count::g_inner));
  EXPECT_EQ(paint_count::g_paints, 0);
  EXPECT_EQ(pane->GetText(), shown);
  EXPECT_NE(shown, u"");
}

namespace window_paints {
// WM_PAINTs of a set of windows, counted while they are subclassed.
std::map<HWND, WNDPROC> g_inner;
std::map<HWND, int> g_paints;
LRESULT Counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++g_paints[window];
  return CallWindowProcW(g_inner[window], window, message, wParam, lParam);
}
void Count(const std::vector<HWND>& windows) {
  g_paints.clear();
  for (HWND window : windows)
    g_inner[window] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&window_paints::Counting)));
}
void Stop() {
  for (const auto& [window, inner] : g_inner)
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(inner));
  g_inner.clear();
}
std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}
}  // namespace window_paints

// The toolbars and the page-number box are painted once, in their settled
// state: the tool selections queued at start are in the first picture, and
// the page list the worker reports leaves the entry the box shows as it is
// (the same entry for one page, more entries after it for a longer
// document).
TEST_F(FrameBars, AStartWithADocumentLeavesThePageBoxAndTheToolbarsAsFirstPainted) {
  const struct {
    const char* name;
    std::string catalog;
    std::vector<std::u16string> entries;
  } kCases[] = {
      {"one.pdf", "", {u"1 / 1"}},
      {"three.pdf", "", {u"1 / 3", u"2 / 3", u"3 / 3"}},
      {"labels.pdf",
       " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>",
       {u"i (1 / 3)", u"ii (2 / 3)", u"1 (3 / 3)"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string pdf =
        WritePdf(c.name, pdfview_test::MakePdf(static_cast<int>(c.entries.size()), c.catalog));
    ASSERT_TRUE(Launch(pdf.c_str()));
    HWND box = Frame()->GetPageComboBox();
    ASSERT_TRUE(box);
    std::vector<HWND> page_box = window_paints::Descendants(box);
    page_box.push_back(box);
    std::vector<HWND> toolbars;
    for (HWND window : window_paints::Descendants(Frame()->m_hWnd))
      if (FwDynamicDowncast<KitToolbar>(FwWnd::FromHandlePermanent(window)) &&
          IsWindowVisible(window))
        toolbars.push_back(window);
    ASSERT_FALSE(toolbars.empty());
    std::vector<HWND> watched = page_box;
    watched.insert(watched.end(), toolbars.begin(), toolbars.end());
    window_paints::Count(watched);
    auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
    ASSERT_NE(view, nullptr);
    // The worker reports in its own time.
    EXPECT_TRUE(ui_->RunUntil([&] { return !view->IsPageListWorkerRunning(); }));
    ui_->Settle();
    window_paints::Stop();
    for (HWND window : toolbars) EXPECT_EQ(window_paints::g_paints[window], 0) << "a toolbar";
    for (HWND window : page_box) EXPECT_EQ(window_paints::g_paints[window], 0) << "the box";
    std::vector<std::u16string> listed;
    char16_t text[64] = {};
    for (LRESULT i = 0; i < SendMessageW(box, CB_GETCOUNT, 0, 0); ++i) {
      SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      listed.emplace_back(text);
    }
    EXPECT_EQ(listed, c.entries);
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
    GetWindowTextW(box, reinterpret_cast<LPWSTR>(text), 64);
    EXPECT_EQ(std::u16string(text), c.entries[0]);
    DestroyWindow(Frame()->m_hWnd);
    app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
}

namespace plugin_tab_start {
// A plug-in whose last stage opens its tab, as the bookstore's does.
void OpenTabAtStage3(CReader_App* app, const CKL_WideString&) {
  app->OpenPluginTab(CKL_WideString(u"Shelf"), 1, nullptr);
}
}  // namespace plugin_tab_start

// The plug-in tab's activation asks for an update pass while the frame is
// still hidden; that pass runs before the first paint (with the documents'
// when a start opens some), so the bars are painted in the states the pass
// gives the active tab, whichever it is, and a tab activated later updates
// them at once.
TEST_F(FrameBars, APluginTabOpenedAtStartHasTheBarsUpdatedBeforeTheFirstPaint) {
  // Every toolbar button and status-bar element with a command: enabled,
  // checked.
  auto states = [this] {
    std::map<UINT, std::pair<bool, bool>> found;
    for (HWND window : window_paints::Descendants(Frame()->m_hWnd))
      if (auto* bar = FwDynamicDowncast<KitToolbar>(FwWnd::FromHandlePermanent(window)))
        for (int i = 0; i < bar->GetCount(); ++i)
          if (KitToolbarButton* button = bar->GetButton(i); button && !button->IsSeparator())
            found[button->m_nID] = {!button->IsDisabled(), button->IsChecked()};
    CRibbonStatusBar& status = Frame()->GetStatusBarWindow();
    for (UINT id : {2261u, 2262u, 2267u, 2268u, 2213u, 2214u, 2215u, 2216u, 2300u, 2301u})
      if (KitRibbonElement* element = status.FindElement(id))
        found[100000 + id] = {!element->IsDisabled(), element->IsChecked() != 0};
    return found;
  };
  auto pass = [this] {
    ::SendMessageW(Frame()->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
  };
  Reader_PluginLoaderHooks hooks;
  hooks.load = &plugin_tab_start::OpenTabAtStage3;
  Reader_SetPluginLoaderHooks(hooks);
  const std::string pdf = WritePdf("three.pdf", pdfview_test::MakePdf(3));
  for (const bool with_document : {false, true}) {
    SCOPED_TRACE(with_document ? "with a document" : "without");
    ASSERT_TRUE(Launch(with_document ? pdf.c_str() : nullptr));
    ASSERT_EQ(Frame()->CountDocumentTabs(), with_document ? 2 : 1);
    EXPECT_EQ(FwDynamicDowncast<CPDFView>(Reader_GetActiveView()) != nullptr, with_document);
    // Nothing left held: no pass is due and later ones run at once.
    EXPECT_FALSE(Frame()->ReleaseUpdatePasses());
    const auto first_painted = states();
    pass();
    EXPECT_EQ(states(), first_painted);
    // The Single Page button of a document (enabled), or the plug-in tab's
    // (disabled, there is no document).
    ASSERT_TRUE(first_painted.count(102261));
    EXPECT_EQ(first_painted.at(102261).first, with_document);
    DestroyWindow(Frame()->m_hWnd);
    app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
  Reader_SetPluginLoaderHooks({});
}

// The selections queued while the modules start are handled in their
// order before the first paint: the stored tool follows the built-in Hand
// tool's and stays current.
TEST_F(FrameBars, AStartWithADocumentHasTheStoredToolCurrentWhenItReturns) {
  for (const char* stored : {"Hand", "Select Text"}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(ui_->Settings().Load(plat::SettingsRoot::kCurrentUser,
                                     std::string("[Software\\Tanvik\\Pagory\\Preferences\\"
                                                 "General]\n\"CurrentTool\"=sz:\"") +
                                         stored + "\"\n"));
    const std::string pdf = WritePdf("a.pdf", pdfview_test::MakePdf(1));
    ASSERT_TRUE(Launch(pdf.c_str()));
    CReader_Tool* tool = app_->GetReaderApp()->GetCurrentTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(tool->GetName())), stored);
    ui_->Settle();
    EXPECT_EQ(app_->GetReaderApp()->GetCurrentTool(), tool);
    DestroyWindow(Frame()->m_hWnd);
    app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
}

TEST_F(FrameBars, AutoHideThenShowLeavesTheBarShownAndThePopupHidden) {
  ASSERT_TRUE(Start());
  Command(33268);
  EXPECT_EQ(Reader_GetPreferences().bAutoHideStauts, 1);
  EXPECT_FALSE(Frame()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(Update(Frame(), 33268).check, 1);
  Command(33262);
  EXPECT_EQ(Reader_GetPreferences().bAutoHideStauts, 0);
  EXPECT_TRUE(Frame()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(Update(Frame(), 33262).check, 1);
  EXPECT_EQ(Update(Frame(), 33268).check, 0);
  CAutoHideBar* popup = Frame()->GetStatusPopup();
  EXPECT_TRUE(!popup || !::IsWindowVisible(reinterpret_cast<FwWnd*>(popup)->m_hWnd));
  Command(33269);
  EXPECT_FALSE(Frame()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(Frame()->IsStatusBarWanted(), 0);
  EXPECT_EQ(Update(Frame(), 33269).check, 1);
}

TEST_F(FrameBars, LanguageSwitchRetranslatesOnceAndAMissingFileChangesNothing) {
  WriteLanguageFile("lang_de_de.xml", kGerman);
  ASSERT_TRUE(Start());
  const std::u16string english = FileMenuText();
  // A language without its file stays unselected.
  Command(49014);
  EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage);
  EXPECT_EQ(FileMenuText(), english);

  Command(49016);
  ASSERT_EQ(Reader_UILanguageId(), 49016);
  EXPECT_EQ(FileMenuText(), u"&Datei");
  EXPECT_EQ(Frame()->GetFrameLanguage(), 49016);
  KitStatusBar& bar = Frame()->GetStatusBarWindow();
  EXPECT_EQ(bar.GetLabel(bar.FindElement(kStatusPageDisplayGroup)), u"Seitenanzeige");
  // The same language again does nothing.
  Command(49016);
  EXPECT_EQ(FileMenuText(), u"&Datei");
  Command(kReaderBuiltinLanguage);
  EXPECT_EQ(FileMenuText(), english);
  EXPECT_EQ(Update(Frame(), 49016).enabled, TRUE);
}

TEST_F(FrameBars, EditingProgramWithoutInstallationRequestsTheAddOn) {
  ASSERT_TRUE(Start());
  Command(2304);
  EXPECT_NE(Reader_GetApp()->FindMissingAddOn("Kelst PDF Editor"), nullptr);
  EXPECT_TRUE(Launches("process").empty());
}

TEST_F(FrameBars, EditingProgramGetsThePathAsOneArgumentAndTheDocumentReopens) {
  // A program that records its arguments, one a line.
  const std::string editor = (folder_ / "editor dir").string();
  std::filesystem::create_directories(editor);
  const std::string record = (folder_ / "argv.txt").string();
  {
    std::ofstream script(editor + "/Quillwork");
    script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record << "'\n";
  }
  chmod((editor + "/Quillwork").c_str(), 0755);
  ASSERT_TRUE(SetInstallation("\"EditorKey\"=sz:\"Software\\\\Quillwork\"\n"));
  ASSERT_TRUE(ui_->Settings().Load(plat::SettingsRoot::kLocalMachine,
                                   "[Software\\Quillwork]\n\"SetupPath\"=sz:\"" + editor + "\"\n"));
  const std::string pdf = WritePdf("two words.pdf", pdfview_test::MakePdf(1));
  ASSERT_TRUE(Start());
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  EXPECT_EQ(Update(Frame(), 2304).enabled, TRUE);
  Command(2304);
  std::ifstream in(record);
  std::vector<std::string> argv;
  for (std::string line; std::getline(in, line);) argv.push_back(line);
  ASSERT_EQ(argv.size(), 1u);
  EXPECT_EQ(argv[0], pdf);
  EXPECT_TRUE(Frame()->IsWindowVisible());
  EXPECT_EQ(Frame()->CountDocumentTabs(), 1);
}

TEST_F(FrameBars, SignedFormDisablesTheEditingProgram) {
  const std::string pdf =
      WritePdf("signed.pdf", pdfview_test::MakePdf(1, "/AcroForm << /Fields [] /SigFlags 3 >>"));
  ASSERT_TRUE(Start());
  EXPECT_EQ(Update(Frame(), 2304).enabled, FALSE);  // no document frame
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  EXPECT_EQ(Update(Frame(), 2304).enabled, FALSE);
}

TEST_F(FrameBars, ToggleAllToolbarsNeedsADocumentAndNamesItsKey) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Update(Frame(), 2288).enabled, FALSE);
  // A range id that no toolbar carries is off.
  const RecordedState range = Update(Frame(), 45399);
  EXPECT_EQ(range.enabled, FALSE);
  EXPECT_EQ(range.check, 0);
  const std::string pdf = WritePdf("a.pdf", pdfview_test::MakePdf(1));
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  const RecordedState state = Update(Frame(), 2288);
  EXPECT_EQ(state.enabled, TRUE);
  EXPECT_TRUE(state.text == u"&Hide Toolbars\tF8" || state.text == u"S&how Toolbars\tF8")
      << std::string(CKL_WideString(state.text.c_str()).UTF8Encode());
}

TEST_F(FrameBars, HomePageEncodesBlanksAndEmptyRedirectBasesOpenNothing) {
  ASSERT_TRUE(ui_->Settings().Load(plat::SettingsRoot::kCurrentUser,
                                   "[Software\\Policies\\Kelst\\Reader\\Menus\\Help]\n"
                                   "\"HomePageURL\"=sz:\"https://example.org/a b/c d?x=1\"\n"));
  ASSERT_TRUE(Start());
  app_->OnHomePage();
  const std::vector<std::string> shell = Launches("shell");
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_NE(shell[0].find("https://example.org/a%20b/c%20d?x=1"), std::string::npos) << shell[0];
  app_->OnTicketSupport();
  EXPECT_EQ(Launches("shell").size(), 1u);
}

TEST_F(FrameBars, TicketSupportNamesLanguageAndVersion) {
  ASSERT_TRUE(SetInstallation(
      "\"RedirectBase\"=sz:\"https://help.example/products/redirect.php?title=\"\n"));
  ASSERT_TRUE(Start());
  app_->OnTicketSupport();
  const std::vector<std::string> shell = Launches("shell");
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_NE(shell[0].find("https://help.example/products/redirect.php?title=ticket&product="),
            std::string::npos)
      << shell[0];
  EXPECT_NE(shell[0].find("&language=en_us&version="), std::string::npos) << shell[0];
}

TEST_F(FrameBars, SystemUtilities) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Reader_IsWow64());
  EXPECT_TRUE(Reader_IsAdmin());
  // The layer answers "administrator": 1, and with run-anyway the program
  // starts again with the parameters (recorded, not run).
  ui_->SetShellResult(plat::LaunchKind::kCreateProcess, 0);
  EXPECT_EQ(Reader_RunElevated(u"-register", 0), 1);
  EXPECT_TRUE(Launches("process").empty());
  EXPECT_EQ(Reader_RunElevated(u"-register", 1), 1);
  const std::vector<std::string> started = Launches("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_NE(started[0].find("-register"), std::string::npos) << started[0];

  static int registrations = 0;
  registrations = 0;
  Reader_SetDefaultReaderRegistration([] { ++registrations; });
  app_->OnSetDefaultReader();
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(Update(app_.get(), 2272).check, 0);
  CKL_WideString editor;
  EXPECT_FALSE(Reader_GetEditorSetupPath(&editor));
  EXPECT_TRUE(app_->GetPrinterName().IsEmpty());
}

}  // namespace
}  // namespace frame_bars_test

namespace frame_bars_test {
namespace {

TEST_F(FrameBars, PointerNearTheBottomShowsTheCentredPopupAndLeavingHidesIt) {
  const std::string pdf = WritePdf("p.pdf", pdfview_test::MakePdf(1));
  // A screen wide enough for the copy of the bar's elements.
  plat::ScreenInfo wide;
  wide.width = 1920;
  wide.height = 1080;
  wide.work_area = {0, 0, 1920, 1040};
  ui_->SetScreen(wide);
  ASSERT_TRUE(Start());
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  Command(33268);
  RECT client = {};
  ::GetClientRect(Frame()->m_hWnd, &client);
  POINT bottom{(client.left + client.right) / 2, client.bottom - 10};
  ::ClientToScreen(Frame()->m_hWnd, &bottom);
  // Above the zone nothing shows.
  Frame()->TrackStatusPopupPointer(bottom.x, bottom.y - 100);
  EXPECT_EQ(Frame()->GetStatusPopup(), nullptr);
  Frame()->TrackStatusPopupPointer(bottom.x, bottom.y);
  CAutoHideBar* popup = Frame()->GetStatusPopup();
  ASSERT_NE(popup, nullptr);
  const HWND window = reinterpret_cast<FwWnd*>(popup)->m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(window));
  RECT shown = {};
  ::GetWindowRect(window, &shown);
  POINT corner{client.left, client.top};
  POINT far_corner{client.right, client.bottom};
  ::ClientToScreen(Frame()->m_hWnd, &corner);
  ::ClientToScreen(Frame()->m_hWnd, &far_corner);
  // Centred, and above the bottom edge.
  EXPECT_LE(std::abs((shown.left - corner.x) - (far_corner.x - shown.right)), 1);
  EXPECT_LE(shown.bottom, far_corner.y);
  EXPECT_GT(shown.top, far_corner.y - 60 - (shown.bottom - shown.top));
  // The elements are the status bar's.
  EXPECT_NE(Frame()->FindStatusBarElement(kStatusZoomPane), nullptr);
  EXPECT_EQ(Frame()->FindStatusBarElement(kStatusZoomPane)->GetParentWnd() ==
                &Frame()->GetStatusBarWindow(),
            false);

  Frame()->TrackStatusPopupPointer(bottom.x, bottom.y - 200);
  ui_->Advance(100);
  ui_->Settle(2'000);
  EXPECT_FALSE(::IsWindowVisible(window));
}

TEST_F(FrameBars, InTheAutoHidePopupThePageBoxIsThePopupsAndTakesTypedPages) {
  const std::string pdf = WritePdf("ten.pdf", pdfview_test::MakePdf(10));
  plat::ScreenInfo wide;
  wide.width = 1920;
  wide.height = 1080;
  wide.work_area = {0, 0, 1920, 1040};
  ui_->SetScreen(wide);
  ASSERT_TRUE(Start());
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  auto* docked = FwDynamicDowncast<KitRibbonComboBox>(
      Frame()->GetStatusBarWindow().FindElement(kStatusPageNumberBox));
  ASSERT_NE(docked, nullptr);
  EXPECT_EQ(Frame()->GetPageComboBox(), docked->GetHwnd());

  Command(33268);
  RECT client = {};
  ::GetClientRect(Frame()->m_hWnd, &client);
  POINT bottom{(client.left + client.right) / 2, client.bottom - 10};
  ::ClientToScreen(Frame()->m_hWnd, &bottom);
  Frame()->TrackStatusPopupPointer(bottom.x, bottom.y);
  ASSERT_NE(Frame()->GetStatusPopup(), nullptr);
  ui_->Settle();
  auto* box =
      FwDynamicDowncast<KitRibbonComboBox>(Frame()->FindStatusBarElement(kStatusPageNumberBox));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box, docked);
  HWND field = box->GetEditHwnd();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Frame()->GetPageComboBox(), box->GetHwnd());
  EXPECT_TRUE(::IsWindowVisible(box->GetHwnd()));

  ui_->Click(field, POINT{5, 5});
  ASSERT_EQ(::GetFocus(), field);
  ::SendMessageW(field, EM_SETSEL, 0, -1);
  ui_->Type(u"6");
  ui_->Key(VK_RETURN);
  ui_->Settle();
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCurrentPageIndex(), 5);
  EXPECT_EQ(box->GetText(), u"6 / 10");
}

TEST_F(FrameBars, FirstFloatingShowsArePlacedBelowTheClientCornerOneUnderTheOther) {
  ASSERT_TRUE(Start());
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  KitDockManager* docks = Frame()->GetDockManager();
  ASSERT_NE(docks, nullptr);
  std::vector<HWND> frames;
  for (const char* name : {"View", "Edit"}) {
    CReader_Toolbar* toolbar = ui->FindToolbar(name, nullptr);
    ASSERT_NE(toolbar, nullptr) << name;
    KitToolbar* bar = toolbar->GetBarWnd();
    ASSERT_NE(bar, nullptr);
    bar->ShowControlBar(FALSE, FALSE, FALSE);
    const RECT far_away{900, 700, 1000, 740};
    KitMiniFrame* floating = docks->FloatBar(bar, far_away);
    ASSERT_NE(floating, nullptr);
    ::ShowWindow(floating->m_hWnd, SW_HIDE);
    frames.push_back(floating->m_hWnd);
  }
  RECT client = {};
  ::GetWindowRect(Frame()->m_hWndMDIClient, &client);
  Command(2280);
  RECT first = {};
  ::GetWindowRect(frames[0], &first);
  EXPECT_EQ(first.left, client.left + 5);
  EXPECT_EQ(first.top, client.top + 35);
  EXPECT_EQ(Update(Frame(), 2280).check, 1);
  Command(33246);
  RECT second = {};
  ::GetWindowRect(frames[1], &second);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(second.top, first.bottom + 5);
  EXPECT_EQ(Update(Frame(), 33250).enabled, TRUE);
  // Hidden and shown again, a toolbar keeps its place.
  Command(2280);
  EXPECT_EQ(Update(Frame(), 2280).check, 0);
  Command(2280);
  RECT again = {};
  ::GetWindowRect(frames[0], &again);
  EXPECT_EQ(again.top, first.top);
}

TEST_F(FrameBars, MinimiseGoesToTheTrayWithTheTrayMode) {
  ASSERT_TRUE(Start());
  Reader_GetPreferences().nMinMode = 1;
  ::SendMessageW(Frame()->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ui_->Settle();
  Reader_GetPreferences().nMinMode = 0;
  EXPECT_FALSE(Frame()->IsWindowVisible());
  EXPECT_EQ(Frame()->IsTrayIconAdded(), 1);
  EXPECT_EQ(Frame()->IsWindowShown(), 0);
  EXPECT_FALSE(Launches("tray").empty());
  // An ordinary minimise takes the icon away again.
  ::SendMessageW(Frame()->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ui_->Settle();
  EXPECT_EQ(Frame()->IsTrayIconAdded(), 0);
  EXPECT_TRUE(::IsIconic(Frame()->m_hWnd));
}

TEST_F(FrameBars, PrintSetupKeepsTheChosenPrinter) {
  plat::test::FakePrinters printers(*ui_);
  printers.Add("Office");
  printers.Add("Draft");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app_->GetPrinterName().IsEmpty());
  plat::test::PrintSetupAnswer cancelled;
  cancelled.cancel = true;
  plat::test::AnswerPrintSetup(*ui_, cancelled);
  ::SendMessageW(Frame()->m_hWnd, WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
  EXPECT_TRUE(app_->GetPrinterName().IsEmpty());
  plat::test::AnswerPrintSetup(*ui_, {u"Draft", u"", u"", 0});
  ::SendMessageW(Frame()->m_hWnd, WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
  EXPECT_EQ(Text(app_->GetPrinterName()), u"Draft");
}

namespace start_sizes {
// The widths a window was given, in order; its creation at no size left out.
std::vector<int> Widths(plat::test::UiSession& ui, HWND window) {
  std::vector<int> widths;
  for (const plat::test::TraceEntry& e : ui.Trace(window))
    if (e.message == WM_SIZE && e.kind != plat::DeliveryEvent::kPost && LOWORD(e.lParam) > 0)
      widths.push_back(LOWORD(e.lParam));
  return widths;
}
int ClientWidth(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client.right;
}
}  // namespace start_sizes

// The frame is shown maximised at a first start: its bars are laid out once,
// at that size, not first at its creation size; a document's frame lays its
// page window out once its tab has placed it. A stored placement (shown in
// its state as the frame is made) is laid out at its own size.
TEST_F(FrameBars, AStartLaysTheBarsAndTheDocumentFrameOutAtTheSizeTheyShow) {
  const struct {
    const char* name;
    const char* placement;  // the stored value, or none
    bool zoomed;
  } kCases[] = {
      {"first start", nullptr, true},
      {"stored maximised",
       "hex:2c,00,00,00,00,00,00,00,03,00,00,00,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,"
       "28,00,00,00,1e,00,00,00,48,03,00,00,a6,02,00,00",
       true},
      {"stored normal",
       "hex:2c,00,00,00,00,00,00,00,01,00,00,00,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,ff,"
       "28,00,00,00,1e,00,00,00,48,03,00,00,a6,02,00,00",
       false},
  };
  const std::string pdf = WritePdf("a.pdf", pdfview_test::MakePdf(1));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.placement) {
      ASSERT_TRUE(ui_->Settings().Load(
          plat::SettingsRoot::kCurrentUser,
          std::string("[Software\\Tanvik\\Pagory\\Windows]\n\"WindowPlacement\"=") + c.placement +
              "\n"));
    }
    ui_->ClearTrace();
    ASSERT_TRUE(Launch(pdf.c_str()));
    EXPECT_EQ(IsZoomed(Frame()->m_hWnd) != FALSE, c.zoomed);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(GetWindowPlacement(Frame()->m_hWnd, &placement));
    // The rectangle an un-maximise returns to.
    const RECT& normal = placement.rcNormalPosition;
    if (c.placement) {
      EXPECT_EQ(std::vector<LONG>({normal.left, normal.top, normal.right, normal.bottom}),
                std::vector<LONG>({40, 30, 840, 678}));
    }
    HWND status = Frame()->GetStatusBarWindow().m_hWnd;
    const std::vector<int> status_widths = start_sizes::Widths(*ui_, status);
    ASSERT_FALSE(status_widths.empty());
    EXPECT_EQ(status_widths.front(), start_sizes::ClientWidth(Frame()->m_hWnd));
    auto* child = FwDynamicDowncast<CPDFChildFrame>(Frame()->MDIGetActive());
    ASSERT_NE(child, nullptr);
    HWND pane = GetDlgItem(child->m_hWnd, FW_IDW_PANE_FIRST);
    ASSERT_TRUE(pane);
    const std::vector<int> pane_widths = start_sizes::Widths(*ui_, pane);
    ASSERT_FALSE(pane_widths.empty());
    EXPECT_EQ(pane_widths.front(), start_sizes::ClientWidth(child->m_hWnd));
    // A first start returns to the size the frame was made at.
    if (!c.placement) {
      const int made = start_sizes::Widths(*ui_, Frame()->m_hWnd).front();
      ShowWindow(Frame()->m_hWnd, SW_RESTORE);
      EXPECT_EQ(start_sizes::ClientWidth(Frame()->m_hWnd), made);
    }
    DestroyWindow(Frame()->m_hWnd);
    app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
}

}  // namespace
}  // namespace frame_bars_test
