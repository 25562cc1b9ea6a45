// Category 20, indexes 37 to 76: undo steps, page view records, named
// notifications, input and named handlers, the plug-in's own settings
// section, the engine singletons, plug-in views, file types, the command
// line's switches, message filters, recent files, extended handlers,
// task-pane pages, listeners and the document properties dialog.
#include <memory>
#include <new>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/application/creader_plugintab.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_objectarray.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/framework/fw_wnd.h"
#include "shell/hft/creader_pluginappadapters.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_app_handlers {

using namespace hft_app_support;

using hft_objects::Host;

CReader_SettingsStore* Settings() {
  CReader_App* app = App();
  return app ? app->GetSettingsStore() : nullptr;
}

// A plug-in's settings live under "plugins\" and its own section name.
CKL_WideString PluginSection(const char16_t* section) {
  return CKL_WideString(u"plugins\\") + CKL_WideString(section ? section : u"");
}

CKL_WideString Text(const char16_t* text) { return CKL_WideString(text ? text : u""); }

// A file type spec "first|second|third": false when it has fewer than two
// "|" (the third part runs to the end and may hold more).
bool SplitFileType(const CKL_WideString& spec, CKL_WideString parts[3]) {
  const int first = spec.Find(u'|');
  const int second = first < 0 ? -1 : spec.Find(u'|', first + 1);
  if (second < 0) return false;
  parts[0] = spec.Left(first);
  parts[1] = spec.Mid(first + 1, second - first - 1);
  parts[2] = spec.Mid(second + 1);
  return true;
}

CKL_ByteString RecordName(Reader_PluginNameProc get_name, void* user_data) {
  const char* name = get_name ? get_name(user_data, 0) : nullptr;
  return name ? CKL_ByteString(name) : CKL_ByteString();
}

}  // namespace hft_app_handlers

using namespace hft_app_support;
using namespace hft_app_handlers;

void HFT_App_AddUndoStep(const char16_t* caption, HFT_ReaderDocument document, int32_t key,
                         const Reader_PluginUndoRecord* record) {
  CReader_App* app = App();
  CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
  if (!undo || !record) return;
  auto* step = new (std::nothrow) CReader_PluginUndoItem(Text(caption), record);
  if (step) undo->AddItem(Host<IReader_Document>(document), step, key);
}

KL_BOOL HFT_App_RegisterPageViewCallbacks(const Reader_PluginPageViewRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddPluginPageViewRecord(record) : 0;
}

KL_BOOL HFT_App_AddNamedCallback(const char* name, HFT_NamedCallback callback, void* user) {
  CReader_UIManager* ui = UI();
  if (!ui || !name || !callback) return 0;
  return ui->RegisterNamedCallback(CKL_ByteString(name), callback, user);
}

KL_BOOL HFT_App_RegisterInputHandler(const Reader_PluginSelectionRecord* record) {
  return Reader_RegisterPluginSelectionHandler(App(), record);
}

KL_BOOL HFT_App_UnregisterInputHandler(const Reader_PluginSelectionRecord* record) {
  CReader_App* app = App();
  if (!app || !record) return 0;
  const CKL_ByteString name = RecordName(record->get_name, record->user_data);
  // The newest handler of that name. Its adapter stays with the
  // application's plug-in objects, which free it at shutdown, so nothing
  // that still holds it dangles.
  for (int32_t i = app->GetSelectionHandlerCount(); i-- > 0;) {
    CReader_SelectionHandler* handler = app->GetSelectionHandlerAt(i);
    if (handler && handler->GetName() == name) return app->UnregisterSelectionHandler(handler);
  }
  return 0;
}

KL_BOOL HFT_App_RegisterNamedHandler(const Reader_PluginCaptureRecord* record) {
  return Reader_RegisterPluginCaptureHandler(App(), record);
}

KL_BOOL HFT_App_UnregisterNamedHandler(const Reader_PluginCaptureRecord* record) {
  CReader_App* app = App();
  if (!app || !record) return 0;
  CReader_CaptureHandler* handler =
      app->FindCaptureHandler(RecordName(record->get_name, record->user_data));
  return handler ? app->UnregisterCaptureHandler(handler) : 0;
}

void HFT_App_GetSettingsLocation(HFT_WideString* out) {
  CReader_SettingsStore* store = Settings();
  if (!out || !*out) return;
  hft_objects::WideOut(out) = store ? store->GetLocation() : CKL_WideString();
}

