// Categories 52 and 53 through GetEntry: the list mirrored in the page's
// Annots array (direct dictionaries made indirect, moves, detaching and
// removal), replies by IRT, appearance forms cached per mode, and the
// entries that need a list answering nothing for a lone annotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"

namespace hft_annots_test {

using hft_test::Bytes;
using hft_test::Doc;

// Page 3 holds a square with an appearance (4), a direct text note, a reply
// to the square (5) and a widget without appearance (6).
std::vector<std::string> Objects() {
  return {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R << /Type /Annot "
      "/Subtype /Text /Rect [50 50 60 60] >> 5 0 R 6 0 R] >>",
      "<< /Type /Annot /Subtype /Square /Rect [30 40 10 20] /F 4 /AP << /N 7 0 R >> >>",
      "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] /IRT 4 0 R >>",
      "<< /Type /Annot /Subtype /Widget /Rect [0 0 5 5] >>",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 20 >>\nstream\n"
      "0 0 20 20 re f     \nendstream",
  };
}

// The page's Annots as object numbers (0 for a direct element).
std::vector<uint32_t> AnnotsOf(HFT_PDFDictionary page) {
  std::vector<uint32_t> out;
  HFT_PDFArray annots = HFT_T(PDFDictionary, GetArray)(page, "Annots");
  for (int32_t i = 0; annots && i < HFT_T(PDFArray, GetCount)(annots); ++i) {
    HFT_PDFObject element = HFT_T(PDFArray, GetElement)(annots, i);
    out.push_back(HFT_T(PDFObject, GetType)(element) == 9 ? HFT_T(PDFReference, GetObjNum)(element)
                                                          : 0u);
  }
  return out;
}
uint32_t NumOf(HFT_PDFAnnotation annot) {
  return HFT_T(PDFObject,
               GetObjNum)(reinterpret_cast<HFT_PDFObject>(HFT_T(PDFAnnotation, GetDict)(annot)));
}

class HFTAnnotList : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = HFT_T(PDFPage, New)();
    HFT_T(PDFPage, Load)(page_, doc_.get(), doc_.Dict(3), 0);
    list_ = HFT_T(PDFAnnotList, New)(page_);
  }
  void TearDown() override {
    HFT_T(PDFAnnotList, Destroy)(list_);
    HFT_T(PDFPage, Destroy)(page_);
  }
  Doc doc_{Objects()};
  HFT_PDFPage page_ = nullptr;
  HFT_PDFAnnotList list_ = nullptr;
};

TEST_F(HFTAnnotList, LoadingMakesDirectDictionariesIndirect) {
  ASSERT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 4);
  const std::vector<uint32_t> annots = AnnotsOf(doc_.Dict(3));
  ASSERT_EQ(annots.size(), 4u);
  EXPECT_EQ(annots[0], 4u);
  EXPECT_GT(annots[1], 7u);
  EXPECT_EQ(annots[2], 5u);
  EXPECT_EQ(NumOf(HFT_T(PDFAnnotList, GetAt)(list_, 1)), annots[1]);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetAt)(list_, 4), nullptr);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetAt)(list_, -1), nullptr);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetDocument)(list_), doc_.get());
}

TEST_F(HFTAnnotList, ReadsSubtypeFlagsAndNormalisedRect) {
  HFT_PDFAnnotation square = HFT_T(PDFAnnotList, GetAt)(list_, 0);
  Bytes subtype;
  HFT_T(PDFAnnotation, GetSubtype)(square, &subtype.h);
  EXPECT_EQ(subtype.str(), "Square");
  EXPECT_EQ(HFT_T(PDFAnnotation, GetFlags)(square), 4);
  const HFT_FloatRect rect = HFT_T(PDFAnnotation, GetRect)(square);
  EXPECT_FLOAT_EQ(rect.left, 10);
  EXPECT_FLOAT_EQ(rect.bottom, 20);
  EXPECT_FLOAT_EQ(rect.right, 30);
  EXPECT_FLOAT_EQ(rect.top, 40);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetIndex)(list_, square), 0);
  EXPECT_EQ(HFT_T(PDFAnnotation, CountIRTNotes)(square), 1);
  EXPECT_EQ(NumOf(HFT_T(PDFAnnotation, GetIRTNote)(square, 0)), 5u);
  EXPECT_EQ(HFT_T(PDFAnnotation, GetIRTNote)(square, 1), nullptr);
}

TEST_F(HFTAnnotList, AppearanceFormIsCachedPerMode) {
  HFT_PDFAnnotation square = HFT_T(PDFAnnotList, GetAt)(list_, 0);
  HFT_PDFFormXObject form = HFT_T(PDFAnnotation, GetAPForm)(square, page_, 0);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(HFT_T(PDFAnnotation, GetAPForm)(square, page_, 0), form);
  HFT_PDFAnnotation widget = HFT_T(PDFAnnotList, GetAt)(list_, 3);
  EXPECT_EQ(HFT_T(PDFAnnotation, GetAPForm)(widget, page_, 0), nullptr);
  HFT_T(PDFAnnotation, ClearCachedAP)(square);
  EXPECT_NE(HFT_T(PDFAnnotation, GetAPForm)(square, page_, 0), nullptr);

  HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(page_, 0);
  const HFT_Matrix identity{1, 0, 0, 1, 0, 0};
  EXPECT_EQ(HFT_T(PDFAnnotation, DrawInContext)(square, page_, context, identity, 0), 1);
  EXPECT_EQ(HFT_T(PDFAnnotation, DrawInContext)(widget, page_, context, identity, 0), 0);
  EXPECT_EQ(
      HFT_T(PDFAnnotList, DisplayAnnotsInContext)(list_, page_, context, 0, identity, 1, nullptr),
      1);
  HFT_T(RenderContext, Destroy)(context);
}

