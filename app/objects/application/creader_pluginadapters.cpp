#include "app/objects/application/creader_pluginadapters.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_object.h"
#include "app/objects/application/reader_buttonevents.h"
#include "app/objects/application/reader_pluginrecord.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"

namespace {

template <typename Record>
Record CopyRecord(const Record& source) {
  return Reader_CopyPluginRecord(&source);
}

CKL_ByteString NameOf(Reader_PluginNameProc get_name, void* user_data) {
  if (!get_name) return {};
  const char* name = get_name(user_data, 0);
  return name ? CKL_ByteString(name) : CKL_ByteString();
}

int32_t PointX(const POINT* point) { return point ? point->x : 0; }
int32_t PointY(const POINT* point) { return point ? point->y : 0; }

// Gives the application an adapter to delete with its own objects.
template <typename Adapter>
class OwnedAdapter : public CReader_Object {
 public:
  explicit OwnedAdapter(Adapter* adapter) : adapter_(adapter) {}

 private:
  std::unique_ptr<Adapter> adapter_;
};

}  // namespace

// The tool.

CReader_PluginTool::CReader_PluginTool(const Reader_PluginToolRecord& record,
                                       const CKL_ByteString& name)
    : record_(CopyRecord(record)), name_(name) {}

void CReader_PluginTool::Attach(IReader_App*) {
  if (record_.attach) record_.attach(record_.user_data);
}

void CReader_PluginTool::OnShutdown() {
  if (record_.on_shutdown) record_.on_shutdown(record_.user_data);
}

void CReader_PluginTool::Activate(intptr_t arg) {
  if (record_.activate) record_.activate(record_.user_data, arg);
}

void CReader_PluginTool::Deactivate() {
  if (record_.deactivate) record_.deactivate(record_.user_data);
}

int32_t CReader_PluginTool::OnKeyDown(uint32_t key, uint32_t flags) {
  return record_.key_down ? record_.key_down(record_.user_data, key, flags) : 0;
}

int32_t CReader_PluginTool::OnKeyUp(uint32_t key, uint32_t flags) {
  return record_.key_up ? record_.key_up(record_.user_data, key, flags) : 0;
}

int32_t CReader_PluginTool::OnChar(uint32_t ch, uint32_t flags) {
  return record_.character ? record_.character(record_.user_data, ch, flags) : 0;
}

void CReader_PluginTool::OnPageViewLeave(CReader_PageView* page_view) {
  if (record_.page_view_leave) record_.page_view_leave(record_.user_data, page_view);
}

int32_t CReader_PluginTool::KeepOnDocumentSwitch() {
  return record_.keep_on_document_switch ? record_.keep_on_document_switch(record_.user_data) : 0;
}

#define READER_TOOL_MOUSE(Event, field)                                                           \
  int32_t CReader_PluginTool::On##Event(CReader_PageView* page_view, uint32_t flags,              \
                                        const POINT* point) {                                     \
    return record_.field                                                                          \
               ? record_.field(record_.user_data, page_view, flags, PointX(point), PointY(point)) \
               : 0;                                                                               \
  }
READER_BUTTON_EVENTS(READER_TOOL_MOUSE)
#undef READER_TOOL_MOUSE

int32_t CReader_PluginTool::OnMouseWheel(CReader_PageView* page_view, uint32_t flags, int32_t delta,
                                         const POINT* point) {
  return record_.mouse_wheel ? record_.mouse_wheel(record_.user_data, page_view, flags, delta,
                                                   PointX(point), PointY(point))
                             : 0;
}

int32_t CReader_PluginTool::OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice*,
                                   intptr_t reserved) {
  if (!record_.draw) return 0;
  const Reader_PluginDrawTarget target = {view ? view->GetPageWindowHandle() : nullptr, dc};
  return record_.draw(record_.user_data, &target, reserved);
}

// The selection handler.

CReader_PluginSelectionHandler::CReader_PluginSelectionHandler(
    const Reader_PluginSelectionRecord& record)
    : record_(CopyRecord(record)) {}

CKL_ByteString CReader_PluginSelectionHandler::GetName() {
  return NameOf(record_.get_name, record_.user_data);
}

