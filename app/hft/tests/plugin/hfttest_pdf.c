/* The document-layer checks: "objects OUT" builds a document from nothing
 * through categories 34 and 61 to 68 and saves it to OUT; "fdf OUT" builds
 * an FDF document with two fields, writes it to text and saves it to OUT;
 * "pdfstreams FILE" reads every stream of FILE whole and block by block and
 * reports each one's size and image filter; "documents DIR" opens, walks
 * and appends to files in DIR (below). */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

#define OBJ(x) ((HFT_PDFObject)(x))

static void AddPage(HFT_PDFDocument doc, int32_t index, uint32_t font, const char* text) {
  HFT_PDFDictionary page = E(PDFDocument, CreateNewPage)(doc, index);
  HFT_FloatRect box = {0, 0, 300, 200};
  E(PDFDictionary, SetRect)(page, "MediaBox", box);
  HFT_PDFDictionary resources = E(PDFDictionary, New)();
  HFT_PDFDictionary fonts = E(PDFDictionary, New)();
  E(PDFDictionary, SetReference)(fonts, "F1", doc, font);
  E(PDFDictionary, SetAt)(resources, "Font", OBJ(fonts));
  E(PDFDictionary, SetAt)(page, "Resources", OBJ(resources));
  char content[128];
  int length = snprintf(content, sizeof content, "BT /F1 14 Tf 30 100 Td (%s) Tj ET", text);
  HFT_PDFStream stream = E(PDFStream, New)();
  HFT_PDFDictionary dict = E(PDFDictionary, New)();
  E(PDFStream, Reset)(stream, content, (uint32_t)length, dict);
  E(PDFDictionary, SetReference)
  (page, "Contents", doc, E(PDFDocument, AddIndirectObject)(doc, OBJ(stream)));
}

int HFTTest_Objects(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_PDFDocument doc = E(PDFDocument, New)();
  EXPECT(doc != NULL);
  if (!doc || !argument) return HFTTest_End(r, "objects");

  HFT_PDFFont font = E(PDFDocument, AddStandardFont)(doc, "Helvetica", NULL);
  EXPECT(font != NULL);
  /* The font's dictionary is the page resources' F1. */
  HFT_PDFDictionary font_dict = E(PDFDictionary, New)();
  E(PDFDictionary, SetName)(font_dict, "Type", "Font");
  E(PDFDictionary, SetName)(font_dict, "Subtype", "Type1");
  E(PDFDictionary, SetName)(font_dict, "BaseFont", "Helvetica");
  uint32_t font_num = E(PDFDocument, AddIndirectObject)(doc, OBJ(font_dict));
  AddPage(doc, 0, font_num, "First page");
  AddPage(doc, 1, font_num, "Third page");
  AddPage(doc, 1, font_num, "Second page");
  EXPECT(E(PDFDocument, GetPageCount)(doc) == 3);

  HFT_PDFDictionary root = E(PDFDocument, GetRoot)(doc);
  HFT_PDFDictionary direct = E(PDFDictionary, New)();
  E(PDFDictionary, SetAt)(direct, "Integer", E(PDFNumber, NewInteger)(2));
  E(PDFDictionary, SetAt)(direct, "Real", E(PDFNumber, NewFloat)(2.5f));
  E(PDFDictionary, SetAt)(direct, "DocText", E(PDFString, NewFromUnicode)(u"caf\u00e9"));
  E(PDFDictionary, SetAt)(direct, "WideText", E(PDFString, NewFromUnicode)(u"\u4e2d\u6587"));
  E(PDFDictionary, SetAt)(root, "PlugDirect", OBJ(direct));
  HFT_PDFDictionary indirect = E(PDFDictionary, New)();
  HFT_ByteString bytes = E(ByteString, NewFromText)("plug-in", -1);
  E(PDFDictionary, SetString)(indirect, "Name", bytes);
  E(ByteString, Release)(bytes);
  E(PDFDictionary, SetBoolean)(indirect, "Flag", 1);
  uint32_t number = E(PDFDocument, AddIndirectObject)(doc, OBJ(indirect));
  EXPECT(number != 0);
  E(PDFDictionary, SetReference)(root, "PlugIndirect", doc, number);
  EXPECT(E(PDFDictionary, GetDict)(root, "PlugIndirect") == indirect);

  EXPECT(E(PDFDocument, SaveAs)(doc, argument, 0, 1) == 1);
  E(PDFDocument, Destroy)(doc);
  return HFTTest_End(r, "objects");
}

