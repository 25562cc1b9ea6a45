// The free text handler and its undo steps: which tools reach free text
// annotations, the arrange commands and moves recorded as geometry steps
// that give back "Rect", "RD", "CL" and "M" exactly, moves to another page,
// the property steps, and the creation step with its panel entry and
// popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undostack.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_fakes.h"
#include "markup/types/freetext/creader_freetexthandler.h"
#include "markup/types/freetext/creader_freetextselecthandler.h"
#include "markup/types/freetext/creader_freetexttools.h"
#include "markup/types/freetext/creader_freetextundo.h"
#include "markup/types/tests/freetexttool_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace freetexthandler_test {
namespace {

using freetexttool_test::Options;
using freetexttool_test::Reader;
using freetexttool_test::Utf8;
using markup_test::Log;

// The value of a key as text: numbers of arrays, the bytes of strings,
// "-" when absent.
std::string Value(CPDF_Dictionary* dict, const char* key) {
  CPDF_Object* value = dict->GetValue(key);
  if (!value) return "-";
  if (CPDF_Array* array = value->AsArray()) {
    std::string out = "[";
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      char number[32];
      std::snprintf(number, sizeof number, "%s%.4f", i ? " " : "", array->GetNumber(i));
      out += number;
    }
    return out + "]";
  }
  return std::string(static_cast<const char*>(value->GetString()));
}

std::string Geometry(CPDF_Dictionary* dict) {
  return "Rect " + Value(dict, "Rect") + " RD " + Value(dict, "RD") + " CL " + Value(dict, "CL") +
         " M " + Value(dict, "M");
}

CReader_FreeTextAnnotHandler* Handler(Reader& r) { return r.module()->GetHandler(); }

CReader_UndoStack* Stack(Reader& r) {
  CReader_UndoDocData* data = r.undo()->GetDocData(r.document.get());
  return data ? data->main_stack : nullptr;
}

// The captions of the top item, or of its members when it is a group.
std::vector<std::string> TopCaptions(Reader& r) {
  std::vector<std::string> out;
  CReader_UndoStack* stack = Stack(r);
  CReader_UndoItem* top = stack ? stack->GetItem(stack->GetPosition() - 1) : nullptr;
  if (auto* group = dynamic_cast<CReader_UndoGroup*>(top)) {
    for (int32_t i = 0; i < group->GetCount(); ++i)
      out.push_back(Utf8(group->GetMember(i)->GetCaption()));
  } else if (top) {
    out.push_back(Utf8(top->GetCaption()));
  }
  return out;
}

const char kTextbox[] = "/Subtype /FreeText /DA (/Helv 12 Tf 0 0 1 rg) /BS << /W 1 >> ";

Options ThreeTextboxes() {
  Options options;
  options.pages[0].annots = {
      std::string(kTextbox) + "/Rect [100 600 200 630] /NM (a) /M (D:20200102030405Z)",
      std::string(kTextbox) + "/Rect [150 500 300 520] /NM (b)",
      std::string(kTextbox) + "/Rect [220 400 260 440] /NM (c) /RD [2 2 2 2]",
  };
  return options;
}

