#include "shell/document/cpdfchildframe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/ireader_panelcallback.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_docpanelprovider.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_messagebar.h"
#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_metadata.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_module_state.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/win/win.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/cplugindoc.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/document/creader_pluginview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"

const FwRuntimeClass CPDFChildFrame::kClass =
    FwRuntimeClassOf<CPDFChildFrame, KitMDIChildWnd>("CPDFChildFrame");

namespace {

constexpr FwCmdEntry kChildFrameCommands[] = {
    FwOnCommand<&CPDFChildFrame::OnSplit>(kCmdSplit),
    FwOnUpdate<&CPDFChildFrame::OnUpdateSplit>(kCmdSplit),
    FwOnCommand<&CPDFChildFrame::OnFourPaneSplit>(kCmdFourPaneSplit),
    FwOnUpdate<&CPDFChildFrame::OnUpdateFourPaneSplit>(kCmdFourPaneSplit),
};

// The commands the four-pane split sends to its first pane.
constexpr UINT kFirstPaneCommands[] = {2300, 2301};

std::vector<CPDFChildFrame*>& FrameList() {
  static std::vector<CPDFChildFrame*> frames;
  return frames;
}

CMainFrame* MainFrame() { return FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()); }

// The timer of a posted close that waits, beyond the plug-ins' ids.
constexpr UINT_PTR kWaitingCloseTimer = kLastPluginTimerId + 2;
constexpr UINT kWaitingClosePeriod = 100;

// A modal dialog or message box disables the main frame while its loop runs.
bool ChildFrameModalLoopRuns() {
  CMainFrame* main = MainFrame();
  return main && main->m_hWnd && ::IsWindow(main->m_hWnd) && !::IsWindowEnabled(main->m_hWnd);
}

std::u16string ToU16(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

// The document's "Title": the XMP packet's when the catalog has one, else
// the Info dictionary's.
CKL_WideString MetadataTitle(CPDF_Document* core) {
  CKL_WideString title;
  CPDF_Dictionary* root = core->GetRoot();
  if (root && root->HasKey("Metadata")) {
    CPDF_Metadata metadata;
    metadata.LoadDoc(core);
    metadata.GetString("Title", title);
    return title;
  }
  if (CPDF_Dictionary* info = core->GetInfo()) title = info->GetWideText("Title");
  return title;
}

// A document handler that owns the display (its operation 16) draws the
// document itself: no panels, no page-window scroll bars.
bool HandlerOwnsDisplay(CPDFDoc* doc, CReader_Document* model) {
  CReader_DocSourceProvider* handler = doc ? doc->GetPDFDoc().GetSourceProvider() : nullptr;
  return handler && handler->Slot16(reinterpret_cast<intptr_t>(model)) != 0;
}

// Frames take this in turn when they are activated or get their panels.
uint64_t NextActivationSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

KitDockingPane* PaneOf(HWND page_window) {
  return FwDynamicDowncast<KitDockingPane>(FwWnd::FromHandlePermanent(page_window));
}

// The pane is in sight: the active tab of a group that is expanded or
// floats, or a pane of its own that is shown.
bool IsPaneOpen(KitDockingPane* pane) {
  if (!pane || !pane->m_hWnd || !(pane->GetStyle() & WS_VISIBLE)) return false;
  KitTabbedPane* group = pane->GetParentTabbedPane();
  if (!group) return true;
  if (group->GetActivePane() != pane) return false;
  return pane->IsFloating() || group->IsFloating() || !group->IsCollapsed();
}

}  // namespace

class CPDFChildFrame::NavViewMaker final : public CReader_NavViewMaker {
 public:
  explicit NavViewMaker(CPDFChildFrame* frame) : frame_(frame) {}
  void MakePanelView(CReader_NavPanel* panel, CPDF_Document* document, HWND page_window) override {
    frame_->MakeNavPanelView(panel, document, page_window);
  }

 private:
  CPDFChildFrame* frame_;
};

// Stands in the pane for a view not made yet: the pane's first activation
// makes the view, which then hears that activation itself. While the
// layout is first applied, tabs are activated on their way into a group
// that may end collapsed: that activation is only noted, and counts once
// the layout shows the pane.
class CPDFChildFrame::PendingPanelPage final : public IReader_PanelCallback {
 public:
  PendingPanelPage(CPDFChildFrame* frame, int32_t command_id, CPDF_Document* document,
                   HWND page_window)
      : frame_(frame), page_{command_id, page_window}, document_(document) {}
  void OnPanelActivated() override {
    if (frame_->placing_panels_) {
      noted_ = true;
      return;
    }
    MakeAndTell();
  }
  // A pane in no tab group is shown without an activation: the view is
  // made, and hears of an activation when one comes, as one made with the
  // pane. While the layout is first applied, the open panes are made
  // after it.
  void OnPaneShown() override {
    if (frame_->placing_panels_) return;
    if (CReader_NavPanel* panel = page_.Panel())
      panel->MakeDeferredView(document_, page_.page_window);
  }
  // After the layout: a noted activation of a pane out of sight is taken
  // back, so that the pane's real first showing makes the view.
  void SettleNotedActivation() {
    if (!noted_) return;
    noted_ = false;
    if (CReader_PanelInfo* info = Info(); info && info->callback == this) info->activatedOnce = 0;
  }
  void MakeAndTell() {
    noted_ = false;
    CReader_NavPanel* panel = page_.Panel();
    if (!panel) return;
    panel->MakeDeferredView(document_, page_.page_window);
    CReader_PanelInfo* info = Info();
    if (info && info->callback && info->callback != this) info->callback->OnPanelActivated();
  }
  // The frame goes: a pane that outlives it (lent to another frame) no
  // longer calls it.
  void Detach() {
    if (CReader_PanelInfo* info = Info(); info && info->callback == this) info->callback = nullptr;
  }
  bool IsNoted() const { return noted_; }
  HWND GetPageWindow() const { return page_.page_window; }

