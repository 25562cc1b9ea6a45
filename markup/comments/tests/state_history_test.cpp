// The property-page annotation set: the common value rule over the
// selected annotations, the undoable setters (colour, dash pattern,
// opacity with remembered values) and the reset of popup locations.
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "gtest/gtest.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/tests/undo_test_support.h"
#include "pdf/document/cpdf_dictionary.h"

namespace undo_test {
namespace state_history_test {

TEST(StateHistory, EmptySetAnswersFalseAndSettersDoNothing) {
  UndoSetup setup;
  CReader_StateHistory set(setup.document.get());
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.At(0), nullptr);
  CKL_WideString text;
  uint32_t color = 7;
  int32_t value = 7;
  int32_t none = 0;
  CKL_DateTime date;
  CReader_DashPattern pattern;
  EXPECT_FALSE(set.GetCommonAuthor(text));
  EXPECT_FALSE(set.GetCommonColor(color));
  EXPECT_EQ(color, 0u);
  EXPECT_FALSE(set.GetCommonFillColor(color, none));
  EXPECT_FALSE(set.GetCommonOpacity(value));
  EXPECT_FALSE(set.GetCommonBorderWidth(value));
  EXPECT_FALSE(set.GetCommonDashPattern(pattern));
  EXPECT_FALSE(set.GetCommonModifiedDate(date));
  EXPECT_FALSE(set.GetCommonLocked(value));
  EXPECT_TRUE(set.SetColor(0xFF, true));
  EXPECT_TRUE(set.SetOpacity(10, true, nullptr));
  EXPECT_FALSE(setup.Undo()->CanUndo(setup.document.get()));
  EXPECT_TRUE(set.GetCommonDescription(text));
  EXPECT_TRUE(set.SetDescription(u"x"));
}

struct CommonCase {
  const char* name;
  const char* first_c;  // "C" array as "r g b", empty for none
  const char* second_c;
  bool same;
  uint32_t color;
};

TEST(StateHistory, CommonColourAndOpacityRule) {
  const CommonCase cases[] = {
      {"red red", "red", "red", true, 0x0000FF},
      {"red none", "red", "", false, 0},
      {"none black", "", "black", true, 0},
  };
  for (const CommonCase& c : cases) {
    SCOPED_TRACE(c.name);
    UndoSetup setup;
    CReader_MarkupAnnot* one = setup.Annot("g1");
    CReader_MarkupAnnot* two = setup.Annot("g2");
    ASSERT_TRUE(one && two);
    auto put = [](CReader_MarkupAnnot* a, const std::string& which) {
      if (which == "red") a->SetColor(0x0000FF, 0);
      if (which == "black") a->SetColor(0, 0);
      if (which.empty()) a->SetColor(0, 1);
    };
    put(one, c.first_c);
    put(two, c.second_c);
    setup.Select({"g1", "g2"});
    CReader_StateHistory set(setup.document.get());
    uint32_t color = 99;
    EXPECT_EQ(set.GetCommonColor(color), c.same);
    EXPECT_EQ(color, c.color);
  }
  struct OpacityCase {
    int32_t first;  // -1: no "CA"
    int32_t second;
    bool same;
    int32_t value;
  };
  for (const OpacityCase& c : {OpacityCase{-1, 50, true, 50}, OpacityCase{50, -1, false, 0},
                               OpacityCase{50, 50, true, 50}, OpacityCase{-1, -1, true, 100}}) {
    SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
    UndoSetup setup;
    if (c.first >= 0) setup.Annot("g1")->SetOpacity(c.first);
    if (c.second >= 0) setup.Annot("g2")->SetOpacity(c.second);
    setup.Select({"g1", "g2"});
    CReader_StateHistory set(setup.document.get());
    int32_t value = -5;
    EXPECT_EQ(set.GetCommonOpacity(value), c.same);
    EXPECT_EQ(value, c.value);
  }
}

TEST(StateHistory, CommonDatesKeepTheEarliest) {
  CKL_DateTime date;
  {
    UndoSetup setup;
    setup.Select({"r2", "note", "r1"});
    CReader_StateHistory set(setup.document.get());
    EXPECT_EQ(set.Count(), 3);
    EXPECT_FALSE(set.GetCommonModifiedDate(date));
    EXPECT_EQ(std::string(static_cast<const char*>(date.ToPDFDateString())).substr(0, 10),
              "D:20200101");
  }
  UndoSetup same;
  same.Select({"g0", "g1"});
  CReader_StateHistory both(same.document.get());
  EXPECT_TRUE(both.GetCommonModifiedDate(date));
  int32_t locked = 1;
  EXPECT_TRUE(both.GetCommonLocked(locked));
  EXPECT_EQ(locked, 0);
}

TEST(StateHistory, RemovingTheColourOfTwoIsUndoneInReverse) {
  UndoSetup setup;
  setup.Annot("g0")->SetColor(0x0000FF, 0);
  setup.Select({"sq1", "g0"});
  CReader_StateHistory set(setup.document.get());
  ASSERT_TRUE(set.SetColor(0, false));
  EXPECT_FALSE(setup.Dict("sq1")->HasKey("C"));
  EXPECT_FALSE(setup.Dict("g0")->HasKey("C"));
  CReader_UndoManager* undo = setup.Undo();
  undo->Undo(setup.document.get());
  EXPECT_FALSE(setup.Dict("sq1")->HasKey("C"));
  EXPECT_TRUE(setup.Dict("g0")->HasKey("C"));
  undo->Undo(setup.document.get());
  EXPECT_TRUE(setup.Dict("sq1")->HasKey("C"));
  uint32_t color = 0;
  setup.Annot("sq1")->GetColor(color);
  EXPECT_EQ(color, 0xFF0000u);
  EXPECT_FALSE(undo->CanUndo(setup.document.get()));
}

TEST(StateHistory, DashPatternsAreRecordedAsPredefinedStyles) {
  UndoSetup setup;
  CReader_MarkupAnnot* square = setup.Annot("sq1");
  CReader_DashPattern odd;
  odd.SetCount(1);
  odd.GetPair(0) = {5, 5};
  square->SetDashPattern(odd);
  setup.Select({"sq1"});
  CReader_StateHistory set(setup.document.get());
  ASSERT_TRUE(set.SetDashPattern(Reader_DashStyleToPattern(3)));
  CReader_DashPattern now;
  square->GetDashPattern(now);
  EXPECT_EQ(Reader_DashPatternToStyle(now), 3);
  // The old (5, 5) was recorded as style 0, which undo applies as style 1.
  setup.Undo()->Undo(setup.document.get());
  square->GetDashPattern(now);
  EXPECT_EQ(Reader_DashPatternToStyle(now), 1);
}

TEST(StateHistory, OpacitySliderLeavesOneItemPerAnnotation) {
  UndoSetup setup;
  setup.Select({"g1", "g2"});
  CReader_StateHistory set(setup.document.get());
  CReader_OpacityMap map;
  set.RememberOpacities(map);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->second.opacity, 100);
  for (int32_t percent : {80, 60, 40}) set.SetOpacity(percent, false, nullptr);
  EXPECT_FALSE(setup.Undo()->CanUndo(setup.document.get()));
  EXPECT_NE(setup.ModDate("g1").substr(0, 10), "D:20200101");
  set.SetOpacity(40, true, &map);
  int32_t value = 0;
  ASSERT_TRUE(set.GetCommonOpacity(value));
  EXPECT_EQ(value, 40);
  for (const char* name : {"g2", "g1"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(setup.Undo()->CanUndo(setup.document.get()));
    setup.Undo()->Undo(setup.document.get());
    int32_t opacity = 0;
    setup.Annot(name)->GetOpacity(opacity);
    EXPECT_EQ(opacity, 100);
    EXPECT_EQ(setup.ModDate(name).substr(0, 10), "D:20200101");
  }
  EXPECT_FALSE(setup.Undo()->CanUndo(setup.document.get()));
}

TEST(StateHistory, PopupLocationsResetToThePageEdgeAtAnyZoom) {
  for (double zoom : {1.0, 2.0}) {
    SCOPED_TRACE(zoom);
    UndoSetup setup(zoom);
    setup.Select({"note"});
    CReader_StateHistory set(setup.document.get());
    ASSERT_TRUE(set.ResetPopupLocations());
    CReader_MarkupPopup* popup = setup.Annot("note")->GetPopup(false);
    ASSERT_TRUE(popup);
    CKL_FloatRect rect = popup->GetRect();
    rect.Normalize();
    int32_t dpi_x = 96;
    int32_t dpi_y = 96;
    Reader_GetScreenDpi(&dpi_x, &dpi_y);
    // The window rectangle's right edge is the page's right edge in pixels;
    // its size is kept in screen pixels, so back in page space the left
    // edge sits 240 pixels left of the page edge at this zoom.
    EXPECT_NEAR(rect.left, 612 - 240 / zoom, 1);
    EXPECT_NEAR(rect.right - rect.left, 240.0 * 72 / dpi_x, 1);
    EXPECT_NEAR(rect.top - rect.bottom, 160.0 * 72 / dpi_y, 1);
    EXPECT_NEAR(rect.top, 720, 1);
    if (dpi_x == 96 && dpi_y == 96) {
      EXPECT_NEAR(rect.right - rect.left, 180, 0.5);
      EXPECT_NEAR(rect.top - rect.bottom, 120, 0.5);
    }
  }
}

}  // namespace state_history_test
}  // namespace undo_test
