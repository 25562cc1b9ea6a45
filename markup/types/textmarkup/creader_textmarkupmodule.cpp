#include "markup/types/textmarkup/creader_textmarkupmodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "commentannot_ids.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/toolbar/creader_textformatstate.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/types/reader_commentplaces.h"
#include "markup/types/textmarkup/creader_textmarkuphandler.h"
#include "markup/types/textmarkup/creader_textmarkupproperties.h"
#include "markup/types/textmarkup/creader_textmarkuptool.h"
#include "markup/types/textmarkup/reader_textmarkupsettings.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "tools/text/select/creader_textselecttool.h"

namespace textmarkup_module {

constexpr char kSeparatorName[] = "Comments Separator";
constexpr char kSelectMenu[] = "Select";
constexpr uint32_t kTmModuleModifyPermission = 0x20;

// One row per tool, in the order the buttons and menu items are added.
struct ToolRow {
  const char* tool;
  const char* command;
  uint32_t label;
  uint32_t tooltip;
  uint32_t image16, image24, image32;
  uint32_t menu_text;
  int32_t menu_position;
};
constexpr ToolRow kToolRows[] = {
    {"Highlight", "Highlight", 27431, 27418, 27403, 27404, 27413, 27412, 1},
    {"Underline", "Underline", 27432, 27419, 27401, 27402, 27418, 27413, 2},
    {"StrikeOut", "Strikeout", 27434, 27421, 27407, 27408, 27417, 27415, 3},
    {"Squiggly", "Squiggly", 27433, 27420, 27405, 27406, 27416, 27414, 4},
    {"Replace", "Replace", 27436, 27423, 27409, 27410, 27415, 27417, 5},
    {"Caret", "Insert Text", 27435, 27422, 27411, 27412, 27414, 27416, 6},
};

// The handlers, registered in this order.
constexpr const char* kHandlerSubtypes[] = {"Underline", "Highlight", "Squiggly",
                                            "StrikeOut", "Caret",     "Replace"};

// The "Select" context menu's items: (tool, text, position). "&Insert"
// (27441) is deliberately not offered there.
struct SelectRow {
  const char* tool;
  uint32_t text;
  int32_t position;
};
constexpr SelectRow kSelectRows[] = {
    {"Highlight", 27437, 5}, {"StrikeOut", 27440, 6}, {"Underline", 27438, 7},
    {"Squiggly", 27439, 8},  {"Replace", 27442, 9},
};
constexpr int32_t kSelectSeparatorPosition = 4;

// The client data of a button, menu item or context item.
struct ToolCommand {
  CReader_App* app;
  CReader_TextMarkupTool* tool;
};

void FreeToolCommand(void* data) { delete static_cast<ToolCommand*>(data); }

// The tool while the module still has it (a command left in a menu after
// shutdown began finds none).
CReader_TextMarkupTool* LiveTool(const ToolCommand* command) {
  if (!command || !command->app || !command->tool) return nullptr;
  CReader_TextMarkupModule* module = Reader_FindTextMarkupModule(command->app);
  if (!module) return nullptr;
  return module->FindTool(command->tool->GetName()) == command->tool ? command->tool : nullptr;
}

}  // namespace textmarkup_module

using namespace textmarkup_module;

void CReader_TextMarkupModule::PackRelease::operator()(CReader_ResourcePack* pack) const {
  pack->Release();
}

CReader_TextMarkupModule::CReader_TextMarkupModule() : res_data_(commentannot_pack()) {
  pack_.reset(CReader_ResourcePack::Create(&res_data_));
}