 private:
  CReader_PanelInfo* Info() const {
    auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(PaneOf(page_.page_window));
    return pane ? pane->GetPanelInfo() : nullptr;
  }
  CPDFChildFrame* frame_;
  NavPanelPage page_;
  CPDF_Document* document_;
  bool noted_ = false;
};

const FwCmdMap CPDFChildFrame::kCommandMap{&KitMDIChildWnd::kCommandMap, kChildFrameCommands};

void Reader_RegisterDocumentWindowClasses() {
  static const std::array<const FwRuntimeClass*, 7> kClasses = {
      &CPDFChildFrame::kClass,           &CPDFView::kClass,
      &CPDFSplitterWnd::kClass,          &CPluginDoc::kClass,
      &CReader_PluginChildFrame::kClass, &CReader_PluginView::kClass,
      &CPDFInPlaceFrame::kClass};
  static const bool registered = [] {
    FwModuleState::ForProgram()->RegisterClasses(kClasses);
    return true;
  }();
  (void)registered;
}

CPDFChildFrame::CPDFChildFrame() : nav_view_maker_(std::make_unique<NavViewMaker>(this)) {}

CPDFChildFrame::~CPDFChildFrame() {
  for (const NavPanelPage& entry : nav_pages_)
    if (CReader_NavPanel* panel = entry.Panel()) panel->DropDeferredViewsOf(nav_view_maker_.get());
  std::erase(FrameList(), this);
}

const std::vector<CPDFChildFrame*>& CPDFChildFrame::GetFrames() { return FrameList(); }

// --- Creation ----------------------------------------------------------------

BOOL CPDFChildFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~static_cast<LONG>(WS_BORDER | WS_SYSMENU | FWS_ADDTOTITLE);
  cs.style |= WS_CLIPCHILDREN;
  return KitMDIChildWnd::PreCreateWindow(cs);
}

BOOL CPDFChildFrame::LoadFrame(UINT id, DWORD style, FwWnd* parent, FwCreateContext* context) {
  const BOOL loaded = KitMDIChildWnd::LoadFrame(id, style, parent, context);
  if (CMainFrame* main = MainFrame(); main && !main->IsReadModeButtonEnabled())
    main->EnableReadModeButton(1);
  return loaded;
}

int CPDFChildFrame::OnCreate(CREATESTRUCTW* cs) {
  const int result = KitMDIChildWnd::OnCreate(cs);
  if (result == -1) return -1;
  FrameList().push_back(this);
  dock_layout_ = std::make_unique<CReader_DockLayout>(m_hWnd);
  return result;
}

BOOL CPDFChildFrame::OnCreateClient(CREATESTRUCTW* /*cs*/, FwCreateContext* context) {
  return splitter_.Create(this, 2, 2, SIZE{kSplitMinPane, kSplitMinPane}, context,
                          WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                          FW_IDW_PANE_FIRST);
}

// --- Views and documents --------------------------------------------------------

