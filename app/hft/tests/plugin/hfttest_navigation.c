/* The navigation checks. "nametrees FILE\nOUT" inserts the names n0000 to
 * n0999, in an order shuffled with a fixed seed, into the Dests and the
 * JavaScript trees of FILE, replaces the value of every tenth name (n0000,
 * n0010 ...), removes the names n0005, n0015 ... (by name and by index in
 * turn) and saves OUT. A Dests value is [first page /XYZ 0 i 0], replaced
 * [first page /Fit]; a JavaScript value an action with JS "n0123",
 * replaced "replaced n0120". "outline FILE" writes every outline item depth
 * first, one line "DEPTH|TITLE|COLOR|STYLE|PAGE|MODE" (PAGE and MODE of the
 * item's destination or its GoTo action's, PAGE -1 without one). */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

#define OBJ(x) ((HFT_PDFObject)(x))

enum { kNames = 1000 };

static unsigned g_navigation_seed;
static unsigned NavigationRandom(void) {
  g_navigation_seed = g_navigation_seed * 1103515245u + 12345u;
  return (g_navigation_seed >> 16) & 0x7fffu;
}

static void NameOf(int i, char16_t* wide) {
  char bytes[8];
  snprintf(bytes, sizeof bytes, "n%04d", i);
  for (int k = 0; k < 6; ++k) wide[k] = (char16_t)bytes[k];
}

static HFT_PDFObject TreeValue(HFT_PDFDocument doc, int dests, int i, int replaced) {
  if (dests) {
    HFT_PDFArray dest = E(PDFArray, New)();
    HFT_PDFDictionary page = E(PDFDocument, GetPage)(doc, 0);
    E(PDFArray, AddReference)(dest, doc, E(PDFObject, GetObjNum)(OBJ(page)));
    E(PDFArray, AddName)(dest, replaced ? "Fit" : "XYZ");
    if (!replaced) {
      E(PDFArray, AddInteger)(dest, 0);
      E(PDFArray, AddInteger)(dest, i);
      E(PDFArray, AddInteger)(dest, 0);
    }
    return OBJ(dest);
  }
  char script[32];
  snprintf(script, sizeof script, replaced ? "replaced n%04d" : "n%04d", i);
  HFT_PDFAction action = E(PDFAction, NewOfType)(NULL, 14);
  E(PDFAction, SetJavaScriptBytes)(action, NULL, script);
  HFT_PDFObject value = OBJ(E(PDFAction, GetDict)(action));
  E(PDFAction, Destroy)(action);
  return value;
}

static void EditTree(HFTTest_Report* r, HFT_PDFDocument doc, const char* category,
                     const int* order) {
  const int dests = strcmp(category, "Dests") == 0;
  HFT_PDFNameTree tree = E(PDFNameTree, NewFromDocument)(doc, category);
  HFT_PDFDictionary root = E(PDFNameTree, GetRoot)(tree);
  EXPECT(root != NULL && E(PDFDictionary, GetArray)(root, "Kids") != NULL);
  const int32_t before = E(PDFNameTree, GetCount)(tree);
  char16_t name[8] = {0};
  int placed = 1;
  for (int k = 0; k < kNames; ++k) {
    NameOf(order[k], name);
    const int32_t index =
        E(PDFNameTree, SetValue)(NULL, doc, category, name, TreeValue(doc, dests, order[k], 0));
    placed &= index >= 0 && E(PDFNameTree, GetIndex)(tree, name) == index;
  }
  EXPECT(placed);
  EXPECT(E(PDFNameTree, GetCount)(tree) == before + kNames);
  int replaced = 1;
  for (int i = 0; i < kNames; i += 10) {
    NameOf(i, name);
    const int32_t index = E(PDFNameTree, GetIndex)(tree, name);
    replaced &=
        E(PDFNameTree, SetValue)(NULL, doc, category, name, TreeValue(doc, dests, i, 1)) == index;
  }
  EXPECT(replaced);
  EXPECT(E(PDFNameTree, GetCount)(tree) == before + kNames);
  int removed = 1;
  for (int i = 5; i < kNames; i += 10) {
    NameOf(i, name);
    if ((i / 10) % 2 == 0) {
      removed &= E(PDFNameTree, Remove)(tree, 0, name) == 1;
    } else {
      removed &= E(PDFNameTree, Remove)(tree, E(PDFNameTree, GetIndex)(tree, name), u"") == 1;
    }
    removed &= E(PDFNameTree, GetIndex)(tree, name) == -1;
  }
  EXPECT(removed);
  EXPECT(E(PDFNameTree, GetCount)(tree) == before + kNames - kNames / 10);
  /* In order by index: every value found where its name says. */
  HFT_WideString found = E(WideString, New)();
  int ordered = 1;
  const int32_t count = E(PDFNameTree, GetCount)(tree);
  for (int32_t i = 0; i < count; ++i) {
    HFT_PDFObject value = E(PDFNameTree, LookupValueByIndex)(tree, i, &found);
    ordered &= value != NULL &&
               E(PDFNameTree, GetIndex)(tree, E(WideString, GetBuffer)(found)) == i &&
               E(PDFNameTree, LookupValue)(tree, E(WideString, GetBuffer)(found)) == value;
  }
  EXPECT(ordered);
  E(WideString, Release)(found);
  HFTTest_Say(r, "%s %d\n", category, (int)count);
  E(PDFNameTree, Destroy)(tree);
}

