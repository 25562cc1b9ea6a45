#include "app/objects/application/creader_app.h"

#include <algorithm>
#include <string_view>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_config_hooks.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_configreader.h"
#include "app/objects/application/creader_dialoglisteners.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_filetypehandler.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/application/creader_object.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/application/creader_service.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tools/creader_builtintools.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "platform/framework/fw_module_state.h"
#include "platform/system/win_module.h"

namespace app_detail {

struct Globals {
  CReader_App* app = nullptr;
  CReader_Tool* current_tool = nullptr;
  Reader_UIManagerHooks ui_hooks;
  // Empty: only the program installs the loader (and uiprobe with
  // --plugins), so a test program never loads what lies in the plugins
  // folder beside it.
  Reader_PluginLoaderHooks plugin_hooks;
  std::vector<CReader_ModuleFactory> test_factories;
};

Globals& G() {
  static Globals globals;
  return globals;
}

// Adds one entry to a registry; every registration answers 1.
template <typename T>
int32_t Append(std::vector<T*>& list, T* item) {
  list.push_back(item);
  return 1;
}

// As Append, but a null entry is refused with 0.
template <typename T>
int32_t AppendNonNull(std::vector<T*>& list, T* item) {
  return item ? Append(list, item) : 0;
}

// The registry's entry at index, or null outside it.
template <typename T>
T* At(const std::vector<T*>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

// Removes the last occurrence; false when absent.
template <typename T>
bool RemoveLast(std::vector<T*>& list, T* item) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == item) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

// Tells each listener of the shutdown, last first, and forgets it.
template <typename T>
void ShutDownLastFirst(std::vector<T*>& list) {
  while (!list.empty()) {
    T* listener = list.back();
    list.pop_back();
    listener->OnAppShutdown();
  }
}

void SelectToolHook(const char* name, int flag) {
  if (CReader_App* app = G().app) app->SelectToolByName(name, flag);
}

// The "plugins" folder beside the program; empty when the program's path
// is unknown or does not fit, since a cut path names another folder.
CKL_WideString PluginFolder() {
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(path), 4096);
  if (length == 0 || length >= 4096) return {};
  CKL_WideString folder(path, static_cast<int>(length));
  int cut = folder.GetLength();
  while (cut > 0 && folder[cut - 1] != u'\\' && folder[cut - 1] != u'/') --cut;
  return folder.Left(cut) + u"plugins";
}

bool CurrentToolNameHook(CKL_WideString* name) {
  CReader_Tool* tool = G().current_tool;
  if (!tool || !name) return false;
  const CKL_ByteString bytes = tool->GetName();
  *name = CKL_WideString::FromLocal(bytes, bytes.GetLength());
  return true;
}

}  // namespace app_detail

void Reader_SetUIManagerHooks(const Reader_UIManagerHooks& hooks) {
  app_detail::G().ui_hooks = hooks;
}

void Reader_SetPluginLoaderHooks(const Reader_PluginLoaderHooks& hooks) {
  app_detail::G().plugin_hooks = hooks;
}

void Reader_SetApp(CReader_App* app) { app_detail::G().app = app; }
CReader_App* Reader_GetApp() { return app_detail::G().app; }
CReader_Tool* Reader_GetCurrentToolPointer() { return app_detail::G().current_tool; }
void Reader_SetCurrentToolPointer(CReader_Tool* tool) { app_detail::G().current_tool = tool; }

void Reader_AddTestModuleFactory(CReader_ModuleFactory factory) {
  if (factory) app_detail::G().test_factories.push_back(factory);
}

void Reader_ClearTestModuleFactories() { app_detail::G().test_factories.clear(); }

CReader_App::CReader_App()
    : settings_(std::make_unique<CReader_SettingsStore>()),
      deployment_(std::make_unique<CReader_ProfStore>()) {
  modules_.InitHashTable(100, true);
  // Factories call the UI manager freely, so it exists before InitModules.
  if (app_detail::G().ui_hooks.create) {
    ui_manager_ = app_detail::G().ui_hooks.create(this);
    ui_manager_destroy_ = app_detail::G().ui_hooks.destroy;
  }
  app_detail::G().current_tool = nullptr;
  // The preferences select the stored tool and store the current one
  // through the object model.
  Reader_ConfigHooks hooks = Reader_GetConfigHooks();
  hooks.select_tool_by_name = app_detail::SelectToolHook;
  hooks.current_tool_name = app_detail::CurrentToolNameHook;
  Reader_SetConfigHooks(hooks);
}

