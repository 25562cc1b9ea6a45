// The in-place frame's life: construction, borrowing the main frame's bars
// into the container's frame, giving them back, and the kit's hooks.
#include "shell/frame/cpdfinplaceframe.h"

#include <string>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_docpanelprovider.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

const FwRuntimeClass CPDFInPlaceFrame::kClass =
    FwRuntimeClassOf<CPDFInPlaceFrame, KitOleDocIPFrameWnd>("CPDFInPlaceFrame");

namespace cpdfinplaceframe {

// The buttons an embedded run has no use for: Open, Full Screen, Save and
// Change Toolbar Mode of "Basic", Modify Content of "Edit".
constexpr int32_t kBasicHiddenButtons[] = {57601, 2219, 57603, 33275};
constexpr int32_t kEditHiddenButton = 2304;

CReader_Toolbar* FindToolbar(const char* name) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->FindToolbar(CKL_ByteString(name), nullptr) : nullptr;
}

KitToolbar* WindowOf(CReader_Toolbar* toolbar) {
  KitToolbar* bar = toolbar && toolbar->GetHost() ? toolbar->GetHost()->GetWindow() : nullptr;
  return bar && bar->m_hWnd ? bar : nullptr;
}

CReader_SettingsStore* SettingsStore() {
  auto* app = dynamic_cast<CReaderWinApp*>(FwGetApp());
  return app ? app->GetSettingsStore() : nullptr;
}

// The workspace keeps the embedded runs' bar state apart from the main
// window's; the main frame's section comes back when the frame goes.
// Returns the section it replaced.
std::u16string SwitchSection(const std::u16string& base) {
  KitWorkspace* ws = KitWorkspace::GetInstance();
  if (!ws) return {};
  std::u16string before = ws->GetRegistryBase();
  ws->SetRegistryBase(base.c_str());
  return before;
}

}  // namespace cpdfinplaceframe

CPDFInPlaceFrame::CPDFInPlaceFrame() {
  // The page menu and the main frame follow the embedded rules from now on.
  Reader_GetRuntimeState().bInPlace = 1;
  if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame())) {
    toolbar_manager_ = main->GetToolbarManager();
    accelerators_ = main->GetAccelManager();
  }
}

CPDFInPlaceFrame::~CPDFInPlaceFrame() = default;

CMainFrame* CPDFInPlaceFrame::MainFrame() const {
  return FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
}

BOOL CPDFInPlaceFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~static_cast<DWORD>(WS_BORDER);
  return KitOleDocIPFrameWnd::PreCreateWindow(cs);
}

BOOL CPDFInPlaceFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  return KitOleDocIPFrameWnd::OnCmdMsg(id, code, extra, info);
}

int CPDFInPlaceFrame::OnCreate(CREATESTRUCTW* cs) {
  return KitOleDocIPFrameWnd::OnCreate(cs) == -1 ? -1 : 0;
}

BOOL CPDFInPlaceFrame::BuildSharedMenu() { return TRUE; }

BOOL CPDFInPlaceFrame::OnShowPopupMenu(KitPopupMenu*) { return TRUE; }

BOOL CPDFInPlaceFrame::OnMenuButtonToolHitTest(KitToolbarButton* button, std::u16string& text) {
  // Separators and plain buttons have no menu text to show.
  if (!button || button->m_nStyle <= 1) return FALSE;
  text = button->m_strText;
  return TRUE;
}

namespace cpdfinplaceframe {
CReader_ToolButton* AppButton(KitToolbarButton* button) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui && button ? ui->FindButtonByCommand(static_cast<int32_t>(button->m_nID)) : nullptr;
}
}  // namespace cpdfinplaceframe

BOOL CPDFInPlaceFrame::GetToolbarButtonToolTipText(KitToolbarButton* button, std::u16string& text) {
  CReader_ToolButton* own = cpdfinplaceframe::AppButton(button);
  const CKL_WideString tip = own ? own->GetTooltip() : CKL_WideString();
  if (tip.IsEmpty()) return FALSE;
  text = static_cast<const char16_t*>(tip);
  return TRUE;
}

