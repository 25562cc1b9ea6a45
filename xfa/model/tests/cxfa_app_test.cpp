// The XFA application: what it publishes and gives the widget library, the
// caret hook, the form documents it makes from PDFs' XFA entries, and the
// services made on first request.
#include "xfa/model/document/cxfa_appimpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_widget.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"

namespace cxfa_app_test {

using xfa_formdoc_test::ConsoleAppHost;
using xfa_formdoc_test::RecordingDocHost;
using xfa_formdoc_test::TestPDF;

class NoTimers final : public IYWL_TimerMgr {
 public:
  KL_INT32 Start(IYWL_Timer*, KL_UINT32, void**) override { return 0; }
  KL_INT32 Stop(void*) override { return 0; }
};

// A page widget of a form document, turned a quarter about its origin.
class QuarterTurnWidget final : public CXFA_Widget {
 public:
  explicit QuarterTurnWidget(CXFA_FormDocument* document) : document_(document) {}
  CXFA_PageView* GetPageView() override { return nullptr; }
  int32_t GetRotate() override { return 90; }
  CXFA_FormDocument* GetDocument() override { return document_; }
  void GetRotateMatrix(CKL_Matrix& matrix) override { matrix = CKL_Matrix(0, -1, 1, 0, 0, 100); }
  void InvalidateWidget(const CKL_RectF*) override { ++invalidations; }
  int invalidations = 0;

