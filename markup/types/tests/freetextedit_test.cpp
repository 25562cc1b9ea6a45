// Typing into free text annotations in place: beginning an edit, the
// typing steps of the secondary history, committing with Esc, an edit
// without change, Undo that ends the edit, Paste asked of the editor
// alone, the typewriter's arrow-key move and the mouse kept inside the
// editor's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undostack.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/reader_shapepath.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/base/toolbar/creader_textformatstate.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "markup/types/freetext/creader_freetextedithost.h"
#include "markup/types/freetext/creader_freetextformat.h"
#include "markup/types/freetext/creader_freetextformatsink.h"
#include "markup/types/freetext/creader_freetexthandler.h"
#include "markup/types/freetext/creader_freetextselecthandler.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "markup/types/tests/freetexttool_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"

namespace freetextedit_test {
namespace {

using freetexttool_test::Options;
using freetexttool_test::Reader;
using freetexttool_test::Utf8;

constexpr uint32_t kRight = 39;
constexpr uint32_t kLeft = 37;

const char kTypewriter[] =
    "/Subtype /FreeText /IT /FreeTextTypewriter /DA (/Helv 12 Tf 1 0 0 rg) "
    "/Rect [100 600 200 620] /NM (tw) /Contents (Hi)";
const char kTextbox[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> /C [1 1 0] "
    "/Rect [100 400 250 460] /NM (tb)";

Options Fixture() {
  Options options;
  options.pages[0].annots = {kTypewriter, kTextbox};
  return options;
}

// One page with these annotations.
Options PageOf(std::vector<std::string> annots) {
  Options options;
  options.pages[0].annots = std::move(annots);
  return options;
}

CReader_FreeTextAnnotHandler* Handler(Reader& r) { return r.module()->GetHandler(); }

// The positions of the document's main and secondary histories (0 before
// the first step).
int32_t MainCount(Reader& r) {
  CReader_UndoDocData* data = r.undo()->GetDocData(r.document.get());
  return data && data->main_stack ? data->main_stack->GetPosition() : 0;
}
int32_t SecondaryCount(Reader& r) {
  CReader_UndoDocData* data = r.undo()->GetDocData(r.document.get());
  return data && data->secondary_stack ? data->secondary_stack->GetPosition() : 0;
}

std::string Selection(Reader& r) {
  CKL_ByteString name;
  r.document->GetSelectionName(name);
  return std::string(static_cast<const char*>(name));
}

std::string Contents(CReader_FreeTextAnnot* annot) { return Utf8(annot->GetContents()); }

int32_t Tooltips() {
  auto* comments =
      static_cast<freetexttool_test::CommentsFake*>(markup_test::FakeCommentsModule::current);
  return comments ? comments->tooltips : -1;
}

void Type(Reader& r, const char* text) {
  for (const char* c = text; *c; ++c) r.document->OnChar(static_cast<uint8_t>(*c), 0);
}

void HoldCtrl(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

// The editor of the annotation's kind.
CReader_FreeTextSelectHandler* EditorOf(Reader& r, CReader_FreeTextAnnot* annot) {
  return Handler(r)->GetEditor(annot->GetIntentCode());
}

TEST(FreeTextEdit, TypingIsStepwiseInsideAndOneStepWhenCommittedWithEscape) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  const std::string old_date(static_cast<const char*>(tw->GetAnnotDict()->GetString("M")));

  ASSERT_EQ(Handler(r)->OnLButtonDblClk(r.view(0), tw, 0, r.At(0, 150, 610)), 1);
  EXPECT_EQ(Selection(r), kFreeTextSelectTypewriter);
  EXPECT_TRUE(editor->IsEditing(tw));
  EXPECT_TRUE(editor->IsEditingAny());
  EXPECT_NE(editor->EditorFor(r.view(0), tw), nullptr);
  EXPECT_EQ(Tooltips(), 0);
  EXPECT_TRUE(tw->IsSelected());
  // A text that is there is selected whole: typing replaces it.
  int32_t start = 0, end = 0;
  editor->GetEditor()->GetSel(start, end);
  EXPECT_EQ(end - start, 2);

  const int32_t main_before = MainCount(r);
  Type(r, "Hello");
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "Hello");
  // Replacing the selected "Hi" is a step of its own.
  EXPECT_EQ(SecondaryCount(r), 6);
  // Undo walks back inside the editor, Redo forward again.
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "Hell");
  r.undo()->Redo(r.document.get());
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "Hello");
  EXPECT_EQ(Contents(tw), "Hi");

  // Esc keeps the text: one "Typing" step, a new date, selected and focused.
  EXPECT_EQ(r.document->OnChar(27, 0), 1);
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(Contents(tw), "Hello");
  EXPECT_NE(std::string(static_cast<const char*>(tw->GetAnnotDict()->GetString("M"))), old_date);
  EXPECT_EQ(MainCount(r), main_before + 1);
  EXPECT_EQ(r.UndoCaption(), "&Undo Typing");
  EXPECT_TRUE(tw->IsSelected());
  EXPECT_EQ(r.document->GetFocusAnnot(), tw);
  EXPECT_EQ(Tooltips(), 1);
  EXPECT_NE(Selection(r), kFreeTextSelectTypewriter);

  // The step gives the old text back and the new one again.
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(Contents(tw), "Hi");
  r.undo()->Redo(r.document.get());
  EXPECT_EQ(Contents(tw), "Hello");
}

TEST(FreeTextEdit, CtrlEnterCommitsAndEnterGoesToTheEditor) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tb);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tb));
  EXPECT_EQ(Selection(r), kFreeTextSelectTextbox);
  // An empty text has nothing selected.
  int32_t start = 0, end = 0;
  editor->GetEditor()->GetSel(start, end);
  EXPECT_EQ(start, end);
  Type(r, "ab");
  r.document->OnChar(13, 0);
  Type(r, "c");
  EXPECT_TRUE(editor->IsEditingAny());
  HoldCtrl(true);
  EXPECT_EQ(r.document->OnChar(10, 0), 1);
  HoldCtrl(false);
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(Contents(tb), "ab\r\nc");
  EXPECT_EQ(r.document->GetFocusAnnot(), tb);
  // The committed appearance was written from the new text.
  EXPECT_NE(freetexttest::NormalStream(tb->GetAnnotDict()).find("(c)"), std::string::npos);
}