TEST(FreeTextHandler, CanHandleFollowsTheCurrentTool) {
  Options options;
  options.pages[0].annots = {
      std::string(kTextbox) + "/Rect [100 600 200 630] /NM (box)",
      std::string(kTextbox) + "/Rect [100 500 200 530] /NM (tagged) /KelstTag true",
  };
  Reader r(options);
  ASSERT_TRUE(r.ok());
  std::vector<CReader_FreeTextAnnot*> annots = r.FreeTexts(0);
  ASSERT_EQ(annots.size(), 2u);
  CReader_FreeTextAnnotHandler* handler = Handler(r);
  struct Case {
    const char* tool;
    int32_t plain;
  };
  const Case cases[] = {{"Hand", 1},    {"Annot", 1},       {"Typewriter", 1}, {"Textbox", 1},
                        {"Callout", 1}, {"Sticky Note", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    app_test::RecordingTool tool(c.tool ? c.tool : "");
    Reader_SetCurrentToolPointer(c.tool ? &tool : nullptr);
    EXPECT_EQ(handler->CanHandle(annots[0]), c.plain) << (c.tool ? c.tool : "none");
    EXPECT_EQ(handler->CanHandle(annots[1]), 0) << (c.tool ? c.tool : "none");
  }
  Reader_SetCurrentToolPointer(nullptr);
  EXPECT_EQ(handler->GetType(), "FreeText");
  EXPECT_EQ(handler->GetName(), "FreeTextAnnotHandler");
  EXPECT_EQ(Utf8(handler->GetKindTitle("CallOut")), "Callout Properties");
  EXPECT_EQ(Utf8(handler->GetKindTitle("TypeWriter")), "Typewriter Properties");
  EXPECT_EQ(Utf8(handler->GetKindTitle("Square")), "Properties");
  EXPECT_EQ(handler->SupportsMenuGroup("CallOut", kAnnotMenuSize), 0);
  EXPECT_EQ(handler->SupportsMenuGroup("TextBox", kAnnotMenuSize), 1);
  EXPECT_EQ(handler->SupportsMenuGroup("CallOut", kAnnotMenuAlign), 1);
  // The editors are the application's selection handlers.
  for (const char* name :
       {kFreeTextSelectTypewriter, kFreeTextSelectTextbox, kFreeTextSelectCallout})
    EXPECT_NE(r.f.app.FindSelectionHandler(name), nullptr) << name;
  // The least editors edit nothing, so the router may select and drag.
  EXPECT_EQ(handler->IsSelectable("TextBox"), 1);
  EXPECT_TRUE(handler->StartEditing(r.view(0), annots[0]));
  r.document->ClearSelection(1);
  // A press on an annotation ends an editor's selection of the document.
  r.document->SetSelection(kFreeTextSelectTextbox, nullptr);
  CKL_ByteString selection;
  r.document->GetSelectionName(selection);
  ASSERT_EQ(selection, kFreeTextSelectTextbox);
  const POINT inside = r.At(0, 150, 615);
  handler->OnLButtonDown(r.view(0), annots[0], 1, inside);
  r.document->GetSelectionName(selection);
  EXPECT_NE(selection, kFreeTextSelectTextbox);
  // The view box is the editor's device box (the text box's grown by 4)
  // grown by 1.
  const KL_RECT box = handler->GetViewBBox(r.view(0), annots[0]);
  const POINT corner = r.At(0, 100, 630);
  EXPECT_EQ(box.left, corner.x - 5);
  EXPECT_EQ(box.top, corner.y - 5);
}

TEST(FreeTextHandler, ArrangeCommandsRecordMovesAndSizeChangesOfTextboxes) {
  Reader r(ThreeTextboxes());
  ASSERT_TRUE(r.ok());
  std::vector<CReader_FreeTextAnnot*> boxes = r.FreeTexts(0);
  ASSERT_EQ(boxes.size(), 3u);
  std::vector<std::string> before;
  for (CReader_FreeTextAnnot* box : boxes) {
    // A loaded annotation without an appearance got one.
    EXPECT_NE(freetexttest::NormalStream(box->GetAnnotDict()), "");
    r.document->AddToSelection(box);
    before.push_back(Geometry(box->GetAnnotDict()));
  }
  r.document->SetFocusAnnot(boxes[0]);
  auto* base = Reader_FindModuleAs<CReader_BaseAnnotModule>(&r.f.app, "BaseAnnot");
  CReader_AnnotCapture* router = base->GetRouter();

  // The focused box is the anchor: the two others move.
  router->ArrangeSelection(r.view(0), kAnnotRectAlignLeft);
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Move 'Textbox'", "Move 'Textbox'"}));
  for (CReader_FreeTextAnnot* box : boxes) EXPECT_FLOAT_EQ(box->GetRect().left, 100);
  EXPECT_TRUE(boxes[1]->GetAnnotDict()->HasKey("M"));

  router->ArrangeSelection(r.view(0), kAnnotRectSizeWidth);
  const std::vector<std::string> sized = TopCaptions(r);
  ASSERT_FALSE(sized.empty());
  for (const std::string& caption : sized) EXPECT_EQ(caption, "Change 'Textbox'");

  // Undoing both gives every key back as it was, "M" removed where there
  // was none.
  r.undo()->Undo(r.document.get());
  r.undo()->Undo(r.document.get());
  for (size_t i = 0; i < boxes.size(); ++i)
    EXPECT_EQ(Geometry(boxes[i]->GetAnnotDict()), before[i]) << i;
  EXPECT_FALSE(boxes[1]->GetAnnotDict()->HasKey("M"));
  r.undo()->Redo(r.document.get());
  EXPECT_FLOAT_EQ(boxes[2]->GetRect().left, 100);
  EXPECT_TRUE(boxes[1]->GetAnnotDict()->HasKey("M"));
}

TEST(FreeTextHandler, MovedCalloutsGiveBackTheirLeaderWithItsNumberOfPoints) {
  Options options;
  const std::string callout = std::string(kTextbox) + "/IT /FreeTextCallout ";
  options.pages[0].annots = {
      callout + "/Rect [100 500 300 560] /RD [50 1 1 1] /CL [110 510 149 530] /NM (four)",
      callout +
          "/Rect [100 300 300 360] /RD [50 1 1 1] /CL [110 310 130 330 149 330] /NM (six) "
          "/M (D:20190101000000+01'00')",
  };
  Reader r(options);
  ASSERT_TRUE(r.ok());
  for (CReader_FreeTextAnnot* annot : r.FreeTexts(0)) {
    CPDF_Dictionary* dict = annot->GetAnnotDict();
    const std::string before = Geometry(dict);
    CKL_FloatRect moved = annot->GetRect();
    moved.left += 20;
    moved.right += 20;
    moved.bottom -= 10;
    moved.top -= 10;
    Handler(r)->MoveResize(r.view(0), annot, moved);
    EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Move 'Callout'"}));
    const std::string after = Geometry(dict);
    EXPECT_NE(after, before);
    EXPECT_EQ(annot->GetCalloutStart().x, 130) << before;
    r.undo()->Undo(r.document.get());
    EXPECT_EQ(Geometry(dict), before);
    r.undo()->Redo(r.document.get());
    EXPECT_EQ(Geometry(dict), after);
  }
}

TEST(FreeTextHandler, TypewriterMovedToAnotherPageComesBackOnUndo) {
  Options options;
  options.pages.resize(2);
  options.pages[0].annots = {
      "/Subtype /FreeText /IT /FreeTextTypewriter /DA (/Helv 12 Tf 0 0 1 rg) "
      "/Rect [100 600 160 614] /NM (tw) /M (D:20210304050607Z)"};
  Reader r(options);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.FreeTexts(0).size(), 1u);
  CReader_FreeTextAnnot* annot = r.FreeTexts(0)[0];
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  const std::string before = Geometry(dict);
  Handler(r)->MoveAnnotToPage(r.view(0), r.view(1), annot, CKL_FloatRect(200, 260, 100, 114));
  EXPECT_TRUE(r.FreeTexts(0).empty());
  ASSERT_EQ(r.FreeTexts(1).size(), 1u);
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Move 'Typewriter'"}));
  r.undo()->Undo(r.document.get());
  EXPECT_TRUE(r.FreeTexts(1).empty());
  ASSERT_EQ(r.FreeTexts(0).size(), 1u);
  EXPECT_EQ(r.FreeTexts(0)[0]->GetAnnotDict(), dict);
  EXPECT_EQ(Geometry(dict), before);
  r.undo()->Redo(r.document.get());
  ASSERT_EQ(r.FreeTexts(1).size(), 1u);
  EXPECT_FLOAT_EQ(r.FreeTexts(1)[0]->GetRect().left, 200);
}

