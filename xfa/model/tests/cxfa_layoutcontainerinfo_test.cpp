#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutRelevanceTest, TextAndParentBits) {
  struct Case {
    const char16_t* relevant;
    KL_UINT32 parent;
    KL_UINT32 expected;
  } cases[] = {
      {u"", 0x30, 0x30},
      {u"print", 0x30, 0x20},
      {u"+print", 0x30, 0x20},
      {u"-print", 0x30, 0x10},
      {u"screen", 0x30, 0x30},
      {u"", 0x20, 0x20},
      {u"", 0x10, 0x10},
      {u"", 0x00, 0x00},
      // A child naming one medium alone keeps it even where the parent lacks it.
      {u"print", 0x10, 0x20},
      {u"-print", 0x20, 0x10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XFA_LayoutRelevance(c.relevant, c.parent), c.expected) << "parent " << c.parent;
  }
}

TEST(LayoutAnchorTest, OffsetsByAnchorType) {
  struct Case {
    const char16_t* anchor;
    KL_FLOAT dx, dy;
  } cases[] = {
      {u"topLeft", 0, 0},        {u"topCenter", 25, 0},
      {u"topRight", 50, 0},      {u"middleLeft", 0, 10},
      {u"middleCenter", 25, 10}, {u"middleRight", 50, 10},
      {u"bottomLeft", 0, 20},    {u"bottomCenter", 25, 20},
      {u"bottomRight", 50, 20},  {u"", 0, 0},
      {u"sideways", 0, 0},
  };
  for (const Case& c : cases) {
    KL_FLOAT dx = -1, dy = -1;
    XFA_AnchorOffset(c.anchor, 50, 20, &dx, &dy);
    EXPECT_FLOAT_EQ(dx, c.dx);
    EXPECT_FLOAT_EQ(dy, c.dy);
  }
  // A bottomRight subform of 50 x 20 at (100, 100) lands at (50, 80).
  KL_FLOAT dx, dy;
  XFA_AnchorOffset(u"bottomRight", 50, 20, &dx, &dy);
  EXPECT_FLOAT_EQ(100 - dx, 50);
  EXPECT_FLOAT_EQ(100 - dy, 80);
}

TEST(LayoutContainerInfoTest, ChildrenInheritAndChainInOrder) {
  CXFA_LayoutContainerInfo root(nullptr);
  root.relevance = 0x20;
  auto* a = new CXFA_LayoutContainerInfo(nullptr);
  auto* b = new CXFA_LayoutContainerInfo(nullptr);
  b->relevance = 0x10;  // screen only: kept although the parent prints only
  root.AddChild(a);
  root.AddChild(b);
  EXPECT_EQ(root.first_child(), a);
  EXPECT_EQ(a->next_sibling(), b);
  EXPECT_EQ(b->parent(), &root);
  EXPECT_EQ(a->relevance, 0x20u);
  EXPECT_EQ(b->relevance, 0x10u);

  a->visible = false;  // invisible: takes space, not shown
  auto* grandchild = new CXFA_LayoutContainerInfo(nullptr);
  a->AddChild(grandchild);
  EXPECT_FALSE(grandchild->visible);
  EXPECT_TRUE(grandchild->takes_space);

  b->takes_space = false;
  b->visible = false;
  auto* hidden = new CXFA_LayoutContainerInfo(nullptr);
  b->AddChild(hidden);
  EXPECT_FALSE(hidden->visible);
  EXPECT_FALSE(hidden->takes_space);
  // The root frees the whole tree (checked by the sanitiser builds).
}

}  // namespace