CReader_TextMarkupModule::~CReader_TextMarkupModule() {
  if (app_) {
    if (CReader_UIManager* ui = app_->GetUIManager(); ui && select_menu_registered_)
      ui->UnregisterNamedCallback(kSelectMenu, BuildSelectMenu);
    if (app_events_) app_->UnregisterAppEventHandler(app_events_.get());
    if (doc_events_) app_->UnregisterDocEventHandler(doc_events_.get());
    CReader_CommentPropertyState* state = GetPropertyState();
    if (state && sink_ && state->GetSink() == sink_.get()) state->SetSink(nullptr);
    // The application cannot forget a tool: what must not stay behind is
    // the current-tool pointer.
    for (auto& tool : tools_)
      if (Reader_GetCurrentToolPointer() == tool.get()) Reader_SetCurrentToolPointer(nullptr);
  }
  tools_.clear();
  handlers_.clear();
  bitmaps_.clear();
  sink_.reset();
  app_events_.reset();
  doc_events_.reset();
  pack_.reset();
}

int32_t CReader_TextMarkupModule::Init(CReader_App* app, HINSTANCE instance) {
  app_ = app;
  instance_ = instance;
  if (!app_) return 1;
  sink_ = std::make_unique<CReader_TextMarkupPropertySink>(this);
  if (CReader_CommentPropertyState* state = GetPropertyState()) state->SetSink(sink_.get());
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  app_events_ = std::make_unique<CReader_TextMarkupAppEvents>(this);
  app_->RegisterAppEventHandler(app_events_.get());
  doc_events_ = std::make_unique<CReader_TextMarkupDocEvents>(this);
  app_->RegisterDocEventHandler(doc_events_.get());
  for (const char* subtype : kHandlerSubtypes) {
    handlers_.push_back(std::make_unique<CReader_TextMarkupHandler>(app_, subtype));
    if (manager) manager->RegisterHandler(handlers_.back().get());
  }
  CReader_UIManager* ui = app_->GetUIManager();
  if (CReader_Menu* menu = Reader_CommentsMenu(app_)) {
    CReader_CommandDesc separator;
    separator.separator = 1;
    if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1))
      if (!menu->AddItem(item, 0, 1)) delete item;
  }
  for (int32_t row = 0; row < static_cast<int32_t>(std::size(kToolRows)); ++row) {
    tools_.push_back(std::make_unique<CReader_TextMarkupTool>(app_, this, kToolRows[row].tool));
    CReader_TextMarkupTool* tool = tools_.back().get();
    app_->RegisterTool(tool);
    AddToolbarButton(tool, row);
    AddMenuItem(tool, row);
  }
  if (ui) select_menu_registered_ = ui->RegisterNamedCallback(kSelectMenu, BuildSelectMenu, this);
  return 1;
}

CReader_CommentPropertyState* CReader_TextMarkupModule::GetPropertyState() const {
  return app_ ? Reader_GetCommentPropertyState(app_) : nullptr;
}

CKL_WideString CReader_TextMarkupModule::LoadText(uint32_t id) {
  return app_ && pack_ ? app_->LoadStringFrom(pack_.get(), id) : CKL_WideString();
}

CKL_DIBSource* CReader_TextMarkupModule::LoadImage(uint32_t id) {
  if (!app_ || !pack_) return nullptr;
  CKL_DIBSource* bitmap = Reader_LoadPngPackageWhenUsed(pack_.get(), id).release();
  if (bitmap) bitmaps_.emplace_back(bitmap);
  return bitmap;
}

void CReader_TextMarkupModule::AddToolbarButton(CReader_TextMarkupTool* tool, int32_t row) {
  CReader_Toolbar* toolbar = Reader_CommentsToolbar(app_);
  if (!toolbar) return;
  if (toolbar->GetButtonCount() > 0 && !separator_added_) {
    CReader_ToolButtonDesc separator;
    separator.name = kSeparatorName;
    separator.separator = 1;
    toolbar->AddButton(&separator, -1);
    separator_added_ = 1;
  }
  const ToolRow& r = kToolRows[row];
  CReader_ToolButtonDesc desc;
  desc.name = r.command;
  if (app_->IsTabbedToolbarMode()) {
    desc.large_icon = LoadImage(r.image32);
  } else {
    desc.normal_icon = LoadImage(r.image24);
    desc.small_icon = LoadImage(r.image16);
  }
  CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
  if (!button) return;
  button->SetLabel(LoadText(r.label));
  button->SetTooltip(LoadText(r.tooltip));
  button->SetClientData(new ToolCommand{app_, tool}, FreeToolCommand);
  button->SetExecuteProc(OnToolCommand);
  button->SetComputeEnabledProc(CanUseTool);
  button->SetComputeMarkedProc(IsToolCurrent);
}

