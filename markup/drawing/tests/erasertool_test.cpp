// The rubber: a drag across a stroke splits it, a drag over all of it
// deletes it, several annotations are one step, locked and grouped ones
// stay, and the two passes on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_erasertool.h"

namespace erasertool_test {
namespace {

using ink_test::InkSetup;
using Paths = std::vector<std::vector<CKL_PointF>>;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// A horizontal stroke at y from x0 to x1 with a point every 2 units.
std::vector<CKL_PointF> Stroke(float x0, float x1, float y) {
  std::vector<CKL_PointF> points;
  for (float x = x0; x <= x1; x += 2) points.push_back(CKL_PointF{x, y});
  return points;
}

TEST(EraserTool, ADragAcrossAStrokeSplitsItIntoTwoPaths) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({Stroke(100, 300, 400)});
  ASSERT_NE(ink, nullptr);
  CReader_EraserTool* rubber = s.Rubber();
  s.MakeCurrent(rubber);
  s.Drag(rubber, s.At(200, 420), s.At(200, 380));
  ASSERT_EQ(s.Inks().size(), 1u);
  const Paths paths = InkSetup::Paths(s.Inks()[0]);
  ASSERT_EQ(paths.size(), 2u);
  for (const auto& path : paths)
    for (const CKL_PointF& p : path) EXPECT_GE(std::fabs(p.x - 200), 9.0f);
  EXPECT_LT(paths[0].back().x, 200);
  EXPECT_GT(paths[1].front().x, 200);
  EXPECT_EQ(Utf8(s.Undo()->GetUndoMenuText(s.document.get())), "&Undo Rubber");
  s.Undo()->Undo(s.document.get());
  ASSERT_EQ(s.Inks().size(), 1u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[0]).size(), 1u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[0])[0].size(), Stroke(100, 300, 400).size());
}

TEST(EraserTool, ADragOverEveryPointDeletesTheAnnotationAndUndoBringsItBack) {
  InkSetup s;
  ASSERT_NE(s.AddInk({Stroke(100, 120, 400)}), nullptr);
  CReader_EraserTool* rubber = s.Rubber();
  s.MakeCurrent(rubber);
  s.Drag(rubber, s.At(95, 400), s.At(125, 400));
  EXPECT_TRUE(s.Inks().empty());
  s.Undo()->Undo(s.document.get());
  ASSERT_EQ(s.Inks().size(), 1u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[0])[0].size(), Stroke(100, 120, 400).size());
  s.Undo()->Redo(s.document.get());
  EXPECT_TRUE(s.Inks().empty());
}

TEST(EraserTool, TwoAnnotationsErasedInOneDragAreUndoneTogether) {
  InkSetup s;
  s.AddInk({Stroke(100, 300, 400)});
  s.AddInk({Stroke(100, 300, 360)});
  CReader_EraserTool* rubber = s.Rubber();
  s.MakeCurrent(rubber);
  s.Drag(rubber, s.At(200, 420), s.At(200, 340));
  ASSERT_EQ(s.Inks().size(), 2u);
  for (CReader_InkAnnot* ink : s.Inks()) EXPECT_EQ(InkSetup::Paths(ink).size(), 2u);
  s.Undo()->Undo(s.document.get());
  for (CReader_InkAnnot* ink : s.Inks()) EXPECT_EQ(InkSetup::Paths(ink).size(), 1u);
  EXPECT_FALSE(s.Undo()->CanUndo(s.document.get()));
}

TEST(EraserTool, LockedAndGroupedInkStays) {
  InkSetup s;
  CReader_InkAnnot* locked = s.AddInk({Stroke(100, 300, 400)});
  locked->SetFlags(4 | 0x80);
  CReader_InkAnnot* head = s.AddInk({Stroke(100, 300, 300)});
  CReader_InkAnnot* member = s.AddInk({Stroke(100, 300, 280)});
  member->JoinGroup(head);
  CReader_EraserTool* rubber = s.Rubber();
  s.MakeCurrent(rubber);
  s.Drag(rubber, s.At(200, 420), s.At(200, 270));
  for (CReader_InkAnnot* ink : s.Inks()) EXPECT_EQ(InkSetup::Paths(ink).size(), 1u);
  EXPECT_EQ(s.Inks().size(), 3u);
}

TEST(EraserTool, RightButtonWheelAndKeysAreSwallowedWhileErasing) {
  InkSetup s;
  CReader_EraserTool* rubber = s.Rubber();
  const POINT at = s.At(100, 100);
  EXPECT_EQ(rubber->OnRButtonUp(s.page_view, 0, &at), 0);
  rubber->OnLButtonDown(s.page_view, MK_LBUTTON, &at);
  EXPECT_EQ(rubber->IsCapturing(), 1);
  EXPECT_EQ(rubber->OnRButtonUp(s.page_view, 0, &at), 1);
  EXPECT_EQ(rubber->OnMouseWheel(s.page_view, 0, 120, &at), 1);
  EXPECT_EQ(rubber->OnKeyDown('A', 0), 1);
  rubber->OnLButtonUp(s.page_view, 0, &at);
  EXPECT_EQ(rubber->IsCapturing(), 0);
}

TEST(InkErasePasses, FirstPassKeepsRunsAndSecondPassCutsCrossedSegments) {
  InkSetup s;
  // Points 40 units apart: the first pass erases none of them, the
  // second cuts the segment the trail point lies on.
  CReader_InkAnnot* ink = s.AddInk({{{100, 400}, {140, 400}, {180, 400}}});
  Reader_EraseInkPoints(ink, {{120, 401}});
  EXPECT_EQ(InkSetup::Paths(ink).size(), 1u);
  EXPECT_EQ(Reader_CutInkSegments(ink, {{120, 401}}), 1);
  // The piece (100, 400) alone is dropped, (140, 400)-(180, 400) stays.
  const Paths paths = InkSetup::Paths(ink);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_FLOAT_EQ(paths[0][0].x, 140);

  // A vertical segment is never cut by the second pass.
  CReader_InkAnnot* vertical = s.AddInk({{{200, 300}, {200, 380}}});
  EXPECT_EQ(Reader_CutInkSegments(vertical, {{200, 340}}), 1);
  EXPECT_EQ(InkSetup::Paths(vertical)[0].size(), 2u);

  // Two equal points are dropped; not-finite points and trails do no
  // harm.
  CReader_InkAnnot* dot = s.AddInk({{{50, 50}, {50, 50}}});
  EXPECT_EQ(Reader_CutInkSegments(dot, {}), 0);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CReader_InkAnnot* wild = s.AddInk({{{10, 10}, {20, 30}, {40, 10}}});
  Reader_EraseInkPoints(wild, {{nan, 10}, {inf, -inf}});
  EXPECT_GE(Reader_CutInkSegments(wild, {{nan, nan}, {inf, 20}, {3e38f, -3e38f}, {30, 20}}), 0);
}

}  // namespace
}  // namespace erasertool_test