TEST(FreeTextHandler, ADraggedBoxMovesByTheDragAndKeepsItsSize) {
  Reader r(ThreeTextboxes());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* annot = r.FreeTexts(0)[1];
  const CKL_FloatRect before = annot->GetRect();
  const KL_RECT box = Handler(r)->GetViewBBox(r.view(0), annot);
  const KL_RECT moved{box.left + 10, box.top + 20, box.right + 10, box.bottom + 20};
  Handler(r)->OnMoved(r.view(0), annot, box, moved);
  const CKL_FloatRect after = annot->GetRect();
  EXPECT_FLOAT_EQ(after.left, before.left + 10);
  EXPECT_FLOAT_EQ(after.top, before.top - 20);
  EXPECT_FLOAT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_FLOAT_EQ(after.top - after.bottom, before.top - before.bottom);
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Move 'Textbox'"}));
}

TEST(FreeTextHandler, SetInnerRectPutsTheFrameAroundTheNewBox) {
  Reader r(ThreeTextboxes());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* annot = r.FreeTexts(0)[2];
  const std::string before = Geometry(annot->GetAnnotDict());
  Handler(r)->SetInnerRect(r.view(0), annot, CKL_FloatRect(230, 330, 400, 450));
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Change 'Textbox'"}));
  const CKL_FloatRect full = annot->GetRect();
  const CReader_FreeTextMargins rd = annot->GetRD();
  EXPECT_NEAR(full.left + rd.left, 230, 0.01);
  EXPECT_NEAR(full.right - rd.right, 330, 0.01);
  EXPECT_NEAR(full.top - rd.top, 450, 0.01);
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(Geometry(annot->GetAnnotDict()), before);
}

