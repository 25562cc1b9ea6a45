// The listener dispatch of the application object: listener objects in
// registration order, then the plug-in records in registration order.
#include <algorithm>
#include <cstring>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_dialoglisteners.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/application/reader_buttonevents.h"
#include "app/objects/application/reader_pluginrecord.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/creader_tool.h"

namespace app_dispatch_detail {

template <typename Record>
Record CopyRecord(const Record* from) {
  return Reader_CopyPluginRecord(from);
}

}  // namespace app_dispatch_detail

template <typename Listener, typename Call>
void CReader_App::Notify(const std::vector<Listener*>& list, Call call) {
  for (size_t i = 0; i < list.size(); ++i) call(list[i]);
}

template <typename Record, typename Call>
void CReader_App::NotifyRecords(const std::vector<Record>& records, Call call) {
  for (size_t i = 0; i < records.size(); ++i) {
    const Record record = records[i];
    call(record);
  }
}

template <typename Call>
int32_t CReader_App::FireInput(Call call) {
  for (size_t i = 0; i < input_listeners_.size(); ++i)
    if (call(input_listeners_[i])) return 1;
  return 0;
}

void CReader_App::RunDocumentAction(IReader_Document* document, int32_t kind) {
  if (document_action_ && document) document_action_(document, kind);
}

// Application events.

void CReader_App::FireActivateApp(int32_t active) {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnActivateApp(active); });
}
void CReader_App::FireUILanguageChanged() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnUILanguageChanged(); });
}
void CReader_App::FireCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) {
  Notify(app_listeners_,
         [&](CReader_AppEventHandler* l) { l->OnCurrentToolChanged(previous, current); });
}
void CReader_App::FireBeforeShowMainWindow() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnBeforeShowMainWindow(); });
}
void CReader_App::FireRecentFilesChanged(const char16_t* path) {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnRecentFilesChanged(path); });
}
void CReader_App::FireEnterFullScreen() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnEnterFullScreen(); });
}
void CReader_App::FireExitFullScreen() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnExitFullScreen(); });
}
void CReader_App::FireResetToolbars() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnResetToolbars(); });
}
void CReader_App::FireStartupDone() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnStartupDone(); });
}
void CReader_App::FireAddOnMissing(const CKL_ByteString& name) {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnAddOnMissing(name); });
}
void CReader_App::FireInPlaceActivated() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnInPlaceActivated(); });
}
void CReader_App::FireEnterReadMode() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnEnterReadMode(); });
}
void CReader_App::FireExitReadMode() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnExitReadMode(); });
}
void CReader_App::BroadcastMainWindowShown() {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnMainWindowShown(); });
}
void CReader_App::NotifyOpeningFile(const char16_t* path) {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnOpeningFile(path); });
}
void CReader_App::FireViewModeChanged(int32_t mode) {
  Notify(app_listeners_, [&](CReader_AppEventHandler* l) { l->OnViewModeChanged(mode); });
}
int32_t CReader_App::FireQueryReopenFile(void* file_record) {
  for (size_t i = 0; i < app_listeners_.size(); ++i)
    if (app_listeners_[i]->QueryReopenFile(file_record)) return 1;
  return 0;
}
int32_t CReader_App::FireQuerySessionEntry(IReader_Document* document, void* entry) {
  for (size_t i = 0; i < app_listeners_.size(); ++i)
    if (app_listeners_[i]->QuerySessionEntry(document, entry)) return 1;
  return 0;
}

// Document events. From OnDocumentCreated to OnFrameDestroyed a listener
// object is not called when the first argument is null; records always
// are.

#define READER_DOC_EVENT(Fire, Event, field)                                                       \
  void CReader_App::Fire(IReader_Document* document) {                                             \
    if (document) Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->Event(document); }); \
    NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {                  \
      if (r.field) r.field(r.user_data, document);                                                 \
    });                                                                                            \
  }
READER_DOC_EVENT(FireDocumentCreated, OnDocumentCreated, on_document_created)
READER_DOC_EVENT(FireDocumentOpened, OnDocumentOpened, on_document_opened)
READER_DOC_EVENT(FireDocumentClosed, OnDocumentClosed, on_document_closed)
READER_DOC_EVENT(FireDocumentActivated, OnDocumentActivated, on_document_activated)
READER_DOC_EVENT(FireDocumentDeactivated, OnDocumentDeactivated, on_document_deactivated)
READER_DOC_EVENT(FirePrintAllTabs, OnPrintAllTabs, on_print_all_tabs)
READER_DOC_EVENT(FireDocChanged, OnDocChanged, on_doc_changed)
READER_DOC_EVENT(FireDocPermissionsChanged, OnDocPermissionsChanged, on_doc_permissions_changed)
#undef READER_DOC_EVENT