BOOL CPDFInPlaceFrame::GetToolbarButtonDescription(KitToolbarButton* button, std::u16string& text) {
  CReader_ToolButton* own = cpdfinplaceframe::AppButton(button);
  const CKL_WideString label = own ? own->GetLabel() : CKL_WideString();
  if (label.IsEmpty()) return FALSE;
  text = static_cast<const char16_t*>(label);
  return TRUE;
}

// --- Lookups -------------------------------------------------------------------

FwView* CPDFInPlaceFrame::FindPDFView() const {
  return m_hWnd ? Reader_FindPDFViewIn(const_cast<CPDFInPlaceFrame*>(this)) : nullptr;
}

KitOleCntrFrameWnd* CPDFInPlaceFrame::GetContainerFrame() const { return container_; }

CAutoHideBar* CPDFInPlaceFrame::GetStatusPopup() const {
  return status_popup_window_ && ::IsWindow(status_popup_window_) ? status_popup_ : nullptr;
}

KitRibbonElement* CPDFInPlaceFrame::FindStatusControl(UINT id) {
  if (CAutoHideBar* popup = GetStatusPopup(); popup && Reader_GetPreferences().bAutoHideStauts)
    return popup->FindElement(id);
  return status_bar_ ? status_bar_->FindElement(id) : nullptr;
}

void CPDFInPlaceFrame::OnViewActivated() {
  CReader_App* app = Reader_GetApp();
  // The view may come before the bars, which keep the document.
  CPDFDoc* doc = document_ ? document_ : FwDynamicDowncast<CPDFDoc>(GetActiveDocument());
  if (!app || !doc || !m_hWnd) return;
  app->FireFrameCreated(reinterpret_cast<intptr_t>(doc->GetReaderDocument()), m_hWnd);
}

std::vector<KitToolbar*> CPDFInPlaceFrame::ToolbarWindows() const {
  std::vector<KitToolbar*> bars;
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return bars;
  for (int32_t i = 0; i < ui->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = ui->GetToolbar(i);
    if (!toolbar || toolbar->IsDropDown()) continue;
    if (KitToolbar* bar = cpdfinplaceframe::WindowOf(toolbar)) bars.push_back(bar);
  }
  return bars;
}

void CPDFInPlaceFrame::RecalcContainer() {
  if (container_ && container_->m_hWnd) container_->RecalcLayout();
}

// --- Borrowing the bars --------------------------------------------------------

