// Appearance streams of equal content are parsed once per list; each form
// still draws what its own stream says.
#include "pdf/interactive/cpdf_appearanceparses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/tests/annots_test_util.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_pageobject.h"

namespace appearanceparses_test {
namespace {

using annots_test::AnnotFile;
using annots_test::Canvas;
using render_test::LoadedPage;

class AppearanceParsesTest : public render_test::RenderSuite {};

// An annotation over the page rectangle [x 10 x+20 30] whose normal
// appearance is object ap.
std::string Square(int x, int ap) {
  return "<< /Subtype /Square /Rect [" + std::to_string(x) + " 10 " + std::to_string(x + 20) +
         " 30] /AP << /N " + std::to_string(ap) + " 0 R >> >>";
}

// A stream filling its box red through the graphics state GS0 of fill
// opacity alpha, or, with font set, writing a glyph in a font of its own.
std::string Appearance(const std::string& alpha, bool font = false) {
  const std::string resources =
      font ? "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
             ">> >>"
           : "/Resources << /ProcSet [/PDF] /ExtGState << /GS0 << /Type /ExtGState /ca " + alpha +
                 " >> >> >>";
  const std::string content =
      font ? "1 0 0 rg BT /F1 14 Tf 1 1 Td (W) Tj ET" : "/GS0 gs 1 0 0 rg 0 0 10 10 re f";
  return render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + resources,
                             content);
}

// The device pixel at the middle of the annotation over [x 10 x+20 30].
KL_UINT32 Middle(const Canvas& canvas, int x) { return canvas.At(x + 10, 80); }

void Draw(LoadedPage& loaded, CPDF_AnnotList& list, Canvas& canvas) {
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
}

TEST_F(AppearanceParsesTest, EqualStreamsShareTheParseAndEachKeepsItsOwnResources) {
  // The first two streams are equal; the third has the same content over
  // a half-transparent GS0.
  LoadedPage loaded(
      AnnotFile("[5 0 R 7 0 R 9 0 R]", {Square(10, 6), Appearance("1"), Square(40, 8),
                                        Appearance("1"), Square(70, 10), Appearance("0.5")}));
  CPDF_AnnotList list(&loaded.page());
  Canvas canvas(200, 100);
  Draw(loaded, list, canvas);
  EXPECT_EQ(Middle(canvas, 10), 0xFF0000u);
  EXPECT_EQ(Middle(canvas, 40), 0xFF0000u);
  const KL_UINT32 half = Middle(canvas, 70);
  EXPECT_EQ(half >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);

  // Each form is its own, over its own stream, with objects of its own.
  CPDF_FormXObject* first = list.GetAt(0)->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
  CPDF_FormXObject* second = list.GetAt(1)->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->form_stream_, second->form_stream_);
  EXPECT_EQ(second->form_stream_,
            CPDF_Annotation::GetAnnotAP(list.GetAt(1)->GetAnnotDict(), CPDF_Annotation::kNormal));
  ASSERT_EQ(first->CountObjects(), 1);
  ASSERT_EQ(second->CountObjects(), 1);
  EXPECT_TRUE(second->IsParsed());
  EXPECT_NE(first->GetObjectAt(first->GetFirstObjectPosition()),
            second->GetObjectAt(second->GetFirstObjectPosition()));
  EXPECT_EQ(second->bbox_.right, first->bbox_.right);
  EXPECT_EQ(second->bbox_.top, first->bbox_.top);
}

TEST_F(AppearanceParsesTest, AStreamChangedAfterItsParseIsParsedAnew) {
  LoadedPage loaded(
      AnnotFile("[5 0 R 7 0 R]", {Square(10, 6), Appearance("1"), Square(40, 8), Appearance("1")}));
  CPDF_AnnotList list(&loaded.page());
  CPDF_Annotation* first = list.GetAt(0);
  ASSERT_TRUE(first->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal));
  // The first stream now fills green; the second still says red.
  CPDF_Stream* stream = CPDF_Annotation::GetAnnotAP(first->GetAnnotDict(), 0);
  ASSERT_TRUE(stream);
  const std::string green = "/GS0 gs 0 1 0 rg 0 0 10 10 re f";
  ASSERT_TRUE(stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(green.data())),
                                  static_cast<KL_UINT32>(green.size()), false, false));
  first->ClearCachedAP();
  Canvas canvas(200, 100);
  Draw(loaded, list, canvas);
  EXPECT_EQ(Middle(canvas, 10), 0x00FF00u);
  EXPECT_EQ(Middle(canvas, 40), 0xFF0000u);
}

