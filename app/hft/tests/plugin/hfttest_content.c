/* The page-content checks. "page FILE" parses every page with a pause that
 * stops the parse at every step and writes, per page, the object list: one line
 * "TYPE LEFT BOTTOM RIGHT TOP" per object, the objects of a form object
 * indented below it. "edit FILE\nOUT" moves every text object 10 points
 * right, paints every path red, writes the content back and saves OUT;
 * "regen FILE\nOUT" writes the content back unchanged. "marks FILE"
 * writes the MCID of every text object. "parser FILE" writes, per object
 * number, the offset, generation and kind of the cross-reference entry,
 * the file version and each revision's end, then opens FILE again as a
 * linearized file and writes its first page and last cross-reference
 * offset. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

static int g_pauses;
static int32_t PauseAlways(void) {
  ++g_pauses;
  return 1;
}

static void ListForm(HFTTest_Report* r, HFT_PDFFormXObject form, int depth);

static void ListObject(HFTTest_Report* r, HFT_PDFPageObject object, int depth) {
  HFT_FloatRect box = E(PageObject, GetBBox)(object);
  int32_t type = E(PageObject, GetType)(object);
  HFTTest_Say(r, "%*s%d %.2f %.2f %.2f %.2f\n", depth * 2, "", type, box.left, box.bottom,
              box.right, box.top);
  if (type == 5) ListForm(r, E(FormObject, GetForm)(object), depth + 1);
}

static void ListForm(HFTTest_Report* r, HFT_PDFFormXObject form, int depth) {
  if (!form) return;
  EXPECT(E(FormXObject, IsParsed)(form));
  HFT_Position at = E(FormXObject, GetFirstObjectPosition)(form);
  while (at) ListObject(r, E(FormXObject, GetNextObject)(form, &at), depth);
}

/* A loaded page parsed to the end; the page's steps go to *steps. */
static HFT_PDFPage ParsePage(HFTTest_Report* r, HFT_PDFDocument doc, int32_t index, int* steps) {
  HFT_PDFPage page = E(PDFPage, New)();
  E(PDFPage, Load)(page, doc, E(PDFDocument, GetPage)(doc, index), 0);
  HFT_PauseHandlerRecord record = {(int32_t)sizeof(record), PauseAlways};
  HFT_PauseHandler pause = E(PauseHandler, New)(&record);
  E(PDFPage, StartParse)(page, NULL);
  *steps = 0;
  while (E(PDFPage, GetParseState)(page) == 1 && *steps < 1000000) {
    E(PDFPage, ContinueParse)(page, pause);
    ++*steps;
  }
  E(PauseHandler, Release)(pause);
  EXPECT(E(PDFPage, IsParsed)(page));
  EXPECT(E(PDFPage, EstimateParseProgress)(page) == 100);
  return page;
}

/* The check over every page of the document at argument: each page parsed
 * to the end goes to visit with its index and parse steps, then the
 * document closes. */
typedef void (*HFTTest_PageVisit)(HFTTest_Report* r, HFT_PDFPage page, int32_t index, int steps);
static int OnEveryPage(const char* argument, char* text, int capacity, const char* name,
                       HFTTest_PageVisit visit) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnLatin1Document(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, name);
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    int steps = 0;
    HFT_PDFPage page = ParsePage(r, doc, i, &steps);
    visit(r, page, i, steps);
    E(PDFPage, Destroy)(page);
  }
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, name);
}

static void ListPage(HFTTest_Report* r, HFT_PDFPage page, int32_t index, int steps) {
  /* The pause is asked after every step of the parse, and stops it. */
  EXPECT(steps > 1);
  HFTTest_Say(r, "page %d\n", index + 1);
  HFT_Position at = E(PDFPage, GetFirstObjectPosition)(page);
  while (at) ListObject(r, E(PDFPage, GetNextObject)(page, &at), 0);
}

int HFTTest_Page(const char* argument, char* text, int capacity) {
  return OnEveryPage(argument, text, capacity, "page", ListPage);
}

