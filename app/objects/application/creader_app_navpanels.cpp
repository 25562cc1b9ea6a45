// The application object's navigation panels (the tool command records),
// the panel menu, the page organizer service and the thumbnail paint
// listeners.
#include <algorithm>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/creader_thumbnailpaintlistener.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"

int32_t CReader_App::RegisterToolWithCommand(CReader_NavPanel* panel) {
  const int32_t id = kReaderFirstToolCommand + static_cast<int32_t>(tool_commands_.size());
  tool_commands_.push_back({panel, id});
  if (panel) panel->Init(this);
  return 1;
}

int32_t CReader_App::GetToolCommandId(const CKL_ByteString& name) {
  for (const ToolCommand& entry : tool_commands_)
    if (entry.panel && entry.panel->GetCommandName() == name) return entry.id;
  return 0;
}

CReader_NavPanel* CReader_App::GetToolByCommandId(int32_t id) {
  for (const ToolCommand& entry : tool_commands_)
    if (entry.id == id) return entry.panel;
  return nullptr;
}

CReader_NavPanel* CReader_App::GetToolByCommandIndex(int32_t index) {
  if (index < 0 || index >= GetToolCommandCount()) return nullptr;
  return tool_commands_[static_cast<size_t>(index)].panel;
}

int32_t CReader_App::GetToolCommandIdAt(int32_t index) const {
  if (index < 0 || index >= GetToolCommandCount()) return 0;
  return tool_commands_[static_cast<size_t>(index)].id;
}

CReader_NavPanel* CReader_App::FindToolByName(const CKL_ByteString& name) {
  for (const ToolCommand& entry : tool_commands_)
    if (entry.panel && entry.panel->GetCommandName() == name) return entry.panel;
  return nullptr;
}

int32_t CReader_App::RegisterThumbnailPaintListener(CReader_ThumbnailPaintListener* listener) {
  if (!listener) return 0;
  thumbnail_paint_listeners_.push_back(listener);
  return RegisterListenerA(listener);
}

void CReader_App::UnregisterThumbnailPaintListener(CReader_ThumbnailPaintListener* listener) {
  std::erase(thumbnail_paint_listeners_, listener);
  std::erase(general_listeners_, static_cast<void*>(listener));
}

// The general list decides the order; only objects recorded as paint
// listeners are called (the list holds objects of other kinds too).
void CReader_App::BeginThumbnailPaint(CReader_ThumbnailSite* site, HDC dc) {
  const std::vector<void*> listeners = general_listeners_;
  for (void* object : listeners)
    for (CReader_ThumbnailPaintListener* listener : thumbnail_paint_listeners_)
      if (static_cast<void*>(listener) == object) {
        listener->OnBeginThumbnailPaint(site, dc);
        break;
      }
}

void CReader_App::EndThumbnailPaint(CReader_ThumbnailSite* site, HDC dc) {
  const std::vector<void*> listeners = general_listeners_;
  for (void* object : listeners)
    for (CReader_ThumbnailPaintListener* listener : thumbnail_paint_listeners_)
      if (static_cast<void*>(listener) == object) {
        listener->OnEndThumbnailPaint(site, dc);
        break;
      }
}

void Reader_UpdatePanelMenu(CReader_Menu* menu) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!menu || !app) return;
  for (int32_t i = 0; i < app->GetToolCommandCount(); ++i) {
    CReader_NavPanel* panel = app->GetToolByCommandIndex(i);
    if (!panel) continue;
    const int32_t id = app->GetToolCommandIdAt(i);
    CKL_WideString text = panel->GetMenuText();
    if (text.IsEmpty()) text = panel->GetTitle();
    const CKL_WideString tooltip = panel->GetTooltip();
    if (CReader_MenuItem* item = menu->FindItemByCommand(id, false)) {
      item->SetTitle(text);
      item->SetTooltip(tooltip);
      continue;
    }
    if (!ui) continue;
    CReader_CommandDesc desc;
    desc.name = panel->GetCommandName();
    desc.caption = text;
    desc.tooltip = tooltip;
    desc.bitmap = panel->GetSmallIcon();
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 0);
    if (!item) continue;
    item->SetCommandId(id);
    if (!menu->AddItem(item, 0, 1)) delete item;
  }
}
