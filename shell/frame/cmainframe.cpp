// The main frame's construction, window class, title, creation steps,
// status bar, tabbed-toolbar set-up, loading and size limits.
#include "shell/frame/cmainframe.h"

#include "shell/frame/cmainframe_droptarget.h"
#include "shell/frame/cmainframe_toolbarmodel.h"
#include "shell/frame/creader_chromehost.h"

#include "app/chrome/bars/creadmodebutton.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/toolbars/ctoolbartabwnd.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/cpdf_menubutton.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/system/win_module.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CMainFrame::kClass =
    FwRuntimeClassOf<CMainFrame, KitMDIFrameWnd>("CMainFrame");

namespace cmainframe {

// Messages whose parameters name objects of this process (a tool, a
// pointer): the layer refuses them from other processes, which may post
// integer messages to the main window.
constexpr plat::PrivateMessage kPrivateMessages[] = {
    {0x415, "ReaderDefaultReaderCheck", plat::PayloadKind::kNone},
    {0x416, "ReaderRelayout", plat::PayloadKind::kNone},
    {0x419, "ReaderTrayIcon", plat::PayloadKind::kNone},
    {0x420, "ReaderSelectTool", plat::PayloadKind::kInProcessOnly},
    {0x421, "ReaderPortableDrive", plat::PayloadKind::kNone},
    {0x42B, "ReaderSignIn", plat::PayloadKind::kNone},
    {0x42C, "ReaderFramePointer", plat::PayloadKind::kInProcessOnly},
    {3001, "ReaderDragEnter", plat::PayloadKind::kInProcessOnly},
    {3002, "ReaderDrop", plat::PayloadKind::kInProcessOnly},
    {3003, "ReaderDropEx", plat::PayloadKind::kInProcessOnly},
};

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

// The stored shortcuts name their commands as the menu bar names them.
class MenuBarCommandNames : public IReader_AccelCommandNames {
 public:
  explicit MenuBarCommandNames(CMainFrame* frame) : frame_(frame) {}
  uint16_t CommandIdOf(const CKL_WideString& name) override {
    CReader_MenuBar* bar = frame_->GetMenuBar();
    const int32_t id = bar ? bar->GetCommandIdByName(CKL_ByteString::FromUnicode(name), true) : 0;
    return id > 0 && id <= 0xFFFF ? static_cast<uint16_t>(id) : 0;
  }
  bool CommandNameOf(uint16_t command, CKL_WideString* name) override {
    CReader_MenuBar* bar = frame_->GetMenuBar();
    CKL_ByteString text;
    if (!bar || !bar->GetNameByCommand(command, text) || text.IsEmpty()) return false;
    *name = CKL_WideString::FromLocal(text);
    return true;
  }

 private:
  CMainFrame* frame_;
};

}  // namespace cmainframe

CMainFrame::CMainFrame(CReader_SettingsStore* store, CReader_ProfStore* switches, CReader_App* app,
                       bool embedded)
    : store_(store), switches_(switches), app_(app), embedded_(embedded) {
  accel_manager_ = std::make_unique<CReader_AccelManager>(store_);
  // A frame made while another installed its names leaves them alone.
  if (!CReader_AccelTable::GetCommandNames()) {
    accel_names_ = std::make_unique<cmainframe::MenuBarCommandNames>(this);
    CReader_AccelTable::SetCommandNames(accel_names_.get());
  }
  toolbar_manager_ = std::make_unique<CReader_ToolbarManager>();
  toolbar_model_ = std::make_unique<CMainFrameToolbarModel>(this, app_);
  toolbar_manager_->SetToolbarModel(toolbar_model_.get());
  toolbar_manager_->SetSettingsStore(store_);
  toolbar_manager_->SetTabbedToolbar(&tabbed_toolbar_);
  names_menu_ = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainMenuNamesId));
}

CMainFrame::~CMainFrame() {
  if (accel_names_ && CReader_AccelTable::GetCommandNames() == accel_names_.get())
    CReader_AccelTable::SetCommandNames(nullptr);
  if (chrome_host_ && Reader_GetChromeHost() == chrome_host_.get()) Reader_SetChromeHost(nullptr);
  if (drop_target_) drop_target_->Revoke();
  drop_target_.reset();
  start_menu_.reset();
  read_mode_button_.reset();
  toolbar_manager_.reset();
  if (Reader_GetToolbarModel() == toolbar_model_.get()) Reader_SetToolbarModel(nullptr);
  toolbar_model_.reset();
  if (names_menu_) DestroyMenu(names_menu_);
  if (zoom_menu_) DestroyMenu(zoom_menu_);
  Reader_FreeLanguage();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  const char16_t* class_name = embedded_ ? kMainFrameEmbeddedClass : kMainFrameClass;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW existing{};
  if (!GetClassInfoW(instance, class_name, &existing)) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(128));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = class_name;
    if (!RegisterClassW(&wc)) return FALSE;
  }
  plat::RegisterPrivateMessages(class_name, cmainframe::kPrivateMessages);
  cs.lpszClass = class_name;
  if (!KitMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~WS_CAPTION;
  cs.style |= FWS_PREFIXTITLE;
  m_strTitle = GetFrameTitle();
  return TRUE;
}

