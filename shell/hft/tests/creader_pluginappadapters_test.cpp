// The application event, undo step and task-pane page adapters: records cut
// at each field, a short record at the very end of readable memory, the
// shutdown event as a listener's last, and ownership handed on by Release.
#include "shell/hft/creader_pluginappadapters.h"
#include "app/hft/tests/hft_guardpage.h"
#include "app/objects/application/reader_servicequery.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace creader_pluginappadapters_test {

std::vector<std::string>* g_trace = nullptr;
void* g_user = nullptr;

void Note(void* user, const std::string& what) {
  g_trace->push_back(user == g_user ? what : what + " (wrong user)");
}
void Language(void* user) { Note(user, "language"); }
void Activate(void* user, intptr_t value) { Note(user, "activate " + std::to_string(value)); }
void Shutdown(void* user) { Note(user, "shutdown"); }
void AddOn(void* user, const char* name) { Note(user, std::string("add-on ") + name); }
void Tool(void* user, void* previous, void* current) {
  Note(user, std::string("tool ") + (previous ? "p" : "-") + (current ? "c" : "-"));
}
void BeforeShow(void* user) { Note(user, "before show"); }
void EnterFull(void* user) { Note(user, "enter full"); }
void ExitFull(void* user) { Note(user, "exit full"); }
void ResetBars(void* user) { Note(user, "reset bars"); }
void Started(void* user) { Note(user, "started"); }
void Opening(void* user, const uint16_t* path) {
  Note(user, std::string("opening ") + (path && path[0] == 'a' ? "a" : "?"));
}
void ViewMode(intptr_t value) { g_trace->push_back("view mode " + std::to_string(value)); }

Reader_PluginAppEventRecord FullEventRecord(void* user) {
  return {sizeof(Reader_PluginAppEventRecord),
          user,
          Language,
          Activate,
          Shutdown,
          AddOn,
          Tool,
          BeforeShow,
          EnterFull,
          ExitFull,
          ResetBars,
          Started,
          Opening,
          ViewMode};
}

// Raises every event in operation order; shutdown last, which deletes it.
void RaiseAll(CReader_AppEventHandler* handler) {
  int tool = 0;
  handler->OnActivateApp(1);
  handler->OnUILanguageChanged();
  handler->OnCurrentToolChanged(nullptr, reinterpret_cast<CReader_Tool*>(&tool));
  handler->OnBeforeShowMainWindow();
  handler->OnRecentFilesChanged(u"x");  // not passed on
  handler->OnEnterFullScreen();
  handler->OnExitFullScreen();
  handler->OnResetToolbars();
  handler->OnStartupDone();
  handler->OnAddOnMissing(CKL_ByteString("Forms"));
  handler->OnInPlaceActivated();
  handler->OnEnterReadMode();
  handler->OnExitReadMode();
  handler->OnMainWindowShown();
  handler->OnOpeningFile(u"a.pdf");
  handler->OnViewModeChanged(2);
  EXPECT_EQ(handler->QueryReopenFile(nullptr), 0);
  EXPECT_EQ(handler->QuerySessionEntry(nullptr, nullptr), 0);
  handler->OnAppShutdown();
}

TEST(PluginAppEventHandler, EachCutOfTheRecordPassesTheEventsItHolds) {
  const std::vector<std::string> all = {"activate 1",   "language",  "tool -c",     "before show",
                                        "enter full",   "exit full", "reset bars",  "started",
                                        "add-on Forms", "opening a", "view mode 2", "shutdown"};
  struct Cut {
    size_t size;
    std::vector<std::string> expected;
  };
  using R = Reader_PluginAppEventRecord;
  const Cut cuts[] = {
      {0, {}},
      {offsetof(R, on_ui_language_changed), {}},
      {offsetof(R, on_activate_app), {"language"}},
      // size, user, and the first four callbacks only.
      {offsetof(R, on_current_tool_changed),
       {"activate 1", "language", "add-on Forms", "shutdown"}},
      {offsetof(R, on_view_mode_changed),
       {"activate 1", "language", "tool -c", "before show", "enter full", "exit full", "reset bars",
        "started", "add-on Forms", "opening a", "shutdown"}},
      {offsetof(R, on_view_mode_changed) + 4,  // ends inside the last field
       {"activate 1", "language", "tool -c", "before show", "enter full", "exit full", "reset bars",
        "started", "add-on Forms", "opening a", "shutdown"}},
      {sizeof(R), all},
      {sizeof(R) + 100, all},
  };
  int user = 0;
  g_user = &user;
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.size);
    std::vector<std::string> trace;
    g_trace = &trace;
    // A record laid out to its full size; the adapter reads only the
    // size it claims.
    R record = FullEventRecord(&user);
    record.size = static_cast<uint32_t>(cut.size);
    auto* handler = new CReader_PluginAppEventHandler(&record);
    record.on_activate_app = nullptr;  // the adapter has its own copy
    RaiseAll(handler);
    EXPECT_EQ(trace, cut.expected);
  }
  g_trace = nullptr;
}

