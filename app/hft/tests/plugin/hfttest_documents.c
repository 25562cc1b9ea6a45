/* The open documents and their views: "table" walks every (category,
 * index) of the server; "documents2 FILE" opens, finds and closes a
 * document through category 26; "pages FILE" deletes page 3 of an open
 * document and appends a copy of page 1 through the core entries, announced to the
 * views; "views FILE" moves, zooms and lays out the first view and converts
 * points through its page views. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

static void Narrow16(const char16_t* text, char* out, size_t capacity) {
  size_t n = 0;
  for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n] < 128 ? (char)text[n] : '?';
  out[n] = 0;
}

/* "table": per category with any entry, "cat C entries N end E" (E one past
 * the last non-null index) and one "null C/I" line for each null index
 * below E; categories -1 and 146 to 200 must answer null throughout. */
int HFTTest_Table(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  for (int32_t category = 0; category < 146; ++category) {
    int32_t entries = 0, end = 0;
    for (int32_t index = 0; index < 256; ++index) {
      if (g_hft_server->GetEntry(category, index, g_hft_data)) {
        ++entries;
        end = index + 1;
      }
    }
    if (!entries) continue;
    HFTTest_Say(r, "cat %d entries %d end %d\n", category, entries, end);
    for (int32_t index = 0; index < end; ++index)
      if (!g_hft_server->GetEntry(category, index, g_hft_data))
        HFTTest_Say(r, "null %d/%d\n", category, index);
  }
  int outside = 0;
  for (int32_t index = 0; index < 256; ++index) {
    if (g_hft_server->GetEntry(-1, index, g_hft_data)) ++outside;
    for (int32_t category = 146; category <= 200; ++category)
      if (g_hft_server->GetEntry(category, index, g_hft_data)) ++outside;
  }
  EXPECT(outside == 0);
  return HFTTest_End(r, "table");
}

/* "documents2 FILE": 26/0 opens FILE, 26/1 finds it by its path, 26/2 by
 * its core document, 26/27 answers the path; 26/3 posts the close and the
 * document is still counted until the messages are handled. */
int HFTTest_Documents2(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  if (!argument) {
    EXPECT(argument != NULL);
    return HFTTest_End(r, "documents2");
  }
  char16_t wide[1024];
  HFTTest_Widen(argument, wide, sizeof wide / sizeof wide[0]);
  const int32_t before = E(App, GetDocumentCount)();
  HFT_ReaderDocument doc = E(ReaderDocument, Open)(wide, NULL);
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "documents2");
  EXPECT(E(App, GetDocumentCount)() == before + 1);
  EXPECT(E(ReaderDocument, FindByPath)(1, argument) == doc);
  EXPECT(E(ReaderDocument, FindByPath)(0, argument) == NULL);
  HFT_PDFDocument core = E(ReaderDocument, GetPDFDocument)(doc);
  EXPECT(core != NULL);
  EXPECT(E(ReaderDocument, FindByPDFDocument)(core) == doc);
  HFT_WideString path = E(WideString, New)();
  E(ReaderDocument, GetPath)(doc, &path);
  char narrow[1024];
  Narrow16(E(WideString, GetBuffer)(path), narrow, sizeof narrow);
  E(WideString, Release)(path);
  EXPECT(strcmp(narrow, argument) == 0);
  HFTTest_Say(r, "path %s\n", narrow);
  EXPECT(E(ReaderDocument, GetKind)(doc) == 2);
  EXPECT(E(ReaderDocument, GetViewCount)(doc) >= 1);
  EXPECT(E(ReaderDocument, Close)(doc, 0) == 0);
  /* Posted: still open until the loop runs. */
  EXPECT(E(App, GetDocumentCount)() == before + 1);
  HFTTest_Say(r, "counted %d\n", E(App, GetDocumentCount)());
  return HFTTest_End(r, "documents2");
}