void CReader_TextMarkupModule::AddMenuItem(CReader_TextMarkupTool* tool, int32_t row) {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* menu = Reader_CommentsMenu(app_);
  if (!ui || !menu) return;
  const ToolRow& r = kToolRows[row];
  CReader_CommandDesc desc;
  desc.name = r.command;
  desc.caption = LoadText(r.menu_text);
  desc.tooltip = LoadText(r.tooltip);
  desc.bitmap = LoadImage(r.image16);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(new ToolCommand{app_, tool}, FreeToolCommand);
  item->SetExecuteProc(OnToolCommand);
  item->SetComputeEnabledProc(CanUseTool);
  item->SetComputeMarkedProc(IsToolCurrent);
  if (!menu->AddItem(item, r.menu_position, 1)) delete item;
}

void CReader_TextMarkupModule::Relabel() {
  if (CReader_Toolbar* toolbar = Reader_CommentsToolbar(app_)) {
    for (const ToolRow& r : kToolRows) {
      if (CReader_ToolButton* button = toolbar->FindButtonByName(r.command)) {
        button->SetLabel(LoadText(r.label));
        button->SetTooltip(LoadText(r.tooltip));
      }
    }
  }
  if (CReader_Menu* menu = Reader_CommentsMenu(app_)) {
    for (const ToolRow& r : kToolRows) {
      if (CReader_MenuItem* item = menu->FindItemByName(r.command)) {
        item->SetTitle(LoadText(r.menu_text));
        item->SetTooltip(LoadText(r.tooltip));
      }
    }
  }
}

uint32_t CReader_TextMarkupModule::ReadToolColor(const CKL_ByteString& tool) {
  return Reader_ReadTextMarkupToolColor(app_ ? app_->GetSettingsStore() : nullptr, tool);
}

int32_t CReader_TextMarkupModule::ReadToolOpacity(const CKL_ByteString& tool) {
  return Reader_ReadTextMarkupToolOpacity(app_ ? app_->GetSettingsStore() : nullptr, tool);
}

void CReader_TextMarkupModule::WriteToolColor(const CKL_ByteString& tool, uint32_t color) {
  Reader_WriteTextMarkupToolColor(app_ ? app_->GetSettingsStore() : nullptr, tool, color);
}

void CReader_TextMarkupModule::WriteToolOpacity(const CKL_ByteString& tool, int32_t opacity) {
  Reader_WriteTextMarkupToolOpacity(app_ ? app_->GetSettingsStore() : nullptr, tool, opacity);
}

CReader_TextMarkupTool* CReader_TextMarkupModule::FindTool(const CKL_ByteString& name) {
  for (auto& tool : tools_)
    if (tool->GetName() == name) return tool.get();
  return nullptr;
}

CReader_TextMarkupHandler* CReader_TextMarkupModule::FindHandler(const CKL_ByteString& subtype) {
  for (auto& handler : handlers_)
    if (handler->GetType() == subtype) return handler.get();
  return nullptr;
}

void CReader_TextMarkupModule::RefreshProperties() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  CReader_Tool* tool = app_->GetCurrentTool();
  if (!Reader_IsTextMarkupTool(tool)) return;
  CReader_Annot* focus = document->GetFocusAnnot();
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(focus);
  if (markup && Reader_IsTextMarkupAnnot(focus)) {
    uint32_t color = 0;
    current_color_ = markup->GetColor(color) ? color : 0;
    int32_t opacity = 100;
    if (markup->GetOpacity(opacity)) current_opacity_ = opacity;
  } else {
    const CKL_ByteString name = tool->GetName();
    current_color_ = ReadToolColor(name);
    current_opacity_ = ReadToolOpacity(name);
  }
  if (CReader_CommentPropertyState* state = GetPropertyState()) {
    state->SetColor(current_color_);
    state->SetOpacity(current_opacity_);
  }
}

