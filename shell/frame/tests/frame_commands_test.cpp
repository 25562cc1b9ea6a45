// The main frame's application-wide commands on a started reader: the tab
// commands over one to four tabs with and without the bookshelf plug-in tab
// in front, Close from a key, the module commands' routing and update
// rules, the named commands offered to a command filter, and printing the
// current tab of a document that forbids printing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_window.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_tabprintjob.h"

namespace frame_commands_test {
namespace {

// The state an update pass gives a command.
class StateProbe : public FwCmdUI {
 public:
  explicit StateProbe(UINT id) { m_nID = id; }
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int value) override { check = value; }
  void SetText(const char16_t* value) override { text = value ? value : u""; }
  bool enabled = true;
  int check = -1;
  std::u16string text;
};

class FrameCommands : public pdfview_test::PDFViewFixture {
 protected:
  // The shell's system image lists (the full-search pane's folder icons)
  // live as long as the process: made before any session counts them.
  static void SetUpTestSuite() {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX);
  }
  void SetUp() override {
    PDFViewFixture::SetUp();
    Start();
    CReader_Preferences& preferences = Reader_GetPreferences();
    saved_prompts_[0] = preferences.bPromptClose;
    saved_prompts_[1] = preferences.bPromptCloseTabs;
    preferences.bPromptClose = 0;
    preferences.bPromptCloseTabs = 0;
  }
  void TearDown() override {
    CReader_Preferences& preferences = Reader_GetPreferences();
    preferences.bPromptClose = saved_prompts_[0];
    preferences.bPromptCloseTabs = saved_prompts_[1];
    PDFViewFixture::TearDown();
  }
  void CloseTabs() {
    ASSERT_EQ(Main()->CloseAllDocuments(1), 1);
    ui_->RunUntilIdle();
  }

  // A document tab (plug-in: the bookshelf's kind of tab).
  HWND AddTab(bool plugin) {
    KitMDIChildWnd* child = plugin ? new CReader_PluginChildFrame : new KitMDIChildWnd;
    RECT rect{0, 0, 300, 200};
    const char16_t* title = plugin ? u"Bookshelf" : u"doc.pdf";
    EXPECT_TRUE(child->CreateChild(nullptr, reinterpret_cast<LPCWSTR>(title),
                                   WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rect, Main(),
                                   nullptr));
    ui_->RunUntilIdle();
    return child->m_hWnd;
  }
  std::vector<HWND> MakeTabs(bool plugin_first, int count) {
    std::vector<HWND> tabs;
    for (int i = 0; i < count; ++i) tabs.push_back(AddTab(plugin_first && i == 0));
    return tabs;
  }
  void Activate(HWND tab) {
    SendMessageW(Main()->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(tab), 0);
    ui_->RunUntilIdle();
  }
  bool Enabled(UINT id) {
    StateProbe probe(id);
    probe.DoUpdate(Main(), TRUE);
    return probe.enabled;
  }
  // The indices (in the original order) of the tabs still open.
  static std::vector<int> Left(const std::vector<HWND>& tabs) {
    std::vector<int> out;
    for (size_t i = 0; i < tabs.size(); ++i)
      if (IsWindow(tabs[i])) out.push_back(static_cast<int>(i));
    return out;
  }
  void Command(UINT id, WORD code = 0) {
    SendMessageW(Main()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0);
    ui_->RunUntilIdle();
  }
  // A module's menu item in the Tools menu, enabled and checked by the
  // flags; its id.
  UINT AddModuleItem(int* enabled, int* executed) {
    CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
    CReader_CommandDesc desc;
    desc.name = CKL_ByteString("Test.Module.Item");
    desc.caption = CKL_WideString(u"&Module Item");
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    item->SetClientData(enabled, nullptr);
    item->SetComputeEnabledProc([](void* data) { return *static_cast<int*>(data); });
    item->SetComputeMarkedProc([](void* data) { return *static_cast<int*>(data); });
    executed_ = executed;
    item->SetExecuteProc([](void*) {
      ++*executed_;
      return 1;
    });
    CReader_Menu* tools = Main()->GetMenuBar()->GetSubMenuByName(CKL_ByteString("Tools"), false);
    EXPECT_NE(tools, nullptr);
    if (tools) {
      EXPECT_TRUE(tools->AddItem(item, -1, 1));
    }
    return static_cast<UINT>(item->GetCommandId());
  }
  static inline int* executed_ = nullptr;
  int32_t saved_prompts_[2] = {};
};