TEST(FreeTextEdit, AnEditWithoutChangeRecordsNothing) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  tw->GetAnnotDict()->Remove("M");
  const int32_t main_before = MainCount(r);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  Type(r, "x");
  r.document->OnChar(8, 0);  // Backspace: "", then the old text again
  Type(r, "Hi");
  r.document->ClearSelection(1);
  EXPECT_EQ(Contents(tw), "Hi");
  EXPECT_EQ(MainCount(r), main_before);
  EXPECT_FALSE(tw->GetAnnotDict()->HasKey("M"));
  EXPECT_NE(freetexttest::NormalStream(tw->GetAnnotDict()), "");
}

TEST(FreeTextEdit, UndoWithoutTypingStepsCancelsTheEditFirst) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  // A first committed edit gives the main history a step.
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  Type(r, "One");
  r.document->OnChar(27, 0);
  ASSERT_EQ(Contents(tw), "One");
  const int32_t main_before = MainCount(r);

  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  r.document->OnKeyDown(35, 0);  // End: nothing selected
  Type(r, "T");
  r.undo()->Undo(r.document.get());  // the "T"
  EXPECT_TRUE(editor->IsEditingAny());
  r.undo()->Undo(r.document.get());  // nothing typed left: the edit ends first
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(MainCount(r), main_before - 1);
  EXPECT_EQ(Contents(tw), "Hi");
}

TEST(FreeTextEdit, TheEditCommandsGoToTheEditorAndPasteIsNotShared) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  EXPECT_EQ(editor->CanPaste(r.document.get()), 0);
  EXPECT_EQ(editor->CanSelectAll(r.document.get(), nullptr), 0);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  EXPECT_EQ(editor->SharesPaste(r.document.get()), 0);
  EXPECT_EQ(editor->CanCopy(r.document.get(), nullptr), 1);
  editor->DeselectAll(r.document.get(), nullptr);
  EXPECT_EQ(editor->CanCopy(r.document.get(), nullptr), 0);
  editor->SelectAll(r.document.get(), nullptr);
  EXPECT_EQ(editor->CanDelete(r.document.get(), nullptr), 1);
  editor->DeleteSelection(r.document.get(), nullptr);
  EXPECT_EQ(Utf8(editor->GetEditor()->GetText()), "");
  r.document->ClearSelection(0);  // cancel: the text stays
  EXPECT_EQ(Contents(tw), "Hi");
}

// Another selection that could always paste, counting its pastes.
class AlwaysPastes : public CReader_SelectionHandler {
 public:
  CKL_ByteString GetName() override { return "AlwaysPastes"; }
  int32_t CanPaste(IReader_Document*) override { return 1; }
  void Paste(IReader_Document*) override { ++pasted; }
  int32_t pasted = 0;
};

TEST(FreeTextEdit, WhileEditingOnlyTheEditorIsAskedToPaste) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  AlwaysPastes other;
  ASSERT_TRUE(r.f.app.RegisterSelectionHandler(&other));
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  // Nothing to paste into the editor: the other selection is not asked.
  EXPECT_EQ(r.document->CanPaste(), 0);
  EXPECT_EQ(r.document->Paste(), 0);
  EXPECT_EQ(other.pasted, 0);
  r.document->ClearSelection(1);
  // Without the edit the other one pastes again.
  EXPECT_EQ(r.document->CanPaste(), 1);
  r.document->Paste();
  EXPECT_EQ(other.pasted, 1);
  r.f.app.UnregisterSelectionHandler(&other);
}

TEST(FreeTextEdit, ArrowAtTheTextEdgeMovesTheTypewriterAndEditingResumes) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  r.document->OnKeyDown(35, 0);  // End: the caret after "Hi"
  ASSERT_EQ(editor->GetEditor()->GetCaret(), 2);
  const float left = tw->GetRect().left;

  // Left moves the caret: no move.
  r.document->OnKeyDown(kLeft, 0);
  EXPECT_FLOAT_EQ(tw->GetRect().left, left);
  r.document->OnKeyDown(kRight, 0);
  EXPECT_FLOAT_EQ(tw->GetRect().left, left);
  // At the end, Right moves the annotation and editing resumes there.
  r.document->OnKeyDown(kRight, 0);
  EXPECT_GT(tw->GetRect().left, left);
  ASSERT_TRUE(editor->IsEditing(tw));
  EXPECT_EQ(editor->GetEditor()->GetCaret(), 2);
  EXPECT_EQ(Selection(r), kFreeTextSelectTypewriter);
  // With Ctrl the key only goes to the editor.
  const float moved = tw->GetRect().left;
  HoldCtrl(true);
  r.document->OnKeyDown(kRight, 0);
  HoldCtrl(false);
  EXPECT_FLOAT_EQ(tw->GetRect().left, moved);
  EXPECT_TRUE(editor->IsEditing(tw));
  r.document->ClearSelection(1);
}

TEST(FreeTextEdit, PressesReachTheEditorOnlyInsideItsBox) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tb);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tb));
  const CKL_FloatRect box = editor->GetEditor()->GetContentRect();
  const POINT inside = r.At(0, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_EQ(editor->OnLButtonDown(r.view(0), tb, 0, inside), 1);
  editor->OnLButtonUp(r.view(0), tb, 0, inside);
  // On the box's edge: not the editor's.
  const POINT edge = r.At(0, box.left, (box.top + box.bottom) / 2);
  EXPECT_EQ(editor->OnLButtonDown(r.view(0), tb, 0, edge), 0);
  // Without an edit for the pair the releases are answered 1.
  EXPECT_EQ(editor->OnLButtonUp(r.view(1 - 1), r.FreeTexts(0)[0], 0, inside), 1);
  // The handler ends the edit (commit) on a press the editor leaves.
  Type(r, "Z");
  Handler(r)->OnLButtonDown(r.view(0), tb, 0, edge);
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_EQ(Contents(tb), "Z");
}