CKL_WideString CMainFrame::GetFrameTitle() const {
  CKL_WideString title;
  if (switches_ &&
      switches_->GetString(u"", u"", u"Preferences", u"MainFrameName", "Title", &title) &&
      !title.IsEmpty())
    return title;
  return cmainframe::LoadText(62011);
}

void CMainFrame::OnUpdateFrameTitle(BOOL add_to_title) {
  (void)add_to_title;
  if (!m_hWndMDIClient) return;
  const CKL_WideString frame_title = GetFrameTitle();
  FwFrameWnd* active = GetActiveFrame();
  CKL_WideString text = frame_title;
  if (active && active != this && GetWindow(m_hWndMDIClient, GW_CHILD)) {
    CKL_WideString title;
    if (FwDocument* document = active->GetActiveDocument()) title = document->GetTitle();
    CKL_WideString trimmed = frame_title;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    text = title;
    if (!trimmed.IsEmpty()) text += u" - ";
    text += frame_title;
  }
  // A change mark asks again for every edit; the same text is not sent
  // again (nor the caption repainted), as the framework's frames do. One
  // unit more than the text tells a longer current text.
  const size_t length = static_cast<size_t>(text.GetLength());
  std::u16string current(length + 2, u'\0');
  const int got = ::GetWindowTextW(m_hWnd, current.data(), static_cast<int>(length + 2));
  if (got == static_cast<int>(length) &&
      current.compare(0, length, static_cast<const char16_t*>(text), length) == 0)
    return;
  ::SetWindowTextW(m_hWnd, static_cast<const char16_t*>(text));
}

void CMainFrame::ChooseToolbarMode() {
  if (embedded_) {
    tabbed_mode_ = 0;
    return;
  }
  int32_t may_change = 1;
  if (switches_)
    switches_->GetInteger(u"Preferences", u"DisableWriteToolbarMode", u"Preferences",
                          u"ToolbarMode", "Write", &may_change);
  int32_t imposed = 0;
  if (switches_ && switches_->GetInteger(u"Preferences", u"ToolbarMode", u"Preferences",
                                         u"ToolbarMode", "Mode", &imposed))
    tabbed_mode_ = imposed != 0;
  if (may_change && store_) {
    const int32_t stored =
        static_cast<int32_t>(store_->ReadInt(u"Windows", u"IsTabbedToolbarMode", 0xFFFFFFFFu));
    if (stored != -1) tabbed_mode_ = stored != 0;
  }
}

