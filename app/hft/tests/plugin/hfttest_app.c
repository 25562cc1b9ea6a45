/* The application category: the bookstore plug-in's start and book road,
 * an application listener of an older plug-in, the plug-in's settings
 * section, a security handler, an undo step and the entries a plug-in
 * reads directly. Callbacks that run after a check returned write their
 * lines to a trace file (the check's argument) or to standard output. */
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "hfttest.h"

/* A trace file the later callbacks append to, one line each. */
static char g_trace[1024];

static void Trace(const char* format, const char* text) {
  if (!g_trace[0]) return;
  FILE* file = fopen(g_trace, "a");
  if (!file) return;
  fprintf(file, format, text ? text : "");
  fputc('\n', file);
  fclose(file);
}

static void SetTrace(const char* path) {
  g_trace[0] = 0;
  if (path && strlen(path) < sizeof g_trace) strcpy(g_trace, path);
}

static size_t WideLength(const char16_t* text) {
  size_t n = 0;
  while (text && text[n]) ++n;
  return n;
}

/* ASCII of a UTF-16 text, '?' for the rest. */
static void Narrow(const char16_t* text, char* out, size_t capacity) {
  size_t n = 0;
  for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n] < 128 ? (char)text[n] : '?';
  out[n] = 0;
}

/* --- appevents: a record of size and client data plus four callbacks. --- */

static int g_listener_data;

static void OnLanguage(void* user) {
  Trace("language %s", user == &g_listener_data ? "user" : "other");
}
static void OnActivate(void* user, intptr_t value) {
  Trace(value ? "activate %s" : "deactivate %s", user == &g_listener_data ? "user" : "other");
}
static void OnShutdown(void* user) {
  Trace("shutdown %s", user == &g_listener_data ? "user" : "other");
}
static void OnAddOn(void* user, const char* name) {
  (void)user;
  Trace("addon %s", name);
}
/* Beyond the record's size: never to be called. */
static void Late(void* user) {
  (void)user;
  Trace("late %s", "call");
}
static void LateTool(void* user, void* previous, void* current) {
  (void)user, (void)previous, (void)current;
  Trace("late %s", "tool");
}
static void LateView(intptr_t mode) {
  (void)mode;
  Trace("late %s", "view");
}

static int AppEvents(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  SetTrace(argument);
  EXPECT(g_trace[0] != 0);
  static Reader_PluginAppEventRecord record;
  record.user_data = &g_listener_data;
  record.on_ui_language_changed = OnLanguage;
  record.on_activate_app = OnActivate;
  record.on_app_shutdown = OnShutdown;
  record.on_add_on_missing = OnAddOn;
  record.on_current_tool_changed = LateTool;
  record.on_before_show_main_window = Late;
  record.on_enter_full_screen = Late;
  record.on_exit_full_screen = Late;
  record.on_reset_toolbars = Late;
  record.on_startup_done = Late;
  record.on_view_mode_changed = LateView;
  record.size = (uint32_t)offsetof(Reader_PluginAppEventRecord, on_current_tool_changed);
  EXPECT(E(App, RegisterAppEventHandler)(&record) == 1);
  /* The host keeps its own copy: ours may change at once. */
  record.on_app_shutdown = Late;
  return HFTTest_End(r, "appevents");
}

/* --- settings: every kind of value in the section plugins\HFTTest. --- */

