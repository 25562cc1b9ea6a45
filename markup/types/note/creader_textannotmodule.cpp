#include "markup/types/note/creader_textannotmodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_propertybox.h"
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
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/types/note/creader_noteiconpage.h"
#include "markup/types/note/creader_textannothandler.h"
#include "markup/types/note/creader_textannottool.h"
#include "markup/types/reader_commentplaces.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/system/win_constants.h"
#include "textannot_ids.h"

namespace textannot_module {

constexpr char kButtonName[] = "Note Tool";
constexpr char kMenuItemName[] = "Note";
constexpr int32_t kNoteCommandDynamicXFA = 1;

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(textannot_pack());
  return data;
}

// The client data of the button and of the menu item.
struct NoteCommand {
  CReader_App* app;
  CReader_TextAnnotTool* tool;
  CReader_TextAnnotHandler* handler;
};

void FreeNoteCommand(void* data) { delete static_cast<NoteCommand*>(data); }

// The record while its module is still there (a command left in a menu
// after shutdown began finds none).
const NoteCommand* Live(void* data) {
  auto* command = static_cast<NoteCommand*>(data);
  if (!command || !command->app || !command->tool) return nullptr;
  CReader_TextAnnotModule* module = Reader_FindTextAnnotModule(command->app);
  return module && module->GetTool() == command->tool ? command : nullptr;
}

}  // namespace textannot_module

using namespace textannot_module;

CReader_NotePackScope::CReader_NotePackScope() : pack_(CReader_ResourcePack::Create(&PackData())) {}

CReader_NotePackScope::~CReader_NotePackScope() {
  if (pack_) pack_->Release();
}

std::vector<uint8_t> CReader_NotePackScope::CopyDialogTemplate(uint32_t id) const {
  return Reader_CopyDialogTemplate(pack_, id);
}

CKL_WideString Reader_LoadNoteString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_NotePackScope scope;
  return scope.pack() ? app->LoadStringFrom(scope.pack(), id) : CKL_WideString();
}

CKL_WideString Reader_FormatNoteCaption(IReader_App* app, uint32_t id) {
  const CKL_WideString subject = Reader_LoadNoteString(app, kNoteTextSubject);
  CKL_WideString caption;
  caption.Format(Reader_LoadNoteString(app, id), static_cast<const char16_t*>(subject));
  return caption;
}

void CReader_TextAnnotAppListener::OnUILanguageChanged() {
  if (CReader_TextAnnotModule* module = Reader_FindTextAnnotModule(app_)) module->RefreshTexts();
}

CReader_TextAnnotModule::CReader_TextAnnotModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  CReader_NotePackScope scope;
  if (!app_ || !scope.pack()) return;
  handler_ = std::make_unique<CReader_TextAnnotHandler>(app_);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->RegisterHandler(handler_.get());
  note_sel_ = std::make_unique<CReader_NoteSel>(app_);
  app_->RegisterSelectionHandler(note_sel_.get());
  icon_page_ = std::make_unique<CReader_NoteIconPage>(app_);
  if (CReader_PropertyBox* box = Reader_GetPropertyBox(app_)) box->AddPage(icon_page_.get());
  tool_ = std::make_unique<CReader_TextAnnotTool>(app_, handler_.get());
  app_->RegisterTool(tool_.get());
  app_->RegisterPageViewListener(tool_.get());
  listener_ = std::make_unique<CReader_TextAnnotAppListener>(app_);
  app_->RegisterAppEventHandler(listener_.get());

  menu_image_ = Reader_LoadPngPackageWhenUsed(scope.pack(), kNoteImageMenu);
  if (app_->IsTabbedToolbarMode())
    tabbed_image_ = Reader_LoadPngPackageWhenUsed(scope.pack(), kNoteImageTabbed);
  else
    button_image_ = Reader_LoadPngPackageWhenUsed(scope.pack(), kNoteImageButton);
  // Without the comments module there is neither a "Comments" toolbar nor
  // a "Comments" menu of its own: the tool is then reached by name only.
  if (Reader_GetMarkupAnnotModule(app_)) {
    AddToolbarButton();
    AddMenuItem();
  }
}

