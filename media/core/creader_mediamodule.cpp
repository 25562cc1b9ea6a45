#include "media/core/creader_mediamodule.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "media/core/creader_scriptplayer.h"

#include <algorithm>
#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/chrome/reader_messagebox.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_toolbartabs.h"
#include "app/objects/ui/creader_uimanager.h"
#include "media/core/media_catalog.h"
#include "media/core/media_strings.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/system/win_file.h"

namespace media_module {

constexpr char kEditMenu[] = "Edit";
// The safe-reading warning: a warning icon and an OK button.
constexpr uint32_t kWarningBox = 0x30;
// The tabbed toolbar's "Edit" tab: the separator, then the two tools.
constexpr int32_t kTabSeparatorIndex = 16;
constexpr int32_t kImageTabIndex = 17;
constexpr int32_t kMovieTabIndex = 18;

// The module each application's table made; set by Initialize, cleared by
// the module's end.
std::map<CReader_App*, CReader_MediaModule*>& TableModules() {
  static std::map<CReader_App*, CReader_MediaModule*> modules;
  return modules;
}

std::array<CReader_MediaPartInstaller, kMediaPartKindCount>& Installers() {
  static std::array<CReader_MediaPartInstaller, kMediaPartKindCount> installers{};
  return installers;
}

CReader_Menu* EditMenu(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(kEditMenu, false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

CReader_Toolbar* EditTab(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_ToolbarTabs* tabbed = ui ? ui->GetTabbedToolbar() : nullptr;
  return tabbed ? tabbed->FindTab(kEditMenu) : nullptr;
}

CKL_DIBSource* LoadImage(CReader_MediaModule& module, CReader_ResourcePack* pack, uint32_t id) {
  CReader_App* app = module.GetApp();
  return pack && app ? module.KeepImage(Reader_LoadPngPackageWhenUsed(pack, id).release())
                     : nullptr;
}

void FreeState(void* state) { delete static_cast<CReader_MediaDocState*>(state); }

}  // namespace media_module

void Media_SetPartInstaller(CReader_MediaPartKind kind, CReader_MediaPartInstaller installer) {
  media_module::Installers()[static_cast<size_t>(kind)] = installer;
}

CReader_MediaPartInstaller Media_GetPartInstaller(CReader_MediaPartKind kind) {
  return media_module::Installers()[static_cast<size_t>(kind)];
}

CReader_Module* CReader_MediaModule::Create(HINSTANCE instance, CReader_App* app) {
  return Reader_GetMediaModule(app, instance);
}

CReader_MediaModule* Reader_GetMediaModule(CReader_App* app, HINSTANCE instance) {
  if (!app) return nullptr;
  if (auto* named =
          dynamic_cast<CReader_MediaModule*>(app->GetModuleByName(CKL_ByteString("MediaAnnot"))))
    return named;
  auto made = media_module::TableModules().find(app);
  if (made != media_module::TableModules().end()) return made->second;
  auto* module = new (std::nothrow) CReader_MediaModule();
  if (!module) return nullptr;
  if (!module->Initialize(app, instance)) {
    delete module;
    return nullptr;
  }
  return module;
}

CReader_MediaModule* Media_FindMediaModule(CReader_App* app) {
  if (!app) return nullptr;
  if (auto* named =
          dynamic_cast<CReader_MediaModule*>(app->GetModuleByName(CKL_ByteString("MediaAnnot"))))
    return named;
  auto made = media_module::TableModules().find(app);
  return made != media_module::TableModules().end() ? made->second : nullptr;
}

CReader_MediaModule::CReader_MediaModule() = default;

bool CReader_MediaModule::Initialize(CReader_App* app, HINSTANCE instance) {
  using Kind = CReader_MediaPartKind;
  instance_ = instance;
  app_ = app;
  last_error_ = 0;
  if (!app_) return false;
  media_module::TableModules()[app_] = this;
  CReader_AnnotHandlerMgr* handlers = Reader_GetAnnotHandlerMgr(app_);
  auto install = [&](Kind kind) {
    if (CReader_MediaPartInstaller installer = Media_GetPartInstaller(kind))
      parts_[static_cast<size_t>(kind)] = installer(*this, app_, handlers);
  };
  install(Kind::kListeners);
  install(Kind::kActionHandler);
  install(Kind::kAnnotHandlers);
  install(Kind::kPropertyPages);
  // The separator stands before the tools' items; without them it would
  // stand alone.
  if (Media_GetPartInstaller(Kind::kImageTool))
    Media_AddTabSeparator(*this, media_module::kTabSeparatorIndex);
  install(Kind::kImageTool);
  install(Kind::kMovieTool);
  return true;
}

CReader_MediaModule::~CReader_MediaModule() {
  using Kind = CReader_MediaPartKind;
  images_.clear();
  // The pages, the handlers, the tools, then the listeners; the action
  // handler last, once nothing can start an action.
  for (Kind kind : {Kind::kPropertyPages, Kind::kAnnotHandlers, Kind::kImageTool, Kind::kMovieTool,
                    Kind::kListeners, Kind::kActionHandler})
    parts_[static_cast<size_t>(kind)].reset();
  // A file still in use or already gone is left as it is.
  for (const CKL_WideString& path : temp_files_) DeleteFileW(static_cast<const char16_t*>(path));
  temp_files_.clear();
  // The script players are the list's; the sound players belong to their
  // documents, whose listener closes them.
  for (CReader_MediaPlayer* player : script_players_) delete player;
  script_players_.clear();
  auto& made = media_module::TableModules();
  auto it = made.find(app_);
  if (it != made.end() && it->second == this) made.erase(it);
}

int32_t CReader_MediaModule::TakeLastError() {
  const int32_t code = last_error_;
  last_error_ = 0;
  return code;
}

CReader_MediaDocState* CReader_MediaModule::State(IReader_Document* document, bool make) {
  if (!document) return nullptr;
  auto* state = static_cast<CReader_MediaDocState*>(document->GetPrivateData(this));
  if (state || !make) return state;
  state = new (std::nothrow) CReader_MediaDocState();
  if (state) document->SetPrivateData(this, state, media_module::FreeState);
  return state;
}

int32_t CReader_MediaModule::GetPlayChoice(IReader_Document* document) {
  CReader_MediaDocState* state = State(document, false);
  return state ? state->play_choice : 0;
}

void CReader_MediaModule::SetPlayChoice(IReader_Document* document, int32_t value) {
  if (CReader_MediaDocState* state = State(document, true)) state->play_choice = value;
}

int32_t CReader_MediaModule::GetSafeModeWarning(IReader_Document* document) {
  CReader_MediaDocState* state = State(document, false);
  return state ? state->safe_mode_warning : 1;
}

void CReader_MediaModule::SetSafeModeWarning(IReader_Document* document, int32_t value) {
  if (CReader_MediaDocState* state = State(document, true)) state->safe_mode_warning = value;
}

bool CReader_MediaModule::CanPlayMedia(IReader_Document* document) {
  if (!app_ || !app_->IsSafeReadingMode()) return true;
  if (GetSafeModeWarning(document) == 1) {
    Reader_MessageBoxCheck check;
    check.text = Media_LoadString(app_, kMediaStringSafeReadingCheck);
    if (CReader_UIManager* ui = app_->GetUIManager())
      ui->MessageBox(Media_LoadString(app_, kMediaStringSafeReading), media_module::kWarningBox,
                     CKL_WideString(), &check, 0, nullptr);
    if (check.state) SetSafeModeWarning(document, 0);
  }
  return false;
}

int CReader_MediaModule::GetCachedAvailability(const CKL_WideString& name) const {
  auto it =
      availability_.find(std::u16string(static_cast<const char16_t*>(name), name.GetLength()));
  return it == availability_.end() ? -1 : it->second;
}

void CReader_MediaModule::SetCachedAvailability(const CKL_WideString& name, int value) {
  availability_[std::u16string(static_cast<const char16_t*>(name), name.GetLength())] = value;
}

CReader_MediaPlayer* CReader_MediaModule::NewPlayer(const CReader_MediaOpenParams& params) {
  return new (std::nothrow) CReader_ScriptPlayer(this, params);
}

CReader_MediaPlayer* CReader_MediaModule::GetPlayerAt(int index) const {
  if (index < 0 || index >= GetPlayerCount()) return nullptr;
  return script_players_[static_cast<size_t>(index)];
}

bool CReader_MediaModule::AppendPlayer(CReader_MediaPlayer* player) {
  if (!player) return false;
  script_players_.push_back(player);
  return true;
}

bool CReader_MediaModule::RemovePlayer(CReader_MediaPlayer* player) {
  auto it = std::find(script_players_.begin(), script_players_.end(), player);
  if (it == script_players_.end()) return false;
  script_players_.erase(it);
  return true;
}

CKL_DIBSource* CReader_MediaModule::KeepImage(CKL_DIBSource* image) {
  if (image) images_.emplace_back(image);
  return image;
}

void CReader_MediaModule::KeepCommand(CReader_MediaToolCommand* command) {
  if (command) loose_commands_.emplace_back(command);
}

void Media_AddTabSeparator(CReader_MediaModule& module, int32_t index) {
  CReader_Toolbar* tab = media_module::EditTab(module.GetApp());
  if (!tab) return;
  CReader_ToolButtonDesc separator;
  separator.separator = 1;
  tab->AddButton(&separator, index);
}

void Media_AddTabItem(CReader_MediaModule& module, const char* name, uint32_t title,
                      uint32_t tooltip, uint32_t image, int32_t index,
                      CReader_MediaToolCommand* command) {
  CReader_App* app = module.GetApp();
  CReader_Toolbar* tab = media_module::EditTab(app);
  if (!tab) return;
  CReader_MediaPackScope scope;
  CKL_DIBSource* picture = media_module::LoadImage(module, scope.pack(), image);
  CReader_ToolButtonDesc desc;
  desc.name = name;
  // The 16-pixel picture is the button's only one: the tab scales it.
  desc.normal_icon = picture;
  desc.small_icon = picture;
  CReader_ToolButton* button = tab->AddButton(&desc, index);
  if (!button) return;
  button->SetLabel(Media_LoadString(app, title));
  button->SetTooltip(Media_LoadString(app, tooltip));
  // The menu item owns the command.
  button->SetClientData(command, nullptr);
  button->SetExecuteProc(Media_SelectTool);
  button->SetComputeEnabledProc(Media_CanUseTool);
  button->SetComputeMarkedProc(Media_IsToolCurrent);
}

void Media_AddMenuItem(CReader_MediaModule& module, const char* name, uint32_t title,
                       uint32_t tooltip, uint32_t tabbed_image, uint32_t image24, uint32_t image16,
                       CReader_MediaToolCommand* command, void (*release)(void*)) {
  CReader_App* app = module.GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_Menu* menu = media_module::EditMenu(app);
  CReader_MenuItem* item = nullptr;
  if (ui && menu) {
    CReader_MediaPackScope scope;
    CKL_DIBSource* shown = nullptr;
    if (app->IsTabbedToolbarMode()) {
      shown = media_module::LoadImage(module, scope.pack(), tabbed_image);
    } else {
      media_module::LoadImage(module, scope.pack(), image24);
      shown = media_module::LoadImage(module, scope.pack(), image16);
    }
    CReader_CommandDesc desc;
    desc.name = name;
    desc.caption = Media_LoadString(app, title);
    desc.tooltip = Media_LoadString(app, tooltip);
    desc.bitmap = shown;
    item = ui->NewMenuItem(desc, nullptr, 1);
    if (item && !menu->AddItem(item, -1, 1)) {
      delete item;
      item = nullptr;
    }
  }
  if (!item) {
    // Nothing else frees it; the tab item may still borrow it.
    module.KeepCommand(command);
    return;
  }
  item->SetComputeMarkedProc(Media_IsToolCurrent);
  item->SetComputeEnabledProc(Media_CanUseTool);
  item->SetExecuteProc(Media_SelectTool);
  item->SetClientData(command, release);
}

void Media_RetitleToolItems(CReader_MediaModule& module) {
  CReader_App* app = module.GetApp();
  struct Item {
    const char* name;
    uint32_t tab_title;
    uint32_t menu_title;
    uint32_t tooltip;
  };
  static constexpr Item kItems[] = {
      {"Image", kMediaStringAddImage, kMediaStringImage, kMediaStringImageTip},
      {"Movie", kMediaStringAddMultimedia, kMediaStringMultimedia, kMediaStringMovieTip},
  };
  CReader_Toolbar* tab = media_module::EditTab(app);
  CReader_Menu* menu = media_module::EditMenu(app);
  for (const Item& item : kItems) {
    if (CReader_ToolButton* button =
            tab ? tab->FindButtonByName(CKL_ByteString(item.name)) : nullptr) {
      button->SetLabel(Media_LoadString(app, item.tab_title));
      button->SetTooltip(Media_LoadString(app, item.tooltip));
    }
    if (CReader_MenuItem* entry =
            menu ? menu->FindItemByName(CKL_ByteString(item.name)) : nullptr) {
      entry->SetTitle(Media_LoadString(app, item.menu_title));
      entry->SetTooltip(Media_LoadString(app, item.tooltip));
    }
  }
}

namespace media_module {

struct ToolItems {
  const char* name;
  uint32_t title;
  uint32_t tab_title;
  uint32_t tooltip;
  uint32_t image32;
  uint32_t image24;
  uint32_t image16;
  int32_t tab_index;
};

void AddToolItems(CReader_MediaModule& module, CReader_Tool* tool, const ToolItems& items) {
  if (!tool) return;
  auto* command = new (std::nothrow) CReader_MediaToolCommand{module.GetApp(), tool};
  if (!command) return;
  Media_AddMenuItem(module, items.name, items.title, items.tooltip, items.image32, items.image24,
                    items.image16, command, Media_FreeToolCommand);
  Media_AddTabItem(module, items.name, items.tab_title, items.tooltip, items.image16,
                   items.tab_index, command);
}

}  // namespace media_module

void Media_AddImageToolItems(CReader_MediaModule& module, CReader_Tool* tool) {
  media_module::AddToolItems(
      module, tool,
      {"Image", kMediaStringImage, kMediaStringAddImage, kMediaStringImageTip, kMediaImageImage32,
       kMediaImageImage24, kMediaImageImage16, media_module::kImageTabIndex});
}

void Media_AddMovieToolItems(CReader_MediaModule& module, CReader_Tool* tool) {
  media_module::AddToolItems(
      module, tool,
      {"Movie", kMediaStringMultimedia, kMediaStringAddMultimedia, kMediaStringMovieTip,
       kMediaImageMovie32, kMediaImageMovie24, kMediaImageMovie16, media_module::kMovieTabIndex});
}

int Media_SelectTool(void* command) {
  auto* media = static_cast<CReader_MediaToolCommand*>(command);
  if (media && media->app && media->tool) media->app->SetCurrentTool(media->tool, 0, 1);
  return 1;
}

int Media_CanUseTool(void* command) {
  auto* media = static_cast<CReader_MediaToolCommand*>(command);
  // The media tools answer whether they can be used now through the slot
  // the application also asks on a document switch.
  return media && media->tool ? media->tool->KeepOnDocumentSwitch() : 0;
}

int Media_IsToolCurrent(void* command) {
  auto* media = static_cast<CReader_MediaToolCommand*>(command);
  return media && media->app && media->tool && media->app->GetCurrentTool() == media->tool ? 1 : 0;
}

void Media_FreeToolCommand(void* command) {
  delete static_cast<CReader_MediaToolCommand*>(command);
}

int Media_IsPlayerAvailableCached(CReader_App* app, const CKL_WideString& name, bool use_cache) {
  CReader_MediaModule* module = Reader_GetMediaModule(app, nullptr);
  if (use_cache && module) {
    const int cached = module->GetCachedAvailability(name);
    if (cached >= 0) return cached;
  }
  const int available = Media_IsPlayerAvailable(CKL_ByteString(name.UTF8Encode()));
  if (module) module->SetCachedAvailability(name, available);
  return available;
}
