#include "annot/drawing/loupe/creader_loupetoolmodule.h"

#include <new>

#include "annot/drawing/loupe/creader_loupedialog.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "loupetool_ids.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace loupe_module_detail {

constexpr char kToolsMenu[] = "Tools";
constexpr char kZoomToolItem[] = "ZoomTool";

CReader_Menu* ZoomToolsMenuOf(CReader_UIManager* ui) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* tools = bar ? bar->FindItem(kToolsMenu, false) : nullptr;
  CReader_Menu* menu = tools ? tools->GetSubMenu() : nullptr;
  CReader_MenuItem* zoom = menu ? menu->FindItemByName(kZoomToolItem) : nullptr;
  return zoom ? zoom->GetSubMenu() : nullptr;
}

}  // namespace loupe_module_detail

namespace lmd = loupe_module_detail;

void CReader_LoupeDocListener::OnDocumentClosed(IReader_Document*) {
  if (module_->LoupeIsCurrent()) Reader_LoupeMakeHandCurrent(module_->GetApp());
  if (CReader_LoupeTool* tool = module_->GetLoupeTool()) tool->DestroyDialog();
}

void CReader_LoupeDocListener::OnDocumentActivated(IReader_Document*) {
  CReader_LoupeTool* tool = module_->GetLoupeTool();
  if (!module_->LoupeIsCurrent() || !tool->GetDialog()) return;
  tool->GetDialog()->ResetForDocumentSwitch();
}

void CReader_LoupeDocListener::OnDocumentDeactivated(IReader_Document* document) {
  OnDocumentActivated(document);
}

void CReader_LoupeDocListener::OnViewDestroyed(CReader_DocView* view) {
  if (CReader_LoupeTool* tool = module_->GetLoupeTool()) tool->ForgetView(view);
}

void CReader_LoupeAppListener::OnUILanguageChanged() { module_->ApplyTexts(); }

CReader_Module* Reader_CreateLoupeToolModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_LoupeToolModule(instance, app);
}

CReader_LoupeToolModule::CReader_LoupeToolModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(loupetool_pack()) {
  pack_ = CReader_ResourcePack::Create(&res_data_);
  loupe_ = std::make_unique<CReader_LoupeTool>(app_, pack_);
  if (!app_) return;
  loupe_->Attach(app_);
  if (pack_) {
    tool_image_.reset(
        app_->LoadPackImage(pack_, app_->IsTabbedToolbarMode() ? kImageTabbed : kImageClassic));
    menu_image_.reset(app_->LoadPackImage(pack_, kImageMenu));
  }
  app_->RegisterTool(loupe_.get());
  AddButton();
  AddMenuItem();
  doc_listener_ = std::make_unique<CReader_LoupeDocListener>(this);
  app_->RegisterDocEventHandler(doc_listener_.get());
  app_listener_ = std::make_unique<CReader_LoupeAppListener>(this);
  app_->RegisterAppEventHandler(app_listener_.get());
}

CReader_LoupeToolModule::~CReader_LoupeToolModule() {
  if (app_) {
    app_->UnregisterDocEventHandler(doc_listener_.get());
    app_->UnregisterAppEventHandler(app_listener_.get());
    // Shutdown empties the tool list before the modules go; the
    // current-tool pointer may remain.
    if (Reader_GetCurrentToolPointer() == loupe_.get()) Reader_SetCurrentToolPointer(nullptr);
  }
  doc_listener_.reset();
  app_listener_.reset();
  loupe_.reset();
  tool_image_.reset();
  menu_image_.reset();
  if (pack_) pack_->Release();
}

CKL_WideString CReader_LoupeToolModule::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

bool CReader_LoupeToolModule::LoupeIsCurrent() const {
  return app_ && loupe_ && app_->GetCurrentTool() == loupe_.get();
}

void CReader_LoupeToolModule::AddButton() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(kViewToolbar, nullptr) : nullptr;
  if (!toolbar) return;
  CReader_ToolButtonDesc desc;
  desc.name = kButtonName;
  if (app_->IsTabbedToolbarMode())
    desc.large_icon = tool_image_.get();
  else
    desc.normal_icon = tool_image_.get();
  desc.small_icon = menu_image_.get();
  const int32_t count = toolbar->GetButtonCount();
  CReader_ToolButton* button =
      toolbar->AddButton(&desc, count >= kButtonPosition ? kButtonPosition : -1);
  if (!button) return;
  button->SetClientData(this, nullptr);
  button->SetExecuteProc(OnSelectTool);
  button->SetComputeEnabledProc(CanSelectTool);
  button->SetComputeMarkedProc(IsToolCurrent);
  button->SetTooltip(LoadText(kTextTooltip));
  button->SetLabel(LoadText(kTextLabel));
}

void CReader_LoupeToolModule::AddMenuItem() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* zoom = lmd::ZoomToolsMenuOf(ui);
  if (!zoom) return;
  CReader_CommandDesc desc;
  desc.name = kButtonName;
  desc.caption = LoadText(kTextItem);
  desc.tooltip = LoadText(kTextTooltip);
  desc.bitmap = menu_image_.get();
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(this, nullptr);
  item->SetExecuteProc(OnSelectTool);
  item->SetComputeEnabledProc(CanSelectTool);
  item->SetComputeMarkedProc(IsToolCurrent);
  if (!zoom->AddItem(item, -1, 1)) delete item;
}

void CReader_LoupeToolModule::ApplyTexts() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(kViewToolbar, nullptr)) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(kButtonName)) {
      button->SetTooltip(LoadText(kTextTooltip));
      button->SetLabel(LoadText(kTextLabel));
    }
  }
  if (CReader_Menu* zoom = lmd::ZoomToolsMenuOf(ui)) {
    if (CReader_MenuItem* item = zoom->FindItemByName(kButtonName)) {
      item->SetTitle(LoadText(kTextItem));
      item->SetTooltip(LoadText(kTextTooltip));
    }
  }
}

int CReader_LoupeToolModule::OnSelectTool(void* data) {
  auto* self = static_cast<CReader_LoupeToolModule*>(data);
  if (self && self->app_ && self->loupe_) self->app_->SetCurrentTool(self->loupe_.get(), 0, 1);
  return 0;
}

int CReader_LoupeToolModule::CanSelectTool(void* data) {
  auto* self = static_cast<CReader_LoupeToolModule*>(data);
  return self && self->app_ && self->app_->GetActiveDocument() ? 1 : 0;
}

int CReader_LoupeToolModule::IsToolCurrent(void* data) {
  auto* self = static_cast<CReader_LoupeToolModule*>(data);
  return self && self->LoupeIsCurrent() ? 1 : 0;
}
