/* The rendering, font and page text checks. "render FILE\nOUT[\nMODE]"
 * renders every page at 100 dpi onto white through a render context, a
 * bitmap device and the progressive renderer with a pause after every
 * step, and writes page N to OUT with "%d" replaced by N as binary PPM
 * (and "page N WxH steps S ms T", T the milliseconds of loading, parsing and
 * rendering the page);
 * MODE is "plain" (the default), "gray", "contrast" or "white" (colour
 * modes 1 to 3 with a black foreground and a white background), "hide"
 * (optional content through a callback that hides the groups whose Name
 * begins with "Hidden") or "short" (a callback record of size 4). "fonts
 * FILE" writes one line per font of the pages' resources, "font PAGE NAME
 * TYPE BASEFONT EMBEDDED", then "width CODE W" for the first 50 codes from
 * FirstChar of each simple font. "text FILE" writes per page the
 * characters of the text page, "char PAGE INDEX UNICODE L B R T X Y" (box
 * and origin), the
 * links, "link PAGE URL", and finds each of the words given after FILE
 * (one a line, or read from the file named by "@PATH") on the pages with
 * the page text finder, "found WORD PAGE" or "missing WORD". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "hfttest.h"

static int32_t RenderPauseAlways(void) { return 1; }

static double RenderNowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

/* The argument's lines: up to max lines copied into lines (each at most
 * 1023 bytes); the count. */
static int RenderLines(const char* argument, char lines[][1024], int max) {
  int count = 0;
  const char* at = argument;
  while (at && *at && count < max) {
    const char* end = strchr(at, '\n');
    size_t length = end ? (size_t)(end - at) : strlen(at);
    if (length > 1023) length = 1023;
    memcpy(lines[count], at, length);
    lines[count][length] = 0;
    ++count;
    at = end ? end + 1 : NULL;
  }
  return count;
}

static HFT_PDFPage RenderLoadPage(HFT_PDFDocument doc, int32_t index) {
  HFT_PDFPage page = E(PDFPage, New)();
  E(PDFPage, Load)(page, doc, E(PDFDocument, GetPage)(doc, index), 1);
  E(PDFPage, ParseContent)(page, NULL);
  return page;
}

static KL_BOOL ShowUnlessHidden(HFT_PDFDictionary group) {
  HFT_ByteString name = E(ByteString, New)();
  E(PDFDictionary, GetString)(group, "Name", &name);
  const char* text = E(ByteString, GetText)(name);
  const KL_BOOL visible = strncmp(text ? text : "", "Hidden", 6) != 0;
  E(ByteString, Release)(name);
  return visible;
}

static int WritePpm(const char* path, HFT_Bitmap bitmap) {
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  const int32_t width = E(Bitmap, GetWidth)(bitmap), height = E(Bitmap, GetHeight)(bitmap);
  fprintf(file, "P6\n%d %d\n255\n", width, height);
  unsigned char* row = (unsigned char*)malloc((size_t)width * 3);
  for (int32_t y = 0; row && y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t argb = E(Bitmap, GetPixel)(bitmap, x, y);
      row[x * 3] = (unsigned char)(argb >> 16);
      row[x * 3 + 1] = (unsigned char)(argb >> 8);
      row[x * 3 + 2] = (unsigned char)argb;
    }
    fwrite(row, 3, (size_t)width, file);
  }
  free(row);
  return fclose(file) == 0 && row != NULL;
}

