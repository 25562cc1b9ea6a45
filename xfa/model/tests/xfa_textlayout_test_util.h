// A form document opened from a template of text draws (so that the faces
// the forms name are found), with the text layouts of its draws by name.
#ifndef XFA_MODEL_TESTS_XFA_TEXTLAYOUT_TEST_UTIL_H_
#define XFA_MODEL_TESTS_XFA_TEXTLAYOUT_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <functional>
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
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/text/cxfa_textprovider.h"

namespace xfa_textlayout_test {

// A template of text draws in a page of one content area.
inline std::string Package(const std::string& draws) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"tb\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" w=\"500pt\" "
         "h=\"700pt\"/></pageArea></pageSet>" +
         draws + "</subform></template></xdp:xdp>";
}

inline std::string Draw(const std::string& name, const std::string& text,
                        const std::string& extra = "", const std::string& size = "10pt") {
  return "<draw name=\"" + name + "\"><value><text>" + text +
         "</text></value><font typeface=\"Liberation Sans\" size=\"" + size + "\"/>" + extra +
         "</draw>";
}

inline CXFA_Node* FindNamed(CXFA_Node* node, const std::u16string& name) {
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
    if (prepare_pdf) prepare_pdf(*pdf);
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
  // Called on the PDF before the form opens, when set.
  std::function<void(xfa_formdoc_test::TestPDF&)> prepare_pdf;
  CXFA_FormDoc* doc = nullptr;
  CXFA_FormDocView* view = nullptr;
};

}  // namespace xfa_textlayout_test

#endif  // XFA_MODEL_TESTS_XFA_TEXTLAYOUT_TEST_UTIL_H_
