#include "epub/module/cepub_panelsmenu.h"

#include <new>
#include <string>

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/module/cepub_module.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/cepub_panemanager.h"
#include "epub/module/epub_resources.h"
#include "platform/win/win_window.h"

namespace cepub_panelsmenu_detail {

constexpr int32_t kPagesCommand = 28641;
constexpr int32_t kBookmarksCommand = 28642;
constexpr int32_t kShowOrHideCommand = 28643;
constexpr int32_t kResetCommand = 28644;
constexpr int kMenuTextLimit = 256;

struct PanelItemRow {
  int32_t id;
  const char* name;
  uint32_t icon;     // 0: none
  uint32_t tooltip;  // 0: none
};
constexpr PanelItemRow kRows[] = {
    {kPagesCommand, kEpubPagesItem, kEpubImagePages, kEpubTextPagesTip},
    {kBookmarksCommand, kEpubBookmarksItem, kEpubImageBookmarks, kEpubTextBookmarksTip},
    {kShowOrHideCommand, kEpubShowOrHideItem, 0, kEpubTextPanelTip},
    {kResetCommand, kEpubResetItem, 0, 0},
};

// Each item's client data, freed with the item.
struct PanelItemData {
  int32_t id;
  CReader_App* app;
};

void FreeData(void* data) { delete static_cast<PanelItemData*>(data); }

// The module's service and the pane of the active frame, while a book is
// current there; null otherwise.
CEPUB_ModuleService* Service(const PanelItemData* data) {
  return dynamic_cast<CEPUB_ModuleService*>(EPUB_GetModuleService(data ? data->app : nullptr));
}

CReader_DockLayout* ActivePane(const PanelItemData* data) {
  CEPUB_ModuleService* service = Service(data);
  if (!service || !service->HasCurrentBook()) return nullptr;
  return service->ActivePane();
}

const char* PanelOf(int32_t id) {
  if (id == kPagesCommand) return kEpubPagesPanel;
  if (id == kBookmarksCommand) return kEpubBookmarksPanel;
  return nullptr;
}

int Enabled(void* client) {
  const auto* data = static_cast<PanelItemData*>(client);
  CReader_DockLayout* pane = ActivePane(data);
  if (!pane) return 0;
  return data->id == kResetCommand ? (pane->AreAllHidden() ? 0 : 1) : 1;
}

int Marked(void* client) {
  const auto* data = static_cast<PanelItemData*>(client);
  CReader_DockLayout* pane = ActivePane(data);
  const char* panel = data ? PanelOf(data->id) : nullptr;
  return pane && panel && !pane->IsPanelHidden(panel) ? 1 : 0;
}

int Execute(void* client) {
  const auto* data = static_cast<PanelItemData*>(client);
  CEPUB_ModuleService* service = Service(data);
  CReader_DockLayout* pane = service ? service->ActivePane() : nullptr;
  if (!pane) return 0;
  if (const char* panel = PanelOf(data->id)) {
    if (pane->IsPanelHidden(panel)) {
      pane->ShowPanel(CKL_ByteString(panel), 1);
      if (CReader_PanelSink* sink = pane->GetSink()) sink->OnPanelActivated(CKL_ByteString(panel));
    } else {
      pane->ShowPanel(CKL_ByteString(panel), 0);
    }
  } else if (data->id == kShowOrHideCommand) {
    service->TogglePane();
  } else if (data->id == kResetCommand) {
    service->ResetPane();
  }
  return 1;
}

const PanelItemRow* RowOf(int32_t id) {
  for (const PanelItemRow& row : kRows)
    if (row.id == id) return &row;
  return nullptr;
}

// The pack's menu, translated, as items of the panels menu.
void FillPanelsMenu(CEPUB_Module* module, CReader_Menu* menu) {
  CReader_App* app = module->GetApp();
  CReader_UIManager* ui = app->GetUIManager();
  HMENU loaded = EPUB_LoadMenu(app, kEpubMenuPanels);
  HMENU popup = loaded ? ::GetSubMenu(loaded, 0) : nullptr;
  const int count = popup ? ::GetMenuItemCount(popup) : 0;
  for (int i = 0; i < count; ++i) {
    const UINT id = ::GetMenuItemID(popup, i);
    const PanelItemRow* row =
        id == static_cast<UINT>(-1) || id == 0 ? nullptr : RowOf(static_cast<int32_t>(id));
    CReader_CommandDesc desc;
    if (!row) {
      desc.separator = 1;
    } else {
      char16_t text[kMenuTextLimit + 1] = {};
      ::GetMenuStringW(popup, static_cast<UINT>(i), reinterpret_cast<LPWSTR>(text), kMenuTextLimit,
                       MF_BYPOSITION);
      desc.name = row->name;
      desc.caption = CKL_WideString(text);
      if (row->tooltip) desc.tooltip = EPUB_LoadString(app, row->tooltip);
      if (row->icon) desc.bitmap = module->GetIcon(row->icon);
    }
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    if (row) {
      item->SetClientData(new (std::nothrow) PanelItemData{row->id, app}, FreeData);
      item->SetComputeEnabledProc(Enabled);
      item->SetComputeMarkedProc(Marked);
      item->SetExecuteProc(Execute);
      if (row->tooltip) item->SetTooltip(desc.tooltip);
    }
    if (!menu->AddItem(item, -1, 1)) ui->DeleteMenuItem(item);
  }
  if (loaded) ::DestroyMenu(loaded);
}

}  // namespace cepub_panelsmenu_detail

using namespace cepub_panelsmenu_detail;

CReader_Menu* EPUB_BuildPanelsMenu(CEPUB_Module* module, CReader_MenuItem** top, bool* placed) {
  *top = nullptr;
  *placed = false;
  CReader_App* app = module ? module->GetApp() : nullptr;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return nullptr;
  CReader_Menu* menu = ui->NewMenu();
  if (!menu) return nullptr;
  CReader_CommandDesc desc;
  desc.name = kEpubPanelsTopItem;
  desc.caption = EPUB_LoadString(app, kEpubTextPanelsMenu);
  *top = ui->NewMenuItem(desc, menu, 1);
  if (!*top) {
    ui->DeleteMenu(menu);
    return nullptr;
  }
  FillPanelsMenu(module, menu);

  CReader_Menu* host = nullptr;
  int32_t index = -1;
  if (app->IsTabbedToolbarMode()) {
    CReader_Menu* start = ui->GetStartMenu();
    CReader_MenuItem* category = start ? start->FindItemByName("ViewSetting", false) : nullptr;
    host = category ? category->GetSubMenu() : nullptr;
    if (host) index = host->IndexOfItemByName("NavigationPanels") + 2;
  } else {
    CReader_MenuBar* bar = ui->GetMenuBar();
    host = bar ? bar->GetSubMenuByName("View", false) : nullptr;
    if (host) index = host->IndexOfItemByName("Navigation") + 1;
  }
  if (host && host->AddItem(*top, index, 1)) *placed = true;
  return menu;
}