int HFTTest_Render(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  char lines[3][1024];
  const int count = RenderLines(argument, lines, 3);
  EXPECT(count >= 2);
  HFT_PDFDocument doc = count >= 2 ? HFTTest_OpenLatin1Document(lines[0]) : NULL;
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "render");
  const char* mode = count >= 3 ? lines[2] : "plain";
  HFT_RenderOptions options = E(RenderOptions, New)();
  E(RenderOptions, SetFlags)(options, 0);
  E(RenderOptions, SetForeColor)(options, 0xFF000000);
  E(RenderOptions, SetBackColor)(options, 0xFFFFFFFF);
  if (strcmp(mode, "gray") == 0) E(RenderOptions, SetColorMode)(options, 1);
  if (strcmp(mode, "contrast") == 0) E(RenderOptions, SetColorMode)(options, 2);
  if (strcmp(mode, "white") == 0) E(RenderOptions, SetColorMode)(options, 3);
  HFT_OCContext oc = NULL;
  if (strcmp(mode, "hide") == 0 || strcmp(mode, "short") == 0) {
    HFT_OCContextRecord record = {strcmp(mode, "hide") == 0 ? (int32_t)sizeof(record) : 4,
                                  ShowUnlessHidden, NULL};
    oc = E(RenderOptions, NewOCContext)(&record);
    E(RenderOptions, SetOCContext)(options, oc);
  }
  HFT_PauseHandlerRecord pause_record = {(int32_t)sizeof(pause_record), RenderPauseAlways};
  HFT_PauseHandler pause = E(PauseHandler, New)(&pause_record);
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    const double started = RenderNowMs();
    HFT_PDFPage page = RenderLoadPage(doc, i);
    const float width = E(PDFPage, GetWidth)(page), height = E(PDFPage, GetHeight)(page);
    /* Multiplied before dividing, so whole pixel counts stay whole. */
    int32_t w = (int32_t)(width * 100 / 72), h = (int32_t)(height * 100 / 72);
    if ((float)w < width * 100 / 72) ++w;
    if ((float)h < height * 100 / 72) ++h;
    const float k = 100.0f / 72;
    const HFT_Matrix flip = {k, 0, 0, -k, 0, k * height};
    const HFT_Matrix matrix = E(Matrix, Concat)(E(PDFPage, GetPageMatrix)(page), flip);
    HFT_RenderDevice device = E(BitmapDevice, New)();
    EXPECT(E(BitmapDevice, Create)(device, w, h, 0x018, 0));
    HFT_Bitmap bitmap = E(RenderDevice, GetBitmap)(device);
    E(Bitmap, Clear)(bitmap, 0xFFFFFFFF);
    HFT_RenderContext context = E(RenderContext, NewForPage)(page, 1);
    EXPECT(E(RenderContext, AddPage)(context, page, matrix) != NULL);
    HFT_ProgressiveRenderer renderer = E(ProgressiveRenderer, New)();
    EXPECT(E(ProgressiveRenderer, EstimateProgress)(renderer) == 0);
    E(ProgressiveRenderer, Start)(renderer, context, &device, options, pause);
    int steps = 0, last = 0;
    while (E(ProgressiveRenderer, EstimateProgress)(renderer) < 100 && steps < 1000000) {
      E(ProgressiveRenderer, Continue)(renderer, pause);
      const int progress = E(ProgressiveRenderer, EstimateProgress)(renderer);
      EXPECT(progress >= last);
      last = progress;
      ++steps;
    }
    /* The last objects may still end the run after 100. */
    E(ProgressiveRenderer, Continue)(renderer, pause);
    E(ProgressiveRenderer, Destroy)(renderer);
    const double took = RenderNowMs() - started;
    char path[1100];
    snprintf(path, sizeof(path), lines[1], i + 1);
    EXPECT(WritePpm(path, bitmap));
    HFTTest_Say(r, "page %d %dx%d steps %d ms %.1f\n", i + 1, w, h, steps, took);
    E(RenderContext, Destroy)(context);
    E(BitmapDevice, Destroy)(device);
    E(PDFPage, Destroy)(page);
  }
  E(PauseHandler, Release)(pause);
  E(RenderOptions, DestroyOCContext)(oc);
  E(RenderOptions, Destroy)(options);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "render");
}

static const char* FontKindName(int32_t type) {
  switch (type) {
    case 1:
      return "Type1";
    case 2:
      return "TrueType";
    case 3:
      return "Type3";
    case 4:
      return "Type0";
    default:
      return "?";
  }
}

int HFTTest_Fonts(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_PDFDocument doc = argument ? HFTTest_OpenLatin1Document(argument) : NULL;
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "fonts");
  HFT_ByteString key = E(ByteString, New)();
  HFT_ByteString names = E(ByteString, New)();
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    HFT_PDFPage page = RenderLoadPage(doc, i);
    HFT_PDFDictionary resources = E(PDFDictionary, GetDict)(E(PDFPage, GetDict)(page), "Resources");
    HFT_PDFDictionary fonts = resources ? E(PDFDictionary, GetDict)(resources, "Font") : NULL;
    HFT_Position at = fonts ? E(PDFDictionary, GetStartPosition)(fonts) : NULL;
    while (at) {
      HFT_PDFObject value = E(PDFDictionary, GetNextElement)(fonts, &at, &key);
      HFT_PDFDictionary dict = E(PDFObject, GetDict)(value);
      HFT_PDFFont font = dict ? E(Font, Load)(doc, dict) : NULL;
      EXPECT(font != NULL);
      if (!font) continue;
      const int32_t type = E(Font, GetFontType)(font);
      E(Font, GetFontTypeName)(font, &names);
      EXPECT(strcmp(E(ByteString, GetText)(names), FontKindName(type)) == 0);
      HFT_ByteString base = E(ByteString, New)();
      E(Font, GetBaseFont)(font, &base);
      HFTTest_Say(r, "font %d %s %s %s %s\n", i + 1, E(ByteString, GetText)(key),
                  E(ByteString, GetText)(names), E(ByteString, GetText)(base),
                  E(Font, IsEmbedded)(font) ? "yes" : "no");
      E(ByteString, Release)(base);
      if (type != 4) {
        const int32_t first = E(PDFDictionary, GetInteger)(dict, "FirstChar");
        for (int32_t code = first; code < first + 50 && code < 256; ++code)
          HFTTest_Say(r, "width %d %d\n", code, E(Font, GetCharWidth)(font, code));
      }
      EXPECT((E(Font, AsType3Font)(font) != NULL) == (type == 3));
      E(Font, Destroy)(font);
    }
    E(PDFPage, Destroy)(page);
  }
  E(ByteString, Release)(names);
  E(ByteString, Release)(key);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "fonts");
}