CPDFView* CPDFChildFrame::GetView() const {
  if (!splitter_.m_hWnd) return nullptr;
  auto& splitter = const_cast<CPDFSplitterWnd&>(splitter_);
  if (auto* view = FwDynamicDowncast<CPDFView>(splitter.GetActivePane())) return view;
  for (HWND child = ::GetWindow(splitter_.m_hWnd, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (auto* view = FwDynamicDowncast<CPDFView>(FwWnd::FromHandlePermanent(child))) return view;
  return nullptr;
}

FwDocument* CPDFChildFrame::GetActiveDocument() {
  CPDFView* view = GetView();
  return view ? view->GetDocument() : nullptr;
}

CPDFDoc* CPDFChildFrame::GetPDFDoc() const {
  CPDFView* view = GetView();
  return view ? FwDynamicDowncast<CPDFDoc>(view->GetDocument()) : nullptr;
}

bool CPDFChildFrame::HasOtherFrames() const {
  FwDocument* doc = const_cast<CPDFChildFrame*>(this)->GetActiveDocument();
  if (!doc) return false;
  KL_POSITION pos = doc->GetFirstViewPosition();
  while (pos) {
    FwView* view = doc->GetNextView(pos);
    if (view && view->GetParentFrame() != this) return true;
  }
  return false;
}

void CPDFChildFrame::InitialUpdateFrame(FwDocument* doc, BOOL make_visible) {
  KitMDIChildWnd::InitialUpdateFrame(doc, make_visible);
  if (CPDFView* view = GetView(); view && view->IsLayoutReady()) view->UpdateScrollBars();
  if (!make_visible || Reader_GetRuntimeState().bFullScreen) return;
  if (CMainFrame* main = MainFrame(); main && Reader_GetPreferences().nOpenFileMode != 0)
    main->ApplyOpenMode();
}

bool CPDFChildFrame::AnnounceView() {
  if (view_announced_) return false;
  CPDFDoc* doc = GetPDFDoc();
  CReader_App* app = Reader_GetApp();
  if (!doc || !app) return false;
  view_announced_ = true;
  app->FireFrameCreated(reinterpret_cast<intptr_t>(doc->GetReaderDocument()), m_hWnd);
  return true;
}

bool CPDFChildFrame::BuildPanels(CPDFDoc* doc) {
  if (panels_built_ || !doc) return false;
  CReader_Document* model = doc->GetReaderDocument();
  if (HandlerOwnsDisplay(doc, model)) return false;
  // The frame the user leaves keeps its layout for the next frame to find.
  for (CPDFChildFrame* other : GetFrames())
    if (other != this && other->dock_layout_ && other->dock_layout_->IsApplied())
      if (other == Reader_GetActiveChildFrame()) other->dock_layout_->SaveLayout(0);
  CReader_App* app = Reader_GetApp();
  // Each pane placed and each tab joined asks the frame for a layout; only
  // the arrangement after the last one is ever shown.
  FwLayoutHold layout_hold(this);
  placing_panels_ = true;
  announced_page_ = -1;
  rotation_announced_ = false;
  activation_serial_ = NextActivationSerial();
  if (dock_layout_) dock_layout_->BeginIconBatch();
  if (app && doc->GetPDFDocument() && dock_layout_) {
    for (int32_t i = 0; i < app->GetToolCommandCount(); ++i)
      if (CReader_NavPanel* panel = app->GetToolByCommandIndex(i))
        PlaceNavPanel(panel, doc->GetPDFDocument());
  }
  if (app && model) {
    for (const Reader_PluginDocPanelRecord& record : app->GetDocPanelRecords())
      model->AddPanelObject(std::make_unique<CReader_PluginDocPanel>(&record));
    for (int32_t i = 0; i < model->GetPanelObjectCount(); ++i) PlacePanel(model->GetPanelObject(i));
  }
  if (dock_layout_) dock_layout_->EndIconBatch();
  if (dock_layout_ && dock_layout_->GetBarCount() > 0) {
    CKL_WideString path;
    doc->GetDocPath(path, 0);
    const int restored = dock_layout_->LoadLayout(path);
    dock_layout_->ApplyLayout(m_hWnd, restored);
    RecalcLayout();
  }
  placing_panels_ = false;
  MakeOpenPanelViews(doc->GetPDFDocument());
  panels_built_ = true;
  return true;
}

void CPDFChildFrame::PlacePanel(CReader_DocPanelProvider* panel) {
  if (!panel || !dock_layout_) return;
  CReader_PanelView* view = panel->CreateView(m_hWnd, kPanelKind);
  HWND window = view ? static_cast<HWND>(view->GetViewHandle()) : nullptr;
  if (!window || !::IsWindow(window)) return;
  const CKL_WideString title = panel->GetTitle();
  CKL_DockingControlBar* pane = dock_layout_->AddBar(this, title);
  if (!pane) return;
  ::SetParent(window, pane->m_hWnd);
  ::ShowWindow(window, SW_SHOW);
  CReader_PanelDesc desc;
  desc.panelWindow = window;
  desc.title = title;
  desc.caption = title;
  desc.name = panel->GetName();
  dock_layout_->ConfigureBar(desc, dock_layout_->GetBarCount() - 1);
}

void CPDFChildFrame::PlaceNavPanel(CReader_NavPanel* panel, CPDF_Document* document) {
  const CKL_WideString title = panel->GetTitle();
  CKL_DockingControlBar* pane = dock_layout_->AddBar(this, title);
  if (!pane) return;
  HWND page_window = pane->m_hWnd;
  CReader_App* app = Reader_GetApp();
  if (app && panel->MakesViewsOnDemand()) {
    if (!panel->WouldMakeViewOf(document)) {
      dock_layout_->RemoveBar(pane);
      pane->DestroyWindow();
      return;
    }
    // The pane and its tab as they will be; the view waits until it is
    // needed.
    const int32_t command_id = app->GetToolCommandId(panel->GetCommandName());
    pending_pages_.push_back(
        std::make_unique<PendingPanelPage>(this, command_id, document, page_window));
    CReader_PanelDesc desc;
    desc.title = title;
    desc.caption = title;
    desc.name = panel->GetCommandName();
    desc.icon = panel->GetLargeIcon();
    desc.callback = pending_pages_.back().get();
    desc.bottomGroup = panel->IsBottomGroupPanel();
    dock_layout_->ConfigureBar(desc, dock_layout_->GetBarCount() - 1);
    // The id the view's window will give the pane, for the layout restored
    // and saved before the view is made.
    if (const UINT id = panel->ViewControlId())
      ::SetWindowLongPtrW(page_window, GWLP_ID, static_cast<LONG_PTR>(id));
    nav_pages_.push_back({command_id, page_window});
    panel->DeferPanelView(document, page_window, nav_view_maker_.get());
    return;
  }
  CReader_NavPanelView* view = panel->CreatePanelView(document, page_window);
  if (!view) {
    dock_layout_->RemoveBar(pane);
    pane->DestroyWindow();
    return;
  }
  HWND window = view->GetWindow();
  CReader_PanelDesc desc;
  desc.panelWindow = window && ::IsWindow(window) ? window : nullptr;
  desc.title = title;
  desc.caption = title;
  desc.name = panel->GetCommandName();
  desc.icon = panel->GetLargeIcon();
  desc.callback = dynamic_cast<IReader_PanelCallback*>(view);
  desc.bottomGroup = panel->IsBottomGroupPanel();
  dock_layout_->ConfigureBar(desc, dock_layout_->GetBarCount() - 1);
  // Panels finish their window when it is first shown; the pane keeps it
  // out of sight until its tab is active.
  if (desc.panelWindow) ::ShowWindow(desc.panelWindow, SW_SHOW);
  if (CReader_App* app = Reader_GetApp())
    nav_pages_.push_back({app->GetToolCommandId(panel->GetCommandName()), page_window});
  panel->ActivatePanelView(document, page_window);
}

void CPDFChildFrame::MakeNavPanelView(CReader_NavPanel* panel, CPDF_Document* document,
                                      HWND page_window) {
  // The pane may be lent to another frame's layout (in place): it is
  // reached through its window.
  auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(PaneOf(page_window));
  CReader_NavPanelView* view = pane ? panel->CreatePanelView(document, page_window) : nullptr;
  if (!view) {
    // The pane stays (it may be on screen), empty; the page goes.
    std::erase_if(nav_pages_, [&](const NavPanelPage& entry) {
      return entry.page_window == page_window && entry.Panel() == panel;
    });
    return;
  }
  HWND window = view->GetWindow();
  if (window && !::IsWindow(window)) window = nullptr;
  // What ConfigureBar gave the pane, with the window and the view's own
  // callback; the pane keeps its name and icon.
  const CKL_WideString title = panel->GetTitle();
  const CReader_PanelInfo* info = pane->GetPanelInfo();
  pane->SetPanel(window, title, title, panel->GetCommandName(), info->tabLocation, nullptr,
                 dynamic_cast<IReader_PanelCallback*>(view));
  if (window) {
    ::ShowWindow(window, SW_SHOW);
    // The pane was laid out without the window: it takes the pane's area
    // now.
    pane->AdjustLayout();
  }
  if (IsLastActivatedFrameOf(document)) panel->ActivatePanelView(document, page_window);
  if (announced_page_ < 0 && !rotation_announced_) return;
  if (CReader_NavPanelView* to_sync = panel->FindViewToSync(document, page_window)) {
    if (announced_page_ >= 0) to_sync->SyncToPage(announced_page_);
    if (rotation_announced_) to_sync->SetRotation(announced_rotation_);
  }
}

void CPDFChildFrame::MakeOpenPanelViews(CPDF_Document* document) {
  for (const std::unique_ptr<PendingPanelPage>& pending : pending_pages_) {
    const HWND page_window = pending->GetPageWindow();
    if (!IsPaneOpen(PaneOf(page_window))) {
      pending->SettleNotedActivation();
    } else if (pending->IsNoted()) {
      pending->MakeAndTell();
    } else {
      // Open but never activated (a pane of its own): made now; its view
      // hears of an activation when one comes, as before.
      auto entry =
          std::find_if(nav_pages_.begin(), nav_pages_.end(),
                       [&](const NavPanelPage& page) { return page.page_window == page_window; });
      if (CReader_NavPanel* panel = entry != nav_pages_.end() ? entry->Panel() : nullptr)
        panel->MakeDeferredView(document, page_window);
    }
  }
}

bool CPDFChildFrame::IsLastActivatedFrameOf(CPDF_Document* document) const {
  for (CPDFChildFrame* other : GetFrames())
    if (other != this && other->activation_serial_ > activation_serial_ &&
        other->CoreDocument() == document)
      return false;
  return true;
}

CReader_NavPanel* CPDFChildFrame::NavPanelPage::Panel() const {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetToolByCommandId(command_id) : nullptr;
}

CPDF_Document* CPDFChildFrame::CoreDocument() const {
  CPDFDoc* doc = GetPDFDoc();
  return doc ? doc->GetPDFDocument() : nullptr;
}

void CPDFChildFrame::AnnouncePageToPanels(int32_t page) {
  CPDF_Document* document = CoreDocument();
  if (!document) return;
  announced_page_ = page;
  // Copied: a lookup may make a promised view of another of the
  // document's pages, and a view that cannot be made takes its page off
  // its frame's list.
  const std::vector<NavPanelPage> pages = nav_pages_;
  for (const NavPanelPage& entry : pages)
    if (CReader_NavPanel* panel = entry.Panel())
      if (!panel->IsViewDeferred(document, entry.page_window))
        if (CReader_NavPanelView* view = panel->FindViewToSync(document, entry.page_window))
          view->SyncToPage(page);
}

void CPDFChildFrame::AnnounceRotationToPanels(int32_t rotation) {
  CPDF_Document* document = CoreDocument();
  if (!document) return;
  rotation_announced_ = true;
  announced_rotation_ = rotation;
  const std::vector<NavPanelPage> pages = nav_pages_;
  for (const NavPanelPage& entry : pages)
    if (CReader_NavPanel* panel = entry.Panel())
      if (!panel->IsViewDeferred(document, entry.page_window))
        if (CReader_NavPanelView* view = panel->FindViewToSync(document, entry.page_window))
          view->SetRotation(rotation);
}

void CPDFChildFrame::RetitlePanels() {
  for (const NavPanelPage& entry : nav_pages_) {
    CReader_NavPanel* panel = entry.Panel();
    if (!panel || !::IsWindow(entry.page_window)) continue;
    const CKL_WideString title = panel->GetTitle();
    ::SetWindowTextW(entry.page_window, static_cast<const char16_t*>(title));
  }
}

void CPDFChildFrame::RefreshPanels(CPDFDoc* doc) {
  CReader_Document* model = doc ? doc->GetReaderDocument() : nullptr;
  if (!model) return;
  for (int32_t i = 0; i < model->GetPanelObjectCount(); ++i)
    if (CReader_DocPanelProvider* panel = model->GetPanelObject(i))
      panel->OnUpdate(m_hWnd, kPanelKind);
}

// --- Title ---------------------------------------------------------------------

std::u16string CPDFChildFrame::GetFrameText() const {
  CPDFDoc* doc = GetPDFDoc();
  CMainFrame* main = MainFrame();
  if (Reader_TitleLookupProc lookup = main ? main->GetTitleLookup() : nullptr;
      lookup && doc && !doc->GetPathName().IsEmpty()) {
    char16_t buffer[kTitleLookupCapacity] = {};
    lookup(static_cast<const char16_t*>(doc->GetPathName()), reinterpret_cast<intptr_t>(buffer),
           kTitleLookupCapacity);
    // The buffer's last unit stays 0 whatever the callback wrote.
    buffer[kTitleLookupCapacity - 1] = 0;
    if (buffer[0]) return std::u16string(buffer);
  }
  if (!doc || !main || Reader_GetRuntimeState().bInPlace) return KitMDIChildWnd::GetFrameText();
  CKL_WideString title = doc->GetTitle();
  CReader_PDFDoc& operations = doc->GetPDFDoc();
  if (CPDF_Document* core = doc->GetPDFDocument(); core && operations.GetDisplayDocTitle()) {
    const CKL_WideString metadata_title = MetadataTitle(core);
    if (!metadata_title.IsEmpty()) title = metadata_title;
  }
  if (operations.IsEncrypted()) {
    CKL_WideString secured;
    Reader_LoadString(secured, kSecuredTextId);
    title += u" (";
    title += secured;
    title += u")";
  }
  if (CReader_Document* model = doc->GetReaderDocument(); model && model->IsModified())
    title += u" *";
  return ToU16(title);
}

// --- Commands ------------------------------------------------------------------

BOOL CPDFChildFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (splitter_.IsFourPaneSplit() &&
      std::find(std::begin(kFirstPaneCommands), std::end(kFirstPaneCommands), id) !=
          std::end(kFirstPaneCommands)) {
    if (CPDFView* first = splitter_.GetPaneView(0, 0))
      if (first->OnCmdMsg(id, code, extra, info)) return TRUE;
  } else if (CPDFView* view = GetView(); view && view->OnCmdMsg(id, code, extra, info)) {
    return TRUE;
  }
  if (code == CN_COMMAND && !info && id >= kFirstPluginCommand && id <= kLastPluginCommand &&
      RunPluginCommand(id))
    return TRUE;
  return KitMDIChildWnd::OnCmdMsg(id, code, extra, info);
}

bool CPDFChildFrame::RunPluginCommand(UINT id) {
  CReader_App* app = Reader_GetApp();
  if (!app) return false;
  // A callback may add or remove entries: the matching ones are taken
  // first.
  std::vector<Reader_PluginCommandEntry> matching;
  for (const Reader_PluginCommandEntry& entry : app->GetPluginTimers().GetCommands())
    if (entry.id == static_cast<int32_t>(id) && entry.callback) matching.push_back(entry);
  for (const Reader_PluginCommandEntry& entry : matching) entry.callback(entry.user_data);
  return !matching.empty();
}

bool CPDFChildFrame::IsMainFullScreen() const {
  CMainFrame* main = MainFrame();
  return (main && main->IsFullScreen()) || Reader_GetRuntimeState().bFullScreen;
}

void CPDFChildFrame::EndPendingAnnotEdit() {
  if (CPDFDoc* doc = GetPDFDoc())
    if (CReader_Document* model = doc->GetReaderDocument()) model->KillFocus();
}

void CPDFChildFrame::OnSplit() {
  EndPendingAnnotEdit();
  if (splitter_.IsFourPaneSplit()) SetFourPaneSplit(0);
  if (splitter_.GetRowCount() > 1) {
    splitter_.DeleteRow(1);
    return;
  }
  split_by_command_ = true;
  RECT client{};
  ::GetClientRect(splitter_.m_hWnd, &client);
  splitter_.SplitRow((client.bottom - client.top) / 2);
}

void CPDFChildFrame::OnUpdateSplit(FwCmdUI* state) {
  state->SetCheck(splitter_.GetRowCount() >= 2 && !splitter_.IsFourPaneSplit() ? 1 : 0);
  state->Enable(!IsMainFullScreen());
}

void CPDFChildFrame::OnFourPaneSplit() {
  if (CPDFView* view = GetView()) view->StopAutoScroll();
  EndPendingAnnotEdit();
  SetFourPaneSplit(splitter_.IsFourPaneSplit() ? 0 : 1);
}

void CPDFChildFrame::OnUpdateFourPaneSplit(FwCmdUI* state) {
  state->SetCheck(splitter_.IsFourPaneSplit() ? 1 : 0);
  state->Enable(!IsMainFullScreen());
}

void CPDFChildFrame::SetFourPaneSplit(int on) {
  if (!splitter_.m_hWnd) return;
  if (!on) {
    splitter_.SetFourPaneFlag(false);
    if (CPDFView* first = splitter_.GetPaneView(0, 0)) first->EndFourPaneSplit();
    return;
  }
  while (splitter_.GetRowCount() > 1) splitter_.DeleteRow(splitter_.GetRowCount() - 1);
  while (splitter_.GetColumnCount() > 1) splitter_.DeleteColumn(splitter_.GetColumnCount() - 1);
  layout_split_ = true;
  splitter_.ShowScrollBars(kSplitBarsBoth, true);
  splitter_.SetFourPaneFlag(true);
  CPDFView* first = splitter_.GetPaneView(0, 0);
  int32_t page = 0;
  float points[8] = {};
  const bool have_points = first && first->GetSplitPoints(&page, points);
  if (have_points) first->StartAtPagePoint(page, points[0], points[1], nullptr);
  RECT client{};
  ::GetClientRect(splitter_.m_hWnd, &client);
  splitter_.SplitRow((client.bottom - client.top) / 2);
  splitter_.SplitColumn((client.right - client.left) / 2);
  // The new panes start where the first pane's page window showed those
  // points, at its zoom: (0, 1) the top middle, (1, 0) the left middle,
  // (1, 1) the centre.
  if (have_points) {
    const std::array<std::array<int, 3>, 3> panes = {{{0, 1, 6}, {1, 0, 2}, {1, 1, 4}}};
    for (const auto& [row, column, at] : panes)
      if (CPDFView* view = splitter_.GetPaneView(row, column))
        view->StartAtPagePoint(page, points[at], points[at + 1], first);
  }
}

// --- Activation ------------------------------------------------------------------

void CPDFChildFrame::ActivateFrame(int cmd) {
  // Without the system-menu style (which PreCreateWindow removes) a
  // document frame is always shown maximised; the kit's tabs place it.
  if (!(GetStyle() & WS_SYSMENU)) cmd = SW_SHOWMAXIMIZED;
  KitMDIChildWnd::ActivateFrame(cmd);
  CPDFView* view = GetView();
  if (view && !HandlerOwnsDisplay(GetPDFDoc(), nullptr)) view->UpdateScrollBars();
}

void CPDFChildFrame::AdjustClientArea() {
  KitMDIChildWnd::AdjustClientArea();
  HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(FW_IDW_PANE_FIRST));
  if (!pane) return;
  RECT rect{};
  ::GetWindowRect(pane, &rect);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  if (CReader_App* app = Reader_GetApp())
    app->FireFrameResized(m_hWnd, rect.left, rect.top, rect.right, rect.bottom);
}