TEST_F(AppearanceParsesTest, OneStreamDrawnByManyFollowsEachEditOfIt) {
  // Three annotations draw object 8; the third meets it after it was found
  // equal to the kept copy once, and every later pass after an edit.
  LoadedPage loaded(AnnotFile("[5 0 R 6 0 R 7 0 R]",
                              {Square(10, 8), Square(40, 8), Square(70, 8), Appearance("1")}));
  CPDF_AnnotList list(&loaded.page());
  CPDF_Stream* stream = CPDF_Annotation::GetAnnotAP(list.GetAt(0)->GetAnnotDict(), 0);
  ASSERT_TRUE(stream && stream->GetDict());
  const std::string green = "/GS0 gs 0 1 0 rg 0 0 10 10 re f";
  struct Step {
    const char* what;
    std::function<bool()> edit;
    KL_UINT32 red, green;  // the red and green expected over the white page
  } steps[] = {
      {"as loaded", [] { return true; }, 0xFF, 0x00},
      {"the state's opacity in the dictionary",
       [&] {
         CPDF_Dictionary* state = stream->GetDict()->GetDict("Resources");
         state = state ? state->GetDict("ExtGState") : nullptr;
         state = state ? state->GetDict("GS0") : nullptr;
         if (state) state->PutNumber("ca", 0.5f);
         return state != nullptr;
       },
       0xFF, 0x80},
      {"the body",
       [&] {
         return stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(green.data())),
                                    static_cast<KL_UINT32>(green.size()), false, false);
       },
       0x80, 0xFF},
      {"a dictionary put in place of the old",
       [&] {
         CPDF_Object* copy = stream->GetDict()->Clone(false);
         if (!copy || !copy->IsDictionary()) return false;
         copy->AsDictionary()
             ->GetDict("Resources")
             ->GetDict("ExtGState")
             ->GetDict("GS0")
             ->PutNumber("ca", 1.0f);
         stream->ResetWithData(reinterpret_cast<const KL_BYTE*>(green.data()),
                               static_cast<KL_UINT32>(green.size()), copy->AsDictionary());
         return true;
       },
       0x00, 0xFF},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(step.edit()) << step.what;
    for (KL_INT32 i = 0; i < 3; ++i) list.GetAt(i)->ClearCachedAP();
    Canvas canvas(200, 100);
    Draw(loaded, list, canvas);
    for (int x : {10, 40, 70}) {
      const KL_UINT32 pixel = Middle(canvas, x);
      EXPECT_NEAR(static_cast<int>(pixel >> 16), static_cast<int>(step.red), 2) << step.what << x;
      EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(step.green), 2)
          << step.what << x;
    }
  }
}

TEST_F(AppearanceParsesTest, StreamsNamingFontsParseAloneAndDraw) {
  LoadedPage loaded(AnnotFile("[5 0 R 7 0 R]", {Square(10, 6), Appearance("1", true), Square(40, 8),
                                                Appearance("1", true)}));
  CPDF_AnnotList list(&loaded.page());
  for (KL_INT32 i = 0; i < 2; ++i) {
    CPDF_FormXObject* form = list.GetAt(i)->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->CountObjects(), 1) << i;
    EXPECT_EQ(form->GetObjectAt(form->GetFirstObjectPosition())->GetType(), CPDF_PageObject::kText);
  }
  // A form parsed already is left as it is.
  CPDF_FormXObject* form = list.GetAt(1)->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
  list.ParseAppearance(form);
  EXPECT_EQ(form->CountObjects(), 1);
}

TEST_F(AppearanceParsesTest, LargeBodiesParseAloneAndDraw) {
  // Past the size kept for comparison: each stream is parsed on its own.
  const std::string large =
      render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << >>",
                          std::string(70000, ' ') + "0 0 1 rg 0 0 10 10 re f");
  LoadedPage loaded(AnnotFile("[5 0 R 7 0 R]", {Square(10, 6), large, Square(40, 8), large}));
  CPDF_AnnotList list(&loaded.page());
  Canvas canvas(200, 100);
  Draw(loaded, list, canvas);
  EXPECT_EQ(Middle(canvas, 10), 0x0000FFu);
  EXPECT_EQ(Middle(canvas, 40), 0x0000FFu);
}

}  // namespace
}  // namespace appearanceparses_test