void CReader_App::FireDocumentWillClose(IReader_Document* document) {
  RunDocumentAction(document, 16);
  if (document)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnDocumentWillClose(document); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_document_will_close) r.on_document_will_close(r.user_data, document);
  });
}

void CReader_App::FireDocumentWillSave(IReader_Document* document, intptr_t flags) {
  RunDocumentAction(document, 17);
  if (document)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnDocumentWillSave(document); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_document_will_save) r.on_document_will_save(r.user_data, document, flags);
  });
}

void CReader_App::FireDocumentSaved(IReader_Document* document, intptr_t flags) {
  RunDocumentAction(document, 18);
  if (document)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnDocumentSaved(document); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_document_saved) r.on_document_saved(r.user_data, document, flags);
  });
}

void CReader_App::FireViewMessage(IReader_Document* document, intptr_t value) {
  if (document)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnViewMessage(document, value); });
}

void CReader_App::BroadcastDocEvent11(intptr_t value) { FireDocumentNotify11(value); }

void CReader_App::FireDocumentNotify11(intptr_t value) {
  if (value)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnDocumentNotify11(value); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_document_notify11) r.on_document_notify11(r.user_data, value);
  });
}

void CReader_App::FireDocumentNotify12(intptr_t value) {
  if (value)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnDocumentNotify12(value); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_document_notify12) r.on_document_notify12(r.user_data, value);
  });
}

void CReader_App::FireBeforePagePaint(CReader_DocView* view, HDC dc) {
  if (view)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnBeforePagePaint(view, dc); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_before_page_paint) r.on_before_page_paint(r.user_data, view, dc);
  });
}

void CReader_App::FireAfterPagePaint(CReader_DocView* view, HDC dc) {
  if (view)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnAfterPagePaint(view, dc); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_after_page_paint) r.on_after_page_paint(r.user_data, view, dc);
  });
}

bool CReader_App::PagePaintHasOtherPainters(CReader_DocView* view) {
  for (const Reader_PluginDocEventRecord& r : doc_event_records_)
    if (r.on_before_page_paint || r.on_after_page_paint) return true;
  if (dynamic_cast<CReader_PluginTool*>(GetCurrentTool())) return true;
  if (view)
    for (CReader_DocEventHandler* listener : doc_listeners_)
      if (listener->DrawsOnPagePaint(view)) return true;
  return false;
}

void CReader_App::FirePageWindowMessage(intptr_t value) {
  if (value)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnPageWindowMessage(value); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_page_window_message) r.on_page_window_message(r.user_data, value);
  });
}

void CReader_App::FireViewCreated(CReader_DocView* view) {
  if (view) Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnViewCreated(view); });
  void* handle = view && view_handle_ ? view_handle_(view) : nullptr;
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_view_created) r.on_view_created(r.user_data, handle);
  });
}

void CReader_App::FireViewDestroyed(CReader_DocView* view) {
  if (view) Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnViewDestroyed(view); });
  void* handle = view && view_handle_ ? view_handle_(view) : nullptr;
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_view_destroyed) r.on_view_destroyed(r.user_data, handle);
  });
}

void CReader_App::FireFrameCreated(intptr_t value, void* frame) {
  if (value)
    Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnFrameCreated(value, frame); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_frame_created) r.on_frame_created(r.user_data, value, frame);
  });
}

void CReader_App::FireFrameDestroyed(IReader_Document* document, HWND frame) {
  if (document)
    Notify(doc_listeners_,
           [&](CReader_DocEventHandler* l) { l->OnFrameDestroyed(document, frame); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_frame_destroyed) r.on_frame_destroyed(r.user_data, document, frame);
  });
}

void CReader_App::FireFrameResized(HWND frame, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom) {
  Notify(doc_listeners_,
         [&](CReader_DocEventHandler* l) { l->OnFrameResized(frame, left, top, right, bottom); });
}

void CReader_App::FireAnnotSelectionChanged() {
  Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnAnnotSelectionChanged(); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_annot_selection_changed) r.on_annot_selection_changed(r.user_data);
  });
}

