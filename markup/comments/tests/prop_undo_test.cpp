// Property and move undo items of markup annotations: every property kind
// applied, undone and redone on a square of the undo fixture, the
// date-only item, and the area a move's undo repaints.
#include <functional>
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_pageview.h"
#include "gtest/gtest.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/comments/tests/undo_test_support.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"
#include "pdf/document/cpdf_dictionary.h"

namespace undo_test {
namespace prop_undo_test {

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text));
}

struct PropRow {
  const char* name;
  std::function<void(CReader_MarkupPropUndoItem*)> fill;
  std::function<std::string(CReader_MarkupAnnot*)> read;
  std::string old_value;
  std::string new_value;
};

std::string Int(bool has, int32_t value) { return (has ? "" : "none ") + std::to_string(value); }

TEST(MarkupPropUndoItem, EveryKindAppliesRedoAndUndo) {
  const PropRow rows[] = {
      {"opacity", [](auto* i) { i->SetOpacity(50, 30); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         bool h = a->GetOpacity(v);
         return Int(h, v);
       },
       "50", "30"},
      {"colour", [](auto* i) { i->SetColor(0xFF0000, true, 0x00FF00, true); },
       [](CReader_MarkupAnnot* a) {
         uint32_t v = 0;
         bool h = a->GetColor(v);
         return Int(h, v);
       },
       std::to_string(0xFF0000), std::to_string(0x00FF00)},
      {"fill", [](auto* i) { i->SetFillColor(0x00FF00, false, 0, true); },
       [](CReader_MarkupAnnot* a) {
         uint32_t v = 0;
         int32_t none = 0;
         a->GetInteriorColor(v, none);
         return none ? std::string("none") : std::to_string(v);
       },
       std::to_string(0x00FF00), "none"},
      {"width", [](auto* i) { i->SetBorderWidth(2, 5); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         bool h = a->GetBorderWidth(v);
         return Int(h, v);
       },
       "2", "5"},
      {"cloudy", [](auto* i) { i->SetCloudyStyle(1, 0); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         a->GetBorderEffect(v);
         return std::to_string(v);
       },
       "1", "0"},
      {"style", [](auto* i) { i->SetBorderStyle(2, 1); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         bool h = a->GetBorderStyle(v);
         return Int(h, v);
       },
       "2", "1"},
      {"dash", [](auto* i) { i->SetDashStyle(2, 4); },
       [](CReader_MarkupAnnot* a) {
         CReader_DashPattern p;
         a->GetDashPattern(p);
         return std::to_string(Reader_DashPatternToStyle(p));
       },
       "2", "4"},
      {"intensity", [](auto* i) { i->SetCloudIntensity(1, 2); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         bool h = a->GetBorderEffectIntensity(v);
         return Int(h, v);
       },
       "1", "2"},
      {"start", [](auto* i) { i->SetLineStart(kLineEndSquare, kLineEndClosedArrow); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         bool h = a->GetLineStart(v);
         return Int(h, v);
       },
       "1", "5"},
      {"end", [](auto* i) { i->SetLineEnd(kLineEndOpenArrow, kLineEndCircle); },
       [](CReader_MarkupAnnot* a) {
         int32_t v = 0;
         bool h = a->GetLineEnd(v);
         return Int(h, v);
       },
       "4", "2"},
      {"author", [](auto* i) { i->SetAuthor(u"", u"Zed"); },
       [](CReader_MarkupAnnot* a) {
         CKL_WideString t;
         a->GetTitle(t);
         return std::string(static_cast<const char*>(t.UTF8Encode()));
       },
       "", "Zed"},
      {"subject", [](auto* i) { i->SetSubject(u"", u"Box"); },
       [](CReader_MarkupAnnot* a) {
         CKL_WideString t;
         a->GetSubject(t);
         return std::string(static_cast<const char*>(t.UTF8Encode()));
       },
       "", "Box"},
  };
  for (const PropRow& row : rows) {
    SCOPED_TRACE(row.name);
    UndoSetup setup;
    CReader_MarkupAnnot* square = setup.Annot("sq1");
    ASSERT_TRUE(square);
    EXPECT_EQ(row.read(square), row.old_value);
    auto* item = new CReader_MarkupPropUndoItem(square);
    row.fill(item);
    item->SetDates(CKL_DateTime(CKL_ByteString("D:20200101120000Z")),
                   CKL_DateTime(CKL_ByteString("D:20210505120000Z")));
    setup.Add(item);
    auto* test_annot = static_cast<markup_test::TestMarkupAnnot*>(square);
    const int32_t resets = test_annot->appearance_resets;
    item->Redo();
    EXPECT_EQ(row.read(square), row.new_value);
    EXPECT_EQ(setup.ModDate("sq1").substr(0, 10), "D:20210505");
    EXPECT_GT(test_annot->appearance_resets, resets);
    EXPECT_TRUE(setup.document->IsModified());
    setup.Undo()->Undo(setup.document.get());
    EXPECT_EQ(row.read(square), row.old_value);
    EXPECT_EQ(setup.ModDate("sq1").substr(0, 10), "D:20200101");
    setup.Undo()->Redo(setup.document.get());
    EXPECT_EQ(row.read(square), row.new_value);
    // The caption reads the subject when asked.
    square->SetSubject(u"Later");
    EXPECT_EQ(Text(item->GetCaption()), u"Change 'Later' Property");
  }
}