int HFTTest_Fdf(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  HFT_FDFDocument fdf = E(FDFDocument, New)();
  EXPECT(fdf != NULL);
  if (!fdf) return HFTTest_End(r, "fdf");
  HFT_PDFDictionary body = E(PDFDictionary, GetDict)(E(FDFDocument, GetRoot)(fdf), "FDF");
  HFT_PDFArray fields = E(PDFArray, New)();
  static const char* const kFields[][2] = {{"name", "Ada"}, {"city", "Paris"}};
  for (int i = 0; i < 2; ++i) {
    HFT_PDFDictionary field = E(PDFDictionary, New)();
    HFT_ByteString value = E(ByteString, NewFromText)(kFields[i][0], -1);
    E(PDFDictionary, SetString)(field, "T", value);
    E(ByteString, SetText)(value, kFields[i][1]);
    E(PDFDictionary, SetString)(field, "V", value);
    E(ByteString, Release)(value);
    E(PDFArray, Add)(fields, OBJ(field));
  }
  E(PDFDictionary, SetAt)(body, "Fields", OBJ(fields));

  HFT_ByteString out = E(ByteString, New)();
  EXPECT(E(FDFDocument, WriteToString)(fdf, out) == 1);
  const char* bytes = E(ByteString, GetText)(out);
  int length = E(ByteString, GetLength)(out);
  EXPECT(length > 8 && memcmp(bytes, "%FDF-1.2", 8) == 0);
  while (length > 0 && (bytes[length - 1] == '\n' || bytes[length - 1] == '\r')) --length;
  EXPECT(length >= 5 && memcmp(bytes + length - 5, "%%EOF", 5) == 0);
  E(ByteString, Release)(out);
  if (argument) EXPECT(E(FDFDocument, SaveFile)(fdf, argument) == 1);
  E(FDFDocument, Destroy)(fdf);
  return HFTTest_End(r, "fdf");
}

int HFTTest_PdfStreams(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  if (!argument) return HFTTest_End(r, "pdfstreams");
  HFT_PDFDocument doc = HFTTest_OpenLatin1Document(argument);
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "pdfstreams");
  uint32_t last = E(PDFDocument, GetLastObjNum)(doc);
  for (uint32_t number = 1; number <= last; ++number) {
    HFT_PDFObject object = E(PDFDocument, GetIndirectObject)(doc, number);
    if (!object || E(PDFObject, GetType)(object) != 7) continue;
    HFT_PDFStream stream = (HFT_PDFStream)object;
    HFT_PDFStreamAccessor acc = E(PDFStreamAccessor, New)();
    E(PDFStreamAccessor, LoadAllData)(acc, stream, 0, 0, 0);
    const uint8_t* data = E(PDFStreamAccessor, GetData)(acc);
    uint32_t size = E(PDFStreamAccessor, GetSize)(acc);
    const char* image = E(PDFStreamAccessor, GetImageDecoder)(acc);
    /* A checksum the test compares with the peer's bytes. */
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size; ++i) sum = sum * 31u + data[i];
    HFT_PDFStreamFilter reader = E(PDFStream, OpenFilter)(stream, 0);
    uint32_t blocks = 0, block_sum = 0;
    uint8_t buffer[777];
    for (int32_t got; (got = E(PDFStreamFilter, ReadBlock)(reader, buffer, 777)) > 0;) {
      for (int32_t i = 0; i < got; ++i) block_sum = block_sum * 31u + buffer[i];
      blocks += (uint32_t)got;
    }
    E(PDFStreamFilter, Destroy)(reader);
    if (!image[0]) EXPECT(blocks == size && block_sum == sum);
    HFTTest_Say(r, "stream %u %u %08x %s\n", number, size, sum, image[0] ? image : "-");
    E(PDFStreamAccessor, Destroy)(acc);
  }
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "pdfstreams");
}