void CPDFChildFrame::OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd* deactivate_wnd) {
  KitMDIChildWnd::OnMDIActivate(activate, activate_wnd, deactivate_wnd);
  CReader_App* app = Reader_GetApp();
  CPDFView* view = GetView();
  CPDFDoc* doc = GetPDFDoc();
  CReader_Document* model = doc ? doc->GetReaderDocument() : nullptr;
  if (activate) {
    if (view && app) {
      app->SetActiveDocument(model);
      if (model && view->GetDocView()) model->SetCurrentView(view->GetDocView());
      activation_serial_ = NextActivationSerial();
      // A view not made yet is activated when it is made.
      if (CPDF_Document* document = CoreDocument()) {
        const std::vector<NavPanelPage> pages = nav_pages_;
        for (const NavPanelPage& entry : pages)
          if (CReader_NavPanel* panel = entry.Panel())
            if (!panel->IsViewDeferred(document, entry.page_window))
              panel->ActivatePanelView(document, entry.page_window);
      }
      app->FireDocumentActivated(model);
      RefreshPanels(doc);
      view->StopAutoScroll();
      view->UpdateToolbarBoxes();
    }
    if (CMainFrame* main = MainFrame()) {
      if (view && !main->IsReadModeButtonEnabled() && !view->IsFullScreenPrepared())
        main->EnableReadModeButton(1);
      main->UpdateStatusBarElements(1);
      // What another document had hidden comes back; this one's own request
      // holds while it is the active one.
      if (!main->IsFullScreen()) {
        main->RestoreWindowUI();
        if (view) main->HideWindowUI(view);
      }
    }
    return;
  }
  if (app) {
    app->SetActiveDocument(nullptr);
    if (view) app->FireDocumentDeactivated(model);
  }
  CMainFrame* main = MainFrame();
  if (activate_wnd && !FwDynamicDowncast<CPDFChildFrame>(activate_wnd) && main) {
    // No document tab takes over: the zoom box shows no zoom.
    CRibbonStatusBar& bar = main->GetStatusBarWindow();
    if (bar.m_hWnd)
      if (KitRibbonElement* box = bar.FindElement(kStatusPageNumberBox)) box->SetText(u"");
  }
}

