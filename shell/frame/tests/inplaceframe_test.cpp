// The in-place frame inside a container frame the test makes, over a
// document opened in the main frame: the main frame's bars lent to the
// container and given back, the command table's update rules, the keys,
// the menus, the bottom-edge status popup and read mode.
#include "shell/frame/cpdfinplaceframe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_framewindows.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "platform/com/oleauto_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/frame/cmainframe.h"

namespace inplaceframe_test {
namespace {

struct RecordedState : FwCmdUI {
  explicit RecordedState(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int value) override { check = value; }
  void SetText(const char16_t* value) override { text = value; }
  BOOL enabled = -1;
  int check = -1;
  std::u16string text;
};

// The application events the frame sends.
struct EventLog : CReader_AppEventHandler {
  void OnInPlaceActivated() override { events.push_back(12); }
  void OnEnterReadMode() override { events.push_back(13); }
  void OnExitReadMode() override { events.push_back(14); }
  std::vector<int> events;
};

// The document events of the frame's window: 21 made, 22 closing.
struct FrameEvents : CReader_DocEventHandler {
  void OnFrameCreated(intptr_t document, void* frame) override {
    events.push_back({21, document, reinterpret_cast<HWND>(frame)});
  }
  void OnFrameDestroyed(IReader_Document* document, HWND frame) override {
    events.push_back({22, reinterpret_cast<intptr_t>(document), frame});
  }
  struct Event {
    int id;
    intptr_t document;
    HWND frame;
  };
  std::vector<Event> events;
};

// Every window below root as "kind:id < parent kind:id" (kinds by run-time
// class), so that a splitter made anew for a pane given back counts as
// the one before.
std::multiset<std::string> Tree(HWND root) {
  auto label = [](HWND w) {
    FwWnd* wnd = FwWnd::FromHandlePermanent(w);
    return std::string(wnd ? wnd->GetRuntimeClass()->class_name : "-") + ":" +
           std::to_string(::GetDlgCtrlID(w));
  };
  std::multiset<std::string> tree;
  std::vector<HWND> todo{root};
  while (!todo.empty()) {
    HWND at = todo.back();
    todo.pop_back();
    for (HWND child = ::GetWindow(at, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      tree.insert(label(child) + " < " + label(at));
      todo.push_back(child);
    }
  }
  return tree;
}

// Wide enough for the status bar's elements in the popup.
constexpr RECT kContainerRect{20, 20, 1620, 900};

class InPlaceFrame : public pdfview_test::PDFViewFixture {
 protected:
  void SetUp() override {
    saved_auto_hide_ = Reader_GetPreferences().bAutoHideStauts;
    PDFViewFixture::SetUp();
    Start();
  }
  void TearDown() override {
    Deactivate();
    Reader_GetPreferences().bAutoHideStauts = saved_auto_hide_;
    // The frame marks the whole run embedded; the next test is a plain run.
    Reader_GetRuntimeState().bInPlace = 0;
    PDFViewFixture::TearDown();
  }

  // The container frame and the in-place frame in it with a view of the
  // document; OnCreateControlBars answered.
  BOOL Activate(CPDFDoc* doc) {
    frame_ = new CPDFInPlaceFrame;
    container_ = std::make_unique<KitOleCntrFrameWnd>(frame_);
    if (!container_->Create(nullptr, u"Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kContainerRect,
                            nullptr))
      return FALSE;
    RECT client{};
    ::GetClientRect(container_->m_hWnd, &client);
    if (!frame_->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client, container_.get()))
      return FALSE;
    // The container's layout gives the in-place frame what its bars leave.
    ::SetWindowLongPtrW(frame_->m_hWnd, GWLP_ID, 0xE900);
    FwCreateContext context;
    context.new_view_class = &CPDFView::kClass;
    context.current_doc = doc;
    context.current_frame = frame_;
    in_place_view_ = FwDynamicDowncast<CPDFView>(frame_->CreateView(&context, 0xE900));
    if (!in_place_view_) return FALSE;
    frame_->SetActiveView(in_place_view_);
    in_place_view_->OnInitialUpdate();
    ui_->Settle();
    const BOOL answer = frame_->OnCreateControlBars(container_.get(), container_.get());
    ui_->Settle();
    return answer;
  }
  void Deactivate() {
    if (frame_ && frame_->m_hWnd) frame_->DestroyWindow();
    frame_ = nullptr;
    in_place_view_ = nullptr;
    if (container_ && container_->m_hWnd) container_->DestroyWindow();
    container_.reset();
    ui_->Settle();
  }
  CPDFDoc* OpenDoc(int pages = 2) {
    CPDFView* view = Open(Write("embedded.pdf", pdfview_test::MakePdf(pages)));
    return view ? FwDynamicDowncast<CPDFDoc>(view->GetDocument()) : nullptr;
  }
  RecordedState Update(UINT id) {
    RecordedState state(id);
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state;
  }
  std::vector<KitToolbar*> Toolbars() {
    std::vector<KitToolbar*> bars;
    CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
    for (int32_t i = 0; i < ui->GetToolbarCount(); ++i)
      if (CReader_Toolbar* t = ui->GetToolbar(i))
        if (KitToolbar* bar = t->GetHost() ? t->GetHost()->GetWindow() : nullptr)
          if (bar->m_hWnd) bars.push_back(bar);
    return bars;
  }

  CPDFInPlaceFrame* frame_ = nullptr;  // deletes itself with its window
  std::unique_ptr<KitOleCntrFrameWnd> container_;
  CPDFView* in_place_view_ = nullptr;
  int32_t saved_auto_hide_ = 0;
};

// A side panel the main frame can lend: the task pane's kind with a window.
class SidePanel : public CTaskPane {
 public:
  BOOL Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper, UINT id, DWORD style,
              DWORD tabbed_style, DWORD bar_style) override {
    return KitDockingPane::Create(caption, parent, default_size, gripper, id, style, tabbed_style,
                                  bar_style);
  }
};

std::u16string Loaded(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return std::u16string(static_cast<const char16_t*>(text));
}

TEST_F(InPlaceFrame, LendsTheMainFramesBarsToTheContainerAndGivesThemBack) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  auto* panel = new SidePanel;
  ASSERT_TRUE(panel->Create(u"Side", Main(), SIZE{200, 300}, TRUE, 3001, kKitPaneDefaultStyle,
                            kKitPaneDefaultTabbedStyle, kKitBarAllStyles));
  panel->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(panel->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_EQ(Main()->FindTaskPane(), panel);
  ui_->Settle();
  EventLog log;
  Reader_GetApp()->RegisterAppEventHandler(&log);
  FrameEvents frame_events;
  Reader_GetApp()->RegisterDocEventHandler(&frame_events);
  Main()->SetBrowserHostWindow(Main()->m_hWnd);
  const std::multiset<std::string> before = Tree(Main()->m_hWnd);
  const std::u16string section = KitWorkspace::GetInstance()->GetRegistryBase();

  ASSERT_TRUE(Activate(doc));
  EXPECT_TRUE(Reader_GetRuntimeState().bInPlace);
  EXPECT_EQ(Main()->GetInPlaceFrameWindow(), frame_->m_hWnd);
  EXPECT_EQ(Main()->GetBrowserHostWindow(), nullptr);
  EXPECT_EQ(Reader_GetActiveView(), in_place_view_);
  EXPECT_EQ(Reader_GetActiveInPlaceFrame(), frame_);
  EXPECT_EQ(frame_->GetContainerFrame(), container_.get());
  EXPECT_EQ(KitWorkspace::GetInstance()->GetRegistryBase(), u"EmbeddingWindows");
  EXPECT_EQ(log.events, std::vector<int>{12});
  // The view told the application it lives in the in-place frame.
  const intptr_t model = reinterpret_cast<intptr_t>(doc->GetReaderDocument());
  ASSERT_EQ(frame_events.events.size(), 1u);
  EXPECT_EQ(frame_events.events[0].id, 21);
  EXPECT_EQ(frame_events.events[0].document, model);
  EXPECT_EQ(frame_events.events[0].frame, frame_->m_hWnd);
  const HWND in_place_window = frame_->m_hWnd;
  EXPECT_TRUE(frame_->BuildSharedMenu());
  // The status bar, the side panel and the docked toolbars live in the
  // container now.
  EXPECT_EQ(::GetParent(Main()->GetStatusBarWindow().m_hWnd), container_->m_hWnd);
  ASSERT_EQ(frame_->GetSidePanel(), panel);
  EXPECT_TRUE(::IsChild(container_->m_hWnd, panel->m_hWnd));
  EXPECT_TRUE(panel->IsWindowVisible());
  RECT side{};
  panel->GetWindowRect(&side);
  EXPECT_EQ(side.right - side.left, kInPlaceSidePanelWidth);
  RECT container_rect{};
  container_->GetWindowRect(&container_rect);
  EXPECT_GT(side.left, (container_rect.left + container_rect.right) / 2);  // on the right
  // Favorite floats over the container; the others are docked in it.
  for (KitToolbar* bar : Toolbars()) {
    const HWND parent = ::GetParent(bar->m_hWnd);
    auto* floating = dynamic_cast<KitMiniFrame*>(FwWnd::FromHandlePermanent(parent));
    EXPECT_TRUE(parent == container_->m_hWnd ||
                (floating && floating->GetDockSiteFrame() == container_.get()));
  }
  // The read-mode button on the container's top dock bar.
  CReadModeButton& button = frame_->GetReadModeButton();
  ASSERT_NE(button.m_hWnd, nullptr);
  EXPECT_EQ(::GetParent(button.m_hWnd), container_->GetDockBar(kKitDockBarTop)->m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(button.m_hWnd), static_cast<int>(kReadModeCommand));
  EXPECT_TRUE(button.IsWindowVisible());
  EXPECT_EQ(button.GetTooltip(), Loaded(kReadModeTooltipString));
  EXPECT_EQ(button.GetTooltip(), u"View file in Read Mode");
  // Nothing of the main frame's tree stays where it was while lent.
  EXPECT_NE(Tree(Main()->m_hWnd), before);

  Reader_SetCurrentTool(nullptr, 0);
  Deactivate();
  EXPECT_EQ(Tree(Main()->m_hWnd), before);
  ASSERT_EQ(frame_events.events.size(), 2u);
  EXPECT_EQ(frame_events.events[1].id, 22);
  EXPECT_EQ(frame_events.events[1].document, model);
  EXPECT_EQ(frame_events.events[1].frame, in_place_window);
  Reader_GetApp()->UnregisterDocEventHandler(&frame_events);
  EXPECT_EQ(Main()->GetInPlaceFrameWindow(), nullptr);
  EXPECT_EQ(Reader_GetCurrentToolPointer(), Reader_GetApp()->GetHandTool());
  EXPECT_EQ(KitWorkspace::GetInstance()->GetRegistryBase(), section);
  // The embedded rules stay for the run.
  EXPECT_TRUE(Reader_GetRuntimeState().bInPlace);
  Reader_GetApp()->UnregisterAppEventHandler(&log);
}

// A navigation pane lent to the container gets its view when it is first
// shown there, and the view goes back with the pane.
TEST_F(InPlaceFrame, ALentPaneShownForTheFirstTimeGetsItsView) {
  CPDFDoc* doc = OpenDoc(3);
  ASSERT_NE(doc, nullptr);
  CReader_NavPanel* panel = Reader_GetApp()->FindToolByName("ShowHideThumbnails");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Activate(doc));
  CReader_DockLayout* layout = frame_->GetDockLayout();
  ASSERT_NE(layout, nullptr);
  auto* pane = dynamic_cast<CKL_DockingControlBar*>(layout->FindBar("ShowHideThumbnails"));
  ASSERT_NE(pane, nullptr);
  CPDF_Document* core = doc->GetPDFDocument();
  EXPECT_EQ(pane->GetPanelInfo()->panelWindow, nullptr);
  ASSERT_TRUE(layout->ShowBar("ShowHideThumbnails", true));
  ui_->Settle();
  const HWND window = pane->GetPanelInfo()->panelWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetParent(window), pane->m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(window));
  CReader_NavPanelView* view = panel->FindPanelView(core, pane->m_hWnd);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetWindow(), window);
  Deactivate();
  EXPECT_EQ(panel->FindPanelView(core, pane->m_hWnd), view);
}

