#include "media/links/creader_linkmodule.h"

#include <new>

#include "annot/framework/annots/creader_annothandlermgr.h"
#include "annot/framework/modules/creader_propertybox.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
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

CReader_Menu* EditMenu(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(kEditMenu, false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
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
  CReader_Menu* menu = link_module::EditMenu(app_);
  if (!ui || !menu) return;
  if (menu->GetItemCount() > 0) {
    CReader_CommandDesc separator;
    separator.name = "Link Separator";
    separator.separator = 1;
    if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1))
      if (!menu->AddItem(item, -1, 1)) delete item;
  }
  CReader_LinkPackScope scope;
  AddToolItem(scope.pack(), menu, link_module::kRectLinkItem, rect_tool_.get(),
              kLinkStringRectTitle, kLinkStringRectTip, kLinkImageRect16);
  AddToolItem(scope.pack(), menu, link_module::kQuadLinkItem, quad_tool_.get(),
              kLinkStringQuadTitle, kLinkStringQuadTip, kLinkImageQuad16);
}

void CReader_LinkModule::AddToolItem(CReader_ResourcePack* pack, CReader_Menu* menu,
                                     const char* name, CReader_Tool* tool, uint32_t title,
                                     uint32_t tooltip, uint32_t image) {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui || !tool) return;
  CReader_CommandDesc desc;
  desc.name = name;
  if (pack) {
    desc.caption = app_->LoadStringFrom(pack, title);
    desc.tooltip = app_->LoadStringFrom(pack, tooltip);
    if (CKL_Bitmap* bitmap = app_->LoadPackImage(pack, image)) {
      bitmaps_.emplace_back(bitmap);
      desc.bitmap = bitmap;
    }
  }
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(new CReader_LinkToolCommand{app_, tool}, Reader_FreeLinkToolCommand);
  item->SetExecuteProc(link_module::SelectTool);
  item->SetComputeEnabledProc(link_module::CanUseTool);
  item->SetComputeMarkedProc(link_module::IsToolCurrent);
  if (!menu->AddItem(item, -1, 1)) delete item;
}

// Nothing is unregistered: the module ends only while the application
// shuts down, after its event handlers and the handler manager stop
// calling.
CReader_LinkModule::~CReader_LinkModule() = default;

void CReader_LinkModule::RefreshTexts() {
  CReader_Menu* menu = link_module::EditMenu(app_);
  if (!menu) return;
  if (CReader_MenuItem* item = menu->FindItemByName(link_module::kRectLinkItem)) {
    item->SetTitle(Link_LoadString(app_, kLinkStringRectTitle));
    item->SetTooltip(Link_LoadString(app_, kLinkStringRectTip));
  }
  if (CReader_MenuItem* item = menu->FindItemByName(link_module::kQuadLinkItem)) {
    item->SetTitle(Link_LoadString(app_, kLinkStringQuadTitle));
    item->SetTooltip(Link_LoadString(app_, kLinkStringQuadTip));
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