/* UTF-8 text (characters of the basic plane) as zero-terminated UTF-16. */
static void Utf8ToUtf16(const char* in, char16_t* out, size_t capacity) {
  size_t n = 0;
  const unsigned char* p = (const unsigned char*)in;
  while (*p && n + 1 < capacity) {
    unsigned code = *p++;
    if (code >= 0xE0 && p[0] && p[1]) {
      code = ((code & 0x0F) << 12) | ((unsigned)(p[0] & 0x3F) << 6) | (p[1] & 0x3F);
      p += 2;
    } else if (code >= 0xC0 && p[0]) {
      code = ((code & 0x1F) << 6) | (p[0] & 0x3F);
      p += 1;
    }
    out[n++] = (char16_t)code;
  }
  out[n] = 0;
}

int HFTTest_Text(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  static char lines[512][1024];
  int count = RenderLines(argument, lines, 512);
  /* "@PATH" after FILE: the words are read from PATH, one a line. */
  if (count == 2 && lines[1][0] == '@') {
    FILE* words = fopen(lines[1] + 1, "r");
    count = 1;
    while (words && count < 512 && fgets(lines[count], 1024, words)) {
      lines[count][strcspn(lines[count], "\r\n")] = 0;
      if (lines[count][0]) ++count;
    }
    if (words) fclose(words);
  }
  HFT_PDFDocument doc = count >= 1 ? HFTTest_OpenLatin1Document(lines[0]) : NULL;
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "text");
  const int32_t pages = E(PDFDocument, GetPageCount)(doc);
  HFT_WideString url = E(WideString, New)();
  for (int32_t i = 0; i < pages; ++i) {
    HFT_PDFPage page = RenderLoadPage(doc, i);
    HFT_TextPage chars = E(TextPage, New)(page, 0);
    EXPECT(E(TextPage, Parse)(chars));
    for (int32_t c = 0; c < E(TextPage, CountChars)(chars); ++c) {
      HFT_TextCharInfo info;
      E(TextPage, GetCharInfo)(chars, c, &info);
      if (info.kind == 1) continue;
      HFTTest_Say(r, "char %d %d %u %.2f %.2f %.2f %.2f %.2f %.2f\n", i + 1, c, info.unicode,
                  info.box[0], info.box[1], info.box[2], info.box[3], info.originX, info.originY);
    }
    HFT_LinkExtract links = E(LinkExtract, New)();
    if (E(LinkExtract, ExtractLinks)(links, chars)) {
      for (int32_t l = 0; l < E(LinkExtract, CountLinks)(links); ++l) {
        E(LinkExtract, GetURL)(links, l, &url);
        HFTTest_Say(r, "link %d ", i + 1);
        const char16_t* units = E(WideString, GetBuffer)(url);
        for (int32_t u = 0; units && u < E(WideString, GetLength)(url); ++u)
          HFTTest_Say(r, "%c", units[u] < 128 ? (char)units[u] : '?');
        HFTTest_Say(r, "\n");
      }
    }
    E(LinkExtract, Destroy)(links);
    E(TextPage, Destroy)(chars);
    E(PDFPage, Destroy)(page);
  }
  E(WideString, Release)(url);
  for (int w = 1; w < count; ++w) {
    char16_t word[1024];
    Utf8ToUtf16(lines[w], word, 1024);
    int found = 0;
    for (int32_t i = 0; i < pages && !found; ++i) {
      HFT_PDFPage page = E(PDFPage, New)();
      E(PDFPage, Load)(page, doc, E(PDFDocument, GetPage)(doc, i), 0);
      HFT_PageTextFind find = E(PageTextFind, New)();
      E(PageTextFind, Start)(find, page, word, 0, 1, NULL);
      if (E(PageTextFind, GetStatus)(find) == 2) {
        found = 1;
        HFTTest_Say(r, "found %s %d\n", lines[w], i + 1);
      }
      E(PageTextFind, Destroy)(find);
      E(PDFPage, Destroy)(page);
    }
    if (!found) HFTTest_Say(r, "missing %s\n", lines[w]);
  }
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "text");
}
