// The in-place frame inside a container frame the test makes, over a
// document opened in the main frame: the main frame's bars lent to the
// container and given back, the command table's update rules, the keys,
// the menus, the bottom-edge status popup and read mode.
#include "app/core/frame/cpdfinplaceframe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "app/chrome/creader_framewindows.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/core/document/cpdfdoc.h"
#include "app/core/document/cpdfview.h"
#include "app/core/document/tests/pdfview_test_support.h"
#include "app/core/frame/cmainframe.h"
#include "app/core/shell/reader_lookup.h"
#include "app/core/shell/reader_utilities.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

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

constexpr RECT kContainerRect{100, 100, 900, 700};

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
  for (KitToolbar* bar : Toolbars()) EXPECT_EQ(::GetParent(bar->m_hWnd), container_->m_hWnd);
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
  EXPECT_EQ(Main()->GetInPlaceFrameWindow(), nullptr);
  EXPECT_EQ(Reader_GetCurrentToolPointer(), Reader_GetApp()->GetHandTool());
  EXPECT_EQ(KitWorkspace::GetInstance()->GetRegistryBase(), section);
  // The embedded rules stay for the run.
  EXPECT_TRUE(Reader_GetRuntimeState().bInPlace);
  Reader_GetApp()->UnregisterAppEventHandler(&log);
}

}  // namespace
}  // namespace inplaceframe_test
