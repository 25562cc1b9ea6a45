#include "media/links/creader_linkmodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_propertybox.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_toolbartabs.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_memory.h"
#include "media/links/creader_linkannothandler.h"
#include "media/links/creader_linkappearancepage.h"
#include "media/links/creader_quadlinktool.h"
#include "media/links/creader_rectlinktool.h"
#include "media/links/link_strings.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace link_module {

// Permission to modify the contents.
constexpr uint32_t kPermissionModify = 8;
// The document mode in which link tools are never offered (a dynamic XFA
// form, whose pages are not PDF pages).
constexpr int32_t kDynamicXFAMode = 1;

constexpr char kEditMenu[] = "Edit";
constexpr char kRectLinkItem[] = "RectLink";
constexpr char kQuadLinkItem[] = "QuadLink";
// The tabbed toolbar's drop-down of the two tools, on the "Edit" tab after
// the item it follows.
constexpr char kTabItem[] = "Link";
constexpr char kTabItemAfter[] = "Add Bookmark";

CReader_Menu* EditMenu(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(kEditMenu, false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

// The "Edit" tab of the tabbed toolbar (also its button panel), or null.
CReader_Toolbar* EditTab(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_ToolbarTabs* tabbed = ui ? ui->GetTabbedToolbar() : nullptr;
  return tabbed ? tabbed->FindTab(kEditMenu) : nullptr;
}

// The drop-down menu of the tab's "Link" item, or null.
CReader_Menu* TabDropDown(CReader_ToolButton* link) {
  CReader_MenuItem* item = link ? link->GetMenuItem() : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

// Gives item, when there is one, its title and tooltip from the pack.
void Retext(CReader_App* app, CReader_MenuItem* item, uint32_t title, uint32_t tooltip) {
  if (!item) return;
  item->SetTitle(Link_LoadString(app, title));
  item->SetTooltip(Link_LoadString(app, tooltip));
}

int SelectTool(void* command) {
  Reader_SelectLinkTool(command);
  return 1;
}
int CanUseTool(void* command) { return Reader_CanUseLinkTool(command); }
int IsToolCurrent(void* command) { return Reader_IsLinkToolCurrent(command); }

CReader_LinkModule* Find(CReader_App* app) {
  return app ? dynamic_cast<CReader_LinkModule*>(app->GetModuleByName("LinkAnnot")) : nullptr;
}

}  // namespace link_module

// A deactivated view is where the Quadrilateral Link Tool abandons a
// half-drawn polygon.
class CReader_LinkModule::DocEvents final : public CReader_DocEventHandler {
 public:
  explicit DocEvents(CReader_App* app) : app_(app) {}
  void OnDocumentDeactivated(IReader_Document* /*document*/) override {
    CReader_LinkModule* module = link_module::Find(app_);
    if (auto* quad = module ? dynamic_cast<CReader_QuadLinkTool*>(module->GetQuadTool()) : nullptr)
      quad->Abandon();
  }

 private:
  CReader_App* app_;
};

class CReader_LinkModule::AppEvents final : public CReader_AppEventHandler {
 public:
  explicit AppEvents(CReader_App* app) : app_(app) {}
  void OnUILanguageChanged() override {
    if (CReader_LinkModule* module = link_module::Find(app_)) module->RefreshTexts();
  }

 private:
  CReader_App* app_;
};

CReader_Module* CReader_LinkModule::Create(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_LinkModule(instance, app);
}

CReader_LinkModule::CReader_LinkModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  if (CKL_MemoryMgr* memory = app_->GetMemoryManager()) KL_SetDefaultMemoryMgr(memory);
  handler_ = std::make_unique<CReader_LinkAnnotHandler>(app_);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->RegisterHandler(handler_.get());
  doc_events_ = std::make_unique<DocEvents>(app_);
  app_->RegisterDocEventHandler(doc_events_.get());
  app_events_ = std::make_unique<AppEvents>(app_);
  app_->RegisterAppEventHandler(app_events_.get());
  rect_tool_.reset(new (std::nothrow) CReader_RectLinkTool(app_));
  if (rect_tool_) app_->RegisterTool(rect_tool_.get());
  quad_tool_.reset(new (std::nothrow) CReader_QuadLinkTool(app_));
  if (quad_tool_) app_->RegisterTool(quad_tool_.get());
  page_.reset(new (std::nothrow) CReader_LinkAppearancePage(app_));
  if (CReader_PropertyBox* box = page_ ? Reader_GetPropertyBox(app_) : nullptr)
    box->AddPage(page_.get());
  AddMenuItems();
}

void CReader_LinkModule::AddMenuItems() {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return;
  CReader_LinkPackScope scope;
  CReader_ResourcePack* pack = scope.pack();
  CKL_DIBSource* rect_image = LoadImage(pack, kLinkImageRect16);
  CKL_DIBSource* quad_image = LoadImage(pack, kLinkImageQuad16);
  if (CReader_Menu* menu = link_module::EditMenu(app_)) {
    if (menu->GetItemCount() > 0) {
      CReader_CommandDesc separator;
      separator.name = "Link Separator";
      separator.separator = 1;
      if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1))
        if (!menu->AddItem(item, -1, 1)) delete item;
    }
    AddToolItem(pack, menu, link_module::kRectLinkItem, rect_tool_.get(), kLinkStringRectTitle,
                kLinkStringRectTip, rect_image, true);
    AddToolItem(pack, menu, link_module::kQuadLinkItem, quad_tool_.get(), kLinkStringQuadTitle,
                kLinkStringQuadTip, quad_image, true);
  }
  CReader_Toolbar* tab = link_module::EditTab(app_);
  if (!tab) return;
  CReader_Menu* drop_down = ui->NewMenu();
  if (!drop_down) return;
  CReader_CommandDesc desc;
  desc.name = link_module::kTabItem;
  if (pack) desc.caption = app_->LoadStringFrom(pack, kLinkStringTabTitle);
  CReader_MenuItem* link = ui->NewMenuItem(desc, drop_down, 1);
  if (!link) {
    ui->DeleteMenu(drop_down);
    return;
  }
  // Unlike the menu's, the drop-down's entries show no mark.
  AddToolItem(pack, drop_down, link_module::kRectLinkItem, rect_tool_.get(),
              kLinkStringTabRectTitle, kLinkStringRectTip, rect_image, false);
  AddToolItem(pack, drop_down, link_module::kQuadLinkItem, quad_tool_.get(),
              kLinkStringTabQuadTitle, kLinkStringQuadTip, quad_image, false);
  // Without "Add Bookmark" on the tab the item goes to the end.
  const int32_t after = tab->IndexOfButtonByName(link_module::kTabItemAfter);
  if (!tab->InsertItem(link, after < 0 ? -1 : after + 1, 1)) ui->DeleteMenuItem(link);
}

