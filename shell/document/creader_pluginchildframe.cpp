#include "shell/document/creader_pluginchildframe.h"

#include <algorithm>
#include <cstring>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_pluginrecord.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_view.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/frame/cmainframe.h"

const FwRuntimeClass CReader_PluginChildFrame::kClass =
    FwRuntimeClassOf<CReader_PluginChildFrame, KitMDIChildWnd>("CReader_PluginChildFrame");

namespace creader_pluginchildframe {

constexpr FwCmdEntry kPluginFrameCommands[] = {
    FwOnUpdate<&CReader_PluginChildFrame::OnUpdateDisabled>(ID_FILE_SAVE),
    FwOnUpdate<&CReader_PluginChildFrame::OnUpdateDisabled>(ID_FILE_PRINT),
};

// The buffer of the plug-in's title lookup, in characters with the end.
constexpr int kTitleCapacity = 260;

CMainFrame* MainFrame() { return FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()); }

bool IsLastFrameOf(FwDocument* doc, FwFrameWnd* frame) {
  KL_POSITION position = doc->GetFirstViewPosition();
  while (position) {
    FwView* view = doc->GetNextView(position);
    if (view && view->GetParentFrame() != frame) return false;
  }
  return true;
}

}  // namespace creader_pluginchildframe

BOOL CReader_PluginChildFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  static constexpr int32_t kForwarded[] = {kReaderCmdFirstPage,    kReaderCmdPreviousPage,
                                           kReaderCmdNextPage,     kReaderCmdLastPage,
                                           kReaderCmdSinglePage,   kReaderCmdContinuous,
                                           kReaderCmdFacing,       kReaderCmdContinuousFacing,
                                           kReaderCmdPreviousView, kReaderCmdNextView};
  CReader_App* app = info ? nullptr : Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  if (status && status->GetHandler() &&
      std::find(std::begin(kForwarded), std::end(kForwarded), static_cast<int32_t>(id)) !=
          std::end(kForwarded)) {
    if (code == CN_UPDATE_COMMAND_UI && extra &&
        status->ForwardUpdate(static_cast<int32_t>(id), static_cast<FwCmdUI*>(extra)))
      return TRUE;
    if (code == CN_COMMAND && status->ForwardCommand(static_cast<int32_t>(id))) return TRUE;
  }
  return KitMDIChildWnd::OnCmdMsg(id, code, extra, info);
}

const FwCmdMap CReader_PluginChildFrame::kCommandMap{
    &KitMDIChildWnd::kCommandMap, creader_pluginchildframe::kPluginFrameCommands};

CReader_PluginChildFrame::CReader_PluginChildFrame() = default;

CReader_PluginChildFrame::~CReader_PluginChildFrame() = default;

void CReader_PluginChildFrame::SetCloseInfo(const CReader_PluginCloseInfo* info) {
  if (!info) {
    close_info_.reset();
    return;
  }
  auto copy = std::make_unique<CReader_PluginCloseInfo>(Reader_CopyPluginRecord(info));
  close_info_ = std::move(copy);
}

HWND CReader_PluginChildFrame::GetActiveViewWindow() {
  FwView* view = GetActiveView();
  return view ? view->m_hWnd : nullptr;
}

std::u16string CReader_PluginChildFrame::GetFrameText() const {
  using creader_pluginchildframe::kTitleCapacity;
  FwView* view = GetActiveView();
  FwDocument* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return KitMDIChildWnd::GetFrameText();
  CMainFrame* main = creader_pluginchildframe::MainFrame();
  if (Reader_TitleLookupProc lookup = main ? main->GetTitleLookup() : nullptr;
      lookup && !doc->GetPathName().IsEmpty()) {
    char16_t buffer[kTitleCapacity] = {};
    lookup(static_cast<const char16_t*>(doc->GetPathName()), reinterpret_cast<intptr_t>(buffer),
           kTitleCapacity);
    // The label ends at the buffer's end whatever the callback wrote.
    buffer[kTitleCapacity - 1] = 0;
    if (buffer[0]) return std::u16string(buffer);
  }
  const CKL_WideString& title = doc->GetTitle();
  return std::u16string(static_cast<const char16_t*>(title),
                        static_cast<size_t>(title.GetLength()));
}

BOOL CReader_PluginChildFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~static_cast<LONG>(WS_BORDER | WS_SYSMENU | FWS_ADDTOTITLE);
  cs.style |= static_cast<LONG>(kPluginFrameStyles);
  return KitMDIChildWnd::PreCreateWindow(cs);
}

void CReader_PluginChildFrame::ActivateFrame(int cmd) {
  if (KitMDIFrameWnd* main = GetKitMDIFrame();
      main && main->GetMDIClientArea().GetGroupCount() > 0) {
    KitMDIClientArea& area = main->GetMDIClientArea();
    int tab = -1;
    const int group_index = area.FindChild(m_hWnd, &tab);
    KitMDITabWnd* group = area.GetGroup(group_index >= 0 ? group_index : 0);
    if (group && group->GetTabHwnd(group->GetActiveTab()) != m_hWnd) {
      group->SetActiveTab(group->GetTabsNum() - 1);
      RecalcLayout();
    }
  }
  if (handler_) handler_->OnActivate(GetActiveViewWindow());
  KitMDIChildWnd::ActivateFrame(cmd);
}

void CReader_PluginChildFrame::OnMDIActivate(BOOL activate, FwWnd* activate_wnd,
                                             FwWnd* deactivate_wnd) {
  KitMDIChildWnd::OnMDIActivate(activate, activate_wnd, deactivate_wnd);
  if (handler_) {
    if (activate)
      handler_->OnActivate(GetActiveViewWindow());
    else
      handler_->OnDeactivate(GetActiveViewWindow());
  }
  if (!activate) return;
  if (CMainFrame* main = creader_pluginchildframe::MainFrame(); main && main->m_hWnd) {
    // A tab without a PDF document: the bars and the status bar's zoom and
    // page controls follow the update pass at once, not at the next idle.
    main->UpdateStatusBarElements(1);
    main->RunUpdatePass();
  }
  if (CReader_App* app = Reader_GetApp())
    if (CReader_UIManager* ui = app->GetUIManager()) ui->ShowPanelPage("AdvSearchTaskPane", 0);
}

void CReader_PluginChildFrame::OnClose() {
  int32_t result = 1;
  HWND view = GetActiveViewWindow();
  if (close_info_ && close_info_->on_close)
    result = close_info_->on_close(close_info_->user_data, view);
  if (handler_) {
    if (result == 0) return;
    handler_->OnClose(view);
  }
  if (result == 0) return;
  // The document of its last frame closes first, while this frame is still
  // the active tab, and takes the frame with it.
  FwDocument* doc = GetActiveDocument();
  if (doc && doc->m_bAutoDelete && creader_pluginchildframe::IsLastFrameOf(doc, this)) {
    if (doc->CanCloseFrame(this)) doc->OnCloseDocument();
    return;
  }
  KitMDIChildWnd::OnClose();
}

// The plug-in paints the whole tab.
BOOL CReader_PluginChildFrame::OnEraseBkgnd(HDC dc) {
  (void)dc;
  return TRUE;
}

void CReader_PluginChildFrame::OnUpdateDisabled(FwCmdUI* state) { state->Enable(FALSE); }