static HFT_ReaderDocument ActiveDocument(HFTTest_Report* r) {
  HFT_ReaderDocument doc = E(App, GetActiveDocument)();
  EXPECT(doc != NULL);
  return doc;
}

/* Begins the report on the first view of the active document; null without
 * one. */
static HFT_DocView BeginOnView(HFTTest_Report* r, char* text, int capacity) {
  HFTTest_Begin(r, text, capacity);
  HFT_ReaderDocument doc = ActiveDocument(r);
  return doc ? E(ReaderDocument, GetView)(doc, 0) : NULL;
}

/* "pages": on the active document, page 3 leaves and a new last page
 * comes, each announced before and after. */
int HFTTest_Pages(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_ReaderDocument doc = ActiveDocument(r);
  if (!doc) return HFTTest_End(r, "pages");
  HFT_PDFDocument core = E(ReaderDocument, GetPDFDocument)(doc);
  const int32_t count = E(PDFDocument, GetPageCount)(core);
  EXPECT(count >= 3);
  if (count < 3) return HFTTest_End(r, "pages");
  EXPECT(E(ReaderDocument, BeginDeletePages)(doc, 2, 1) == 1);
  E(PDFDocument, DeletePage)(core, 2);
  EXPECT(E(ReaderDocument, EndDeletePages)(doc, 2, 1) == 1);
  const int32_t after_delete = E(PDFDocument, GetPageCount)(core);
  EXPECT(after_delete == count - 1);
  EXPECT(E(ReaderDocument, BeginInsertPages)(doc, after_delete + 1, 1) == 0);
  EXPECT(E(ReaderDocument, BeginInsertPages)(doc, after_delete, 1) == 1);
  /* The new last page is a copy of the first: its box, resources and
   * content, the references kept. */
  HFT_PDFDictionary copy = E(PDFDocument, CreateNewPage)(core, after_delete);
  HFT_PDFDictionary first = E(PDFDocument, GetPage)(core, 0);
  EXPECT(copy != NULL && first != NULL);
  static const char* const kCopied[] = {"MediaBox", "Resources", "Contents"};
  for (size_t i = 0; copy && first && i < sizeof kCopied / sizeof kCopied[0]; ++i) {
    HFT_PDFObject value = E(PDFDictionary, GetElement)(first, kCopied[i]);
    EXPECT(value != NULL);
    if (value) E(PDFDictionary, SetAt)(copy, kCopied[i], E(PDFObject, Clone)(value, 0));
  }
  EXPECT(E(ReaderDocument, EndInsertPages)(doc, after_delete, 1) == 1);
  HFT_DocView view = E(ReaderDocument, GetView)(doc, 0);
  EXPECT(view != NULL);
  EXPECT(E(DocView, GetPageCount)(view) == count);
  EXPECT(E(DocView, GetPageView)(view, count) == NULL);
  EXPECT(E(ReaderDocument, IsModified)(doc) == 1);
  HFTTest_Say(r, "pages %d\n", E(DocView, GetPageCount)(view));
  return HFTTest_End(r, "pages");
}

/* "views": the first view of the active document goes to page 5, zooms to
 * 200 % (kind 1), takes layout mode 2 and refuses 4; the page views'
 * conversions are reported for ten points. */