// A record of size 8 as the last bytes before an unreadable page.
TEST(PluginAppAdapters, ShortRecordsAtTheEndOfAPageAreCopiedWithoutAFault) {
  const hft_test::GuardedRecord guarded;
  ASSERT_NE(guarded.As<char>(), nullptr);
  std::vector<std::string> trace;
  g_trace = &trace;
  auto* handler = new CReader_PluginAppEventHandler(guarded.As<Reader_PluginAppEventRecord>());
  EXPECT_EQ(handler->GetRecord().user_data, nullptr);
  RaiseAll(handler);
  EXPECT_TRUE(trace.empty());

  CReader_UndoItem* step =
      new CReader_PluginUndoItem(u"Step", guarded.As<Reader_PluginUndoRecord>());
  step->Undo();
  step->Redo();
  step->Release();
  CReader_TaskPageProvider* page_adapter =
      new CReader_PluginTaskPage(guarded.As<Reader_PluginTaskPaneRecord>());
  EXPECT_TRUE(page_adapter->GetName().IsEmpty());
  EXPECT_EQ(page_adapter->CreatePageWindow(nullptr), nullptr);
  page_adapter->Release();
  g_trace = nullptr;
}

struct UndoPlugin {
  int undos = 0, redos = 0;
  static void Undo(void* self) { ++static_cast<UndoPlugin*>(self)->undos; }
  static void Redo(void* self) { ++static_cast<UndoPlugin*>(self)->redos; }
};

TEST(PluginUndoItem, UndoRedoAndTheCaptionCopiedWhenMade) {
  UndoPlugin plugin;
  Reader_PluginUndoRecord record = {sizeof(record), &plugin, UndoPlugin::Undo, UndoPlugin::Redo};
  CKL_WideString caption(u"Stamp");
  CReader_UndoItem* step = new CReader_PluginUndoItem(caption, &record);
  caption = u"changed";
  step->Undo();
  step->Redo();
  step->Undo();
  EXPECT_EQ(plugin.undos, 2);
  EXPECT_EQ(plugin.redos, 1);
  EXPECT_TRUE(step->GetCaption() == CKL_WideString(u"Stamp"));
  step->Release();  // the plug-in is not told
  EXPECT_EQ(plugin.undos + plugin.redos, 3);

  // Without a redo callback Redo does nothing.
  record.size = offsetof(Reader_PluginUndoRecord, redo);
  step = new CReader_PluginUndoItem(u"", &record);
  step->Redo();
  EXPECT_EQ(plugin.redos, 1);
  step->Release();
}

struct PagePlugin {
  int released = 0;
  void* parent_seen = nullptr;
  void* pane_seen = nullptr;
  static PagePlugin& Of(void* self) { return *static_cast<PagePlugin*>(self); }
  static const char* Name(void*) { return "HFTTestPage"; }
  static const uint16_t* Caption(void*) { return reinterpret_cast<const uint16_t*>(u"Caption"); }
  static const uint16_t* Title(void*) { return reinterpret_cast<const uint16_t*>(u"Title"); }
  static const uint16_t* Tooltip(void*) { return nullptr; }
  static void* Create(void* self, void* parent) {
    Of(self).parent_seen = parent;
    return self;
  }
  static int32_t Query1(void*) { return 11; }
  static intptr_t Notify(void* self, void* pane) {
    Of(self).pane_seen = pane;
    return 1;
  }
  static void Release(void* self) { ++Of(self).released; }
};