TEST_F(InPlaceFrame, ASecondActivationReusesTheSavedLayoutUnlessTheToolbarCountChanged) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  EXPECT_TRUE(frame_->DockedToolbarsAnew());  // nothing saved yet
  Deactivate();
  ASSERT_TRUE(Activate(doc));
  EXPECT_FALSE(frame_->DockedToolbarsAnew());
  Deactivate();
  // A module added a toolbar since: the saved layout no longer fits.
  ASSERT_NE(Reader_GetApp()->GetUIManager()->FindToolbar(CKL_ByteString("Added"), Main()), nullptr);
  ASSERT_TRUE(Activate(doc));
  EXPECT_TRUE(frame_->DockedToolbarsAnew());
  // Favorite floats over the container; the others are docked in it.
  for (KitToolbar* bar : Toolbars()) {
    const HWND parent = ::GetParent(bar->m_hWnd);
    auto* floating = dynamic_cast<KitMiniFrame*>(FwWnd::FromHandlePermanent(parent));
    EXPECT_TRUE(parent == container_->m_hWnd ||
                (floating && floating->GetDockSiteFrame() == container_.get()));
  }
}

TEST_F(InPlaceFrame, ADocumentWithoutItsObjectModelActivatesNothing) {
  CPDFDoc bare;
  bare.m_bAutoDelete = FALSE;
  EXPECT_FALSE(Activate(&bare));
  EXPECT_EQ(Main()->GetInPlaceFrameWindow(), nullptr);
  EXPECT_EQ(::GetParent(Main()->GetStatusBarWindow().m_hWnd), Main()->m_hWnd);
  Deactivate();
}

