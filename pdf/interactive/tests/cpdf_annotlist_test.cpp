// The annotation list on pages the tests write: loading (direct
// dictionaries made indirect in place), the drawing rules on screen, by
// render flag and on a printer, layers, the appearance choice and cache,
// borders, a render-context pass, the IRT queries and the editing of the
// list together with "Annots".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/interactive/tests/annots_test_util.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/render/cpdf_rendersettings.h"

namespace annotlist_test {
namespace {

using annots_test::AnnotFile;
using annots_test::Canvas;
using annots_test::SolidAP;
using render_test::LoadedPage;

class AnnotListTest : public render_test::RenderSuite {};

// The element numbers of "Annots": the object number a reference names,
// -1 for a direct dictionary, -2 for anything else.
std::vector<int> Elements(CPDF_Dictionary* page_dict) {
  std::vector<int> out;
  CPDF_Array* annots = page_dict->GetArray("Annots");
  if (!annots) return out;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_Object* raw = annots->GetRawValue(i);
    if (raw->IsReference())
      out.push_back(static_cast<int>(raw->AsReference()->GetRefObjNum()));
    else
      out.push_back(raw->IsDictionary() ? -1 : -2);
  }
  return out;
}

std::vector<int> ListNumbers(const CPDF_AnnotList& list) {
  std::vector<int> out;
  for (KL_INT32 i = 0; i < list.Count(); ++i)
    out.push_back(static_cast<int>(list.GetAt(i)->GetAnnotDict()->GetObjNum()));
  return out;
}

TEST_F(AnnotListTest, DirectDictionariesBecomeReferencesInPlace) {
  LoadedPage loaded(
      AnnotFile("[5 0 R << /Type /Annot /Subtype /Square /Rect [0 0 5 5] >> null 7 "
                "<< /Subtype /Circle /Rect [9 9 1 1] >> 99 0 R 6 0 R 7 0 R]",
                {"<< /Subtype /Text /Rect [1 2 3 4] >>", "<< /Subtype /Link /Rect [5 6 7 8] >>",
                 // A stream's dictionary is no annotation.
                 render_test::Stream("/Subtype /Square /Rect [0 0 9 9]", "")}));
  CPDF_Dictionary* page_dict = loaded.page().GetPageDict();
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 4);
  const std::vector<int> elements = Elements(page_dict);
  ASSERT_EQ(elements.size(), 8u);
  EXPECT_EQ(elements[7], 7);
  EXPECT_EQ(elements[0], 5);
  EXPECT_GT(elements[1], 6);
  EXPECT_EQ(elements[2], -2);
  EXPECT_EQ(elements[3], -2);
  EXPECT_GT(elements[4], 6);
  EXPECT_NE(elements[4], elements[1]);
  EXPECT_EQ(elements[5], 99);
  EXPECT_EQ(elements[6], 6);
  EXPECT_EQ(ListNumbers(list), (std::vector<int>{5, elements[1], elements[4], 6}));
  EXPECT_EQ(list.GetAt(1)->GetSubtype(), "Square");
  const CKL_FloatRect rect = list.GetAt(2)->GetRect();  // normalised
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 1);
  EXPECT_EQ(rect.right, 9);
  EXPECT_EQ(rect.top, 9);
  // A second load finds references and leaves them alone.
  CPDF_AnnotList again(&loaded.page());
  EXPECT_EQ(Elements(page_dict), elements);
  EXPECT_EQ(CPDF_Annotation::GetSubtype(nullptr), "");
}

// Six red squares side by side, 20 points wide at x = 5 + 30 i: flags 0,
// Hidden, NoView, Print, NoView with Print, and the last in a layer that is
// off.
std::string FlagFile() {
  std::string annots = "[";
  std::vector<std::string> extra;
  const int flags[6] = {0, 2, 32, 4, 36, 4};
  for (int i = 0; i < 6; ++i) {
    const int x = 5 + 30 * i;
    annots += std::to_string(5 + 2 * i) + " 0 R ";
    extra.push_back("<< /Type /Annot /Subtype /Square /F " + std::to_string(flags[i]) + " /Rect [" +
                    std::to_string(x) + " 40 " + std::to_string(x + 20) + " 60] /AP << /N " +
                    std::to_string(6 + 2 * i) + " 0 R >>" + (i == 5 ? " /OC 17 0 R" : "") + " >>");
    extra.push_back(SolidAP("1 0 0"));
  }
  extra.push_back("<< /Type /OCG /Name (Off) >>");  // 17
  return AnnotFile(annots + "]", extra,
                   "/OCProperties << /OCGs [17 0 R] /D << /OFF [17 0 R] >> >>");
}

