// Plain text laid out by the text layout of draws opened through a form
// document (so that the faces the forms name are found): line heights,
// empty texts, unlimited widths, alignment and blocks.
#include "xfa/model/text/cxfa_textlayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdf/graphics/ckl_graphicsmodule.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/text/cxfa_textprovider.h"

namespace cxfa_textlayout_test {

// A template of text draws in a page of one content area.
std::string Package(const std::string& draws) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"tb\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" w=\"500pt\" "
         "h=\"700pt\"/></pageArea></pageSet>" +
         draws + "</subform></template></xdp:xdp>";
}

std::string Draw(const std::string& name, const std::string& text, const std::string& extra = "",
                 const std::string& size = "10pt") {
  return "<draw name=\"" + name + "\"><value><text>" + text +
         "</text></value><font typeface=\"Liberation Sans\" size=\"" + size + "\"/>" + extra +
         "</draw>";
}

CXFA_Node* FindNamed(CXFA_Node* node, const std::u16string& name) {
  for (CXFA_Node* child = node ? node->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    CKL_WideString value;
    if (child->GetAttribute(u"name", value, false, true) &&
        value == CKL_WideString(name.c_str(), static_cast<int>(name.size())))
      return child;
    if (CXFA_Node* found = FindNamed(child, name)) return found;
  }
  return nullptr;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Faces are read through the graphics engine's font manager.
    engine = KL_InitGraphicsEngine();
    app.reset(XFA_CreateApp(&app_host));
    fonts.reset(XFA_CreatePDFFontProvider());
    ASSERT_TRUE(app && fonts);
    app->SetFontProvider(fonts.get());
    handler = app->GetDocHandler();
  }
  void TearDown() override {
    if (doc) handler->ReleaseDoc(doc);
    doc = nullptr;
    app.reset();
    if (engine) KL_DestroyGraphicsEngine();
  }
  void Run(const std::string& xdp) {
    pdf = std::make_unique<xfa_formdoc_test::TestPDF>();
    pdf->SetXFA(xdp);
    doc = app->CreateDoc(&host, pdf->document.get());
    ASSERT_NE(doc, nullptr);
    handler->StartLoad(doc);
    ASSERT_EQ(handler->DoLoad(doc, nullptr), CXFA_DocHandler::kLoaded);
    handler->FinishLoad(doc);
    view = static_cast<CXFA_FormDocView*>(handler->CreateDocView(doc, 0));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->StartLayout(0), 0);
    ASSERT_EQ(view->DoLayout(0), 100);
    view->FinishLayout();
  }
  // Borrowed: the text layout of the named draw.
  CXFA_TextLayout* Layout(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_WidgetData* data =
        CXFA_WidgetData::FromNode(FindNamed(processor ? processor->GetFormRoot() : nullptr, name));
    return data && data->EnsureTextLayout() ? data->GetTextLayout() : nullptr;
  }
  CKL_SizeF Measure(const std::u16string& name, float width) {
    CKL_SizeF out;
    if (CXFA_TextLayout* layout = Layout(name))
      layout->CalcSize(CKL_SizeF{width, 0}, CKL_SizeF{}, out);
    return out;
  }

  xfa_formdoc_test::ConsoleAppHost app_host;
  xfa_formdoc_test::RecordingDocHost host;
  bool engine = false;
  std::unique_ptr<CXFA_PDFFontProvider> fonts;
  std::unique_ptr<CXFA_App> app;
  CXFA_DocHandler* handler = nullptr;
  std::unique_ptr<xfa_formdoc_test::TestPDF> pdf;
  CXFA_FormDoc* doc = nullptr;
  CXFA_FormDocView* view = nullptr;
};

