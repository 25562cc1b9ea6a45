/* The form and annotation checks. "fields FILE" writes every field of the
 * form through 56/18 and 56/19 as "NAME|TYPE|FLAGS|VALUE" lines (the public
 * type, the Ff flags, the value as UTF-8). "annots FILE\nOUT" moves the last
 * annotation of the first page to the front through 53/12, removes the
 * second through 53/10, inserts a new Circle at index 2 through 53/9 and
 * saves OUT. "controls FILE" writes what 59/x read of every widget. */
#include <stdio.h>
#include <string.h>

#include "hfttest.h"

int HFTTest_Fields(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnDocument(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, "fields");
  HFT_PDFInteractiveForm form = E(PDFInteractiveForm, New)(doc, 0);
  EXPECT(E(PDFInteractiveForm, GetDocument)(form) == doc);
  HFT_WideString name = E(WideString, New)();
  HFT_WideString value = E(WideString, New)();
  const int32_t count = E(PDFInteractiveForm, CountFields)(form, u"");
  for (int32_t i = 0; i < count; ++i) {
    HFT_PDFFormField field = E(PDFInteractiveForm, GetField)(form, i, u"");
    EXPECT(E(PDFInteractiveForm, IsValidFormField)(form, field));
    EXPECT(E(PDFFormField, GetInteractiveForm)(field) == form);
    E(PDFFormField, GetFullName)(field, &name);
    E(PDFFormField, GetValue)(field, &value);
    HFTTest_SayWide(r, name);
    HFTTest_Say(r, "|%d|%u|", (int)E(PDFFormField, GetFieldType)(field),
                (unsigned)E(PDFFormField, GetFieldFlags)(field));
    HFTTest_SayWide(r, value);
    HFTTest_Say(r, "\n");
  }
  E(WideString, Release)(value);
  E(WideString, Release)(name);
  E(PDFInteractiveForm, Destroy)(form);
  E(PDFDocument, Close)(doc);
  return HFTTest_End(r, "fields");
}

int HFTTest_Annots(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFTTest_Begin(r, text, capacity);
  char in[512], out[512];
  EXPECT(HFTTest_SplitTwo(argument, in, out, sizeof in));
  HFT_PDFDocument doc = HFTTest_OpenDocument(in);
  EXPECT(doc != NULL);
  if (!doc) return HFTTest_End(r, "annots");
  HFT_PDFPage page = E(PDFPage, New)();
  E(PDFPage, Load)(page, doc, E(PDFDocument, GetPage)(doc, 0), 0);
  HFT_PDFAnnotList list = E(PDFAnnotList, New)(page);
  EXPECT(E(PDFAnnotList, GetDocument)(list) == doc);
  const int32_t count = E(PDFAnnotList, GetCount)(list);
  EXPECT(count >= 3);
  HFT_PDFAnnotation last = E(PDFAnnotList, GetAt)(list, count - 1);
  E(PDFAnnotList, MoveToFirst)(list, count - 1);
  EXPECT(E(PDFAnnotList, GetIndex)(list, last) == 0);
  E(PDFAnnotList, RemoveAt)(list, 1);
  EXPECT(E(PDFAnnotList, GetCount)(list) == count - 1);
  HFT_PDFDictionary dict = E(PDFObject, GetDict)(
      E(PDFObject, ParseFromString)("<< /Type /Annot /Subtype /Circle /Rect [5 5 9 9] >>"));
  HFT_PDFAnnotation circle = E(PDFAnnotation, New)(dict);
  EXPECT(E(PDFAnnotation, GetAPForm)(circle, page, 0) == NULL);
  E(PDFAnnotList, InsertAt)(list, 2, circle);
  EXPECT(E(PDFAnnotList, GetAt)(list, 2) == circle);
  HFT_ByteString subtype = E(ByteString, New)();
  for (int32_t i = 0; i < E(PDFAnnotList, GetCount)(list); ++i) {
    E(PDFAnnotation, GetSubtype)(E(PDFAnnotList, GetAt)(list, i), &subtype);
    HFTTest_Say(r, "%s%.*s", i ? " " : "", (int)E(ByteString, GetLength)(subtype),
                E(ByteString, GetText)(subtype));
  }
  HFTTest_Say(r, "\n");
  E(ByteString, Release)(subtype);
  E(PDFAnnotList, Destroy)(list);
  E(PDFPage, Destroy)(page);
  EXPECT(E(PDFDocument, SaveAs)(doc, out, 0, 1));
  E(PDFDocument, Close)(doc);
  return HFTTest_End(r, "annots");
}