TEST_F(HFTAnnotList, LoneAnnotationHasNoListEntries) {
  HFT_PDFAnnotation lone = HFT_T(PDFAnnotation, New)(doc_.Dict(4));
  EXPECT_EQ(HFT_T(PDFAnnotation, GetAPForm)(lone, page_, 0), nullptr);
  EXPECT_EQ(HFT_T(PDFAnnotation, CountIRTNotes)(lone), 0);
  EXPECT_EQ(HFT_T(PDFAnnotation, GetIRTNote)(lone, 0), nullptr);
  HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(page_, 0);
  EXPECT_EQ(
      HFT_T(PDFAnnotation, DrawInContext)(lone, page_, context, HFT_Matrix{1, 0, 0, 1, 0, 0}, 0),
      0);
  HFT_T(RenderContext, Destroy)(context);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetIndex)(list_, lone), -1);
  HFT_T(PDFAnnotation, Destroy)(lone);
  HFT_T(PDFAnnotation, Destroy)(nullptr);
}

TEST_F(HFTAnnotList, MovesKeepListAndAnnotsInStep) {
  const std::vector<uint32_t> before = AnnotsOf(doc_.Dict(3));
  HFT_T(PDFAnnotList, MoveToFirst)(list_, 3);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 4);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3)), (std::vector<uint32_t>{6, before[0], before[1], before[2]}));
  HFT_T(PDFAnnotList, MoveToLast)(list_, 0);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3)), before);
  HFT_T(PDFAnnotList, MoveTo)(list_, HFT_T(PDFAnnotList, GetAt)(list_, 0), 2);
  EXPECT_EQ(NumOf(HFT_T(PDFAnnotList, GetAt)(list_, 2)), 4u);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3))[2], 4u);
  // Out-of-range indexes change nothing.
  const std::vector<uint32_t> now = AnnotsOf(doc_.Dict(3));
  for (int32_t bad : {-1, 4, 99}) {
    HFT_T(PDFAnnotList, MoveToFirst)(list_, bad);
    HFT_T(PDFAnnotList, MoveToLast)(list_, bad);
    HFT_T(PDFAnnotList, RemoveAt)(list_, bad);
    HFT_T(PDFAnnotList, ReplaceAt)(list_, bad, nullptr);
    EXPECT_EQ(HFT_T(PDFAnnotList, DetachAt)(list_, bad), 0);
  }
  EXPECT_EQ(AnnotsOf(doc_.Dict(3)), now);
}

TEST_F(HFTAnnotList, DetachKeepsAnnotsWhileRemoveShortensBoth) {
  EXPECT_EQ(HFT_T(PDFAnnotList, DetachAt)(list_, 3), 1);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 3);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3)).size(), 4u);
  HFT_T(PDFAnnotList, RemoveAt)(list_, 0);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 2);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3)).size(), 3u);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3))[0], NumOf(HFT_T(PDFAnnotList, GetAt)(list_, 0)));
  HFT_T(PDFAnnotList, RemoveAll)(list_);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 0);
  EXPECT_EQ(HFT_T(PDFDictionary, GetElement)(doc_.Dict(3), "Annots"), nullptr);
}

TEST_F(HFTAnnotList, InsertAndReplaceStoreReferences) {
  HFT_PDFAnnotation made = HFT_T(PDFAnnotation, New)(HFT_T(PDFObject, GetDict)(
      HFT_T(PDFObject, ParseFromString)("<< /Type /Annot /Subtype /Circle /Rect [1 1 9 9] >>")));
  for (int32_t bad : {-1, 5}) HFT_T(PDFAnnotList, InsertAt)(list_, bad, made);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetIndex)(list_, made), -1);
  HFT_T(PDFAnnotList, InsertAt)(list_, 1, made);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 5);
  // The list owns it now: a Destroy of the plug-in leaves it alone.
  HFT_T(PDFAnnotation, Destroy)(made);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetAt)(list_, 1), made);
  const uint32_t made_num = NumOf(made);
  EXPECT_NE(made_num, 0u);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3))[1], made_num);

  HFT_PDFAnnotation square = HFT_T(PDFAnnotation, New)(doc_.Dict(4));
  HFT_T(PDFAnnotList, RemoveAt)(list_, 0);
  HFT_T(PDFAnnotList, ReplaceAt)(list_, 0, square);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetAt)(list_, 0), square);
  EXPECT_EQ(AnnotsOf(doc_.Dict(3))[0], 4u);
  EXPECT_EQ(HFT_T(PDFAnnotList, GetCount)(list_), 4);
}

}  // namespace hft_annots_test
