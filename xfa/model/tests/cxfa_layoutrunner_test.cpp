#include "xfa/model/layout/cxfa_layoutrunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"
#include "xfa/model/layout/cxfa_layoutitemops.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/xfa_layouttable.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace {

class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++calls;
    return true;
  }
  int calls = 0;
};

// One page area "P" of 612 x 792 whose content area "ca" is 500 x height
// at (50, 40).
std::string PageSet(int height, const std::string& more = "") {
  return "<pageSet><pageArea name=\"P\"><medium short=\"612pt\" long=\"792pt\"/>"
         "<contentArea name=\"ca\" x=\"50pt\" y=\"40pt\" w=\"500pt\" h=\"" +
         std::to_string(height) + "pt\"/></pageArea>" + more + "</pageSet>";
}

std::string Field(const std::string& name, int w, int h, const std::string& extra = "") {
  return "<field name=\"" + name + "\" w=\"" + std::to_string(w) + "pt\" h=\"" + std::to_string(h) +
         "pt\"" + extra + "/>";
}

class LayoutRunnerTest : public ::testing::Test {
 protected:
  // Lays out a form whose root subform has the attributes and content given.
  void Open(const std::string& root_attributes, const std::string& page_set,
            const std::string& content) {
    processor.reset();  // its items point into the document it laid out
    loaded = xfa_io_test::Load(factory.get(),
                               "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template>"
                               "<subform name=\"form1\" " +
                                   root_attributes + ">" + page_set + content +
                                   "</subform></template></xdp:xdp>",
                               u"", &measurer);
    ASSERT_EQ(loaded->progress, 100);
    ASSERT_TRUE(CXFA_FormBuilder(loaded->document()).BuildForm(true));
    processor.reset(XFA_CreateLayoutProcessor(loaded->document()));
    ASSERT_TRUE(processor);
  }
  std::string Layout(const std::string& root_attributes, const std::string& page_set,
                     const std::string& content) {
    Open(root_attributes, page_set, content);
    if (::testing::Test::HasFatalFailure()) return "";
    EXPECT_EQ(processor->DoLayout(nullptr), 100);
    return XFA_DescribeLayout(processor.get(), measurer);
  }
  // The item lines of a path (with their pieces), in block order.
  static std::vector<std::string> Lines(const std::string& table, const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("item " + path + " ", 0) == 0) out.push_back(line.substr(6 + path.size()));
    return out;
  }
  CXFA_Node* FormNode(const char16_t* expression) {
    CXFA_Node* form = processor->GetFormRoot();
    return measurer.ResolveNode(form, expression);
  }

  CXFA_LayoutMeasurer measurer;
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  std::unique_ptr<xfa_io_test::Loaded> loaded;
  struct ProcessorDeleter {
    void operator()(CXFA_LayoutProcessor* p) const { p->Release(); }
  };
  std::unique_ptr<CXFA_LayoutProcessor, ProcessorDeleter> processor;
};

