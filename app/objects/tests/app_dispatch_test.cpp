// Dispatch of the application object's events: listener objects in
// registration order, then plug-in records; the null-argument rule, short
// records, the stop rule of input events and queries, and forwarding to
// the current tool's input handler.
#include <cstddef>
#include <functional>

#include <gtest/gtest.h>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_dialoglisteners.h"
#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/application/creader_pluginadapters.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tools/reader_weblink.h"

namespace app_dispatch_test {

namespace {

using app_test::AppFixture;
using app_test::Log;
using app_test::Trace;
using Tags = std::vector<std::string>;

std::string Hex(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

struct DocListener : CReader_DocEventHandler {
  explicit DocListener(std::string t) : tag(std::move(t)) {}
  void L(const char* event, const void* arg) { Log(tag + ":" + event + ":" + Hex(arg)); }
  void OnDocumentCreated(IReader_Document* d) override { L("created", d); }
  void OnDocumentOpened(IReader_Document* d) override { L("opened", d); }
  void OnDocumentWillClose(IReader_Document* d) override { L("willclose", d); }
  void OnDocumentClosed(IReader_Document* d) override { L("closed", d); }
  void OnDocumentWillSave(IReader_Document* d) override { L("willsave", d); }
  void OnDocumentSaved(IReader_Document* d) override { L("saved", d); }
  void OnViewMessage(IReader_Document* d, intptr_t) override { L("viewmessage", d); }
  void OnDocumentActivated(IReader_Document* d) override { L("activated", d); }
  void OnDocumentDeactivated(IReader_Document* d) override { L("deactivated", d); }
  void OnDocumentNotify11(intptr_t v) override { L("notify11", reinterpret_cast<void*>(v)); }
  void OnDocumentNotify12(intptr_t v) override { L("notify12", reinterpret_cast<void*>(v)); }
  void OnPrintAllTabs(IReader_Document* d) override { L("printall", d); }
  void OnDocChanged(IReader_Document* d) override { L("changed", d); }
  void OnDocPermissionsChanged(IReader_Document* d) override { L("permissions", d); }
  void OnBeforePagePaint(CReader_DocView* v, HDC) override { L("beforepaint", v); }
  void OnAfterPagePaint(CReader_DocView* v, HDC) override { L("afterpaint", v); }
  void OnPageWindowMessage(intptr_t v) override { L("pagewindow", reinterpret_cast<void*>(v)); }
  void OnViewCreated(CReader_DocView* v) override { L("viewcreated", v); }
  void OnViewDestroyed(CReader_DocView* v) override { L("viewdestroyed", v); }
  void OnFrameCreated(intptr_t v, void*) override { L("framecreated", reinterpret_cast<void*>(v)); }
  void OnFrameDestroyed(IReader_Document* d, HWND) override { L("framedestroyed", d); }
  void OnFrameResized(HWND f, int32_t, int32_t, int32_t, int32_t) override { L("resized", f); }
  void OnAnnotSelectionChanged() override { L("selection", nullptr); }
  void OnViewAnimationStarted(void* a) override { L("animstart", a); }
  void OnViewAnimationStopped(void* a) override { L("animstop", a); }
  std::string tag;
};

// A document event record whose every callback logs "R<n>:<event>:<arg>".
Reader_PluginDocEventRecord FullRecord(uint32_t size, const char* tag) {
  Reader_PluginDocEventRecord r = {};
  r.size = size;
  r.user_data = const_cast<char*>(tag);
#define READER_REC_OBJ(field, event)                                        \
  r.field = [](void* u, void* o) {                                          \
    Log(std::string(static_cast<const char*>(u)) + ":" event ":" + Hex(o)); \
  };
  READER_REC_OBJ(on_document_created, "created")
  READER_REC_OBJ(on_document_opened, "opened")
  READER_REC_OBJ(on_document_activated, "activated")
  READER_REC_OBJ(on_document_deactivated, "deactivated")
  READER_REC_OBJ(on_document_will_close, "willclose")
  READER_REC_OBJ(on_document_closed, "closed")
  READER_REC_OBJ(on_print_all_tabs, "printall")
  READER_REC_OBJ(on_doc_changed, "changed")
  READER_REC_OBJ(on_doc_permissions_changed, "permissions")
  READER_REC_OBJ(on_view_created, "viewcreated")
  READER_REC_OBJ(on_view_destroyed, "viewdestroyed")
  READER_REC_OBJ(on_view_animation_started, "animstart")
  READER_REC_OBJ(on_view_animation_stopped, "animstop")
#undef READER_REC_OBJ
  r.on_document_will_save = [](void* u, void* o, intptr_t f) {
    Log(std::string(static_cast<const char*>(u)) + ":willsave:" + Hex(o) + "/" + std::to_string(f));
  };
  r.on_document_saved = [](void* u, void* o, intptr_t f) {
    Log(std::string(static_cast<const char*>(u)) + ":saved:" + Hex(o) + "/" + std::to_string(f));
  };
  r.on_document_notify11 = [](void* u, intptr_t v) {
    Log(std::string(static_cast<const char*>(u)) + ":notify11:" + std::to_string(v));
  };
  r.on_document_notify12 = [](void* u, intptr_t v) {
    Log(std::string(static_cast<const char*>(u)) + ":notify12:" + std::to_string(v));
  };
  r.on_page_window_message = [](void* u, intptr_t v) {
    Log(std::string(static_cast<const char*>(u)) + ":pagewindow:" + std::to_string(v));
  };
  r.on_before_page_paint = [](void* u, void* v, void*) {
    Log(std::string(static_cast<const char*>(u)) + ":beforepaint:" + Hex(v));
  };
  r.on_after_page_paint = [](void* u, void* v, void*) {
    Log(std::string(static_cast<const char*>(u)) + ":afterpaint:" + Hex(v));
  };
  r.on_frame_created = [](void* u, intptr_t v, void*) {
    Log(std::string(static_cast<const char*>(u)) + ":framecreated:" + std::to_string(v));
  };
  r.on_frame_destroyed = [](void* u, void* d, void*) {
    Log(std::string(static_cast<const char*>(u)) + ":framedestroyed:" + Hex(d));
  };
  r.on_annot_selection_changed = [](void* u) {
    Log(std::string(static_cast<const char*>(u)) + ":selection:0");
  };
  r.on_pages_will_insert = [](void* u, void*, int32_t i, int32_t c) {
    Log(std::string(static_cast<const char*>(u)) + ":willinsert:" + std::to_string(i) + "+" +
        std::to_string(c));
  };
  r.on_page_will_change = [](void* u, void*, int32_t page) {
    Log(std::string(static_cast<const char*>(u)) + ":pagewill:" + std::to_string(page));
  };
  r.on_page_did_change = [](void* u, void*, int32_t page) {
    Log(std::string(static_cast<const char*>(u)) + ":pagedid:" + std::to_string(page));
  };
  r.on_plugin_event_a = [](void* u, intptr_t a, intptr_t b) {
    Log(std::string(static_cast<const char*>(u)) + ":eventA:" + std::to_string(a + b));
  };
  r.on_plugin_event_b = [](void* u, intptr_t a, intptr_t b) {
    Log(std::string(static_cast<const char*>(u)) + ":eventB:" + std::to_string(a * b));
  };
  return r;
}

IReader_Document* const kDoc = reinterpret_cast<IReader_Document*>(7);
CReader_DocView* const kView = reinterpret_cast<CReader_DocView*>(9);

struct DocEventCase {
  const char* event;
  std::function<void(CReader_App&, bool null_arg)> fire;
  bool null_test;  // listener objects skip a null first argument
};

const DocEventCase kDocEvents[] = {
    {"created", [](CReader_App& a, bool n) { a.FireDocumentCreated(n ? nullptr : kDoc); }, true},
    {"opened", [](CReader_App& a, bool n) { a.FireDocumentOpened(n ? nullptr : kDoc); }, true},
    {"closed", [](CReader_App& a, bool n) { a.FireDocumentClosed(n ? nullptr : kDoc); }, true},
    {"activated", [](CReader_App& a, bool n) { a.FireDocumentActivated(n ? nullptr : kDoc); },
     true},
    {"deactivated", [](CReader_App& a, bool n) { a.FireDocumentDeactivated(n ? nullptr : kDoc); },
     true},
    {"printall", [](CReader_App& a, bool n) { a.FirePrintAllTabs(n ? nullptr : kDoc); }, true},
    {"changed", [](CReader_App& a, bool n) { a.FireDocChanged(n ? nullptr : kDoc); }, true},
    {"permissions", [](CReader_App& a, bool n) { a.FireDocPermissionsChanged(n ? nullptr : kDoc); },
     true},
    {"beforepaint",
     [](CReader_App& a, bool n) { a.FireBeforePagePaint(n ? nullptr : kView, nullptr); }, true},
    {"afterpaint",
     [](CReader_App& a, bool n) { a.FireAfterPagePaint(n ? nullptr : kView, nullptr); }, true},
    {"notify11", [](CReader_App& a, bool n) { a.BroadcastDocEvent11(n ? 0 : 7); }, true},
    {"notify12", [](CReader_App& a, bool n) { a.FireDocumentNotify12(n ? 0 : 7); }, true},
    {"pagewindow", [](CReader_App& a, bool n) { a.FirePageWindowMessage(n ? 0 : 7); }, true},
    {"framecreated", [](CReader_App& a, bool n) { a.FireFrameCreated(n ? 0 : 7, nullptr); }, true},
    {"framedestroyed",
     [](CReader_App& a, bool n) { a.FireFrameDestroyed(n ? nullptr : kDoc, nullptr); }, true},
    {"selection", [](CReader_App& a, bool) { a.FireAnnotSelectionChanged(); }, false},
    {"animstart", [](CReader_App& a, bool n) { a.FireViewAnimationStarted(n ? nullptr : kDoc); },
     false},
    {"animstop", [](CReader_App& a, bool n) { a.FireViewAnimationStopped(n ? nullptr : kDoc); },
     false},
};

TEST(AppDispatch, DocumentEventsReachListenersInOrderThenRecordsAndSkipNullForObjects) {
  for (const DocEventCase& c : kDocEvents) {
    SCOPED_TRACE(c.event);
    AppFixture f;
    DocListener one("L1"), two("L2");
    f.app.RegisterDocEventHandler(&one);
    f.app.RegisterDocEventHandler(&two);
    Reader_PluginDocEventRecord r1 = FullRecord(sizeof(Reader_PluginDocEventRecord), "R1");
    Reader_PluginDocEventRecord r2 = FullRecord(sizeof(Reader_PluginDocEventRecord), "R2");
    f.app.AddPluginDocEventRecord(&r1);
    f.app.AddPluginDocEventRecord(&r2);
    r1.on_document_opened = nullptr;  // the application holds its own copy

    Trace().clear();
    c.fire(f.app, false);
    const std::string arg = c.event == std::string("selection") ? "0" : "7";
    const std::string view_arg =
        std::string(c.event).find("paint") != std::string::npos ? "9" : arg;
    const Tags all = {"L1:" + std::string(c.event) + ":" + view_arg,
                      "L2:" + std::string(c.event) + ":" + view_arg,
                      "R1:" + std::string(c.event) + ":" + view_arg,
                      "R2:" + std::string(c.event) + ":" + view_arg};
    EXPECT_EQ(Trace(), all);

    Trace().clear();
    c.fire(f.app, true);
    Tags with_null;
    if (!c.null_test) {
      with_null.push_back("L1:" + std::string(c.event) + ":0");
      with_null.push_back("L2:" + std::string(c.event) + ":0");
    }
    with_null.push_back("R1:" + std::string(c.event) + ":0");
    with_null.push_back("R2:" + std::string(c.event) + ":0");
    EXPECT_EQ(Trace(), with_null);
  }
}

TEST(AppDispatch, SaveAndCloseRunTheDocumentActionFirstAndPassTheSaveFlags) {
  AppFixture f;
  DocListener one("L1");
  f.app.RegisterDocEventHandler(&one);
  Reader_PluginDocEventRecord r = FullRecord(sizeof(r), "R1");
  f.app.AddPluginDocEventRecord(&r);
  f.app.SetDocumentActionHook(
      [](IReader_Document*, int32_t kind) { Log("action " + std::to_string(kind)); });
  f.app.FireDocumentWillClose(kDoc);
  f.app.FireDocumentWillSave(kDoc, 3);
  f.app.FireDocumentSaved(kDoc, 4);
  EXPECT_EQ(Trace(),
            (Tags{"action 16", "L1:willclose:7", "R1:willclose:7", "action 17", "L1:willsave:7",
                  "R1:willsave:7/3", "action 18", "L1:saved:7", "R1:saved:7/4"}));
}

TEST(AppDispatch, ShortRecordsHaveNullCallbacksFromTheirEndOn) {
  AppFixture f;
  // "size and user data only" and "the first four callbacks only".
  Reader_PluginDocEventRecord bare =
      FullRecord(offsetof(Reader_PluginDocEventRecord, on_document_created), "bare");
  Reader_PluginDocEventRecord four =
      FullRecord(offsetof(Reader_PluginDocEventRecord, on_document_will_save), "four");
  f.app.AddPluginDocEventRecord(&bare);
  f.app.AddPluginDocEventRecord(&four);
  f.app.FireDocumentCreated(kDoc);
  f.app.FireDocumentDeactivated(kDoc);
  f.app.FireDocumentWillSave(kDoc, 1);
  f.app.FireDocumentClosed(kDoc);
  EXPECT_EQ(Trace(), (Tags{"four:created:7", "four:deactivated:7"}));
}

// The page window paints straight into the window unless someone else may
// draw on or read its DC: a plug-in's paint callback or tool, or a listener
// that says it draws on the view now.
TEST(AppDispatch, APagePaintHasOtherPaintersOnlyWhileAPluginOrAListenerMayDrawOnIt) {
  struct Painter : CReader_DocEventHandler {
    explicit Painter(bool d) : draws(d) {}
    bool DrawsOnPagePaint(CReader_DocView* view) override { return draws && view == kView; }
    bool draws;
  };
  enum Tool { kNoTool, kBuiltIn, kPlugins };
  struct Case {
    const char* what;
    uint32_t record_size;  // 0: no record
    bool before;
    bool after;
    int painter;  // -1 none, 0 quiet, 1 drawing
    Tool tool;
    CReader_DocView* view;
    bool expected;
  } cases[] = {
      {"nobody", 0, false, false, -1, kNoTool, kView, false},
      {"a record ending before the paint calls",
       offsetof(Reader_PluginDocEventRecord, on_before_page_paint), true, true, -1, kNoTool, kView,
       false},
      {"a whole record without paint calls", sizeof(Reader_PluginDocEventRecord), false, false, -1,
       kNoTool, kView, false},
      {"a record's before-paint", sizeof(Reader_PluginDocEventRecord), true, false, -1, kNoTool,
       kView, true},
      {"a record's after-paint", sizeof(Reader_PluginDocEventRecord), false, true, -1, kNoTool,
       kView, true},
      {"a quiet listener", 0, false, false, 0, kNoTool, kView, false},
      {"a drawing listener", 0, false, false, 1, kNoTool, kView, true},
      {"a drawing listener, no view", 0, false, false, 1, kNoTool, nullptr, false},
      {"a built-in tool", 0, false, false, -1, kBuiltIn, kView, false},
      {"a plug-in's tool", 0, false, false, -1, kPlugins, kView, true},
      {"a plug-in's tool, no view", 0, false, false, -1, kPlugins, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppFixture f;
    Reader_PluginDocEventRecord record = FullRecord(c.record_size, "r");
    if (!c.before) record.on_before_page_paint = nullptr;
    if (!c.after) record.on_after_page_paint = nullptr;
    if (c.record_size) f.app.AddPluginDocEventRecord(&record);
    Painter painter(c.painter == 1);
    if (c.painter >= 0) f.app.RegisterDocEventHandler(&painter);
    app_test::RecordingTool built_in("tool");
    CReader_PluginTool plugins(Reader_PluginToolRecord{}, "plug-in tool");
    if (c.tool != kNoTool)
      Reader_SetCurrentToolPointer(c.tool == kBuiltIn ? static_cast<CReader_Tool*>(&built_in)
                                                      : &plugins);
    EXPECT_EQ(f.app.PagePaintHasOtherPainters(c.view), c.expected);
    Reader_SetCurrentToolPointer(nullptr);
    if (c.painter >= 0) f.app.UnregisterDocEventHandler(&painter);
  }
}

TEST(AppDispatch, ViewRecordsGetThePluginHandleAndRaisersReachOnlyRecords) {
  AppFixture f;
  DocListener one("L1");
  f.app.RegisterDocEventHandler(&one);
  Reader_PluginDocEventRecord r = FullRecord(sizeof(r), "R1");
  f.app.AddPluginDocEventRecord(&r);
  f.app.SetViewHandleHook([](CReader_DocView* view) {
    return static_cast<void*>(reinterpret_cast<char*>(view) + 100);
  });
  f.app.FireViewCreated(kView);
  f.app.FireViewDestroyed(kView);
  f.app.RaisePluginEventA(2, 3);
  f.app.RaisePluginEventB(2, 3);
  EXPECT_EQ(Trace(), (Tags{"L1:viewcreated:9", "R1:viewcreated:109", "L1:viewdestroyed:9",
                           "R1:viewdestroyed:109", "R1:eventA:5", "R1:eventB:6"}));
}

struct ChangeListener : CReader_DocChangeListener {
  void OnPagesWillInsert(IReader_Document*, int32_t i, int32_t c) override {
    Log("L:willinsert:" + std::to_string(i) + "+" + std::to_string(c));
  }
  void OnPageWillRotate(IReader_Document*, int32_t p, int32_t t) override {
    Log("L:rotate:" + std::to_string(p) + "/" + std::to_string(t));
  }
  void OnPageBoxesDidChange(IReader_Document*, int32_t p, const CKL_FloatRect*,
                            const CKL_FloatRect*) override {
    Log("L:boxes:" + std::to_string(p));
  }
  void OnPagesDidExchange(IReader_Document*, int32_t a, int32_t b) override {
    Log("L:exchange:" + std::to_string(a) + "," + std::to_string(b));
  }
};

TEST(AppDispatch, PageOperationsReachChangeListenersAndTheSharedRecordSlots) {
  AppFixture f;
  ChangeListener listener;
  f.app.RegisterDocChangeListener(&listener);
  Reader_PluginDocEventRecord r = FullRecord(sizeof(r), "R");
  f.app.AddPluginDocEventRecord(&r);
  f.app.FirePagesWillInsert(kDoc, 2, 3);
  f.app.FirePageWillRotate(kDoc, 4, 1);
  f.app.FirePageBoxesDidChange(kDoc, 5, nullptr, nullptr);
  f.app.FirePagesDidExchange(kDoc, 0, 1);  // no record slot
  EXPECT_EQ(Trace(), (Tags{"L:willinsert:2+3", "R:willinsert:2+3", "L:rotate:4/1", "R:pagewill:4",
                           "L:boxes:5", "R:pagedid:5", "L:exchange:0,1"}));
}

struct PageViewListener : CReader_PageViewListener {
  void OnPageBecameVisible(CReader_PageView* pv) override { Log("L:visible:" + Hex(pv)); }
};

TEST(AppDispatch, PageViewAndDialogEvents) {
  AppFixture f;
  PageViewListener listener;
  f.app.RegisterPageViewListener(&listener);
  Reader_PluginPageViewRecord pv = {};
  pv.size = sizeof(pv);
  pv.user_data = nullptr;
  pv.on_page_became_visible = [](void*, void* o) { Log("R:visible:" + Hex(o)); };
  f.app.AddPluginPageViewRecord(&pv);
  f.app.FirePageBecameVisible(nullptr);  // no null test for page views
  f.app.FirePageBecameVisible(reinterpret_cast<CReader_PageView*>(5));

  struct Pref : CReader_PreferencePageListener {
    void OnCreate(HWND) override { Log("pref listener"); }
  } pref;
  struct Dlg : CReader_DialogListener {
    void OnCreate(HWND) override { Log("dialog listener"); }
  } dlg;
  f.app.RegisterPreferencePageListener(&pref);
  f.app.RegisterDialogListener(&dlg);
  Reader_PluginDialogRecord record = {};
  record.size = sizeof(record);
  record.on_create = [](void*, void*) { Log("record"); };
  f.app.AddPluginPreferenceRecord(&record);
  f.app.AddPluginDialogRecord(&record);
  f.app.FirePreferencePageCreate(nullptr);
  f.app.FireDialogCreate(nullptr);  // dialog records are never called
  EXPECT_EQ(Trace(), (Tags{"L:visible:0", "R:visible:0", "L:visible:5", "R:visible:5",
                           "pref listener", "record", "dialog listener"}));
}

struct AppListener : CReader_AppEventHandler {
  AppListener(std::string t, int32_t a) : tag(std::move(t)), answer(a) {}
  int32_t QueryReopenFile(void*) override {
    Log(tag);
    return answer;
  }
  int32_t QuerySessionEntry(IReader_Document*, void*) override {
    Log(tag);
    return answer;
  }
  void OnCurrentToolChanged(CReader_Tool* a, CReader_Tool* b) override {
    Log(tag + ":tool " + Hex(a) + ">" + Hex(b));
  }
  std::string tag;
  int32_t answer;
};

TEST(AppDispatch, QueriesStopAtTheFirstListenerThatTakesTheEntry) {
  AppFixture f;
  AppListener no("no", 0), yes("yes", 2), after("after", 1);
  EXPECT_EQ(f.app.FireQueryReopenFile(nullptr), 0);  // empty list
  for (auto* l : {&no, &yes, &after}) f.app.RegisterAppEventHandler(l);
  EXPECT_EQ(f.app.FireQueryReopenFile(nullptr), 1);
  EXPECT_EQ(f.app.FireQuerySessionEntry(kDoc, nullptr), 1);
  EXPECT_EQ(Trace(), (Tags{"no", "yes", "no", "yes"}));
  f.app.UnregisterAppEventHandler(&yes);
  f.app.UnregisterAppEventHandler(&after);
  Trace().clear();
  EXPECT_EQ(f.app.FireQueryReopenFile(nullptr), 0);
  EXPECT_EQ(Trace(), (Tags{"no"}));
}

// Logs every application event by name.
struct AllAppEvents : CReader_AppEventHandler {
  explicit AllAppEvents(std::string t) : tag(std::move(t)) {}
  void L(const std::string& event) { Log(tag + ":" + event); }
  void OnActivateApp(int32_t a) override { L("activate " + std::to_string(a)); }
  void OnUILanguageChanged() override { L("language"); }
  void OnCurrentToolChanged(CReader_Tool*, CReader_Tool*) override { L("tool"); }
  void OnBeforeShowMainWindow() override { L("beforeshow"); }
  void OnRecentFilesChanged(const char16_t* p) override { L(p ? "recent path" : "recent"); }
  void OnEnterFullScreen() override { L("enterfull"); }
  void OnExitFullScreen() override { L("exitfull"); }
  void OnResetToolbars() override { L("resettoolbars"); }
  void OnStartupDone() override { L("startup"); }
  void OnAddOnMissing(const CKL_ByteString& n) override { L("addon " + std::string(n)); }
  void OnInPlaceActivated() override { L("inplace"); }
  void OnEnterReadMode() override { L("enterread"); }
  void OnExitReadMode() override { L("exitread"); }
  void OnMainWindowShown() override { L("shown"); }
  void OnOpeningFile(const char16_t*) override { L("opening"); }
  void OnViewModeChanged(int32_t m) override { L("viewmode " + std::to_string(m)); }
  std::string tag;
};

TEST(AppDispatch, EveryApplicationEventReachesItsOwnOperationInOrder) {
  const struct {
    const char* event;
    std::function<void(CReader_App&)> fire;
  } cases[] = {
      {"activate 1", [](CReader_App& a) { a.FireActivateApp(1); }},
      {"language", [](CReader_App& a) { a.FireUILanguageChanged(); }},
      {"tool", [](CReader_App& a) { a.FireCurrentToolChanged(nullptr, nullptr); }},
      {"beforeshow", [](CReader_App& a) { a.FireBeforeShowMainWindow(); }},
      {"recent path", [](CReader_App& a) { a.FireRecentFilesChanged(u"/a.pdf"); }},
      {"recent", [](CReader_App& a) { a.FireRecentFilesChanged(nullptr); }},
      {"enterfull", [](CReader_App& a) { a.FireEnterFullScreen(); }},
      {"exitfull", [](CReader_App& a) { a.FireExitFullScreen(); }},
      {"resettoolbars", [](CReader_App& a) { a.FireResetToolbars(); }},
      {"startup", [](CReader_App& a) { a.FireStartupDone(); }},
      {"addon Spell", [](CReader_App& a) { a.ReportMissingAddOn("Spell", 0, 0); }},
      {"inplace", [](CReader_App& a) { a.FireInPlaceActivated(); }},
      {"enterread", [](CReader_App& a) { a.FireEnterReadMode(); }},
      {"exitread", [](CReader_App& a) { a.FireExitReadMode(); }},
      {"shown", [](CReader_App& a) { a.BroadcastMainWindowShown(); }},
      {"opening", [](CReader_App& a) { a.NotifyOpeningFile(u"/a.pdf"); }},
      {"viewmode 1", [](CReader_App& a) { a.FireViewModeChanged(1); }},
  };
  AppFixture f;
  AllAppEvents one("1"), two("2");
  f.app.RegisterAppEventHandler(&one);
  f.app.RegisterAppEventHandler(&two);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    Trace().clear();
    c.fire(f.app);
    EXPECT_EQ(Trace(), (Tags{std::string("1:") + c.event, std::string("2:") + c.event}));
  }
}

// Logs every input event by name and answers `answer`.
struct AllInput : CReader_InputListener {
  AllInput(std::string t, int32_t a) : tag(std::move(t)), answer(a) {}
  int32_t L(const char* event) {
    Log(tag + ":" + event);
    return answer;
  }
  int32_t OnKeyDown(CReader_DocView*, uint32_t, uint32_t) override { return L("keydown"); }
  int32_t OnKeyUp(CReader_DocView*, uint32_t, uint32_t) override { return L("keyup"); }
  int32_t OnChar(CReader_DocView*, uint32_t, uint32_t) override { return L("char"); }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return L("ldown"); }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return L("lup"); }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return L("ldbl"); }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return L("move"); }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return L("rdown"); }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return L("rup"); }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return L("rdbl"); }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return L("wheel");
  }
  std::string tag;
  int32_t answer;
};