TEST(FreeTextEdit, TheBoxGrowsOnScreenWithTheText) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tb);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tb));
  const CKL_FloatRect before = editor->GetEditor()->GetContentRect();
  r.window->log.clear();
  for (int i = 0; i < 8; ++i) r.document->OnChar(13, 0);
  const CKL_FloatRect after = editor->GetEditor()->GetContentRect();
  ASSERT_LT(after.bottom, before.bottom);
  // The new outer rectangle, grown by 4 pixels, is repainted.
  KL_RECT want{};
  r.view(0)->PageRectToDevice(tb->GetFullRect(after, 1), &want);
  want.Normalize();
  bool repainted = false;
  for (const std::string& line : r.window->log) {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(line.c_str(), "invalidate %d,%d,%d,%d", &left, &top, &right, &bottom) == 4)
      repainted |= left <= want.left - 4 && bottom >= want.bottom + 4;
  }
  EXPECT_TRUE(repainted);
  // The device box while editing is the editor's, grown by 4.
  EXPECT_GE(editor->GetDeviceRect(r.view(0), tb).bottom, want.bottom + 4);
  r.document->ClearSelection(1);
  // Committed: "Rect" holds the grown box.
  EXPECT_LT(tb->GetRect().bottom, 400);
}

// -- Handles ----------------------------------------------------------------

const char kCloudy[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 1 0 0 RG 0 0 0 rg) /BS << /W 1 >> /BE << /S /C /I 1 >> "
    "/Rect [300 200 400 260] /RD [5 5 5 5] /NM (cloud)";
const char kOffPage[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> "
    "/Rect [700 400 760 460] /NM (off)";
const char kCallout4[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> "
    "/Rect [100 100 300 200] /RD [60 1 1 1] /CL [110 110 161 150] /NM (co)";

const char kCalloutAbove[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> "
    "/Rect [350 500 550 700] /RD [1 1 1 60] /CL [450 690 450 652 450 639] /NM (above)";

const char kCalloutDashed[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) "
    "/BS << /W 1 /S /D /D [3] >> /Rect [350 300 550 400] /RD [1 1 1 1] /NM (dashed)";

Options HandleFixture() {
  Options options;
  options.pages[0].annots = {kTextbox, kCloudy, kOffPage, kCallout4, kCalloutAbove, kCalloutDashed};
  return options;
}

POINT Offset(POINT p, int32_t dx, int32_t dy) { return POINT{p.x + dx, p.y + dy}; }

TEST(FreeTextHandles, HandleCodesFollowTheBoxAndTheCloudyBoxInsideItsMargins) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  std::vector<CReader_FreeTextAnnot*> annots = r.FreeTexts(0);
  ASSERT_EQ(annots.size(), 6u);
  CReader_FreeTextSelectHandler* editor = EditorOf(r, annots[0]);
  struct Case {
    float x, y;
    int32_t code;
  };
  // The text box [100 400 250 460]: corners, sides' middles, inside.
  const Case cases[] = {{100, 460, 2}, {175, 460, 3}, {250, 460, 4}, {250, 430, 5}, {250, 400, 6},
                        {175, 400, 7}, {100, 400, 8}, {100, 430, 9}, {175, 430, 1}, {103, 457, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(editor->HandleAt(r.view(0), annots[0], r.At(0, c.x, c.y)), c.code)
        << c.x << "," << c.y;
  // The cloudy box's handles surround the box inside "RD".
  EXPECT_EQ(editor->HandleAt(r.view(0), annots[1], r.At(0, 305, 255)), 2);
  EXPECT_EQ(editor->HandleAt(r.view(0), annots[1], r.At(0, 300, 260)), 1);
}

TEST(FreeTextHandles, DragsStopAtTheMinimumSizeAndRecordOneChangeStep) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  std::vector<CReader_FreeTextAnnot*> annots = r.FreeTexts(0);
  CReader_FreeTextAnnot* tb = annots[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tb);
  const CKL_FloatRect before = tb->GetRect();
  const int32_t steps = MainCount(r);
  // The top-left handle past the bottom-right corner: the least box, the
  // bottom-right corner kept (border 1: width 4, height 14, each + 1 pixel).
  const POINT press = r.At(0, 100, 460);
  editor->DragStep(r.view(0), tb, 2, press, press, r.At(0, 400, 300), 1);
  editor->EndDrag(r.view(0), tb, 2, press, r.At(0, 400, 300));
  EXPECT_EQ(freetexttool_test::RectText(tb->GetRect()),
            freetexttool_test::RectText(CKL_FloatRect(245, 250, 400, 415)));
  EXPECT_EQ(MainCount(r), steps + 1);
  EXPECT_EQ(r.UndoCaption(), "&Undo Change 'Textbox'");
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(freetexttool_test::RectText(tb->GetRect()), freetexttool_test::RectText(before));

  // A box off the page clips to nothing: no change, no step.
  CReader_FreeTextAnnot* off = annots[2];
  const std::string off_rect = freetexttool_test::RectText(off->GetRect());
  const POINT corner = r.At(0, 760, 400);
  editor->EndDrag(r.view(0), off, 6, corner, Offset(corner, 10, 10));
  EXPECT_EQ(freetexttool_test::RectText(off->GetRect()), off_rect);
  EXPECT_EQ(MainCount(r), steps);
}

TEST(FreeTextHandles, TheCloudyBoxKeepsItsCloudsAroundTheDraggedBox) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* cloud = r.FreeTexts(0)[1];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, cloud);
  const std::string rect_before = freetexttool_test::RectText(cloud->GetRect());
  const std::vector<float> rd_before = freetexttool_test::Numbers(cloud->GetAnnotDict(), "RD");
  // Bottom-right handle of the box [305 205 395 255] 40 pixels right.
  const POINT press = r.At(0, 395, 205);
  editor->EndDrag(r.view(0), cloud, 6, press, Offset(press, 40, 0));
  const CKL_FloatRect box(305, 435, 205, 255);
  CKL_FloatRect full = cloud->GetFullRect(box, 0);
  full.Normalize();
  EXPECT_EQ(freetexttool_test::RectText(cloud->GetRect()), freetexttool_test::RectText(full));
  const std::vector<float> rd = freetexttool_test::Numbers(cloud->GetAnnotDict(), "RD");
  // Stored as left, bottom, right, top.
  ASSERT_EQ(rd.size(), 4u);
  EXPECT_NEAR(rd[0], box.left - full.left, 0.01);
  EXPECT_NEAR(rd[1], box.bottom - full.bottom, 0.01);
  EXPECT_NEAR(rd[2], full.right - box.right, 0.01);
  EXPECT_NEAR(rd[3], full.top - box.top, 0.01);
  // One step gives both back.
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(freetexttool_test::RectText(cloud->GetRect()), rect_before);
  EXPECT_EQ(freetexttool_test::Numbers(cloud->GetAnnotDict(), "RD"), rd_before);
}

TEST(FreeTextHandles, AFourNumberCalloutGainsAKneeOnTheLayoutOfItsNewBox) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* co = r.FreeTexts(0)[3];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
  // The box is [160 299 101 199]; its bottom-right handle 20 pixels right.
  const POINT press = r.At(0, 299, 101);
  ASSERT_EQ(editor->HandleAt(r.view(0), co, press), 6);
  editor->EndDrag(r.view(0), co, 6, press, Offset(press, 20, 0));
  const std::vector<float> cl = freetexttool_test::Numbers(co->GetAnnotDict(), "CL");
  ASSERT_EQ(cl.size(), 6u);
  CKL_PointF knee, end;
  Reader_AttachCalloutLine(CKL_PointF{110, 110}, CKL_FloatRect(160, 319, 101, 199),
                           co->GetCalloutMargin(), knee, end);
  EXPECT_NEAR(cl[0], 110, 0.01);
  EXPECT_NEAR(cl[2], knee.x, 0.01);
  EXPECT_NEAR(cl[3], knee.y, 0.01);
  EXPECT_NEAR(cl[4], end.x, 0.01);
  EXPECT_NEAR(cl[5], end.y, 0.01);
  EXPECT_EQ(r.UndoCaption(), "&Undo Change 'Callout'");
}