CReader_App::~CReader_App() {
  // Without a shutdown the built-in tools go now; the current-tool pointer
  // must not keep one of them.
  CReader_Tool* current = Reader_GetCurrentToolPointer();
  if (current && (current == hand_tool_.get() || current == marquee_tool_.get()))
    Reader_SetCurrentToolPointer(nullptr);
  if (action_handler_) action_handler_->Release();
  action_handler_ = nullptr;
  if (ui_manager_ && ui_manager_destroy_) ui_manager_destroy_(ui_manager_);
  ui_manager_ = nullptr;
  missing_add_ons_.clear();
  file_type_handlers_.clear();
  file_type_entries_.clear();
  panel_records_.clear();
  for (CReader_DocSourceProvider* provider : source_providers_) delete provider;
  source_providers_.clear();
  for (CReader_Object* object : plugin_objects_) delete object;
  plugin_objects_.clear();
  general_listeners_.clear();
  if (app_detail::G().app == this) {
    app_detail::G().app = nullptr;
    Reader_ConfigHooks hooks = Reader_GetConfigHooks();
    hooks.select_tool_by_name = nullptr;
    hooks.current_tool_name = nullptr;
    Reader_SetConfigHooks(hooks);
  }
}

void CReader_App::SetModuleFactoryTable(const CReader_ModuleFactory (&table)[kModuleTableSize]) {
  std::copy(std::begin(table), std::end(table), std::begin(factories_));
}

void CReader_App::RegisterBuiltinTools() {
  // Once: the lists hold the objects made here until the shutdown.
  if (hand_tool_) return;
  auto hand = std::make_unique<CReader_HandTool>();
  CReader_HandTool* hand_raw = hand.get();
  hand_tool_ = std::move(hand);
  marquee_tool_ = std::make_unique<CReader_MarqueeZoomTool>();
  RegisterTool(hand_raw);
  RegisterDocEventHandler(hand_raw->GetDocListener());
  SetCurrentTool(hand_raw, 1, 0);
  RegisterTool(marquee_tool_.get());
  annot_textlink_handler_ = std::make_unique<CReader_AnnotTextLinkHandler>(this);
  textlink_handler_ = std::make_unique<CReader_TextLinkHandler>();
  RegisterInputHandler(annot_textlink_handler_.get());
  RegisterInputHandler(textlink_handler_.get());
}

int32_t CReader_App::InitModules() {
  RegisterBuiltinTools();
  HINSTANCE instance = FwGetInstanceHandle();
  auto run = [&](CReader_ModuleFactory factory) {
    if (!factory) return;
    CReader_Module* module = factory(instance, this);
    if (!module) return;
    // A later module of the same name takes the map entry.
    void* earlier = nullptr;
    if (modules_.Lookup(module->GetName(), earlier) && earlier != module)
      displaced_modules_.push_back(static_cast<CReader_Module*>(earlier));
    modules_.SetAt(module->GetName(), module);
  };
  for (CReader_ModuleFactory factory : factories_) run(factory);
  // Copied: a test factory may add another.
  const std::vector<CReader_ModuleFactory> extra = app_detail::G().test_factories;
  for (CReader_ModuleFactory factory : extra) run(factory);
  modules_ready_ = 1;

  if (app_detail::G().plugin_hooks.load)
    app_detail::G().plugin_hooks.load(this, app_detail::PluginFolder());
  return 1;
}

void CReader_App::PrefetchPlugins() {
  if (app_detail::G().plugin_hooks.prefetch)
    app_detail::G().plugin_hooks.prefetch(this, app_detail::PluginFolder());
}

void CReader_App::RestoreStartupTool() {
  const CKL_WideString name =
      settings_->ReadString(u"Preferences\\General", u"CurrentTool", u"Hand");
  if (name.IsEmpty() || (name != u"Hand" && name != u"Select Text")) return;
  // Posted like the built-in Hand selection of RegisterBuiltinTools, so the
  // stored tool arrives after it instead of being replaced by it.
  if (CReader_Tool* tool = FindRegisteredTool(name.UTF8Encode())) SetCurrentTool(tool, 1, 0);
}

