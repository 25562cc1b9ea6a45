/* The test plug-in of the host function tables. In its third stage it
 * publishes the named table "HFTTest" version 1: entry 0 writes the names
 * of the checks, one a line, and entry i (from 1) is the i-th check, each
 * int check(const char* argument, char* report, int capacity) answering 1
 * when every expectation held. uiprobe's "hft" command runs them. */
#include "hfttest.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

Reader_HFTServer* g_hft_server;
void* g_hft_data;

typedef int (*HFTTest_Check)(const char* argument, char* report, int capacity);

static const struct {
  const char* name;
  HFTTest_Check check;
} kChecks[] = {
    {"strings", HFTTest_Strings},
    {"containers", HFTTest_Containers},
    {"streams", HFTTest_Streams},
    {"xml", HFTTest_Xml},
    {"objects", HFTTest_Objects},
    {"fdf", HFTTest_Fdf},
    {"pdfstreams", HFTTest_PdfStreams},
    {"documents", HFTTest_Documents},
    {"matrix", HFTTest_Matrix},
    {"bitmap", HFTTest_Bitmap},
    {"crypto", HFTTest_Crypto},
    {"page", HFTTest_Page},
    {"edit", HFTTest_Edit},
    {"regen", HFTTest_Regen},
    {"marks", HFTTest_Marks},
    {"parser", HFTTest_Parser},
    /* Rendering, fonts and page text. */
    {"render", HFTTest_Render},
    {"fonts", HFTTest_Fonts},
    {"text", HFTTest_Text},
    {"colors", HFTTest_Colors},
    {"images", HFTTest_Images},
    {"archive", HFTTest_Archive},
    {"nametrees", HFTTest_NameTrees},
    {"outline", HFTTest_Outline},
    {"actions", HFTTest_Actions},
    {"layers", HFTTest_Layers},
    {"media", HFTTest_Media},
    /* Forms and annotations. */
    {"fields", HFTTest_Fields},
    {"annots", HFTTest_Annots},
    {"controls", HFTTest_Controls},
    /* The file and wrapper writers. */
    {"writer", HFTTest_Writer},
    /* The application category. */
    {"appevents", HFTTest_AppEvents},
    {"settings", HFTTest_Settings},
    {"security", HFTTest_Security},
    {"undo", HFTTest_Undo},
    {"bookstore", HFTTest_Bookstore},
    {"appentries", HFTTest_AppEntries},
    {"sign", HFTTest_Sign},
    /* Tools, toolbars, menus, progress windows and message bars. */
    {"tools", HFTTest_UiTools},
    {"toolbar", HFTTest_UiToolbar},
    {"menus", HFTTest_UiMenus},
    {"progress", HFTTest_UiProgress},
    {"progresscheck", HFTTest_UiProgressCheck},
    {"messagebar", HFTTest_UiMessageBar},
    {"messagebarend", HFTTest_UiMessageBarEnd},
    {"uientries", HFTTest_UiEntries},
    {"popup", HFTTest_UiPopup},
    {"msgbox", HFTTest_UiMsgBox},
    {"language", HFTTest_UiLanguage},
    {"dialog", HFTTest_UiDialog},
    /* The open documents, their views and the whole table. */
    {"table", HFTTest_Table},
    {"documents2", HFTTest_Documents2},
    {"pages", HFTTest_Pages},
    {"views", HFTTest_Views},
    {"fill", HFTTest_Fill},
    {"fillgone", HFTTest_FillGone},
    {"selection", HFTTest_Selection},
    {"capture", HFTTest_Capture},
};
enum { kCheckCount = sizeof(kChecks) / sizeof(kChecks[0]) };

static int Names(const char* argument, char* report, int capacity) {
  (void)argument;
  int length = 0;
  if (capacity > 0) report[0] = 0;
  for (int i = 0; i < kCheckCount && length < capacity; ++i)
    length += snprintf(report + length, (size_t)(capacity - length), "%s\n", kChecks[i].name);
  return 1;
}

void HFTTest_Begin(HFTTest_Report* report, char* text, int capacity) {
  memset(report, 0, sizeof(*report));
  report->text = text;
  report->capacity = capacity;
  if (capacity > 0) text[0] = 0;
}

void HFTTest_Say(HFTTest_Report* report, const char* format, ...) {
  if (report->length >= report->capacity - 1) return;
  va_list arguments;
  va_start(arguments, format);
  int n = vsnprintf(report->text + report->length, (size_t)(report->capacity - report->length),
                    format, arguments);
  va_end(arguments);
  if (n > 0) report->length += n;
  if (report->length > report->capacity - 1) report->length = report->capacity - 1;
}

void HFTTest_Expect(HFTTest_Report* report, int ok, const char* what, const char* file, int line) {
  ++report->checks;
  if (ok) return;
  ++report->failures;
  const char* base = strrchr(file, '/');
  HFTTest_Say(report, "failed: %s:%d: %s\n", base ? base + 1 : file, line, what);
}

int HFTTest_End(HFTTest_Report* report, const char* name) {
  HFTTest_Say(report, "%s: %d checks, %d failed\n", name, report->checks, report->failures);
  return report->failures == 0;
}