TEST(FreeTextHandles, CalloutBoxStartAndKneeDrags) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* co = r.FreeTexts(0)[3];
  CReader_FreeTextAnnot* above = r.FreeTexts(0)[4];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
  // Codes: inside the box, the start, the knee above the box.
  EXPECT_EQ(editor->HandleAt(r.view(0), co, r.At(0, 200, 150)), 15);
  EXPECT_EQ(editor->HandleAt(r.view(0), co, r.At(0, 110, 110)), 10);
  EXPECT_EQ(editor->HandleAt(r.view(0), co, r.At(0, 130, 130)), 1);
  EXPECT_EQ(editor->HandleAt(r.view(0), above, r.At(0, 450, 652)), 11);

  // The box moved 30 right and 20 up: six numbers, the knee laid out anew.
  const POINT press = r.At(0, 200, 150);
  editor->DragStep(r.view(0), co, 15, press, press, Offset(press, 30, -20), 1);
  editor->EndDrag(r.view(0), co, 15, press, Offset(press, 30, -20));
  std::vector<float> cl = freetexttool_test::Numbers(co->GetAnnotDict(), "CL");
  ASSERT_EQ(cl.size(), 6u);
  CKL_PointF knee, end;
  Reader_AttachCalloutLine(CKL_PointF{110, 110}, CKL_FloatRect(190, 329, 121, 219),
                           co->GetCalloutMargin(), knee, end);
  EXPECT_NEAR(cl[2], knee.x, 0.01);
  EXPECT_NEAR(cl[3], knee.y, 0.01);
  EXPECT_NEAR(cl[4], end.x, 0.01);

  // The start dragged: it follows the pointer.
  const POINT start = r.At(0, 110, 110);
  editor->EndDrag(r.view(0), co, 10, start, Offset(start, -10, 10));
  cl = freetexttool_test::Numbers(co->GetAnnotDict(), "CL");
  ASSERT_EQ(cl.size(), 6u);
  EXPECT_NEAR(cl[0], 100, 0.01);
  EXPECT_NEAR(cl[1], 100, 0.01);

  // A knee above the box dragged into it stays on the top edge; the end
  // keeps its place.
  const POINT knee_press = r.At(0, 450, 652);
  editor->EndDrag(r.view(0), above, 11, knee_press, r.At(0, 430, 600));
  cl = freetexttool_test::Numbers(above->GetAnnotDict(), "CL");
  ASSERT_EQ(cl.size(), 6u);
  EXPECT_NEAR(cl[2], 430, 0.01);
  EXPECT_NEAR(cl[3], 640, 0.01);
  EXPECT_NEAR(cl[4], 450, 0.01);
  EXPECT_NEAR(cl[5], 639, 0.01);
}

TEST(FreeTextHandles, CalloutHitsTheLeaderNearItsLineAndTheStartPoint) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* above = r.FreeTexts(0)[4];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, above);
  // Start (450, 690), knee (450, 652), end (450, 639); border 1.
  struct Case {
    float x, y;
    int32_t hit;
  };
  const Case cases[] = {
      {452, 690, 1},                       // 2 pixels from the start point
      {450, 670, 1},                       // on the vertical segment
      {451.5f, 670, 1}, {453.5f, 670, 0},  // w + 2 off a segment whose box has no width
      {450, 600, 1},                       // inside the box
      {300, 600, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(editor->HitTest(r.view(0), above, r.At(0, c.x, c.y)), c.hit) << c.x << "," << c.y;
  EXPECT_FLOAT_EQ(Reader_DistanceToLeaderLine(5, 3, 0, 0, 10, 0), 3);
  EXPECT_FLOAT_EQ(Reader_DistanceToLeaderLine(5, 3, 2, 2, 2, 2), std::hypot(3.0f, 1.0f));
  EXPECT_NEAR(Reader_DistanceToLeaderLine(0, 1, 0, 0, 1, 1), std::sqrt(0.5f), 1e-5);
}

TEST(FreeTextHandles, TheEditedCalloutsLeaderIsPageContent) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* above = r.FreeTexts(0)[4];
  auto* editor = static_cast<CReader_CalloutSelectHandler*>(EditorOf(r, above));
  const CKL_PointF start{450, 690}, knee{450, 652}, end{450, 639};
  EXPECT_EQ(std::string(static_cast<const char*>(editor->LeaderContent(above, start, &knee, end))),
            "0.000 0.000 1.000 RG\n1.000 w\n450.000 690.000 m\n450.000 652.000 l\n"
            "450.000 639.000 l S\n");
  // Dashed with one value: the value twice.
  CReader_FreeTextAnnot* dashed = r.FreeTexts(0)[5];
  EXPECT_NE(
      std::string(static_cast<const char*>(editor->LeaderContent(dashed, start, nullptr, end)))
          .find("[3.000 3.000] 0 d\n"),
      std::string::npos);
  // While edited the knee length is the stored one.
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), above));
  EXPECT_FLOAT_EQ(editor->GetKneeLength(), 13);
  r.document->ClearSelection(1);
}

