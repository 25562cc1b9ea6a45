#include "markup/drawing/loupe/creader_loupetoolmodule.h"

#include <new>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "loupetool_ids.h"
#include "markup/drawing/loupe/creader_loupedialog.h"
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

void CReader_LoupeDocListener::OnDocumentClosed(IReader_Document* document) {
  if (module_->LoupeIsCurrent() || module_->MagnifierIsCurrent())
    Reader_LoupeMakeHandCurrent(module_->GetApp());
  if (CReader_LoupeTool* tool = module_->GetLoupeTool()) tool->DestroyDialog();
  if (CReader_MagnifierTool* magnifier = module_->GetMagnifierTool())
    magnifier->ReleaseRendererOf(document);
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
  if (CReader_MagnifierTool* magnifier = module_->GetMagnifierTool()) magnifier->ForgetView(view);
}

void CReader_LoupeDocListener::OnAfterPagePaint(CReader_DocView* view, HDC dc) {
  if (CReader_MagnifierTool* magnifier = module_->GetMagnifierTool())
    magnifier->DrawOnView(view, dc);
}

bool CReader_LoupeDocListener::DrawsOnPagePaint(CReader_DocView* /*view*/) {
  CReader_MagnifierTool* magnifier = module_->GetMagnifierTool();
  return magnifier && magnifier->GetLens();
}

void CReader_LoupeDocListener::OnFrameDestroyed(IReader_Document* document, HWND) {
  if (CReader_MagnifierTool* magnifier = module_->GetMagnifierTool())
    magnifier->ReleaseRendererOf(document);
}

void CReader_LoupeAnnotListener::OnDocChanged(IReader_Document* document) {
  module_->OnAnnotsChanged(document);
}

void CReader_LoupeAppListener::OnUILanguageChanged() { module_->ApplyTexts(); }

CReader_Module* Reader_CreateLoupeToolModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_LoupeToolModule(instance, app);
}

CReader_LoupeToolModule::CReader_LoupeToolModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(loupetool_pack()) {
  pack_ = CReader_ResourcePack::Create(&res_data_);
  loupe_ = std::make_unique<CReader_LoupeTool>(app_, pack_);
  magnifier_ = std::make_unique<CReader_MagnifierTool>(app_, pack_);
  if (!app_) return;
  loupe_->Attach(app_);
  if (pack_) {
    const bool tabbed = app_->IsTabbedToolbarMode();
    tool_image_ = Reader_LoadPngPackageWhenUsed(pack_, tabbed ? kImageTabbed : kImageClassic);
    menu_image_ = Reader_LoadPngPackageWhenUsed(pack_, kImageMenu);
    magnifier_tool_image_ = Reader_LoadPngPackageWhenUsed(
        pack_, tabbed ? kMagnifierImageTabbed : kMagnifierImageClassic);
    magnifier_menu_image_ = Reader_LoadPngPackageWhenUsed(pack_, kMagnifierImageMenu);
  }
  app_->RegisterTool(loupe_.get());
  app_->RegisterTool(magnifier_.get());
  AddButton(LoupeEntry());
  AddButton(MagnifierEntry());
  AddMenuItem(LoupeEntry());
  AddMenuItem(MagnifierEntry());
  doc_listener_ = std::make_unique<CReader_LoupeDocListener>(this);
  app_->RegisterDocEventHandler(doc_listener_.get());
  annot_listener_ = std::make_unique<CReader_LoupeAnnotListener>(this);
  app_->RegisterDocEventHandler(annot_listener_.get());
  app_listener_ = std::make_unique<CReader_LoupeAppListener>(this);
  app_->RegisterAppEventHandler(app_listener_.get());
}

CReader_LoupeToolModule::~CReader_LoupeToolModule() {
  if (app_) {
    app_->UnregisterDocEventHandler(doc_listener_.get());
    app_->UnregisterDocEventHandler(annot_listener_.get());
    app_->UnregisterAppEventHandler(app_listener_.get());
    // Shutdown empties the tool list before the modules go; the
    // current-tool pointer may remain.
    CReader_Tool* current = Reader_GetCurrentToolPointer();
    if (current == loupe_.get() || current == magnifier_.get())
      Reader_SetCurrentToolPointer(nullptr);
  }
  doc_listener_.reset();
  annot_listener_.reset();
  app_listener_.reset();
  loupe_.reset();
  magnifier_.reset();
  tool_image_.reset();
  menu_image_.reset();
  magnifier_tool_image_.reset();
  magnifier_menu_image_.reset();
  if (pack_) pack_->Release();
}

CKL_WideString CReader_LoupeToolModule::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

