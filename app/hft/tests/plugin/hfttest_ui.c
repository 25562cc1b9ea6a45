/* The reader's interface as a plug-in extends it: its own tool, a toolbar
 * with a button, a menu with an item and a sub-menu, a progress window and
 * a message bar. What stays in the program after a check (the tool, bar,
 * menu, progress window) is found by the probe's later commands; callbacks
 * that run later write their lines to the trace file the check was given. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hfttest.h"

/* The host's 32-bit ARGB bitmap format. */
#define HFTTEST_ARGB 0x220

static char g_ui_trace[1024];
static int g_ui_data;
static int32_t g_ui_enabled = 1;

extern void* g_hft_module; /* hfttest_pack.cpp */

static void UiTrace(const char* line) {
  if (!g_ui_trace[0]) return;
  FILE* file = fopen(g_ui_trace, "a");
  if (!file) return;
  fprintf(file, "%s\n", line);
  fclose(file);
}

/* The first line of the argument names the trace file. */
static void UiSetTrace(const char* argument) {
  g_ui_trace[0] = 0;
  const size_t length = argument ? strcspn(argument, "\n") : 0;
  if (length < sizeof g_ui_trace) {
    memcpy(g_ui_trace, argument ? argument : "", length);
    g_ui_trace[length] = 0;
  }
}

/* --- tools: "Probe", registered and made current. --- */

static int32_t ProbeDown(void* user, void* page_view, uint32_t flags, int32_t x, int32_t y) {
  (void)page_view, (void)flags, (void)x, (void)y;
  UiTrace(user == &g_ui_data ? "probe down user" : "probe down other");
  return 1;
}

static int Tools(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  UiSetTrace(argument);
  static Reader_PluginToolRecord record;
  memset(&record, 0, sizeof record);
  record.size = sizeof record;
  record.user_data = &g_ui_data;
  record.l_button_down = ProbeDown;
  EXPECT(E(Tool, New)("hand", &record) == NULL); /* the Hand tool's, any case */
  HFT_Tool tool = E(Tool, New)("Probe", &record);
  EXPECT(tool != NULL);
  EXPECT(E(App, FindTool)("Probe") == NULL); /* not registered yet */
  EXPECT(E(App, RegisterTool)(tool) == 1);
  EXPECT(E(App, SetCurrentTool)(tool, NULL) == 1);
  HFT_ByteString name = E(ByteString, New)();
  E(Tool, GetName)(E(App, GetCurrentTool)(), &name);
  EXPECT(HFTTest_BytesAre(name, "Probe", 5));
  E(ByteString, Release)(name);
  return HFTTest_End(r, "tools");
}

/* --- toolbar: "HFTTest" with one 24 x 24 button, an opaque red square;
 * "TRACE disabled" leaves the enable callback answering 0. --- */

static HFT_Toolbar g_toolbar;
static HFT_Bitmap g_toolbar_image; /* the button's image record: kept while the button lives */

static int32_t ButtonEnabled(void* data) { return data == &g_ui_data ? g_ui_enabled : 0; }
static void ButtonExecute(void* data) {
  UiTrace(data == &g_ui_data ? "button executed user" : "button executed other");
}

