// A laid-out form with field widgets for the field, button and handler
// tests: recording hosts (message boxes answered as programmed, the
// highlight colour and the validation switch set by the test), the test
// script runtime logging events, fonts for captions, and drawing into a
// bitmap.
#ifndef XFA_MODEL_TESTS_XFA_FIELDWIDGET_TEST_UTIL_H_
#define XFA_MODEL_TESTS_XFA_FIELDWIDGET_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_test_runtime.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace xfa_fieldwidget_test {

// A letter page whose content area covers it from the origin, in
// positioned layout.
inline std::string Letter(const std::string& content) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"position\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" x=\"0pt\" "
         "y=\"0pt\" w=\"612pt\" h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" "
         "long=\"11in\"/></pageArea></pageSet>" +
         content + "</subform></template></xdp:xdp>";
}

inline std::string Box(const std::string& name, float x, float y, float w, float h) {
  char box[160];
  std::snprintf(box, sizeof box, " x=\"%gpt\" y=\"%gpt\" w=\"%gpt\" h=\"%gpt\"", x, y, w, h);
  return "name=\"" + name + "\"" + box;
}

// An event of the activity whose script logs "TYPE NAME".
inline std::string Logs(const std::string& activity) {
  return "<event activity=\"" + activity + "\"><script>log</script></event>";
}

inline std::string Font() { return "<font typeface=\"Liberation Sans\" size=\"10pt\"/>"; }

class AskingAppHost : public xfa_formdoc_test::ConsoleAppHost {
 public:
  struct Asked {
    std::string text;
    std::string title;
    uint32_t icon;
    uint32_t buttons;
  };
  std::vector<Asked> asked;
  int32_t answer = XFA_IDOK;

  int32_t MessageBox(const CKL_WideString& text, const CKL_WideString& title, uint32_t icon,
                     uint32_t buttons) override {
    asked.push_back(
        {xfa_test_runtime::Narrow(text), xfa_test_runtime::Narrow(title), icon, buttons});
    return answer;
  }
  void LoadString(int32_t id, CKL_WideString& text) override {
    text = xfa_test_runtime::Widen("text" + std::to_string(id));
  }
};

class HighlightDocHost : public xfa_formdoc_test::RecordingDocHost {
 public:
  uint32_t highlight = 0xFF00C000;
  int32_t validations = 1;
  int changes = 0;
  int invalidations = 0;

  uint32_t GetHighlightColor(CXFA_FormDoc*) override { return highlight; }
  int32_t IsValidationsEnabled(CXFA_FormDoc*) override { return validations; }
  void SetChangeMark(CXFA_FormDoc*) override { ++changes; }
  void InvalidateRect(int32_t, const CKL_RectF&, uint32_t) override { ++invalidations; }
};

class FieldWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = KL_InitGraphicsEngine();
    app.reset(XFA_CreateApp(&app_host));
    fonts.reset(XFA_CreatePDFFontProvider());
    ASSERT_TRUE(app && fonts);
    app->SetFontProvider(fonts.get());
    doc_handler = app->GetDocHandler();
  }
  void TearDown() override {
    runtime.reset();
    if (doc) doc_handler->ReleaseDoc(doc);
    doc = nullptr;
    app.reset();
    if (engine) KL_DestroyGraphicsEngine();
  }
  // Opens the package, lays it out and loads the first page's widgets.
  void Run(const std::string& xdp) {
    pdf = std::make_unique<xfa_formdoc_test::TestPDF>();
    pdf->SetXFA(xdp);
    doc = app->CreateDoc(&host, pdf->document.get());
    ASSERT_NE(doc, nullptr);
    runtime = std::make_unique<xfa_test_runtime::Installed>(form());
    doc_handler->StartLoad(doc);
    ASSERT_EQ(doc_handler->DoLoad(doc, nullptr), CXFA_DocHandler::kLoaded);
    doc_handler->FinishLoad(doc);
    view = static_cast<CXFA_FormDocView*>(doc_handler->CreateDocView(doc, 0));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->StartLayout(0), 0);
    ASSERT_EQ(view->DoLayout(0), 100);
    view->FinishLayout();
    for (int32_t i = 0; i < view->CountPageViews(); ++i)
      static_cast<CXFA_FormPageView*>(view->GetPageView(i))->LoadPageView();
    handler = view->GetWidgetHandler();
    ASSERT_NE(handler, nullptr);
    Log().clear();
  }
  CXFA_FormDocument* form() { return static_cast<CXFA_FormDocument*>(doc); }
  CXFA_Node* Node(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    return xfa_textlayout_test::FindNamed(processor ? processor->GetFormRoot() : nullptr, name);
  }
  // Borrowed: the widget of the named container's first piece.
  CXFA_Widget* Widget(const std::u16string& name) {
    CXFA_Node* node = Node(name);
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    return node ? CXFA_WidgetFactory::GetWidget(processor->GetLayoutItem(node)) : nullptr;
  }
  std::vector<std::string>& Log() { return xfa_test_runtime::g_state.log; }
  std::string Value(const std::u16string& name) {
    CKL_WideString text;
    CXFA_WidgetData* data = CXFA_WidgetData::FromNode(Node(name));
    if (!data || !data->GetFormattedValue(text, kXFAValueRaw)) return "<none>";
    return xfa_test_runtime::Narrow(text);
  }
  // A click through the handler at the page point.
  void Click(CXFA_Widget* widget, float x, float y) {
    handler->OnLButtonDown(widget, 0, x, y);
    handler->OnLButtonUp(widget, 0, x, y);
  }
  // Draws the widget at scale 1 into a white bitmap of the size.
  void Paint(CXFA_Widget* widget, CKL_Bitmap& bitmap, int width, int height,
             uint32_t highlight = 0) {
    ASSERT_TRUE(bitmap.Create(width, height, KL_DIB_Argb));
    bitmap.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(&device, false), CKL_Graphics::kOk);
    const CKL_Matrix identity;
    handler->RenderWidget(widget, &graphics, &identity, highlight, 0);
  }

  AskingAppHost app_host;
  HighlightDocHost host;
  bool engine = false;
  std::unique_ptr<CXFA_PDFFontProvider> fonts;
  std::unique_ptr<CXFA_App> app;
  CXFA_DocHandler* doc_handler = nullptr;
  std::unique_ptr<xfa_formdoc_test::TestPDF> pdf;
  CXFA_FormDoc* doc = nullptr;
  std::unique_ptr<xfa_test_runtime::Installed> runtime;
  CXFA_FormDocView* view = nullptr;
  CXFA_WidgetHandler* handler = nullptr;
};

// The pixel without its alpha byte's noise.
inline uint32_t Opaque(const CKL_Bitmap& bitmap, int x, int y) {
  return bitmap.GetPixel(x, y) | 0xFF000000;
}

}  // namespace xfa_fieldwidget_test

#endif  // XFA_MODEL_TESTS_XFA_FIELDWIDGET_TEST_UTIL_H_