TEST_F(AnnotListTest, FlagsOnScreenByRenderFlagAndOnAPrinter) {
  LoadedPage loaded(FlagFile());
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 6);
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  struct Case {
    const char* name;
    bool printer;
    bool print_flag;
    bool layers;
    bool drawn[6];
  } cases[] = {
      {"screen", false, false, false, {true, false, false, true, false, true}},
      {"screen with layers", false, false, true, {true, false, false, true, false, false}},
      {"print flag", false, true, false, {false, false, false, true, true, true}},
      {"printer", true, false, false, {false, false, false, true, true, true}},
      {"printer with layers", true, false, true, {false, false, false, true, true, false}},
  };
  for (const Case& c : cases) {
    Canvas canvas(200, 100, c.printer);
    CPDF_RenderSettings settings;
    CPDF_OCContext oc(loaded.document(), 0);
    if (c.print_flag) settings.flags_ |= CPDF_Annotation::kPrintRenderFlag;
    if (c.layers) settings.oc_context_ = &oc;
    list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, &settings);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(canvas.At(15 + 30 * i, 50), c.drawn[i] ? 0xFF0000u : 0xFFFFFFu)
          << c.name << " annotation " << i;
  }
}

TEST_F(AnnotListTest, WidgetsDrawInTheirOwnPassAfterTheOthers) {
  // A widget first in the list and a square over the same place: the
  // widget pass comes second, so the widget is on top.
  LoadedPage loaded(AnnotFile(
      "[5 0 R 7 0 R]",
      {"<< /Subtype /Widget /Rect [10 10 50 50] /AP << /N 6 0 R >> >>", SolidAP("0 0 1"),
       "<< /Subtype /Square /Rect [10 10 50 50] /AP << /N 8 0 R >> >>", SolidAP("1 0 0")}));
  CPDF_AnnotList list(&loaded.page());
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  Canvas with(200, 100);
  list.DisplayAnnots(&loaded.page(), &with.device, &matrix, true, nullptr);
  EXPECT_EQ(with.At(30, 70), 0x0000FFu);
  Canvas without(200, 100);
  list.DisplayAnnots(&loaded.page(), &without.device, &matrix, false, nullptr);
  EXPECT_EQ(without.At(30, 70), 0xFF0000u);
}