static void SayColor(HFTTest_Report* r, HFT_PDFFormControl control, int background) {
  int32_t type = 0;
  float components[4] = {0, 0, 0, 0};
  if (background)
    E(PDFFormControl, GetOriginalBackgroundColor)(control, &type, components);
  else
    E(PDFFormControl, GetOriginalBorderColor)(control, &type, components);
  HFTTest_Say(r, "|%d", (int)type);
  const int count = type == 1 ? 1 : type == 2 ? 3 : type == 3 ? 4 : 0;
  for (int i = 0; i < count; ++i) HFTTest_Say(r, " %g", components[i]);
}

/* "controls FILE": every control of every field through 57/6 and 57/7 as
 * "l r b t|H|BC type and components|BG ...|CA|DA font size" lines. */
int HFTTest_Controls(const char* argument, char* text, int capacity) {
  HFTTest_Report report, *r = &report;
  HFT_PDFDocument doc = HFTTest_BeginOnDocument(r, text, capacity, argument);
  if (!doc) return HFTTest_End(r, "controls");
  HFT_PDFInteractiveForm form = E(PDFInteractiveForm, New)(doc, 0);
  HFT_WideString caption = E(WideString, New)();
  HFT_ByteString da = E(ByteString, New)();
  HFT_ByteString font = E(ByteString, New)();
  const int32_t fields = E(PDFInteractiveForm, CountFields)(form, u"");
  int32_t seen = 0;
  for (int32_t f = 0; f < fields; ++f) {
    HFT_PDFFormField field = E(PDFInteractiveForm, GetField)(form, f, u"");
    for (int32_t i = 0; i < E(PDFFormField, CountControls)(field); ++i, ++seen) {
      HFT_PDFFormControl control = E(PDFFormField, GetControl)(field, i);
      EXPECT(E(PDFInteractiveForm, IsValidFormControl)(form, control));
      EXPECT(E(PDFFormControl, GetField)(control) == field);
      float rect[4] = {0, 0, 0, 0};
      E(PDFFormControl, GetRect)(control, rect);
      HFTTest_Say(r, "%g %g %g %g|%d", rect[0], rect[1], rect[2], rect[3],
                  (int)E(PDFFormControl, GetHighlightingMode)(control));
      SayColor(r, control, 0);
      SayColor(r, control, 1);
      E(PDFFormControl, GetNormalCaption)(control, &caption);
      HFTTest_Say(r, "|");
      HFTTest_SayWide(r, caption);
      /* The string handle the DA is written into serves as a DA handle. */
      E(PDFFormControl, GetDefaultAppearance)(control, &da);
      float size = 0;
      E(PDFDefaultAppearance, GetFont)((HFT_PDFDefaultAppearance)da, &font, &size);
      HFTTest_Say(r, "|%.*s %g\n", (int)E(ByteString, GetLength)(font),
                  E(ByteString, GetText)(font), size);
    }
  }
  EXPECT(seen == E(PDFInteractiveForm, CountControls)(form, u""));
  E(ByteString, Release)(font);
  E(ByteString, Release)(da);
  E(WideString, Release)(caption);
  E(PDFInteractiveForm, Destroy)(form);
  E(PDFDocument, Close)(doc);
  return HFTTest_End(r, "controls");
}