// A property step as an editor records it: the change made, then the step
// with the geometry before and after.
void Change(Reader& r, CReader_FreeTextAnnot* annot, CReader_FreeTextProperty kind,
            const CReader_FreeTextPropertyValue& old_value,
            const CReader_FreeTextPropertyValue& new_value) {
  const CReader_FreeTextGeometry before = Reader_TakeFreeTextGeometry(annot);
  auto* step = new CReader_FreeTextPropertyUndo(annot->GetOwnerPage(), annot->GetAnnotDict(),
                                                before, before, kind, old_value, new_value);
  step->ApplyNew(annot);
  annot->RegenerateAppearance(0);
  const CReader_FreeTextGeometry after = Reader_TakeFreeTextGeometry(annot);
  step->Release();
  r.undo()->AddItem(r.document.get(),
                    new CReader_FreeTextPropertyUndo(annot->GetOwnerPage(), annot->GetAnnotDict(),
                                                     before, after, kind, old_value, new_value),
                    0);
}

TEST(FreeTextUndo, PropertyStepsUndoInTurnWithTheirCaptions) {
  Reader r(ThreeTextboxes());
  ASSERT_TRUE(r.ok());
  CReader_FreeTextAnnot* annot = r.FreeTexts(0)[0];
  CReader_FreeTextPropertyValue size12, size18, helv, cour;
  size12.number = 12;
  size18.number = 18;
  helv.name = "Helv";
  cour.name = "Cour";
  Change(r, annot, CReader_FreeTextProperty::kFontSize, size12, size18);
  Change(r, annot, CReader_FreeTextProperty::kFont, helv, cour);
  EXPECT_EQ(annot->GetFontName(), "Cour");
  EXPECT_FLOAT_EQ(annot->GetFontSize(), 18);
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Change Font"}));
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Change Font Size"}));
  r.undo()->Undo(r.document.get());
  EXPECT_EQ(annot->GetFontName(), "Helv");
  EXPECT_FLOAT_EQ(annot->GetFontSize(), 12);

  // A fill colour on a box that had none goes away again on undo.
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  ASSERT_FALSE(dict->HasKey("C"));
  CReader_FreeTextPropertyValue none, yellow;
  none.present = false;
  yellow.color = 0x00FFFF;
  Change(r, annot, CReader_FreeTextProperty::kFillColor, none, yellow);
  EXPECT_TRUE(dict->HasKey("C"));
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Change Fill Color"}));
  r.undo()->Undo(r.document.get());
  EXPECT_FALSE(dict->HasKey("C"));
  r.undo()->Redo(r.document.get());
  uint32_t fill = 0;
  EXPECT_TRUE(annot->GetFillColor(fill));
  EXPECT_EQ(fill, 0x00FFFFu);

  // Every kind has its caption.
  const std::pair<CReader_FreeTextProperty, const char*> captions[] = {
      {CReader_FreeTextProperty::kTyping, "Typing"},
      {CReader_FreeTextProperty::kBorderColor, "Change Border Color"},
      {CReader_FreeTextProperty::kTextColor, "Change Text Color"},
      {CReader_FreeTextProperty::kAlignment, "Change Align Text"},
      {CReader_FreeTextProperty::kCharSpace, "Change Character Space"},
      {CReader_FreeTextProperty::kHorzScale, "Change Font Scale"},
      {CReader_FreeTextProperty::kLineLeading, "Change Line Leading"},
  };
  const CReader_FreeTextGeometry g = Reader_TakeFreeTextGeometry(annot);
  for (const auto& [kind, caption] : captions) {
    auto* step = new CReader_FreeTextPropertyUndo(annot->GetOwnerPage(), dict, g, g, kind, {}, {});
    EXPECT_EQ(Utf8(step->GetCaption()), caption);
    step->Release();
  }
}

