/* The action and media checks. "actions FILE\nOUT" builds on the first
 * page's first link and on the page one action of each kind and saves OUT:
 * the link's A is a GoTo with a Next chain of three (Named PrevPage, URI,
 * ResetForm); its AA holds GoToR (E), Launch with Win parameters (X), URI
 * (D), Named (U), SetOCGState (Fo), Rendition with two renditions (Bl),
 * Hide (PO), SubmitForm (PC) and ResetForm (PV); the page's AA holds a
 * 10-byte script (O) and a 100-byte one (C). "media FILE\nOUT" writes a
 * rendition's clip, play and screen parameters, each first best effort and
 * then must honour with another value, stores it in a Rendition action
 * under the page's AA O, writes what the getters answer, one "NAME=VALUE"
 * a line, and saves OUT. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"
#include "hfttest_rendition.h"

#define OBJ(x) ((HFT_PDFObject)(x))
#define HELD(h) (*(HFT_PDFDictionary*)(h))

/* The AA of a page or annotation, made a direct dictionary of its owner
 * when missing (a page's AA is read as a direct dictionary by some readers).
 */
static HFT_PDFAdditionalAction OwnerAA(HFT_PDFDictionary owner) {
  HFT_PDFDictionary dict = E(PDFDictionary, GetDict)(owner, "AA");
  if (!dict) {
    E(PDFDictionary, SetAt)(owner, "AA", OBJ(E(PDFDictionary, New)()));
    dict = E(PDFDictionary, GetDict)(owner, "AA");
  }
  return E(PDFAdditionalAction, New)(dict);
}
static void PutAction(HFT_PDFDocument doc, HFT_PDFAdditionalAction aa, int32_t trigger,
                      HFT_PDFAction action) {
  E(PDFAdditionalAction, SetAction)(aa, doc, trigger, action);
  E(PDFAction, Destroy)(action);
}

static HFT_PDFAction GroupsAction(HFTTest_Report* r, HFT_PDFDocument doc) {
  HFT_PDFAction action = E(PDFAction, NewOfType)(doc, 15);
  HFT_PDFOCProperties properties = E(PDFOCProperties, New)(doc);
  HFT_PtrArray all = E(PtrArray, New)();
  E(PDFOCProperties, GetOCGroups)(properties, &all, -1);
  EXPECT(E(PtrArray, GetSize)(all) >= 4);
  HFT_PtrArray some = E(PtrArray, New)();
#define GROUP(i) E(PtrArray, GetAt)(all, (i))
#define SET_GROUPS(...)                                                                      \
  do {                                                                                       \
    void* list[] = {__VA_ARGS__};                                                            \
    E(PtrArray, RemoveAll)(some);                                                            \
    for (size_t k = 0; k < sizeof list / sizeof *list; ++k) E(PtrArray, Add)(some, list[k]); \
  } while (0)
  if (E(PtrArray, GetSize)(all) >= 4) {
    EXPECT(!E(PDFAction, ReplaceOCGStates)(action, doc, 0, some));
    SET_GROUPS(GROUP(3));
    EXPECT(E(PDFAction, InsertOCGStates)(action, doc, 5, 2, some) == 0);
    SET_GROUPS(GROUP(0));
    EXPECT(E(PDFAction, InsertOCGStates)(action, doc, 0, 0, some) == 0);
    SET_GROUPS(GROUP(1));
    EXPECT(E(PDFAction, InsertOCGStates)(action, doc, 1, 1, some) == 1);
    SET_GROUPS(GROUP(1), GROUP(2));
    EXPECT(E(PDFAction, ReplaceOCGStates)(action, doc, 1, some));
    SET_GROUPS(GROUP(3));
    EXPECT(E(PDFAction, InsertOCGStates)(action, doc, 0, 2, some) == 0);
    E(PDFAction, RemoveOCGStates)(action, 0);
    EXPECT(E(PDFAction, CountOCGStates)(action) == 3);
    int32_t state = -1;
    E(PtrArray, RemoveAll)(some);
    EXPECT(E(PDFAction, GetOCGStates)(action, 1, &state, &some) && state == 1 &&
           E(PtrArray, GetSize)(some) == 2);
  }
#undef GROUP
#undef SET_GROUPS
  E(PtrArray, Release)(some);
  E(PtrArray, Release)(all);
  E(PDFOCProperties, Destroy)(properties);
  return action;
}