static int Toolbar(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  UiSetTrace(argument);
  HFT_Bitmap image = E(Bitmap, New)();
  g_toolbar_image = image;
  EXPECT(E(Bitmap, Create)(image, 24, 24, HFTTEST_ARGB, NULL, 0) == 1);
  E(Bitmap, Clear)(image, 0xFFFF0000u);
  HFT_Bitmap small = E(Bitmap, New)();
  EXPECT(E(Bitmap, Create)(small, 16, 16, HFTTEST_ARGB, NULL, 0) == 1);
  HFT_ToolButton button = E(ToolButton, New)("HFTTestButton", image);
  EXPECT(button != NULL);
  EXPECT(E(ToolButton, GetImage)(button) == image);
  EXPECT(E(ToolButton, SetImage)(button, small, NULL) == 0); /* not 24 x 24 */
  EXPECT(E(ToolButton, SetLabel)(button, u"Probe") == 1);
  EXPECT(E(ToolButton, SetTooltip)(button, u"HFT probe") == 1);
  EXPECT(E(ToolButton, SetClientData)(button, &g_ui_data) == 1);
  EXPECT(E(ToolButton, Execute)(button) == 0); /* no enable callback: nothing sent */
  EXPECT(E(ToolButton, SetEnableProc)(button, ButtonEnabled) == 1);
  EXPECT(E(ToolButton, SetExecuteProc)(button, ButtonExecute) == 1);

  HFT_Toolbar bar = E(Toolbar, New)("HFTTest", u"HFT Test");
  g_toolbar = bar;
  EXPECT(bar != NULL);
  EXPECT(E(Toolbar, New)("HFTTest", u"Again") == NULL);
  EXPECT(E(Toolbar, GetButton)(bar, -1) == NULL);
  EXPECT(E(Toolbar, AddButton)(bar, button) == 1);
  EXPECT(E(Toolbar, GetButtonCount)(bar) == 1);
  EXPECT(E(Toolbar, GetButton)(bar, 1) == NULL);
  EXPECT(E(Toolbar, FindButton)(bar, "HFTTestButton") == button);
  EXPECT(E(Toolbar, Show)(bar) == 1);
  EXPECT(E(Toolbar, GetBarWnd)(bar) != NULL);
  EXPECT(E(ToolButton, IsVisible)(button) == 1);
  EXPECT(E(App, FindToolbar)("HFTTest") == bar);
  /* Through the main frame's command route to the execute callback. */
  g_ui_enabled = 0;
  EXPECT(E(ToolButton, Execute)(button) == 0);
  g_ui_enabled = 1;
  E(ToolButton, Execute)(button);
  /* The update pass asks the enable callback from now on. */
  g_ui_enabled = argument && strstr(argument, "disabled") ? 0 : 1;
  E(Bitmap, Release)(small);
  return HFTTest_End(r, "toolbar");
}

/* --- menus: "HFTTest" appended with an item and a sub-menu. --- */

static int32_t ItemEnabled(void* data) { return data == &g_ui_data; }
static int32_t ItemExecute(void* data) {
  UiTrace(data == &g_ui_data ? "menu item executed user" : "menu item executed other");
  return 1;
}

static HFT_MenuItem NewItem(const char* name, const char16_t* title, KL_BOOL separator,
                            HFT_Menu sub_menu) {
  HFT_MenuItemRecord record;
  memset(&record, 0, sizeof record);
  record.size = sizeof record;
  record.name = name;
  record.title = title;
  record.value = 7;
  record.separator = separator;
  record.subMenu = sub_menu;
  return E(MenuItem, New)(&record);
}

static HFT_Menu g_menu, g_sub_menu;