TEST_F(LayoutRunnerTest, PositionedContentAnchorsAndMargins) {
  const std::string table = Layout(
      "", PageSet(700),
      "<subform name=\"s\" x=\"100pt\" y=\"100pt\" w=\"50pt\" h=\"20pt\" "
      "anchorType=\"bottomRight\"/>"
      "<subform name=\"m\" x=\"10pt\" y=\"200pt\" w=\"100pt\">"
      "<margin leftInset=\"5pt\" topInset=\"7pt\" bottomInset=\"3pt\"/>" +
          Field("f", 40, 12, " x=\"2pt\" y=\"4pt\"") +
          Field("g", 30, 10, " x=\"50pt\" y=\"20pt\" anchorType=\"middleCenter\"") + "</subform>");
  EXPECT_EQ(
      Lines(table, "form1[0].s[0]"),
      std::vector<std::string>{"piece 1/1: 50.00 80.00 50.00 20.00 visible 1 relevance 0x30"});
  // m grows to its lowest child plus the bottom inset; content sits inside
  // the margins.
  EXPECT_EQ(
      Lines(table, "form1[0].m[0]"),
      std::vector<std::string>{"piece 1/1: 10.00 200.00 100.00 35.00 visible 1 relevance 0x30"});
  EXPECT_EQ(
      Lines(table, "form1[0].m[0].f[0]"),
      std::vector<std::string>{"piece 1/1: 17.00 211.00 40.00 12.00 visible 1 relevance 0x30"});
  EXPECT_EQ(
      Lines(table, "form1[0].m[0].g[0]"),
      std::vector<std::string>{"piece 1/1: 50.00 222.00 30.00 10.00 visible 1 relevance 0x30"});
  EXPECT_NE(table.find("pages 1\npage 0: 612.00 792.00\nblock 0: 0.00 0.00 612.00 792.00 P\n"
                       "item form1[0].#pageSet[0].P[0] piece 1/1: 0.00 0.00 612.00 792.00"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("block 1: 50.00 40.00 500.00 700.00 ca\n"), std::string::npos);
}

TEST_F(LayoutRunnerTest, LineFlowsWrapAtTheirWidth) {
  const std::string three = Field("a", 80, 10) + Field("b", 80, 12) + Field("c", 80, 10);
  struct Case {
    const char* layout;
    const char* width;
    std::vector<std::string> x_y;  // of a, b, c
  } cases[] = {
      {"lr-tb", " w=\"200pt\"", {"0.00 0.00", "80.00 0.00", "0.00 12.00"}},
      // Without a fixed width a line flow never wraps.
      {"lr-tb", "", {"0.00 0.00", "80.00 0.00", "160.00 0.00"}},
      {"tb", " w=\"200pt\"", {"0.00 0.00", "0.00 10.00", "0.00 22.00"}},
  };
  for (const Case& c : cases) {
    const std::string table = Layout("layout=\"tb\"", PageSet(700),
                                     std::string("<subform name=\"s\" layout=\"") + c.layout +
                                         "\"" + c.width + ">" + three + "</subform>");
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      const auto lines = Lines(table, std::string("form1[0].s[0].") + names[i] + "[0]");
      ASSERT_EQ(lines.size(), 1u) << c.layout << table;
      EXPECT_EQ(lines[0].substr(11, c.x_y[i].size()), c.x_y[i]) << c.layout << " " << names[i];
    }
  }
  // The wrapped flow is as high as its two lines.
  const std::string table =
      Layout("layout=\"tb\"", PageSet(700),
             "<subform name=\"s\" layout=\"lr-tb\" w=\"200pt\">" + three + "</subform>");
  EXPECT_EQ(Lines(table, "form1[0].s[0]")[0].substr(0, 38),
            "piece 1/1: 0.00 0.00 200.00 22.00 visi");
}

TEST_F(LayoutRunnerTest, TallFlowSplitsIntoChainedPieces) {
  std::string fields;
  for (int i = 0; i < 15; ++i) fields += Field("f", 100, 10);
  const std::string table = Layout("layout=\"tb\"", PageSet(100),
                                   "<subform name=\"body\" layout=\"tb\">"
                                   "<margin topInset=\"4pt\"/>" +
                                       fields + "</subform>");
  EXPECT_NE(table.find("pages 2\n"), std::string::npos) << table;
  EXPECT_EQ(
      Lines(table, "form1[0].body[0]"),
      (std::vector<std::string>{"piece 1/2: 0.00 0.00 100.00 93.99 visible 1 relevance 0x30",
                                "piece 2/2: 0.00 0.00 100.00 63.99 visible 1 relevance 0x30"}));
  // Nine fields fit under the top inset; the tenth starts the next area
  // below the inset again.
  EXPECT_EQ(Lines(table, "form1[0].body[0].f[8]")[0].substr(0, 24), "piece 1/1: 0.00 83.99 10");
  EXPECT_EQ(Lines(table, "form1[0].body[0].f[9]")[0].substr(0, 23), "piece 1/1: 0.00 4.00 10");
  EXPECT_EQ(Lines(table, "form1[0]").size(), 2u);
}

