#include "markup/types/freetext/creader_freetextmodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "freetext_ids.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/types/freetext/creader_freetexthandler.h"
#include "markup/types/freetext/creader_freetexttools.h"
#include "markup/types/reader_commentplaces.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace freetext_module {

constexpr char kSubMenuName[] = "Freetext";
constexpr char kSeparatorName[] = "Freetext Separator";
constexpr int32_t kDynamicXFA = 1;
constexpr uint32_t kModifyAnnotsPermission = 0x20;

// One row per tool: its name, its pictures, its button's and menu item's
// texts.
struct ToolRow {
  const char* tool;
  uint32_t image16, image24, image32;
  uint32_t label;
  uint32_t tooltip;
  uint32_t menu_text;
};
constexpr ToolRow kTypewriterRow = {
    "Typewriter",         26505, 26500, 26574, kFtTextTypewriterLabel, kFtTextTypewriterTip,
    kFtTextTypewriterItem};
constexpr ToolRow kTextboxRow = {
    "Textbox", 26503, 26504, 26573, kFtTextTextboxLabel, kFtTextTextboxTip, kFtTextTextboxItem};
constexpr ToolRow kCalloutRow = {
    "Callout", 26501, 26502, 26572, kFtTextCalloutLabel, kFtTextCalloutTip, kFtTextCalloutItem};
// The buttons' order and the menu items' order differ.
constexpr const ToolRow* kButtonRows[] = {&kTypewriterRow, &kTextboxRow, &kCalloutRow};
constexpr const ToolRow* kMenuRows[] = {&kTypewriterRow, &kCalloutRow, &kTextboxRow};

// The client data of a button or menu item.
struct ToolCommand {
  CReader_App* app;
  CReader_Tool* tool;
};

void FreeToolCommand(void* data) { delete static_cast<ToolCommand*>(data); }

CReader_Menu* FreetextMenu(CReader_App* app) {
  CReader_Menu* comments = Reader_CommentsMenu(app);
  CReader_MenuItem* item = comments ? comments->FindItemByName(kSubMenuName) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

// The tool while the module still has it: a command left in a menu after
// the module ended finds none.
CReader_Tool* LiveTool(const ToolCommand* command) {
  if (!command || !command->app || !command->tool) return nullptr;
  CReader_FreeTextModule* module = Reader_FindFreeTextModule(command->app);
  if (!module) return nullptr;
  return module->FindTool(command->tool->GetName()) == command->tool ? command->tool : nullptr;
}

CReader_ResourcePack* OpenPack() {
  CReader_CompiledResData data(freetext_pack());
  return CReader_ResourcePack::Create(&data);
}

}  // namespace freetext_module

using namespace freetext_module;

void CReader_FreeTextModule::PackRelease::operator()(CReader_ResourcePack* pack) const {
  pack->Release();
}

CReader_FreeTextModule::CReader_FreeTextModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {}

CReader_FreeTextModule::~CReader_FreeTextModule() {
  if (format_) Reader_SaveFreeTextFormat(app_, *format_);
  if (app_) {
    if (listeners_registered_) {
      if (callout_) app_->UnregisterDocEventHandler(callout_.get());
      app_->UnregisterAppEventHandler(this);
    }
    // The application cannot forget a tool: what must not stay behind is
    // the current-tool pointer.
    for (CReader_Tool* tool :
         {static_cast<CReader_Tool*>(typewriter_.get()), static_cast<CReader_Tool*>(textbox_.get()),
          static_cast<CReader_Tool*>(callout_.get())})
      if (tool && Reader_GetCurrentToolPointer() == tool) Reader_SetCurrentToolPointer(nullptr);
  }
  format_.reset();
  handler_.reset();
  callout_.reset();
  textbox_.reset();
  typewriter_.reset();
  bitmaps_.clear();
}