void CReader_TextMarkupModule::BuildSelectMenu(void* data, void* argument) {
  auto* module = static_cast<CReader_TextMarkupModule*>(data);
  auto* menu = static_cast<CReader_Menu*>(argument);
  CReader_App* app = module ? module->app_ : nullptr;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!menu || !ui || !document || !document->CheckPermission(kTmModuleModifyPermission)) return;
  CReader_CommandDesc separator;
  separator.separator = 1;
  if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1))
    if (!menu->AddItem(item, kSelectSeparatorPosition, 1)) delete item;
  for (const SelectRow& row : kSelectRows) {
    CReader_TextMarkupTool* tool = module->FindTool(row.tool);
    if (!tool) continue;
    CReader_CommandDesc desc;
    desc.name = row.tool;
    desc.caption = module->LoadText(row.text);
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    item->SetClientData(new ToolCommand{app, tool}, FreeToolCommand);
    item->SetExecuteProc(ApplyFromContext);
    item->SetComputeEnabledProc([](void*) { return 1; });
    item->SetComputeMarkedProc([](void*) { return 0; });
    if (!menu->AddItem(item, row.position, 1)) delete item;
  }
}

int CReader_TextMarkupModule::OnToolCommand(void* data) {
  auto* command = static_cast<ToolCommand*>(data);
  if (CReader_TextMarkupTool* tool = LiveTool(command)) command->app->SetCurrentTool(tool, 1, 0);
  return 0;
}

int CReader_TextMarkupModule::CanUseTool(void* data) {
  CReader_TextMarkupTool* tool = LiveTool(static_cast<ToolCommand*>(data));
  return tool ? tool->IsEnabled() : 0;
}

int CReader_TextMarkupModule::IsToolCurrent(void* data) {
  auto* command = static_cast<ToolCommand*>(data);
  CReader_TextMarkupTool* tool = LiveTool(command);
  return tool && command->app->GetCurrentTool() == tool ? 1 : 0;
}

int CReader_TextMarkupModule::ApplyFromContext(void* data) {
  auto* command = static_cast<ToolCommand*>(data);
  CReader_TextMarkupTool* tool = LiveTool(command);
  CReader_TextMarkupModule* module = tool ? Reader_FindTextMarkupModule(command->app) : nullptr;
  IReader_Document* document = module ? command->app->GetActiveDocument() : nullptr;
  if (!document) return 0;
  const CKL_ByteString name = tool->GetName();
  module->SetCurrentColor(module->ReadToolColor(name));
  module->SetCurrentOpacity(module->ReadToolOpacity(name));
  if (tool->ApplyToSelection(document)) document->SetChangeMark();
  if (CReader_TextSelectToolBase* selection = Reader_GetTextMarkupSelection(document))
    selection->DeselectAll();
  return 0;
}

CReader_TextMarkupModule* Reader_FindTextMarkupModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_TextMarkupModule>(app, kTextMarkupModuleName);
}

CReader_TextMarkupModule* Reader_GetTextMarkupModule(CReader_App* app, HINSTANCE instance) {
  if (!app) return nullptr;
  if (CReader_TextMarkupModule* found = Reader_FindTextMarkupModule(app)) return found;
  auto* module = new (std::nothrow) CReader_TextMarkupModule();
  if (!module) return nullptr;
  if (!module->Init(app, instance)) {
    module->Release();
    return nullptr;
  }
  return module;
}

CReader_Module* Reader_CreateTextMarkupModule(HINSTANCE instance, CReader_App* app) {
  return Reader_GetTextMarkupModule(app, instance);
}

CKL_WideString Reader_LoadModuleString(IReader_App* app, uint32_t id) {
  CReader_TextMarkupModule* module = Reader_FindTextMarkupModule(app);
  return module ? module->LoadText(id) : CKL_WideString();
}