BOOL CPDFInPlaceFrame::OnCreateControlBars(FwFrameWnd* frame, FwFrameWnd* doc_frame) {
  using namespace cpdfinplaceframe;
  CMainFrame* main = MainFrame();
  if (main) main->SetMenuBarVisible(0);
  if (!KitOleDocIPFrameWnd::OnCreateControlBars(frame, doc_frame)) return FALSE;

  // 2. The container and the document.
  auto* container = FwDynamicDowncast<KitOleCntrFrameWnd>(frame);
  auto* doc = FwDynamicDowncast<CPDFDoc>(GetActiveDocument());
  if (!doc || !doc->GetReaderDocument()) return FALSE;
  document_ = doc;
  container_ = container;
  if (container && !container->GetInPlaceFrame()) container->SetInPlaceFrame(this);
  main_frame_ = main ? main->m_hWnd : nullptr;
  // 3.
  if (!bars_created_) previous_section_ = SwitchSection(GetStateSection());
  // 4.
  if (main) {
    main->SetInPlaceFrameWindow(m_hWnd);
    main->SetBrowserHostWindow(nullptr);
  }
  if (!container || !container->m_hWnd) {
    bars_created_ = true;
    return TRUE;
  }
  // 5 and 6: the container docks bars on every side through its own
  // docking manager.
  KitToolbar::SetSizes(SIZE{kInPlaceKitButtonSize, kInPlaceKitButtonSize},
                       SIZE{kInPlaceKitImageSize, kInPlaceKitImageSize});
  if (KitVisualManager* look = KitVisualManager::GetInstance()) look->SetMenuShadows(false);
  container->EnableDocking(CBRS_ALIGN_ANY);
  dock_manager_ = container->GetDockManager();

  // 7. The read-mode button on the container's top dock bar.
  CKL_WideString tip;
  Reader_LoadString(tip, kReadModeTooltipString);
  if (KitDockBar* top = container->GetDockBar(kKitDockBarTop)) {
    if (!read_mode_button_.m_hWnd &&
        read_mode_button_.CreateButton(top, kReadModeCommand, tip, kReadModeImage,
                                       kReadModeAlternateImage))
      read_mode_button_.ShowWindow(SW_SHOW);
  }

  // 8. Status bar and side panel.
  ::LockWindowUpdate(container->m_hWnd);
  if (main && main->GetStatusBarWindow().m_hWnd) {
    status_bar_ = &main->GetStatusBarWindow();
    ::SetParent(status_bar_->m_hWnd, container->m_hWnd);
  }
  if (KitDockingPane* pane = main ? main->FindTaskPane() : nullptr; pane && pane->m_hWnd) {
    side_panel_alignment_ = pane->GetEnabledAlignment();
    const RECT place{0, 0, kInPlaceSidePanelWidth, kInPlaceSidePanelHeight};
    MovePane(pane, container, CBRS_ALIGN_RIGHT, CBRS_ALIGN_RIGHT, &place);
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    side_panel_ = pane;
  }
  dock_layout_ = std::make_unique<CReader_DockLayout>(container->m_hWnd);
  if (auto* child = FwDynamicDowncast<CPDFChildFrame>(Reader_GetActiveChildFrame()))
    if (CReader_DockLayout* layout = child->GetDockLayout()) {
      // The document frame's panes dock in the container while it is
      // active in place; they go back when this frame goes.
      dock_layout_->TakeBarsFrom(*layout);
      dock_layout_->SetDockSite(container->m_hWnd);
      panes_lender_ = child->m_hWnd;
    }

  // 9. The UI manager's toolbars.
  moved_toolbars_ = ToolbarWindows();
  default_shown_.clear();
  for (KitToolbar* bar : moved_toolbars_) {
    if (bar->IsWindowVisible()) default_shown_.push_back(bar->m_hWnd);
    // A floating toolbar keeps its mini frame.
    if (dynamic_cast<KitMiniFrame*>(bar->GetParent())) continue;
    ::SetParent(bar->m_hWnd, container->m_hWnd);
    container->DockControlBar(bar, kKitDockBarTop);
  }

  // 10.
  if (auto* view = FwDynamicDowncast<CPDFView>(FindPDFView())) {
    view->UpdateToolbarBoxes();
    if (HWND page = view->GetPageWindowHandle()) ::InvalidateRect(page, nullptr, TRUE);
  }

  // 11. The toolbar manager and the buttons an embedded run hides.
  if (toolbar_manager_) {
    toolbar_manager_->BuildPanelsMenu(this, FALSE);
    toolbar_manager_->LoadHiddenButtons();
  }
  if (CReader_Toolbar* basic = FindToolbar("Basic"))
    for (int32_t id : kBasicHiddenButtons) basic->HideButtonById(id, 1);
  if (CReader_Toolbar* edit = FindToolbar("Edit")) edit->HideButtonById(kEditHiddenButton, 1);
  // No separator stays beside the groups just hidden.
  if (toolbar_manager_) toolbar_manager_->RefreshAllToolbars();
  if (CReader_App* app = Reader_GetApp()) app->FireInPlaceActivated();
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_SettingsStore* store = SettingsStore();
  const int saved = store ? store->CountSubsections(kInPlaceToolbarsSection) : 0;
  const int count = ui ? ui->GetToolbarCount() : 0;
  docked_anew_ = saved == 0 || saved != count;
  LayoutToolbars(docked_anew_);

  // 12. The saved docking state of an earlier activation. The container's
  // window is the host's: it stays where the host put it.
  if (KitWorkspace* ws = KitWorkspace::GetInstance()) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    const BOOL had_placement = ::GetWindowPlacement(container->m_hWnd, &placement);
    if (ws->LoadState(container) && had_placement)
      ::SetWindowPlacement(container->m_hWnd, &placement);
  }

  // 13.
  if (KitDockBar* top = container->GetDockBar(kKitDockBarTop)) top->Invalidate();
  container->RecalcLayout();
  ::LockWindowUpdate(nullptr);
  bars_created_ = true;
  return TRUE;
}

