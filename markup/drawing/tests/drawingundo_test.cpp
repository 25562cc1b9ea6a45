// The drawing undo items over annotations made by pikepdf (inkshapes.pdf),
// with the undo module and recording fakes of the list panel and comment
// services: each item undone and redone, and the state it leaves in the
// dictionaries; the eraser's deletion undone again and again keeps the ink
// it had; nothing happens when the annotation is not on its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "annot/undo/creader_editinputundoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"

namespace drawingundo_test {
namespace {

using drawing_test::DrawingSetup;

struct UndoSetup {
  UndoSetup() {
    markup_test::Log().clear();
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[3] = markup_test::MakeFakePanelModule;
    table[4] = markup_test::MakeFakeCommentsModule;
    setup.fixture.app.SetModuleFactoryTable(table);
    setup.fixture.app.InitModules();
  }
  ~UndoSetup() { setup.fixture.app.ReleaseModulesAndPlugins(); }
  int Logged(const std::string& line) {
    const auto& log = markup_test::Log();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  DrawingSetup setup{"inkshapes.pdf"};
};

std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// The "InkList" numbers as text.
std::string InkOf(CPDF_Dictionary* dict) {
  std::string text;
  CPDF_Array* list = dict->GetArray("InkList");
  if (!list) return "none";
  char number[32];
  for (KL_INT32 s = 0; s < list->GetCount(); ++s) {
    if (s) text += " |";
    CPDF_Array* stroke = list->GetArray(s);
    for (KL_INT32 i = 0; stroke && i < stroke->GetCount(); ++i) {
      std::snprintf(number, sizeof number, " %g", stroke->GetNumber(i));
      text += number;
    }
  }
  return text;
}

CPDF_Array* StrokesArray(std::initializer_list<std::initializer_list<float>> strokes) {
  CPDF_Array* list = CPDF_Array::Create();
  for (const auto& s : strokes) {
    CPDF_Array* stroke = CPDF_Array::Create();
    for (float v : s) stroke->AppendNumber(v);
    list->Append(stroke);
  }
  return list;
}

TEST(DrawingUndo, CreatedPolygonComesBackWithItsDatesAndPopup) {
  UndoSetup u;
  auto* polygon = u.setup.Get<CReader_PolygonAnnot>("undo-poly");
  ASSERT_NE(polygon, nullptr);
  CPDF_Dictionary* dict = polygon->GetAnnotDict();
  CPDF_Dictionary* popup = dict->GetDict("Popup");
  ASSERT_NE(popup, nullptr);
  CReader_Page* page = u.setup.page;
  auto* item = new CReader_AnnotCreateUndoItem(page, dict);
  item->popup_dict = popup;
  item->caption = u"Create";
  const std::string created = Str(item->created.ToPDFDateString());
  item->Undo();
  EXPECT_EQ(page->FindAnnotByDict(dict), nullptr);
  item->Undo();  // not on its page: nothing
  item->Redo();
  CReader_Annot* back = page->FindAnnotByDict(dict);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Str(dict->GetString("CreationDate")), created);
  EXPECT_EQ(Str(dict->GetString("M")), created);
  EXPECT_EQ(dict->GetDict("Popup"), popup);
  EXPECT_NE(page->FindAnnotByDict(popup), nullptr);
  EXPECT_EQ(item->GetCaption(), u"Create");
  EXPECT_GE(u.Logged("comments:property box"), 1);
  item->Release();
}

TEST(DrawingUndo, PencilStrokeUndoneAndRedone) {
  UndoSetup u;
  auto* ink = u.setup.Get<CReader_InkAnnot>("undo-ink");
  ASSERT_NE(ink, nullptr);
  CPDF_Dictionary* dict = ink->GetAnnotDict();
  const CKL_ByteString old_m = dict->GetString("M");
  CPDF_Array* before = dict->GetArray("InkList")->Clone()->AsArray();
  Reader_InkStroke stroke;
  stroke.Add(CKL_PointF{60, 60});
  stroke.Add(CKL_PointF{70, 65});
  ink->AddStroke(stroke);
  auto* item =
      new CReader_InkStrokeUndoItem(u.setup.page, dict, before, dict->GetArray("InkList"), false);
  before->Release();
  CKL_DateTime earlier(old_m);
  item->undo_time = earlier;
  const std::string after_text = InkOf(dict);
  item->Undo();
  EXPECT_EQ(InkOf(dict), " 10 10 20 20 | 30 30 40 35");
  EXPECT_EQ(Str(dict->GetString("M")), Str(earlier.ToPDFDateString()));
  EXPECT_FALSE(drawing_test::Content(ink).empty());
  item->Redo();
  auto* again = u.setup.Get<CReader_InkAnnot>("undo-ink");
  EXPECT_EQ(InkOf(dict), after_text);
  EXPECT_EQ(Str(dict->GetString("M")), Str(item->redo_time.ToPDFDateString()));
  EXPECT_NE(again, nullptr);
  item->Release();
}

TEST(DrawingUndo, ErasedInkKeepsItsStrokesAcrossUndoAndRedo) {
  UndoSetup u;
  auto* ink = u.setup.Get<CReader_InkAnnot>("undo-ink");
  ASSERT_NE(ink, nullptr);
  CPDF_Dictionary* dict = ink->GetAnnotDict();
  const std::string original = InkOf(dict);
  auto* item =
      new CReader_InkEraseUndoItem(u.setup.page, dict, dict->GetArray("InkList"), nullptr, true);
  // The eraser clears the ink, then deletes the annotation.
  ink->RemoveInkList();
  item->Redo();
  EXPECT_EQ(u.setup.page->FindAnnotByDict(dict), nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    item->Undo();
    EXPECT_NE(u.setup.page->FindAnnotByDict(dict), nullptr);
    EXPECT_EQ(InkOf(dict), original);
    item->Redo();
    EXPECT_EQ(u.setup.page->FindAnnotByDict(dict), nullptr);
  }
  item->Undo();
  EXPECT_EQ(InkOf(dict), original);
  item->Release();

  // A partial erase swaps the strokes before and after.
  auto* partial =
      new CReader_InkEraseUndoItem(u.setup.page, dict, dict->GetArray("InkList"), nullptr, false);
  CPDF_Array* after = StrokesArray({{10, 10, 20, 20}});
  partial->after = after;
  partial->Redo();
  EXPECT_EQ(InkOf(dict), " 10 10 20 20");
  partial->Undo();
  EXPECT_EQ(InkOf(dict), original);
  partial->Release();
}

TEST(DrawingUndo, GeometrySwapsLinePointsAndShapes) {
  UndoSetup u;
  auto* line = u.setup.Get<CReader_LineAnnot>("undo-line");
  ASSERT_NE(line, nullptr);
  CPDF_Dictionary* dict = line->GetAnnotDict();
  // Two moves, each recording the points it replaced.
  auto move = [&](float dx) {
    CKL_PointF start, end;
    line->GetStartPoint(start);
    line->GetEndPoint(end);
    auto* item = new CReader_AnnotGeometryUndoItem(u.setup.page, dict);
    item->start_x = start.x;
    item->start_y = start.y;
    item->end_x = end.x;
    item->end_y = end.y;
    line->SetStartPoint(start.x + dx, start.y);
    line->SetEndPoint(end.x + dx, end.y);
    return item;
  };
  auto* first = move(5);
  auto* second = move(7);
  CKL_PointF start;
  second->Undo();
  line = u.setup.Get<CReader_LineAnnot>("undo-line");
  line->GetStartPoint(start);
  EXPECT_FLOAT_EQ(start.x, 15);
  first->Undo();
  line->GetStartPoint(start);
  EXPECT_FLOAT_EQ(start.x, 10);
  first->Redo();
  second->Redo();
  line->GetStartPoint(start);
  EXPECT_FLOAT_EQ(start.x, 22);
  first->Release();
  second->Release();

  // A circle's inner rectangle; an empty stored rectangle is not applied.
  auto* circle = u.setup.Get<CReader_CircleAnnot>("undo-circle");
  ASSERT_NE(circle, nullptr);
  auto* resize = new CReader_AnnotGeometryUndoItem(u.setup.page, circle->GetAnnotDict());
  resize->rect = CKL_FloatRect(10, 60, 10, 40);
  resize->Undo();
  EXPECT_EQ(drawing_test::RectText(circle), "10.000 60.000 10.000 40.000");
  resize->Redo();
  EXPECT_EQ(drawing_test::RectText(circle), "100.000 200.000 100.000 160.000");
  resize->rect = CKL_FloatRect(0, 0, 0, 0);
  resize->Undo();
  EXPECT_EQ(drawing_test::RectText(circle), "100.000 200.000 100.000 160.000");
  resize->Release();

  // Ink resized by grip 7: the current "Rect" mapped onto the stored one.
  auto* ink = u.setup.Get<CReader_InkAnnot>("box");
  ASSERT_NE(ink, nullptr);
  auto* grip = new CReader_AnnotGeometryUndoItem(u.setup.page, ink->GetAnnotDict());
  grip->grip = 7;
  grip->rect = CKL_FloatRect(0, 200, 0, 50);
  grip->Undo();
  Reader_InkList* list = ink->GetInkList();
  ASSERT_NE(list, nullptr);
  EXPECT_FLOAT_EQ((*(*list)[0])[0].x, 100);
  ink->FreeInkList(&list);
  // The item holds the cached box from before (zero for a loaded one).
  EXPECT_EQ(grip->rect.right, 0);
  grip->Release();
}

TEST(DrawingUndo, LineTextSwapsTheCaption) {
  UndoSetup u;
  auto* line = u.setup.Get<CReader_LineAnnot>("undo-caption");
  ASSERT_NE(line, nullptr);
  line->SetContentsText(u"new");
  auto* item = new CReader_LineTextUndoItem(u.setup.page, line->GetAnnotDict(), u"old");
  CKL_WideString text;
  item->Undo();
  line->GetContentsText(text);
  EXPECT_EQ(text, u"old");
  EXPECT_FALSE(drawing_test::Content(line).empty());
  item->Redo();
  line->GetContentsText(text);
  EXPECT_EQ(text, u"new");
  item->Undo();
  line->GetContentsText(text);
  EXPECT_EQ(text, u"old");
  item->Release();
}

TEST(DrawingUndo, MergeOfThreeInkAnnotationsUndone) {
  UndoSetup u;
  CReader_Page* page = u.setup.page;
  auto* target = u.setup.Get<CReader_InkAnnot>("merge-0");
  auto* one = u.setup.Get<CReader_InkAnnot>("merge-1");
  auto* two = u.setup.Get<CReader_InkAnnot>("merge-2");
  ASSERT_TRUE(target && one && two);
  CPDF_Dictionary* target_dict = target->GetAnnotDict();
  CKL_ArrayTemplate<CPDF_Dictionary*> merged;
  merged.Add(target_dict);
  merged.Add(one->GetAnnotDict());
  merged.Add(two->GetAnnotDict());
  auto* item =
      new CReader_InkMergeUndoItem(page, target_dict, target_dict->GetArray("InkList"), merged);
  item->Redo();
  EXPECT_EQ(InkOf(target_dict), " 0 0 5 5 | 10 0 15 5 | 20 0 25 5");
  EXPECT_EQ(page->FindAnnotByDict(merged[1]), nullptr);
  EXPECT_EQ(page->FindAnnotByDict(merged[2]), nullptr);
  item->Undo();
  EXPECT_EQ(InkOf(target_dict), " 0 0 5 5");
  EXPECT_NE(page->FindAnnotByDict(merged[1]), nullptr);
  EXPECT_NE(page->FindAnnotByDict(merged[2]), nullptr);
  EXPECT_EQ(InkOf(merged[2]), " 20 0 25 5");
  item->Redo();
  item->Undo();
  EXPECT_EQ(InkOf(target_dict), " 0 0 5 5");
  item->Release();
}

TEST(DrawingUndo, PageMoveTakesThePopupAlong) {
  UndoSetup u;
  CReader_Page* first = u.setup.page;
  CReader_Page* second = u.setup.session->LoadPage(1);
  ASSERT_NE(second, nullptr);
  auto* polygon = u.setup.Get<CReader_PolygonAnnot>("undo-poly");
  ASSERT_NE(polygon, nullptr);
  CPDF_Dictionary* dict = polygon->GetAnnotDict();
  CPDF_Dictionary* popup = dict->GetDict("Popup");
  ASSERT_NE(popup, nullptr);
  auto* item = new CReader_AnnotPageMoveUndoItem(first, second, dict);
  item->popup_dict = popup;
  item->popup_rect_first = CKL_FloatRect(220, 380, 200, 300);
  item->popup_rect_second = CKL_FloatRect(10, 170, 10, 110);
  item->Redo();
  EXPECT_EQ(first->FindAnnotByDict(dict), nullptr);
  EXPECT_NE(second->FindAnnotByDict(dict), nullptr);
  EXPECT_EQ(first->FindAnnotByDict(popup), nullptr) << "popup left on the first page";
  EXPECT_NE(second->FindAnnotByDict(popup), nullptr);
  EXPECT_FLOAT_EQ(popup->GetRect("Rect").left, 10);
  item->Undo();
  EXPECT_NE(first->FindAnnotByDict(dict), nullptr);
  EXPECT_EQ(second->FindAnnotByDict(dict), nullptr);
  EXPECT_NE(first->FindAnnotByDict(popup), nullptr);
  EXPECT_FLOAT_EQ(popup->GetRect("Rect").left, 220);
  EXPECT_FLOAT_EQ(popup->GetRect("Rect").top, 300);
  item->Undo();  // not on the second page any more: nothing
  EXPECT_NE(first->FindAnnotByDict(dict), nullptr);
  item->Release();
}

// Records its runs and its end; the widget is never touched.
class RecordingEditItem : public CReader_EditInputUndoItem {
 public:
  RecordingEditItem(int* runs, bool* released)
      : CReader_EditInputUndoItem(nullptr, u"Typing"), runs_(runs), released_(released) {}
  void Undo() override { ++*runs_; }
  void Redo() override { ++*runs_; }
  void Release() override {
    *released_ = true;
    CReader_EditInputUndoItem::Release();
  }

 private:
  int* runs_;
  bool* released_;
};

TEST(DrawingUndo, EditInputItemsEndWithTheSecondaryHistory) {
  UndoSetup u;
  CReader_UndoManager* manager = Reader_GetUndoManager(&u.setup.fixture.app);
  ASSERT_NE(manager, nullptr);
  IReader_Document* document = u.setup.session->document.get();
  int runs = 0;
  bool released = false;
  manager->BeginSecondary(document, nullptr, 0);
  manager->AddItem(document, new RecordingEditItem(&runs, &released), 1);
  manager->EndSecondary(document);
  manager->Undo(document);
  manager->Redo(document);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(released);
}

TEST(DrawingUndo, EditInputWithoutWidgetDoesNothing) {
  auto* item = new CReader_EditInputUndoItem(nullptr, u"Typing");
  item->Undo();
  item->Redo();
  EXPECT_EQ(item->GetCaption(), u"Typing");
  item->Release();
}

}  // namespace
}  // namespace drawingundo_test
