#include "shell/frame/creader_chromehost.h"

#include <memory>

#include "app/chrome/creader_skinlist.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/cpdf_tvpreview.h"

int CReader_ChromeHost::IsTabbedToolbarMode() {
  return frame_ && frame_->m_hWnd ? frame_->IsTabbedToolbarMode() : 0;
}

FwWnd* CReader_ChromeHost::GetFrameWindow() { return frame_; }

// While a document is active in place the main frame knows its in-place
// frame.
int CReader_ChromeHost::IsInPlaceActive() {
  return frame_ && frame_->GetInPlaceFrameWindow() != nullptr ? 1 : 0;
}

int CReader_ChromeHost::IsClassicLook() {
  const CReader_SkinList* skins = Reader_GetSkinList();
  return skins && skins->IsClassicLook() ? 1 : 0;
}

void CReader_ChromeHost::SetClassicLook(int classic) {
  if (CReader_SkinList* skins = Reader_GetSkinList()) skins->SetClassicLook(classic != 0);
}

int CReader_ChromeHost::IsChineseSimplifiedUI() {
  return app_ && app_->IsChineseSimplifiedUI() ? 1 : 0;
}

void CReader_ChromeHost::NotifyLookChanged() {
  if (app_) app_->BroadcastMainWindowShown();
}

CReader_FileHistory* CReader_ChromeHost::GetFileHistory() {
  CReaderWinApp* app = Reader_GetWinApp();
  return app ? app->GetFileHistory() : nullptr;
}

int CReader_ChromeHost::GetTaskPageCount() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  int count = 0;
  while (ui && ui->GetPanelAt(count)) ++count;
  return count;
}

CReader_TaskPageProvider* CReader_ChromeHost::GetTaskPageAt(int index, int* command_id) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_TaskPageProvider* provider = ui ? ui->GetPanelAt(index) : nullptr;
  if (provider && command_id) *command_id = ui->GetPanelIdAt(index);
  return provider;
}

int CReader_ChromeHost::TrackTaskPageMenu(const std::vector<CReader_TaskPageMenuEntry>& entries,
                                          POINT screen, HWND owner) {
  if (entries.empty()) return 0;
  auto menu = std::make_unique<CReader_Menu>();
  for (const CReader_TaskPageMenuEntry& entry : entries) {
    auto* item = new CReader_MenuItem;
    item->SetName(entry.name);
    item->SetCommandId(entry.commandId);
    CKL_WideString title = entry.title;
    if (title.IsEmpty()) title = CKL_WideString::FromLocal(static_cast<const char*>(entry.name));
    item->SetTitleField(title);
    item->SetTooltip(entry.tooltip);
    if (!menu->InsertItem(item, menu->GetItemCount(), 1)) delete item;
  }
  CReader_MenuItem* chosen =
      menu->TrackPopup(FwWnd::FromHandlePermanent(owner), screen.x, screen.y);
  if (!chosen) return 0;
  if (chosen->HasExecuteProc()) {
    chosen->Execute();
    return 0;
  }
  return chosen->GetCommandId();
}

CReader_DockLayout* CReader_ChromeHost::GetFrameDockLayout(HWND frame) {
  FwWnd* wnd = frame ? FwWnd::FromHandlePermanent(frame) : nullptr;
  if (auto* child = FwDynamicDowncast<CPDFChildFrame>(wnd)) return child->GetDockLayout();
  if (auto* in_place = FwDynamicDowncast<CPDFInPlaceFrame>(wnd)) return in_place->GetDockLayout();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  return ui && frame ? ui->GetFrameLayout(frame) : nullptr;
}

CReader_DockLayout* CReader_ChromeHost::GetActiveDockLayout() {
  if (frame_ && frame_->GetInPlaceFrameWindow()) {
    auto* in_place = FwDynamicDowncast<CPDFInPlaceFrame>(
        FwWnd::FromHandlePermanent(frame_->GetInPlaceFrameWindow()));
    return in_place ? in_place->GetDockLayout() : nullptr;
  }
  FwFrameWnd* child = Reader_GetActiveChildFrame();
  return child ? GetFrameDockLayout(child->m_hWnd) : nullptr;
}

void CReader_ChromeHost::NotifyActivePageWindow() {
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  HWND page = view ? view->GetPageWindowHandle() : nullptr;
  if (page && ::IsWindow(page)) ::PostMessageW(page, CPDF_TVPreview::kMsgAnnouncePage, 0, 0);
}