TEST_F(LayoutRunnerTest, HiddenAndIrrelevantContent) {
  const std::string table = Layout(
      "layout=\"tb\"", PageSet(700),
      Field("shown", 50, 10) + Field("invisible", 50, 10, " presence=\"invisible\"") +
          Field("hidden", 50, 10, " presence=\"hidden\"") +
          "<subform name=\"gone\" presence=\"hidden\" layout=\"tb\">" + Field("inner", 40, 9) +
          "</subform>" + Field("printed", 50, 10, " relevant=\"+print\"") +
          "<subform name=\"screen\" relevant=\"-print\" layout=\"tb\">" + Field("both", 10, 10) +
          "</subform>");
  EXPECT_EQ(Lines(table, "form1[0].shown[0]")[0],
            "piece 1/1: 0.00 0.00 50.00 10.00 visible 1 relevance 0x30");
  // Invisible content takes its room, hidden content does not.
  EXPECT_EQ(Lines(table, "form1[0].invisible[0]")[0],
            "piece 1/1: 0.00 10.00 50.00 10.00 visible 0 relevance 0x30");
  EXPECT_EQ(Lines(table, "form1[0].hidden[0]")[0],
            "piece 1/1: 0.00 0.00 50.00 10.00 visible 0 relevance 0x30");
  EXPECT_EQ(Lines(table, "form1[0].gone[0]")[0],
            "piece 1/1: 0.00 0.00 0.00 0.00 visible 0 relevance 0x30");
  EXPECT_EQ(Lines(table, "form1[0].gone[0].inner[0]")[0],
            "piece 1/1: 0.00 0.00 0.00 0.00 visible 0 relevance 0x30");
  EXPECT_EQ(Lines(table, "form1[0].printed[0]")[0],
            "piece 1/1: 0.00 20.00 50.00 10.00 visible 1 relevance 0x20");
  EXPECT_EQ(Lines(table, "form1[0].screen[0].both[0]")[0],
            "piece 1/1: 0.00 30.00 10.00 10.00 visible 1 relevance 0x10");
}

TEST_F(LayoutRunnerTest, BreakElements) {
  struct Case {
    const char* name;
    std::string content;
    int pages;
    const char* second_on;  // the page subform "b" starts on
  } cases[] = {
      {"breakBefore on the first subform is ignored",
       "<subform name=\"a\"><breakBefore targetType=\"pageArea\"/></subform>"
       "<subform name=\"b\"><breakBefore targetType=\"pageArea\"/></subform>",
       2, "1"},
      {"break then breakBefore break twice",
       "<subform name=\"a\"/><subform name=\"b\"><break before=\"contentArea\"/>"
       "<breakBefore targetType=\"pageArea\"/></subform>",
       3, "2"},
      {"breakAfter starts the next subform on a new page",
       "<subform name=\"a\"/><subform name=\"x\"><breakAfter targetType=\"contentArea\"/></subform>"
       "<subform name=\"b\"/>",
       2, "1"},
      {"auto breaks nothing",
       "<subform name=\"a\"/><subform name=\"b\"><breakBefore targetType=\"auto\"/></subform>", 1,
       "0"},
  };
  for (const Case& c : cases) {
    const std::string table = Layout("layout=\"tb\"", PageSet(700), c.content);
    EXPECT_NE(table.find("pages " + std::to_string(c.pages) + "\n"), std::string::npos)
        << c.name << "\n"
        << table;
    // b's item lies in the block of the expected page.
    const size_t page = table.find(std::string("page ") + c.second_on + ":");
    const size_t item = table.find("item form1[0].b[0] ");
    const size_t next_page = table.find("\npage ", page + 1);
    EXPECT_TRUE(page != std::string::npos && item > page && item < next_page) << c.name << table;
  }
}

TEST_F(LayoutRunnerTest, KeptSubformMovesWholeWithItsFields) {
  const std::string table =
      Layout("layout=\"tb\"", PageSet(100),
             Field("filler", 100, 80) +
                 "<subform name=\"kept\" layout=\"tb\"><keep intact=\"contentArea\"/>" +
                 Field("one", 60, 15) + Field("two", 60, 15) + "</subform>");
  EXPECT_NE(table.find("pages 2\n"), std::string::npos) << table;
  EXPECT_EQ(Lines(table, "form1[0].kept[0]"),
            std::vector<std::string>{"piece 1/1: 0.00 0.00 60.00 30.00 visible 1 relevance 0x30"});
  EXPECT_EQ(Lines(table, "form1[0].kept[0].one[0]"),
            std::vector<std::string>{"piece 1/1: 0.00 0.00 60.00 15.00 visible 1 relevance 0x30"});
  EXPECT_EQ(Lines(table, "form1[0].kept[0].two[0]"),
            std::vector<std::string>{"piece 1/1: 0.00 15.00 60.00 15.00 visible 1 relevance 0x30"});
  // The page-2 lines come after "page 1:".
  EXPECT_GT(table.find("item form1[0].kept[0] "), table.find("page 1:"));
}

