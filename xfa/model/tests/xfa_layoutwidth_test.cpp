#include "xfa/model/layout/xfa_layoutwidth.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/xfa_layout_names.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace {

TEST(LayoutWidthTest, ByLayoutOfTheContainer) {
  const std::string fields =
      "<field w=\"80pt\"/><draw minW=\"50pt\"/><field x=\"100pt\" w=\"30pt\"/>";
  struct Case {
    const char* name;
    std::string subform;
    float width;
  } cases[] = {
      {"own w wins", "<subform w=\"12pt\" layout=\"tb\">" + fields + "</subform>", 12},
      {"tb: widest", "<subform layout=\"tb\">" + fields + "</subform>", 80},
      {"table: widest", "<subform layout=\"table\">" + fields + "</subform>", 80},
      {"position: x + width", "<subform>" + fields + "</subform>", 130},
      {"row: sum", "<subform layout=\"row\">" + fields + "</subform>", 160},
      {"lr-tb without maxW: a line each", "<subform layout=\"lr-tb\">" + fields + "</subform>", 80},
      {"lr-tb with maxW 135: 80+50, then 30",
       "<subform layout=\"lr-tb\" maxW=\"135pt\">" + fields + "</subform>", 130},
      {"rl-tb with maxW 200: one line",
       "<subform layout=\"rl-tb\" maxW=\"200pt\">" + fields + "</subform>", 160},
      {"nested",
       "<subform layout=\"row\"><subform layout=\"tb\">" + fields +
           "</subform><field w=\"5pt\"/></subform>",
       85},
      {"empty", "<subform layout=\"tb\"/>", 0},
  };
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  CXFA_LayoutMeasurer measurer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = xfa_io_test::Load(factory.get(),
                                    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template>"
                                    "<subform name=\"root\">" +
                                        c.subform + "</subform></template></xdp:xdp>");
    ASSERT_EQ(loaded->progress, 100);
    ASSERT_TRUE(CXFA_FormBuilder(loaded->document()).BuildForm(true));
    std::unique_ptr<CXFA_LayoutProcessor> processor(XFA_CreateLayoutProcessor(loaded->document()));
    ASSERT_TRUE(processor);
    const KL_UINT32 subform = XFA_GetLayoutIds().subform;
    CXFA_Node* node = processor->GetFormRoot()
                          ->GetChildByElement(0, subform, false)
                          ->GetChildByElement(0, subform, false);
    ASSERT_TRUE(node);
    EXPECT_NEAR(XFA_MeasuredLayoutWidth(processor.get(), &measurer, node), c.width, 0.01);
  }
  EXPECT_EQ(XFA_MeasuredLayoutWidth(nullptr, nullptr, nullptr), 0);
}

}  // namespace
