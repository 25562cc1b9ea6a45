#include "xfa/model/layout/cxfa_layoutcontext.h"

#include <gtest/gtest.h>

#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

// A block with a fixed rectangle, so the context needs no document.
class FixedBlock : public CXFA_ContentAreaBlock {
 public:
  explicit FixedBlock(CXFA_LayoutPage* page) : CXFA_ContentAreaBlock(page, nullptr) {}
  void GetRect(KL_FLOAT& x, KL_FLOAT& y, KL_FLOAT& w, KL_FLOAT& h) const override {
    x = 36;
    y = 72;
    w = 540;
    h = 700;
  }
};

TEST(LayoutContextTest, BlockRectangleAndProcessor) {
  auto* processor = reinterpret_cast<CXFA_LayoutProcessor*>(0x1000);  // only compared
  CXFA_LayoutPage page(processor);
  FixedBlock block(&page);
  CXFA_LayoutContext context(&block);
  EXPECT_EQ(context.block(), &block);
  EXPECT_EQ(context.processor(), processor);
  EXPECT_FLOAT_EQ(context.x, 36);
  EXPECT_FLOAT_EQ(context.y, 72);
  EXPECT_FLOAT_EQ(context.width, 540);
  EXPECT_FLOAT_EQ(context.height, 700);
  EXPECT_EQ(context.Depth(), 0);

  context.SetBlock(nullptr);
  EXPECT_EQ(context.processor(), nullptr);
  EXPECT_FLOAT_EQ(context.height, 0);
}

TEST(LayoutContextTest, FramesAcrossBlocksAndCopies) {
  CXFA_LayoutPage page(nullptr);
  FixedBlock block(&page);
  CXFA_LayoutContext context(&block);
  // More frames than one storage block holds: addresses of frames already
  // pushed must stay valid, since children point at their parents.
  const KL_INT32 kDepth = CXFA_LayoutContext::kFramesPerBlock * 2 + 5;
  for (KL_INT32 i = 0; i < kDepth; ++i) {
    CXFA_LayoutFrame frame;
    frame.parent = context.Top();
    frame.cursor_y = static_cast<KL_FLOAT>(i);
    EXPECT_EQ(context.PushFrame(frame), i);
  }
  for (KL_INT32 i = 1; i < kDepth; ++i) {
    ASSERT_EQ(context.FrameAt(i)->parent, context.FrameAt(i - 1));
    ASSERT_FLOAT_EQ(context.FrameAt(i)->parent->cursor_y, static_cast<KL_FLOAT>(i - 1));
  }

  CXFA_LayoutContext copy(context);
  ASSERT_EQ(copy.Depth(), kDepth);
  EXPECT_EQ(copy.FrameAt(0)->parent, nullptr);
  for (KL_INT32 i = 1; i < kDepth; ++i) ASSERT_EQ(copy.FrameAt(i)->parent, copy.FrameAt(i - 1));
  // The copy is independent of the original.
  copy.Top()->cursor_y = -1;
  EXPECT_FLOAT_EQ(context.Top()->cursor_y, static_cast<KL_FLOAT>(kDepth - 1));

  context.PopFrame();
  EXPECT_EQ(context.Depth(), kDepth - 1);
  EXPECT_EQ(copy.Depth(), kDepth);
}

}  // namespace

namespace {

KL_UINT32 LayoutValue(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

TEST(LayoutFlowTest, CursorByLayout) {
  struct Case {
    const char16_t* layout;
    KL_FLOAT cursor_x, cursor_y, line_width, line_height, extent;
  } cases[] = {
      // Frame before: cursor (30, 50), line 40 x 12, extent 100, left inset 5.
      // Placed rectangle: (30, 20) size 80 x 25.
      {u"tb", 5, 50, 40, 12, 110},  // the rectangle ends above the cursor
      {u"position", 5, 50, 40, 12, 110}, {u"lr-tb", 110, 20, 120, 25, 110},
      {u"rl-tb", 110, 20, 120, 25, 110}, {u"row", 30, 50, 40, 12, 100},
      {u"table", 30, 50, 40, 12, 100},
  };
  for (const Case& c : cases) {
    CXFA_LayoutFrame frame;
    frame.layout = LayoutValue(c.layout);
    frame.cursor_x = 30;
    frame.cursor_y = 50;
    frame.line_width = 40;
    frame.line_height = 12;
    frame.extent = 100;
    frame.left_inset = 5;
    XFA_UpdateLayoutFlow(frame, 30, 20, 80, 25);
    SCOPED_TRACE(static_cast<int>(frame.layout));
    EXPECT_FLOAT_EQ(frame.cursor_x, c.cursor_x);
    EXPECT_FLOAT_EQ(frame.cursor_y, c.cursor_y);
    EXPECT_FLOAT_EQ(frame.line_width, c.line_width);
    EXPECT_FLOAT_EQ(frame.line_height, c.line_height);
    EXPECT_FLOAT_EQ(frame.extent, c.extent);
  }
  // A tb flow moves below a rectangle that ends lower than the cursor.
  CXFA_LayoutFrame frame;
  frame.layout = LayoutValue(u"tb");
  frame.cursor_y = 10;
  XFA_UpdateLayoutFlow(frame, 0, 10, 50, 30);
  EXPECT_FLOAT_EQ(frame.cursor_y, 40);
}

}  // namespace
