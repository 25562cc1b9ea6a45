/* The optional-content check. "layers FILE" writes, for every page, the
 * names of the groups 42/3 finds in its resources ("page I: NAME ..."),
 * then every group of the document ("all: ...") and its state for each
 * usage through 38/4 ("usage U: NAME=STATE ..."). It then registers an
 * observer through 42/10 (twice), turns every group's state over with
 * notice, sets the same state again with notice and turns it back without
 * notice: "told T of G" counts the calls and the groups. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

static int g_layers_told;
static int g_layers_wrong_state;
static KL_BOOL g_layers_expected;

static void LayersObserver(HFT_PDFDocument doc, HFT_PDFOCGroup group, KL_BOOL visible) {
  (void)doc;
  ++g_layers_told;
  if (visible != g_layers_expected || !E(PDFOCGroup, GetDict)(group)) ++g_layers_wrong_state;
}

static void SayGroups(HFTTest_Report* r, HFT_PtrArray groups) {
  HFT_WideString name = E(WideString, New)();
  for (int32_t i = 0; i < E(PtrArray, GetSize)(groups); ++i) {
    HFT_PDFOCGroup group = E(PDFOCGroup, New)((HFT_PDFDictionary)E(PtrArray, GetAt)(groups, i));
    E(WideString, Empty)(name);
    E(PDFOCGroup, GetName)(group, &name);
    HFTTest_Say(r, " ");
    HFTTest_SayWide(r, name);
    E(PDFOCGroup, Destroy)(group);
  }
  E(WideString, Release)(name);
}

int HFTTest_Layers(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnDocument(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, "layers");
  HFT_PDFOCProperties properties = E(PDFOCProperties, New)(doc);
  EXPECT(E(PDFOCProperties, GetDocument)(properties) == doc);
  HFT_PtrArray groups = E(PtrArray, New)();
  for (int32_t page = 0; page < E(PDFDocument, GetPageCount)(doc); ++page) {
    E(PtrArray, RemoveAll)(groups);
    const int32_t count = E(PDFOCProperties, GetOCGroups)(properties, &groups, page);
    EXPECT(count == E(PtrArray, GetSize)(groups));
    HFTTest_Say(r, "page %d:", (int)page);
    SayGroups(r, groups);
    HFTTest_Say(r, "\n");
  }
  E(PtrArray, RemoveAll)(groups);
  E(PDFOCProperties, GetOCGroups)(properties, &groups, -1);
  HFTTest_Say(r, "all:");
  SayGroups(r, groups);
  HFTTest_Say(r, "\n");
  const int32_t all = E(PtrArray, GetSize)(groups);
  HFT_WideString name = E(WideString, New)();
  for (int32_t usage = 0; usage < 4; ++usage) {
    HFT_PDFOCContext context = E(PDFOCContext, New)(doc, usage);
    EXPECT(E(PDFOCContext, GetUsageType)(context) == usage);
    HFTTest_Say(r, "usage %d:", (int)usage);
    for (int32_t i = 0; i < all; ++i) {
      HFT_PDFDictionary dict = (HFT_PDFDictionary)E(PtrArray, GetAt)(groups, i);
      EXPECT(E(PDFOCProperties, IsOCGroup)(properties, dict));
      HFT_PDFOCGroup group = E(PDFOCGroup, New)(dict);
      E(WideString, Empty)(name);
      E(PDFOCGroup, GetName)(group, &name);
      HFTTest_Say(r, " ");
      HFTTest_SayWide(r, name);
      HFTTest_Say(r, "=%d", (int)E(PDFOCContext, CheckOCGVisible)(context, dict));
      E(PDFOCGroup, Destroy)(group);
    }
    HFTTest_Say(r, "\n");
    E(PDFOCContext, Destroy)(context);
  }
  E(WideString, Release)(name);

  HFT_PDFOCNotify notify = E(PDFOCNotify, New)(LayersObserver);
  E(PDFOCProperties, AddOCNotify)(0, notify);
  E(PDFOCProperties, AddOCNotify)(0, notify);
  HFT_PDFOCContext context = E(PDFOCContext, New)(doc, 0);
  g_layers_told = g_layers_wrong_state = 0;
  for (int32_t i = 0; i < all; ++i) {
    HFT_PDFDictionary dict = (HFT_PDFDictionary)E(PtrArray, GetAt)(groups, i);
    const KL_BOOL state = E(PDFOCContext, CheckOCGVisible)(context, dict);
    g_layers_expected = !state;
    E(PDFOCContext, SetOCGState)(context, dict, !state, 1);
    E(PDFOCContext, SetOCGState)(context, dict, !state, 1);
    E(PDFOCContext, SetOCGState)(context, dict, state, 0);
    EXPECT(E(PDFOCContext, CheckOCGVisible)(context, dict) == state);
  }
  E(PDFOCProperties, RemoveOCNotify)(0, notify);
  E(PDFOCContext, SetOCGState)(context, (HFT_PDFDictionary)E(PtrArray, GetAt)(groups, 0), 0, 1);
  E(PDFOCContext, SetOCGState)(context, (HFT_PDFDictionary)E(PtrArray, GetAt)(groups, 0), 1, 1);
  EXPECT(g_layers_wrong_state == 0);
  HFTTest_Say(r, "told %d of %d\n", g_layers_told, (int)all);
  E(PDFOCNotify, Destroy)(notify);
  E(PDFOCContext, Destroy)(context);
  E(PtrArray, Release)(groups);
  E(PDFOCProperties, Destroy)(properties);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "layers");
}