static int Rewrite(const char* argument, char* text, int capacity, int edit, const char* name) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  char in[1024], out[1024];
  EXPECT(HFTTest_SplitTwo(argument, in, out, sizeof in));
  HFT_PDFDocument doc = in[0] ? HFTTest_OpenLatin1Document(in) : NULL;
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, name);
  HFT_PDFObject rgb_name = E(PDFName, New)("DeviceRGB");
  HFT_PDFColorSpace rgb = E(PDFDocument, LoadColorSpace)(doc, rgb_name);
  EXPECT(rgb != NULL);
  const float red[3] = {1, 0, 0};
  const HFT_Matrix right = {1, 0, 0, 1, 10, 0};
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    int steps = 0, texts = 0, paths = 0;
    HFT_PDFPage page = ParsePage(r, doc, i, &steps);
    HFT_Position at = E(PDFPage, GetFirstObjectPosition)(page);
    while (at && edit) {
      HFT_PDFPageObject object = E(PDFPage, GetNextObject)(page, &at);
      if (E(PageObject, GetType)(object) == 1) {
        E(TextObject, Transform)(object, right);
        ++texts;
      } else if (E(PageObject, GetType)(object) == 2) {
        HFT_PDFColorState colors = E(PageObject, GetColorState)(object);
        EXPECT(E(ColorState, SetFillColor)(colors, rgb, red, 3) == 0x0000ff);
        EXPECT(E(ColorState, SetStrokeColor)(colors, rgb, red, 3) == 0x0000ff);
        EXPECT(E(ColorState, SetFillColor)(colors, rgb, red, 2) == 2);
        ++paths;
      }
    }
    E(PDFPage, GenerateContent)(page);
    HFTTest_Say(r, "page %d: %d texts moved, %d paths red\n", i + 1, texts, paths);
    E(PDFPage, Destroy)(page);
  }
  E(PDFObject, Release)(rgb_name);
  EXPECT(E(PDFDocument, SaveAs)(doc, out, 0, 0) == 1);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, name);
}

int HFTTest_Edit(const char* argument, char* text, int capacity) {
  return Rewrite(argument, text, capacity, 1, "edit");
}
int HFTTest_Regen(const char* argument, char* text, int capacity) {
  return Rewrite(argument, text, capacity, 0, "regen");
}

static void ListMarks(HFTTest_Report* r, HFT_PDFPage page, int32_t index, int steps) {
  (void)index;
  (void)steps;
  HFT_Position at = E(PDFPage, GetFirstObjectPosition)(page);
  while (at) {
    HFT_PDFPageObject object = E(PDFPage, GetNextObject)(page, &at);
    if (E(PageObject, GetType)(object) != 1) continue;
    HFT_PDFContentMark mark = E(PageObject, GetContentMark)(object);
    HFTTest_Say(r, "mcid %d\n", E(ContentMark, GetMCID)(mark));
  }
}

int HFTTest_Marks(const char* argument, char* text, int capacity) {
  return OnEveryPage(argument, text, capacity, "marks", ListMarks);
}

int HFTTest_Parser(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_PDFParser parser = E(Parser, New)();
  EXPECT(E(Parser, OpenFile)(parser, "/nonexistent/missing.pdf", NULL) == 1);
  const int32_t opened = argument ? E(Parser, OpenFile)(parser, argument, NULL) : 1;
  EXPECT(opened == 0);
  if (opened != 0) {
    E(Parser, Destroy)(parser);
    return HFTTest_End(r, "parser");
  }
  for (int32_t n = 1; n <= E(Parser, GetLastObjNum)(parser); ++n) {
    const int32_t offset = E(Parser, GetObjectOffset)(parser, n);
    const int32_t generation = E(Parser, GetObjectGeneration)(parser, n);
    /* The entry's kind: free without an offset; in the file when the
     * object at the offset is this one; else inside the object stream
     * there. */
    const char* kind = "free";
    if (offset > 0) {
      HFT_PDFObject at = E(Parser, ParseIndirectObjectAt)(parser, NULL, offset, n, NULL);
      kind = at ? "uncompressed" : "compressed";
      E(PDFObject, Release)(at);
    }
    HFTTest_Say(r, "object %d %d %d %s\n", n, offset, generation, kind);
  }
  HFTTest_Say(r, "version %d\n", E(Parser, GetFileVersion)(parser));
  HFT_DWordArray ends = E(DWordArray, New)();
  E(Parser, GetRevisionEnds)(parser, &ends);
  for (int32_t i = 0; i < E(DWordArray, GetSize)(ends); ++i)
    HFTTest_Say(r, "end %u\n", E(DWordArray, GetAt)(ends, i));
  E(DWordArray, Release)(ends);

  HFT_FileRead reader = E(FileRead, OpenFile)(argument);
  EXPECT(reader != NULL);
  if (reader) {
    EXPECT(E(Parser, OpenLinearized)(parser, reader, NULL) == 0);
    HFTTest_Say(r, "first page %d\n", E(Parser, GetFirstPageNum)(parser));
    HFTTest_Say(r, "last xref %d\n", E(Parser, GetLastXrefOffset)(parser));
  }
  E(Parser, Destroy)(parser);
  return HFTTest_End(r, "parser");
}