static HFT_PDFAction RenditionAction(HFTTest_Report* r, HFT_PDFDocument doc) {
  HFT_PDFAction action = E(PDFAction, NewOfType)(doc, 16);
  for (int i = 0; i < 2; ++i) {
    HFT_PDFRendition rendition = E(PDFRendition, New)();
    E(PDFRendition, SetRenditionName)(rendition, i ? u"second" : u"first");
    E(PDFRendition, SetMediaClipContentType)(rendition, "video/mp4");
    EXPECT(E(PDFAction, InsertRendition)(action, doc, HELD(rendition), 9) == i);
    E(PDFRendition, Destroy)(rendition);
  }
  EXPECT(E(PDFAction, CountRenditions)(action) == 2);
  E(PDFAction, SetOperationType)(action, 0);
  return action;
}

int HFTTest_Actions(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  char out[HFTTEST_PATH_CAPACITY];
  HFT_PDFDocument doc = HFTTest_BeginOnPair(r, text, capacity, argument, out);
  if (!doc) return HFTTest_End(r, "actions");
  HFT_PDFDictionary page_dict = E(PDFDocument, GetPage)(doc, 0);
  HFT_PDFPage page = E(PDFPage, New)();
  E(PDFPage, Load)(page, doc, page_dict, 0);
  EXPECT(E(PDFLink, CountLinks)(doc, page) >= 1);
  HFT_PDFLink link = E(PDFLink, New)(NULL);
  E(PDFLink, GetLink)(doc, page, 0, &link);
  HFT_PDFDictionary link_dict = HELD(link);
  EXPECT(link_dict != NULL);
  if (!link_dict) return HFTTest_End(r, "actions");
  const uint32_t page_num = E(PDFObject, GetObjNum)(OBJ(page_dict));

  /* A: GoTo with a Next chain of three. */
  HFT_PDFAction go = E(PDFAction, NewOfType)(doc, 1);
  HFT_PDFArray dest = E(PDFArray, New)();
  E(PDFArray, AddReference)(dest, doc, page_num);
  E(PDFArray, AddName)(dest, "Fit");
  E(PDFAction, SetDest)(go, OBJ(dest));
  HFT_PDFAction named = E(PDFAction, NewOfType)(doc, 10);
  E(PDFAction, SetNamedAction)(named, "PrevPage");
  HFT_PDFAction uri = E(PDFAction, NewByName)(doc, "URI");
  E(PDFAction, SetURI)(uri, "https://example.org/next");
  HFT_PDFAction reset = E(PDFAction, NewOfType)(doc, 12);
  E(PDFAction, InsertSubAction)(go, 0, doc, &named);
  E(PDFAction, InsertSubAction)(go, 1, doc, &uri);
  E(PDFAction, InsertSubAction)(go, 2, doc, &reset);
  EXPECT(E(PDFAction, CountSubActions)(go) == 3);
  E(PDFDictionary, SetReferenceToObject)(link_dict, "A", doc, OBJ(E(PDFAction, GetDict)(go)));
  for (HFT_PDFAction* a = &named; a; a = a == &named ? &uri : a == &uri ? &reset : NULL)
    E(PDFAction, Destroy)(*a);
  HFT_PDFAction check = E(PDFAction, New)(NULL);
  E(PDFLink, GetAction)(link, &check);
  EXPECT(E(PDFAction, GetType)(check) == 1);
  E(PDFAction, Destroy)(check);
  E(PDFAction, Destroy)(go);

  HFT_PDFAdditionalAction aa = OwnerAA(link_dict);
  /* E: GoToR. */
  HFT_PDFAction remote = E(PDFAction, NewOfType)(doc, 2);
  E(PDFAction, SetFilePath)(remote, u"other.pdf", 0);
  E(PDFAction, SetDest)(remote, E(PDFObject, ParseFromString)("[0 /Fit]"));
  E(PDFAction, SetNewWindow)(remote, 1);
  PutAction(doc, aa, 0, remote);
  /* X: Launch with its Win parameters. */
  HFT_PDFAction launch = E(PDFAction, NewOfType)(doc, 4);
  E(PDFAction, SetFilePath)(launch, u"notes.txt", 0);
  HFT_PDFWinLaunchParams win = E(PDFWinLaunchParams, New)(E(PDFDictionary, New)());
  E(PDFWinLaunchParams, SetFileName)(win, "notepad.exe");
  E(PDFWinLaunchParams, SetDefaultDir)(win, "C:\\Temp");
  E(PDFWinLaunchParams, SetOperation)(win, "open");
  E(PDFWinLaunchParams, SetParameter)(win, "notes.txt");
  E(PDFAction, SetWinLaunchParams)(launch, win);
  E(PDFAction, SetNewWindow)(launch, 1);
  E(PDFWinLaunchParams, Destroy)(win);
  PutAction(doc, aa, 1, launch);
  /* D: URI. */
  HFT_PDFAction link_uri = E(PDFAction, NewOfType)(doc, 6);
  E(PDFAction, SetURI)(link_uri, "https://example.org/");
  E(PDFAction, SetMouseMap)(link_uri, 1);
  PutAction(doc, aa, 2, link_uri);
  /* U: Named. */
  HFT_PDFAction next_page = E(PDFAction, NewOfType)(doc, 10);
  E(PDFAction, SetNamedAction)(next_page, "NextPage");
  PutAction(doc, aa, 3, next_page);
  /* Fo: SetOCGState; Bl: Rendition. */
  PutAction(doc, aa, 4, GroupsAction(r, doc));
  PutAction(doc, aa, 5, RenditionAction(r, doc));
  /* PO: Hide; PC: SubmitForm; PV: ResetForm. */
  HFT_PDFAction hide = E(PDFAction, NewOfType)(doc, 9);
  HFT_PDFActionFields fields = E(PDFActionFields, New)(hide);
  E(PDFActionFields, InsertField)(fields, 0, E(PDFString, New)("field1", 0));
  EXPECT(E(PDFActionFields, GetFieldsCount)(fields) == 1);
  E(PDFActionFields, Destroy)(fields);
  E(PDFAction, SetHideState)(hide, 0);
  PutAction(doc, aa, 6, hide);
  HFT_PDFAction submit = E(PDFAction, NewOfType)(doc, 11);
  E(PDFAction, SetFilePath)(submit, u"https://example.org/submit", 1);
  fields = E(PDFActionFields, New)(submit);
  E(PDFActionFields, InsertField)(fields, -1, E(PDFString, New)("a", 0));
  E(PDFActionFields, InsertField)(fields, -1, E(PDFString, New)("b", 0));
  EXPECT(E(PDFActionFields, GetFieldsCount)(fields) == 2);
  E(PDFActionFields, Destroy)(fields);
  E(PDFAction, SetFlags)(submit, 4);
  PutAction(doc, aa, 7, submit);
  HFT_PDFAction clear = E(PDFAction, NewOfType)(doc, 12);
  fields = E(PDFActionFields, New)(clear);
  E(PDFActionFields, InsertField)(fields, -1, E(PDFString, New)("a", 0));
  E(PDFActionFields, Destroy)(fields);
  PutAction(doc, aa, 8, clear);
  E(PDFAdditionalAction, Destroy)(aa);

  /* The page's scripts: 10 bytes stay a string, 100 become a stream. */
  HFT_PDFAdditionalAction page_aa = OwnerAA(page_dict);
  HFT_PDFAction open_script = E(PDFAction, NewOfType)(doc, 14);
  E(PDFAction, SetJavaScriptBytes)(open_script, doc, "var a = 1;");
  PutAction(doc, page_aa, 10, open_script);
  HFT_PDFAction close_script = E(PDFAction, NewOfType)(doc, 14);
  char long_script[101];
  memset(long_script, ' ', 100);
  memcpy(long_script, "console.println('closing the page');", 36);
  long_script[99] = ';';
  long_script[100] = 0;
  E(PDFAction, SetJavaScriptBytes)(close_script, doc, long_script);
  PutAction(doc, page_aa, 11, close_script);
  EXPECT(E(PDFAdditionalAction, ActionExist)(page_aa, 15));
  E(PDFAdditionalAction, Destroy)(page_aa);

  E(PDFLink, Destroy)(link);
  E(PDFPage, Destroy)(page);
  EXPECT(E(PDFDocument, SaveAs)(doc, out, 0, 1) == 1);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "actions");
}

