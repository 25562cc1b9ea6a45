/* The colour and image checks. "colors FILE" loads every colour space of
 * the pages' resources and writes, for samples t = 0, 0.5 and 1 (each
 * component at min + t x (max - min) of its default range; an Indexed
 * space at the indexes 0 to 2 instead), "color KEY FAMILY T R G B" with
 * the colour's RGB from 108/10. "images FILE\nOUT" makes every image of
 * the pages' top-level image objects a green bitmap of its size (at most
 * 64 x 64) through 113/13 and saves the document to OUT. "archive FILE"
 * writes every page's objects through the page archive (116), reads them
 * (117) into a new page of a new document, draws both pages at 72 dpi and
 * writes "archive PAGE OBJECTS DIFFERING", DIFFERING the pixels that are
 * not the same. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

static HFT_PDFPage ImagesLoadPage(HFT_PDFDocument doc, int32_t index) {
  HFT_PDFPage page = E(PDFPage, New)();
  E(PDFPage, Load)(page, doc, E(PDFDocument, GetPage)(doc, index), 1);
  E(PDFPage, ParseContent)(page, NULL);
  return page;
}

static void SayColor(HFTTest_Report* r, const char* key, HFT_PDFColorSpace space, float t,
                     const float* values) {
  HFT_PDFColor color = E(Color, New)();
  E(Color, SetColorSpace)(color, space);
  E(Color, SetValue)(color, values);
  int32_t red = -1, green = -1, blue = -1;
  EXPECT(E(Color, GetRGB)(color, &red, &green, &blue));
  /* The space's own conversion gives the same channels before truncation. */
  float fr = 0, fg = 0, fb = 0;
  EXPECT(E(ColorSpace, GetRGB)(space, values, &fr, &fg, &fb));
  EXPECT((int32_t)(fr * 255) == red && (int32_t)(fg * 255) == green && (int32_t)(fb * 255) == blue);
  HFTTest_Say(r, "color %s %d %.1f %d %d %d\n", key, E(ColorSpace, GetFamily)(space), t, red, green,
              blue);
  E(Color, Destroy)(color);
}

int HFTTest_Colors(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnLatin1Document(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, "colors");
  HFT_ByteString key = E(ByteString, New)();
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    HFT_PDFDictionary page = E(PDFDocument, GetPage)(doc, i);
    HFT_PDFDictionary resources = E(PDFDictionary, GetDict)(page, "Resources");
    HFT_PDFDictionary spaces =
        resources ? E(PDFDictionary, GetDict)(resources, "ColorSpace") : NULL;
    HFT_Position at = spaces ? E(PDFDictionary, GetStartPosition)(spaces) : NULL;
    while (at) {
      HFT_PDFObject value = E(PDFDictionary, GetNextElement)(spaces, &at, &key);
      HFT_PDFColorSpace space = E(ColorSpace, Load)(doc, E(PDFObject, GetDirect)(value));
      EXPECT(space != NULL);
      if (!space) continue;
      const int32_t n = E(ColorSpace, CountComponents)(space);
      EXPECT(E(ColorSpace, GetBufSize)(space) == n * 4);
      const char* name = E(ByteString, GetText)(key);
      for (int s = 0; s < 3 && n <= 16; ++s) {
        const float t = 0.5f * (float)s;
        float values[16] = {0};
        if (E(ColorSpace, GetFamily)(space) == 10) {
          values[0] = (float)s;
        } else {
          for (int32_t c = 0; c < n; ++c) {
            float v = 0, lo = 0, hi = 1;
            E(ColorSpace, GetDefaultValue)(space, c, &v, &lo, &hi);
            values[c] = lo + t * (hi - lo);
          }
        }
        SayColor(r, name, space, t, values);
      }
      E(ColorSpace, Release)(space);
    }
  }
  E(ByteString, Release)(key);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "colors");
}