TEST_F(LayoutRunnerTest, FieldsSplitByLinesOrMoveWhole) {
  const std::string text = "<ui><textEdit/></ui><para lineHeight=\"10pt\"/>";
  const std::string table = Layout(
      "layout=\"tb\"", PageSet(100),
      Field("top", 100, 75) + "<field name=\"text\" w=\"100pt\" h=\"60pt\">" + text + "</field>" +
          Field("solid", 100, 40) + "<field name=\"kept\" w=\"100pt\" h=\"50pt\">" + text +
          "<keep intact=\"contentArea\"/></field>");
  // 25 points left hold two lines of the text field; the rest continues.
  EXPECT_EQ(
      Lines(table, "form1[0].text[0]"),
      (std::vector<std::string>{"piece 1/2: 0.00 75.00 100.00 20.00 visible 1 relevance 0x30",
                                "piece 2/2: 0.00 0.00 100.00 40.00 visible 1 relevance 0x30"}));
  EXPECT_EQ(
      Lines(table, "form1[0].solid[0]"),
      std::vector<std::string>{"piece 1/1: 0.00 40.00 100.00 40.00 visible 1 relevance 0x30"});
  // A field that must stay intact moves whole to a third area.
  EXPECT_EQ(Lines(table, "form1[0].kept[0]"),
            std::vector<std::string>{"piece 1/1: 0.00 0.00 100.00 50.00 visible 1 relevance 0x30"});
  EXPECT_NE(table.find("pages 3\n"), std::string::npos) << table;
}

TEST_F(LayoutRunnerTest, TextTallerThanEveryAreaEndsAfterOneMove) {
  struct Case {
    const char* name;
    const char* format;
  } cases[] = {
      {"a line of 1,000 points", "<para lineHeight=\"1000pt\"/>"},
      {"a font of size 0", "<font size=\"0pt\"/>"},
  };
  for (const Case& c : cases) {
    const std::string table =
        Layout("layout=\"tb\"", PageSet(700),
               Field("before", 100, 10) +
                   "<field name=\"text\" w=\"100pt\" h=\"2000pt\"><ui><textEdit/></ui>" + c.format +
                   "</field>");
    EXPECT_NE(table.find("pages 2\n"), std::string::npos) << c.name << "\n" << table;
    const auto lines = Lines(table, "form1[0].text[0]");
    ASSERT_EQ(lines.size(), 1u) << c.name << table;
    EXPECT_EQ(lines[0].substr(0, 37), "piece 1/1: 0.00 0.00 100.00 2000.00 v") << c.name;
  }
}

TEST_F(LayoutRunnerTest, PausedLayoutGivesTheSameTable) {
  std::string fields;
  for (int i = 0; i < 12; ++i)
    fields += "<subform name=\"r\" layout=\"tb\">" + Field("f", 100, 30) + "</subform>";
  const std::string whole = Layout("layout=\"tb\"", PageSet(100), fields);
  Open("layout=\"tb\"", PageSet(100), fields);
  AlwaysPause pause;
  int rounds = 0;
  while (processor->DoLayout(&pause) == 50) ASSERT_LT(++rounds, 1000);
  EXPECT_GT(rounds, 5);
  EXPECT_EQ(XFA_DescribeLayout(processor.get(), measurer), whole);
}

TEST_F(LayoutRunnerTest, RelayoutAfterRemovalWithinOnePageKeepsThePage) {
  Layout("layout=\"tb\"", PageSet(700),
         "<subform name=\"a\" layout=\"tb\">" + Field("f", 10, 60) + "</subform>" +
             "<subform name=\"b\" layout=\"tb\">" + Field("g", 10, 60) + "</subform>");
  ASSERT_EQ(processor->CountPages(), 1);
  CXFA_Node* b = FormNode(u"b");
  ASSERT_TRUE(b);
  measurer.events.clear();
  b->GetParent()->RemoveChild(b, true);
  processor->GetFormRoot()->SetFlag(XFA_NODEFLAG_NeedsLayout, true, false);
  EXPECT_EQ(processor->DoLayout(nullptr), 100);
  EXPECT_EQ(processor->CountPages(), 1);
  const auto& events = measurer.events;
  EXPECT_NE(std::find(events.begin(), events.end(), "item b 1"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "item g 1"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "page removed"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "page added"), events.end());
}

