// Appearances not made yet are drawn from one twin per key, and stay unmade
// until something else reads them.
#include "pdf/interactive/cpdf_twinappearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/tests/annots_test_util.h"
#include "pdf/page/cpdf_formxobject.h"

namespace twinappearance_test {
namespace {

using annots_test::AnnotFile;
using annots_test::Canvas;
using render_test::LoadedPage;

class TwinAppearanceTest : public render_test::RenderSuite {};

// A 10 x 10 form filling its box with rgb ("1 0 0"); its key is the colour.
class SolidMaker final : public IPDF_DeferredObject {
 public:
  SolidMaker(std::string rgb, int* made) : rgb_(std::move(rgb)), made_(made) {}
  bool GetTwinKey(CKL_ByteString& key) const override {
    key = CKL_ByteString(rgb_.data(), static_cast<int>(rgb_.size()));
    return true;
  }
  CPDF_Object* Make() override {
    ++*made_;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Type", "XObject");
    dict->PutName("Subtype", "Form");
    dict->PutRect("BBox", CKL_FloatRect(0, 10, 0, 10));
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, dict);
    const std::string content = rgb_ + " rg 0 0 10 10 re f";
    EXPECT_TRUE(stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(content.data())),
                                    static_cast<KL_UINT32>(content.size()), false, false));
    return stream;
  }

 private:
  std::string rgb_;
  int* made_;
};

// n annotations over [20i 10 20i+20 30] without appearances.
std::string Squares(int n) {
  std::string annots = "[";
  std::vector<std::string> bodies;
  for (int i = 0; i < n; ++i) {
    annots += std::to_string(5 + i) + " 0 R ";
    bodies.push_back("<< /Subtype /Square /Rect [" + std::to_string(20 * i) + " 10 " +
                     std::to_string(20 * i + 20) + " 30] >>");
  }
  return AnnotFile(annots + "]", bodies, "", 20 * n, 100);
}

// Gives the annotation a deferred normal appearance of colour rgb; its number.
KL_UINT32 Defer(LoadedPage& loaded, CPDF_Annotation* annot, const std::string& rgb, int* made) {
  CPDF_IndirectObjectTable* table = loaded.document()->GetObjectTable();
  const KL_UINT32 objnum = table->AddDeferredObject(new SolidMaker(rgb, made));
  CPDF_Dictionary* ap = CPDF_Dictionary::Create();
  ap->PutReference("N", table, objnum);
  annot->GetAnnotDict()->Put("AP", ap);
  return objnum;
}

void Draw(LoadedPage& loaded, CPDF_AnnotList& list, Canvas& canvas) {
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
}

TEST_F(TwinAppearanceTest, AlikeAppearancesAreMadeOnceAndLeftUnmade) {
  LoadedPage loaded(Squares(3));
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 3);
  int made = 0;
  const KL_UINT32 red = Defer(loaded, list.GetAt(0), "1 0 0", &made);
  Defer(loaded, list.GetAt(1), "1 0 0", &made);
  Defer(loaded, list.GetAt(2), "0 0 1", &made);
  Canvas canvas(60, 100);
  Draw(loaded, list, canvas);
  EXPECT_EQ(canvas.At(10, 80), 0xFF0000u);
  EXPECT_EQ(canvas.At(30, 80), 0xFF0000u);
  EXPECT_EQ(canvas.At(50, 80), 0x0000FFu);
  EXPECT_EQ(made, 2);
  CPDF_IndirectObjectTable* table = loaded.document()->GetObjectTable();
  CKL_ByteString key;
  EXPECT_TRUE(table->GetDeferredTwinKey(red, key));

  // A form asked for by anything but the drawing (a plug-in may edit it)
  // reads the annotation's own stream, which is then made.
  CPDF_FormXObject* form = list.GetAt(0)->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(made, 3);
  EXPECT_FALSE(table->GetDeferredTwinKey(red, key));
  EXPECT_EQ(form->form_stream_, table->GetObject(red));
  EXPECT_EQ(form->form_stream_->GetObjNum(), red);
  Canvas redrawn(60, 100);
  Draw(loaded, list, redrawn);
  EXPECT_EQ(redrawn.At(10, 80), 0xFF0000u);
  EXPECT_EQ(redrawn.At(30, 80), 0xFF0000u);
  EXPECT_EQ(redrawn.At(50, 80), 0x0000FFu);
  EXPECT_EQ(made, 3);
}

// More keys than the list keeps: a twin the list let go of stays with the
// annotations that draw it, and is not made again at the next drawing.
TEST_F(TwinAppearanceTest, ATwinTheListLetGoOfLivesWithItsForms) {
  const int count = static_cast<int>(CPDF_AnnotList::kKeptTwins) + 2;
  LoadedPage loaded(Squares(count));
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), count);
  int made = 0;
  // Keys apart by the spaces that end the colour.
  for (int i = 0; i < count; ++i)
    Defer(loaded, list.GetAt(i), (i % 2 ? "0 0 1" : "1 0 0") + std::string(i, ' '), &made);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Canvas canvas(20 * count, 100);
    Draw(loaded, list, canvas);
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(canvas.At(20 * i + 10, 80), i % 2 ? 0x0000FFu : 0xFF0000u);
    EXPECT_EQ(made, count);
  }
}