TEST_F(AnnotListTest, AppearanceChoiceByModeAndState) {
  LoadedPage loaded(
      AnnotFile("[]", {SolidAP("1 0 0"), SolidAP("0 1 0"), SolidAP("0 0 1"),
                       "<< /Kids [] /V /On >>",        // 8: a parent naming a state that exists
                       "<< /Kids [] /V /Maybe >>"}));  // 9: and one that does not
  CPDF_Document* document = loaded.document();
  CPDF_Stream* red = document->GetObjectTable()->GetObject(5)->AsStream();
  CPDF_Stream* green = document->GetObjectTable()->GetObject(6)->AsStream();
  CPDF_Stream* blue = document->GetObjectTable()->GetObject(7)->AsStream();
  int number = 1000;
  auto annot = [document, &number](const std::string& dict) {
    const std::string text = std::to_string(number++) + " 0 obj " + dict + " endobj";
    CPDF_Object* object = document->GetObjectTable()->ParseObjectFromBuffer(
        reinterpret_cast<const KL_BYTE*>(text.data()), static_cast<KL_UINT32>(text.size()));
    return object ? object->AsDictionary() : nullptr;
  };
  struct Case {
    const char* dict;
    KL_INT32 mode;
    CPDF_Stream* expected;
  } cases[] = {
      {"<< /AP << /N 5 0 R >> >>", 0, red},
      {"<< /AP << /N 5 0 R >> >>", 1, red},  // "N" stands in for "R"
      {"<< /AP << /N 5 0 R >> >>", 2, red},  // and for "D"
      {"<< /AP << /N 5 0 R /D 6 0 R /R 7 0 R >> >>", 2, green},
      {"<< /AP << /N 5 0 R /D 6 0 R /R 7 0 R >> >>", 1, blue},
      {"<< /AP << /N 5 0 R /D 6 0 R /R 7 0 R >> >>", 9, red},
      {"<< /AS /On /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, green},
      {"<< /AS /Other /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, nullptr},
      {"<< /V /On /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, green},
      {"<< /V /Gone /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, blue},
      {"<< /Parent 8 0 R /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, green},
      {"<< /Parent 9 0 R /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, blue},
      {"<< /AP << /N << /On 6 0 R /Off 7 0 R >> >> >>", 0, blue},
      {"<< /AP << /N << /On 6 0 R >> >> >>", 0, nullptr},
      {"<< /AP << /N 5 >> >>", 0, nullptr},
      {"<< /AP 5 0 R >>", 0, nullptr},
      {"<< >>", 0, nullptr},
  };
  for (const Case& c : cases) {
    CPDF_Dictionary* dict = annot(c.dict);
    ASSERT_TRUE(dict) << c.dict;
    EXPECT_EQ(CPDF_Annotation::GetAnnotAP(dict, c.mode), c.expected) << c.dict << " " << c.mode;
  }
  EXPECT_EQ(CPDF_Annotation::GetAnnotAP(nullptr, 0), nullptr);
}

TEST_F(AnnotListTest, FormsAreParsedOnceUntilTheCacheIsCleared) {
  LoadedPage loaded(AnnotFile(
      "[5 0 R]", {"<< /Subtype /Square /Rect [10 10 50 50] /AP << /N 6 0 R /D 6 0 R >> >>",
                  SolidAP("1 0 0")}));
  CPDF_AnnotList list(&loaded.page());
  CPDF_Annotation* annot = list.GetAt(0);
  CPDF_FormXObject* form = annot->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->CountObjects(), 1);
  EXPECT_EQ(annot->GetAPForm(&loaded.page(), CPDF_Annotation::kDown), form);
  annot->ClearCachedAP();
  CPDF_FormXObject* again = annot->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->CountObjects(), 1);
}

TEST_F(AnnotListTest, AppearanceBoxAndMatrixFitTheRect) {
  // The box [0 0 10 20] turned a quarter by Matrix is 20 x 10 wide; it is
  // fitted onto the rectangle [20 20 80 50]. The stream fills its lower
  // half red: after the turn that is the right half of the rectangle.
  LoadedPage loaded(AnnotFile(
      "[5 0 R]", {"<< /Subtype /Stamp /Rect [20 20 80 50] /AP << /N 6 0 R >> >>",
                  render_test::Stream("/Subtype /Form /BBox [0 0 10 20] /Matrix [0 1 -1 0 0 0]",
                                      "1 0 0 rg 0 0 10 10 re f")}));
  CPDF_AnnotList list(&loaded.page());
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  Canvas canvas(200, 100);
  list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
  EXPECT_EQ(canvas.At(65, 65), 0xFF0000u);
  EXPECT_EQ(canvas.At(35, 65), 0xFFFFFFu);
  EXPECT_EQ(canvas.At(85, 65), 0xFFFFFFu);
  EXPECT_EQ(canvas.At(65, 45), 0xFFFFFFu);
}

TEST_F(AnnotListTest, ContextPassDrawsWhatDisplayAnnotsDraws) {
  LoadedPage loaded(
      AnnotFile("[5 0 R 7 0 R 9 0 R]",
                {"<< /Subtype /Square /Rect [10 10 50 50] /AP << /N 6 0 R >> >>", SolidAP("1 0 0"),
                 "<< /Subtype /Widget /Rect [40 30 90 70] /AP << /N 8 0 R >> >>", SolidAP("0 0 1"),
                 "<< /Subtype /Square /F 2 /Rect [100 10 150 50] /AP << /N 6 0 R >> >>"}));
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  CPDF_AnnotList list(&loaded.page());
  Canvas direct(200, 100);
  list.DisplayAnnots(&loaded.page(), &direct.device, &matrix, true, nullptr);
  Canvas layered(200, 100);
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  list.DisplayAnnotsPass(&loaded.page(), &layered.device, &context, false, &matrix, 3, nullptr,
                         nullptr);
  EXPECT_EQ(context.CountLayers(), 2);
  context.Draw(&layered.device, nullptr, nullptr);
  int differing = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) differing += direct.At(x, y) != layered.At(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(direct.At(30, 70), 0xFF0000u);
  EXPECT_EQ(direct.At(60, 50), 0x0000FFu);
}

// Borders: one annotation dictionary per case, drawn with DrawBorder.
TEST_F(AnnotListTest, Borders) {
  // CMYK colours go through the shared DeviceCMYK space.
  auto cmyk = [](KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k) {
    const KL_FLOAT values[4] = {c, m, y, k};
    KL_FLOAT r = 0, g = 0, b = 0;
    EXPECT_TRUE(CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICECMYK)->ToRGB(values, r, g, b));
    return 0xFF000000u | static_cast<KL_UINT32>(r * 255) << 16 |
           static_cast<KL_UINT32>(g * 255) << 8 | static_cast<KL_UINT32>(b * 255);
  };
  const KL_UINT32 kCyan = cmyk(1, 0, 0, 0);
  const KL_UINT32 kBlack = cmyk(0, 0, 0, 1);
  EXPECT_LT((kCyan >> 16) & 0xFF, 0x40u);  // cyan, not red
  EXPECT_GT(kCyan & 0xFF, 0xC0u);
  struct Case {
    const char* entries;
    bool drawn;
    KL_FLOAT width;
    std::vector<KL_FLOAT> dashes;
    KL_UINT32 color;
  } cases[] = {
      {"", true, 1, {}, 0xFF000000},
      {"/Border [0 0 2]", true, 2, {}, 0xFF000000},
      {"/Border [0 0 2 [3]]", true, 2, {3, 3}, 0xFF000000},
      {"/Border [0 0 2 [2 1 3]]", true, 2, {2, 1, 3, 2, 1, 3}, 0xFF000000},
      {"/Border [0 0 2 [4 1]]", true, 2, {4, 1}, 0xFF000000},
      // Dashes too fine for the path to dash in bounded time: solid.
      {"/Border [0 0 2 [0.00001]]", true, 2, {}, 0xFF000000},
      {"/Border [0 0 2 5]", false, 0, {}, 0},
      {"/Border [0 0 0]", false, 0, {}, 0},
      {"/Border []", false, 0, {}, 0},
      {"/BS << /W 3 >>", true, 3, {}, 0xFF000000},
      {"/BS << /W 3 /S /D >>", true, 3, {3, 3}, 0xFF000000},
      {"/BS << /W 3 /S /D /D [5] >>", true, 3, {5, 5}, 0xFF000000},
      {"/BS << /W 3 /S /Dashed /D [] >>", true, 3, {}, 0xFF000000},
      {"/BS << /S /S >>", false, 0, {}, 0},
      {"/BS << /W 0 >> /Border [0 0 4]", false, 0, {}, 0},
      {"/C [1 0 0]", true, 1, {}, 0xFFFF0000},
      {"/C [0.5]", true, 1, {}, 0xFF7F7F7F},
      {"/C [1 0 0 0]", true, 1, {}, kCyan},
      {"/C [0 0 0 1]", true, 1, {}, kBlack},
      {"/C []", false, 0, {}, 0},
      {"/C [0 1]", true, 1, {}, 0xFF00FF00},
      {"/C [0 0 1 0 0]", true, 1, {}, 0xFF0000FF},
      {"/Subtype /Popup", false, 0, {}, 0},
      {"/F 2", false, 0, {}, 0},
      {"/F 32", false, 0, {}, 0},
      {"/F 36", false, 0, {}, 0},
  };
  LoadedPage loaded(AnnotFile("[]", {}));
  CPDF_Document* document = loaded.document();
  int number = 1000;
  for (const Case& c : cases) {
    const std::string text = std::to_string(number++) +
                             " 0 obj << /Subtype /Square /Rect [10 20 60 80] " + c.entries +
                             " >> endobj";
    CPDF_Object* object = document->GetObjectTable()->ParseObjectFromBuffer(
        reinterpret_cast<const KL_BYTE*>(text.data()), static_cast<KL_UINT32>(text.size()));
    ASSERT_TRUE(object && object->AsDictionary()) << text;
    {
      CPDF_Annotation annot(object->AsDictionary());
      Canvas canvas(100, 100);
      const CKL_Matrix identity;
      annot.DrawBorder(&canvas.device, &identity, nullptr);
      ASSERT_EQ(canvas.driver->calls.size(), c.drawn ? 1u : 0u) << text;
      if (c.drawn) {
        const annots_test::PathCall& call = canvas.driver->calls[0];
        EXPECT_EQ(call.width, c.width) << text;
        EXPECT_EQ(call.dashes, c.dashes) << text;
        EXPECT_EQ(call.stroke, c.color) << text;
        EXPECT_EQ(call.box.left, 10 + c.width / 2) << text;
        EXPECT_EQ(call.box.bottom, 20 + c.width / 2) << text;
        EXPECT_EQ(call.box.right, 60 - c.width / 2) << text;
        EXPECT_EQ(call.box.top, 80 - c.width / 2) << text;
      }
    }
  }
}

TEST_F(AnnotListTest, NoViewWithPrintIsBorderedOnlyWhenPrinting) {
  LoadedPage loaded(AnnotFile("[5 0 R]", {"<< /Subtype /Square /F 36 /Rect [10 10 50 50] >>"}));
  CPDF_AnnotList list(&loaded.page());
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  Canvas screen(200, 100);
  list.DisplayAnnots(&loaded.page(), &screen.device, &matrix, true, nullptr);
  EXPECT_TRUE(screen.driver->calls.empty());
  Canvas printer(200, 100, true);
  list.DisplayAnnots(&loaded.page(), &printer.device, &matrix, true, nullptr);
  EXPECT_EQ(printer.driver->calls.size(), 1u);
  EXPECT_NE(printer.At(10, 70), 0xFFFFFFu);  // the left edge at x 10.5
  // A context pass draws no borders.
  Canvas context_device(200, 100, true);
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  list.DisplayAnnotsPass(&loaded.page(), &context_device.device, &context, true, &matrix, 3,
                         nullptr, nullptr);
  EXPECT_EQ(context.CountLayers(), 0);
  EXPECT_TRUE(context_device.driver->calls.empty());
}

TEST_F(AnnotListTest, IrtQueries) {
  LoadedPage loaded(AnnotFile(
      "[5 0 R 6 0 R 7 0 R 8 0 R]",
      {"<< /Subtype /Text /Rect [0 0 1 1] >>", "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 6 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R >>"}));
  CPDF_AnnotList list(&loaded.page());
  EXPECT_EQ(list.GetAt(0)->CountIRTNotes(), 2);
  EXPECT_EQ(list.GetAt(0)->GetIRTNote(0), list.GetAt(1));
  EXPECT_EQ(list.GetAt(0)->GetIRTNote(1), list.GetAt(3));
  EXPECT_EQ(list.GetAt(0)->GetIRTNote(2), nullptr);
  EXPECT_EQ(list.GetAt(0)->GetIRTNote(-1), nullptr);
  EXPECT_EQ(list.GetAt(1)->CountIRTNotes(), 1);
  EXPECT_EQ(list.GetAt(3)->CountIRTNotes(), 0);
  CPDF_Annotation loose(list.GetAt(0)->GetAnnotDict());
  EXPECT_EQ(loose.CountIRTNotes(), 0);  // no list
}

// The answers (and the lookup by dictionary) follow every change after
// they were first asked: an "IRT" written, removed or pointed elsewhere,
// and annotations moved, taken out or dropped from the list.
TEST_F(AnnotListTest, IrtQueriesFollowEditsOfTheDictionariesAndTheList) {
  LoadedPage loaded(AnnotFile(
      "[5 0 R 6 0 R 7 0 R 8 0 R]",
      {"<< /Subtype /Text /Rect [0 0 1 1] >>", "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 6 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R >>"}));
  CPDF_AnnotList list(&loaded.page());
  CPDF_Annotation* root = list.GetAt(0);
  CPDF_Annotation* second = list.GetAt(1);
  CPDF_Annotation* third = list.GetAt(2);
  CPDF_Annotation* fourth = list.GetAt(3);
  ASSERT_EQ(root->CountIRTNotes(), 2);
  CPDF_IndirectObjectTable* table = loaded.document()->GetObjectTable();
  third->GetAnnotDict()->PutReference("IRT", table, root->GetAnnotDict()->GetObjNum());
  EXPECT_EQ(root->CountIRTNotes(), 3);
  EXPECT_EQ(root->GetIRTNote(1), third);
  EXPECT_EQ(second->CountIRTNotes(), 0);
  second->GetAnnotDict()->Remove("IRT");
  EXPECT_EQ(root->CountIRTNotes(), 2);
  EXPECT_EQ(root->GetIRTNote(0), third);
  list.MoveToFirst(3);  // the fourth goes before the third
  EXPECT_EQ(root->GetIRTNote(0), fourth);
  EXPECT_EQ(root->GetIRTNote(1), third);
  list.DiscardAt(list.GetIndex(fourth));
  EXPECT_EQ(root->CountIRTNotes(), 1);
  EXPECT_EQ(list.FindByDict(third->GetAnnotDict()), third);
  CPDF_Dictionary* third_dict = third->GetAnnotDict();
  CPDF_Annotation* detached = list.Detach(list.GetIndex(third));
  ASSERT_EQ(detached, third);
  EXPECT_EQ(root->CountIRTNotes(), 0);
  EXPECT_EQ(list.FindByDict(third_dict), nullptr);
  list.Insert(-1, detached);
  EXPECT_EQ(root->CountIRTNotes(), 1);
  EXPECT_EQ(root->GetIRTNote(0), detached);
  EXPECT_EQ(list.FindByDict(third_dict), detached);
  EXPECT_EQ(list.FindByDict(nullptr), nullptr);
}

// Each annotation's replies, as the list answers them: per annotation, the
// dictionaries of its IRT notes in order, and the lookup by dictionary;
// then the same for each of extra.
std::vector<std::vector<const CPDF_Dictionary*>> Replies(
    const CPDF_AnnotList& list, const std::vector<const CPDF_Dictionary*>& extra = {}) {
  std::vector<const CPDF_Dictionary*> asked;
  for (KL_INT32 i = 0; i < list.Count(); ++i) asked.push_back(list.GetAt(i)->GetAnnotDict());
  asked.insert(asked.end(), extra.begin(), extra.end());
  std::vector<std::vector<const CPDF_Dictionary*>> out;
  for (const CPDF_Dictionary* dict : asked) {
    std::vector<const CPDF_Dictionary*> notes;
    for (KL_INT32 n = 0; n < list.CountIRTNotesOf(dict); ++n)
      notes.push_back(list.GetIRTNoteOf(dict, n)->GetAnnotDict());
    notes.push_back(list.FindByDict(dict) ? list.FindByDict(dict)->GetAnnotDict() : nullptr);
    out.push_back(notes);
  }
  return out;
}

// The indexes are kept up through removals rather than made again, and
// through edits that cannot move an "IRT": after every kind of edit, asked
// right after the one before, the list answers what a list loaded afresh
// from the page answers.
TEST_F(AnnotListTest, IrtIndexAgreesWithAFreshListAfterEveryKindOfEdit) {
  LoadedPage loaded(AnnotFile(
      "[5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R]",
      {"<< /Subtype /Text /Rect [0 0 1 1] >>", "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 6 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R >>",
       "<< /Subtype /Text /Rect [0 0 1 1] /IRT 5 0 R /Popup 10 0 R >>",
       "<< /Subtype /Popup /Rect [0 0 1 1] /Parent 9 0 R >>"}));
  CPDF_AnnotList list(&loaded.page());
  CPDF_IndirectObjectTable* table = loaded.document()->GetObjectTable();
  auto at = [&](KL_UINT32 objnum) {
    for (KL_INT32 i = 0; i < list.Count(); ++i)
      if (list.GetAt(i)->GetAnnotDict()->GetObjNum() == objnum) return i;
    return -1;
  };
  auto dict = [&](KL_UINT32 objnum) { return list.GetAt(at(objnum))->GetAnnotDict(); };
  CPDF_Array* annots = loaded.page().GetPageDict()->GetArray("Annots");
  // Dictionaries asked about besides the list's own.
  std::vector<const CPDF_Dictionary*> extra;
  CPDF_Annotation* undone = nullptr;
  KL_INT32 undone_at = -1;
  const struct {
    const char* edit;
    std::function<void()> run;
  } cases[] = {
      {"nothing", [] {}},
      {"an unrelated key written", [&] { dict(8)->PutInteger("F", 4); }},
      {"Annots written", [&] { annots->AppendNumber(0); }},
      {"IRT rewritten", [&] { dict(7)->PutReference("IRT", table, 5); }},
      {"IRT removed", [&] { dict(6)->Remove("IRT"); }},
      {"Popup renamed to IRT", [&] { dict(9)->RenameKey("Popup", "IRT"); }},
      {"another key renamed to IRT",
       [&] {
         dict(6)->PutReference("X", table, 8);
         dict(6)->RenameKey("X", "IRT");
       }},
      {"IRT reference re-pointed",
       [&] { dict(8)->GetRawValue("IRT")->AsReference()->SetRef(table, 7); }},
      {"a reply's popup removed", [&] { list.Remove(at(10)); }},
      {"a reply removed", [&] { list.Remove(at(9)); }},
      {"a reply taken out (delete)",
       [&] {
         undone_at = at(7);
         undone = list.Detach(undone_at);
       }},
      {"the reply put back (undo)", [&] { list.Insert(undone_at, undone); }},
      {"a second reply given to a root", [&] { dict(6)->PutReference("IRT", table, 5); }},
      {"a reply taken out and put back before a sibling",
       [&] {
         const KL_INT32 place = at(6);
         list.Insert(place, list.Detach(place));
       }},
      {"the last reply of a root taken out and put back at the end",
       [&] {
         const KL_INT32 place = at(8);
         list.Insert(place, list.Detach(place));
       }},
      {"a root taken out and put back before its replies",
       [&] {
         const KL_INT32 place = at(5);
         list.Insert(place, list.Detach(place));
       }},
      {"a reply taken out and put back first, before its root",
       [&] { list.Insert(0, list.Detach(at(7))); }},
      {"a root discarded",
       [&] {
         const CPDF_Dictionary* root = dict(5);
         list.DiscardAt(at(5));
         for (KL_INT32 i = 0; i < annots->GetCount(); ++i)
           if (annots->GetDict(i) == root) annots->RemoveAt(i);
       }},
      {"an annotation added",
       [&] {
         CPDF_Dictionary* added = CPDF_Dictionary::Create();
         added->PutName("Subtype", "Text");
         added->PutReference("IRT", table, 7);
         list.Insert(1, new CPDF_Annotation(added));
       }},
      {"its dictionary replaced",
       [&] {
         CPDF_Dictionary* other = CPDF_Dictionary::Create();
         other->PutName("Subtype", "Text");
         other->PutReference("IRT", table, 8);
         list.Replace(at(7), new CPDF_Annotation(other));
       }},
      {"an object of the table replaced",
       [&] {
         const KL_UINT32 objnum = table->AddObject(CPDF_Dictionary::Create());
         dict(8)->PutReference("IRT", table, objnum);
         extra = {table->GetObject(objnum)->AsDictionary()};
         (void)Replies(list, extra);
         CPDF_Dictionary* target = CPDF_Dictionary::Create();
         table->PutObjectAt(objnum, target);
         extra = {target};
       }},
  };
  for (const auto& c : cases) {
    (void)Replies(list, extra);  // the indexes made before the edit
    c.run();
    CPDF_AnnotList fresh(&loaded.page());
    EXPECT_EQ(Replies(list, extra), Replies(fresh, extra)) << c.edit;
  }
}

// A second annotation of a dictionary already listed: the first of the two
// in the list answers the lookup by dictionary, as a walk of the list would,
// and the other once the first goes.
TEST_F(AnnotListTest, AnAnnotationOfAListedDictionaryInsertedFirstAnswersTheLookup) {
  LoadedPage loaded(AnnotFile("[5 0 R 6 0 R]", {"<< /Subtype /Text /Rect [0 0 1 1] >>",
                                                "<< /Subtype /Text /Rect [0 0 1 1] >>"}));
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 2);
  CPDF_Annotation* listed = list.GetAt(1);
  CPDF_Dictionary* dict = listed->GetAnnotDict();
  ASSERT_EQ(list.FindByDict(dict), listed);  // the index is made
  auto* second = new CPDF_Annotation(dict);
  list.Insert(0, second);
  EXPECT_EQ(list.FindByDict(dict), second);
  list.Remove(list.GetIndex(second));
  EXPECT_EQ(list.FindByDict(dict), listed);
}

// Five Text annotations, objects 5 to 9.
std::string FiveFile(const std::string& annots = "[5 0 R 6 0 R 7 0 R 8 0 R 9 0 R]") {
  std::vector<std::string> extra;
  for (int i = 0; i < 5; ++i)
    extra.push_back("<< /Subtype /Text /Rect [0 0 " + std::to_string(i + 1) + " 1] >>");
  return AnnotFile(annots, extra);
}

TEST_F(AnnotListTest, Editing) {
  LoadedPage loaded(FiveFile());
  CPDF_Dictionary* page_dict = loaded.page().GetPageDict();
  CPDF_AnnotList list(&loaded.page());
  auto both = [&](const std::vector<int>& expected, const char* step) {
    EXPECT_EQ(ListNumbers(list), expected) << step;
    EXPECT_EQ(Elements(page_dict), expected) << step;
  };
  list.MoveTo(list.GetAt(1), 3);
  both({5, 7, 6, 8, 9}, "MoveTo 1 to 3 ends at 2");
  list.MoveTo(list.GetAt(3), 0);
  both({8, 5, 7, 6, 9}, "MoveTo 3 to 0");
  list.MoveTo(list.GetAt(0), 0);
  both({8, 5, 7, 6, 9}, "MoveTo its own place");
  list.MoveTo(list.GetAt(0), -1);
  both({5, 7, 6, 9, 8}, "MoveTo -1 is last");
  list.MoveToFirst(3);
  both({9, 5, 7, 6, 8}, "MoveToFirst");
  list.MoveToLast(0);
  both({5, 7, 6, 8, 9}, "MoveToLast");
  list.MoveToLast(7);
  both({5, 7, 6, 8, 9}, "outside the list");

  // A new direct dictionary becomes indirect when inserted.
  CPDF_Dictionary* fresh = CPDF_Dictionary::Create();
  fresh->PutName("Subtype", "Square");
  auto* annot = new CPDF_Annotation(fresh);
  list.Insert(0, annot);
  const int fresh_number = static_cast<int>(fresh->GetObjNum());
  EXPECT_GT(fresh_number, 9);
  both({fresh_number, 5, 7, 6, 8, 9}, "Insert at 0");
  list.Insert(3, annot);  // already held: nothing changes
  both({fresh_number, 5, 7, 6, 8, 9}, "Insert again");
  list.Insert(0, nullptr);

  list.Remove(1);
  both({fresh_number, 7, 6, 8, 9}, "Remove");

  // Replace with the annotation at the index, or one held elsewhere:
  // nothing changes (and nothing is destroyed twice).
  list.Replace(1, list.GetAt(1));
  list.Replace(1, list.GetAt(3));
  list.Replace(1, nullptr);
  both({fresh_number, 7, 6, 8, 9}, "Replace with held annotations");
  EXPECT_EQ(list.GetAt(1)->GetSubtype(), "Text");

  CPDF_Dictionary* other = CPDF_Dictionary::Create();
  other->PutName("Subtype", "Circle");
  list.Replace(2, new CPDF_Annotation(other));
  const int other_number = static_cast<int>(other->GetObjNum());
  both({fresh_number, 7, other_number, 8, 9}, "Replace");

  list.DiscardAt(0);
  EXPECT_EQ(ListNumbers(list), (std::vector<int>{7, other_number, 8, 9}));
  EXPECT_EQ(Elements(page_dict), (std::vector<int>{fresh_number, 7, other_number, 8, 9}));

  list.RemoveAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(page_dict->HasKey("Annots"));
  // Inserting into a page without "Annots" makes a new array.
  CPDF_Dictionary* third = CPDF_Dictionary::Create();
  list.Insert(5, new CPDF_Annotation(third));
  EXPECT_EQ(Elements(page_dict), (std::vector<int>{static_cast<int>(third->GetObjNum())}));
}

TEST_F(AnnotListTest, DetachedAnnotationLeavesListAndAnnotsAlive) {
  LoadedPage loaded(FiveFile());
  CPDF_Dictionary* page_dict = loaded.page().GetPageDict();
  CPDF_AnnotList list(&loaded.page());
  CPDF_Annotation* second = list.GetAt(1);
  ASSERT_EQ(list.Detach(1), second);
  EXPECT_EQ(second->GetList(), nullptr);
  EXPECT_EQ(ListNumbers(list), (std::vector<int>{5, 7, 8, 9}));
  EXPECT_EQ(Elements(page_dict), (std::vector<int>{5, 7, 8, 9}));
  EXPECT_EQ(second->GetAnnotDict()->GetObjNum(), 6u);  // the dictionary stays
  EXPECT_EQ(list.Detach(4), nullptr);
  EXPECT_EQ(list.Detach(-1), nullptr);
  // Taken back (as another page's list would), it is the list's again.
  list.Insert(list.Count(), second);
  EXPECT_EQ(second->GetList(), &list);
  EXPECT_EQ(Elements(page_dict), (std::vector<int>{5, 7, 8, 9, 6}));
}

TEST_F(AnnotListTest, EditingAroundEntriesThatAreNotAnnotations) {
  // null, a number and a dangling reference sit between the annotations.
  LoadedPage loaded(FiveFile("[5 0 R null 6 0 R 42 7 0 R 99 0 R 8 0 R 9 0 R]"));
  CPDF_Dictionary* page_dict = loaded.page().GetPageDict();
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 5);
  auto elements = [&]() {
    std::vector<int> out = Elements(page_dict);
    // The dangling reference stays a reference to 99.
    return out;
  };
  list.Remove(2);  // object 7
  EXPECT_EQ(elements(), (std::vector<int>{5, -2, 6, -2, 99, 8, 9}));
  list.MoveToFirst(3);  // object 9
  EXPECT_EQ(elements(), (std::vector<int>{9, 5, -2, 6, -2, 99, 8}));
  list.MoveToLast(1);  // object 5
  EXPECT_EQ(elements(), (std::vector<int>{9, -2, 6, -2, 99, 8, 5}));
  list.MoveTo(list.GetAt(2), 1);  // object 8 before object 6
  EXPECT_EQ(elements(), (std::vector<int>{9, -2, 8, 6, -2, 99, 5}));
  EXPECT_EQ(ListNumbers(list), (std::vector<int>{9, 8, 6, 5}));
  CPDF_Dictionary* fresh = CPDF_Dictionary::Create();
  list.Insert(3, new CPDF_Annotation(fresh));  // before object 5
  const int n = static_cast<int>(fresh->GetObjNum());
  EXPECT_EQ(elements(), (std::vector<int>{9, -2, 8, 6, -2, 99, n, 5}));
  CPDF_Dictionary* other = CPDF_Dictionary::Create();
  list.Replace(2, new CPDF_Annotation(other));  // object 6
  const int m = static_cast<int>(other->GetObjNum());
  EXPECT_EQ(elements(), (std::vector<int>{9, -2, 8, m, -2, 99, n, 5}));
  EXPECT_EQ(ListNumbers(list), (std::vector<int>{9, 8, m, n, 5}));
}

TEST_F(AnnotListTest, GetReferenceOfADirectDictionary) {
  LoadedPage loaded(FiveFile());
  CPDF_AnnotList list(&loaded.page());
  CPDF_Dictionary* fresh = CPDF_Dictionary::Create();
  auto* annot = new CPDF_Annotation(fresh);
  EXPECT_EQ(annot->GetReference(), nullptr);  // no list, no document
  list.Insert(9, annot);
  CPDF_Reference* reference = annot->GetReference();
  ASSERT_TRUE(reference);
  EXPECT_NE(fresh->GetObjNum(), 0u);
  EXPECT_EQ(reference->GetRefObjNum(), fresh->GetObjNum());
  EXPECT_EQ(reference->GetDict(), fresh);
  reference->Release();
}

TEST_F(AnnotListTest, TwoThreadsLoadOnePage) {
  for (int round = 0; round < 20; ++round) {
    LoadedPage loaded(
        AnnotFile("[<< /Subtype /Square /Rect [0 0 1 1] >> << /Subtype /Text /Rect [0 0 1 1] >> "
                  "<< /Subtype /Circle /Rect [0 0 1 1] >> 5 0 R]",
                  {"<< /Subtype /Link /Rect [0 0 1 1] >>"}));
    std::thread first([&] { CPDF_AnnotList list(&loaded.page()); });
    std::thread second([&] { CPDF_AnnotList list(&loaded.page()); });
    first.join();
    second.join();
    const std::vector<int> elements = Elements(loaded.page().GetPageDict());
    ASSERT_EQ(elements.size(), 4u);
    for (int number : elements) EXPECT_GT(number, 0);
    EXPECT_NE(elements[0], elements[1]);
    EXPECT_NE(elements[1], elements[2]);
    EXPECT_NE(elements[0], elements[2]);
    CPDF_AnnotList list(&loaded.page());
    EXPECT_EQ(ListNumbers(list), elements);
  }
}

}  // namespace
}  // namespace annotlist_test