#define READER_SELECTION_ASK(Operation, field)                                           \
  int32_t CReader_PluginSelectionHandler::Operation(IReader_Document* doc, void* data) { \
    return record_.field ? record_.field(record_.user_data, doc, data) : 0;              \
  }
#define READER_SELECTION_DO(Operation, field)                                         \
  void CReader_PluginSelectionHandler::Operation(IReader_Document* doc, void* data) { \
    if (record_.field) record_.field(record_.user_data, doc, data);                   \
  }
READER_SELECTION_ASK(CanSelectAll, can_select_all)
READER_SELECTION_DO(SelectAll, select_all)
READER_SELECTION_ASK(CanDelete, can_delete)
READER_SELECTION_DO(DeleteSelection, delete_selection)
READER_SELECTION_ASK(CanCopy, can_copy)
READER_SELECTION_DO(CopySelection, copy_selection)
READER_SELECTION_ASK(CanCut, can_cut)
READER_SELECTION_DO(Cut, cut)
READER_SELECTION_DO(OnSelect, on_select)
READER_SELECTION_DO(NotifySelection, notify_selection)
READER_SELECTION_DO(DeselectAll, deselect_all)
READER_SELECTION_ASK(CanDeselectAll, can_deselect_all)
#undef READER_SELECTION_ASK
#undef READER_SELECTION_DO

int32_t CReader_PluginSelectionHandler::CanPaste(IReader_Document* doc) {
  return record_.can_paste ? record_.can_paste(record_.user_data, doc) : 0;
}

void CReader_PluginSelectionHandler::Paste(IReader_Document* doc) {
  if (record_.paste) record_.paste(record_.user_data, doc);
}

void CReader_PluginSelectionHandler::OnDeselect(IReader_Document* doc, void* data, int32_t) {
  if (record_.on_deselect) record_.on_deselect(record_.user_data, doc, data);
}

void* CReader_PluginSelectionHandler::ChangeSelectionData(IReader_Document* doc, void* data,
                                                          intptr_t value) {
  return record_.change_selection_data
             ? record_.change_selection_data(record_.user_data, doc, data, value)
             : nullptr;
}

void* CReader_PluginSelectionHandler::ChangeSelectionDataEx(IReader_Document* doc, void* data,
                                                            intptr_t value) {
  return record_.change_selection_data_ex
             ? record_.change_selection_data_ex(record_.user_data, doc, data, value)
             : nullptr;
}

#define READER_SELECTION_KEY(Operation, field)                                          \
  int32_t CReader_PluginSelectionHandler::Operation(IReader_Document* doc, void* data,  \
                                                    uint32_t key, uint32_t flags) {     \
    return record_.field ? record_.field(record_.user_data, doc, data, key, flags) : 0; \
  }
READER_SELECTION_KEY(KeyDown, key_down)
READER_SELECTION_KEY(KeyUp, key_up)
READER_SELECTION_KEY(Char, character)
#undef READER_SELECTION_KEY

int32_t CReader_PluginSelectionHandler::MouseWheel(CReader_PageView* page_view, void* data,
                                                   int32_t delta, const POINT* point) {
  return record_.mouse_wheel ? record_.mouse_wheel(record_.user_data, page_view, data, delta,
                                                   PointX(point), PointY(point))
                             : 0;
}

// The capture handler.

CReader_PluginCaptureHandler::CReader_PluginCaptureHandler(const Reader_PluginCaptureRecord& record)
    : record_(CopyRecord(record)) {}

CKL_ByteString CReader_PluginCaptureHandler::GetName() {
  return NameOf(record_.get_name, record_.user_data);
}

void CReader_PluginCaptureHandler::OnCaptureReleased(IReader_Document* doc, void* data) {
  if (record_.on_capture_released) record_.on_capture_released(record_.user_data, doc, data);
}

void CReader_PluginCaptureHandler::OnCaptureSet(IReader_Document* doc, void* data) {
  if (record_.on_capture_set) record_.on_capture_set(record_.user_data, doc, data);
}