int HFTTest_Views(const char* argument, char* text, int capacity) {
  (void)argument;
  HFTTest_Report report, *r = &report;
  HFT_DocView view = BeginOnView(r, text, capacity);
  EXPECT(view != NULL);
  if (!view) return HFTTest_End(r, "views");
  EXPECT(E(DocView, ShowPage)(view, 4) == 1);
  E(DocView, SetZoom)(view, 1, 2.0f);
  EXPECT(E(DocView, SetLayoutMode)(view, 2) == 1);
  EXPECT(E(DocView, SetLayoutMode)(view, 4) == 0);
  EXPECT(E(DocView, GetPageView)(view, E(DocView, GetPageCount)(view)) == NULL);
  HFTTest_Say(r, "layout %d zoom kind %d\n", E(DocView, GetLayoutMode)(view),
              E(DocView, GetZoomKind)(view));
  HFT_PageView page_view = E(DocView, GetCurrentPageView)(view);
  EXPECT(page_view != NULL);
  if (!page_view) return HFTTest_End(r, "views");
  const HFT_IntRect rect = E(PageView, GetDeviceRect)(page_view);
  for (int i = 0; i < 10; ++i) {
    const int32_t x = rect.left + (rect.right - rect.left) * (i + 1) / 11;
    const int32_t y = rect.top + (rect.bottom - rect.top) * (10 - i) / 11;
    float px = 0, py = 0;
    E(PageView, DeviceToPage)(page_view, x, y, &px, &py);
    int32_t dx = 0, dy = 0;
    const HFT_Point point = {px, py};
    E(PageView, PageToDevice)(page_view, point, &dx, &dy);
    EXPECT(dx - x <= 1 && x - dx <= 1 && dy - y <= 1 && y - dy <= 1);
    HFTTest_Say(r, "point %d %d page %d %.2f %.2f\n", x, y, E(PageView, GetPageIndex)(page_view),
                px, py);
  }
  return HFTTest_End(r, "views");
}

/* The pixel (blue, green, red) at (x, y) of the current page's capture,
 * relative to the captured area; 0 when there is no capture. */
static int CapturedPixel(HFT_DocView view, int32_t x, int32_t y, uint8_t bgr[3]) {
  HFT_Bitmap bitmap = E(DocView, CaptureBitmap)(view);
  if (!bitmap) return 0;
  int ok = x >= 0 && y >= 0 && x < E(Bitmap, GetWidth)(bitmap) && y < E(Bitmap, GetHeight)(bitmap);
  if (ok) {
    const uint8_t* row = E(Bitmap, GetScanline)(bitmap, y);
    memcpy(bgr, row + x * 3, 3);
  }
  E(Bitmap, Release)(bitmap);
  return ok;
}

/* Where "fill" draws: a square in the white lower part of the current
 * page, relative to the capture (which starts at the visible page's top
 * left) and in window pixels. */
static int FillSpot(HFT_DocView view, int32_t* cx, int32_t* cy, HFT_IntRect* square) {
  HFT_PageView page_view = E(DocView, GetCurrentPageView)(view);
  if (!page_view) return 0;
  const HFT_IntRect page = E(PageView, GetDeviceRect)(page_view);
  const int32_t left = page.left < 0 ? 0 : page.left;
  const int32_t top = page.top < 0 ? 0 : page.top;
  /* A third down the visible page, well below the one line of text. */
  square->left = left + 40;
  square->top = top + 300;
  square->right = square->left + 20;
  square->bottom = square->top + 20;
  *cx = square->left - left + 10;
  *cy = square->top - top + 10;
  return 1;
}

/* Where the fill checks paint: the square FillSpot chooses on the first
 * view of the active document, and its middle in the capture. */
typedef struct FillTarget {
  HFT_DocView view;
  int32_t cx, cy;
  HFT_IntRect square;
} FillTarget;

/* A fill check: step runs on the target when there is one. */
static int OnFillTarget(char* text, int capacity, const char* name,
                        void (*step)(HFTTest_Report* r, const FillTarget* target)) {
  HFTTest_Report report, *r = &report;
  FillTarget target = {NULL, 0, 0, {0, 0, 0, 0}};
  target.view = BeginOnView(r, text, capacity);
  EXPECT(target.view != NULL && FillSpot(target.view, &target.cx, &target.cy, &target.square));
  if (target.view) step(r, &target);
  return HFTTest_End(r, name);
}

/* The captured pixel in the middle of the target, said after label. */
static void SayPixel(HFTTest_Report* r, const FillTarget* target, const char* label) {
  uint8_t rgb[3] = {0, 0, 0};
  EXPECT(CapturedPixel(target->view, target->cx, target->cy, rgb));
  HFTTest_Say(r, "%s %d %d %d\n", label, rgb[0], rgb[1], rgb[2]);
}