TEST_F(InPlaceFrame, TheCommandTablesUpdateRules) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  // 2288's text follows whether toolbars are shown, with the key after a tab.
  bool any_shown = false;
  for (KitToolbar* bar : Toolbars()) any_shown = any_shown || bar->IsWindowVisible();
  ASSERT_TRUE(any_shown);
  EXPECT_EQ(Update(2288).text, u"&Hide Toolbars\tF8");
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 2288, 0);
  for (KitToolbar* bar : Toolbars()) EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_EQ(Update(2288).text, Loaded(2111) + u"\tF8");
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 2288, 0);
  EXPECT_EQ(Update(2288).text, u"&Hide Toolbars\tF8");

  // 33268 is checked with auto-hide on, outside read mode, unless the user
  // hid the status bar; 33269 while hidden or in read mode.
  Reader_GetPreferences().bAutoHideStauts = 0;
  EXPECT_EQ(Update(33268).check, 0);
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33268, 0);
  EXPECT_EQ(Reader_GetPreferences().bAutoHideStauts, 1);
  EXPECT_FALSE(Main()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(Update(33268).check, 1);
  EXPECT_EQ(Update(33269).check, 0);
  frame_->EnterReadMode();
  EXPECT_EQ(Update(33268).check, 0);
  EXPECT_EQ(Update(33269).check, 1);
  frame_->LeaveReadMode();
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33269, 0);
  EXPECT_EQ(Update(33268).check, 0);
  EXPECT_EQ(Update(33269).check, 1);
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33262, 0);
  EXPECT_EQ(Reader_GetPreferences().bAutoHideStauts, 0);
  EXPECT_TRUE(Main()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(Update(33262).check, 1);
  EXPECT_EQ(Update(33269).check, 0);

  // Always enabled, and the toolbar list without a toolbar of the id.
  EXPECT_EQ(Update(2283).enabled, TRUE);
  // (The view answers the toolbar list first; the frame's own rule stands
  // behind it.)
  EXPECT_EQ(Update(45400).check, 0);
  RecordedState none(45400);
  frame_->OnUpdateToolbarRange(&none);
  EXPECT_EQ(none.enabled, FALSE);
  EXPECT_EQ(none.check, 0);
  // The module range is off while the text view shows a document (an id
  // no item or override answers for first).
  const int32_t mode = CPDFView::GetViewMode();
  CPDFView::SetViewMode(1);
  const RecordedState module = Update(static_cast<UINT>(Reader_FindFreeCommandId()));
  EXPECT_EQ(module.enabled, FALSE);
  EXPECT_EQ(module.check, 0);
  CPDFView::SetViewMode(mode);
  // The preferences are off in full screen only.
  EXPECT_NE(Update(2275).enabled, FALSE);
  Reader_GetRuntimeState().bFullScreen = 1;
  EXPECT_EQ(Update(2275).enabled, FALSE);
  Reader_GetRuntimeState().bFullScreen = 0;
}