TEST(MarkupPropUndoItem, ShowTextInLineRecordsTheInvertedFlag) {
  UndoSetup setup;
  auto* item = new CReader_MarkupPropUndoItem(setup.Annot("sq1"));
  item->SetShowTextInLine(1);
  EXPECT_EQ(item->GetKind(), kPropUndoShowTextInLine);
  EXPECT_EQ(item->GetOld().words[0], 0);
  EXPECT_EQ(item->GetNew().words[0], 1);
  item->Undo();
  item->Redo();
  item->Release();
}

TEST(MarkupPropUndoItem, ColourUndoOnAnAnnotationWithoutColourRemovesIt) {
  UndoSetup setup;
  CReader_MarkupAnnot* square = setup.Annot("g1");
  ASSERT_TRUE(square);
  ASSERT_FALSE(setup.Dict("g1")->HasKey("C"));
  auto* item = new CReader_MarkupPropUndoItem(square);
  item->SetColor(0, false, 0x0000FF, true);
  setup.Add(item);
  item->Redo();
  ASSERT_TRUE(setup.Dict("g1")->HasKey("C"));
  setup.Undo()->Undo(setup.document.get());
  EXPECT_FALSE(setup.Dict("g1")->HasKey("C"));
}

TEST(MarkupPropUndoItem, DatesOnlyItemRestoresOnlyTheModifiedDate) {
  UndoSetup setup;
  CReader_MarkupAnnot* note = setup.Annot("note");
  ASSERT_TRUE(note);
  auto* test_annot = static_cast<markup_test::TestMarkupAnnot*>(note);
  auto* item = new CReader_MarkupPropUndoItem(note);
  EXPECT_EQ(item->GetKind(), kPropUndoDatesOnly);
  item->SetDates(CKL_DateTime(CKL_ByteString("D:20200101120000Z")),
                 CKL_DateTime(CKL_ByteString("D:20220303120000Z")));
  setup.Add(item);
  setup.document->ClearModified();
  const int32_t resets = test_annot->appearance_resets;
  const CKL_ByteString contents = setup.Dict("note")->GetString("Contents");
  setup.Undo()->Undo(setup.document.get());
  EXPECT_EQ(setup.ModDate("note").substr(0, 10), "D:20200101");
  EXPECT_TRUE(setup.Dict("note")->GetString("Contents") == contents);
  EXPECT_GT(test_annot->appearance_resets, resets);
  EXPECT_TRUE(setup.document->IsModified());
  // Gone from the page: nothing happens and the caption has no subject.
  setup.page->DeleteAnnot(note);
  item->Redo();
  EXPECT_EQ(Text(item->GetCaption()), u"Change '' Property");
}

TEST(MarkupMoveUndoItem, UndoRepaintsTheRectangleItHadJustBefore) {
  UndoSetup setup;
  CReader_MarkupAnnot* square = setup.Annot("sq2");
  ASSERT_TRUE(square);
  square->SetSubject(u"Box");
  auto* item = new CReader_MarkupMoveUndoItem(square);
  square->SetSubject(u"Renamed");
  const CKL_FloatRect old_rect(360, 410, 100, 150);
  const CKL_FloatRect new_rect(100, 150, 400, 450);
  item->SetRects(old_rect, new_rect);
  item->SetDates(CKL_DateTime(CKL_ByteString("D:20200101120000Z")),
                 CKL_DateTime(CKL_ByteString("D:20230101120000Z")));
  setup.Add(item);
  item->Redo();
  EXPECT_EQ(square->GetRect().left, 100);
  EXPECT_EQ(setup.ModDate("sq2").substr(0, 10), "D:20230101");
  setup.first->window.log.clear();
  setup.Undo()->Undo(setup.document.get());
  EXPECT_EQ(square->GetRect().left, 360);
  EXPECT_EQ(setup.ModDate("sq2").substr(0, 10), "D:20200101");
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  setup.page_view->PageToDevice(95, 455, &left, &top);
  setup.page_view->PageToDevice(155, 395, &right, &bottom);
  bool found = false;
  for (const std::string& line : setup.first->window.log) {
    found |= line.rfind("invalidate " + std::to_string(left) + "," + std::to_string(top) + "," +
                            std::to_string(right) + "," + std::to_string(bottom),
                        0) == 0;
  }
  EXPECT_TRUE(found) << ::testing::PrintToString(setup.first->window.log);
  EXPECT_EQ(Text(item->GetCaption()), u"Move 'Box'");
}

}  // namespace prop_undo_test
}  // namespace undo_test