int HFTTest_Images(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  const char* cut = argument ? strchr(argument, '\n') : NULL;
  char path[1024];
  if (!cut || (size_t)(cut - argument) >= sizeof(path)) {
    EXPECT(cut != NULL);
    return HFTTest_End(r, "images");
  }
  memcpy(path, argument, (size_t)(cut - argument));
  path[cut - argument] = 0;
  HFT_PDFDocument doc = HFTTest_OpenLatin1Document(path);
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "images");
  int replaced = 0;
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    HFT_PDFPage page = ImagesLoadPage(doc, i);
    HFT_Position at = E(PDFPage, GetFirstObjectPosition)(page);
    while (at) {
      HFT_PDFPageObject object = E(PDFPage, GetNextObject)(page, &at);
      HFT_PDFImage image =
          E(PageObject, GetType)(object) == 3 ? E(ImageObject, GetImage)(object) : NULL;
      if (!image) continue;
      int32_t w = E(Image, GetWidth)(image), h = E(Image, GetHeight)(image);
      if (w > 64) w = 64;
      if (h > 64) h = 64;
      HFT_Bitmap bitmap = E(Bitmap, New)();
      EXPECT(E(Bitmap, Create)(bitmap, w, h, 0x018, NULL, 0));
      E(Bitmap, Clear)(bitmap, 0xFF00C000);
      EXPECT(E(Image, SetFromBitmap)(image, bitmap, 0));
      EXPECT(E(Image, GetWidth)(image) == w && E(Image, GetHeight)(image) == h);
      E(Bitmap, Release)(bitmap);
      ++replaced;
    }
    E(PDFPage, Destroy)(page);
  }
  HFTTest_Say(r, "replaced %d\n", replaced);
  EXPECT(E(PDFDocument, SaveAs)(doc, cut + 1, 0, 1) == 1);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "images");
}

/* The page drawn through matrix onto a white RGB bitmap of w x h. */
static HFT_RenderDevice ArchiveDraw(HFT_PDFPage page, HFT_Matrix matrix, int32_t w, int32_t h) {
  HFT_RenderDevice device = E(BitmapDevice, New)();
  E(BitmapDevice, Create)(device, w, h, 0x018, 0);
  E(Bitmap, Clear)(E(RenderDevice, GetBitmap)(device), 0xFFFFFFFF);
  HFT_RenderContext context = E(RenderContext, NewForPage)(page, 1);
  E(RenderContext, AddPage)(context, page, matrix);
  E(RenderContext, Render)(context, device, NULL, NULL);
  E(RenderContext, Destroy)(context);
  return device;
}

int HFTTest_Archive(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnLatin1Document(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, "archive");
  for (int32_t i = 0; i < E(PDFDocument, GetPageCount)(doc); ++i) {
    HFT_PDFPage source = ImagesLoadPage(doc, i);
    HFT_PageArchiveWriter writer = E(PageArchiveWriter, New)(doc);
    const int32_t count = E(PDFPage, CountObjects)(source);
    for (int32_t n = 0; n < count; ++n)
      E(PageArchiveWriter, WritePageObject)(writer, E(PDFPage, GetObjectByIndex)(source, n));
    /* The page archive writer is an object archive writer too. */
    HFT_ObjectArchiveWriter bytes = (HFT_ObjectArchiveWriter)writer;
    HFT_PDFDocument target = E(PDFDocument, New)();
    HFT_PDFPage copy = E(PDFPage, New)();
    E(PDFPage, Load)(copy, target, E(PDFDocument, CreateNewPage)(target, 0), 1);
    E(PDFPage, ParseContent)(copy, NULL);
    HFT_PageArchiveReader reader = E(PageArchiveReader, New)(
        copy, E(ObjectArchiveWriter, GetData)(bytes), E(ObjectArchiveWriter, GetSize)(bytes));
    int read = 0;
    for (int32_t n = 0; n < count; ++n) {
      HFT_PDFPageObject object = NULL;
      E(PageArchiveReader, ReadPageObject)(reader, &object);
      if (!object) break;
      E(PDFPage, InsertObject)(copy, E(PDFPage, GetLastObjectPosition)(copy), object);
      ++read;
    }
    EXPECT(read == count);
    E(PageArchiveReader, Destroy)(reader);
    E(PageArchiveWriter, Destroy)(writer);
    const int32_t w = (int32_t)E(PDFPage, GetWidth)(source);
    const int32_t h = (int32_t)E(PDFPage, GetHeight)(source);
    const HFT_Matrix matrix = E(PDFPage, GetDisplayMatrix)(source, 0, 0, w, h, 0);
    HFT_RenderDevice a = ArchiveDraw(source, matrix, w, h);
    HFT_RenderDevice b = ArchiveDraw(copy, matrix, w, h);
    HFT_Bitmap first = E(RenderDevice, GetBitmap)(a), second = E(RenderDevice, GetBitmap)(b);
    long differing = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        differing += E(Bitmap, GetPixel)(first, x, y) != E(Bitmap, GetPixel)(second, x, y);
    HFTTest_Say(r, "archive %d %d %ld\n", i + 1, read, differing);
    EXPECT(differing == 0);
    E(BitmapDevice, Destroy)(a);
    E(BitmapDevice, Destroy)(b);
    E(PDFPage, Destroy)(copy);
    E(PDFDocument, Destroy)(target);
    E(PDFPage, Destroy)(source);
  }
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "archive");
}