TEST_F(TextLayoutTest, LineHeightsEmptyTextsAndUnlimitedWidths) {
  Run(Package(Draw("plain", "a&#10;b&#10;c") +
              Draw("tall", "a&#10;b&#10;c", "<para lineHeight=\"15pt\"/>") +
              Draw("tight", "a&#10;b&#10;c", "<para lineHeight=\"8pt\"/>") + Draw("empty", "") +
              Draw("hello", "Hello") +
              Draw("spaced", "Hello",
                   "<para spaceAbove=\"3pt\" "
                   "spaceBelow=\"2pt\"/>")));
  const struct {
    const char16_t* name;
    float height;
  } heights[] = {
      // The first line is one font size high; later lines 1.2 times it, or
      // the lineHeight; a lineHeight below the size also sets the first.
      {u"plain", 10 + 12 + 12}, {u"tall", 10 + 15 + 15}, {u"tight", 8 + 8 + 8},
      {u"empty", 10},           {u"spaced", 3 + 10 + 2},
  };
  for (const auto& c : heights) {
    ASSERT_NE(Layout(c.name), nullptr);
    EXPECT_NEAR(Measure(c.name, 200).height, c.height, 0.01) << static_cast<int>(c.name[0]);
  }
  // Liberation Sans advances of "Hello" at 10 points: H 7.222, e 5.562,
  // l 2.222, l 2.222, o 5.562. A width of 0 is unlimited.
  EXPECT_NEAR(Measure(u"hello", 0).width, 22.79, 0.02);
  EXPECT_NEAR(Measure(u"hello", 0).height, 10, 0.01);
}

TEST_F(TextLayoutTest, AlignmentAndVerticalAlignmentPlacePieces) {
  Run(Package(Draw("left", "Hello") + Draw("center", "Hello", "<para hAlign=\"center\"/>") +
              Draw("right", "Hello", "<para hAlign=\"right\"/>") +
              Draw("middle", "Hello", "<para vAlign=\"middle\"/>") +
              Draw("bottom", "Hello", "<para vAlign=\"bottom\"/>") +
              Draw("margin", "Hello", "<para marginLeft=\"7pt\"/>")));
  const float word = 22.79f;
  const struct {
    const char16_t* name;
    float x, y;
  } cases[] = {
      {u"left", 0, 0},           {u"center", (100 - word) / 2, 0},
      {u"right", 100 - word, 0}, {u"middle", 0, 10},
      {u"bottom", 0, 20},        {u"margin", 7, 0},
  };
  for (const auto& c : cases) {
    CXFA_TextLayout* layout = Layout(c.name);
    ASSERT_NE(layout, nullptr);
    layout->Layout(CKL_SizeF{100, 30});
    ASSERT_EQ(layout->GetLines().size(), 1u) << static_cast<int>(c.name[0]);
    const CXFA_TextPiece& piece = layout->GetLines()[0].pieces.at(0);
    EXPECT_NEAR(piece.rect.left, c.x, 0.03) << static_cast<int>(c.name[0]);
    EXPECT_NEAR(piece.rect.top, c.y, 0.01) << static_cast<int>(c.name[0]);
    EXPECT_NEAR(piece.font_size, 10, 0.01);
  }
}

TEST_F(TextLayoutTest, BlocksTakeWholeLinesUntilOneDoesNotFit) {
  Run(Package(Draw("lines", "a&#10;b&#10;c&#10;d&#10;e", "<para lineHeight=\"10pt\"/>")));
  CXFA_TextLayout* layout = Layout(u"lines");
  ASSERT_NE(layout, nullptr);
  EXPECT_NEAR(layout->StartLayout(200), 200, 0.01);
  EXPECT_NEAR(layout->GetLayoutHeight(), 50, 0.01);
  float used = 0;
  EXPECT_EQ(layout->DoLayout(used, 25, -1), 1);
  EXPECT_NEAR(used, 20, 0.01);
  EXPECT_EQ(layout->DoLayout(used, 5, -1), 1);
  EXPECT_NEAR(used, 0, 0.01);
  EXPECT_EQ(layout->DoLayout(used, 100, -1), 0);
  EXPECT_NEAR(used, 30, 0.01);
  EXPECT_EQ(layout->CountBlocks(), 3);
  int32_t first = 0, count = 0;
  ASSERT_TRUE(layout->GetBlock(2, first, count));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(layout->GetBlock(3, first, count));
}

}  // namespace cxfa_textlayout_test