void CPDFChildFrame::OnSysCommand(UINT id, LPARAM lParam) {
  const UINT command = id & 0xFFF0;
  CPDFView* view = GetView();
  if (view && view->IsFullScreenActive() &&
      (command == SC_MINIMIZE || command == SC_CLOSE || command == SC_RESTORE))
    return;
  KitMDIChildWnd::OnSysCommand(id, lParam);
}

// --- Full screen -------------------------------------------------------------------

void CPDFChildFrame::OnFullScreenLayout() {
  CPDFView* view = GetView();
  CMainFrame* main = MainFrame();
  const int32_t read_mode = main ? main->IsReadMode() : 0;
  if (IsMainFullScreen()) {
    if (full_screen_state_ != 1) {
      if (view && !view->IsFullScreenPrepared()) view->PrepareFullScreen();
      full_screen_state_ = 1;
    } else if (dock_layout_) {
      if (read_mode == 0 && last_read_mode_ != 0) dock_layout_->ShowBars(true);
      if (read_mode != 0) dock_layout_->ShowBars(false);
    }
    last_read_mode_ = read_mode;
    return;
  }
  if (read_mode && full_screen_state_ != 2) {
    if (view) view->ClearFullScreenPrepared();
    if (dock_layout_) dock_layout_->ShowBars(false);
    full_screen_state_ = 2;
  } else if (full_screen_state_ == 1) {
    full_screen_state_ = read_mode ? 2 : 0;
    if (view) view->UndoFullScreen();
  } else if (full_screen_state_ == 2 && !read_mode) {
    if (dock_layout_) dock_layout_->ShowBars(true);
    full_screen_state_ = 0;
  }
}