// A key message to the frame with Ctrl held (through the input path, so
// that the key state follows it).
class HeldControl {
 public:
  explicit HeldControl(plat::test::UiSession& ui) : ui_(ui) {
    ui_.InjectKey(VK_CONTROL, true);
    ui_.RunUntilIdle();
  }
  ~HeldControl() {
    ui_.InjectKey(VK_CONTROL, false);
    ui_.RunUntilIdle();
  }
  HeldControl(const HeldControl&) = delete;
  HeldControl& operator=(const HeldControl&) = delete;

 private:
  plat::test::UiSession& ui_;
};

// The command the frame posted to itself, or 0.
UINT PostedCommand(HWND frame) {
  MSG msg{};
  UINT command = 0;
  while (::PeekMessageW(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    command = LOWORD(msg.wParam);
  return command;
}

TEST_F(InPlaceFrame, KeysGoThroughTheMainFramesTable) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  CReader_AccelTable& table = Main()->GetAccelManager()->Current();
  const uint16_t zoom_out =
      table.FindCommand(CReader_AccelEntry{kAccelVirtualKey | kAccelControl, VK_SUBTRACT});
  ASSERT_NE(zoom_out, 0);
  ASSERT_EQ(table.FindCommand(CReader_AccelEntry{kAccelVirtualKey | kAccelControl, 189}), 0);
  const uint16_t copy =
      table.FindCommand(CReader_AccelEntry{kAccelVirtualKey | kAccelControl, 'C'});
  ASSERT_EQ(copy, 57634);
  PostedCommand(frame_->m_hWnd);
  {
    HeldControl ctrl(*ui_);
    // The main keyboard's minus runs the keypad minus's command.
    MSG minus{in_place_view_->GetPageWindowHandle(), WM_KEYDOWN, 189, 0, 0, {}};
    EXPECT_TRUE(frame_->PreTranslateMessage(&minus));
    EXPECT_EQ(PostedCommand(frame_->m_hWnd), zoom_out);
    // Copy for the page window, not for a toolbar's edit field; the frame
    // posts it only while it is enabled (something is selected).
    MSG for_page{in_place_view_->GetPageWindowHandle(), WM_KEYDOWN, 'C', 0, 0, {}};
    EXPECT_TRUE(frame_->PreTranslateMessage(&for_page));
    EXPECT_EQ(PostedCommand(frame_->m_hWnd), FwIsCommandEnabled(frame_, copy) ? copy : 0u);
    FwWnd field;
    ASSERT_TRUE(field.Create(u"Edit", u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 20},
                             Toolbars().front(), 77));
    MSG for_field{field.m_hWnd, WM_KEYDOWN, 'C', 0, 0, {}};
    frame_->PreTranslateMessage(&for_field);
    EXPECT_EQ(PostedCommand(frame_->m_hWnd), 0u);
    field.DestroyWindow();
  }
  // Esc in read mode leaves it.
  frame_->EnterReadMode();
  MSG escape{frame_->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(frame_->PreTranslateMessage(&escape));
  EXPECT_FALSE(frame_->IsReadMode());
}

TEST_F(InPlaceFrame, HostCommand52SwitchesTheToolbarHostStateWhileActiveInPlace) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  auto* panel = new SidePanel;
  ASSERT_TRUE(panel->Create(u"Side", Main(), SIZE{200, 300}, TRUE, 3001, kKitPaneDefaultStyle,
                            kKitPaneDefaultTabbedStyle, kKitBarAllStyles));
  panel->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(panel->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_TRUE(Activate(doc));
  VARIANT flag{};
  flag.vt = VT_I4;
  flag.lVal = 1;
  EXPECT_EQ(doc->OnExecOleCmd(nullptr, CPDFDoc::kHostCmdToolbarHost, 0, &flag, nullptr), E_NOTIMPL);
  EXPECT_TRUE(in_place_view_->IsToolbarHostOn());
  EXPECT_TRUE(panel->IsWindowVisible());
  flag.lVal = 0;
  EXPECT_EQ(doc->OnExecOleCmd(nullptr, CPDFDoc::kHostCmdToolbarHost, 0, &flag, nullptr), E_NOTIMPL);
  EXPECT_FALSE(in_place_view_->IsToolbarHostOn());
  EXPECT_FALSE(panel->IsWindowVisible());
}

std::string LastMenu(plat::test::UiSession& ui) {
  const auto menus = ui.Menus();
  return menus.empty() ? std::string() : plat::test::UiSession::MenuText(menus.back());
}

TEST_F(InPlaceFrame, ContextMenusAboveAndInsideTheView) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  RECT view{};
  in_place_view_->GetWindowRect(&view);
  POINT origin{0, 0};
  ::ClientToScreen(container_->m_hWnd, &origin);
  ASSERT_GT(view.top, origin.y + 2) << "the container's toolbars lie above the view";

  // Above the view: the bars menu without its status sub-menu, Customize
  // and the menu bar item.
  ui_->AnswerMenuCancel();
  frame_->OnContextMenu(frame_, POINT{view.left + 10, view.top - 2});
  const std::string bars = LastMenu(*ui_);
  EXPECT_NE(bars.find("[2278]"), std::string::npos) << bars;
  EXPECT_NE(bars.find("[2288]"), std::string::npos) << bars;
  for (const char* gone : {"[2363]", "[2257]", "[33262]", "Stat&usBar"})
    EXPECT_EQ(bars.find(gone), std::string::npos) << gone << "\n" << bars;
  // A chosen item comes back to the frame as its command.
  ui_->AnswerMenu(2288);
  frame_->OnContextMenu(frame_, POINT{view.left + 10, view.top - 2});
  ui_->Settle();
  for (KitToolbar* bar : Toolbars()) EXPECT_FALSE(bar->IsWindowVisible());

  // Inside the view the frame shows nothing (the view has its own).
  const size_t shown = ui_->Menus().size();
  frame_->OnContextMenu(frame_, POINT{view.left + 10, view.top + 10});
  EXPECT_EQ(ui_->Menus().size(), shown);

  // The page menu: the embedded one, without the preferences.
  ui_->AnswerMenuCancel();
  EXPECT_EQ(frame_->ShowPageContextMenu(POINT{view.left + 20, view.top + 20}, 0), 1);
  const std::string page = LastMenu(*ui_);
  EXPECT_NE(page.find("[2288]"), std::string::npos) << page;
  EXPECT_EQ(page.find("[2275]"), std::string::npos) << page;
}