TEST_F(LayoutRunnerTest, RelayoutAfterRemovalReportsItemsBeforeThePage) {
  Layout("layout=\"tb\"", PageSet(100),
         "<subform name=\"a\" layout=\"tb\">" + Field("f", 10, 60) + "</subform>" +
             "<subform name=\"b\" layout=\"tb\">" + Field("g", 10, 60) + "</subform>");
  ASSERT_EQ(processor->CountPages(), 2);
  CXFA_Node* b = FormNode(u"b");
  ASSERT_TRUE(b);
  measurer.events.clear();
  b->GetParent()->RemoveChild(b, true);
  processor->GetFormRoot()->SetFlag(XFA_NODEFLAG_NeedsLayout, true, false);
  EXPECT_EQ(processor->DoLayout(nullptr), 100);
  EXPECT_EQ(processor->CountPages(), 1);
  const auto& events = measurer.events;
  const auto page_removed = std::find(events.begin(), events.end(), "page removed");
  ASSERT_NE(page_removed, events.end());
  EXPECT_NE(std::find(events.begin(), page_removed, "item b 1"), page_removed);
  EXPECT_NE(std::find(events.begin(), page_removed, "item g 1"), page_removed);
  // Nothing was added again: a's items of the last pass were reused.
  EXPECT_EQ(std::find(events.begin(), events.end(), "item a 0"), events.end());
}

TEST_F(LayoutRunnerTest, PassesEndWithoutUsablePageAreasOrAtThePageCap) {
  // A page set without a content area has nothing to fill.
  Layout("layout=\"tb\"",
         "<pageSet><pageArea name=\"P\"><medium short=\"612pt\" long=\"792pt\"/></pageArea>"
         "</pageSet>",
         Field("f", 10, 10));
  EXPECT_EQ(processor->CountPages(), 0);
  // Every subform asks for a new page: the pass stops at the cap.
  std::string many;
  for (int i = 0; i < 10005; ++i)
    many += "<subform><breakBefore targetType=\"contentArea\"/></subform>";
  measurer.record_events = false;
  Open("layout=\"tb\"", PageSet(100), many);
  EXPECT_EQ(processor->DoLayout(nullptr), 100);
  EXPECT_EQ(processor->CountPages(), 10000);
  EXPECT_TRUE(processor->PageCapReached());
}

std::string Row(const std::string& cells, const std::string& extra = "") {
  return "<subform layout=\"row\" name=\"r\"" + extra + ">" + cells + "</subform>";
}

// "X Y W H" of a path's pieces, in order.
std::vector<std::string> Boxes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const size_t colon = line.find(": ");
    const size_t visible = line.find(" visible");
    out.push_back(line.substr(colon + 2, visible - colon - 2));
  }
  return out;
}

TEST_F(LayoutRunnerTest, TableColumnsSpansAndNestedTables) {
  using V = std::vector<std::string>;
  // Three columns: the fourth width is ignored; the short second row keeps
  // the first two columns.
  std::string table =
      Layout("layout=\"tb\"", PageSet(700),
             "<subform name=\"t\" layout=\"table\" columnWidths=\"100pt 50pt 70pt 99pt\">" +
                 Row(Field("a", 20, 10) + Field("b", 20, 10) + Field("c", 20, 10)) +
                 Row(Field("a", 20, 12) + Field("b", 20, 10)) + "</subform>");
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0]")), V{"0.00 0.00 219.99 22.00"});
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[0].c[0]")), V{"150.00 0.00 70.00 10.00"});
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[1].b[0]")), V{"100.00 10.00 50.00 12.00"});
  // Fewer widths than columns: the rest comes from the cells.
  table = Layout("layout=\"tb\"", PageSet(700),
                 "<subform name=\"t\" layout=\"table\" columnWidths=\"100pt\">" +
                     Row(Field("a", 20, 10) + Field("b", 40, 10)) + "</subform>");
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[0].b[0]")), V{"100.00 0.00 40.00 10.00"});
  // A table directly in a table gets a row of its own spanning the columns.
  table = Layout("layout=\"tb\"", PageSet(700),
                 "<subform name=\"t\" layout=\"table\" columnWidths=\"100pt 50pt\">" +
                     Row(Field("a", 20, 10) + Field("b", 20, 10)) +
                     "<subform name=\"inner\" layout=\"table\">" + Row(Field("x", 30, 10)) +
                     "</subform></subform>");
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].inner[0]")), V{"0.00 10.00 150.00 10.00"});
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].inner[0].inner[0].r[0].x[0]")),
            V{"0.00 10.00 30.00 10.00"});
  KL_UINT32 layout = 0;
  CXFA_Node* wrapper = FormNode(u"t.inner");
  ASSERT_TRUE(wrapper);
  wrapper->GetEnumAttribute(XFA_GetFlowIds().attr_layout, layout, true, true);
  EXPECT_EQ(layout, XFA_GetFlowIds().row);
}