// --- Close and destroy ---------------------------------------------------------------

void CPDFChildFrame::ReportReadingProgress() {
  CMainFrame* main = MainFrame();
  CPDFView* view = GetView();
  FwDocument* doc = GetActiveDocument();
  if (!main || !main->m_hWnd || !view || !doc || !view->IsLayoutReady()) return;
  const int32_t count = view->GetPageCount();
  if (count <= 0) return;
  char percent[64] = {};
  std::snprintf(percent, sizeof(percent), "%.10lf",
                (view->GetCurrentPageIndex() + 1) * 100.0 / static_cast<double>(count));
  // Both strings are the receiver's to read during the send and ours again
  // when it returns.
  auto path = std::make_unique<CKL_WideString>(doc->GetPathName());
  auto progress = std::make_unique<CKL_WideString>(CKL_WideString::FromUTF8(percent));
  ::SendMessageW(main->m_hWnd, kReadingProgressMessage, reinterpret_cast<WPARAM>(path.get()),
                 reinterpret_cast<LPARAM>(progress.get()));
}

void CPDFChildFrame::OnClose() {
  if (close_depth_ > 0) return;
  ++close_depth_;
  ReportReadingProgress();
  CPDFDoc* doc = GetPDFDoc();
  if (doc && !HasOtherFrames() && !layout_asked_ && !doc->GetPDFDoc().IsEmbedded()) {
    EndPendingAnnotEdit();
    if (doc->AskSaveChanges() == IDCANCEL) {
      --close_depth_;
      return;
    }
  }
  layout_asked_ = true;
  if (IsMainFullScreen()) {
    CMainFrame* main = MainFrame();
    CPDFView* view = GetView();
    if (main && main->CountDocumentTabs() == 1 && IsWindowVisible() && view)
      view->LeaveFullScreen();
  }
  --close_depth_;
  KitMDIChildWnd::OnClose();
}

