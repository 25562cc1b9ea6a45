#include "tools/text/snapshot/creader_snapshotmodule.h"

#include <new>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "snapshot_ids.h"
#include "tools/text/snapshot/creader_snapshotselection.h"
#include "tools/text/snapshot/creader_snapshottool.h"

namespace snapshotmodule {

enum : uint32_t {
  kTextTooltip = 10614,
  kTextCaption = 10617,
  kImageTabbed = 17006,
  kImageClassic = 17007,
  kImageMenu = 10618,
};

constexpr char kBasicToolbar[] = "Basic";
constexpr char kFullSearch[] = "Full Search";
constexpr char kToolsMenu[] = "Tools";
constexpr char kHandItem[] = "HandMenuItem";

CReader_Menu* ToolsMenuOf(CReader_UIManager* ui) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* tools = bar ? bar->FindItem(kToolsMenu, false) : nullptr;
  return tools ? tools->GetSubMenu() : nullptr;
}

CKL_WideString WithoutAmpersands(const CKL_WideString& text) {
  CKL_WideString out;
  for (int32_t i = 0; i < text.GetLength(); ++i)
    if (text[i] != u'&') out += text[i];
  return out;
}

}  // namespace snapshotmodule

void CReader_SnapshotCaptionListener::OnBeforeShowMainWindow() { module_->ApplyTexts(); }

CReader_Module* Reader_CreateSnapshotModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_SnapshotModule(instance, app);
}

CReader_SnapshotModule::CReader_SnapshotModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(snapshot_pack()) {
  pack_ = CReader_ResourcePack::Create(&res_data_);
  tool_ = std::make_unique<CReader_SnapshotTool>(app_, pack_);
  selection_ = std::make_unique<CReader_SnapshotSelection>(app_, tool_.get());
  tool_->SetSelectionHandler(selection_.get());
  if (!app_) return;
  app_->RegisterSelectionHandler(selection_.get());
  if (pack_) {
    tool_image_ = Reader_LoadPngPackageWhenUsed(pack_, app_->IsTabbedToolbarMode()
                                                           ? snapshotmodule::kImageTabbed
                                                           : snapshotmodule::kImageClassic);
    menu_image_ = Reader_LoadPngPackageWhenUsed(pack_, snapshotmodule::kImageMenu);
  }
  AddToolButton();
  AddToolMenuItem();
  app_->RegisterTool(tool_.get());
  captions_ = std::make_unique<CReader_SnapshotCaptionListener>(this);
  app_->RegisterAppEventHandler(captions_.get());
}

CReader_SnapshotModule::~CReader_SnapshotModule() {
  if (app_) {
    app_->UnregisterAppEventHandler(captions_.get());
    app_->UnregisterSelectionHandler(selection_.get());
    // Shutdown empties the tool list before the modules go; the
    // current-tool pointer may remain.
    if (Reader_GetCurrentToolPointer() == tool_.get()) Reader_SetCurrentToolPointer(nullptr);
  }
  captions_.reset();
  tool_.reset();
  selection_.reset();
  tool_image_.reset();
  menu_image_.reset();
  if (pack_) pack_->Release();
}

CKL_WideString CReader_SnapshotModule::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

void CReader_SnapshotModule::AddToolButton() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(snapshotmodule::kBasicToolbar, nullptr) : nullptr;
  if (!toolbar) return;
  CReader_ToolButtonDesc desc;
  desc.name = kButtonName;
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  if (tabbed)
    desc.large_icon = tool_image_.get();
  else
    desc.normal_icon = tool_image_.get();
  desc.small_icon = menu_image_.get();
  int32_t index = toolbar->IndexOfButtonByName(snapshotmodule::kFullSearch);
  if (tabbed && index >= 0) index -= 1;
  CReader_ToolButton* button = toolbar->AddButton(&desc, index);
  if (!button) return;
  button->SetClientData(this, nullptr);
  button->SetExecuteProc(OnSelectTool);
  button->SetComputeEnabledProc(CanSelectTool);
  button->SetComputeMarkedProc(IsToolCurrent);
  button->SetTooltip(LoadText(snapshotmodule::kTextTooltip));
  button->SetLabel(snapshotmodule::WithoutAmpersands(LoadText(snapshotmodule::kTextCaption)));
}

void CReader_SnapshotModule::AddToolMenuItem() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* tools = snapshotmodule::ToolsMenuOf(ui);
  const int32_t hand = tools ? tools->IndexOfItemByName(snapshotmodule::kHandItem) : -1;
  if (hand < 0) return;
  CReader_CommandDesc desc;
  desc.name = kItemName;
  desc.caption = LoadText(snapshotmodule::kTextCaption);
  desc.tooltip = LoadText(snapshotmodule::kTextTooltip);
  desc.bitmap = menu_image_.get();
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(this, nullptr);
  item->SetExecuteProc(OnSelectTool);
  item->SetComputeEnabledProc(CanSelectTool);
  item->SetComputeMarkedProc(IsToolCurrent);
  if (!tools->AddItem(item, hand + 1, 1)) delete item;
}

void CReader_SnapshotModule::ApplyTexts() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(snapshotmodule::kBasicToolbar, nullptr)) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(kButtonName)) {
      button->SetTooltip(LoadText(snapshotmodule::kTextTooltip));
      button->SetLabel(LoadText(snapshotmodule::kTextCaption));
    }
  }
  if (CReader_Menu* tools = snapshotmodule::ToolsMenuOf(ui)) {
    if (CReader_MenuItem* item = tools->FindItemByName(kItemName)) {
      item->SetTitle(LoadText(snapshotmodule::kTextCaption));
      item->SetTooltip(LoadText(snapshotmodule::kTextTooltip));
    }
  }
}

int CReader_SnapshotModule::OnSelectTool(void* data) {
  auto* self = static_cast<CReader_SnapshotModule*>(data);
  if (self && self->app_ && self->tool_) self->app_->SetCurrentTool(self->tool_.get(), 1, 0);
  return 0;
}

int CReader_SnapshotModule::CanSelectTool(void* data) {
  auto* self = static_cast<CReader_SnapshotModule*>(data);
  return self ? CReader_SnapshotTool::IsAvailable(self->app_) : 0;
}

int CReader_SnapshotModule::IsToolCurrent(void* data) {
  auto* self = static_cast<CReader_SnapshotModule*>(data);
  return self && self->app_ && self->tool_ && self->app_->GetCurrentTool() == self->tool_.get() ? 1
                                                                                                : 0;
}