bool CReader_LoupeToolModule::LoupeIsCurrent() const {
  return app_ && loupe_ && app_->GetCurrentTool() == loupe_.get();
}

bool CReader_LoupeToolModule::MagnifierIsCurrent() const {
  return app_ && magnifier_ && app_->GetCurrentTool() == magnifier_.get();
}

void CReader_LoupeToolModule::OnAnnotsChanged(IReader_Document* document) {
  if (!app_) return;
  const bool loupe = LoupeIsCurrent();
  if (loupe || MagnifierIsCurrent()) Reader_LoupeMakeHandCurrent(app_);
  if (loupe_ && document && document == app_->GetActiveDocument()) {
    loupe_->ForgetView(nullptr);
    loupe_->DestroyDialog();
  }
  if (magnifier_) magnifier_->ReleaseRendererOf(document);
}

CReader_LoupeToolModule::ToolEntry CReader_LoupeToolModule::LoupeEntry() const {
  return ToolEntry{kButtonName,       kButtonPosition,   kTextTooltip, kTextLabel,   kTextItem,
                   tool_image_.get(), menu_image_.get(), OnSelectTool, IsToolCurrent};
}

CReader_LoupeToolModule::ToolEntry CReader_LoupeToolModule::MagnifierEntry() const {
  return ToolEntry{
      kMagnifierButtonName,        kMagnifierButtonPosition, kMagnifierTextTooltip,
      kMagnifierTextLabel,         kMagnifierTextItem,       magnifier_tool_image_.get(),
      magnifier_menu_image_.get(), OnSelectMagnifier,        IsMagnifierCurrent};
}

void CReader_LoupeToolModule::AddButton(const ToolEntry& entry) {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(kViewToolbar, nullptr) : nullptr;
  if (!toolbar) return;
  CReader_ToolButtonDesc desc;
  desc.name = entry.name;
  if (app_->IsTabbedToolbarMode())
    desc.large_icon = entry.tool_image;
  else
    desc.normal_icon = entry.tool_image;
  desc.small_icon = entry.menu_image;
  const int32_t count = toolbar->GetButtonCount();
  CReader_ToolButton* button =
      toolbar->AddButton(&desc, count >= entry.position ? entry.position : -1);
  if (!button) return;
  button->SetClientData(this, nullptr);
  button->SetExecuteProc(entry.execute);
  button->SetComputeEnabledProc(CanSelectTool);
  button->SetComputeMarkedProc(entry.marked);
  button->SetTooltip(LoadText(entry.tooltip));
  button->SetLabel(LoadText(entry.label));
}

void CReader_LoupeToolModule::AddMenuItem(const ToolEntry& entry) {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* zoom = lmd::ZoomToolsMenuOf(ui);
  if (!zoom) return;
  CReader_CommandDesc desc;
  desc.name = entry.name;
  desc.caption = LoadText(entry.item);
  desc.tooltip = LoadText(entry.tooltip);
  desc.bitmap = entry.menu_image;
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(this, nullptr);
  item->SetExecuteProc(entry.execute);
  item->SetComputeEnabledProc(CanSelectTool);
  item->SetComputeMarkedProc(entry.marked);
  if (!zoom->AddItem(item, -1, 1)) delete item;
}

void CReader_LoupeToolModule::ApplyTexts() {
  ApplyTexts(LoupeEntry());
  ApplyTexts(MagnifierEntry());
}

void CReader_LoupeToolModule::ApplyTexts(const ToolEntry& entry) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(kViewToolbar, nullptr)) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(entry.name)) {
      button->SetTooltip(LoadText(entry.tooltip));
      button->SetLabel(LoadText(entry.label));
    }
  }
  if (CReader_Menu* zoom = lmd::ZoomToolsMenuOf(ui)) {
    if (CReader_MenuItem* item = zoom->FindItemByName(entry.name)) {
      item->SetTitle(LoadText(entry.item));
      item->SetTooltip(LoadText(entry.tooltip));
    }
  }
}

int CReader_LoupeToolModule::OnSelectTool(void* data) {
  auto* self = static_cast<CReader_LoupeToolModule*>(data);
  if (self && self->app_ && self->loupe_) self->app_->SetCurrentTool(self->loupe_.get(), 0, 1);
  return 0;
}

int CReader_LoupeToolModule::OnSelectMagnifier(void* data) {
  auto* self = static_cast<CReader_LoupeToolModule*>(data);
  if (self && self->app_ && self->magnifier_)
    self->app_->SetCurrentTool(self->magnifier_.get(), 0, 1);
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

int CReader_LoupeToolModule::IsMagnifierCurrent(void* data) {
  auto* self = static_cast<CReader_LoupeToolModule*>(data);
  return self && self->MagnifierIsCurrent() ? 1 : 0;
}