void CReader_App::FireViewAnimationStarted(void* animation) {
  Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnViewAnimationStarted(animation); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_view_animation_started) r.on_view_animation_started(r.user_data, animation);
  });
}

void CReader_App::FireViewAnimationStopped(void* animation) {
  Notify(doc_listeners_, [&](CReader_DocEventHandler* l) { l->OnViewAnimationStopped(animation); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_view_animation_stopped) r.on_view_animation_stopped(r.user_data, animation);
  });
}

void CReader_App::RaisePluginEventA(intptr_t a, intptr_t b) {
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_plugin_event_a) r.on_plugin_event_a(r.user_data, a, b);
  });
}

void CReader_App::RaisePluginEventB(intptr_t a, intptr_t b) {
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_plugin_event_b) r.on_plugin_event_b(r.user_data, a, b);
  });
}

// Page views.

#define READER_PAGE_VIEW_EVENT(Fire, Event, field)                                           \
  void CReader_App::Fire(CReader_PageView* page_view) {                                      \
    Notify(page_view_listeners_, [&](CReader_PageViewListener* l) { l->Event(page_view); }); \
    NotifyRecords(page_view_records_, [&](const Reader_PluginPageViewRecord& r) {            \
      if (r.field) r.field(r.user_data, page_view);                                          \
    });                                                                                      \
  }
READER_PAGE_VIEW_EVENT(FirePageViewOpened, OnPageViewOpened, on_page_view_opened)
READER_PAGE_VIEW_EVENT(FirePageViewClosing, OnPageViewClosing, on_page_view_closing)
READER_PAGE_VIEW_EVENT(FirePageBecameVisible, OnPageBecameVisible, on_page_became_visible)
READER_PAGE_VIEW_EVENT(FirePageBecameInvisible, OnPageBecameInvisible, on_page_became_invisible)
READER_PAGE_VIEW_EVENT(FirePageAnnotsReloaded, OnPageAnnotsReloaded, on_page_annots_reloaded)
#undef READER_PAGE_VIEW_EVENT

// Document changes. Four kinds also reach the document event records.

#define READER_PAGES_EVENT(Fire, Event, field)                                    \
  void CReader_App::Fire(IReader_Document* doc, int32_t index, int32_t count) {   \
    Notify(doc_change_listeners_,                                                 \
           [&](CReader_DocChangeListener* l) { l->Event(doc, index, count); });   \
    NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) { \
      if (r.field) r.field(r.user_data, doc, index, count);                       \
    });                                                                           \
  }
READER_PAGES_EVENT(FirePagesWillInsert, OnPagesWillInsert, on_pages_will_insert)
READER_PAGES_EVENT(FirePagesDidInsert, OnPagesDidInsert, on_pages_did_insert)
READER_PAGES_EVENT(FirePagesWillDelete, OnPagesWillDelete, on_pages_will_delete)
READER_PAGES_EVENT(FirePagesDidDelete, OnPagesDidDelete, on_pages_did_delete)
#undef READER_PAGES_EVENT

void CReader_App::FirePagesWillReplace(IReader_Document* doc, int32_t index,
                                       IReader_Document* source, const CKL_DWordArray* pages) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPagesWillReplace(doc, index, source, pages); });
}
void CReader_App::FirePagesDidReplace(IReader_Document* doc, int32_t index,
                                      IReader_Document* source, const CKL_DWordArray* pages) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPagesDidReplace(doc, index, source, pages); });
}
void CReader_App::FirePagesWillExchange(IReader_Document* doc, int32_t a, int32_t b) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPagesWillExchange(doc, a, b); });
}
void CReader_App::FirePagesDidExchange(IReader_Document* doc, int32_t a, int32_t b) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPagesDidExchange(doc, a, b); });
}
void CReader_App::FirePageWillRotate(IReader_Document* doc, int32_t page, int32_t turns) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPageWillRotate(doc, page, turns); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_page_will_change) r.on_page_will_change(r.user_data, doc, page);
  });
}
void CReader_App::FirePageDidRotate(IReader_Document* doc, int32_t page, int32_t turns) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPageDidRotate(doc, page, turns); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_page_did_change) r.on_page_did_change(r.user_data, doc, page);
  });
}
void CReader_App::FirePageBoxesWillChange(IReader_Document* doc, int32_t page,
                                          const CKL_FloatRect* media, const CKL_FloatRect* crop) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPageBoxesWillChange(doc, page, media, crop); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_page_will_change) r.on_page_will_change(r.user_data, doc, page);
  });
}
void CReader_App::FirePageBoxesDidChange(IReader_Document* doc, int32_t page,
                                         const CKL_FloatRect* media, const CKL_FloatRect* crop) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPageBoxesDidChange(doc, page, media, crop); });
  NotifyRecords(doc_event_records_, [&](const Reader_PluginDocEventRecord& r) {
    if (r.on_page_did_change) r.on_page_did_change(r.user_data, doc, page);
  });
}
void CReader_App::FirePagesWillCopy(IReader_Document* doc, const CKL_DWordArray* pages,
                                    IReader_Document* target) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPagesWillCopy(doc, pages, target); });
}
void CReader_App::FirePagesDidCopy(IReader_Document* doc, const CKL_DWordArray* pages,
                                   IReader_Document* target) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPagesDidCopy(doc, pages, target); });
}
void CReader_App::FirePageWillChange(IReader_Document* doc, int32_t page, int32_t value) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPageWillChange(doc, page, value); });
}
void CReader_App::FirePageDidChange(IReader_Document* doc, int32_t page, int32_t value) {
  Notify(doc_change_listeners_,
         [&](CReader_DocChangeListener* l) { l->OnPageDidChange(doc, page, value); });
}