static void FillTwice(HFTTest_Report* r, const FillTarget* target) {
  const HFT_IntRect* square = &target->square;
  SayPixel(r, target, "before");
  E(DocView, FillRect)
  (target->view, square->left, square->top, square->right, square->bottom, 0x800000FFu, 1);
  SayPixel(r, target, "translucent");
  E(DocView, FillRect)
  (target->view, square->left, square->top, square->right, square->bottom, 0x00FF0000u, 0);
  SayPixel(r, target, "opaque");
}

/* "fill": red with alpha 128 over the white page gives the half blend in
 * the capture; opaque blue gives blue. */
int HFTTest_Fill(const char* argument, char* text, int capacity) {
  (void)argument;
  return OnFillTarget(text, capacity, "fill", FillTwice);
}

/* "capture PATH": 31/30's bitmap of the current page written to PATH as a
 * binary PPM, with where it starts in the page window: "capture W H at DX
 * DY page N PX PY", (PX, PY) the page point of the device point (DX, DY). */
int HFTTest_Capture(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_DocView view = BeginOnView(r, text, capacity);
  HFT_PageView page_view = view ? E(DocView, GetCurrentPageView)(view) : NULL;
  HFT_Bitmap bitmap = view ? E(DocView, CaptureBitmap)(view) : NULL;
  EXPECT(page_view != NULL);
  EXPECT(bitmap != NULL);
  EXPECT(argument != NULL);
  if (!page_view || !bitmap || !argument) {
    if (bitmap) E(Bitmap, Release)(bitmap);
    return HFTTest_End(r, "capture");
  }
  const HFT_IntRect page = E(PageView, GetDeviceRect)(page_view);
  const int32_t left = page.left < 0 ? 0 : page.left;
  const int32_t top = page.top < 0 ? 0 : page.top;
  const int32_t width = E(Bitmap, GetWidth)(bitmap), height = E(Bitmap, GetHeight)(bitmap);
  FILE* file = fopen(argument, "wb");
  EXPECT(file != NULL);
  if (file) {
    fprintf(file, "P6\n%d %d\n255\n", (int)width, (int)height);
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* row = E(Bitmap, GetScanline)(bitmap, y);
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t rgb[3] = {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
        fwrite(rgb, 1, 3, file);
      }
    }
    fclose(file);
  }
  float px = 0, py = 0;
  E(PageView, DeviceToPage)(page_view, left, top, &px, &py);
  HFTTest_Say(r, "capture %d %d at %d %d page %d %.2f %.2f\n", (int)width, (int)height, (int)left,
              (int)top, (int)E(PageView, GetPageIndex)(page_view), px, py);
  E(Bitmap, Release)(bitmap);
  return HFTTest_End(r, "capture");
}

static void SayRepainted(HFTTest_Report* r, const FillTarget* target) {
  SayPixel(r, target, "repainted");
}

/* "fillgone": after a repaint the page shows its own pixels again. */
int HFTTest_FillGone(const char* argument, char* text, int capacity) {
  (void)argument;
  return OnFillTarget(text, capacity, "fillgone", SayRepainted);
}

/* The device point of a page point of the page view. */
static void DevicePoint(HFT_PageView page_view, float x, float y, int32_t* dx, int32_t* dy) {
  const HFT_Point point = {x, y};
  E(PageView, PageToDevice)(page_view, point, dx, dy);
}

/* "selection [word]": the document's model driven as the mouse drives it.
 * A press on blank paper drags a rectangle (33/10 answers 1 until the
 * release; a drag over text is none); then a press at the left edge of the
 * line's second word "words", moves over it and the release at its right
 * edge (33/5, 33/6, 33/8), or with "word" a double click on it (33/7);
 * 33/3 changes nothing; 33/2 and 33/12 report the selection. */