TEST_F(InPlaceFrame, TheBottomEdgeShowsTheStatusPopupUntilThePointerLeaves) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33268, 0);  // auto-hide on
  ASSERT_EQ(Reader_GetPreferences().bAutoHideStauts, 1);
  RECT frame{};
  frame_->GetWindowRect(&frame);
  const int middle = (frame.left + frame.right) / 2;
  // Above the band: nothing.
  frame_->TrackBottomEdge(POINT{middle, frame.bottom - kInPlaceStatusBand - 1});
  EXPECT_EQ(frame_->GetStatusPopup(), nullptr);
  // In the band: the popup, centred over the container's client area.
  ::SetCursorPos(middle, frame.bottom - 10);
  frame_->TrackBottomEdge(POINT{middle, frame.bottom - 10});
  ui_->Advance(50);
  CAutoHideBar* popup = frame_->GetStatusPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_TRUE(frame_->IsStatusPopupVisible());
  RECT placed{};
  popup->GetWindowRect(&placed);
  RECT client{};
  container_->GetClientRect(&client);
  POINT origin{0, 0};
  ::ClientToScreen(container_->m_hWnd, &origin);
  EXPECT_NEAR((placed.left + placed.right) / 2, origin.x + (client.right - client.left) / 2, 1);
  EXPECT_LE(placed.bottom, origin.y + client.bottom);
  // Leaving the frame: timer 3 notices within 100 ms and the popup goes.
  ::SetCursorPos(frame.right + 50, frame.bottom + 50);
  ui_->Advance(kInPlacePointerPeriod);
  EXPECT_FALSE(frame_->IsStatusPopupVisible());
  ui_->Advance(2000);
  EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(InPlaceFrame, ReadModeHidesTheBarsAndLeavingRestoresExactlyThose) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  EventLog log;
  Reader_GetApp()->RegisterAppEventHandler(&log);
  ASSERT_TRUE(Activate(doc));
  log.events.clear();
  std::vector<KitToolbar*> bars = Toolbars();
  ASSERT_FALSE(bars.empty());
  // One toolbar the user hid stays hidden after read mode.
  bars.front()->ShowControlBar(FALSE, FALSE, FALSE);
  std::vector<bool> shown;
  for (KitToolbar* bar : bars) shown.push_back(bar->IsWindowVisible() != FALSE);
  ASSERT_TRUE(Main()->GetStatusBarWindow().IsWindowVisible());

  // The view's read-mode command enters the frame's own read mode.
  ::SendMessageW(in_place_view_->m_hWnd, WM_COMMAND, kReadModeCommand, 0);
  ui_->Settle();
  ASSERT_TRUE(frame_->IsReadMode());
  EXPECT_FALSE(Main()->IsReadMode());
  EXPECT_EQ(log.events, std::vector<int>{13});
  for (KitToolbar* bar : bars) EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_FALSE(Main()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(frame_->GetReadModeButton().GetTooltip(), Loaded(kReadModeExitTooltipString));
  // The band (65 pixels in read mode) shows the read-mode bar.
  ASSERT_NE(frame_->GetReadModeBar(), nullptr);
  RECT frame{};
  frame_->GetWindowRect(&frame);
  const int middle = (frame.left + frame.right) / 2;
  ::SetCursorPos(middle, frame.bottom - 62);
  frame_->TrackBottomEdge(POINT{middle, frame.bottom - 62});
  ui_->Advance(500);
  ASSERT_NE(frame_->GetReadModeBar()->GetBar(), nullptr);
  EXPECT_TRUE(frame_->GetReadModeBar()->GetBar()->IsWindowVisible());
  EXPECT_EQ(frame_->GetStatusPopup(), nullptr);

  MSG escape{frame_->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(frame_->PreTranslateMessage(&escape));
  EXPECT_FALSE(frame_->IsReadMode());
  EXPECT_EQ(log.events, (std::vector<int>{13, 14}));
  for (size_t i = 0; i < bars.size(); ++i)
    EXPECT_EQ(bars[i]->IsWindowVisible() != FALSE, shown[i]) << i;
  EXPECT_TRUE(Main()->GetStatusBarWindow().IsWindowVisible());
  EXPECT_EQ(frame_->GetReadModeButton().GetTooltip(), Loaded(kReadModeTooltipString));
  EXPECT_FALSE(frame_->GetReadModeBar()->GetBar()->IsWindowVisible());
  Reader_GetApp()->UnregisterAppEventHandler(&log);
}

TEST_F(InPlaceFrame, WithTheBrowserReadModePreferenceActivationEntersReadModeOnce) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  const int32_t saved = Reader_GetPreferences().bReadmodeInBrowser;
  Reader_GetPreferences().bReadmodeInBrowser = 1;
  for (int i = 0; i < 2; ++i) {
    ::SendMessageW(frame_->m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    ui_->Settle();
    EXPECT_TRUE(frame_->IsReadMode()) << i;
  }
  Reader_GetPreferences().bReadmodeInBrowser = saved;
}

TEST_F(InPlaceFrame, ASecondActivationLeavesTheContainerWhereTheHostPutIt) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  ::SetWindowPos(container_->m_hWnd, nullptr, 300, 200, 1500, 850, SWP_NOZORDER);
  Deactivate();  // saves the docking state with the placement
  ASSERT_TRUE(Activate(doc));
  RECT placed{};
  container_->GetWindowRect(&placed);
  EXPECT_EQ(placed.left, kContainerRect.left);
  EXPECT_EQ(placed.top, kContainerRect.top);
}