TEST(AppDispatch, EveryInputEventReachesItsOwnOperationAndStopsAtTheFirstTaker) {
  CReader_PageView* pv = reinterpret_cast<CReader_PageView*>(3);
  static POINT point{1, 2};
  const struct {
    const char* event;
    std::function<int32_t(CReader_App&, bool null_arg)> fire;
  } cases[] = {
      {"keydown", [](CReader_App& a, bool n) { return a.FireKeyDown(n ? nullptr : kView, 1, 0); }},
      {"keyup", [](CReader_App& a, bool n) { return a.FireKeyUp(n ? nullptr : kView, 1, 0); }},
      {"char", [](CReader_App& a, bool n) { return a.FireChar(n ? nullptr : kView, 1, 0); }},
      {"ldown",
       [pv](CReader_App& a, bool n) { return a.FireLButtonDown(n ? nullptr : pv, 0, &point); }},
      {"lup",
       [pv](CReader_App& a, bool n) { return a.FireLButtonUp(n ? nullptr : pv, 0, &point); }},
      {"ldbl",
       [pv](CReader_App& a, bool n) { return a.FireLButtonDblClk(n ? nullptr : pv, 0, &point); }},
      {"move",
       [pv](CReader_App& a, bool n) { return a.FireMouseMove(n ? nullptr : pv, 0, &point); }},
      {"rdown",
       [pv](CReader_App& a, bool n) { return a.FireRButtonDown(n ? nullptr : pv, 0, &point); }},
      {"rup",
       [pv](CReader_App& a, bool n) { return a.FireRButtonUp(n ? nullptr : pv, 0, &point); }},
      {"rdbl",
       [pv](CReader_App& a, bool n) { return a.FireRButtonDblClk(n ? nullptr : pv, 0, &point); }},
      {"wheel",
       [pv](CReader_App& a, bool n) { return a.FireMouseWheel(n ? nullptr : pv, 0, 120, &point); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    AppFixture f;
    AllInput declines("no", 0), takes("yes", 1), never("never", 1);
    for (auto* l : {&declines, &takes, &never}) f.app.RegisterInputListener(l);
    EXPECT_EQ(c.fire(f.app, false), 1);
    EXPECT_EQ(Trace(), (Tags{std::string("no:") + c.event, std::string("yes:") + c.event}));
    Trace().clear();
    EXPECT_EQ(c.fire(f.app, true), 0);
    EXPECT_TRUE(Trace().empty());
    f.app.UnregisterInputListener(&takes);
    f.app.UnregisterInputListener(&never);
    EXPECT_EQ(c.fire(f.app, false), 0);
  }
}

struct InputListener : CReader_InputListener {
  InputListener(std::string t, int32_t a) : tag(std::move(t)), answer(a) {}
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override {
    Log(tag);
    return answer;
  }
  int32_t OnKeyDown(CReader_DocView*, uint32_t, uint32_t) override {
    Log(tag + ":key");
    return answer;
  }
  std::string tag;
  int32_t answer;
};

TEST(AppDispatch, InputStopsAtTheFirstListenerAndForwardingNeedsAnAnnotation) {
  AppFixture f;
  InputListener first("first", 1), second("second", 1);
  f.app.RegisterInputListener(&first);
  f.app.RegisterInputListener(&second);
  CReader_PageView* pv = reinterpret_cast<CReader_PageView*>(3);
  POINT p{4, 5};
  EXPECT_EQ(f.app.FireLButtonDown(pv, 0, &p), 1);
  EXPECT_EQ(f.app.FireLButtonDown(nullptr, 0, &p), 0);  // no listener for a null page view
  EXPECT_EQ(f.app.FireKeyDown(kView, 'A', 0), 1);
  EXPECT_EQ(Trace(), (Tags{"first", "first:key"}));

  // Forwarding: the current tool's input handler, for an annotation only.
  app_test::RecordingInputHandler handler("Annotation", nullptr, 5);
  app_test::RecordingTool tool("tool");
  tool.input_handler = &handler;
  int annot = 0;
  EXPECT_EQ(f.app.ForwardLButtonDown(pv, &annot, 0, &p), 0);  // no current tool
  Reader_SetCurrentToolPointer(&tool);
  Trace().clear();
  EXPECT_EQ(f.app.ForwardLButtonDown(pv, nullptr, 0, &p), 0);
  EXPECT_EQ(f.app.ForwardLButtonDown(pv, &annot, 0, &p), 5);
  EXPECT_EQ(f.app.ForwardMouseWheel(pv, &annot, 0, 120, &p), 5);
  EXPECT_EQ(f.app.ForwardRButtonUp(pv, &annot, 0, &p), 5);
  EXPECT_EQ(Trace(), (Tags{"Annotation:ldown", "Annotation:wheel", "Annotation:rup"}));
}

struct SelfRemover : CReader_DocEventHandler {
  SelfRemover(CReader_App* a, std::string t) : app(a), tag(std::move(t)) {}
  void OnDocumentOpened(IReader_Document*) override {
    Log(tag);
    app->UnregisterDocEventHandler(this);
  }
  CReader_App* app;
  std::string tag;
};

TEST(AppDispatch, AListenerThatUnregistersItselfEndsTheWalkCleanly) {
  AppFixture f;
  SelfRemover a(&f.app, "a"), b(&f.app, "b");
  f.app.RegisterDocEventHandler(&a);
  f.app.RegisterDocEventHandler(&b);
  f.app.FireDocumentOpened(kDoc);
  // b moved into a's place during the walk and missed this one event.
  EXPECT_EQ(Trace(), (Tags{"a"}));
  f.app.FireDocumentOpened(kDoc);
  EXPECT_EQ(Trace(), (Tags{"a", "b"}));
  f.app.FireDocumentOpened(kDoc);
  EXPECT_EQ(Trace().size(), 2u);
}

TEST(AppDispatch, AnnotationAndTextLinkForwardsByTheWebLinkMarker) {
  AppFixture f;
  f.app.RegisterBuiltinTools();
  CReader_InputHandler* both = f.app.FindInputHandler("Annotation&TextLink");
  ASSERT_NE(both, nullptr);
  Reader_WebLinkRecord link;
  int annot_storage[4] = {};
  POINT p{1, 1};
  // Without "Annotation": its calls answer 0 and its hit test finds nothing.
  EXPECT_EQ(both->OnLButtonDown(nullptr, annot_storage, 0, &p), 0);
  EXPECT_EQ(both->HitTest(nullptr, 1, 1), nullptr);

  app_test::RecordingInputHandler annot("Annotation", annot_storage, 1);
  app_test::RecordingInputHandler text("TextLink", &link, 1);
  f.app.RegisterInputHandler(&annot);
  f.app.RegisterInputHandler(&text);  // newer than the built-in "TextLink"
  Trace().clear();
  EXPECT_EQ(both->HitTest(nullptr, 1, 1), annot_storage);
  EXPECT_EQ(both->OnLButtonDown(nullptr, &link, 0, &p), 1);  // a link: "TextLink"
  EXPECT_EQ(both->OnMouseMove(nullptr, annot_storage, 0, &p), 1);
  both->OnMouseLeave(nullptr, &link);
  EXPECT_EQ(Trace(),
            (Tags{"Annotation:hit", "TextLink:ldown", "Annotation:move", "TextLink:leave"}));

  EXPECT_TRUE(Reader_IsWebLinkObject(&link));
  EXPECT_FALSE(Reader_IsWebLinkObject(&annot));  // an object with a table pointer
  EXPECT_FALSE(Reader_IsWebLinkObject(nullptr));
  f.app.ReleaseModulesAndPlugins();
}

}  // namespace

}  // namespace app_dispatch_test
