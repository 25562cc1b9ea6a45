#include "markup/drawing/measure/creader_measuremodule.h"

#include <memory>
#include <new>

#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_memory.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/drawing/measure/reader_measurepack.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace measure_module_detail {

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};
using MeasurePackPtr = std::unique_ptr<CReader_ResourcePack, PackRelease>;

constexpr char kToolbarName[] = "Drawing";
constexpr char kMenuName[] = "Measure";

struct MeasureEntry {
  const char* tool_name;
  const char* button_name;
  uint32_t classic_image, tabbed_image, menu_image;
  uint32_t tooltip, label, menu_text;
};

constexpr MeasureEntry kEntries[] = {
    {"Distance", "Distance Tool", 25031, 25053, 25049, kReaderMeasureStrDistanceTip,
     kReaderMeasureStrDistanceLabel, kReaderMeasureStrDistanceItem},
    {"Perimeter", "Perimeter Tool", 25032, 25051, 25050, kReaderMeasureStrPerimeterTip,
     kReaderMeasureStrPerimeterLabel, kReaderMeasureStrPerimeterItem},
    {"Area", "Area Tool", 25033, 25052, 25048, kReaderMeasureStrAreaTip, kReaderMeasureStrAreaLabel,
     kReaderMeasureStrAreaItem},
};

CReader_MeasureCommandData* NewMeasureData(IReader_App* app, CReader_Tool* tool) {
  return new (std::nothrow) CReader_MeasureCommandData{app, tool};
}

CReader_MenuItem* CommentsItem(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  return bar ? bar->FindItem("Comments", false) : nullptr;
}

// The current measuring tool of the module, when the current tool is one.
CReader_MeasureTool* CurrentMeasureTool(CReader_App* app) {
  CReader_Tool* current = app ? app->GetCurrentTool() : nullptr;
  if (!current) return nullptr;
  CReader_MeasureModule* module = Reader_GetMeasureModule(app);
  return module ? module->GetToolByName(current->GetName()) : nullptr;
}

}  // namespace measure_module_detail

namespace mmd = measure_module_detail;

void Reader_FreeMeasureCommandData(void* data) {
  delete static_cast<CReader_MeasureCommandData*>(data);
}

int Reader_MeasureCommandExecute(void* data) {
  auto* record = static_cast<CReader_MeasureCommandData*>(data);
  if (!record || !record->app || !record->tool) return 0;
  // A command id reaches this without the button's enabled test (keyboard,
  // scripts, plug-ins): a document that may not be marked up stays so.
  if (!Reader_MeasureCommandEnabled(data)) return 0;
  record->app->SetCurrentTool(record->tool, 0, 1);
  return 1;
}

int Reader_MeasureCommandEnabled(void* data) {
  auto* record = static_cast<CReader_MeasureCommandData*>(data);
  IReader_Document* document = record && record->app ? record->app->GetActiveDocument() : nullptr;
  if (!document) return 0;
  return document->GetXFAKind() != 1 && document->CheckPermission(0x20) ? 1 : 0;
}

int Reader_MeasureCommandMarked(void* data) {
  auto* record = static_cast<CReader_MeasureCommandData*>(data);
  return record && record->app && record->tool && record->app->GetCurrentTool() == record->tool ? 1
                                                                                                : 0;
}

void CReader_MeasureDocEventHandler::OnDocumentWillClose(IReader_Document* document) {
  if (CReader_MeasureTool* tool = mmd::CurrentMeasureTool(app_)) tool->OnDocumentClosing(document);
}

void CReader_MeasureDocEventHandler::OnDocumentDeactivated(IReader_Document* document) {
  if (CReader_MeasureTool* tool = mmd::CurrentMeasureTool(app_))
    tool->OnDocumentDeactivated(document);
}

void CReader_MeasureAppEventHandler::OnActivateApp(int32_t active) {
  if (CReader_MeasureTool* tool = mmd::CurrentMeasureTool(app_)) tool->OnAppActivation(active);
}