// Dialogs. Only the Preferences dialog has records.

void CReader_App::FirePreferencePageCreate(HWND window) {
  Notify(preference_listeners_, [&](CReader_PreferencePageListener* l) { l->OnCreate(window); });
  NotifyRecords(preference_records_, [&](const Reader_PluginDialogRecord& r) {
    if (r.on_create) r.on_create(r.user_data, window);
  });
}
void CReader_App::FirePreferencePageDestroy() {
  Notify(preference_listeners_, [&](CReader_PreferencePageListener* l) { l->OnDestroy(); });
  NotifyRecords(preference_records_, [&](const Reader_PluginDialogRecord& r) {
    if (r.on_destroy) r.on_destroy(r.user_data);
  });
}
void CReader_App::FirePreferencePageOK() {
  Notify(preference_listeners_, [&](CReader_PreferencePageListener* l) { l->OnOK(); });
  NotifyRecords(preference_records_, [&](const Reader_PluginDialogRecord& r) {
    if (r.on_ok) r.on_ok(r.user_data);
  });
}
void CReader_App::FireDialogCreate(HWND window) {
  Notify(dialog_listeners_, [&](CReader_DialogListener* l) { l->OnCreate(window); });
}
void CReader_App::FireDialogDestroy() {
  Notify(dialog_listeners_, [&](CReader_DialogListener* l) { l->OnDestroy(); });
}
void CReader_App::FireDialogOK() {
  Notify(dialog_listeners_, [&](CReader_DialogListener* l) { l->OnOK(); });
}

// The document properties dialog's listeners.

int32_t CReader_App::RegisterPropertiesListener(CReader_PropertiesListener* listener) {
  if (!listener) return 0;
  for (CReader_PropertiesListener* known : properties_listeners_)
    if (known == listener) return 0;
  properties_listeners_.push_back(listener);
  return 1;
}

int32_t CReader_App::UnregisterPropertiesListener(CReader_PropertiesListener* listener) {
  for (auto it = properties_listeners_.begin(); it != properties_listeners_.end(); ++it) {
    if (*it == listener) {
      properties_listeners_.erase(it);
      return 1;
    }
  }
  return 0;
}

void CReader_App::FirePropertiesOpened(HWND tab_control) {
  Notify(properties_listeners_, [&](CReader_PropertiesListener* l) { l->OnOpened(tab_control); });
  NotifyRecords(properties_records_, [&](const Reader_PluginDialogRecord& r) {
    if (r.on_create) r.on_create(r.user_data, tab_control);
  });
}

void CReader_App::FirePropertiesDestroyed() {
  Notify(properties_listeners_, [&](CReader_PropertiesListener* l) { l->OnDestroyed(); });
  NotifyRecords(properties_records_, [&](const Reader_PluginDialogRecord& r) {
    if (r.on_destroy) r.on_destroy(r.user_data);
  });
}

void CReader_App::FirePropertiesOK() {
  Notify(properties_listeners_, [&](CReader_PropertiesListener* l) { l->OnOK(); });
  NotifyRecords(properties_records_, [&](const Reader_PluginDialogRecord& r) {
    if (r.on_ok) r.on_ok(r.user_data);
  });
}