TEST(PluginTaskPage, TextsWindowNotificationAndRelease) {
  PagePlugin plugin;
  const Reader_PluginTaskPaneRecord record = {sizeof(record),
                                              &plugin,
                                              PagePlugin::Name,
                                              PagePlugin::Caption,
                                              PagePlugin::Title,
                                              PagePlugin::Tooltip,
                                              PagePlugin::Create,
                                              PagePlugin::Query1,
                                              nullptr,
                                              PagePlugin::Notify,
                                              PagePlugin::Release};
  auto* page = new CReader_PluginTaskPage(&record);
  EXPECT_TRUE(page->GetName() == CKL_ByteString("HFTTestPage"));
  EXPECT_TRUE(page->GetCaption() == CKL_WideString(u"Caption"));
  EXPECT_TRUE(page->GetTitle() == CKL_WideString(u"Title"));
  EXPECT_TRUE(page->GetTooltip().IsEmpty());
  int parent = 0, pane = 0;
  EXPECT_EQ(page->CreatePageWindow(reinterpret_cast<HWND>(&parent)),
            reinterpret_cast<HWND>(&plugin));
  EXPECT_EQ(plugin.parent_seen, &parent);
  page->OnPageActivating(reinterpret_cast<HWND>(&pane));
  EXPECT_EQ(plugin.pane_seen, &pane);
  EXPECT_EQ(page->Query1(), 11);
  EXPECT_EQ(page->Query2(), 0);
  static_cast<CReader_TaskPageProvider*>(page)->Release();
  EXPECT_EQ(plugin.released, 1);
}

std::vector<std::string> g_menu_trace;
void MenuMeasure(int32_t id, int32_t* width, int32_t* height) {
  g_menu_trace.push_back("measure " + std::to_string(id) + " " + std::to_string(*width) +
                         std::to_string(*height));
  *width = 120;
  *height = 18;
}
int32_t MenuDraw(int32_t id, void* dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  g_menu_trace.push_back("draw " + std::to_string(id) + (dc ? " dc " : " - ") +
                         std::to_string(left) + "," + std::to_string(top) + "," +
                         std::to_string(right) + "," + std::to_string(bottom));
  return 1;
}
void MenuNotify(int32_t id) { g_menu_trace.push_back("notify " + std::to_string(id)); }

TEST(PluginMenuDrawHandler, MeasureDrawAndNotifyWithTheCommandFirst) {
  g_menu_trace.clear();
  const Reader_PluginMenuDrawRecord record = {sizeof(record), MenuMeasure, MenuDraw, MenuNotify};
  CReader_PluginMenuDrawHandler handler(&record);
  int32_t width = -1, height = -1;
  handler.Measure(7, &width, &height);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 18);
  int dc = 0;
  const RECT rect = {1, 2, 30, 40};
  handler.Draw(reinterpret_cast<HDC>(&dc), rect, 7, 1);
  handler.Notify(7);
  EXPECT_EQ(g_menu_trace,
            (std::vector<std::string>{"measure 7 00", "draw 7 dc 1,2,30,40", "notify 7"}));

  // A record that stops after measure: drawing and notices do nothing.
  Reader_PluginMenuDrawRecord shorter = record;
  shorter.size = offsetof(Reader_PluginMenuDrawRecord, draw);
  g_menu_trace.clear();
  CReader_PluginMenuDrawHandler partial(&shorter);
  partial.Draw(nullptr, rect, 8, 0);
  partial.Notify(8);
  partial.Measure(8, &width, &height);
  EXPECT_EQ(g_menu_trace, (std::vector<std::string>{"measure 8 00"}));
  shorter.size = 0;
  CReader_PluginMenuDrawHandler empty(&shorter);
  empty.Measure(9, &width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

CKL_WideString FakeQuery(const CKL_WideString& action, const CKL_WideString& return_type,
                         const CKL_WideString& user_name) {
  return u"built " + action + u" " + return_type + u" " + user_name;
}

TEST(ReaderServiceQuery, TheInstalledBuilderElseActionAndReturnType) {
  EXPECT_TRUE(Reader_BuildServiceQuery(u"getBookFile", u"json", u"") ==
              CKL_WideString(u"action=getBookFile&returnType=json"));
  EXPECT_TRUE(Reader_BuildServiceQuery(u"getBuyBookList", u"json", u"ann") ==
              CKL_WideString(u"action=getBuyBookList&returnType=json"));
  Reader_SetServiceQuerySource(FakeQuery);
  EXPECT_TRUE(Reader_BuildServiceQuery(u"getBuyBookList", u"json", u"ann") ==
              CKL_WideString(u"built getBuyBookList json ann"));
  Reader_SetServiceQuerySource(nullptr);
}

}  // namespace creader_pluginappadapters_test