void CReader_MeasureAppEventHandler::OnUILanguageChanged() {
  if (CReader_MeasureModule* module = Reader_GetMeasureModule(app_)) module->RefreshTexts();
}

CReader_MeasureModule::CReader_MeasureModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  if (CKL_MemoryMgr* memory = app_->GetMemoryManager()) KL_SetDefaultMemoryMgr(memory);
  distance_.reset(new (std::nothrow) CReader_DistanceTool(app_));
  if (distance_) app_->RegisterTool(distance_.get());
  perimeter_.reset(new (std::nothrow) CReader_PerimeterTool(app_));
  if (perimeter_) app_->RegisterTool(perimeter_.get());
  area_.reset(new (std::nothrow) CReader_AreaTool(app_));
  if (area_) app_->RegisterTool(area_.get());
  doc_handler_.reset(new (std::nothrow) CReader_MeasureDocEventHandler(app_));
  if (doc_handler_) app_->RegisterDocEventHandler(doc_handler_.get());
  app_handler_.reset(new (std::nothrow) CReader_MeasureAppEventHandler(app_));
  if (app_handler_) app_->RegisterAppEventHandler(app_handler_.get());
  mmd::MeasurePackPtr pack(Reader_CreateMeasurePack());
  if (!pack) return;
  BuildButtons(pack.get());
  BuildMenu(pack.get());
}

CReader_MeasureModule::~CReader_MeasureModule() {
  if (!app_) return;
  if (doc_handler_) app_->UnregisterDocEventHandler(doc_handler_.get());
  if (app_handler_) app_->UnregisterAppEventHandler(app_handler_.get());
}

CReader_MeasureTool* CReader_MeasureModule::GetTool(int index) const {
  switch (index) {
    case 0:
      return distance_.get();
    case 1:
      return perimeter_.get();
    case 2:
      return area_.get();
    default:
      return nullptr;
  }
}

CReader_MeasureTool* CReader_MeasureModule::GetToolByName(const CKL_ByteString& name) const {
  for (int i = 0; i < 3; ++i)
    if (name == mmd::kEntries[i].tool_name) return GetTool(i);
  return nullptr;
}

void CReader_MeasureModule::BuildButtons(CReader_ResourcePack* pack) {
  CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_);
  CReader_Toolbar* bar =
      comments ? comments->GetToolbar(CKL_ByteString(mmd::kToolbarName)) : nullptr;
  if (!bar) return;
  if (bar->GetButtonCount() > 0) {
    CReader_ToolButtonDesc separator;
    separator.name = "Measure Separator";
    separator.separator = 1;
    bar->AddButton(&separator, -1);
  }
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  for (int i = 0; i < 3; ++i) {
    const mmd::MeasureEntry& entry = mmd::kEntries[i];
    std::unique_ptr<CKL_DIBSource> small = Reader_LoadPngPackageWhenUsed(pack, entry.menu_image);
    std::unique_ptr<CKL_DIBSource> normal =
        Reader_LoadPngPackageWhenUsed(pack, tabbed ? entry.tabbed_image : entry.classic_image);
    CReader_ToolButtonDesc desc;
    desc.name = entry.button_name;
    desc.normal_icon = normal.get();
    desc.small_icon = small.get();
    desc.large_icon = normal.get();
    CReader_ToolButton* button = bar->AddButton(&desc, -1);
    if (!button) continue;
    button->SetTooltip(app_->LoadStringFrom(pack, entry.tooltip));
    button->SetLabel(app_->LoadStringFrom(pack, entry.label));
    button->SetName(entry.button_name);
    button->SetClientData(mmd::NewMeasureData(app_, GetTool(i)), Reader_FreeMeasureCommandData);
    button->SetExecuteProc(Reader_MeasureCommandExecute);
    button->SetComputeEnabledProc(Reader_MeasureCommandEnabled);
    button->SetComputeMarkedProc(Reader_MeasureCommandMarked);
  }
  bar->AdjustStyle();
}