TEST(FreeTextHandles, CursorsFollowTheHandleCodes) {
  Reader r(HandleFixture());
  ASSERT_TRUE(r.ok());
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&r.f.app);
  ASSERT_NE(manager, nullptr);
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[0];
  CReader_FreeTextAnnot* above = r.FreeTexts(0)[4];
  struct Case {
    CReader_FreeTextAnnot* annot;
    float x, y;
    int32_t kind;
  };
  const Case cases[] = {
      {tb, 100, 460, 7},
      {tb, 175, 460, 6},
      {tb, 250, 460, 5},
      {tb, 250, 430, 8},
      {tb, 175, 430, 1},
      {above, 450, 690, 4},
      {above, 450, 652, 6},  // the knee above an
                             // upright page's box
      {above, 450, 600, 4},
  };
  for (const Case& c : cases) {
    EditorOf(r, c.annot)->UpdateCursor(r.view(0), c.annot, r.At(0, c.x, c.y));
    HCURSOR want = manager->GetCursor(c.kind);
    if (want) {
      EXPECT_EQ(GetCursor(), want) << c.x << "," << c.y;
    }
  }
}

// -- The format bar --------------------------------------------------------

// The captions of the main history's last n steps, oldest first.
std::vector<std::string> LastSteps(Reader& r, int32_t n) {
  std::vector<std::string> out;
  CReader_UndoDocData* data = r.undo()->GetDocData(r.document.get());
  CReader_UndoStack* stack = data ? data->main_stack : nullptr;
  if (!stack) return out;
  for (int32_t i = std::max(0, stack->GetPosition() - n); i < stack->GetPosition(); ++i)
    out.push_back(Utf8(stack->GetItem(i)->GetCaption()));
  return out;
}

TEST(FreeTextFormatBar, EditingFillsTheBarAndItsControlsChangeTheAnnotation) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_TextFormatState* bar = Reader_GetToolbarModuleObject(&r.f.app);
  ASSERT_NE(bar, nullptr);
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, tw);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  EXPECT_EQ(bar->IsActive(), 1);
  ASSERT_NE(bar->GetSink(), nullptr);
  EXPECT_EQ(Utf8(bar->FontName()), "Helvetica");
  EXPECT_FLOAT_EQ(bar->GetFontSize(), 12);
  EXPECT_EQ(bar->GetTextColor(), 0x0000FFu);
  // A typewriter has no border or fill; Helvetica has bold and italic.
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatBorderItem), 0);
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatFillItem), 0);
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatBoldItem), 1);
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatItalicItem), 1);

  // The size it has: nothing recorded, the default stored all the same.
  const int32_t steps = MainCount(r);
  r.module()->GetFormat()->font_size = 9;
  bar->GetSink()->FontSize(12);
  EXPECT_EQ(MainCount(r), steps);
  EXPECT_FLOAT_EQ(r.module()->GetFormat()->font_size, 12);
  // Typed text first gets its own step, then the size its own.
  r.document->OnKeyDown(35, 0);
  Type(r, "!");
  bar->GetSink()->FontSize(14);
  EXPECT_EQ(LastSteps(r, 2), (std::vector<std::string>{"Typing", "Change Font Size"}));
  EXPECT_NE(
      std::string(static_cast<const char*>(tw->GetAnnotDict()->GetString("DA"))).find("14 Tf"),
      std::string::npos);
  EXPECT_EQ(Contents(tw), "Hi!");
  // Editing went on with the caret where it was.
  ASSERT_TRUE(editor->IsEditing(tw));
  EXPECT_EQ(editor->GetEditor()->GetCaret(), 3);
  r.undo()->Undo(r.document.get());  // ends the edit, then the size
  EXPECT_FALSE(editor->IsEditingAny());
  EXPECT_FLOAT_EQ(tw->GetFontSize(), 12);

  // "Courier New" has no bold and italic variants, "Courier" has.
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  bar->GetSink()->FontName(CKL_WideString(u"Courier New"), CKL_WideString());
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatBoldItem), 0);
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatItalicItem), 0);
  bar->GetSink()->FontName(CKL_WideString(u"Courier"), CKL_WideString());
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatBoldItem), 1);
  EXPECT_EQ(Utf8(r.module()->GetFormat()->font_name.UTF8Decode()), "Courier");
  r.document->ClearSelection(1);
  EXPECT_EQ(bar->IsActive(), 0);
}

TEST(FreeTextFormatBar, FillSwitchedOffAndOnIsTwoSteps) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_TextFormatState* bar = Reader_GetToolbarModuleObject(&r.f.app);
  ASSERT_NE(bar, nullptr);
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tb));
  EXPECT_EQ(bar->GetEnableFlag(kFreeTextFormatFillItem), 1);
  EXPECT_EQ(bar->IsFillNone(), 0);
  const uint32_t yellow = bar->GetFillColor();
  const int32_t steps = MainCount(r);
  bar->GetSink()->FillColor(yellow, 1);
  EXPECT_FALSE(tb->GetAnnotDict()->HasKey("C"));
  bar->GetSink()->FillColor(yellow, 0);
  EXPECT_TRUE(tb->GetAnnotDict()->HasKey("C"));
  EXPECT_EQ(MainCount(r), steps + 2);
  EXPECT_EQ(LastSteps(r, 1), (std::vector<std::string>{"Change Fill Color"}));
  r.document->ClearSelection(1);
}

// -- The frame while typed into -------------------------------------------