TEST_F(InPlaceFrame, TheKitsHooksAnswerFromTheApplicationsButtons) {
  auto* frame = new CPDFInPlaceFrame;
  ASSERT_TRUE(frame->Create(nullptr, u"", WS_POPUP | WS_BORDER, RECT{0, 0, 300, 200}, nullptr));
  EXPECT_EQ(::GetWindowLongW(frame->m_hWnd, GWL_STYLE) & WS_BORDER, 0);
  EXPECT_TRUE(frame->BuildSharedMenu());
  EXPECT_TRUE(frame->OnShowPopupMenu(nullptr));

  // A menu button's tip is its own text; plain buttons and separators have
  // none.
  KitToolbarButton kit(46123, 0, u"Menu text");
  std::u16string text;
  for (UINT style : {0u, 1u}) {
    kit.m_nStyle = style;
    EXPECT_FALSE(frame->OnMenuButtonToolHitTest(&kit, text)) << style;
  }
  kit.m_nStyle = 2;
  EXPECT_TRUE(frame->OnMenuButtonToolHitTest(&kit, text));
  EXPECT_EQ(text, u"Menu text");

  // Tooltip and description: the application's button of the same command.
  EXPECT_FALSE(frame->GetToolbarButtonToolTipText(&kit, text));
  CReader_ToolButton button;
  button.SetCommandId(46123);
  button.SetTooltip(CKL_WideString(u"Tip of the button"));
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  ui->AddToolButton(&button, 0);
  EXPECT_FALSE(frame->GetToolbarButtonDescription(&kit, text));  // no label yet
  button.SetLabel(CKL_WideString(u"Label of the button"));
  EXPECT_TRUE(frame->GetToolbarButtonToolTipText(&kit, text));
  EXPECT_EQ(text, u"Tip of the button");
  EXPECT_TRUE(frame->GetToolbarButtonDescription(&kit, text));
  EXPECT_EQ(text, u"Label of the button");
  ui->RemoveToolButtonFromList(&button);
  frame->DestroyWindow();  // deletes the frame
}