static int Menus(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  UiSetTrace(argument);
  HFT_MenuBar bar = E(App, GetMenuBar)();
  EXPECT(bar != NULL);
  HFT_Menu menu = E(Menu, New)();
  HFT_Menu sub = E(Menu, New)();
  g_sub_menu = sub;
  HFT_MenuItem item = NewItem("HFTTestRun", u"&Run HFT", 1, NULL);
  EXPECT(E(MenuItem, IsSeparator)(item) == 1); /* the flag without a sub-menu */
  E(MenuItem, Destroy)(item);
  item = NewItem("HFTTestRun", u"&Run HFT", 0, NULL);
  HFT_MenuItem opens = NewItem("HFTTestMore", u"&More", 1, sub);
  HFT_MenuItem inner = NewItem("HFTTestInner", u"&Inner", 0, NULL);
  EXPECT(E(MenuItem, IsSeparator)(opens) == 0);
  EXPECT(E(MenuItem, GetSubMenu)(opens) == sub);
  EXPECT(E(MenuItem, GetValue)(item) == 7);
  EXPECT(E(MenuItem, IsLocked)(item) == 0);
  EXPECT(E(MenuItem, SetUserData)(item, &g_ui_data) == 1);
  EXPECT(E(MenuItem, SetComputeEnabledProc)(item, ItemEnabled) == 1);
  EXPECT(E(MenuItem, SetExecuteProc)(item, ItemExecute) == 1);
  EXPECT(E(Menu, InsertItem)(sub, inner, -1) == 1);
  EXPECT(E(Menu, InsertItem)(menu, item, 99) == 1);
  EXPECT(E(Menu, InsertItem)(menu, opens, -1) == 1);
  EXPECT(E(Menu, GetCount)(menu) == 2);
  EXPECT(E(MenuBar, InsertMenu)(bar, menu, u"HFTTest", "HFTTest", 1000) == 1);
  const int32_t count = E(MenuBar, GetCount)(bar);
  EXPECT(E(MenuBar, IndexOfMenu)(bar, menu) == count - 1);
  EXPECT(E(MenuBar, GetMenu)(bar, count - 1) == menu);
  EXPECT(E(MenuBar, FindMenu)(bar, "HFTTest") == menu);
  EXPECT(E(MenuBar, GetMenu)(bar, count) == NULL);
  /* The host's own menus are locked. */
  HFT_Menu first = E(MenuBar, GetMenu)(bar, 0);
  EXPECT(first == NULL || E(MenuBar, RemoveMenu)(bar, first) == 0);
  EXPECT(E(MenuItem, Execute)(item) == 1);
  g_menu = menu;
  HFTTest_Say(r, "menu HFTTest at %d of %d\n", (int)E(MenuBar, IndexOfMenu)(bar, menu), (int)count);
  return HFTTest_End(r, "menus");
}

/* --- popup: the menu of "menus" tracked as a popup; the chosen item. --- */

static int Popup(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  EXPECT(g_menu != NULL);
  HFT_MenuItem chosen = g_menu ? E(Menu, TrackPopup)(g_menu, 200, 200) : NULL;
  if (chosen) {
    HFT_ByteString name = E(ByteString, New)();
    E(MenuItem, GetName)(chosen, &name);
    HFTTest_Say(r, "popup %.*s\n", (int)E(ByteString, GetLength)(name),
                E(ByteString, GetText)(name));
    E(ByteString, Release)(name);
  } else {
    HFTTest_Say(r, "popup none\n");
  }
  return HFTTest_End(r, "popup");
}

/* --- msgbox: 30/3 with a check record; the answer and its state. --- */

static int MsgBox(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_MessageBoxCheck check = {u"Do not ask again", 0, 0};
  /* MB_YESNO */
  const int32_t answer =
      E(WindowUtility, MessageBox)(u"Keep the HFT probe?", 4, u"HFT probe", &check, NULL);
  HFTTest_Say(r, "msgbox %d state %d\n", (int)answer, (int)check.state);
  return HFTTest_End(r, "msgbox");
}

/* --- progress: 50 of 0-200, left open for the probe. --- */

static HFT_Progress g_progress;

static int Progress(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  g_progress = E(Progress, New)(NULL);
  EXPECT(g_progress != NULL);
  EXPECT(E(Progress, SetRange)(g_progress, 0, 200) == 1);
  EXPECT(E(Progress, SetPos)(g_progress, 50) == 50);
  EXPECT(E(Progress, GetPos)(g_progress) == 50);
  E(Progress, SetText)(g_progress, u"Working");
  EXPECT(E(App, IsMainFrameEnabled)() == 0);
  return HFTTest_End(r, "progress");
}

static int ProgressCheck(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  EXPECT(g_progress != NULL);
  E(Progress, PumpMessages)(g_progress);
  HFTTest_Say(r, "progress %s\n", E(Progress, IsCancelled)(g_progress) ? "cancelled" : "running");
  E(Progress, Destroy)(g_progress);
  g_progress = NULL;
  EXPECT(E(App, IsMainFrameEnabled)() == 1);
  return HFTTest_End(r, "progresscheck");
}

/* --- messagebar [TRACE]: icon kind 2, a text and a button in the active
 * document's frame (the main frame without a document). The commands that
 * frame receives in the plug-in command range go to the trace: a plug-in
 * hears its button there. --- */