const char kFrameSolid[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 2 >> /C [1 1 0] "
    "/Rect [300 700 450 760] /NM (solid)";
const char kFrameDashed[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 2 /S /D /D [3] >> "
    "/Rect [300 500 450 560] /NM (dashed)";
const char kFrameCloudy[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 2 >> /BE << /S /C /I 2 >> "
    "/C [1 1 0] /Rect [100 250 300 400] /RD [14 14 14 14] /NM (cloudy)";

struct Rgb {
  int r, g, b;
};

// The page view's pixels as the annotation's editor draws it over grey.
class DrawnImage {
 public:
  DrawnImage(Reader& r, CReader_FreeTextAnnot* annot) {
    EXPECT_TRUE(bitmap_.Create(640, 800, KL_DIB_Rgb));
    bitmap_.Clear(0xFF808080);
    device_.Attach(&bitmap_, 0, false, nullptr, false);
    CKL_Matrix matrix;
    EXPECT_EQ(r.view(0)->GetPageMatrix(matrix), 1);
    EditorOf(r, annot)->Draw(r.view(0), annot, &device_, matrix);
  }
  Rgb At(POINT p) const {
    if (p.x < 0 || p.y < 0 || p.x >= 640 || p.y >= 800) return Rgb{-1, -1, -1};
    const KL_BYTE* pixel = bitmap_.GetScanline(p.y) + p.x * 3;
    return Rgb{pixel[2], pixel[1], pixel[0]};
  }

 private:
  CKL_Bitmap bitmap_;
  CKL_BitmapDevice device_;
};

bool IsBlue(const Rgb& c) { return c.b > 200 && c.r < 80 && c.g < 80; }
bool IsWhite(const Rgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; }
// Blue ink over the grey, also where a thin line covers the pixel in part.
bool BlueInked(const Rgb& c) { return c.b > c.r + 50; }
bool IsYellow(const Rgb& c) { return c.r > 240 && c.g > 240 && c.b < 40; }

TEST(FreeTextEditFrame, TheBorderIsStrokedOutsideTheBoxWithItsDashes) {
  Reader r(PageOf({kFrameSolid, kFrameDashed}));
  ASSERT_TRUE(r.ok());
  struct Case {
    int index;
    bool dashed;
    bool (*inside)(const Rgb&);
  };
  // The solid box is yellow inside; the dashed one has no "C": white.
  const Case cases[] = {{0, false, IsYellow}, {1, true, IsWhite}};
  for (const Case& c : cases) {
    CReader_FreeTextAnnot* annot = r.FreeTexts(0)[c.index];
    ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), annot)) << c.index;
    const CKL_FloatRect box = EditorOf(r, annot)->GetEditor()->GetContentRect();
    DrawnImage image(r, annot);
    EXPECT_TRUE(c.inside(image.At(r.At(0, (box.left + box.right) / 2, box.bottom + 3)))) << c.index;
    // The border's middle runs 1 unit (w / 2) above the box's top; 3 on,
    // 3 off when dashed.
    int blue = 0, other = 0;
    for (float x = box.left + 20; x < box.left + 44; x += 1) {
      const Rgb pixel = image.At(r.At(0, x + 0.5f, box.top + 1));
      (IsBlue(pixel) ? blue : other) += 1;
    }
    if (c.dashed) {
      EXPECT_GE(blue, 8) << c.index;
      EXPECT_GE(other, 8) << c.index;
    } else {
      EXPECT_EQ(blue, 24) << c.index;
    }
    // Nothing of the border lies inside the box.
    EXPECT_FALSE(IsBlue(image.At(r.At(0, box.left + 30.5f, box.top - 1.5f)))) << c.index;
    r.document->ClearSelection(1);
  }
}

TEST(FreeTextEditFrame, ACloudyBoxIsDrawnAsItsCloudWhileTypedInto) {
  Reader r(PageOf({kFrameCloudy, kTypewriter}));
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* cloudy = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, cloudy);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), cloudy));
  const CKL_FloatRect box = editor->GetEditor()->GetContentRect();
  CKL_ByteString path;
  const CKL_FloatRect cloud = cloudy->GetCloudPath(box, path);
  ASSERT_FALSE(path.IsEmpty());
  ASSERT_GT(cloud.top - box.top, 4);
  // The cloud filled with "C", then stroked in the border colour and width.
  const std::string cloud_path(static_cast<const char*>(path));
  EXPECT_EQ(std::string(static_cast<const char*>(editor->CloudFrameContent(cloudy, box))),
            "1.000 1.000 0.000 rg\n" + cloud_path + "f\n0.000 0.000 1.000 RG\n2.000 w\n" +
                cloud_path + "S\n");
  {
    // Drawn: the bumps reach above the box.
    DrawnImage image(r, cloudy);
    int drawn = 0;
    for (float y = box.top + 2; y < cloud.top; y += 1)
      for (float x = box.left; x < box.right; x += 2) {
        const Rgb pixel = image.At(r.At(0, x, y));
        drawn += IsBlue(pixel) || IsYellow(pixel);
      }
    EXPECT_GT(drawn, 10);
    EXPECT_TRUE(IsYellow(image.At(r.At(0, (box.left + box.right) / 2, box.bottom + 3))));
  }
  // Without "C" the cloud is only stroked.
  cloudy->GetAnnotDict()->Remove("C");
  EXPECT_EQ(std::string(static_cast<const char*>(editor->CloudFrameContent(cloudy, box))),
            "0.000 0.000 1.000 RG\n2.000 w\n" + cloud_path + "S\n");
  r.document->ClearSelection(1);

  // The typewriter's frame lies one pixel outside its box.
  CReader_FreeTextAnnot* tw = r.FreeTexts(0)[1];
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), tw));
  const CKL_FloatRect tw_box = EditorOf(r, tw)->GetEditor()->GetContentRect();
  KL_RECT device_box{};
  r.view(0)->PageRectToDevice(tw_box, &device_box);
  device_box.Normalize();
  DrawnImage image(r, tw);
  const Rgb frame = image.At(POINT{device_box.left - 1, (device_box.top + device_box.bottom) / 2});
  EXPECT_EQ(frame.r, 0x75);
  EXPECT_EQ(frame.g, 0x9D);
  EXPECT_EQ(frame.b, 0xB8);
  r.document->ClearSelection(1);
}