// The menu bar's "Navigation" in the classic toolbars, the "ViewSetting" >
// "NavigationPanels" of the tabbed toolbar's menu otherwise.
int CReader_ChromeHost::ShowNavigationMenu(HWND owner, POINT screen) {
  if (!frame_ || !frame_->m_hWnd || !frame_->GetMenuBar()) return 0;
  CReader_Menu* menu = nullptr;
  if (!frame_->IsTabbedToolbarMode()) {
    menu = frame_->GetMenuBar()->GetSubMenuByName(CKL_ByteString("Navigation"), true);
  } else if (CReader_Menu* start = frame_->GetStartMenu()) {
    CReader_MenuItem* setting = start->FindItemByName(CKL_ByteString("ViewSetting"), true);
    CReader_Menu* sub = setting ? setting->GetSubMenu() : nullptr;
    CReader_MenuItem* panels =
        sub ? sub->FindItemByName(CKL_ByteString("NavigationPanels"), false) : nullptr;
    menu = panels ? panels->GetSubMenu() : nullptr;
  }
  if (!menu) return 0;
  CReader_MenuItem* chosen =
      menu->TrackPopup(FwWnd::FromHandlePermanent(owner), screen.x, screen.y);
  if (chosen) {
    if (chosen->HasExecuteProc())
      chosen->Execute();
    else if (chosen->GetCommandId() > 0)
      ::PostMessageW(frame_->m_hWnd, WM_COMMAND, static_cast<WPARAM>(chosen->GetCommandId()), 0);
  }
  return 1;
}

CReader_AccountFields* CReader_ChromeHost::GetAccountFields() {
  return frame_ ? frame_->GetAccountFields() : nullptr;
}

CTVHtmlView* CReader_ChromeHost::GetHiddenWebView() {
  return frame_ ? frame_->GetHiddenWebView() : nullptr;
}

HWND CReader_ChromeHost::GetStoreViewWindow() {
  return frame_ ? frame_->GetStoreViewWindow() : nullptr;
}

int CReader_ChromeHost::IsFullScreen() {
  return frame_ && frame_->m_hWnd && frame_->IsFullScreen() ? 1 : 0;
}

int CReader_ChromeHost::ShowMenuBarItem(const char* item, POINT screen) {
  return frame_ ? frame_->ShowMenuBarItemAt(item, screen) : 0;
}

int CReader_ChromeHost::ShowStartMenu(POINT screen, HWND) {
  return frame_ ? frame_->ShowStartMenuAt(screen) : 0;
}

// --- The status bar's side ------------------------------------------------------

KitRibbonElement* CReader_ChromeHost::FindStatusBarElement(UINT id) {
  if (!frame_) return nullptr;
  if (HWND in_place = frame_->GetInPlaceFrameWindow())
    if (auto* place = FwDynamicDowncast<CPDFInPlaceFrame>(FwWnd::FromHandlePermanent(in_place)))
      return place->GetStatusBar() ? place->GetStatusBar()->FindElement(id) : nullptr;
  return frame_->FindStatusBarElement(id);
}

int CReader_ChromeHost::IsStatusBarShown() { return frame_ ? frame_->IsStatusBarWanted() : 0; }

void CReader_ChromeHost::SetStatusBarShown(int shown) {
  if (frame_) frame_->SetStatusBarWanted(shown);
}

int CReader_ChromeHost::AreDocumentElementsShown() {
  return frame_ ? frame_->AreDocumentElementsShown() : 0;
}

CReader_SettingsStore* CReader_ChromeHost::GetSettingsStore() {
  return frame_ ? frame_->GetSettingsStore() : nullptr;
}

int CReader_ChromeHost::MessageBox(HWND owner, const CKL_WideString& text, UINT style) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return IReader_ChromeHost::MessageBox(owner, text, style);
  return ui->MessageBox(text, style, CKL_WideString(), nullptr, 0, owner);
}

// The status host's pane handler gets the owner and the anchor; a module
// that answers non-zero showed its own menu.
int CReader_ChromeHost::OfferZoomMenu(HWND owner, POINT anchor) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  if (!status) return 0;
  return status->OnStatusPane(reinterpret_cast<intptr_t>(owner), anchor.x, anchor.y);
}