static int Settings(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  const char16_t* section = u"HFTTest";
  EXPECT(E(App, GetSettingInt)(section, u"Missing") == 0);
  EXPECT(E(App, GetSettingCount)(u"HFTTestNone") == 0);
  EXPECT(E(App, WriteSettingInt)(section, u"Count", 7));
  const uint8_t blob[5] = {1, 2, 0, 254, 255};
  EXPECT(E(App, WriteSettingBinary)(section, u"Blob", blob, sizeof blob));
  EXPECT(E(App, WriteSettingString)(section, u"Name", u"Pag\u00f6ry"));
  EXPECT(E(App, WriteSettingString)(section, u"Temp", u"gone"));
  EXPECT(E(App, GetSettingInt)(section, u"Count") == 7);
  uint8_t* data = NULL;
  uint32_t length = 0;
  EXPECT(E(App, GetSettingBinary)(section, u"Blob", &data, &length));
  EXPECT(length == sizeof blob && data && memcmp(data, blob, sizeof blob) == 0);
  /* The next read replaces the host's block. */
  EXPECT(E(App, GetSettingBinary)(section, u"Blob", &data, &length));
  EXPECT(length == sizeof blob && data && memcmp(data, blob, sizeof blob) == 0);
  HFT_WideString value = E(WideString, NewFromText)(u"unchanged", -1);
  EXPECT(E(App, GetSettingString)(section, u"Name", &value));
  EXPECT(HFTTest_WideIs(value, u"Pag\u00f6ry"));
  EXPECT(!E(App, GetSettingString)(section, u"Missing", &value));
  EXPECT(HFTTest_WideIs(value, u"Pag\u00f6ry"));
  E(App, DeleteSetting)(section, u"Temp");
  EXPECT(E(App, GetSettingCount)(section) == 3);
  for (int32_t i = 0; i < E(App, GetSettingCount)(section); ++i) {
    if (E(App, GetSettingName)(section, i, &value)) {
      HFTTest_Say(r, "setting ");
      HFTTest_SayWide(r, value);
      HFTTest_Say(r, "\n");
    }
  }
  E(App, DeleteSettingSection)(u"HFTTestNone");
  E(App, GetSettingsLocation)(&value);
  HFTTest_Say(r, "location ");
  HFTTest_SayWide(r, value);
  HFTTest_Say(r, "\n");
  E(WideString, Release)(value);
  return HFTTest_End(r, "settings");
}

/* --- security: a handler for Filter /X answering a known RC4 key. --- */

static int g_handler_data;