#define READER_CAPTURE_MOUSE(Event, field)                                                         \
  int32_t CReader_PluginCaptureHandler::On##Event(CReader_PageView* page_view, void* data,         \
                                                  uint32_t flags, const POINT* point) {            \
    return record_.field ? record_.field(record_.user_data, page_view, data, flags, PointX(point), \
                                         PointY(point))                                            \
                         : 0;                                                                      \
  }
READER_BUTTON_EVENTS(READER_CAPTURE_MOUSE)
#undef READER_CAPTURE_MOUSE

// The document source.

CReader_PluginDocSource::CReader_PluginDocSource(const Reader_PluginDocSourceRecord& record)
    : record_(CopyRecord(record)) {}

int32_t CReader_PluginDocSource::Claim(CReader_Document* document, const CKL_WideString& path,
                                       int32_t flags) {
  return Call<int32_t>(1, 0, document, &path, flags);
}

uint32_t CReader_PluginDocSource::GetPermissions(CReader_Document* document, uint32_t current) {
  return Call<uint32_t>(2, 0xFFFFFFFFu, document, current);
}

int32_t CReader_PluginDocSource::GetSize(CReader_Document* document, KL_FILESIZE* size) {
  return Call<int32_t>(3, 0, document, size);
}

int32_t CReader_PluginDocSource::ReadBlock(CReader_Document* document, KL_FILESIZE offset,
                                           void* buffer, size_t size) {
  return Call<int32_t>(4, 0, document, offset, buffer, size);
}

intptr_t CReader_PluginDocSource::Slot5(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  return Call<intptr_t>(5, 0, a, b, c, d);
}

void CReader_PluginDocSource::OnDocumentClose(CReader_Document* document) {
  if (auto f = Op<void (*)(void*, CReader_Document*)>(6)) f(record_.user_data, document);
}

intptr_t CReader_PluginDocSource::Slot7(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  return Call<intptr_t>(7, -1, a, b, c, d);
}

intptr_t CReader_PluginDocSource::Slot8(intptr_t a, intptr_t b, intptr_t c) {
  return Call<intptr_t>(8, -1, a, b, c);
}

intptr_t CReader_PluginDocSource::Slot9(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  return Call<intptr_t>(9, -1, a, b, c, d);
}

int32_t CReader_PluginDocSource::CanLoadPage(CReader_Document* document, int32_t index) {
  return Call<int32_t>(10, 1, document, index);
}

int32_t CReader_PluginDocSource::GetPageSize(CReader_Document* document, int32_t index,
                                             float* width, float* height) {
  return Call<int32_t>(11, 0, document, index, width, height);
}

intptr_t CReader_PluginDocSource::Slot12(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                                         intptr_t g, intptr_t h) {
  return Call<intptr_t>(12, 0, a, b, c, d, e, g, h);
}

intptr_t CReader_PluginDocSource::Slot13(intptr_t a) { return Call<intptr_t>(13, 0, a); }

intptr_t CReader_PluginDocSource::Slot14(intptr_t a) { return Call<intptr_t>(14, 1, a); }

int32_t CReader_PluginDocSource::StopPasswordRetries() { return Call<int32_t>(15, 0); }

intptr_t CReader_PluginDocSource::Slot16(intptr_t a) { return Call<intptr_t>(16, 1, a); }

intptr_t CReader_PluginDocSource::Slot17(intptr_t a) { return Call<intptr_t>(17, 1, a); }

intptr_t CReader_PluginDocSource::Slot18(intptr_t a) { return Call<intptr_t>(18, 1, a); }

// The document panel.

namespace {

CKL_WideString WideOf(const uint16_t* text) {
  return text ? CKL_WideString(reinterpret_cast<const char16_t*>(text)) : CKL_WideString();
}

// The plug-in's view: its handle, and the provider's view option.
class PluginPanelView : public CReader_PanelView {
 public:
  PluginPanelView(CReader_DocPanelProvider* provider, void* handle)
      : provider_(provider), handle_(handle) {}
  int32_t Slot2(intptr_t, intptr_t, std::vector<intptr_t>, intptr_t, intptr_t, intptr_t,
                intptr_t) override {
    return 1;
  }
  int32_t Slot3(intptr_t) override { return 1; }
  void* GetViewHandle() override { return handle_; }
  int32_t GetViewOption() override { return provider_->GetViewOption(); }