TEST(FreeTextUndo, UndoneCalloutLeavesThePageAndThePanelAndComesBackWithItsPopup) {
  Reader r;
  ASSERT_TRUE(r.ok());
  r.Use("Callout");
  CReader_Tool* tool = r.module()->FindTool("Callout");
  const POINT a = r.At(0, 300, 300), b = r.At(0, 400, 500);
  tool->OnLButtonDown(r.view(0), 1, &a);
  tool->OnLButtonUp(r.view(0), 1, &b);
  ASSERT_EQ(r.FreeTexts(0).size(), 1u);
  CReader_FreeTextAnnot* annot = r.FreeTexts(0)[0];
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  const std::string name = markup_test::NameOf(annot);
  CPDF_Dictionary* popup_dict = annot->GetPopupDict();
  ASSERT_TRUE(popup_dict);
  CReader_Page* page = r.document->GetPage(0);
  ASSERT_TRUE(page->FindAnnotByDict(popup_dict));

  Log().clear();
  r.undo()->Undo(r.document.get());
  EXPECT_TRUE(r.FreeTexts(0).empty());
  EXPECT_EQ(page->FindAnnotByDict(popup_dict), nullptr);
  EXPECT_NE(std::find(Log().begin(), Log().end(), "panel:remove " + name), Log().end());

  Log().clear();
  r.undo()->Redo(r.document.get());
  ASSERT_EQ(r.FreeTexts(0).size(), 1u);
  CReader_FreeTextAnnot* back = r.FreeTexts(0)[0];
  EXPECT_EQ(back->GetAnnotDict(), dict);
  // At the end of the page's list, listed again, with its popup.
  EXPECT_EQ(page->GetAnnot(page->CountAnnots() - 1)->GetCoreAnnot()->GetAnnotDict(), popup_dict);
  EXPECT_NE(std::find(Log().begin(), Log().end(), "panel:add " + name + " 10"), Log().end());
  CReader_MarkupPopup* popup = back->GetPopup(false);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->GetPopupDict(), popup_dict);
  EXPECT_EQ(TopCaptions(r), (std::vector<std::string>{"Create 'Callout'"}));
}

}  // namespace
}  // namespace freetexthandler_test