// An annotation remembers the twin it drew, but only for the number its
// "AP" refers to while that number's maker has made nothing yet.
TEST_F(TwinAppearanceTest, ARememberedTwinIsDroppedOnceWhatItStoodForChanges) {
  LoadedPage loaded(Squares(1));
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 1);
  CPDF_Annotation* annot = list.GetAt(0);
  CPDF_IndirectObjectTable* table = loaded.document()->GetObjectTable();
  int made = 0;
  const KL_UINT32 red = Defer(loaded, annot, "1 0 0", &made);
  const KL_UINT32 blue = table->AddDeferredObject(new SolidMaker("0 0 1", &made));
  const auto refer_to = [&](KL_UINT32 objnum) {
    annot->GetAnnotDict()->GetDict("AP")->PutReference("N", table, objnum);
  };
  const auto drawn = [&]() {
    Canvas canvas(20, 100);
    Draw(loaded, list, canvas);
    return canvas.At(10, 80);
  };
  EXPECT_EQ(drawn(), 0xFF0000u);
  // Another number, with no ClearCachedAP between.
  refer_to(blue);
  EXPECT_EQ(drawn(), 0x0000FFu);
  refer_to(red);
  EXPECT_EQ(drawn(), 0xFF0000u);
  EXPECT_EQ(made, 2);
  // Made, the stream is the annotation's own, and what it holds is drawn.
  CPDF_Object* stream = table->GetObject(red);
  ASSERT_TRUE(stream && stream->IsStream());
  const std::string green = "0 1 0 rg 0 0 10 10 re f";
  ASSERT_TRUE(
      stream->AsStream()->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(green.data())),
                                      static_cast<KL_UINT32>(green.size()), false, false));
  EXPECT_EQ(drawn(), 0x00FF00u);
  refer_to(blue);
  EXPECT_EQ(drawn(), 0x0000FFu);
  EXPECT_EQ(made, 3);
}

// A twin is placed through the box it read once as the annotation's own
// stream, made, is placed through the box it holds: a form whose "BBox" is
// off the origin and whose "Matrix" turns and moves it.
TEST_F(TwinAppearanceTest, ATwinIsPlacedAsTheAnnotationsOwnStream) {
  class TurnedMaker final : public IPDF_DeferredObject {
   public:
    bool GetTwinKey(CKL_ByteString& key) const override {
      key = "turned";
      return true;
    }
    CPDF_Object* Make() override {
      CPDF_Dictionary* dict = CPDF_Dictionary::Create();
      dict->PutName("Type", "XObject");
      dict->PutName("Subtype", "Form");
      dict->PutRect("BBox", CKL_FloatRect(5, 15, 5, 25.5f));
      dict->PutMatrix("Matrix", CKL_Matrix(0, 1, -1, 0, 30.25f, -2));
      CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, dict);
      const std::string content = "1 0 0 rg 5 5 10 20 re f";
      EXPECT_TRUE(stream->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(content.data())),
                                      static_cast<KL_UINT32>(content.size()), false, false));
      return stream;
    }
  };
  LoadedPage loaded(Squares(2));
  CPDF_AnnotList list(&loaded.page());
  ASSERT_EQ(list.Count(), 2);
  CPDF_IndirectObjectTable* table = loaded.document()->GetObjectTable();
  KL_UINT32 first = 0;
  for (int i = 0; i < 2; ++i) {
    CPDF_Dictionary* ap = CPDF_Dictionary::Create();
    const KL_UINT32 objnum = table->AddDeferredObject(new TurnedMaker);
    if (i == 0) first = objnum;
    ap->PutReference("N", table, objnum);
    list.GetAt(i)->GetAnnotDict()->Put("AP", ap);
  }
  // Off the pixel grid, so that a placement a little off shows in the
  // antialiased edges.
  CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1.0392f);
  matrix.Translate(0.37f, 0.61f);
  const auto drawn = [&]() {
    Canvas canvas(48, 110);
    list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
    std::vector<KL_UINT32> pixels;
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 48; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  };
  const std::vector<KL_UINT32> from_twin = drawn();
  EXPECT_NE(std::count(from_twin.begin(), from_twin.end(), 0xFF0000u), 0);
  // Asked for by anything but the drawing, each annotation's own stream is
  // made, and from then on drawn instead of the twin.
  for (int i = 0; i < 2; ++i)
    ASSERT_NE(list.GetAt(i)->GetAPForm(&loaded.page(), CPDF_Annotation::kNormal), nullptr);
  CKL_ByteString key;
  EXPECT_FALSE(table->GetDeferredTwinKey(first, key));
  EXPECT_EQ(drawn(), from_twin);
}

}  // namespace
}  // namespace twinappearance_test
