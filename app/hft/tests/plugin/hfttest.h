/* The test plug-in's shared parts: the server and plug-in data every check
 * fetches its entries with, and the report a check writes. */
#ifndef APP_HFT_TESTS_PLUGIN_HFTTEST_H_
#define APP_HFT_TESTS_PLUGIN_HFTTEST_H_

#include <stddef.h>

#include "app/hft/reader_plugin_abi.h"

extern Reader_HFTServer* g_hft_server;
extern void* g_hft_data;

/* An entry fetched through the server, as every plug-in does. */
#define E(Category, Op) HFT_ENTRY(g_hft_server, g_hft_data, Category, Op)

/* A check's report: lines into the caller's buffer, and whether any
 * expectation failed. */
typedef struct HFTTest_Report {
  char* text;
  int capacity;
  int length;
  int checks;
  int failures;
} HFTTest_Report;

void HFTTest_Begin(HFTTest_Report* report, char* text, int capacity);
void HFTTest_Say(HFTTest_Report* report, const char* format, ...);
void HFTTest_Expect(HFTTest_Report* report, int ok, const char* what, const char* file, int line);
/* Writes the summary line; 1 when every expectation held. */
int HFTTest_End(HFTTest_Report* report, const char* name);

#define EXPECT(condition) HFTTest_Expect(r, (condition) ? 1 : 0, #condition, __FILE__, __LINE__)

/* The byte string's bytes are exactly these. */
int HFTTest_BytesAre(HFT_ByteString string, const char* bytes, int length);
/* The wide string's units are exactly the zero-terminated text. */
int HFTTest_WideIs(HFT_WideString string, const char16_t* text);
/* 1 when string begins with text. */
int HFTTest_WideStartsWith(HFT_WideString string, const char16_t* text);

/* The document at the path (bytes as UTF-8), opened through 34/2; null
 * when it cannot be opened. Close with 34/6. */
HFT_PDFDocument HFTTest_OpenDocument(const char* path);
/* Each byte of text as one UTF-16 unit (as Latin-1) into out, cut to
 * capacity - 1 units and zero-terminated. */
void HFTTest_Widen(const char* text, char16_t* out, size_t capacity);
/* The document at the path whose bytes are each one UTF-16 unit (as
 * Latin-1, at most 1023 of them), opened through 34/2; null when there is
 * no path or the document cannot be opened. */
HFT_PDFDocument HFTTest_OpenLatin1Document(const char* path);
/* Splits "A\nB" into its two lines, each shorter than capacity; 0 when
 * there is no second one. */
int HFTTest_SplitTwo(const char* argument, char* first, char* second, size_t capacity);
/* Begins the report on the document at path (as HFTTest_OpenDocument) and
 * expects it to open; null when it did not. */
HFT_PDFDocument HFTTest_BeginOnDocument(HFTTest_Report* report, char* text, int capacity,
                                        const char* path);
/* The same with the document opened as HFTTest_OpenLatin1Document. */
HFT_PDFDocument HFTTest_BeginOnLatin1Document(HFTTest_Report* report, char* text, int capacity,
                                              const char* path);
/* The same for an argument "IN\nOUT": the document at IN, with OUT copied
 * into out (HFTTEST_PATH_CAPACITY bytes); null as well when the argument is
 * not two lines. */
#define HFTTEST_PATH_CAPACITY 1024
HFT_PDFDocument HFTTest_BeginOnPair(HFTTest_Report* report, char* text, int capacity,
                                    const char* argument, char* out);
/* Writes the wide string's text as UTF-8. */
void HFTTest_SayWide(HFTTest_Report* report, HFT_WideString string);