TEST_F(LayoutRunnerTest, TableCellsHiddenAlignedAndSplitOverAreas) {
  using V = std::vector<std::string>;
  std::string table = Layout(
      "layout=\"tb\"", PageSet(700),
      "<subform name=\"t\" layout=\"table\">" +
          Row(Field("h", 20, 10, " presence=\"hidden\"") + Field("a", 20, 10) +
              "<subform name=\"s\" w=\"100pt\" h=\"30pt\" layout=\"tb\"><para hAlign=\"right\"/>" +
              Field("in", 30, 10) + "</subform>") +
          "</subform>");
  // The hidden first cell gets its item first, not visible.
  const auto hidden = Lines(table, "form1[0].t[0].r[0].h[0]");
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_NE(hidden[0].find("visible 0"), std::string::npos);
  EXPECT_LT(table.find("t[0].r[0].h[0]"), table.find("t[0].r[0].a[0]"));
  // Cells take the row's height; a right-aligned cell moves its content by
  // the free width (100 - 30).
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[0].a[0]")), V{"0.00 0.00 20.00 30.00"});
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[0].s[0].in[0]")), V{"90.00 0.00 30.00 10.00"});

  std::string rows;
  for (int i = 0; i < 8; ++i) rows += Row(Field("a", 20, 20) + Field("b", 20, 20));
  table =
      Layout("layout=\"tb\"", PageSet(100),
             Field("top", 10, 30) + "<subform name=\"t\" layout=\"table\">" + rows + "</subform>");
  EXPECT_NE(table.find("pages 2\n"), std::string::npos) << table;
  // Three rows fit under the field; the table continues, chained, on the
  // next content area.
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0]")),
            (V{"0.00 30.00 40.00 70.00", "0.00 0.00 40.00 100.00"}));
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[2]")), V{"0.00 70.00 40.00 20.00"});
  EXPECT_EQ(Boxes(Lines(table, "form1[0].t[0].r[3]")), V{"0.00 0.00 40.00 20.00"});
  EXPECT_GT(table.find("t[0].r[3]"), table.find("page 1:"));
}

// A page area's own content does not flow on to another content area: a
// table there taller than the content area is placed whole on each page,
// where moving on would have laid the next page's area out again, and that
// one's table moved on in turn, until the stack ran out.
TEST_F(LayoutRunnerTest, TableOfAPageAreaIsPlacedWholeOnItsPage) {
  std::string rows;
  for (int i = 0; i < 8; ++i) rows += Row(Field("a", 20, 20) + Field("b", 20, 20));
  const std::string page_set =
      "<pageSet><pageArea name=\"P\"><medium short=\"612pt\" long=\"150pt\"/>"
      "<contentArea name=\"ca\" x=\"36pt\" y=\"36pt\" w=\"540pt\" h=\"100pt\"/>"
      "<subform name=\"t\" layout=\"table\">" +
      rows + "</subform></pageArea></pageSet>";
  const std::string table = Layout("layout=\"tb\"", page_set, Field("f", 20, 20));
  EXPECT_NE(table.find("pages 1\n"), std::string::npos) << table;
  const auto pieces = Lines(table, "form1[0].#pageSet[0].P[0].t[0]");
  ASSERT_EQ(pieces.size(), 1u) << table;
  EXPECT_EQ(Boxes(pieces), std::vector<std::string>{"0.00 0.00 40.00 159.99"});
}

TEST_F(LayoutRunnerTest, ContainerInfoDump) {
  Layout("layout=\"tb\"", PageSet(700),
         "<subform name=\"s\" layout=\"tb\">" + Field("f", 10, 10) + "</subform>");
  CXFA_LayoutContainerInfo root(FormNode(u"s"));
  root.width = 50;
  auto* child = new CXFA_LayoutContainerInfo(FormNode(u"f"));
  child->x = 1.25f;
  child->height = 10;
  root.AddChild(child);
  testing::internal::CaptureStderr();
  XFA_DumpContainerInfo(&root, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "-<subform name=\"s\" rect=(0.0, 0.0, 50.0, 0.0)>\n"
            " |-<field name=\"f\" rect=(1.2, 0.0, 0.0, 10.0)>\n");
}

}  // namespace