void CReader_App::ReleaseRuntime() {
  if (runtime_ && runtime_provider_) runtime_provider_->ReleaseRuntime(runtime_);
  runtime_ = nullptr;
}

void CReader_App::ReleaseBuiltinTools() {
  // The handlers leave the list before they go, so no lookup after
  // shutdown finds a deleted object.
  app_detail::RemoveLast(input_handlers_, textlink_handler_.get());
  app_detail::RemoveLast(input_handlers_, annot_textlink_handler_.get());
  hand_tool_.reset();
  marquee_tool_.reset();
  annot_textlink_handler_.reset();
  textlink_handler_.reset();
}

// Shutdown order: the script runtime; the UI manager's panels; tools and
// tool command records, last first, each told OnShutdown; the application,
// page-view, document and document change listeners, last first, each told
// of the shutdown; the dialog listener lists emptied silently; named
// services released; the runtime again and the provider; modules released;
// the built-in tools deleted; the ready flag cleared; the plug-in records
// freed; the plug-ins unloaded. The documents remove themselves.
void CReader_App::ReleaseModulesAndPlugins() {
  // The effects go before the modules that made them, last listed first, so
  // no borrowed effect outlives its maker.
  while (!transitions_.empty()) {
    CReader_TransitionEffect* effect = transitions_.back();
    transitions_.pop_back();
    effect->Release();
  }
  ReleaseRuntime();
  if (ui_manager_ && app_detail::G().ui_hooks.release_panels)
    app_detail::G().ui_hooks.release_panels(ui_manager_);
  while (!tools_.empty()) {
    CReader_Tool* tool = tools_.back();
    tool->OnShutdown();
    tools_.pop_back();
  }
  // The navigation panels hear Exit last first; the modules that made them
  // delete them later.
  while (!tool_commands_.empty()) {
    CReader_NavPanel* panel = tool_commands_.back().panel;
    if (panel) panel->Exit();
    tool_commands_.pop_back();
  }
  app_detail::ShutDownLastFirst(app_listeners_);
  app_detail::ShutDownLastFirst(page_view_listeners_);
  app_detail::ShutDownLastFirst(doc_listeners_);
  app_detail::ShutDownLastFirst(doc_change_listeners_);
  preference_listeners_.clear();
  dialog_listeners_.clear();
  while (!services_.empty()) {
    CReader_Service* service = services_.back();
    services_.pop_back();
    service->Release();
  }
  ReleaseRuntime();
  if (runtime_provider_) runtime_provider_->Release();
  runtime_provider_ = nullptr;
  KL_POSITION position = modules_.GetStartPosition();
  while (position) {
    CKL_ByteString name;
    void* module = nullptr;
    modules_.GetNextAssoc(position, name, module);
    static_cast<CReader_Module*>(module)->Release();
  }
  modules_.RemoveAll();
  while (!displaced_modules_.empty()) {
    CReader_Module* module = displaced_modules_.back();
    displaced_modules_.pop_back();
    module->Release();
  }
  if (Reader_GetCurrentToolPointer() == hand_tool_.get() ||
      Reader_GetCurrentToolPointer() == marquee_tool_.get())
    Reader_SetCurrentToolPointer(nullptr);
  ReleaseBuiltinTools();
  modules_ready_ = 0;
  preference_records_.clear();
  dialog_records_.clear();
  message_filters_.clear();
  doc_event_records_.clear();
  page_view_records_.clear();
  if (app_detail::G().plugin_hooks.unload_all) app_detail::G().plugin_hooks.unload_all(this);
}

CReader_Module* CReader_App::GetModuleByName(const CKL_ByteString& name) {
  if (name.IsEmpty()) return nullptr;
  void* module = nullptr;
  return modules_.Lookup(name, module) ? static_cast<CReader_Module*>(module) : nullptr;
}