// Page input: the first listener that consumes the event ends the walk.
// A null view or page view reaches no listener.

int32_t CReader_App::FireKeyDown(CReader_DocView* view, uint32_t key, uint32_t flags) {
  if (!view) return 0;
  return FireInput([&](CReader_InputListener* l) { return l->OnKeyDown(view, key, flags); });
}
int32_t CReader_App::FireKeyUp(CReader_DocView* view, uint32_t key, uint32_t flags) {
  if (!view) return 0;
  return FireInput([&](CReader_InputListener* l) { return l->OnKeyUp(view, key, flags); });
}
int32_t CReader_App::FireChar(CReader_DocView* view, uint32_t ch, uint32_t flags) {
  if (!view) return 0;
  return FireInput([&](CReader_InputListener* l) { return l->OnChar(view, ch, flags); });
}

#define READER_MOUSE_EVENT(Event, field)                                                        \
  int32_t CReader_App::Fire##Event(CReader_PageView* pv, uint32_t flags, const POINT* point) {  \
    if (!pv) return 0;                                                                          \
    return FireInput([&](CReader_InputListener* l) { return l->On##Event(pv, flags, point); }); \
  }
READER_BUTTON_EVENTS(READER_MOUSE_EVENT)
#undef READER_MOUSE_EVENT

int32_t CReader_App::FireMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t delta,
                                    const POINT* point) {
  if (!pv) return 0;
  return FireInput(
      [&](CReader_InputListener* l) { return l->OnMouseWheel(pv, flags, delta, point); });
}

// Forwarding to the current tool's input handler.

#define READER_FORWARD(Forward, Event)                                            \
  int32_t CReader_App::Forward(CReader_PageView* pv, void* annot, uint32_t flags, \
                               const POINT* pt) {                                 \
    CReader_Tool* tool = GetCurrentTool();                                        \
    CReader_InputHandler* handler = tool ? tool->GetInputHandler() : nullptr;     \
    return annot && handler ? handler->Event(pv, annot, flags, pt) : 0;           \
  }
READER_FORWARD(ForwardLButtonDown, OnLButtonDown)
READER_FORWARD(ForwardLButtonUp, OnLButtonUp)
READER_FORWARD(ForwardLButtonDblClk, OnLButtonDblClk)
READER_FORWARD(ForwardMouseMove, OnMouseMove)
READER_FORWARD(ForwardRButtonDown, OnRButtonDown)
READER_FORWARD(ForwardRButtonUp, OnRButtonUp)
READER_FORWARD(ForwardRButtonDblClk, OnRButtonDblClk)
#undef READER_FORWARD

int32_t CReader_App::ForwardMouseWheel(CReader_PageView* pv, void* annot, uint32_t flags,
                                       int32_t delta, const POINT* pt) {
  CReader_Tool* tool = GetCurrentTool();
  CReader_InputHandler* handler = tool ? tool->GetInputHandler() : nullptr;
  return annot && handler ? handler->OnMouseWheel(pv, annot, flags, delta, pt) : 0;
}

// Plug-in records.

int32_t CReader_App::AddPluginDocPanelRecord(const Reader_PluginDocPanelRecord* record) {
  panel_records_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}
int32_t CReader_App::AddPluginDocEventRecord(const Reader_PluginDocEventRecord* record) {
  doc_event_records_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}
int32_t CReader_App::AddPluginPreferenceRecord(const Reader_PluginDialogRecord* record) {
  preference_records_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}
int32_t CReader_App::AddPluginDialogRecord(const Reader_PluginDialogRecord* record) {
  dialog_records_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}
int32_t CReader_App::AddMessageFilter(const Reader_PluginMessageFilterRecord* record) {
  message_filters_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}
int32_t CReader_App::AddPluginPageViewRecord(const Reader_PluginPageViewRecord* record) {
  page_view_records_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}

int32_t CReader_App::AddPluginPropertiesRecord(const Reader_PluginDialogRecord* record) {
  properties_records_.push_back(app_dispatch_detail::CopyRecord(record));
  return 1;
}

int32_t CReader_App::PreTranslateMessage(MSG* message) {
  for (size_t i = 0; i < message_filters_.size(); ++i) {
    const Reader_PluginMessageFilterRecord record = message_filters_[i];
    if (record.filter && record.filter(record.user_data, message)) return 1;
  }
  return 0;
}