int HFTTest_NameTrees(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  char out[HFTTEST_PATH_CAPACITY];
  HFT_PDFDocument doc = HFTTest_BeginOnPair(r, text, capacity, argument, out);
  if (!doc) return HFTTest_End(r, "nametrees");
  static int order[kNames];
  for (int i = 0; i < kNames; ++i) order[i] = i;
  g_navigation_seed = 224;
  for (int i = kNames - 1; i > 0; --i) {
    const int j = (int)(NavigationRandom() % (unsigned)(i + 1));
    const int swap = order[i];
    order[i] = order[j];
    order[j] = swap;
  }
  EditTree(r, doc, "Dests", order);
  EditTree(r, doc, "JavaScript", order);
  EXPECT(E(PDFDocument, SaveAs)(doc, out, 0, 1) == 1);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "nametrees");
}

/* The destination of an item: its Dest, else its GoTo action's. */
static void SayDestination(HFTTest_Report* r, HFT_PDFDocument doc, HFT_PDFBookmark item) {
  HFT_PDFDest dest = E(PDFDest, New)(NULL);
  E(PDFBookmark, GetDest)(item, doc, &dest);
  if (!*(HFT_PDFObject*)dest) {
    HFT_PDFAction action = E(PDFAction, New)(NULL);
    E(PDFBookmark, GetAction)(item, &action);
    E(PDFAction, GetDest)(action, doc, &dest);
    E(PDFAction, Destroy)(action);
  }
  if (*(HFT_PDFObject*)dest) {
    HFTTest_Say(r, "%d|%d\n", (int)E(PDFDest, GetPageIndex)(doc, dest),
                (int)E(PDFDest, GetZoomMode)(dest));
  } else {
    HFTTest_Say(r, "-1|0\n");
  }
  E(PDFDest, Destroy)(dest);
}

static void WalkOutline(HFTTest_Report* r, HFT_PDFDocument doc, HFT_PDFBookmark parent, int depth,
                        int* budget) {
  HFT_PDFBookmark item = E(PDFBookmark, New)(NULL);
  HFT_WideString title = E(WideString, New)();
  int more = E(PDFBookmark, GetFirstChild)(doc, parent, &item);
  while (more && --*budget > 0) {
    EXPECT(E(PDFBookmark, IsValid)(item));
    E(PDFBookmark, GetTitle)(item, &title);
    HFTTest_Say(r, "%d|", depth);
    HFTTest_SayWide(r, title);
    HFTTest_Say(r, "|%06X|%d|", (unsigned)E(PDFBookmark, GetColorRef)(item),
                (int)E(PDFBookmark, GetFontStyle)(item));
    SayDestination(r, doc, item);
    WalkOutline(r, doc, item, depth + 1, budget);
    more = E(PDFBookmark, GetNextSibling)(doc, item, &item);
  }
  E(WideString, Release)(title);
  E(PDFBookmark, Destroy)(item);
}

int HFTTest_Outline(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnDocument(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, "outline");
  int budget = 10000;
  WalkOutline(r, doc, NULL, 0, &budget);
  EXPECT(budget > 0);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "outline");
}