std::vector<CKL_ByteString> CReader_App::GetModuleNames() const {
  std::vector<CKL_ByteString> names;
  CKL_ByteString name;
  void* module = nullptr;
  for (KL_POSITION pos = modules_.GetStartPosition(); pos;) {
    modules_.GetNextAssoc(pos, name, module);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const CKL_ByteString& a, const CKL_ByteString& b) {
    return std::string_view(static_cast<const char*>(a), a.GetLength()) <
           std::string_view(static_cast<const char*>(b), b.GetLength());
  });
  return names;
}

// Documents.

void CReader_App::AddDocument(IReader_Document* document) {
  if (document) documents_.push_back(document);
}

void CReader_App::RemoveDocument(IReader_Document* document) {
  auto found = std::find(documents_.begin(), documents_.end(), document);
  if (found != documents_.end()) documents_.erase(found);
  if (active_document_ == document) active_document_ = nullptr;
}

void CReader_App::StoreActiveDocument(IReader_Document* document) {
  if (document) active_document_ = document;
}

void CReader_App::SetActiveDocument(IReader_Document* document) {
  active_document_ = document;
  CReader_Tool* current = GetCurrentTool();
  if (current && document && !current->KeepOnDocumentSwitch()) {
    CReader_Tool* hand = FindRegisteredTool("Hand");
    if (hand) SetCurrentTool(hand, 0, 0);
  }
  if (document && GetTextViewMode() == 1 && document->GetXFAKind() == 1 && frame_host_)
    frame_host_->SwitchTextViewerOff();
}

IReader_Document* CReader_App::GetActiveDocument() { return active_document_; }
int32_t CReader_App::GetDocumentCount() { return static_cast<int32_t>(documents_.size()); }

IReader_Document* CReader_App::GetDocument(int32_t index) {
  return app_detail::At(documents_, index);
}

int32_t CReader_App::IsDocumentOpen(IReader_Document* document) {
  if (!document) return 0;
  return std::find(documents_.begin(), documents_.end(), document) != documents_.end();
}

IReader_Document* CReader_App::FindDocumentByCoreDocument(CPDF_Document* core) {
  if (!core) return nullptr;
  for (IReader_Document* document : documents_)
    if (document->GetPDFDocument() == core) return document;
  return nullptr;
}

int32_t CReader_App::IsValidPageView(CReader_PageView* page_view) {
  if (!page_view) return 0;
  for (IReader_Document* document : documents_)
    if (document->IsValidPageView(page_view)) return 1;
  return 0;
}

// Registries.

int32_t CReader_App::RegisterTool(CReader_Tool* tool) {
  tools_.push_back(tool);
  if (tool) tool->Attach(this);
  return 1;
}

int32_t CReader_App::GetToolCount() { return static_cast<int32_t>(tools_.size()); }

CReader_Tool* CReader_App::GetToolAt(int32_t index) { return app_detail::At(tools_, index); }

CReader_Tool* CReader_App::FindRegisteredTool(const CKL_ByteString& name) {
  for (CReader_Tool* tool : tools_)
    if (tool && tool->GetName().EqualNoCase(name)) return tool;
  return nullptr;
}

CReader_Tool* CReader_App::GetCurrentTool() { return Reader_GetCurrentToolPointer(); }

void CReader_App::SetCurrentTool(CReader_Tool* tool, int32_t post, intptr_t value) {
  if (!frame_host_) return;
  if (post)
    frame_host_->PostToolSwitch(tool, value);
  else
    frame_host_->SwitchTool(tool, value);
}

void CReader_App::SelectToolByName(const CKL_ByteString& name, intptr_t value) {
  if (CReader_Tool* tool = FindRegisteredTool(name)) SetCurrentTool(tool, 0, value);
}

CReader_Tool* CReader_App::GetPreviousTool() {
  return frame_host_ ? frame_host_->GetPreviousTool() : nullptr;
}

int32_t CReader_App::IsHandToolCurrent() {
  CReader_Tool* hand = FindRegisteredTool("Hand");
  return hand && hand == GetCurrentTool();
}

int32_t CReader_App::RegisterListenerA(void* object) {
  return app_detail::Append(general_listeners_, object);
}

int32_t CReader_App::RegisterPreferencePageListener(CReader_PreferencePageListener* listener) {
  return app_detail::Append(preference_listeners_, listener);
}