/* hfttest_pack.cpp: the window calls. */
void* HFTTest_DocumentFrameOf(void* window);
int HFTTest_WatchCommands(void* frame, void (*heard)(unsigned id));
void HFTTest_UnwatchCommands(void);
intptr_t HFTTest_RunDialog(void* owner, void (*init)(void* window, void* data), void* data);

static HFT_MessageBar g_bar;

static void BarHeard(unsigned id) {
  if (id < 50001 || id > 50100) return;
  char line[64];
  snprintf(line, sizeof line, "bar command %u", id);
  UiTrace(line);
}

static int MessageBar(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  UiSetTrace(argument);
  HFT_ReaderDocument doc = E(App, GetActiveDocument)();
  HFT_DocView view = doc ? E(ReaderDocument, GetView)(doc, 0) : NULL;
  HFT_PageView page_view = view ? E(DocView, GetPageView)(view, 0) : NULL;
  void* frame = page_view ? HFTTest_DocumentFrameOf(E(PageView, GetWindow)(page_view)) : NULL;
  EXPECT(doc == NULL || frame != NULL);
  if (!frame) frame = E(App, GetMainFrameWnd)();
  g_bar = E(MessageBar, New)(0, frame, 2);
  EXPECT(g_bar != NULL);
  HFT_WideString label = E(WideString, NewFromText)(u"HFT message", -1);
  E(MessageBar, SetText)(g_bar, &label, 0);
  E(MessageBar, SetButton)(g_bar, &label, 1);
  E(MessageBar, SetButtonToolTip)(g_bar, &label);
  E(MessageBar, SetValue)(g_bar, 7);
  E(MessageBar, SetValue2)(g_bar, 9);
  EXPECT(E(MessageBar, Show)(g_bar, 1) == 1);
  EXPECT(E(MessageBar, IsVisible)(g_bar) == 1);
  E(WideString, Release)(label);
  EXPECT(HFTTest_WatchCommands(frame, BarHeard) == 1);
  return HFTTest_End(r, "messagebar");
}

static int MessageBarEnd(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFTTest_UnwatchCommands();
  EXPECT(g_bar != NULL);
  E(MessageBar, Destroy)(g_bar);
  E(MessageBar, Destroy)(g_bar); /* gone: nothing happens */
  EXPECT(E(MessageBar, IsVisible)(g_bar) == 0);
  g_bar = NULL;
  return HFTTest_End(r, "messagebarend");
}

/* --- dialog ID: the plug-in's own dialog, translated in its
 * WM_INITDIALOG through 21/5 with the language ID; the probe answers it. */

static void TranslateOnInit(void* window, void* data) {
  E(Localization, TranslateDialog)
  ((HFT_Localization)data, window, (const char16_t*)(uintptr_t)4711);
}

static int Dialog(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_Localization localization = E(Localization, New)(g_hft_module);
  EXPECT(localization != NULL);
  E(Localization, SetLanguage)(localization, argument ? (int32_t)atoi(argument) : 49011);
  const intptr_t answer =
      HFTTest_RunDialog(E(App, GetMainFrameWnd)(), TranslateOnInit, localization);
  HFTTest_Say(r, "dialog %d\n", (int)answer);
  E(Localization, Destroy)(localization);
  return HFTTest_End(r, "dialog");
}

/* --- language ID: string 100 of the plug-in in that language. --- */