TEST_F(FrameCommands, TheTabCommandsEnableByTabCountActiveTabAndTheBookshelf) {
  for (bool plugin : {true, false}) {
    for (int count = 1; count <= 4; ++count) {
      for (int active = 0; active < count; ++active) {
        SCOPED_TRACE(::testing::Message()
                     << "plugin " << plugin << ", " << count << " tabs, active " << active);
        std::vector<HWND> tabs = MakeTabs(plugin, count);
        Activate(tabs[active]);
        const bool kept = plugin && active == 0;
        EXPECT_EQ(Enabled(2372), !kept);
        EXPECT_EQ(Enabled(2374), plugin ? count > 2 || (count == 2 && active == 0) : count >= 2);
        EXPECT_EQ(Enabled(2376), active >= (plugin ? 2 : 1));
        EXPECT_EQ(Enabled(2377), active < count - 1);
        EXPECT_TRUE(Enabled(2373));
        EXPECT_EQ(Main()->IsFirstTabActive(), kept);
        CloseTabs();
      }
    }
  }
}

TEST_F(FrameCommands, EachTabCommandClosesTheTabsItNamesAndKeepsTheBookshelf) {
  struct Case {
    bool plugin;
    int count;
    int active;
    UINT command;
    WORD code;
    std::vector<int> left;
  };
  const Case cases[] = {
      {true, 3, 2, 2376, 0, {0, 2}},           // Close Left stops at tab 1
      {false, 3, 2, 2376, 0, {2}},             // ... and closes tab 0 of documents
      {true, 2, 0, 2374, 0, {0}},              // Close Others on the bookshelf
      {true, 4, 2, 2374, 0, {0, 2}},           // the bookshelf stays
      {false, 4, 2, 2374, 0, {2}},             // a document tab 0 goes
      {true, 4, 1, 2377, 0, {0, 1}},           // Close Right
      {false, 4, 0, 2377, 0, {0}},             //
      {true, 2, 0, 2372, 0, {0, 1}},           // Close Tab never closes the bookshelf
      {false, 2, 0, 2372, 0, {1}},             // ... but any document
      {true, 3, 1, 2373, 0, {0}},              // Close All keeps the bookshelf
      {false, 3, 1, 2373, 0, {}},              // ... and closes every document
      {true, 2, 0, ID_FILE_CLOSE, 0, {0, 1}},  // Close from a key is swallowed
      {true, 2, 0, ID_FILE_CLOSE, 1, {1}},     // ... but not from a control
      {false, 2, 0, ID_FILE_CLOSE, 0, {1}},    // a document in tab 0 closes
      {true, 2, 1, ID_FILE_CLOSE, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "plugin " << c.plugin << ", " << c.count
                                      << " tabs, active " << c.active << ", command " << c.command);
    std::vector<HWND> tabs = MakeTabs(c.plugin, c.count);
    Activate(tabs[c.active]);
    Command(c.command, c.code);
    EXPECT_EQ(Left(tabs), c.left);
    CloseTabs();
  }
}

TEST_F(FrameCommands, AModuleCommandRunsAndUpdatesExceptOnTheBookshelf) {
  int enabled = 1;
  int executed = 0;
  const UINT id = AddModuleItem(&enabled, &executed);
  ASSERT_GE(id, kFirstDynamicCommand);
  ASSERT_LE(id, kLastDynamicCommand);

  std::vector<HWND> tabs = MakeTabs(true, 2);
  Activate(tabs[1]);
  StateProbe on(id);
  on.DoUpdate(Main(), TRUE);
  EXPECT_TRUE(on.enabled);
  EXPECT_EQ(on.check, 1);
  enabled = 0;
  StateProbe off(id);
  off.DoUpdate(Main(), TRUE);
  EXPECT_FALSE(off.enabled);
  EXPECT_EQ(off.check, 0);
  enabled = 1;

  Command(id);
  EXPECT_EQ(executed, 1);

  // On the bookshelf the command is off whatever the module says.
  Activate(tabs[0]);
  EXPECT_FALSE(Enabled(id));
  CloseTabs();

  // A document in tab 0 is no bookshelf.
  tabs = MakeTabs(false, 2);
  Activate(tabs[0]);
  EXPECT_TRUE(Enabled(id));
}

