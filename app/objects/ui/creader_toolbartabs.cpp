#include "app/objects/ui/creader_toolbartabs.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/win/win_window.h"

CReader_Toolbar* CReader_ToolbarTabs::FindTab(const CKL_ByteString& name) const {
  CReader_App* app = Reader_GetApp();
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  if (!ui_ || !host || !host->IsTabbedToolbar()) return nullptr;
  if (name.EqualNoCase(kReaderFavoriteToolbar)) return nullptr;
  CReader_Toolbar* toolbar = ui_->FindToolbar(name, nullptr);
  KitToolbar* bar = toolbar && !toolbar->IsDropDown() ? toolbar->GetBarWnd() : nullptr;
  if (!bar || !bar->m_hWnd) return nullptr;
  if (KitTabbedToolbar* tabbed = host->GetTabbedToolbar())
    return tabbed->FindTab(bar->m_hWnd) >= 0 ? toolbar : nullptr;
  // The frame has yet to lay out its tabs: it makes one of every toolbar
  // window that is shown.
  return (::GetWindowLongW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE) ? toolbar : nullptr;
}
