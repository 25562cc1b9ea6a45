#include "shell/hft/creader_pluginappadapters.h"

#include <algorithm>
#include <cstring>

#include "app/objects/application/reader_pluginrecord.h"

namespace plugin_app_adapters {

template <typename Record>
Record CopyPluginRecord(const Record* from) {
  return Reader_CopyPluginRecord(from);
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

// The extended handler.

CReader_PluginExtendedHandler::CReader_PluginExtendedHandler(
    const Reader_PluginExtendedRecord* record)
    : record_(pa::CopyPluginRecord(record)) {}

intptr_t CReader_PluginExtendedHandler::Op1(intptr_t value) {
  return record_.x1 ? record_.x1(record_.user_data, value) : 0;
}

intptr_t CReader_PluginExtendedHandler::Op2(const intptr_t (&v)[13]) {
  if (!record_.x2) return 1;
  return record_.x2(record_.user_data, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                    v[10], v[11], v[12]);
}

intptr_t CReader_PluginExtendedHandler::Op3(intptr_t value1, intptr_t value2) {
  return record_.x3 ? record_.x3(record_.user_data, value1, value2) : 0;
}

intptr_t CReader_PluginExtendedHandler::Op4(intptr_t value1, intptr_t value2) {
  return record_.x4 ? record_.x4(record_.user_data, value1, value2) : 0;
}

CKL_ByteString CReader_PluginExtendedHandler::Op5(const intptr_t (&v)[12], int32_t (&out)[6]) {
  if (!record_.x5) return {};
  // The plug-in writes into our own block, copied out whole afterwards.
  int32_t values[6] = {};
  const char* text = record_.x5(record_.user_data, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                v[8], v[9], v[10], v[11], values);
  std::copy(std::begin(values), std::end(values), std::begin(out));
  return text ? CKL_ByteString(text) : CKL_ByteString();
}

intptr_t CReader_PluginExtendedHandler::Op6(const intptr_t (&v)[10], int32_t (&out)[6]) {
  if (!record_.x6) return 0;
  int32_t values[6] = {};
  const intptr_t answer = record_.x6(record_.user_data, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                     v[7], v[8], v[9], values);
  std::copy(std::begin(values), std::end(values), std::begin(out));
  return answer;
}

// The listener: the record's callbacks in the order the holder's
// operations name them (operation 3 calls y5, 4 y3 and 5 y4).

CReader_PluginListener::CReader_PluginListener(const Reader_PluginListenerRecord* record)
    : record_(pa::CopyPluginRecord(record)) {}

void CReader_PluginListener::Op1() {
  if (record_.y1) record_.y1(record_.user_data);
}
void CReader_PluginListener::Op2() {
  if (record_.y2) record_.y2(record_.user_data);
}
void CReader_PluginListener::Op3() {
  if (record_.y5) record_.y5(record_.user_data);
}
void CReader_PluginListener::Op4(intptr_t value) {
  if (record_.y3) record_.y3(record_.user_data, value);
}
void CReader_PluginListener::Op5() {
  if (record_.y4) record_.y4(record_.user_data);
}
intptr_t CReader_PluginListener::Op6() { return record_.y6 ? record_.y6(record_.user_data) : 0; }
void CReader_PluginListener::Op7() {
  if (record_.y7) record_.y7(record_.user_data);
}
void CReader_PluginListener::Op8(intptr_t, intptr_t value) {
  if (record_.y8) record_.y8(record_.user_data, value);
}
intptr_t CReader_PluginListener::Op9(intptr_t value) {
  return record_.y9 ? record_.y9(record_.user_data, value) : 0;
}
