#include "app/objects/ui/creader_kitcallbacks.h"

#include <cstring>

#include "app/chrome/creader_toolbarhost.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/win/win_message.h"

namespace {

IReader_FrameHost* Host() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetFrameHost() : nullptr;
}

CReader_UIManager* Manager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

bool HasMainFrame() {
  IReader_FrameHost* host = Host();
  return host && host->GetMainFrameWindow();
}

bool IsNamed(CReader_Toolbar* toolbar, const char* name) {
  const CKL_ByteString own = toolbar->GetName();
  return own.GetLength() == static_cast<int>(std::strlen(name)) &&
         std::memcmp(static_cast<const char*>(own), name, std::strlen(name)) == 0;
}

}  // namespace

void CReader_KitCallbacks::GetToolbarName(std::u16string& out, HWND toolbar) {
  out.clear();
  CReader_UIManager* manager = Manager();
  if (!manager || !toolbar) return;
  for (int32_t i = manager->GetToolbarCount() - 1; i >= 0; --i) {
    CReader_Toolbar* candidate = manager->GetToolbar(i);
    KitToolbar* window = candidate->GetHost() ? candidate->GetHost()->GetWindow() : nullptr;
    if (!window || window->m_hWnd != toolbar) continue;
    if (FwDynamicDowncast<KitDropDownToolbar>(window)) continue;
    // Names are kept in the system code page.
    const CKL_ByteString name = candidate->GetName();
    const CKL_WideString wide = CKL_WideString::FromLocal(name, name.GetLength());
    out.assign(static_cast<const char16_t*>(wide), wide.GetLength());
    return;
  }
}

void CReader_KitCallbacks::GetShortcut(ACCEL& out, UINT command) {
  out = ACCEL{0, 0, 0};
  IReader_FrameHost* host = Host();
  if (!host || !host->GetMainFrameWindow()) return;
  ACCEL entry{};
  if (host->FindShortcut(command, &entry)) {
    out = entry;
    return;
  }
  if (!host->IsTabbedToolbar()) return;
  CReader_Menu* start = host->GetStartMenu();
  CReader_MenuBar* bar = host->GetMenuBar();
  CReader_MenuItem* item =
      start ? start->FindItemByCommand(static_cast<int32_t>(command), true) : nullptr;
  if (!item || !bar) return;
  const int32_t id = bar->GetCommandIdByName(item->GetName(), true);
  if (id > 0 && host->FindShortcut(static_cast<uint32_t>(id), &entry)) out = entry;
}

BOOL CReader_KitCallbacks::IsClassicToolbarPreferred() {
  CReader_App* app = Reader_GetApp();
  if (!HasMainFrame() || !app || !app->GetSettingsStore()) return FALSE;
  return app->GetSettingsStore()->ReadInt(u"Windows\\Toolbars", u"TabbedToolbar", 0) == 0;
}

BOOL CReader_KitCallbacks::IsTabbedToolbarMode() {
  IReader_FrameHost* host = Host();
  return host && host->GetMainFrameWindow() && host->IsTabbedToolbar() ? TRUE : FALSE;
}

BOOL CReader_KitCallbacks::IsFullScreen() {
  IReader_FrameHost* host = Host();
  return host && host->IsFullScreen() ? TRUE : FALSE;
}

FwFrameWnd* CReader_KitCallbacks::GetMainFrame() {
  IReader_FrameHost* host = Host();
  HWND frame = host ? host->GetMainFrameWindow() : nullptr;
  return frame ? FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(frame)) : nullptr;
}

void CReader_KitCallbacks::OnButtonCommand(UINT command) {
  IReader_FrameHost* host = Host();
  CReader_UIManager* manager = Manager();
  if (!host || !host->GetMainFrameWindow() || !manager) return;
  for (int32_t i = 0; i < manager->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = manager->GetToolbar(i);
    if (IsNamed(toolbar, "Format") || IsNamed(toolbar, "Property")) continue;
    if (CReader_ToolButton* button = toolbar->FindButtonByCommand(static_cast<int32_t>(command))) {
      host->RunToolbarButton(button);
      return;
    }
  }
}

BOOL CReader_KitCallbacks::WaitForActiveView() {
  IReader_FrameHost* host = Host();
  if (!host) return TRUE;
  if (host->GetViewModeFlag() == 1) return TRUE;
  HANDLE job = host->GetActiveViewPendingJob();
  if (!job) return TRUE;
  // No time limit, as the job decides how long it runs; sends from the job
  // to this thread are served meanwhile so neither side blocks the other.
  plat::WaitDeliveringSends(1, &job, FALSE, INFINITE);
  return FALSE;
}

BOOL CReader_KitCallbacks::UsesBuiltInLanguage() {
  CReader_App* app = Reader_GetApp();
  if (!app) return TRUE;
  int32_t active = 0, id = 0;
  app->GetUILanguage(&active, &id);
  return active && id != kReaderBuiltInLanguageId ? FALSE : TRUE;
}

BOOL CReader_KitCallbacks::IsAppFlagPairSet() {
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  return host && host->IsAppFlagPairSet() ? TRUE : FALSE;
}

void Reader_InstallKitCallbacks() {
  if (KitHostCallbacks::Get()) return;
  // Lives to the end of the program: the kit may ask during shutdown.
  static CReader_KitCallbacks* callbacks = new CReader_KitCallbacks;
  KitHostCallbacks::Set(callbacks);
}