 private:
  CXFA_FormDocument* document_;
};

const char kXDP[] =
    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">"
    "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
    "<subform name=\"form1\"/></template></xdp:xdp>";

TEST(XFAAppTest, PublishesTheWidgetLibraryAndGivesItTheHostsTimers) {
  ConsoleAppHost host;
  NoTimers timers;
  EXPECT_EQ(XFA_GetYWLApp(), nullptr);
  {
    std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
    ASSERT_TRUE(app);
    auto* impl = static_cast<CXFA_AppImpl*>(app.get());
    ASSERT_NE(impl->GetYWLApp(), nullptr);
    EXPECT_EQ(XFA_GetYWLApp(), impl->GetYWLApp());
    EXPECT_EQ(app->GetHost(), &host);
    // The widget manager was made with the XFA adapter.
    ASSERT_NE(impl->GetYWLApp()->GetWidgetMgr(), nullptr);
    EXPECT_NE(impl->GetYWLApp()->GetWidgetMgr()->GetAdapter(), nullptr);
    // The timer manager is the host's, null included.
    EXPECT_EQ(impl->GetHostAdapter()->GetTimerMgr(), nullptr);
    host.timers = &timers;
    EXPECT_EQ(impl->GetHostAdapter()->GetTimerMgr(), &timers);
    EXPECT_EQ(host.timer_requests, 2);
    // The adapter is made once.
    CYWL_WidgetMgrAdapter* adapter = impl->GetHostAdapter()->GetWidgetMgrAdapter(nullptr);
    EXPECT_EQ(adapter, impl->GetYWLApp()->GetWidgetMgr()->GetAdapter());
  }
  EXPECT_EQ(XFA_GetYWLApp(), nullptr);
}

TEST(XFAAppTest, ServicesWaitForTheirFirstRequest) {
  ConsoleAppHost host;
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
  EXPECT_EQ(app->GetFontManager(), nullptr);
  // Without the scripting runtime's table there is no script provider.
  EXPECT_EQ(app->GetScriptProvider(), nullptr);
  // The theme and the edit operations are made once, on first request.
  CXFA_Theme* theme = app->GetTheme();
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(app->GetTheme(), theme);
  CXFA_WidgetEditHandler* edit = app->GetEditOperations();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(app->GetEditOperations(), edit);
  CXFA_DocHandler* handler = app->GetDocHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(app->GetDocHandler(), handler);
  std::unique_ptr<CXFA_PDFFontProvider> provider(XFA_CreatePDFFontProvider());
  EXPECT_EQ(app->SetFontProvider(provider.get()), 182);
  ASSERT_NE(app->GetFontManager(), nullptr);
  EXPECT_EQ(app->GetFontManager()->GetProvider(), provider.get());
  CKL_TextFontManager* system = app->GetSystemFontMgr();
  EXPECT_NE(system, nullptr);
  EXPECT_EQ(app->GetSystemFontMgr(), system);
  app.reset();
}

TEST(XFAAppTest, CreatesDocumentsOnlyFromStreamsOfTheXFAEntry) {
  ConsoleAppHost host;
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
  RecordingDocHost doc_host;
  struct Case {
    const char* pattern;  // n a name, s a stream; "" no XFA entry; "S" one stream
    bool made;
  } cases[] = {
      {"nsnsn", true}, {"sns", false}, {"S", true}, {"", false}, {"nn", false},
  };
  for (const Case& c : cases) {
    TestPDF pdf;
    const std::string pattern = c.pattern;
    if (pattern == "S") {
      pdf.SetXFA(kXDP);
    } else if (!pattern.empty()) {
      CPDF_Array* array = CPDF_Array::Create();
      for (char p : pattern) {
        if (p == 'n') array->AppendName("template");
        if (p == 's') array->Append(pdf.Stream(kXDP), pdf.document->GetObjectTable());
      }
      pdf.acroform->Put("XFA", array);
    }
    CXFA_FormDoc* doc = app->CreateDoc(&doc_host, pdf.document.get());
    EXPECT_EQ(doc != nullptr, c.made) << c.pattern;
    if (!doc) continue;
    auto* form = static_cast<CXFA_FormDocument*>(doc);
    EXPECT_EQ(form->GetApp(), app.get());
    EXPECT_EQ(form->GetDocHost(), &doc_host);
    EXPECT_EQ(form->GetPDFDocument(), pdf.document.get());
    EXPECT_EQ(app->GetDocHandler()->GetDocHost(doc), &doc_host);
    app->GetDocHandler()->ReleaseDoc(doc);
  }
  EXPECT_EQ(app->CreateDoc(&doc_host, nullptr), nullptr);
}

TEST(XFAAppTest, CaretGoesToTheHostOfThePageWidgetsDocument) {
  ConsoleAppHost host;
  std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
  RecordingDocHost doc_host;
  CXFA_FormDocument document(nullptr, &doc_host, nullptr, nullptr);
  QuarterTurnWidget page_widget(&document);
  auto* top = new CYWL_Widget(nullptr);
  // Without a page widget nothing reaches the host.
  const CKL_RectF rect{10, 20, 1, 12};
  XFA_ShowYWLCaret(top, true, &rect);
  EXPECT_TRUE(doc_host.carets.empty());
  top->SetPrivateData(top, &page_widget, nullptr);
  XFA_ShowYWLCaret(top, true, &rect);
  XFA_ShowYWLCaret(top, false, nullptr);
  ASSERT_EQ(doc_host.carets.size(), 2u);
  EXPECT_EQ(doc_host.carets[0].widget, &page_widget);
  EXPECT_EQ(doc_host.carets[0].visible, 1);
  // (x, y) -> (y, 100 - x): the caret box turned with the widget.
  EXPECT_FLOAT_EQ(doc_host.carets[0].rect.left, 20);
  EXPECT_FLOAT_EQ(doc_host.carets[0].rect.top, 89);
  EXPECT_FLOAT_EQ(doc_host.carets[0].rect.width, 12);
  EXPECT_FLOAT_EQ(doc_host.carets[0].rect.height, 1);
  EXPECT_EQ(doc_host.carets[1].visible, 0);
  EXPECT_FALSE(doc_host.carets[1].has_rect);
  // Repaints of the widget reach the page widget.
  CYWL_WidgetMgrAdapter* adapter =
      static_cast<CXFA_AppImpl*>(app.get())->GetHostAdapter()->GetWidgetMgrAdapter(nullptr);
  EXPECT_EQ(adapter->RepaintWidget(top, rect), 0);
  EXPECT_EQ(page_widget.invalidations, 1);
  EXPECT_EQ(adapter->RepaintWidget(nullptr, rect), -1);
  // The hook goes with the application.
  app.reset();
  XFA_ShowYWLCaret(top, true, &rect);
  EXPECT_EQ(doc_host.carets.size(), 2u);
  top->SetPrivateData(top, nullptr, nullptr);
  top->Release();
}

}  // namespace cxfa_app_test