CKL_DIBSource* CReader_LinkModule::LoadImage(CReader_ResourcePack* pack, uint32_t id) {
  CKL_DIBSource* bitmap = pack ? Reader_LoadPngPackageWhenUsed(pack, id).release() : nullptr;
  if (bitmap) bitmaps_.emplace_back(bitmap);
  return bitmap;
}

void CReader_LinkModule::AddToolItem(CReader_ResourcePack* pack, CReader_Menu* menu,
                                     const char* name, CReader_Tool* tool, uint32_t title,
                                     uint32_t tooltip, CKL_DIBSource* image, bool marked) {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui || !tool) return;
  CReader_CommandDesc desc;
  desc.name = name;
  if (pack) {
    desc.caption = app_->LoadStringFrom(pack, title);
    desc.tooltip = app_->LoadStringFrom(pack, tooltip);
  }
  desc.bitmap = image;
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(new CReader_LinkToolCommand{app_, tool}, Reader_FreeLinkToolCommand);
  item->SetExecuteProc(link_module::SelectTool);
  item->SetComputeEnabledProc(link_module::CanUseTool);
  if (marked) item->SetComputeMarkedProc(link_module::IsToolCurrent);
  if (!menu->AddItem(item, -1, 1)) delete item;
}

// Nothing is unregistered: the module ends only while the application
// shuts down, after its event handlers and the handler manager stop
// calling.
CReader_LinkModule::~CReader_LinkModule() = default;

void CReader_LinkModule::RefreshTexts() {
  namespace lm = link_module;
  if (CReader_Menu* menu = lm::EditMenu(app_)) {
    lm::Retext(app_, menu->FindItemByName(lm::kRectLinkItem), kLinkStringRectTitle,
               kLinkStringRectTip);
    lm::Retext(app_, menu->FindItemByName(lm::kQuadLinkItem), kLinkStringQuadTitle,
               kLinkStringQuadTip);
  }
  CReader_Toolbar* tab = lm::EditTab(app_);
  CReader_ToolButton* link = tab ? tab->FindButtonByName(lm::kTabItem) : nullptr;
  if (!link) return;
  link->SetLabel(Link_LoadString(app_, kLinkStringTabTitle));
  if (CReader_Menu* drop_down = lm::TabDropDown(link)) {
    lm::Retext(app_, drop_down->FindItemByName(lm::kRectLinkItem), kLinkStringTabRectTitle,
               kLinkStringRectTip);
    lm::Retext(app_, drop_down->FindItemByName(lm::kQuadLinkItem), kLinkStringTabQuadTitle,
               kLinkStringQuadTip);
  }
}

CReader_Module* CReader_BasePanelModule::Create(HINSTANCE /*instance*/, CReader_App* /*app*/) {
  return new (std::nothrow) CReader_BasePanelModule();
}

void Reader_SelectLinkTool(void* command) {
  auto* link = static_cast<CReader_LinkToolCommand*>(command);
  if (link && link->app && link->tool) link->app->SetCurrentTool(link->tool, 0, 0);
}

int32_t Reader_CanUseLinkTool(void* command) {
  auto* link = static_cast<CReader_LinkToolCommand*>(command);
  IReader_Document* document = link && link->app ? link->app->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == link_module::kDynamicXFAMode) return 0;
  return document->CheckPermission(link_module::kPermissionModify) ? 1 : 0;
}

int32_t Reader_IsLinkToolCurrent(void* command) {
  auto* link = static_cast<CReader_LinkToolCommand*>(command);
  return link && link->app && link->tool && link->app->GetCurrentTool() == link->tool ? 1 : 0;
}

void Reader_FreeLinkToolCommand(void* command) {
  delete static_cast<CReader_LinkToolCommand*>(command);
}