void CReader_MeasureModule::BuildMenu(CReader_ResourcePack* pack) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_MenuItem* comments_item = mmd::CommentsItem(app_);
  CReader_Menu* comments = comments_item ? comments_item->GetSubMenu() : nullptr;
  if (!ui || !comments || comments->FindItemByName(mmd::kMenuName)) return;
  CReader_Menu* popup = ui->NewMenu();
  if (!popup) return;
  CReader_CommandDesc desc;
  desc.name = mmd::kMenuName;
  desc.caption = app_->LoadStringFrom(pack, kReaderMeasureStrMenu);
  CReader_MenuItem* item = ui->NewMenuItem(desc, popup, 1);
  if (!item) {
    ui->DeleteMenu(popup);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const mmd::MeasureEntry& entry = mmd::kEntries[i];
    std::unique_ptr<CKL_DIBSource> icon = Reader_LoadPngPackageWhenUsed(pack, entry.menu_image);
    CReader_CommandDesc tool_desc;
    tool_desc.name = entry.tool_name;
    tool_desc.caption = app_->LoadStringFrom(pack, entry.menu_text);
    tool_desc.tooltip = app_->LoadStringFrom(pack, entry.tooltip);
    tool_desc.bitmap = icon.get();
    CReader_MenuItem* tool_item = ui->NewMenuItem(tool_desc, nullptr, 1);
    if (!tool_item) continue;
    tool_item->SetClientData(mmd::NewMeasureData(app_, GetTool(i)), Reader_FreeMeasureCommandData);
    tool_item->SetExecuteProc(Reader_MeasureCommandExecute);
    tool_item->SetComputeEnabledProc(Reader_MeasureCommandEnabled);
    tool_item->SetTooltip(tool_desc.tooltip);
    if (!popup->AddItem(tool_item, -1, 1)) delete tool_item;
  }
  if (!comments->AddItem(item, 2, 1)) delete item;
}

void CReader_MeasureModule::RefreshTexts() {
  if (!app_) return;
  mmd::MeasurePackPtr pack(Reader_CreateMeasurePack());
  if (!pack) return;
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_)) {
    if (CReader_Toolbar* bar = comments->GetToolbar(CKL_ByteString(mmd::kToolbarName))) {
      for (const mmd::MeasureEntry& entry : mmd::kEntries) {
        CReader_ToolButton* button = bar->FindButtonByName(entry.button_name);
        if (!button) continue;
        button->SetLabel(app_->LoadStringFrom(pack.get(), entry.label));
        button->SetTooltip(app_->LoadStringFrom(pack.get(), entry.tooltip));
      }
    }
  }
  CReader_MenuItem* comments_item = mmd::CommentsItem(app_);
  CReader_Menu* comments = comments_item ? comments_item->GetSubMenu() : nullptr;
  CReader_MenuItem* item = comments ? comments->FindItemByName(mmd::kMenuName) : nullptr;
  if (!item) return;
  item->SetTitle(app_->LoadStringFrom(pack.get(), kReaderMeasureStrMenu));
  CReader_Menu* popup = item->GetSubMenu();
  for (const mmd::MeasureEntry& entry : mmd::kEntries) {
    CReader_MenuItem* tool_item = popup ? popup->FindItemByName(entry.tool_name) : nullptr;
    if (!tool_item) continue;
    tool_item->SetTitle(app_->LoadStringFrom(pack.get(), entry.menu_text));
    tool_item->SetTooltip(app_->LoadStringFrom(pack.get(), entry.tooltip));
  }
}

CReader_Module* Reader_CreateMeasureModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_MeasureModule(instance, app);
}

CReader_MeasureModule* Reader_GetMeasureModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_MeasureModule>(app, kMeasureModuleName);
}