void CReader_FreeTextModule::Init() {
  if (!app_) return;
  handler_.reset(new (std::nothrow) CReader_FreeTextAnnotHandler(app_, this));
  callout_.reset(new (std::nothrow) CReader_CalloutTool(app_, this, handler_.get()));
  textbox_.reset(new (std::nothrow) CReader_TextboxTool(app_, this, handler_.get()));
  typewriter_.reset(new (std::nothrow) CReader_TypewriterTool(app_, this, handler_.get()));
  if (callout_) {
    app_->RegisterTool(callout_.get());
    app_->RegisterDocEventHandler(callout_.get());
  }
  if (textbox_) app_->RegisterTool(textbox_.get());
  if (typewriter_) app_->RegisterTool(typewriter_.get());
  app_->RegisterAppEventHandler(this);
  listeners_registered_ = true;
  if (handler_)
    if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
      manager->RegisterHandler(handler_.get());
  Pack pack(OpenPack());
  if (!pack) return;
  AddButtons(pack.get());
  AddMenu(pack.get());
}

CReader_FreeTextFormat* CReader_FreeTextModule::GetFormat() {
  if (!format_) {
    format_ = std::make_unique<CReader_FreeTextFormat>();
    Reader_LoadFreeTextFormat(app_, *format_);
  }
  return format_.get();
}

CReader_Tool* CReader_FreeTextModule::FindTool(const CKL_ByteString& name) const {
  if (typewriter_ && name == typewriter_->GetName()) return typewriter_.get();
  if (textbox_ && name == textbox_->GetName()) return textbox_.get();
  if (callout_ && name == callout_->GetName()) return callout_.get();
  return nullptr;
}

HCURSOR CReader_FreeTextModule::LoadCursor(uint32_t id) {
  Pack pack(OpenPack());
  return pack ? pack->LoadCursor(static_cast<UINT>(id)) : nullptr;
}

CKL_DIBSource* CReader_FreeTextModule::LoadImage(CReader_ResourcePack* pack, uint32_t id) {
  CKL_DIBSource* bitmap = Reader_LoadPngPackageWhenUsed(pack, id).release();
  if (bitmap) bitmaps_.emplace_back(bitmap);
  return bitmap;
}

void CReader_FreeTextModule::AddButtons(CReader_ResourcePack* pack) {
  CReader_Toolbar* toolbar = Reader_CommentsToolbar(app_);
  if (!toolbar) return;
  if (toolbar->GetButtonCount() > 0) {
    CReader_ToolButtonDesc separator;
    separator.name = kSeparatorName;
    separator.separator = 1;
    toolbar->AddButton(&separator, -1);
  }
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  for (const ToolRow* row : kButtonRows) {
    CReader_Tool* tool = FindTool(row->tool);
    if (!tool) continue;
    CReader_ToolButtonDesc desc;
    desc.name = row->tool;
    desc.small_icon = LoadImage(pack, row->image16);
    if (tabbed)
      desc.large_icon = LoadImage(pack, row->image32);
    else
      desc.normal_icon = LoadImage(pack, row->image24);
    CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
    if (!button) continue;
    button->SetLabel(app_->LoadStringFrom(pack, row->label));
    button->SetTooltip(app_->LoadStringFrom(pack, row->tooltip));
    button->SetClientData(new ToolCommand{app_, tool}, FreeToolCommand);
    button->SetExecuteProc(OnToolCommand);
    button->SetComputeEnabledProc(CanUseTool);
    button->SetComputeMarkedProc(IsToolCurrent);
  }
}