static void* HandlerOpen(void* user, const char* password, HFT_PDFDictionary dict,
                         HFT_PDFDocument doc) {
  (void)password, (void)dict, (void)doc;
  return user;
}
static KL_BOOL HandlerParams(void* user, void* context, int32_t* cipher, const uint8_t** key,
                             int32_t* length) {
  static const uint8_t kKey[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
  (void)user, (void)context;
  if (*length != 5) return 0;
  *cipher = 1;
  *key = kKey;
  return 1;
}
static void* HandlerCipher(void* user, void* context, int32_t* kind) {
  (void)user, (void)context, (void)kind;
  return NULL;
}

/* The text of the document's first page, as ASCII. */
static int PageText(const char* path, char* out, int capacity) {
  HFT_PDFDocument doc = HFTTest_OpenDocument(path);
  if (!doc) return 0;
  HFT_PDFPage page = E(PDFPage, New)();
  E(PDFPage, Load)(page, doc, E(PDFDocument, GetPage)(doc, 0), 1);
  E(PDFPage, ParseContent)(page, NULL);
  HFT_TextPage chars = E(TextPage, New)(page, 0);
  int n = 0;
  if (E(TextPage, Parse)(chars)) {
    for (int32_t c = 0; c < E(TextPage, CountChars)(chars) && n + 1 < capacity; ++c) {
      HFT_TextCharInfo info;
      E(TextPage, GetCharInfo)(chars, c, &info);
      if (info.kind != 1 && info.unicode) out[n++] = info.unicode < 128 ? (char)info.unicode : '?';
    }
  }
  out[n] = 0;
  E(TextPage, Destroy)(chars);
  E(PDFPage, Destroy)(page);
  E(PDFDocument, Close)(doc);
  return 1;
}

static int Security(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  static HFT_SecurityHandlerRecord record;
  memset(&record, 0, sizeof record);
  record.size = (int32_t)sizeof record;
  record.clientData = &g_handler_data;
  record.Open = HandlerOpen;
  record.GetCipherParams = HandlerParams;
  record.GetCipher = HandlerCipher;
  char words[512];
  EXPECT(argument && !PageText(argument, words, sizeof words));
  E(App, RegisterSecurityHandler)("X", &record);
  EXPECT(PageText(argument, words, sizeof words));
  HFTTest_Say(r, "text %s\n", words);
  E(App, UnregisterSecurityHandler)("X");
  EXPECT(!PageText(argument, words, sizeof words));
  return HFTTest_End(r, "security");
}

/* --- undo: a step of the active document. --- */

static void StepUndo(void* user) {
  printf("undo step %s\n", user == &g_handler_data ? "user" : "other");
  fflush(stdout);
}
static void StepRedo(void* user) {
  printf("redo step %s\n", user == &g_handler_data ? "user" : "other");
  fflush(stdout);
}

static int Undo(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_ReaderDocument doc = E(App, GetActiveDocument)();
  EXPECT(doc != NULL);
  Reader_PluginUndoRecord record = {sizeof record, &g_handler_data, StepUndo, StepRedo};
  if (doc) E(App, AddUndoStep)(u"HFT step", doc, 0, &record);
  return HFTTest_End(r, "undo");
}

/* --- bookstore: the start sequence and the book road. --- */

static int g_view_data;
static int g_filter_data;

/* The head of the Windows message a filter receives. */
typedef struct MSG_Layout {
  void* hwnd;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
} MSG_Layout;

static int32_t ViewClose(void* user, void* window) {
  (void)window;
  Trace("view close %s", user == &g_view_data ? "user" : "other");
  return 1;
}

static int32_t Filter(void* user, void* message) {
  const MSG_Layout* msg = (const MSG_Layout*)message;
  if (user != &g_filter_data || !msg) return 0;
  char line[32];
  if (msg->message == 0x0102 /* WM_CHAR */) {
    snprintf(line, sizeof line, "%c", (char)msg->wParam);
    Trace("key %s", line);
  }
  return 0;
}

/* "Book: " and the file name for a PDF path; the reading progress 0. */
static double TitleLookup(const char16_t* path, char16_t* buffer, intptr_t capacity) {
  if (!buffer) return 0.0;
  const size_t length = WideLength(path);
  if (length < 4 || path[length - 4] != u'.') return 0.0;
  const char16_t* name = path;
  for (size_t i = 0; i < length; ++i)
    if (path[i] == u'/' || path[i] == u'\\') name = path + i + 1;
  char narrow[260], title[300];
  Narrow(name, narrow, sizeof narrow);
  snprintf(title, sizeof title, "Book: %s", narrow);
  HFTTest_Widen(title, buffer, (size_t)capacity);
  return 0.0;
}

static int Bookstore(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  char book[1024], trace[1024];
  if (!HFTTest_SplitTwo(argument, book, trace, sizeof book)) {
    EXPECT(argument != NULL);
    return HFTTest_End(r, "bookstore");
  }
  SetTrace(trace);
  /* Localisation (21/0, 21/3, 21/2, 21/6) comes with its own category;
   * the run goes on with the built-in title where it is missing. */
  void* localization = g_hft_server->GetEntry(21, 0, g_hft_data);
  HFTTest_Say(r, "localization %s\n", localization ? "present" : "missing");
  EXPECT(E(App, SetTitleLookup)(TitleLookup) == 1);
  HFT_WideString title = E(WideString, NewFromText)(u"Bookshelf", -1);
  static Reader_PluginViewRecord view = {sizeof view, &g_view_data, ViewClose};
  void* shelf = E(App, OpenPluginView)(title, 1, &view);
  EXPECT(shelf != NULL);
  E(WideString, Release)(title);
  EXPECT(E(App, SetPluginMainWnd)(shelf) == 1);
  static Reader_PluginMessageFilterRecord filter = {sizeof filter, &g_filter_data, Filter};
  EXPECT(E(App, AddMessageFilter)(&filter) == 1);

  /* The book road: an open document of that path is activated, else the
   * book is opened (26/0 and 26/27 come with the documents' category; the
   * road stops at the count while they are missing). */
  char16_t wide[1024];
  HFTTest_Widen(book, wide, sizeof wide / sizeof wide[0]);
  const int32_t count = E(App, GetDocumentCount)();
  HFTTest_Say(r, "documents %d\n", count);
  typedef void (*PathProc)(HFT_ReaderDocument document, HFT_WideString * out);
  typedef HFT_ReaderDocument (*OpenProc)(const char16_t* path, const char* password);
  PathProc path_of = (PathProc)g_hft_server->GetEntry(26, 27, g_hft_data);
  OpenProc open = (OpenProc)g_hft_server->GetEntry(26, 0, g_hft_data);
  HFT_WideString path = E(WideString, New)();
  int found = 0;
  for (int32_t i = 0; i < count && !found; ++i) {
    HFT_ReaderDocument doc = E(App, GetDocument)(i);
    EXPECT(doc != NULL);
    if (!doc || !path_of) continue;
    path_of(doc, &path);
    const char16_t* units = E(WideString, GetBuffer)(path);
    char narrow[1024];
    Narrow(units, narrow, sizeof narrow);
    if (strcasecmp(narrow, book) == 0) found = E(App, ActivateDocument)(doc) || 1;
  }
  E(WideString, Release)(path);
  HFTTest_Say(r, "open entry %s\n", open ? "present" : "missing");
  if (!found && open) EXPECT(open(wide, NULL) != NULL);
  return HFTTest_End(r, "bookstore");
}

/* --- entries: what the host answers directly. --- */

static int Entries(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_ByteString name = E(ByteString, New)();
  E(App, GetName)(&name);
  EXPECT(E(ByteString, GetLength)(name) > 0);
  E(App, GetName)(NULL);
  E(ByteString, Release)(name);
  HFT_WideString wide = E(WideString, New)();
  E(App, GetVersion)(&wide);
  EXPECT(E(WideString, GetLength)(wide) > 0);
  EXPECT(E(App, GetTitle)(NULL) == 0);
  EXPECT(E(App, GetUserDataFolder)(&wide) == 1);
  HFTTest_Say(r, "folder ");
  HFTTest_SayWide(r, wide);
  HFTTest_Say(r, "\n");
  EXPECT(E(App, CanClose)() == 1);

  /* Tools: both names of Hand in any case, the long names of the table. */
  HFT_Tool hand = E(App, FindTool)("Hand");
  EXPECT(hand != NULL);
  EXPECT(E(App, FindTool)("hand tool") == hand);
  EXPECT(E(App, FindTool)("HAND") == hand);
  EXPECT(E(App, FindTool)("No Such Tool") == NULL);
  EXPECT(E(App, GetTool)(-1) == NULL);
  EXPECT(E(App, GetTool)(E(App, GetToolCount)()) == NULL);
  EXPECT(E(App, SetCurrentTool)(hand, NULL) == 1);
  EXPECT(E(App, GetCurrentTool)() == hand);

  /* The menu bar: a second show changes nothing. */
  EXPECT(E(App, GetMenuBar)() != NULL);
  E(App, ShowMenuBar)(1);
  EXPECT(E(App, ShowMenuBar)(1) == 0);
  EXPECT(E(App, ShowMenuBar)(0) == 1);
  EXPECT(E(App, ShowMenuBar)(0) == 0);
  EXPECT(E(App, ShowMenuBar)(1) == 1);

  /* Switches: a missing one counts -1 and answers the fallback. */
  EXPECT(E(App, GetSwitchValueCount)(u"NoSuchSwitch") == -1);
  EXPECT(!E(App, HasSwitch)(u"NoSuchSwitch"));
  E(App, GetSwitchValueOr)(u"NoSuchSwitch", 0, u"fallback", &wide);
  EXPECT(HFTTest_WideIs(wide, u"fallback"));
  EXPECT(!E(App, IsEmbedded)());

  /* Windows that are no tab sheet, dialogs and pages. */
  void* main = E(App, GetMainFrameWnd)();
  EXPECT(main != NULL);
  EXPECT(E(App, IsMainFrameEnabled)() == 1);
  EXPECT(E(App, GetTabSheetPageCount)(main) == 0);
  EXPECT(E(App, AddTabSheetPage)(main, main, u"Page") == 0);
  EXPECT(E(App, AddPreferencesPage)(main, main, u"Page") == 0);
  EXPECT(E(App, ShowTaskPanePage)("NoSuchPage", 0) == 0);

  /* Books, covers and the service query. */
  EXPECT(E(App, RenderBookCover)(u"book.doc", u"cover.png") == 0);
  EXPECT(E(App, RenderBookCover)(u"", u"cover.png") == 0);
  EXPECT(E(App, RenderBookCover)(u"book.EPUB", u"cover.png") == 0);
  EXPECT(E(App, IsEbookOpen)(u"book.epub") == 0);
  EXPECT(E(App, IsEbookOpen)(u"book.pdf") == 0);
  E(App, BuildServiceQuery)(&wide, u"getBookFile", u"json");
  /* The program's bookstore client adds the common request parameters. */
  EXPECT(HFTTest_WideStartsWith(wide, u"action=getBookFile&returnType=json&deviceType="));
  HFT_WideString user = E(WideString, NewFromText)(u"x", -1);
  EXPECT(E(App, GetAccount)(&user, &wide) == 0);
  EXPECT(E(WideString, GetLength)(user) == 0 && E(WideString, GetLength)(wide) == 0);
  HFT_ByteString proxy = E(ByteString, New)();
  EXPECT(E(App, GetProxySettings)(&proxy, NULL, NULL) == 0);
  E(ByteString, Release)(proxy);
  E(App, Log)(u"HFT log 100% literal %s %n");
  E(WideString, Release)(user);
  E(WideString, Release)(wide);

  /* Reserved indexes answer null. */
  const int reserved[] = {77, 81, 82, 85, 86};
  for (size_t i = 0; i < sizeof reserved / sizeof reserved[0]; ++i)
    EXPECT(g_hft_server->GetEntry(20, reserved[i], g_hft_data) == NULL);
  EXPECT(g_hft_server->GetEntry(20, 90, g_hft_data) != NULL);
  EXPECT(g_hft_server->GetEntry(20, 91, g_hft_data) == NULL);
  return HFTTest_End(r, "appentries");
}

/* --- sign: a 128-byte block through the installation's key. --- */

static int Sign(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  uint8_t input[128], output[132];
  for (int i = 0; i < 128; ++i) input[i] = (uint8_t)(i * 7 + 1);
  input[0] = 0; /* below any 1024-bit modulus */
  memset(output, 0xCC, sizeof output);
  E(App, SignData)(output, input);
  EXPECT(output[128] == 0xCC && output[131] == 0xCC);
  int untouched = 1;
  for (int i = 0; i < 128; ++i) untouched = untouched && output[i] == 0xCC;
  if (untouched) {
    HFTTest_Say(r, "signature none\n");
  } else {
    HFTTest_Say(r, "signature ");
    for (int i = 0; i < 128; ++i) HFTTest_Say(r, "%02x", output[i]);
    HFTTest_Say(r, "\n");
  }
  return HFTTest_End(r, "sign");
}

int HFTTest_Sign(const char* a, char* t, int c) { return Sign(a, t, c); }
int HFTTest_AppEvents(const char* a, char* t, int c) { return AppEvents(a, t, c); }
int HFTTest_Settings(const char* a, char* t, int c) { return Settings(a, t, c); }
int HFTTest_Security(const char* a, char* t, int c) { return Security(a, t, c); }
int HFTTest_Undo(const char* a, char* t, int c) { return Undo(a, t, c); }
int HFTTest_Bookstore(const char* a, char* t, int c) { return Bookstore(a, t, c); }
int HFTTest_AppEntries(const char* a, char* t, int c) { return Entries(a, t, c); }