int HFTTest_Selection(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_ReaderDocument doc = ActiveDocument(r);
  HFT_TextSelection model = doc ? E(ReaderDocument, GetTextSelection)(doc) : NULL;
  HFT_DocView view = doc ? E(ReaderDocument, GetView)(doc, 0) : NULL;
  HFT_PageView page_view = view ? E(DocView, GetPageView)(view, 0) : NULL;
  EXPECT(model != NULL);
  EXPECT(page_view != NULL);
  if (!model || !page_view) return HFTTest_End(r, "selection");
  EXPECT(E(ReaderDocument, GetTextSelection)(doc) == model);
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  EXPECT(E(TextSelection, IsSelecting)(model, 0, 0, 0) == 0);
  DevicePoint(page_view, 300.0f, 600.0f, &x0, &y0);
  DevicePoint(page_view, 340.0f, 560.0f, &x1, &y1);
  E(TextSelection, Begin)(model, page_view, x0, y0);
  EXPECT(E(TextSelection, IsSelecting)(model, 0, 0, 0) == 1);
  E(TextSelection, Extend)(model, page_view, x1, y1);
  EXPECT(E(TextSelection, IsSelecting)(model, 1, 2, 3) == 1);
  EXPECT(E(TextSelection, End)(model, page_view, x1, y1) == 1);
  EXPECT(E(TextSelection, IsSelecting)(model, 0, 0, 0) == 0);
  EXPECT(E(TextSelection, HasSelection)(model) == 0); /* no text there */
  /* The line's baseline is at 720 in 24-point Helvetica from x 72: "words"
   * runs from about 154.7 to 218.7. */
  if (argument && strcmp(argument, "word") == 0) {
    DevicePoint(page_view, 186.0f, 726.0f, &x0, &y0);
    E(TextSelection, SelectWord)(model, page_view, x0, y0);
    x1 = x0, y1 = y0;
  } else {
    DevicePoint(page_view, 155.5f, 726.0f, &x0, &y0);
    E(TextSelection, Begin)(model, page_view, x0, y0);
    EXPECT(E(TextSelection, IsSelecting)(model, 0, 0, 0) == 0);
    for (int32_t step = 1; step <= 4; ++step) {
      DevicePoint(page_view, 155.5f + 62.5f * (float)step / 4.0f, 726.0f, &x1, &y1);
      E(TextSelection, Extend)(model, page_view, x1, y1);
    }
    EXPECT(E(TextSelection, End)(model, page_view, x1, y1) == 1);
  }
  const int32_t rect[4] = {1, 2, 3, 4};
  EXPECT(E(TextSelection, SetValue)(model, 5, (void*)rect) == 0);
  EXPECT(E(TextSelection, SetValue)(model, 5, NULL) == 0);
  HFT_WideString selected = E(WideString, New)();
  EXPECT(E(TextSelection, GetText)(model, &selected) == 1);
  char narrow[256];
  Narrow16(E(WideString, GetBuffer)(selected), narrow, sizeof narrow);
  E(WideString, Release)(selected);
  int32_t count = -1;
  EXPECT(E(TextSelection, GetRects)(model, 0, NULL, &count) == 1);
  HFTTest_Say(r, "rects %d\n", count);
  if (count > 0 && count < 16) {
    HFT_FloatRect rects[16];
    int32_t wrong = count + 1;
    EXPECT(E(TextSelection, GetRects)(model, 0, rects, &wrong) == 0);
    EXPECT(E(TextSelection, GetRects)(model, 0, rects, &count) == 1);
    for (int32_t i = 0; i < count; ++i)
      HFTTest_Say(r, "rect %.0f %.0f %.0f %.0f\n", rects[i].left, rects[i].bottom, rects[i].right,
                  rects[i].top);
  }
  HFTTest_Say(r, "selected [%s] has %d from %d %d to %d %d\n", narrow,
              E(TextSelection, HasSelection)(model), x0, y0, x1, y1);
  return HFTTest_End(r, "selection");
}