void CReader_App::RegisterPreferencePage(IReader_PreferencePage* page) {
  if (page && std::find(preference_pages_.begin(), preference_pages_.end(), page) ==
                  preference_pages_.end())
    preference_pages_.push_back(page);
}

void CReader_App::UnregisterPreferencePage(IReader_PreferencePage* page) {
  std::erase(preference_pages_, page);
}

int32_t CReader_App::RegisterTransition(CReader_TransitionEffect* effect) {
  if (!effect || std::find(transitions_.begin(), transitions_.end(), effect) != transitions_.end())
    return 0;
  transitions_.push_back(effect);
  return 1;
}

CReader_TransitionEffect* CReader_App::GetTransition(int32_t index) const {
  return app_detail::At(transitions_, index);
}

CReader_TransitionEffect* CReader_App::GetTransitionByName(const CKL_ByteString& name) const {
  for (CReader_TransitionEffect* effect : transitions_) {
    CKL_ByteString style;
    effect->GetStyleName(style);
    if (style.EqualNoCase(name)) return effect;
  }
  return nullptr;
}

CReader_TransitionEffect* CReader_App::GetTransitionByTitle(const CKL_WideString& title) const {
  for (CReader_TransitionEffect* effect : transitions_) {
    CKL_WideString name;
    effect->GetName(name);
    if (name.Equal(title)) return effect;
  }
  return nullptr;
}

int32_t CReader_App::RegisterDialogListener(CReader_DialogListener* listener) {
  return app_detail::Append(dialog_listeners_, listener);
}

int32_t CReader_App::RegisterAppEventHandler(CReader_AppEventHandler* listener) {
  return app_detail::Append(app_listeners_, listener);
}

int32_t CReader_App::UnregisterAppEventHandler(CReader_AppEventHandler* listener) {
  return app_detail::RemoveLast(app_listeners_, listener);
}

int32_t CReader_App::RegisterDocEventHandler(CReader_DocEventHandler* listener) {
  return app_detail::Append(doc_listeners_, listener);
}

int32_t CReader_App::UnregisterDocEventHandler(CReader_DocEventHandler* listener) {
  return app_detail::RemoveLast(doc_listeners_, listener);
}

int32_t CReader_App::RegisterPageViewListener(CReader_PageViewListener* listener) {
  return app_detail::Append(page_view_listeners_, listener);
}

int32_t CReader_App::UnregisterPageViewListener(CReader_PageViewListener* listener) {
  return app_detail::RemoveLast(page_view_listeners_, listener);
}

int32_t CReader_App::RegisterDocChangeListener(CReader_DocChangeListener* listener) {
  return app_detail::Append(doc_change_listeners_, listener);
}

int32_t CReader_App::UnregisterDocChangeListener(CReader_DocChangeListener* listener) {
  app_detail::RemoveLast(doc_change_listeners_, listener);
  return 1;
}

int32_t CReader_App::RegisterInputListener(CReader_InputListener* listener) {
  return app_detail::Append(input_listeners_, listener);
}

int32_t CReader_App::UnregisterInputListener(CReader_InputListener* listener) {
  return app_detail::RemoveLast(input_listeners_, listener);
}

int32_t CReader_App::RegisterCaptureHandler(CReader_CaptureHandler* handler) {
  return app_detail::Append(capture_handlers_, handler);
}

int32_t CReader_App::UnregisterCaptureHandler(CReader_CaptureHandler* handler) {
  return app_detail::RemoveLast(capture_handlers_, handler);
}

int32_t CReader_App::RegisterSelectionHandler(CReader_SelectionHandler* handler) {
  return app_detail::Append(selection_handlers_, handler);
}

int32_t CReader_App::UnregisterSelectionHandler(CReader_SelectionHandler* handler) {
  return app_detail::RemoveLast(selection_handlers_, handler);
}

CReader_SelectionHandler* CReader_App::GetSelectionHandlerAt(int32_t index) {
  return app_detail::At(selection_handlers_, index);
}

int32_t CReader_App::RegisterInputHandler(CReader_InputHandler* handler) {
  return app_detail::AppendNonNull(input_handlers_, handler);
}