CReader_TextAnnotModule::~CReader_TextAnnotModule() {
  if (app_) {
    if (listener_) app_->UnregisterAppEventHandler(listener_.get());
    if (tool_) app_->UnregisterPageViewListener(tool_.get());
    if (note_sel_) app_->UnregisterSelectionHandler(note_sel_.get());
    // The application cannot forget a tool: what must not stay behind is
    // the current-tool pointer.
    if (tool_ && Reader_GetCurrentToolPointer() == tool_.get())
      Reader_SetCurrentToolPointer(nullptr);
  }
  menu_image_.reset();
  button_image_.reset();
  handler_.reset();
  note_sel_.reset();
  tool_.reset();
  tabbed_image_.reset();
  icon_page_.reset();
  listener_.reset();
}

void CReader_TextAnnotModule::AddToolbarButton() {
  CReader_Toolbar* toolbar = Reader_CommentsToolbar(app_);
  if (!toolbar) return;
  CReader_ToolButtonDesc desc;
  desc.name = kButtonName;
  desc.normal_icon = button_image_.get();
  desc.large_icon = tabbed_image_.get();
  CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
  if (!button) return;
  button->SetClientData(new NoteCommand{app_, tool_.get(), handler_.get()}, FreeNoteCommand);
  button->SetExecuteProc(OnExecute);
  button->SetComputeEnabledProc(OnComputeEnabled);
  button->SetComputeMarkedProc(OnComputeMarked);
  button->SetLabel(Reader_LoadNoteString(app_, kNoteTextLabel));
  button->SetTooltip(Reader_LoadNoteString(app_, kNoteTextTooltip));
}

void CReader_TextAnnotModule::AddMenuItem() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* menu = Reader_CommentsMenu(app_);
  if (!ui || !menu) return;
  CReader_CommandDesc desc;
  desc.name = kMenuItemName;
  desc.caption = Reader_LoadNoteString(app_, kNoteTextMenu);
  desc.bitmap = menu_image_.get();
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(new NoteCommand{app_, tool_.get(), handler_.get()}, FreeNoteCommand);
  item->SetExecuteProc(OnExecute);
  item->SetComputeEnabledProc(OnComputeEnabled);
  item->SetTooltip(Reader_LoadNoteString(app_, kNoteTextTooltip));
  if (!menu->AddItem(item, 0, 1)) delete item;
}

void CReader_TextAnnotModule::RefreshTexts() {
  if (CReader_Toolbar* toolbar = Reader_CommentsToolbar(app_)) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(kButtonName)) {
      button->SetLabel(Reader_LoadNoteString(app_, kNoteTextLabel));
      button->SetTooltip(Reader_LoadNoteString(app_, kNoteTextTooltip));
    }
  }
  if (CReader_Menu* menu = Reader_CommentsMenu(app_)) {
    if (CReader_MenuItem* item = menu->FindItemByName(kMenuItemName)) {
      item->SetTitle(Reader_LoadNoteString(app_, kNoteTextMenu));
      item->SetTooltip(Reader_LoadNoteString(app_, kNoteTextTooltip));
    }
  }
}

int CReader_TextAnnotModule::OnExecute(void* data) {
  if (const NoteCommand* command = Live(data)) command->app->SetCurrentTool(command->tool, 1, 0);
  return 0;
}

int CReader_TextAnnotModule::OnComputeEnabled(void* data) {
  const NoteCommand* command = Live(data);
  IReader_Document* document = command ? command->app->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == kNoteCommandDynamicXFA || !command->handler) return 0;
  return command->handler->CanEdit(document, CKL_ByteString());
}

int CReader_TextAnnotModule::OnComputeMarked(void* data) {
  const NoteCommand* command = Live(data);
  return command && command->app->GetCurrentTool() == command->tool ? 1 : 0;
}

CReader_TextAnnotModule* Reader_FindTextAnnotModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_TextAnnotModule>(app, kTextAnnotModuleName);
}

CReader_Module* Reader_CreateTextAnnotModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_TextAnnotModule(instance, app);
}