void CPDFInPlaceFrame::LayoutToolbars(bool fresh) {
  using namespace cpdfinplaceframe;
  if (!container_ || !container_->m_hWnd) return;
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return;
  for (int32_t i = 0; i < ui->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = ui->GetToolbar(i);
    KitToolbar* bar = WindowOf(toolbar);
    if (!bar || toolbar->IsDropDown() || !IsDefaultShown(bar->m_hWnd)) continue;
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_ALIGN_TOP | CBRS_GRIPPER);
    bar->SetLockedSizes(SIZE{kInPlaceToolbarButtonSize, kInPlaceToolbarButtonSize},
                        SIZE{kInPlaceToolbarImageSize, kInPlaceToolbarImageSize});
    if (KitMiniFrame* floating = dynamic_cast<KitMiniFrame*>(bar->GetParent()))
      ::ShowWindow(floating->m_hWnd, SW_SHOWNA);
    bar->ShowControlBar(TRUE, FALSE, FALSE);
  }
  if (fresh) {
    ::LockWindowUpdate(container_->m_hWnd);
    KitToolbar* basic = WindowOf(FindToolbar("Basic"));
    KitToolbar* find = WindowOf(FindToolbar("ShowHideToolBarFind"));
    if (find) {
      container_->DockControlBar(find, kKitDockBarTop);
      if (basic) container_->DockControlBarLeftOf(find, basic);
    }
    for (int32_t i = 0; i < ui->GetToolbarCount(); ++i) {
      CReader_Toolbar* toolbar = ui->GetToolbar(i);
      KitToolbar* bar = WindowOf(toolbar);
      if (!bar || !bar->IsWindowVisible() || bar == basic || bar == find) continue;
      if (toolbar->GetName().EqualNoCase("Favorite")) {
        RECT rect{};
        bar->GetWindowRect(&rect);
        if (dock_manager_) dock_manager_->FloatBar(bar, rect);
        continue;
      }
      container_->DockControlBar(bar, kKitDockBarTop);
    }
    ::LockWindowUpdate(nullptr);
  }
  if (toolbar_manager_) toolbar_manager_->LayoutToolbars(container_, fresh ? TRUE : FALSE);
  RecalcContainer();
}

void CPDFInPlaceFrame::SaveToolbarEntries() {
  CReader_SettingsStore* store = cpdfinplaceframe::SettingsStore();
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!store || !ui) return;
  // One entry per toolbar: the next activation counts them to tell whether
  // the saved layout still fits the toolbars there are.
  store->DeleteSection(kInPlaceToolbarsSection);
  for (int32_t i = 0; i < ui->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = ui->GetToolbar(i);
    if (!toolbar) continue;
    const std::u16string section =
        std::u16string(kInPlaceToolbarsSection) + u"\\" +
        static_cast<const char16_t*>(CKL_WideString::FromUTF8(std::to_string(i).c_str()));
    store->WriteString(section.c_str(), u"Name",
                       CKL_WideString::FromUTF8(static_cast<const char*>(toolbar->GetName())));
  }
}

void CPDFInPlaceFrame::MovePane(KitDockingPane* pane, FwFrameWnd* to, DWORD allowed, DWORD side,
                                const RECT* rect) {
  // Out of the old frame's splitter and pane list first, while that frame
  // is still the pane's dock site.
  pane->Undock(FALSE);
  if (KitDockManager* from = pane->GetDockManager()) from->RemovePane(pane);
  ::SetParent(pane->m_hWnd, to->m_hWnd);
  pane->m_pDockSite = to;
  if (KitDockManager* docks = KitDockManager::FromFrame(to->m_hWnd)) docks->AddPane(pane);
  pane->EnableDocking(allowed);
  pane->DockToFrameWindow(side, rect);
}

void CPDFInPlaceFrame::HideSidePanel() {
  if (side_panel_ && side_panel_->m_hWnd) side_panel_->ShowControlBar(FALSE, FALSE, FALSE);
}

// --- Giving the bars back ------------------------------------------------------

