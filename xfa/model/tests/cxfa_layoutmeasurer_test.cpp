#include "xfa/model/layout/cxfa_layoutmeasurer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace {

using xfa_io_test::Load;

class LayoutMeasurerTest : public ::testing::Test {
 protected:
  // The template's first field or draw of a package holding body.
  CXFA_Node* Node(const std::string& body) {
    loaded = Load(factory.get(),
                  "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform "
                  "name=\"root\">" +
                      body + "</subform></template></xdp:xdp>");
    EXPECT_EQ(loaded->progress, 100);
    CXFA_Node* root = loaded->document()->GetPacket(u"template")->GetFirstChild();
    return root->GetFirstChild();
  }
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  std::unique_ptr<xfa_io_test::Loaded> loaded;
};

TEST_F(LayoutMeasurerTest, Widths) {
  struct Case {
    const char* attributes;
    float width;
  } cases[] = {
      {"w=\"80pt\"", 80},
      {"minW=\"30pt\"", 30},
      {"w=\"80pt\" minW=\"30pt\" maxW=\"50pt\"", 50},
      {"minW=\"30pt\" maxW=\"0pt\"", 30},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    EXPECT_NEAR(CXFA_LayoutMeasurer::Width(Node("<field " + std::string(c.attributes) + "/>")),
                c.width, 0.01);
  }
}

TEST_F(LayoutMeasurerTest, SplitPositions) {
  const std::string text_edit = "<ui><textEdit/></ui>";
  struct Case {
    const char* name;
    std::string field;
    float position, available;
    KL_DWORD flags;
    KL_INT32 result;
    float split;
  } cases[] = {
      {"two lines of 12", "<field h=\"100pt\"><para lineHeight=\"12pt\"/>" + text_edit + "</field>",
       0, 35, 0, 0, 24},
      {"with a top margin",
       "<field h=\"100pt\"><para lineHeight=\"12pt\"/><margin topInset=\"5pt\"/>" + text_edit +
           "</field>",
       0, 35, 0, 0, 29},
      {"font size gives the line",
       "<field h=\"100pt\"><font size=\"10pt\"/>" + text_edit + "</field>", 0, 35, 0, 0, 24},
      {"rest fits", "<field h=\"100pt\">" + text_edit + "</field>", 70, 35, 0, 1, 30},
      {"whole area asked", "<field h=\"100pt\">" + text_edit + "</field>", 0, 35, 1, 1, 35},
      {"no room given", "<field h=\"100pt\">" + text_edit + "</field>", 0, -1, 0, 1, 100},
      {"not a text edit", "<field h=\"100pt\"/>", 0, 35, 0, 2, 100},
      {"split refused", "<field h=\"100pt\">" + text_edit + "</field>", 0, 35, 2, 2, 100},
      {"kept intact", "<field h=\"100pt\"><keep intact=\"contentArea\"/>" + text_edit + "</field>",
       0, 35, 0, 2, 100},
      // A line taller than the area, or no line height at all, fits no
      // line: the piece is empty instead of a division by zero.
      {"line taller than the area",
       "<field h=\"2000pt\"><para lineHeight=\"1000pt\"/>" + text_edit + "</field>", 0, 700, 0, 0,
       0},
      {"font of size 0", "<field h=\"100pt\"><font size=\"0pt\"/>" + text_edit + "</field>", 0, 35,
       0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXFA_LayoutMeasurer measurer;
    KL_FLOAT position = c.position;
    EXPECT_EQ(measurer.FindSplitPos(nullptr, Node(c.field), position, c.available, c.flags),
              c.result);
    EXPECT_NEAR(position, c.split, 0.01);
  }
}

TEST_F(LayoutMeasurerTest, ResolvesIdsAndDottedNames) {
  CXFA_Node* first = Node(
      "<subform name=\"a\"><subform name=\"b\"><field name=\"c\" id=\"fc\"/></subform></subform>"
      "<field name=\"c\"/>");
  CXFA_Node* root = first->GetParent();
  CXFA_LayoutMeasurer measurer;
  CXFA_Node* c = measurer.ResolveNode(root, u"a.b.c");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetParent()->GetParent(), first);
  EXPECT_EQ(measurer.ResolveNode(first, u"#fc"), c);
  EXPECT_EQ(measurer.ResolveNode(root, u"a.x"), nullptr);
  EXPECT_EQ(measurer.ResolveNode(root, u"#none"), nullptr);
  EXPECT_EQ(measurer.ResolveNode(root, u""), nullptr);
}

}  // namespace