/* "documents DIR": DIR holds plain.pdf and locked.pdf (user password "u");
 * opens them through 34/2 and 34/4, walks plain.pdf's object table after
 * loading every object, reporting "object N" lines, and saves an
 * incremental update of it to DIR/updated.pdf. */
static void WidePath(const char* dir, const char* name, char16_t* out, size_t capacity,
                     char* narrow, size_t narrow_capacity) {
  snprintf(narrow, narrow_capacity, "%s/%s", dir, name);
  HFTTest_Widen(narrow, out, capacity);
}

int HFTTest_Documents(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  if (!argument) return HFTTest_End(r, "documents");
  char narrow[1024];
  char16_t path[1024];

  WidePath(argument, "locked.pdf", path, 1024, narrow, sizeof narrow);
  HFT_FileRead reader = E(FileRead, OpenFile)(narrow);
  EXPECT(reader != NULL);
  HFT_PDFDocument untouched = (HFT_PDFDocument)&reader;
  HFT_PDFDocument out = untouched;
  EXPECT(E(PDFDocument, OpenReader)(reader, NULL, 0, &out) == 3);
  EXPECT(out == untouched);
  EXPECT(E(PDFDocument, OpenReader)(reader, "u", 0, &out) == 0);
  EXPECT(out != untouched);
  if (out != untouched) {
    EXPECT(E(PDFDocument, GetPageCount)(out) == 1);
    EXPECT(E(PDFDocument, Close)(out) == 0);
  }
  E(FileRead, Release)(reader);

  WidePath(argument, "missing.pdf", path, 1024, narrow, sizeof narrow);
  EXPECT(E(PDFDocument, OpenFile)(path, NULL) == NULL);

  WidePath(argument, "plain.pdf", path, 1024, narrow, sizeof narrow);
  HFT_PDFDocument doc = E(PDFDocument, OpenFile)(path, NULL);
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "documents");
  uint32_t last = E(PDFDocument, GetLastObjNum)(doc);
  for (uint32_t number = 1; number <= last; ++number)
    (void)E(PDFDocument, GetIndirectObject)(doc, number);
  HFT_Position at = E(PDFDocument, GetStartPosition)(doc);
  EXPECT(at != NULL);
  while (at) {
    uint32_t number = 0;
    HFT_PDFObject object = NULL;
    E(PDFDocument, GetNextAssoc)(doc, &at, &number, &object);
    EXPECT(object != NULL && E(PDFObject, GetObjNum)(object) == number);
    HFTTest_Say(r, "object %u\n", number);
  }
  HFT_PDFDictionary info = E(PDFDictionary, New)();
  HFT_ByteString title = E(ByteString, NewFromText)("Updated by the plug-in", -1);
  E(PDFDictionary, SetString)(info, "Title", title);
  E(ByteString, Release)(title);
  E(PDFDictionary, SetReference)
  (E(PDFDocument, GetRoot)(doc), "PlugInfo", doc,
   E(PDFDocument, AddIndirectObject)(doc, OBJ(info)));
  EXPECT(E(PDFDocument, IsModified)(doc) == 1);
  snprintf(narrow, sizeof narrow, "%s/updated.pdf", argument);
  EXPECT(E(PDFDocument, SaveAs)(doc, narrow, 1, 1) == 1);
  EXPECT(E(PDFDocument, Close)(doc) == 0);
  return HFTTest_End(r, "documents");
}