void CReader_FreeTextModule::AddMenu(CReader_ResourcePack* pack) {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* comments = Reader_CommentsMenu(app_);
  if (!ui || !ui->GetMenuBar() || !comments) return;
  CReader_Menu* sub_menu = ui->NewMenu();
  if (!sub_menu) return;
  CReader_CommandDesc desc;
  desc.name = kSubMenuName;
  desc.caption = app_->LoadStringFrom(pack, kFtTextSubMenu);
  CReader_MenuItem* item = ui->NewMenuItem(desc, sub_menu, 1);
  if (!item) {
    ui->DeleteMenu(sub_menu);
    return;
  }
  if (!comments->AddItem(item, 0, 1)) {
    delete item;
    return;
  }
  for (const ToolRow* row : kMenuRows) {
    CReader_Tool* tool = FindTool(row->tool);
    if (!tool) continue;
    CReader_CommandDesc tool_desc;
    tool_desc.name = row->tool;
    tool_desc.caption = app_->LoadStringFrom(pack, row->menu_text);
    tool_desc.tooltip = app_->LoadStringFrom(pack, row->tooltip);
    tool_desc.bitmap = LoadImage(pack, row->image16);
    CReader_MenuItem* tool_item = ui->NewMenuItem(tool_desc, nullptr, 1);
    if (!tool_item) continue;
    tool_item->SetClientData(new ToolCommand{app_, tool}, FreeToolCommand);
    tool_item->SetExecuteProc(OnToolCommand);
    tool_item->SetComputeEnabledProc(CanUseTool);
    if (!sub_menu->AddItem(tool_item, -1, 1)) delete tool_item;
  }
}

void CReader_FreeTextModule::RefreshTexts() {
  if (!app_) return;
  Pack pack(OpenPack());
  if (!pack) return;
  if (CReader_Toolbar* toolbar = Reader_CommentsToolbar(app_)) {
    for (const ToolRow* row : kButtonRows) {
      if (CReader_ToolButton* button = toolbar->FindButtonByName(row->tool)) {
        button->SetLabel(app_->LoadStringFrom(pack.get(), row->label));
        button->SetTooltip(app_->LoadStringFrom(pack.get(), row->tooltip));
      }
    }
  }
  CReader_UIManager* ui = app_->GetUIManager();
  if (app_->IsTabbedToolbarMode() || !ui || !ui->GetMenuBar()) return;
  CReader_Menu* comments = Reader_CommentsMenu(app_);
  if (CReader_MenuItem* item = comments ? comments->FindItemByName(kSubMenuName) : nullptr)
    item->SetTitle(app_->LoadStringFrom(pack.get(), kFtTextSubMenu));
  if (CReader_Menu* menu = FreetextMenu(app_)) {
    for (const ToolRow* row : kMenuRows) {
      if (CReader_MenuItem* item = menu->FindItemByName(row->tool)) {
        item->SetTitle(app_->LoadStringFrom(pack.get(), row->menu_text));
        item->SetTooltip(app_->LoadStringFrom(pack.get(), row->tooltip));
      }
    }
  }
}

int CReader_FreeTextModule::OnToolCommand(void* data) {
  auto* command = static_cast<ToolCommand*>(data);
  if (CReader_Tool* tool = LiveTool(command)) command->app->SetCurrentTool(tool, 1, 0);
  return 0;
}

int CReader_FreeTextModule::CanUseTool(void* data) {
  auto* command = static_cast<ToolCommand*>(data);
  return LiveTool(command) && Reader_IsFreeTextToolEnabled(command->app) ? 1 : 0;
}

int CReader_FreeTextModule::IsToolCurrent(void* data) {
  auto* command = static_cast<ToolCommand*>(data);
  CReader_Tool* tool = LiveTool(command);
  return tool && command->app->GetCurrentTool() == tool ? 1 : 0;
}

CReader_Module* Reader_CreateFreeTextModule(HINSTANCE instance, CReader_App* app) {
  auto* module = new (std::nothrow) CReader_FreeTextModule(instance, app);
  if (!module) return nullptr;
  module->Init();
  return module;
}

CReader_FreeTextModule* Reader_FindFreeTextModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_FreeTextModule>(app, kFreeTextModuleName);
}

CKL_WideString Reader_LoadFreeTextString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  std::unique_ptr<CReader_ResourcePack, void (*)(CReader_ResourcePack*)> pack(
      OpenPack(), [](CReader_ResourcePack* p) { p->Release(); });
  return pack ? app->LoadStringFrom(pack.get(), id) : CKL_WideString();
}

bool Reader_IsFreeTextToolEnabled(IReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == kDynamicXFA) return false;
  return (document->CheckPermission(kModifyAnnotsPermission) & kModifyAnnotsPermission) != 0;
}