int CMainFrame::OnCreate(CREATESTRUCTW* cs) {
  using cmainframe::LoadText;
  if (KitMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // The bars and modules below each ask for a layout as they dock and show
  // their bars; the frame is not on screen yet, so the layouts wait and run
  // once at the end (a bar hidden again on the way is laid out first).
  FwLayoutHold layout_hold(this);
  if (app_) app_->SetFrameHost(this);
  chrome_host_ = std::make_unique<CReader_ChromeHost>(this, app_);
  Reader_SetChromeHost(chrome_host_.get());
  RegisterDropTarget();

  HMENU main_menu = m_hMenuDefault ? m_hMenuDefault : GetMenu(m_hWnd);
  TrimMainMenus(main_menu, names_menu_);

  // The menu bar, from the frame's menu 128, with the program's buttons.
  menu_bar_ = new CPDF_ReaderMenuBar;
  menu_bar_->m_bAutoDelete = TRUE;
  if (!menu_bar_->Create(this, kKitMenuBarStyle, 0xE806)) {
    delete menu_bar_;
    menu_bar_ = nullptr;
    return -1;
  }
  if (main_menu) menu_bar_->CreateFromMenu(main_menu, TRUE);
  KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
  if (KitVisualManager* look = KitVisualManager::GetInstance()) look->SetMenuShadows(false);
  menu_bar_->m_bExclusiveRow = Reader_GetPreferences().bMenuExclusiveRow != 0;
  menu_model_ = std::make_unique<CReader_MenuBar>();
  menu_model_->BuildFromKitMenuBar(menu_bar_, names_menu_);

  ChooseToolbarMode();
  if (!embedded_ && !caption_bar_.Create(this, menu_bar_, 0x80)) return -1;
  if (tabbed_mode_) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HMENU captions = LoadMenuW(instance, MAKEINTRESOURCEW(kStartMenuId));
    HMENU names = LoadMenuW(instance, MAKEINTRESOURCEW(kStartMenuNamesId));
    if (captions) {
      start_menu_ = std::make_unique<CReader_Menu>();
      start_menu_->LoadFromMenu(GetSubMenu(captions, 0), names ? GetSubMenu(names, 0) : nullptr);
    }
    if (captions) DestroyMenu(captions);
    if (names) DestroyMenu(names);
  }

  if (CreateStatusBar() != 0) return -1;
  CreateTaskPane();

  EnableMDITabs(TRUE, FALSE, KitTabWnd::LOCATION_TOP, TRUE, kKitTabStyleRoundedScroll, FALSE, TRUE);
  KitMDITabAreaOptions tab_area;
  tab_area.list_label = LoadText(63576);
  tab_area.close_tooltip = LoadText(61989);
  tab_area.active_tab_close_button = TRUE;
  tab_area.max_tab_width = Reader_GetPreferences().nTabMaxWidth;
  GetMDIClientArea().SetTabAreaOptions(tab_area);
  advertisement_.CreateIn(m_hWndMDIClient);

  Reader_SetToolbarModel(toolbar_model_.get());
  if (!toolbar_manager_->CreateDefaultToolbars(this)) return -1;
  // The read-mode button (with the tabbed toolbar, the tab row's buttons)
  // is made after the modules: its picture is decoded on the picture
  // worker meanwhile.
  if (tabbed_mode_)
    Reader_DecodePackImagesAhead({kTabReadModeImage, kTabCollapseImage, kTabHelpImage});
  else
    Reader_DecodePackImagesAhead({kReadModeImage});
  toolbar_manager_->SetDefaultButtonNames();
  toolbar_manager_->SetDefaultButtonLabels();
  RemoveBuiltInEmailButton();

  // The tray item of the system menu; an empty text adds nothing.
  const CKL_WideString tray = LoadText(63446);
  if (!tray.IsEmpty())
    if (HMENU system_menu = GetSystemMenu(m_hWnd, FALSE))
      InsertMenuW(system_menu, 5, MF_BYPOSITION | MF_STRING, 2344,
                  static_cast<const char16_t*>(tray));

  if (HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainAccelId))) {
    accel_manager_->LoadDefaults(table);
    DestroyAcceleratorTable(table);
  }

  if (app_) app_->InitModules();
  TrimDefaultToolbars();
  toolbar_manager_->AddBarStyles();
  toolbar_manager_->EnableDocking();
  toolbar_manager_->LoadFavorites();
  ShowTaskPaneMenuItems();

  accel_manager_->Init();

  // The start-up tool: only the two tools a user can leave current across
  // runs are restored; any other stored name keeps the modules' choice.
  if (app_) app_->RestoreStartupTool();

  hand_tool_selects_text_ = Reader_GetPreferences().bHandToolSelect;
  EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
  if (task_pane_.m_hWnd) {
    task_pane_.DockToFrameWindow(CBRS_ALIGN_RIGHT);
    // Docked but not shown until a page is asked for.
    task_pane_.ShowControlBar(FALSE, FALSE, FALSE);
  }

  if (!tabbed_mode_) {
    read_mode_button_ = std::make_unique<CReadModeButton>();
    if (!read_mode_button_->CreateButton(this, kReadModeCommand, LoadText(kReadModeTooltipString),
                                         kReadModeImage, kReadModeAlternateImage))
      read_mode_button_.reset();
    else
      ::EnableWindow(read_mode_button_->m_hWnd, FALSE);
  }

  menu_bar_->EnableDocking(CBRS_ALIGN_TOP);
  DockControlBar(menu_bar_);
  if (tabbed_mode_)
    SetUpTabbedToolbar();
  else {
    toolbar_manager_->LoadHiddenButtons();
    toolbar_manager_->LayoutToolbars(this, toolbar_manager_->IsSavedLayoutStale());
  }
  // The shown bars' pictures are decoded on the picture worker while the
  // rest of the start comes before their first paint.
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    ui->DecodeShownToolbarPicturesAhead();
  toolbar_manager_->BuildToolbarsMenu(this, kToolbarsMenuAnchor, FALSE);
  toolbar_manager_->BuildPanelsMenu(this, FALSE);

  TranslateMenus();
  SetMenuIcons();
  EnableFullScreenMainMenu(2219);
  ReadReaderPolicies();
  html_view_.CreateIn(this);
  return 0;
}