KitToolbar* NamedBar(const char* name) {
  CReader_Toolbar* toolbar =
      Reader_GetApp()->GetUIManager()->FindToolbar(CKL_ByteString(name), nullptr);
  return toolbar && toolbar->GetHost() ? toolbar->GetHost()->GetWindow() : nullptr;
}

TEST_F(InPlaceFrame, ToolbarCommandsShowHideAndDockTheLentToolbars) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  KitToolbar* basic = NamedBar("Basic");
  // View is one of the toolbars a first run shows; Basic one it hides.
  KitToolbar* view = NamedBar("View");
  const WPARAM view_command = static_cast<WPARAM>(
      Reader_GetApp()->GetUIManager()->FindToolbarIdByName(CKL_ByteString("View")));
  ASSERT_TRUE(basic && basic->m_hWnd && view && view->m_hWnd);
  ASSERT_FALSE(basic->IsWindowVisible());
  ASSERT_TRUE(view->IsWindowVisible());

  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 2278, 0);
  EXPECT_TRUE(basic->IsWindowVisible());
  EXPECT_EQ(Update(2278).check, 1);
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 2278, 0);
  EXPECT_FALSE(basic->IsWindowVisible());
  EXPECT_EQ(Update(2278).check, 0);

  // In read mode the command first leaves it; a toolbar that leaving shows
  // again is not hidden by the same command.
  frame_->EnterReadMode();
  ASSERT_FALSE(view->IsWindowVisible());
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, view_command, 0);
  EXPECT_FALSE(frame_->IsReadMode());
  EXPECT_TRUE(view->IsWindowVisible());
  frame_->EnterReadMode();
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 2278, 0);
  EXPECT_FALSE(frame_->IsReadMode());
  EXPECT_TRUE(basic->IsWindowVisible());

  // Dock All takes a floating toolbar back onto the container's top (first
  // Favorite, which the container floats).
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33250, 0);
  EXPECT_EQ(Update(33250).enabled, FALSE);
  RECT rect{};
  view->GetWindowRect(&rect);
  ASSERT_NE(container_->GetDockManager()->FloatBar(view, rect), nullptr);
  ui_->Settle();
  ASSERT_NE(::GetParent(view->m_hWnd), container_->m_hWnd);
  EXPECT_EQ(Update(33250).enabled, TRUE);
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33250, 0);
  EXPECT_EQ(::GetParent(view->m_hWnd), container_->m_hWnd);
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_EQ(Update(33250).enabled, FALSE);
}