void CPDFChildFrame::OnDestroy() {
  CReader_App* app = Reader_GetApp();
  CPDFDoc* doc = GetPDFDoc();
  // The placement goes to the hive (and, with the history on, into the
  // layout's saved states for the document's entry).
  if (dock_layout_ && dock_layout_->IsApplied()) dock_layout_->SaveLayout(1);
  if (doc && app) {
    CReader_Document* model = doc->GetReaderDocument();
    app->FireFrameDestroyed(model, m_hWnd);
    if (model)
      for (int32_t i = 0; i < model->GetPanelObjectCount(); ++i)
        if (CReader_DocPanelProvider* panel = model->GetPanelObject(i))
          panel->OnDocumentClose(model);
  }
  // The navigation panels' views of this frame go (their windows with
  // them) while the document is still there; views never made are no
  // longer promised.
  for (const NavPanelPage& entry : nav_pages_)
    if (CReader_NavPanel* panel = entry.Panel()) panel->DropDeferredViewsOf(nav_view_maker_.get());
  for (const std::unique_ptr<PendingPanelPage>& pending : pending_pages_) pending->Detach();
  if (CPDF_Document* document = CoreDocument())
    for (const NavPanelPage& entry : nav_pages_)
      if (CReader_NavPanel* panel = entry.Panel())
        panel->RemovePanelView(document, entry.page_window);
  nav_pages_.clear();
  for (auto& [id, entry] : timers_) ::KillTimer(m_hWnd, id);
  timers_.clear();
  std::erase(FrameList(), this);
  // The last document going takes read mode and its button with it.
  if (CMainFrame* main = MainFrame(); main && !Reader_GetRuntimeState().bInPlace) {
    FwMDIChildWnd* active = main->MDIGetActive();
    if (main->CountDocumentTabs() < 2 &&
        (!active || active == this || !FwDynamicDowncast<CPDFChildFrame>(active))) {
      main->EnableReadModeButton(0);
      if (main->IsReadMode()) main->LeaveReadMode();
    }
  }
  KitMDIChildWnd::OnDestroy();
}