KL_BOOL HFT_App_WriteSettingInt(const char16_t* section, const char16_t* key, int32_t value) {
  CReader_SettingsStore* store = Settings();
  return store && key ? store->WriteInt(PluginSection(section), key, static_cast<uint32_t>(value))
                      : 0;
}

KL_BOOL HFT_App_WriteSettingBinary(const char16_t* section, const char16_t* key,
                                   const uint8_t* data, uint32_t length) {
  CReader_SettingsStore* store = Settings();
  if (!store || !key || (!data && length)) return 0;
  return store->WriteBinary(PluginSection(section), key, data, length);
}

KL_BOOL HFT_App_WriteSettingString(const char16_t* section, const char16_t* key,
                                   const char16_t* value) {
  CReader_SettingsStore* store = Settings();
  return store && key ? store->WriteString(PluginSection(section), key, value) : 0;
}

int32_t HFT_App_GetSettingInt(const char16_t* section, const char16_t* key) {
  CReader_SettingsStore* store = Settings();
  return store && key ? static_cast<int32_t>(store->ReadInt(PluginSection(section), key, 0)) : 0;
}

KL_BOOL HFT_App_GetSettingBinary(const char16_t* section, const char16_t* key, uint8_t** data,
                                 uint32_t* length) {
  CReader_SettingsStore* store = Settings();
  if (!store || !key || !data || !length) return 0;
  // The store hands over a block only its own caller can free; a plug-in
  // cannot, so the host keeps it until the next read of a binary value.
  static std::unique_ptr<uint8_t[]> last_block;
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!store->ReadBinary(PluginSection(section), key, &block, &size)) return 0;
  last_block.reset(block);
  *data = block;
  *length = size;
  return 1;
}

KL_BOOL HFT_App_GetSettingString(const char16_t* section, const char16_t* key,
                                 HFT_WideString* out) {
  CReader_SettingsStore* store = Settings();
  if (!store || !key) return 0;
  const CKL_WideString value = store->ReadString(PluginSection(section), key, u"");
  if (value.IsEmpty() || !out || !*out) return 0;
  hft_objects::WideOut(out) = value;
  return 1;
}

int32_t HFT_App_GetSettingCount(const char16_t* section) {
  CReader_SettingsStore* store = Settings();
  return store ? store->CountValues(PluginSection(section)) : 0;
}

KL_BOOL HFT_App_GetSettingName(const char16_t* section, int32_t index, HFT_WideString* out) {
  CReader_SettingsStore* store = Settings();
  if (!store || index < 0) return 0;
  const CKL_WideString name = store->ValueNameAt(PluginSection(section), index);
  if (name.IsEmpty() || !out || !*out) return 0;
  hft_objects::WideOut(out) = name;
  return 1;
}

void HFT_App_DeleteSettingSection(const char16_t* section) {
  if (CReader_SettingsStore* store = Settings()) store->DeleteSection(PluginSection(section));
}

void HFT_App_DeleteSetting(const char16_t* section, const char16_t* key) {
  CReader_SettingsStore* store = Settings();
  if (store && key) store->DeleteValue(PluginSection(section), key);
}

void* HFT_App_GetGraphicsModule(void) { return KL_GetGraphicsModule(); }

void* HFT_App_GetPDFModuleRegistry(void) { return CPDF_ModuleRegistry::Instance(); }

void* HFT_App_OpenPluginView(HFT_WideString title, int32_t show,
                             const Reader_PluginViewRecord* record) {
  CReader_App* app = App();
  if (!app) return nullptr;
  static_assert(sizeof(Reader_PluginViewRecord) == sizeof(CReader_PluginCloseInfo));
  // The frame copies the record by its size, as every record is copied.
  return app->OpenPluginTab(title ? hft_objects::Wide(title) : CKL_WideString(), show,
                            reinterpret_cast<const CReader_PluginCloseInfo*>(record));
}

void HFT_App_AddFileType(HFT_WideString spec) {
  CReader_App* app = App();
  CKL_WideString parts[3];
  if (!app || !spec || !SplitFileType(hft_objects::Wide(spec), parts)) return;
  app->RegisterFileType(parts[0], parts[1], parts[2], CKL_WideString(), 1, 0);
}

KL_BOOL HFT_App_IsEmbedded(void) {
  IReader_AppHost* host = AppHost();
  return host && host->GetSwitchValueCount(u"Embedding") >= 0 ? 1 : 0;
}