// -- Clouds and limits of callouts ------------------------------------------

const char kCalloutCloudy[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> "
    "/BE << /S /C /I 2 >> /Rect [100 300 570 460] /RD [14 14 184 14] /CL [560 310 400 380] "
    "/NM (cc)";

TEST(FreeTextCalloutClouds, TheCloudsAreHitAndStayOnThePageWhenTheBoxIsDragged) {
  const Options options = PageOf({kCalloutCloudy});
  struct Drag {
    int32_t code;
    const char* what;
  };
  // The box moved, and its left side dragged, far past the page's left.
  for (const Drag& drag : {Drag{15, "move"}, Drag{9, "left side"}}) {
    Reader r(options);
    ASSERT_TRUE(r.ok());
    CReader_FreeTextAnnot* co = r.FreeTexts(0)[0];
    CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
    const CKL_FloatRect box = editor->GetBox(co);
    CKL_ByteString path;
    const CKL_FloatRect cloud = co->GetCloudPath(box, path);
    ASSERT_GT(cloud.top - box.top, 5);
    if (drag.code == 15) {
      // Above the box: inside the clouds' bounds (w / 2 more) hits, past
      // them not.
      const float x = box.left + (box.right - box.left) / 4;
      EXPECT_EQ(editor->HitTest(r.view(0), co, r.At(0, x, cloud.top - 0.5f)), 1);
      EXPECT_EQ(editor->HitTest(r.view(0), co, r.At(0, x, cloud.top + 3)), 0);
    }
    const POINT press = drag.code == 15 ? r.At(0, (box.left + box.right) / 2, box.bottom + 20)
                                        : r.At(0, box.left, (box.bottom + box.top) / 2);
    ASSERT_EQ(editor->HandleAt(r.view(0), co, press), drag.code) << drag.what;
    editor->EndDrag(r.view(0), co, drag.code, press, Offset(press, -400, 0));
    // The box stops where its clouds meet the page's edge.
    const CKL_FloatRect moved = editor->GetBox(co);
    EXPECT_NEAR(moved.left, box.left - cloud.left, 1.01) << drag.what;
    EXPECT_GE(co->GetCloudPath(moved, path).left, -1.5f) << drag.what;
  }
}

const char kCalloutEndingNone[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 2 >> "
    "/Rect [240 290 502 402] /RD [60 2 2 2] /CL [250 350 286 350 300 350] /NM (none)";
const char kCalloutEndingArrow[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 2 >> "
    "/LE /ClosedArrow /Rect [220 290 502 402] /RD [80 2 2 2] /CL [250 350 286 350 300 350] "
    "/NM (arrow)";
const char kCalloutEndingCircle[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 2 >> "
    "/LE /Circle /Rect [220 290 502 402] /RD [80 2 2 2] /CL [250 350 286 350 300 350] "
    "/NM (circle)";

// The leftmost device x of the drag outline the framework shows.
float OutlineLeft(Reader& r) {
  auto* base = Reader_FindModuleAs<CReader_BaseAnnotModule>(&r.f.app, "BaseAnnot");
  return base ? base->GetRouter()->GetDragOutline().GetBorderPath().GetBoundingBox().left : -1e9f;
}

TEST(FreeTextCalloutClouds, TheStartKeepsItsLineEndingAndTheKneeItsBorderOnThePage) {
  Reader r(
      PageOf({kCalloutEndingNone, kCalloutEndingArrow, kCalloutEndingCircle, kCalloutEndingNone}));
  ASSERT_TRUE(r.ok());
  const std::vector<CReader_FreeTextAnnot*> callouts = r.FreeTexts(0);
  ASSERT_EQ(callouts.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    CReader_FreeTextAnnot* co = callouts[i];
    const std::string name(static_cast<const char*>(co->GetAnnotDict()->GetString("NM")));
    CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
    const CKL_PointF knee = co->GetCalloutKnee();
    // The start far past the page's left: the ending drawn there (grown by
    // w) ends at the page's edge (one pixel per unit, the page at 0).
    const POINT start = r.At(0, 250, 350);
    ASSERT_EQ(editor->HandleAt(r.view(0), co, start), 10) << name;
    const POINT far_left = r.At(0, -100, 350);
    editor->DragStep(r.view(0), co, 10, start, start, far_left, 1);
    const CKL_PointF shown{OutlineLeft(r), 350};
    int32_t code = 0;
    co->GetLineStart(code);
    CKL_ByteString path;
    const CKL_FloatRect ending =
        Reader_GetLineEndingPath(shown, CKL_PointF{shown.x - knee.x, 0}, code, 2, path);
    EXPECT_NEAR(ending.left - 2, 0, 1.01) << name;
    editor->EndDrag(r.view(0), co, 10, start, far_left);
    EXPECT_GE(co->GetCalloutStart().x, 0) << name;
    EXPECT_NEAR(co->GetCalloutStart().y, 350, 0.01) << name;
  }
  // A knee left of the box dragged past the page's left stops w inside it.
  CReader_FreeTextAnnot* co = callouts[3];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
  const CKL_PointF knee = co->GetCalloutKnee();
  const POINT press = r.At(0, knee.x, knee.y);
  ASSERT_EQ(editor->HandleAt(r.view(0), co, press), 13);
  editor->DragStep(r.view(0), co, 13, press, press, r.At(0, -100, knee.y), 1);
  EXPECT_FLOAT_EQ(OutlineLeft(r), 2);
  editor->EndDrag(r.view(0), co, 13, press, r.At(0, -100, knee.y));
  EXPECT_NEAR(co->GetCalloutKnee().x, 2, 0.01);
}

// -- The popup connector after a handle drag ---------------------------------

// Objects 4 to 8: a group head, its member, a member with a member of its
// own, that member, and a text box outside groups.
const char kHead[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /Rect [50 50 150 100] /NM (head)";
const char kMember[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /Rect [50 150 150 200] /NM (member) "
    "/RT /Group /IRT 4 0 R";
const char kMemberWithMembers[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /Rect [50 250 150 300] /NM (middle) "
    "/RT /Group /IRT 4 0 R";
const char kMemberOfMember[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /Rect [50 350 150 400] /NM (leaf) "
    "/RT /Group /IRT 6 0 R";
const char kLoose[] =
    "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /Rect [50 450 150 500] /NM (loose)";

TEST(FreeTextHandles, TheConnectorAfterADragFollowsFocusAndGroups) {
  Reader r(PageOf({kHead, kMember, kMemberWithMembers, kMemberOfMember, kLoose}));
  ASSERT_TRUE(r.ok());
  struct Case {
    int index;
    bool focus;
    int32_t connector;
  };
  const Case cases[] = {
      {4, true, 1},   // outside groups, the focus annotation
      {4, false, 0},  // not the focus annotation
      {0, true, 1},   // a head is no member
      {1, true, 0},   // a member
      {2, true, 1},   // a member with members of its own
  };
  for (const Case& c : cases) {
    CReader_FreeTextAnnot* annot = r.FreeTexts(0)[c.index];
    CReader_MarkupPopup* popup = annot->GetPopup(true);
    ASSERT_NE(popup, nullptr) << c.index;
    popup->UpdateWnd(nullptr);
    popup->ShowWnd(true, nullptr);
    auto* window = static_cast<markup_test::FakeController*>(popup->GetWnd(r.view(0)));
    ASSERT_NE(window, nullptr) << c.index;
    window->connector = -1;
    r.document->SetFocusAnnot(c.focus ? annot : nullptr);
    const CKL_FloatRect rect = annot->GetRect();
    const POINT press = r.At(0, rect.right, rect.bottom);
    EditorOf(r, annot)->EndDrag(r.view(0), annot, 6, press, Offset(press, 10, 0));
    EXPECT_EQ(window->connector, c.connector) << c.index << " " << c.focus;
    popup->ShowWnd(false, nullptr);
  }
}

// -- More of the leader and the handles ---------------------------------------

// A knee left of the box: the leader's first segment is horizontal.
const char kCalloutLeft[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> "
    "/Rect [95 100 300 200] /RD [65 1 1 1] /CL [100 150 148 150 160 150] /NM (left)";

TEST(FreeTextHandles, AHorizontalLeaderIsHitWithinItsWidthPlusOne) {
  Reader r(PageOf({kCalloutLeft}));
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* co = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
  struct Case {
    float y;
    int32_t hit;
  };
  // Border 1: within 2 units of the line hits, 3 off does not.
  for (const Case& c : {Case{150, 1}, Case{152, 1}, Case{148, 1}, Case{153, 0}, Case{147, 0}})
    EXPECT_EQ(editor->HitTest(r.view(0), co, r.At(0, 124, c.y)), c.hit) << c.y;
}

TEST(FreeTextHandles, TheHandlesAreDrawnAroundTheBoxInTheFrameColour) {
  Reader r(Fixture());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* tb = r.FreeTexts(0)[1];
  r.document->AddToSelection(tb);
  ASSERT_TRUE(tb->IsSelected());
  // The border colour blue XOR 0xAAAAAA.
  auto framed = [](const Rgb& c) { return c.r == 0xAA && c.g == 0xAA && c.b == 0x55; };
  // The box [100 400 250 460]: the handles' centres in code order.
  const float x[8] = {100, 175, 250, 250, 250, 175, 100, 100};
  const float y[8] = {460, 460, 460, 430, 400, 400, 400, 430};
  for (bool focus : {true, false}) {
    r.document->SetFocusAnnot(focus ? tb : nullptr);
    DrawnImage image(r, tb);
    for (int i = 0; i < 8; ++i) {
      const POINT c = r.At(0, x[i], y[i]);
      // Filled for the focus annotation, else white inside the frame.
      EXPECT_EQ(focus ? framed(image.At(c)) : IsWhite(image.At(c)), true) << i << " " << focus;
      EXPECT_TRUE(framed(image.At(Offset(c, -3, -3)))) << i << " " << focus;
      EXPECT_TRUE(framed(image.At(Offset(c, 2, 2)))) << i << " " << focus;
      EXPECT_FALSE(framed(image.At(Offset(c, 3, 3)))) << i << " " << focus;
    }
    // The frame one pixel outside the box, between the handles.
    EXPECT_TRUE(framed(image.At(Offset(r.At(0, 100, 445), -1, 0)))) << focus;
    EXPECT_TRUE(framed(image.At(Offset(r.At(0, 130, 400), 0, 0)))) << focus;
  }
}

// A callout with its knee below the box, the start just left of it.
const char kCalloutBelow[] =
    "/Subtype /FreeText /IT /FreeTextCallout /DA (/Helv 12 Tf 0 0 1 RG 0 0 0 rg) /BS << /W 1 >> "
    "/Rect [188 264 401 361] /RD [12 36 1 1] /CL [194 270 300 288 300 300] /NM (below)";

TEST(FreeTextHandles, TheLeaderFollowsTheBoxAsTypingMakesItGrow) {
  Reader r(PageOf({kCalloutBelow}));
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* co = r.FreeTexts(0)[0];
  CReader_FreeTextSelectHandler* editor = EditorOf(r, co);
  ASSERT_TRUE(Handler(r)->StartEditing(r.view(0), co));
  // Where the leader runs into the box's left side once the start lies
  // beside the box: 8 units before the side, at its middle.
  auto left_of_middle = [&] {
    const CKL_FloatRect box = editor->GetEditor()->GetContentRect();
    return r.At(0, box.left - 8, (box.bottom + box.top) / 2);
  };
  {
    // The start is far below the box: the knee is below it too.
    DrawnImage image(r, co);
    EXPECT_FALSE(BlueInked(image.At(left_of_middle())));
    EXPECT_TRUE(IsBlue(image.At(r.At(0, 300, 294))));
  }
  for (int i = 0; i < 8; ++i) r.document->OnChar(13, 0);
  ASSERT_LT(editor->GetEditor()->GetContentRect().bottom, 258);
  DrawnImage image(r, co);
  EXPECT_TRUE(BlueInked(image.At(left_of_middle())));
  r.document->ClearSelection(1);
}

}  // namespace
}  // namespace freetextedit_test