void CPDFChildFrame::PostNcDestroy() {
  // Only now is the frame no longer counted among the document tabs: the
  // status bar's document elements go with the last one.
  CMainFrame* main = MainFrame();
  const HWND main_window = main ? main->m_hWnd : nullptr;
  KitMDIChildWnd::PostNcDestroy();
  if (main_window && ::IsWindow(main_window) && main == MainFrame())
    main->UpdateStatusBarElements(1);
}

// --- Messages and timers ---------------------------------------------------------------

BOOL CPDFChildFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kChildFrameCloseMessage) {
    *result = 0;
    if (lParam == kChildFrameCloseWhenIdle && ChildFrameModalLoopRuns()) {
      // A modal loop runs the posted messages and timers of the program,
      // while the handler that opened it (a media question, an action's
      // message box) still uses this frame's document and views when it
      // returns: the script's close comes after it.
      waiting_close_ = static_cast<intptr_t>(wParam);
      ::SetTimer(m_hWnd, kWaitingCloseTimer, kWaitingClosePeriod, nullptr);
      return TRUE;
    }
    close_result_ = static_cast<int32_t>(wParam);
    ::SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return TRUE;
  }
  if (message == kChildFrameTimerMessage) {
    OnTimerMessage(wParam, lParam);
    *result = 0;
    return TRUE;
  }
  return KitMDIChildWnd::OnMessage(message, wParam, lParam, result);
}

UINT_PTR CPDFChildFrame::NextTimerId() {
  // Ids are the frame's own, never 0 and never one still waiting; 0 when
  // every id waits.
  if (timers_.size() >= kLastPluginTimerId) return 0;
  do {
    last_timer_id_ = last_timer_id_ >= kLastPluginTimerId ? 1 : last_timer_id_ + 1;
  } while (timers_.count(last_timer_id_));
  return last_timer_id_;
}

void CPDFChildFrame::OnTimerMessage(WPARAM wParam, LPARAM lParam) {
  const void* target = reinterpret_cast<const void*>(wParam);
  const UINT interval = static_cast<UINT>(std::max<LPARAM>(lParam, 0));
  TimerEntry entry;
  if (CReader_KitMessageBar* bar = Reader_FindMessageBarOf(m_hWnd, target)) {
    entry = {true, bar};
  } else {
    CReader_App* app = Reader_GetApp();
    // A value that is no client of the list starts nothing.
    if (!target || !app || !app->GetPluginTimers().Contains(target)) return;
    entry = {false, const_cast<void*>(target)};
  }
  const UINT_PTR id = NextTimerId();
  if (!id || !::SetTimer(m_hWnd, id, interval, nullptr)) return;
  timers_[id] = entry;
}

void CPDFChildFrame::OnTimer(UINT_PTR id) {
  if (id == kWaitingCloseTimer) {
    if (waiting_close_ < 0 || ChildFrameModalLoopRuns()) return;
    ::KillTimer(m_hWnd, id);
    const intptr_t close = std::exchange(waiting_close_, -1);
    ::PostMessageW(m_hWnd, kChildFrameCloseMessage, static_cast<WPARAM>(close),
                   kChildFrameCloseWhenIdle);
    return;
  }
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    KitMDIChildWnd::OnTimer(id);
    return;
  }
  const TimerEntry entry = it->second;
  timers_.erase(it);
  ::KillTimer(m_hWnd, id);
  if (entry.message_bar) {
    if (CReader_KitMessageBar* bar = Reader_FindMessageBarOf(m_hWnd, entry.target))
      bar->Show(0, 0, 0);
    return;
  }
  // The client may have left the list (and gone) since its timer started.
  CReader_App* app = Reader_GetApp();
  if (app && app->GetPluginTimers().Contains(entry.target))
    static_cast<CReader_PluginTimerClient*>(entry.target)->OnTimer(0, 0, 0);
}