void CPDFInPlaceFrame::OnDestroy() {
  if (read_mode_) LeaveReadMode();
  ::KillTimer(m_hWnd, kInPlacePointerTimer);
  CReader_App* app = Reader_GetApp();
  CReader_Document* model = document_ ? document_->GetReaderDocument() : nullptr;
  if (model) model->KillFocus();
  if (bars_created_ && container_ && container_->m_hWnd) {
    if (KitWorkspace* ws = KitWorkspace::GetInstance()) ws->SaveState(container_);
    SaveToolbarEntries();
  }
  if (app && document_) {
    // The navigation panels forget this frame's bars while the document is
    // still there.
    if (CPDF_Document* core = document_->GetPDFDocument())
      for (int32_t i = 0; i < app->GetToolCommandCount(); ++i)
        if (CReader_NavPanel* panel = app->GetToolByCommandIndex(i)) {
          const CKL_ByteString name = panel->GetCommandName();
          KitDockingPane* bar =
              dock_layout_ ? dock_layout_->FindBar(static_cast<const char*>(name)) : nullptr;
          // Only bars that live in the container are this frame's: the
          // copied layout also names the child frame's, whose panels stay.
          const bool own = bar && bar->m_hWnd && container_ && container_->m_hWnd &&
                           ::IsChild(container_->m_hWnd, bar->m_hWnd);
          panel->RemovePanelView(core, own ? bar->m_hWnd : nullptr);
        }
    app->FireFrameDestroyed(model, m_hWnd);
    if (model)
      for (int32_t i = 0; i < model->GetPanelObjectCount(); ++i)
        if (CReader_DocPanelProvider* panel = model->GetPanelObject(i))
          panel->OnDocumentClose(model);
  }

  if (panes_lender_ && ::IsWindow(panes_lender_) && dock_layout_)
    if (auto* child = FwDynamicDowncast<CPDFChildFrame>(FwWnd::FromHandlePermanent(panes_lender_)))
      if (CReader_DockLayout* layout = child->GetDockLayout()) {
        layout->TakeBarsFrom(*dock_layout_);
        layout->SetDockSite(panes_lender_);
      }
  panes_lender_ = nullptr;
  CMainFrame* main = main_frame_ && ::IsWindow(main_frame_) ? MainFrame() : nullptr;
  if (bars_created_ && main) {
    if (status_bar_ && status_bar_->m_hWnd) {
      ::SetParent(status_bar_->m_hWnd, main->m_hWnd);
      if (status_bar_shown_) status_bar_->ShowControlBar(TRUE, FALSE, FALSE);
    }
    if (side_panel_ && side_panel_->m_hWnd)
      MovePane(side_panel_, main, side_panel_alignment_, CBRS_ALIGN_RIGHT, nullptr);
    for (KitToolbar* bar : moved_toolbars_) {
      if (!bar->m_hWnd) continue;
      if (auto* floating = dynamic_cast<KitMiniFrame*>(bar->GetParent())) {
        // A bar floating over the main frame stays; one the container
        // floated (Favorite) would go with the container's windows.
        if (floating->GetDockSiteFrame() != static_cast<FwFrameWnd*>(container_)) continue;
        floating->RemoveBar(bar);
        ::PostMessageW(floating->m_hWnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
      }
      ::SetParent(bar->m_hWnd, main->m_hWnd);
      main->DockControlBar(bar, kKitDockBarTop);
    }
    main->RecalcLayout();
  }
  moved_toolbars_.clear();
  if (read_mode_button_.m_hWnd) read_mode_button_.DestroyWindow();
  KitOleDocIPFrameWnd::OnDestroy();
  if (main) main->SetInPlaceFrameWindow(nullptr);
  dock_manager_ = nullptr;
  if (bars_created_) cpdfinplaceframe::SwitchSection(previous_section_);
  if (app)
    if (CReader_Tool* hand = app->GetHandTool()) Reader_SetCurrentTool(hand, 0);
  status_bar_ = nullptr;
  side_panel_ = nullptr;
  // The container forgets this frame, which deletes itself now.
  if (container_ && container_->GetInPlaceFrame() == this) container_->SetInPlaceFrame(nullptr);
  container_ = nullptr;
  bars_created_ = false;
}

void CPDFInPlaceFrame::PostNcDestroy() {
  if (CAutoHideBar* popup = GetStatusPopup()) popup->DestroyWindow();
  status_popup_ = nullptr;
  status_popup_window_ = nullptr;
  if (read_mode_bar_)
    if (CAutoHideBar* bar = read_mode_bar_->GetBar(); bar && bar->m_hWnd) bar->DestroyWindow();
  read_mode_bar_.reset();
  delete this;
}