static int Language(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  const int32_t id = argument ? (int32_t)atoi(argument) : 49011;
  HFT_Localization localization = E(Localization, New)(g_hft_module);
  EXPECT(localization != NULL);
  E(Localization, SetLanguage)(localization, id);
  /* The size first, then the copy, which gets no terminating zero. */
  const uint32_t bytes = E(Localization, LoadString)(localization, 100, NULL, 0);
  char16_t buffer[64];
  for (size_t i = 0; i < sizeof buffer / sizeof buffer[0]; ++i) buffer[i] = u'#';
  EXPECT(bytes > 0 && bytes < sizeof buffer);
  if (bytes > 0 && bytes < sizeof buffer) {
    EXPECT(E(Localization, LoadString)(localization, 100, buffer, bytes - 2) == bytes);
    EXPECT(buffer[0] == u'#'); /* too small: nothing copied */
    EXPECT(E(Localization, LoadString)(localization, 100, buffer, bytes) == bytes);
    EXPECT(buffer[bytes / 2] == u'#');
    buffer[bytes / 2] = 0;
    HFT_WideString wide = E(WideString, NewFromText)(buffer, -1);
    HFTTest_Say(r, "language %d bytes %u text ", (int)id, (unsigned)bytes);
    HFTTest_SayWide(r, wide);
    HFTTest_Say(r, "\n");
    E(WideString, Release)(wide);
  }
  E(Localization, Destroy)(localization);
  return HFTTest_End(r, "language");
}

/* --- uientries: cursors and what answers without windows. --- */

static int Entries(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  for (int32_t kind = 0; kind < 10; ++kind) EXPECT(E(WindowUtility, LoadCursor)(kind) != NULL);
  EXPECT(E(WindowUtility, LoadCursor)(10) == NULL);
  void* cross = E(WindowUtility, LoadCursor)(1);
  void* before = E(WindowUtility, SetCursor)(cross);
  EXPECT(E(WindowUtility, GetCursor)() == cross);
  E(WindowUtility, SetCursor)(before);
  const int32_t language = E(Localization, GetLanguage)();
  EXPECT(language >= 49002 && language <= 49037);
  HFT_Localization localization = E(Localization, New)(NULL);
  EXPECT(localization != NULL);
  E(Localization, SetLanguage)(localization, 49011);
  E(Localization, Destroy)(localization);
  return HFTTest_End(r, "uientries");
}

/* What the checks left in the program for the probe's later commands,
 * freed when the plug-in is unloaded: the menu bar and the UI manager are
 * still there then. */
void HFTTest_UiUnload(void) {
  HFTTest_UnwatchCommands();
  if (g_bar) E(MessageBar, Destroy)(g_bar);
  if (g_progress) E(Progress, Destroy)(g_progress);
  if (g_menu) {
    HFT_MenuBar bar = E(App, GetMenuBar)();
    if (bar) E(MenuBar, RemoveMenu)(bar, g_menu);
    E(Menu, Destroy)(g_menu);
  }
  if (g_sub_menu) E(Menu, Destroy)(g_sub_menu); /* its item does not own it */
  if (g_toolbar) E(Toolbar, Destroy)(g_toolbar);
  if (g_toolbar_image) E(Bitmap, Release)(g_toolbar_image);
  g_bar = NULL, g_progress = NULL, g_menu = NULL, g_sub_menu = NULL;
  g_toolbar = NULL, g_toolbar_image = NULL;
}

int HFTTest_UiTools(const char* a, char* t, int c) { return Tools(a, t, c); }
int HFTTest_UiToolbar(const char* a, char* t, int c) { return Toolbar(a, t, c); }
int HFTTest_UiMenus(const char* a, char* t, int c) { return Menus(a, t, c); }
int HFTTest_UiProgress(const char* a, char* t, int c) { return Progress(a, t, c); }
int HFTTest_UiProgressCheck(const char* a, char* t, int c) { return ProgressCheck(a, t, c); }
int HFTTest_UiMessageBar(const char* a, char* t, int c) { return MessageBar(a, t, c); }
int HFTTest_UiMessageBarEnd(const char* a, char* t, int c) { return MessageBarEnd(a, t, c); }
int HFTTest_UiPopup(const char* a, char* t, int c) { return Popup(a, t, c); }
int HFTTest_UiMsgBox(const char* a, char* t, int c) { return MsgBox(a, t, c); }
int HFTTest_UiLanguage(const char* a, char* t, int c) { return Language(a, t, c); }
int HFTTest_UiEntries(const char* a, char* t, int c) { return Entries(a, t, c); }
int HFTTest_UiDialog(const char* a, char* t, int c) { return Dialog(a, t, c); }