 private:
  CReader_DocPanelProvider* provider_;
  void* handle_;
};

}  // namespace

CReader_PluginDocPanel::CReader_PluginDocPanel(const Reader_PluginDocPanelRecord* record)
    : record_(record) {}

CReader_PluginDocPanel::~CReader_PluginDocPanel() = default;

CKL_ByteString CReader_PluginDocPanel::GetName() {
  const char* name = record_->get_name ? record_->get_name(record_->user_data) : nullptr;
  return name ? CKL_ByteString(name) : CKL_ByteString();
}

CKL_WideString CReader_PluginDocPanel::GetTitle() {
  return record_->get_title ? WideOf(record_->get_title(record_->user_data)) : CKL_WideString();
}

CReader_PanelView* CReader_PluginDocPanel::CreateView(HWND frame, int32_t kind) {
  if (!view_asked_ && record_->create_view) {
    view_asked_ = true;
    if (void* handle = record_->create_view(record_->user_data, frame, kind))
      view_ = std::make_unique<PluginPanelView>(this, handle);
  }
  return view_.get();
}

void CReader_PluginDocPanel::OnUpdate(HWND frame, int32_t kind) {
  if (record_->on_update) record_->on_update(record_->user_data, frame, kind);
}

void CReader_PluginDocPanel::OnViewChange(HWND frame, intptr_t value) {
  if (record_->on_view_change) record_->on_view_change(record_->user_data, frame, value);
}

intptr_t CReader_PluginDocPanel::OnDocumentClose(IReader_Document* doc) {
  if (!record_->on_document_close) return 0;
  return record_->on_document_close(record_->user_data, view_ ? view_->GetViewHandle() : nullptr,
                                    doc ? doc->GetPDFDocument() : nullptr);
}

int32_t CReader_PluginDocPanel::GetViewOption() {
  return record_->get_view_option ? record_->get_view_option(record_->user_data) : 0;
}

CKL_WideString CReader_PluginDocPanel::GetText2() {
  if (!record_->get_text2) return {};
  const uint16_t* text = nullptr;
  record_->get_text2(record_->user_data, &text);
  return WideOf(text);
}

CKL_WideString CReader_PluginDocPanel::GetText3() {
  if (!record_->get_text3) return {};
  const uint16_t* text = nullptr;
  record_->get_text3(record_->user_data, &text);
  return WideOf(text);
}

int32_t CReader_PluginDocPanel::GetIcon() {
  if (!icon_ && record_->get_icon) icon_ = record_->get_icon(record_->user_data);
  return icon_;
}

int32_t CReader_PluginDocPanel::OnNotify(HWND frame, intptr_t value) {
  if (!record_->on_notify) return 0;
  record_->on_notify(record_->user_data, frame, value);
  return 1;
}

// The creation functions.

CReader_PluginTool* Reader_CreatePluginTool(CReader_App* app, const char* name,
                                            const Reader_PluginToolRecord* record) {
  if (!app || !name || !record) return nullptr;
  const CKL_ByteString tool_name(name);
  if (app->FindRegisteredTool(tool_name)) return nullptr;
  return new CReader_PluginTool(*record, tool_name);
}

int32_t Reader_RegisterPluginSelectionHandler(CReader_App* app,
                                              const Reader_PluginSelectionRecord* record) {
  if (!app || !record) return 0;
  auto* handler = new CReader_PluginSelectionHandler(*record);
  app->AddPluginOwnedObject(new OwnedAdapter<CReader_PluginSelectionHandler>(handler));
  return app->RegisterSelectionHandler(handler);
}

int32_t Reader_RegisterPluginCaptureHandler(CReader_App* app,
                                            const Reader_PluginCaptureRecord* record) {
  if (!app || !record) return 0;
  auto* handler = new CReader_PluginCaptureHandler(*record);
  app->AddPluginOwnedObject(new OwnedAdapter<CReader_PluginCaptureHandler>(handler));
  return app->RegisterCaptureHandler(handler);
}