void CMainFrame::CreateTaskPane() {
  // A frame without its task pane is no error.
  task_pane_.m_bAutoDelete = FALSE;  // a member of the frame
  if (!task_pane_.Create(cmainframe::LoadText(kTaskPaneCaptionString), this,
                         SIZE{kTaskPaneWidth, kTaskPaneHeight}, TRUE, kTaskPaneId, kTaskPaneStyle,
                         0x20, 15))
    return;
  task_pane_.SetBarStyle(task_pane_.GetBarStyle() | 0x34);
  task_pane_.EnableDocking(CBRS_ALIGN_RIGHT);
}

int CMainFrame::CreateStatusBar() {
  zoom_menu_ = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(166));
  TranslateStatusBarTexts();
  if (!status_bar_.CreateForFrame(this, document_elements_shown_, zoom_menu_)) return -1;
  return 0;
}

void CMainFrame::SetUpTabbedToolbar() {
  LockWindowUpdate(m_hWnd);
  if (!tabbed_toolbar_.m_hWnd) tabbed_toolbar_.CreateForFrame(this);
  if (menu_bar_) ShowControlBar(menu_bar_, FALSE, FALSE);
  KitToolbar* favorite = nullptr;
  // Context toolbars (shown only when needed) come with the toolbars that
  // modules mark so; every shown toolbar but "Favorite" becomes a tab.
  // Contextual toolbars come last, each made active and then hidden.
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr) {
    for (const bool contextual_pass : {false, true}) {
      for (int32_t i = 0; i < ui->GetToolbarCount(); ++i) {
        CReader_Toolbar* toolbar = ui->GetToolbar(i);
        CReader_ToolbarHost* host = toolbar ? toolbar->GetHost() : nullptr;
        KitToolbar* bar = host ? host->GetWindow() : nullptr;
        // The toolbar's own shown state: the frame is not on screen yet.
        if (!bar || !bar->m_hWnd || host->IsDropDown() ||
            !(::GetWindowLongW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE))
          continue;
        const bool contextual = toolbar_model_ && toolbar_model_->IsToolbarContextual(toolbar);
        if (contextual != contextual_pass) continue;
        if (toolbar->GetName().EqualNoCase("Favorite")) {
          favorite = bar;
          continue;
        }
        bar->SetBarStyle(0x40002800);
        tabbed_toolbar_.AddToolbarTab(bar, TRUE, contextual ? TRUE : FALSE, FALSE);
        if (contextual) tabbed_toolbar_.ShowToolbarTab(bar->m_hWnd, FALSE);
      }
    }
  }
  if (tabbed_toolbar_.m_hWnd) DockControlBar(&tabbed_toolbar_);
  if (favorite) {
    DockControlBar(favorite);
    ShowControlBar(favorite, TRUE, FALSE);
  }
  tabbed_toolbar_.SetSettingsStore(store_);
  // The saved order is a section of values, one per tab.
  if (store_ && store_->CountValues(kTabbedToolbarSection) > 0)
    tabbed_toolbar_.LoadTabOrder();
  else
    tabbed_toolbar_.ApplyDefaultTabOrder();
  LockWindowUpdate(nullptr);
  if (store_ && store_->ReadInt(u"Windows", u"IsAutoHideToolbar", 0) != 0 &&
      !tabbed_toolbar_.IsCollapsed())
    tabbed_toolbar_.ToggleCollapsed();
}

BOOL CMainFrame::LoadFrame(UINT id, DWORD style, FwWnd* parent, FwCreateContext* context) {
  // The bars shown, hidden and placed below each asked for a whole layout
  // of the frame (and the plug-in tab's bookshelf with it); one at the end
  // places them all. A frame whose window is refused may be gone already,
  // so that path leaves the hold alone.
  HoldLayout();
  if (!KitMDIFrameWnd::LoadFrame(id, style, parent, context)) return FALSE;
  ApplyMenuPolicies();
  KitMDIFrameWnd::RecalcLayout();
  if (!IsMenuBarShown() && menu_bar_) ShowControlBar(menu_bar_, FALSE, FALSE);
  // Whether the bar shows was saved with it ("bShowStatusBar").
  status_bar_.LoadState();
  const bool show_status = status_bar_wanted_ && !Reader_GetPreferences().bAutoHideStauts;
  ShowControlBar(&status_bar_, show_status, FALSE);
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  placement_restored_ = workspace && workspace->LoadState(this) != FALSE;
  KitMDIFrameWnd::RecalcLayout();
  if (maximise_before_layout_ && !placement_restored_) MaximiseHidden();
  ReleaseLayout();
  m_strTitle = GetFrameTitle();
  OnUpdateFrameTitle(TRUE);
  return TRUE;
}