TEST_F(InPlaceFrame, AContainerTooNarrowForTheStatusPopupHidesIt) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(Activate(doc));
  ::SendMessageW(frame_->m_hWnd, WM_COMMAND, 33268, 0);
  RECT frame{};
  frame_->GetWindowRect(&frame);
  const POINT at{(frame.left + frame.right) / 2, frame.bottom - 10};
  ::SetCursorPos(at.x, at.y);
  frame_->TrackBottomEdge(at);
  ui_->Advance(50);
  CAutoHideBar* popup = frame_->GetStatusPopup();
  ASSERT_TRUE(popup && popup->IsWindowVisible());
  RECT own{};
  popup->GetWindowRect(&own);
  // Made narrower than the popup, the container no longer shows it.
  // The pointer stays inside the frame, so the pointer watch keeps it.
  ::SetCursorPos(kContainerRect.left + 40, kContainerRect.top + 300);
  ::SetWindowPos(container_->m_hWnd, nullptr, 0, 0, (own.right - own.left) / 2, 600,
                 SWP_NOMOVE | SWP_NOZORDER);
  ui_->Settle();
  frame_->GetWindowRect(&frame);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ASSERT_TRUE(::PtInRect(&frame, cursor));
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_FALSE(frame_->IsStatusPopupVisible());
}

TEST_F(InPlaceFrame, AContainerClosedWhileActiveGivesTheBarsBackFirst) {
  CPDFDoc* doc = OpenDoc();
  ASSERT_NE(doc, nullptr);
  const std::multiset<std::string> before = Tree(Main()->m_hWnd);
  ASSERT_TRUE(Activate(doc));
  // The host closes its window without deactivating first.
  container_->DestroyWindow();
  frame_ = nullptr;  // gone with the container
  in_place_view_ = nullptr;
  ui_->Settle();
  EXPECT_EQ(container_->GetInPlaceFrame(), nullptr);
  ASSERT_NE(Main()->GetStatusBarWindow().m_hWnd, nullptr);
  EXPECT_EQ(::GetParent(Main()->GetStatusBarWindow().m_hWnd), Main()->m_hWnd);
  for (KitToolbar* bar : Toolbars()) EXPECT_EQ(::GetParent(bar->m_hWnd), Main()->m_hWnd);
  EXPECT_EQ(Tree(Main()->m_hWnd), before);
  EXPECT_EQ(Main()->GetInPlaceFrameWindow(), nullptr);
}

}  // namespace
}  // namespace inplaceframe_test