class TakeByName : public CReader_CommandFilter {
 public:
  int32_t Filter(CKL_ByteString name, int32_t id, int32_t code, void* extra) override {
    seen.push_back(std::string(static_cast<const char*>(name)) + " " + std::to_string(id) + " " +
                   std::to_string(code) + (extra ? " with state" : ""));
    return name == "Test.Module.Item" ? 1 : 0;
  }
  std::vector<std::string> seen;
};

TEST_F(FrameCommands, ANamedCommandGoesToTheCommandFilterFirstUnlessTheGuardIsSet) {
  int enabled = 1;
  int executed = 0;
  const UINT id = AddModuleItem(&enabled, &executed);
  TakeByName filter;
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  ui->AddCommandFilter(&filter);

  // Taken by name before the frame's own routing runs it.
  EXPECT_TRUE(Main()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(executed, 0);
  ASSERT_FALSE(filter.seen.empty());
  EXPECT_EQ(filter.seen.back(), "Test.Module.Item " + std::to_string(id) + " 0");

  // While the full-screen switch rebuilds the bars nothing is offered.
  filter.seen.clear();
  Main()->SetCommandGuard(1);
  Main()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(filter.seen.empty());
  Main()->SetCommandGuard(0);
  ui->RemoveCommandFilter(&filter);
}

// Disables every command it is asked the state of, through the state object.
class DisableAll : public CReader_CommandFilter {
 public:
  int32_t Filter(CKL_ByteString name, int32_t, int32_t code, void* extra) override {
    if (code != CN_UPDATE_COMMAND_UI || !extra) return 0;
    seen.push_back(static_cast<const char*>(name));
    static_cast<FwCmdUI*>(extra)->Enable(FALSE);
    return 1;
  }
  std::vector<std::string> seen;
};

TEST_F(FrameCommands, AStateRequestHandsTheFilterTheCommandsStateObject) {
  const UINT first_page = 2213;
  DisableAll filter;
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  ui->AddCommandFilter(&filter);
  EXPECT_FALSE(Enabled(first_page));
  EXPECT_EQ(filter.seen, (std::vector<std::string>{"FirstPage"}));
  ui->RemoveCommandFilter(&filter);
}

TEST_F(FrameCommands, PrintingTheCurrentTabNeedsADocumentThatAllowsIt) {
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is missing";
  const std::string open = Write("open.pdf", pdfview_test::MakePdf(1));
  const std::string locked = (dir_ / "locked.pdf").string();
  ASSERT_EQ(
      std::system(
          ("qpdf --encrypt '' owner 256 --print=none -- '" + open + "' '" + locked + "'").c_str()),
      0);
  ASSERT_NE(Open(open), nullptr);
  EXPECT_TRUE(Enabled(2378));
  ASSERT_NE(Open(locked), nullptr);
  EXPECT_FALSE(Enabled(2378));
  // Two document tabs: printing all is offered; a bookshelf tab forbids it.
  EXPECT_TRUE(Enabled(33252));
}

class NamedPanel : public CReader_TaskPageProvider {
 public:
  explicit NamedPanel(const char* name) : name_(name) {}
  CKL_ByteString GetName() override { return name_; }

 private:
  CKL_ByteString name_;
};

TEST_F(FrameCommands, TaskPanePagesShowHideAndCheckTheirItems) {
  static NamedPanel search("Search"), layers("Layers");
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  ASSERT_NE(ui->RegisterPanel(&search), 0);
  ASSERT_NE(ui->RegisterPanel(&layers), 0);
  const UINT first = static_cast<UINT>(ui->FindPanelIdByName("Search"));
  const UINT second = static_cast<UINT>(ui->FindPanelIdByName("Layers"));
  ASSERT_GE(first, 45701u);
  ASSERT_LE(second, 45900u);
  const auto text = [this] {
    StateProbe probe(33270);
    probe.DoUpdate(Main(), TRUE);
    return probe.text;
  };
  const auto checked = [this](UINT id) {
    StateProbe probe(id);
    probe.DoUpdate(Main(), TRUE);
    return probe.check == 1;
  };
  EXPECT_EQ(text(), u"Show Task &Pane");
  Command(33270);  // the first showing takes the first page registered
  EXPECT_EQ(text(), u"Hide Task &Pane");
  EXPECT_TRUE(checked(static_cast<UINT>(ui->GetPanelIdAt(0))));
  Command(first);
  EXPECT_TRUE(checked(first));
  Command(second);
  EXPECT_FALSE(checked(first));
  EXPECT_TRUE(checked(second));
  Command(second);  // the page shown: the pane hides
  EXPECT_FALSE(checked(second));
  EXPECT_EQ(text(), u"Show Task &Pane");
  EXPECT_EQ(ui->ShowPanelPage("Layers", 1), 0);
  EXPECT_EQ(ui->ShowPanelPage("Layers", 0), 1);
}

// A print job that records what it was asked and, while it prints, the
// progress window's text.
struct JobRecord {
  std::vector<std::u16string> progress;
  std::vector<Reader_TabPrintOptions> options;
  plat::test::UiSession* ui = nullptr;
};
JobRecord* g_jobs = nullptr;

class RecordingJob final : public IReader_TabPrintJob {
 public:
  void SetPrintRange(int kind) override { EXPECT_EQ(kind, 0); }
  void SetOptions(const Reader_TabPrintOptions& options) override {
    g_jobs->options.push_back(options);
  }
  void Print() override {
    for (const plat::test::WindowNode& node : g_jobs->ui->Tree())
      if (node.text.find(u"/2)") != std::u16string::npos) g_jobs->progress.push_back(node.text);
  }
  void Release() override { delete this; }
};

IReader_TabPrintJob* MakeRecordingJob(CPDFView*, int mode, const CKL_WideString& printer) {
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(printer.IsEmpty());
  return new RecordingJob;
}

TEST_F(FrameCommands, PrintingAllTabsAsksOnceAndSkipsTheTabThatForbidsPrinting) {
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is missing";
  const std::string a = Write("a.pdf", pdfview_test::MakePdf(1));
  const std::string b = Write("b.pdf", pdfview_test::MakePdf(2));
  const std::string open = Write("open.pdf", pdfview_test::MakePdf(1));
  const std::string locked = (dir_ / "c.pdf").string();
  ASSERT_EQ(
      std::system(
          ("qpdf --encrypt '' owner 256 --print=none -- '" + open + "' '" + locked + "'").c_str()),
      0);
  ASSERT_NE(Open(a), nullptr);
  ASSERT_NE(Open(locked), nullptr);
  ASSERT_NE(Open(b), nullptr);
  CReader_SettingsStore* store = Reader_GetApp()->GetSettingsStore();
  store->WriteString(u"printer", u"Collate", u"0 copies");
  store->WriteString(u"printer", u"LayoutScale", u"0.5");
  store->WriteString(u"printer", u"HorzFacingCount", u"2");
  store->WriteString(u"printer", u"VertFacingCount", u"3");

  JobRecord jobs;
  jobs.ui = ui_.get();
  g_jobs = &jobs;
  Reader_SetTabPrintJobFactory(&MakeRecordingJob);

  // No: nothing else happens.
  int asked = 0;
  ui_->OnModal({.class_name = u"#32770", .caption = u"Batch Printing"},
               [&asked](plat::test::UiSession& s, HWND w) {
                 ++asked;
                 plat::test::PressButton(IDNO)(s, w);
               });
  Command(33252);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(jobs.options.empty());

  // Yes with the box cleared: the saved options, one job per printable
  // tab, then the count of the tab left out.
  // The box's check box has command id 0.
  ui_->OnModal({.class_name = u"#32770", .caption = u"Batch Printing"},
               plat::test::Steps(
                   {plat::test::CheckButton(0, BST_UNCHECKED), plat::test::PressButton(IDYES)}));
  std::u16string told;
  ui_->OnModal({.class_name = u"#32770"}, [&told](plat::test::UiSession& s, HWND w) {
    for (const plat::test::WindowNode& node : s.Tree())
      if (node.text.find(u"There is(are)") != std::u16string::npos) told = node.text;
    plat::test::PressButton(IDOK)(s, w);
  });
  Command(33252);
  EXPECT_EQ(jobs.progress, (std::vector<std::u16string>{u"a.pdf(1/2)", u"b.pdf(2/2)"}));
  ASSERT_EQ(jobs.options.size(), 2u);
  EXPECT_EQ(jobs.options[0].collate, 0);
  EXPECT_FLOAT_EQ(jobs.options[0].layout_scale, 0.5f);
  EXPECT_EQ(jobs.options[0].auto_center, 1);
  EXPECT_EQ(jobs.options[0].pages_across, 2);
  EXPECT_EQ(jobs.options[0].pages_down, 3);
  EXPECT_NE(told.find(u"There is(are)  1 document(s)"), std::u16string::npos);

  Reader_SetTabPrintJobFactory(nullptr);
  g_jobs = nullptr;
}

}  // namespace
}  // namespace frame_commands_test