int HFTTest_Strings(const char* argument, char* report, int capacity);
int HFTTest_Fields(const char* argument, char* report, int capacity);
int HFTTest_Annots(const char* argument, char* report, int capacity);
int HFTTest_Controls(const char* argument, char* report, int capacity);
int HFTTest_Containers(const char* argument, char* report, int capacity);
int HFTTest_Streams(const char* argument, char* report, int capacity);
int HFTTest_Xml(const char* argument, char* report, int capacity);
int HFTTest_Objects(const char* argument, char* report, int capacity);
int HFTTest_Fdf(const char* argument, char* report, int capacity);
int HFTTest_PdfStreams(const char* argument, char* report, int capacity);
int HFTTest_Documents(const char* argument, char* report, int capacity);
int HFTTest_Matrix(const char* argument, char* report, int capacity);
int HFTTest_Bitmap(const char* argument, char* report, int capacity);
int HFTTest_Crypto(const char* argument, char* report, int capacity);
int HFTTest_Page(const char* argument, char* report, int capacity);
int HFTTest_Edit(const char* argument, char* report, int capacity);
int HFTTest_Regen(const char* argument, char* report, int capacity);
int HFTTest_Marks(const char* argument, char* report, int capacity);
int HFTTest_Parser(const char* argument, char* report, int capacity);
/* Rendering, fonts and page text. */
int HFTTest_Render(const char* argument, char* report, int capacity);
int HFTTest_Fonts(const char* argument, char* report, int capacity);
int HFTTest_Text(const char* argument, char* report, int capacity);
int HFTTest_Colors(const char* argument, char* report, int capacity);
int HFTTest_Images(const char* argument, char* report, int capacity);
int HFTTest_Archive(const char* argument, char* report, int capacity);
int HFTTest_NameTrees(const char* argument, char* report, int capacity);
int HFTTest_Outline(const char* argument, char* report, int capacity);
int HFTTest_Actions(const char* argument, char* report, int capacity);
int HFTTest_Layers(const char* argument, char* report, int capacity);
int HFTTest_Media(const char* argument, char* report, int capacity);
int HFTTest_Writer(const char* argument, char* report, int capacity);
/* The application category. */
int HFTTest_AppEvents(const char* argument, char* report, int capacity);
int HFTTest_Settings(const char* argument, char* report, int capacity);
int HFTTest_Security(const char* argument, char* report, int capacity);
int HFTTest_Undo(const char* argument, char* report, int capacity);
int HFTTest_Bookstore(const char* argument, char* report, int capacity);
int HFTTest_AppEntries(const char* argument, char* report, int capacity);
int HFTTest_Sign(const char* argument, char* report, int capacity);
/* Tools, toolbars, menus, progress windows and message bars. */
int HFTTest_UiTools(const char* argument, char* report, int capacity);
int HFTTest_UiToolbar(const char* argument, char* report, int capacity);
int HFTTest_UiMenus(const char* argument, char* report, int capacity);
int HFTTest_UiProgress(const char* argument, char* report, int capacity);
int HFTTest_UiProgressCheck(const char* argument, char* report, int capacity);
int HFTTest_UiMessageBar(const char* argument, char* report, int capacity);
int HFTTest_UiMessageBarEnd(const char* argument, char* report, int capacity);
int HFTTest_UiPopup(const char* argument, char* report, int capacity);
int HFTTest_UiMsgBox(const char* argument, char* report, int capacity);
int HFTTest_UiLanguage(const char* argument, char* report, int capacity);
int HFTTest_UiEntries(const char* argument, char* report, int capacity);
int HFTTest_UiDialog(const char* argument, char* report, int capacity);
/* Frees what the interface checks left for later commands. */
void HFTTest_UiUnload(void);
int HFTTest_Table(const char* argument, char* report, int capacity);
int HFTTest_Documents2(const char* argument, char* report, int capacity);
int HFTTest_Pages(const char* argument, char* report, int capacity);
int HFTTest_Views(const char* argument, char* report, int capacity);
int HFTTest_Fill(const char* argument, char* report, int capacity);
int HFTTest_FillGone(const char* argument, char* report, int capacity);
int HFTTest_Selection(const char* argument, char* report, int capacity);
int HFTTest_Capture(const char* argument, char* report, int capacity);

#endif /* APP_HFT_TESTS_PLUGIN_HFTTEST_H_ */
