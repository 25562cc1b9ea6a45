// The resizable dialog's layout rules: which mode a drag picks and where
// each mode puts a control, for the three rule sets the script console
// uses and for each border dragged.
#include <gtest/gtest.h>

#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "scripting/module/creader_resizabledialog.h"

namespace resizabledialog_test {

class Probe : public CReader_ResizableDialog {
 public:
  Probe() : CReader_ResizableDialog(0, nullptr) {}
  using CReader_ResizableDialog::LayoutChild;
};

CReader_ResizableDialog::Rule RuleOf(int l, int r, int t, int b, RECT rect) {
  return {7, l | r << 4 | t << 8 | b << 12, rect, {-1.0, -1.0, -1.0, -1.0}};
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ResizableDialog, RuleSetsFollowTheDraggedBorder) {
  plat::test::UiSession ui;
  Probe dialog;
  const RECT control{10, 20, 110, 70};
  const RECT previous{0, 0, 300, 200};
  const int dw = 40, dh = 30;
  const RECT wider{0, 0, 300 + dw, 200};
  const RECT taller{0, 0, 300, 200 + dh};
  using R = CReader_ResizableDialog;
  struct Case {
    int modes[4];
    int drag;
    RECT now;
    RECT expected;
  } cases[] = {
      // (1, 1, 1, 1): stretches with any border.
      {{1, 1, 1, 1}, R::kDragLeft, wider, {10, 20, 110 + dw, 70}},
      {{1, 1, 1, 1}, R::kDragRight, wider, {10, 20, 110 + dw, 70}},
      {{1, 1, 1, 1}, R::kDragTop, taller, {10, 20, 110, 70 + dh}},
      {{1, 1, 1, 1}, R::kDragBottom, taller, {10, 20, 110, 70 + dh}},
      // (1, 1, 2, 2): grows in width, moves down keeping its height.
      {{1, 1, 2, 2}, R::kDragLeft, wider, {10, 20, 110 + dw, 70}},
      {{1, 1, 2, 2}, R::kDragRight, wider, {10, 20, 110 + dw, 70}},
      {{1, 1, 2, 2}, R::kDragTop, taller, {10, 20 + dh, 110, 70 + dh}},
      {{1, 1, 2, 2}, R::kDragBottom, taller, {10, 20 + dh, 110, 70 + dh}},
      // (2, 2, 2, 2): moves with the window's corner.
      {{2, 2, 2, 2}, R::kDragLeft, wider, {10 + dw, 20, 110 + dw, 70}},
      {{2, 2, 2, 2}, R::kDragRight, wider, {10 + dw, 20, 110 + dw, 70}},
      {{2, 2, 2, 2}, R::kDragTop, taller, {10, 20 + dh, 110, 70 + dh}},
      {{2, 2, 2, 2}, R::kDragBottom, taller, {10, 20 + dh, 110, 70 + dh}},
      // (0, 2, ...): stays when the left border is dragged, moves with the right.
      {{0, 2, 0, 0}, R::kDragLeft, wider, control},
      {{0, 2, 0, 0}, R::kDragRight, wider, {10 + dw, 20, 110 + dw, 70}},
      // Both axes at once.
      {{1, 1, 2, 2},
       R::kDragRight | R::kDragBottom,
       {0, 0, 300 + dw, 200 + dh},
       {10, 20 + dh, 110 + dw, 70 + dh}},
      // No drag code: nothing moves.
      {{2, 2, 2, 2}, 0, wider, control},
  };
  for (const Case& c : cases) {
    auto rule = RuleOf(c.modes[0], c.modes[1], c.modes[2], c.modes[3], control);
    HDWP batch = nullptr;
    dialog.LayoutChild(rule, c.drag, c.now, previous, previous, batch);
    EXPECT_TRUE(Same(rule.rect, c.expected))
        << c.modes[0] << c.modes[1] << c.modes[2] << c.modes[3] << " drag " << c.drag << ": "
        << rule.rect.left << "," << rule.rect.top << "," << rule.rect.right << ","
        << rule.rect.bottom;
  }
}

TEST(ResizableDialog, SuccessiveResizesAddUpFromThePreviousLayout) {
  plat::test::UiSession ui;
  Probe dialog;
  auto rule = RuleOf(1, 1, 2, 2, RECT{10, 20, 110, 70});
  HDWP batch = nullptr;
  const RECT first{0, 0, 300, 200};
  const RECT second{0, 0, 350, 260};
  const RECT third{0, 0, 320, 240};
  dialog.LayoutChild(rule, 4 | 8, second, first, first, batch);
  dialog.LayoutChild(rule, 4 | 8, third, second, first, batch);
  EXPECT_TRUE(Same(rule.rect, RECT{10, 60, 130, 110}));
}

}  // namespace resizabledialog_test