void CMainFrame::MaximiseHidden() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (::IsWindowVisible(m_hWnd) || IsZoomed(m_hWnd) || !GetWindowPlacement(m_hWnd, &placement))
    return;
  MINMAXINFO limits{};
  OnGetMinMaxInfo(&limits);
  // The zoomed style first, so that the frame and its bars are told the
  // maximised size as such.
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_MAXIMIZE);
  ::SetWindowPos(m_hWnd, nullptr, limits.ptMaxPosition.x, limits.ptMaxPosition.y,
                 limits.ptMaxSize.x, limits.ptMaxSize.y,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The rectangle an un-maximise returns to stays the one the frame was
  // made with; the placement keeps the window hidden.
  placement.showCmd = SW_HIDE;
  ::SetWindowPlacement(m_hWnd, &placement);
}

void CMainFrame::RunUpdatePass() {
  if (update_pass_held_) {
    update_pass_due_ = true;
    return;
  }
  ::SendMessageW(m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

bool CMainFrame::ReleaseUpdatePasses() {
  const bool due = update_pass_due_;
  update_pass_held_ = false;
  update_pass_due_ = false;
  return due;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  if (caption_bar_.m_hWnd) caption_bar_.OnFrameMaximized(type == SIZE_MAXIMIZED);
  KitMDIFrameWnd::OnSize(type, cx, cy);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (KitMDIFrameWnd::IsFullScreen()) {
    KitMDIFrameWnd::OnGetMinMaxInfo(info);
    return;
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (IsIconic(m_hWnd)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(m_hWnd, &placement)) window = placement.rcNormalPosition;
  }
  RECT work{};
  const POINT centre{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
  const RECT centre_rect{centre.x, centre.y, centre.x + 1, centre.y + 1};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (HMONITOR handle = MonitorFromRect(&centre_rect, MONITOR_DEFAULTTONEAREST);
      handle && GetMonitorInfoW(handle, &monitor)) {
    work = monitor.rcWork;
    OffsetRect(&work, -monitor.rcMonitor.left, -monitor.rcMonitor.top);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  }
  const int frame = GetSystemMetrics(SM_CXFRAME);
  info->ptMaxPosition = POINT{work.left, work.top - frame + 1};
  info->ptMaxSize = POINT{work.right - work.left, work.bottom + frame - work.top - 1};
  info->ptMinTrackSize = POINT{kMainFrameMinWidth, kMainFrameMinHeight};
}

int CMainFrame::IsMenuBarShown() const {
  if (const_cast<CMainFrame*>(this)->KitMDIFrameWnd::IsFullScreen())
    return menu_bar_ && menu_bar_->m_hWnd && ::IsWindowVisible(menu_bar_->m_hWnd) ? 1 : 0;
  return menu_bar_wanted_ && !tabbed_mode_ ? 1 : 0;
}

int CMainFrame::ShowMenuBar() {
  if (IsMenuBarShown() || !menu_bar_) return 0;
  if (!KitMDIFrameWnd::IsFullScreen()) menu_bar_wanted_ = 1;
  ShowControlBar(menu_bar_, TRUE, FALSE);
  return 1;
}

int CMainFrame::HideMenuBar() {
  if (!IsMenuBarShown() || !menu_bar_) return 0;
  if (!KitMDIFrameWnd::IsFullScreen()) menu_bar_wanted_ = 0;
  ShowControlBar(menu_bar_, FALSE, FALSE);
  KitMDIFrameWnd::RecalcLayout();
  return 1;
}

KitStatusBar* CMainFrame::GetStatusBar() { return status_bar_.m_hWnd ? &status_bar_ : nullptr; }

int32_t CMainFrame::IsInPlaceDocFrame() {
  FwWnd* frame = in_place_frame_ ? FwWnd::FromHandle(in_place_frame_) : nullptr;
  return frame && frame->IsKindOf(&FwOleDocIPFrameWnd::kClass) ? 1 : 0;
}
