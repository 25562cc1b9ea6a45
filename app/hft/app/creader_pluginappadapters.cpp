#include "app/hft/app/creader_pluginappadapters.h"

#include <algorithm>
#include <cstring>

namespace plugin_app_adapters {

// At most our own record's size of the plug-in's, the rest zero; a null
// record gives an empty copy.
template <typename Record>
Record CopyPluginRecord(const Record* from) {
  Record copy;
  std::memset(static_cast<void*>(&copy), 0, sizeof(copy));
  if (!from) return copy;
  uint32_t size = 0;
  std::memcpy(&size, from, sizeof(size));
  // Every field after the size is pointer-sized and aligned: a size that
  // ends inside one leaves that field out whole.
  const size_t whole = std::min<size_t>(size, sizeof(copy)) & ~(sizeof(void*) - 1);
  std::memcpy(static_cast<void*>(&copy), from, whole);
  return copy;
}

CKL_WideString WideOf(const uint16_t* text) {
  if (!text) return {};
  size_t length = 0;
  while (text[length]) ++length;
  return CKL_WideString(reinterpret_cast<const char16_t*>(text), static_cast<int>(length));
}

}  // namespace plugin_app_adapters

namespace pa = plugin_app_adapters;

// The application listener.

CReader_PluginAppEventHandler::CReader_PluginAppEventHandler(
    const Reader_PluginAppEventRecord* record)
    : record_(pa::CopyPluginRecord(record)) {}

void CReader_PluginAppEventHandler::OnActivateApp(int32_t active) {
  if (record_.on_activate_app) record_.on_activate_app(record_.user_data, active);
}

void CReader_PluginAppEventHandler::OnUILanguageChanged() {
  if (record_.on_ui_language_changed) record_.on_ui_language_changed(record_.user_data);
}

void CReader_PluginAppEventHandler::OnCurrentToolChanged(CReader_Tool* previous,
                                                         CReader_Tool* current) {
  if (record_.on_current_tool_changed)
    record_.on_current_tool_changed(record_.user_data, previous, current);
}

void CReader_PluginAppEventHandler::OnAppShutdown() {
  if (record_.on_app_shutdown) record_.on_app_shutdown(record_.user_data);
  delete this;
}

void CReader_PluginAppEventHandler::OnBeforeShowMainWindow() {
  if (record_.on_before_show_main_window) record_.on_before_show_main_window(record_.user_data);
}

void CReader_PluginAppEventHandler::OnEnterFullScreen() {
  if (record_.on_enter_full_screen) record_.on_enter_full_screen(record_.user_data);
}

void CReader_PluginAppEventHandler::OnExitFullScreen() {
  if (record_.on_exit_full_screen) record_.on_exit_full_screen(record_.user_data);
}

void CReader_PluginAppEventHandler::OnResetToolbars() {
  if (record_.on_reset_toolbars) record_.on_reset_toolbars(record_.user_data);
}

void CReader_PluginAppEventHandler::OnStartupDone() {
  if (record_.on_startup_done) record_.on_startup_done(record_.user_data);
}

void CReader_PluginAppEventHandler::OnAddOnMissing(const CKL_ByteString& name) {
  if (record_.on_add_on_missing)
    record_.on_add_on_missing(record_.user_data, static_cast<const char*>(name));
}

void CReader_PluginAppEventHandler::OnOpeningFile(const char16_t* path) {
  static const uint16_t kEmpty[1] = {0};
  if (record_.on_opening_file)
    record_.on_opening_file(record_.user_data,
                            path ? reinterpret_cast<const uint16_t*>(path) : kEmpty);
}

void CReader_PluginAppEventHandler::OnViewModeChanged(int32_t text_view_mode) {
  if (record_.on_view_mode_changed) record_.on_view_mode_changed(text_view_mode);
}

// The undo step.

CReader_PluginUndoItem::CReader_PluginUndoItem(const CKL_WideString& caption,
                                               const Reader_PluginUndoRecord* record)
    : caption_(caption), record_(pa::CopyPluginRecord(record)) {}

void CReader_PluginUndoItem::Undo() {
  if (record_.undo) record_.undo(record_.user_data);
}

void CReader_PluginUndoItem::Redo() {
  if (record_.redo) record_.redo(record_.user_data);
}

// The task-pane page.

CReader_PluginTaskPage::CReader_PluginTaskPage(const Reader_PluginTaskPaneRecord* record)
    : record_(pa::CopyPluginRecord(record)) {}

void CReader_PluginTaskPage::Release() {
  if (record_.release) record_.release(record_.user_data);
  delete this;
}

CKL_ByteString CReader_PluginTaskPage::GetName() {
  const char* name = record_.get_name ? record_.get_name(record_.user_data) : nullptr;
  return name ? CKL_ByteString(name) : CKL_ByteString();
}

CKL_WideString CReader_PluginTaskPage::GetCaption() {
  return record_.get_caption ? pa::WideOf(record_.get_caption(record_.user_data))
                             : CKL_WideString();
}

CKL_WideString CReader_PluginTaskPage::GetTitle() {
  return record_.get_title ? pa::WideOf(record_.get_title(record_.user_data)) : CKL_WideString();
}

CKL_WideString CReader_PluginTaskPage::GetTooltip() {
  return record_.get_tooltip ? pa::WideOf(record_.get_tooltip(record_.user_data))
                             : CKL_WideString();
}

HWND CReader_PluginTaskPage::CreatePageWindow(HWND parent) {
  if (!record_.create_window) return nullptr;
  return static_cast<HWND>(record_.create_window(record_.user_data, parent));
}

void CReader_PluginTaskPage::OnPageActivating(HWND pane) {
  if (record_.on_notify) record_.on_notify(record_.user_data, pane);
}

int32_t CReader_PluginTaskPage::Query1() {
  return record_.query1 ? record_.query1(record_.user_data) : 0;
}

int32_t CReader_PluginTaskPage::Query2() {
  return record_.query2 ? record_.query2(record_.user_data) : 0;
}

// The menu drawing handler.

CReader_PluginMenuDrawHandler::CReader_PluginMenuDrawHandler(
    const Reader_PluginMenuDrawRecord* record)
    : record_(pa::CopyPluginRecord(record)) {}

void CReader_PluginMenuDrawHandler::Measure(int32_t command_id, int32_t* width, int32_t* height) {
  int32_t w = 0, h = 0;
  if (record_.measure) record_.measure(command_id, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void CReader_PluginMenuDrawHandler::Draw(HDC dc, const RECT& rect, int32_t command_id,
                                         int32_t /*selected*/) {
  if (record_.draw) record_.draw(command_id, dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CReader_PluginMenuDrawHandler::Notify(int32_t command_id) {
  if (record_.notify) record_.notify(command_id);
}