int32_t CReader_App::UnregisterInputHandler(CReader_InputHandler* handler) {
  return app_detail::RemoveLast(input_handlers_, handler);
}

CReader_InputHandler* CReader_App::FindInputHandler(const CKL_ByteString& name) {
  for (size_t i = input_handlers_.size(); i-- > 0;)
    if (input_handlers_[i]->GetName() == name) return input_handlers_[i];
  return nullptr;
}

CReader_SelectionHandler* CReader_App::FindSelectionHandler(const CKL_ByteString& name) {
  for (size_t i = selection_handlers_.size(); i-- > 0;)
    if (selection_handlers_[i] && selection_handlers_[i]->GetName() == name)
      return selection_handlers_[i];
  return nullptr;
}

CReader_CaptureHandler* CReader_App::FindCaptureHandler(const CKL_ByteString& name) {
  for (CReader_CaptureHandler* handler : capture_handlers_)
    if (handler && handler->GetName() == name) return handler;
  return nullptr;
}

int32_t CReader_App::RegisterDocSourceProvider(CReader_DocSourceProvider* provider) {
  return app_detail::AppendNonNull(source_providers_, provider);
}

int32_t CReader_App::UnregisterDocSourceProvider(CReader_DocSourceProvider* provider) {
  return app_detail::RemoveLast(source_providers_, provider);
}

int32_t CReader_App::RegisterService(CReader_Service* service) {
  return app_detail::AppendNonNull(services_, service);
}

CReader_Service* CReader_App::FindService(const CKL_ByteString& name) {
  for (CReader_Service* service : services_)
    if (service->GetName().EqualNoCase(name)) return service;
  return nullptr;
}

int32_t CReader_App::GetServiceCount() { return static_cast<int32_t>(services_.size()); }

CReader_Service* CReader_App::GetServiceAt(int32_t index) {
  return app_detail::At(services_, index);
}

CReader_Service* CReader_App::FindServiceByWideName(const CKL_WideString& name) {
  for (CReader_Service* service : services_)
    if (service->GetWideName() == name) return service;
  return nullptr;
}

void CReader_App::ReportMissingAddOn(const CKL_ByteString& name, intptr_t a, intptr_t b) {
  if (name.IsEmpty()) return;
  missing_add_ons_.push_back({name, a, b});
  FireAddOnMissing(name);
}

const Reader_MissingAddOn* CReader_App::FindMissingAddOn(const CKL_ByteString& name) {
  for (const Reader_MissingAddOn& record : missing_add_ons_)
    if (record.name.EqualNoCase(name)) return &record;
  return nullptr;
}

void CReader_App::RegisterAddOn(const Reader_AddOnRecord& record) {
  for (Reader_AddOnRecord& existing : add_ons_) {
    if (existing.name == record.name) {
      existing = record;
      return;
    }
  }
  add_ons_.push_back(record);
}

const Reader_AddOnRecord* CReader_App::FindAddOn(const CKL_ByteString& name) const {
  for (const Reader_AddOnRecord& record : add_ons_)
    if (record.name == name) return &record;
  return nullptr;
}

CReader_Object* CReader_App::CreateConfigReader() { return new CReader_ConfigReader(); }

void CReader_App::DestroyObject(CReader_Object* object) { delete object; }

int32_t CReader_App::AddPluginOwnedObject(CReader_Object* object) {
  if (object) plugin_objects_.push_back(object);
  return 1;
}

void CReader_App::SetScriptRuntimeProvider(CReader_ScriptRuntimeProvider* provider) {
  runtime_provider_ = provider;
}

CReader_ScriptRuntimeProvider* CReader_App::GetScriptRuntimeProvider() { return runtime_provider_; }

CJS_ScriptRuntime* CReader_App::GetScriptRuntime() {
  if (!app_host_ || !app_host_->IsScriptingEnabled()) return nullptr;
  if (!runtime_ && runtime_provider_) runtime_ = runtime_provider_->CreateRuntime(this, 0, 0);
  return runtime_;
}

intptr_t CReader_App::QueryUIManager(intptr_t value) {
  if (!ui_manager_ || !app_detail::G().ui_hooks.query) return 0;
  return app_detail::G().ui_hooks.query(ui_manager_, value);
}