int HFTTest_BytesAre(HFT_ByteString string, const char* bytes, int length) {
  if (E(ByteString, GetLength)(string) != length) return 0;
  return length == 0 || memcmp(E(ByteString, GetText)(string), bytes, (size_t)length) == 0;
}

int HFTTest_WideIs(HFT_WideString string, const char16_t* text) {
  int length = 0;
  while (text[length]) ++length;
  if (E(WideString, GetLength)(string) != length) return 0;
  const char16_t* units = E(WideString, GetBuffer)(string);
  return memcmp(units, text, (size_t)length * sizeof(char16_t)) == 0 && units[length] == 0;
}

int HFTTest_WideStartsWith(HFT_WideString string, const char16_t* text) {
  int length = 0;
  while (text[length]) ++length;
  if (E(WideString, GetLength)(string) < length) return 0;
  return memcmp(E(WideString, GetBuffer)(string), text, (size_t)length * sizeof(char16_t)) == 0;
}

HFT_PDFDocument HFTTest_OpenDocument(const char* path) {
  if (!path) return NULL;
  HFT_WideString wide = E(WideString, New)();
  E(WideString, FromUTF8)(path, (int32_t)strlen(path), &wide);
  HFT_PDFDocument doc = E(PDFDocument, OpenFile)(E(WideString, GetBuffer)(wide), NULL);
  E(WideString, Release)(wide);
  return doc;
}

void HFTTest_Widen(const char* text, char16_t* out, size_t capacity) {
  size_t n = 0;
  for (; text[n] && n + 1 < capacity; ++n) out[n] = (char16_t)(unsigned char)text[n];
  out[n] = 0;
}

HFT_PDFDocument HFTTest_OpenLatin1Document(const char* path) {
  if (!path) return NULL;
  char16_t wide[1024];
  HFTTest_Widen(path, wide, sizeof wide / sizeof wide[0]);
  return E(PDFDocument, OpenFile)(wide, NULL);
}

int HFTTest_SplitTwo(const char* argument, char* first, char* second, size_t capacity) {
  const char* cut = argument ? strchr(argument, '\n') : NULL;
  if (!cut || (size_t)(cut - argument) >= capacity || strlen(cut + 1) >= capacity) return 0;
  memcpy(first, argument, (size_t)(cut - argument));
  first[cut - argument] = 0;
  strcpy(second, cut + 1);
  return 1;
}

/* The check's document, expected to have opened. */
static HFT_PDFDocument Expected(HFTTest_Report* r, HFT_PDFDocument doc) {
  EXPECT(doc != NULL);
  return doc;
}

HFT_PDFDocument HFTTest_BeginOnDocument(HFTTest_Report* r, char* text, int capacity,
                                        const char* path) {
  HFTTest_Begin(r, text, capacity);
  return Expected(r, HFTTest_OpenDocument(path));
}

HFT_PDFDocument HFTTest_BeginOnLatin1Document(HFTTest_Report* r, char* text, int capacity,
                                              const char* path) {
  HFTTest_Begin(r, text, capacity);
  return Expected(r, HFTTest_OpenLatin1Document(path));
}

HFT_PDFDocument HFTTest_BeginOnPair(HFTTest_Report* r, char* text, int capacity,
                                    const char* argument, char* out) {
  HFTTest_Begin(r, text, capacity);
  char in[HFTTEST_PATH_CAPACITY];
  return Expected(r,
                  HFTTest_SplitTwo(argument, in, out, sizeof in) ? HFTTest_OpenDocument(in) : NULL);
}

void HFTTest_SayWide(HFTTest_Report* report, HFT_WideString string) {
  HFT_ByteString bytes = E(ByteString, New)();
  E(WideString, UTF8Encode)(string, &bytes);
  HFTTest_Say(report, "%.*s", (int)E(ByteString, GetLength)(bytes), E(ByteString, GetText)(bytes));
  E(ByteString, Release)(bytes);
}

static int32_t Stage3(void) {
  HFT_Table table = E(NamedTable, New)(kCheckCount + 1);
  if (!table) return 0;
  E(NamedTable, Register)(table, 0, (void*)Names);
  for (int i = 0; i < kCheckCount; ++i)
    E(NamedTable, Register)(table, i + 1, (void*)kChecks[i].check);
  return E(NamedTable, Publish)("HFTTest", 1, table) == 1;
}

static void Unload(void) { HFTTest_UiUnload(); }

static int32_t Handshake(int32_t version, Reader_PluginHandshakeTable* table) {
  (void)version;
  table->SetName(table, "HFTTest");
  table->SetStage3Proc(table, Stage3);
  table->SetUnloadProc(table, Unload);
  return 1;
}

static int32_t Main(int32_t version, Reader_PluginHostTable* host, int32_t host_size) {
  (void)version;
  if (host_size < (int32_t)sizeof(Reader_PluginHostTable)) return 0;
  g_hft_server = (Reader_HFTServer*)host->GetHFTServer();
  if (!g_hft_server || g_hft_server->size != (int32_t)sizeof(Reader_HFTServer)) return 0;
  host->SetHandshakeProc(host, Handshake);
  return 1;
}

EXPORT int32_t PlugInMain(int32_t* version, Reader_PluginMainProc* main_proc, void* data) {
  g_hft_data = data;
  if (*version != READER_PLUGIN_HOST_VERSION) return 0;
  *main_proc = Main;
  return 1;
}