KL_BOOL HFT_App_RegisterExtendedCallbacks(const Reader_PluginExtendedRecord* record) {
  CReader_App* app = App();
  if (!app) return 0;
  return app->AddExtendedHandler(new (std::nothrow) CReader_PluginExtendedHandler(record));
}

KL_BOOL HFT_App_IsTabbedToolbarMode(void) {
  CReader_App* app = App();
  return app ? app->IsTabbedToolbarMode() : 0;
}

void* HFT_App_GetTabbedToolbar(void) {
  CReader_App* app = App();
  IReader_FrameHost* frame = Frame();
  return app && frame && app->IsTabbedToolbarMode() ? frame->GetTabbedToolbar() : nullptr;
}

KL_BOOL HFT_App_AddTaskPanePage(const Reader_PluginTaskPaneRecord* record) {
  CReader_UIManager* ui = UI();
  if (!ui || !record) return 0;
  auto* page = new (std::nothrow) CReader_PluginTaskPage(record);
  return page ? ui->RegisterPanel(page) : 0;
}

KL_BOOL HFT_App_ShowTaskPanePage(const char* name, KL_BOOL show) {
  CReader_UIManager* ui = UI();
  return ui && name ? ui->ShowPanelPage(CKL_ByteString(name), show) : 0;
}

KL_BOOL HFT_App_HasSwitch(const char16_t* name) {
  IReader_AppHost* host = AppHost();
  return host && name && host->GetSwitchValueCount(name) >= 0 ? 1 : 0;
}

void HFT_App_GetSwitchValueOr(const char16_t* name, int32_t index, const char16_t* fallback,
                              HFT_WideString* out) {
  if (!out || !*out) return;
  IReader_AppHost* host = AppHost();
  CKL_WideString value;
  if (!host || !name || !host->GetSwitchValue(name, index, value)) value = Text(fallback);
  hft_objects::WideOut(out) = value;
}

void HFT_App_GetSwitchValue(const char16_t* name, int32_t index, HFT_WideString* out) {
  // A missing value writes an empty text (callers are to test first).
  HFT_App_GetSwitchValueOr(name, index, u"", out);
}

int32_t HFT_App_GetSwitchValueCount(const char16_t* name) {
  IReader_AppHost* host = AppHost();
  return host && name ? host->GetSwitchValueCount(name) : -1;
}

KL_BOOL HFT_App_AddMessageFilter(const Reader_PluginMessageFilterRecord* record) {
  CReader_App* app = App();
  return app && record ? app->AddMessageFilter(record) : 0;
}

KL_BOOL HFT_App_AddFileTypeEx(HFT_WideString spec, const char16_t* text4, int32_t value5,
                              int32_t value6) {
  CReader_App* app = App();
  CKL_WideString parts[3];
  if (!app || !spec || !SplitFileType(hft_objects::Wide(spec), parts)) return 0;
  return app->RegisterFileType(parts[0], parts[1], parts[2], Text(text4), value5, value6);
}

void HFT_App_GetRecentFiles(HFT_WideStringArray files) {
  CReader_App* app = App();
  if (!app || !files) return;
  CKL_WideStringArray recent;
  app->GetRecentFiles(&recent);
  auto* out = Host<CKL_WideStringArray>(files);
  for (int32_t i = 0; i < recent.GetSize(); ++i)
    if (!recent[i].IsEmpty()) out->Add(recent[i]);
}

void HFT_App_AddRecentFile(const char16_t* path) {
  CReader_App* app = App();
  if (app && path && *path) app->AddRecentFile(CKL_WideString(path));
}

void HFT_App_ClearRecentFiles(void) {
  if (CReader_App* app = App()) app->ResetRecentFileList();
}

KL_BOOL HFT_App_RegisterListenerCallbacks(const Reader_PluginListenerRecord* record) {
  CReader_App* app = App();
  if (!app) return 0;
  return app->GetListenerHolder()->Add(new (std::nothrow) CReader_PluginListener(record));
}

void HFT_App_ShowDocumentProperties(const char* page_name) {
  CReader_UIManager* ui = UI();
  if (!ui) return;
  ui->ShowDocumentProperties(CKL_WideString::FromLocal(page_name ? page_name : ""));
}

int32_t HFT_App_GetTabSheetPageCount(void* window) {
  IReader_FrameHost* frame = Frame();
  if (!frame || !window) return 0;
  FwWnd* sheet = FwWnd::FromHandle(static_cast<HWND>(window));
  return frame->IsTabSheet(sheet) ? frame->GetTabSheetPageCount(sheet) : 0;
}