/* A rendition setting written best effort, then must honour: the getter
 * then answers the must-honour value, which the report names. Numbers and
 * flags alike (a KL_BOOL is an int32_t). */
typedef struct RenditionSetting {
  const char* name;
  void (*set)(HFT_PDFRendition, int32_t, KL_BOOL);
  int32_t (*get)(HFT_PDFRendition);
  int32_t best_effort, must_honour;
} RenditionSetting;

static void WriteSettings(HFTTest_Report* r, HFT_PDFRendition rendition,
                          const RenditionSetting* settings, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    settings[i].set(rendition, settings[i].best_effort, 1);
    EXPECT(settings[i].get(rendition) == settings[i].best_effort);
    settings[i].set(rendition, settings[i].must_honour, 0);
    HFTTest_Say(r, "%s=%d\n", settings[i].name, (int)settings[i].get(rendition));
  }
}

int HFTTest_Media(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  char out[HFTTEST_PATH_CAPACITY];
  HFT_PDFDocument doc = HFTTest_BeginOnPair(r, text, capacity, argument, out);
  if (!doc) return HFTTest_End(r, "media");
  HFT_PDFRendition rendition = E(PDFRendition, New)();
#define SETTING(name, set, get, best_effort, must_honour) \
  {name, E(PDFRendition, set), E(PDFRendition, get), best_effort, must_honour},
  const RenditionSetting numbers[] = {HFTTEST_RENDITION_NUMBERS(SETTING)};
  const RenditionSetting flags[] = {HFTTEST_RENDITION_FLAGS(SETTING)};
#undef SETTING
  WriteSettings(r, rendition, numbers, sizeof numbers / sizeof *numbers);
  WriteSettings(r, rendition, flags, sizeof flags / sizeof *flags);
  E(PDFRendition, SetBackgroundColor)(rendition, 0x00112233u, 1);
  E(PDFRendition, SetBackgroundColor)(rendition, 0x00336699u, 0);
  HFTTest_Say(r, "background=%06X\n", (unsigned)E(PDFRendition, GetBackgroundColor)(rendition));
  E(PDFRendition, SetOpacity)(rendition, 0.25f, 1);
  E(PDFRendition, SetOpacity)(rendition, 0.75f, 0);
  HFTTest_Say(r, "opacity=%.2f\n", (double)E(PDFRendition, GetOpacity)(rendition));
  E(PDFRendition, SetFloatingWindowSize)(rendition, 100, 50, 1);
  E(PDFRendition, SetFloatingWindowSize)(rendition, 320, 240, 0);
  int32_t width = 0, height = 0;
  EXPECT(E(PDFRendition, GetFloatingWindowSize)(rendition, &width, &height));
  HFTTest_Say(r, "size=%dx%d\n", (int)width, (int)height);
  E(PDFRendition, SetMediaBaseURL)(rendition, "http://be.example/", 1);
  E(PDFRendition, SetMediaBaseURL)(rendition, "http://mh.example/", 0);
  HFT_ByteString url = E(ByteString, New)();
  E(PDFRendition, GetMediaBaseURL)(rendition, &url);
  HFTTest_Say(r, "baseurl=%.*s\n", (int)E(ByteString, GetLength)(url), E(ByteString, GetText)(url));
  HFT_WideStringArray titles = E(WideStringArray, New)();
  E(WideStringArray, AddText)(titles, u"en");
  E(WideStringArray, AddText)(titles, u"Best effort");
  EXPECT(E(PDFRendition, SetFloatingWindowTitle)(rendition, titles, 1));
  E(WideStringArray, RemoveAll)(titles);
  E(WideStringArray, AddText)(titles, u"en");
  E(WideStringArray, AddText)(titles, u"Must honour");
  EXPECT(E(PDFRendition, SetFloatingWindowTitle)(rendition, titles, 0));
  E(WideStringArray, RemoveAll)(titles);
  E(PDFRendition, GetFloatingWindowTitle)(rendition, &titles);
  HFT_WideString title = E(WideString, New)();
  if (E(WideStringArray, GetSize)(titles) == 2) {
    E(WideStringArray, GetAt)(titles, 1, &title);
    HFTTest_Say(r, "title=");
    HFTTest_SayWide(r, title);
    HFTTest_Say(r, "\n");
  }
  EXPECT(E(WideStringArray, GetSize)(titles) == 2);

  /* The clip. */
  E(PDFRendition, SetRenditionName)(rendition, u"Intro \u00e9");
  E(PDFRendition, SetMediaClipName)(rendition, u"intro clip");
  E(PDFRendition, SetMediaClipContentType)(rendition, "video/mp4");
  E(PDFRendition, SetPermission)(rendition, 2);
  HFT_PDFFileSpec spec = E(PDFFileSpec, New)();
  E(PDFFileSpec, SetFileName)(spec, u"media/intro.mp4", 0);
  EXPECT(E(PDFRendition, SetMediaClipFile)(rendition, doc, spec));
  E(PDFFileSpec, Destroy)(spec);
  HFT_PDFMediaPlayer player = E(PDFMediaPlayer, New)();
  E(PDFMediaPlayer, SetSoftwareURI)(player, "vnd.example.player");
  EXPECT(E(PDFRendition, AddMediaPlayer)(rendition, 0, player) == 0);
  E(PDFMediaPlayer, Destroy)(player);
  E(PDFRendition, GetRenditionName)(rendition, &title);
  HFTTest_Say(r, "name=");
  HFTTest_SayWide(r, title);
  E(PDFRendition, GetMediaClipName)(rendition, &title);
  HFTTest_Say(r, "\nclip=");
  HFTTest_SayWide(r, title);
  E(PDFRendition, GetMediaClipContentType)(rendition, &url);
  HFTTest_Say(r, "\ntype=%.*s\n", (int)E(ByteString, GetLength)(url), E(ByteString, GetText)(url));
  HFTTest_Say(r, "permission=%d\n", (int)E(PDFRendition, GetPermission)(rendition));
  HFTTest_Say(r, "players=%d\n", (int)E(PDFRendition, CountMediaPlayers)(rendition, 0));
  E(WideString, Release)(title);
  E(ByteString, Release)(url);
  E(WideStringArray, Release)(titles);

  HFT_PDFAction play = E(PDFAction, NewOfType)(doc, 16);
  EXPECT(E(PDFAction, InsertRendition)(play, doc, HELD(rendition), 0) == 0);
  E(PDFRendition, Destroy)(rendition);
  HFT_PDFDictionary page_dict = E(PDFDocument, GetPage)(doc, 0);
  HFT_PDFAdditionalAction aa = OwnerAA(page_dict);
  PutAction(doc, aa, 10, play);
  E(PDFAdditionalAction, Destroy)(aa);
  EXPECT(E(PDFDocument, SaveAs)(doc, out, 0, 1) == 1);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "media");
}
