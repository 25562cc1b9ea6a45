// Printing a dynamic XFA form over a recording stand-in of its document
// view: the page count and sizes come from the form's layout, every widget
// hears "prePrint" when a run is set up and "postPrint" when it ends, and a
// page is drawn as its widgets with the print flag and the rotation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "platform/gdi/gdi_dc.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"
#include "print/tests/print_test_util.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace print_xfa_test {
namespace {

using Log = std::vector<std::string>;

class ListIterator : public CXFA_WidgetIterator {
 public:
  explicit ListIterator(std::vector<CXFA_Widget*> widgets) : widgets_(std::move(widgets)) {}
  void Release() override { delete this; }
  void Reset() override { next_ = 0; }
  CXFA_Widget* MoveToNext() override {
    return next_ < widgets_.size() ? widgets_[next_++] : nullptr;
  }

 private:
  std::vector<CXFA_Widget*> widgets_;
  size_t next_ = 0;
};

class RecordingHandler : public CXFA_WidgetHandler {
 public:
  explicit RecordingHandler(Log* log) : log_(log) {}
  int32_t ProcessEvent(CXFA_Widget*, CXFA_EventParam* param) override {
    log_->push_back("event " + std::to_string(param ? param->type : -1));
    return 1;
  }
  void RenderWidget(CXFA_Widget*, CKL_Graphics* graphics, const CKL_Matrix*, uint32_t flags,
                    int32_t rotate) override {
    log_->push_back("draw " + std::to_string(flags) + " " + std::to_string(rotate) +
                    (graphics ? "" : " no graphics"));
  }

 private:
  Log* log_;
};

class FakePage : public CXFA_PageView {
 public:
  FakePage(Log* log, float width, float height, std::vector<CXFA_Widget*> widgets)
      : log_(log), width_(width), height_(height), widgets_(std::move(widgets)) {}
  void GetPageSize(float& width, float& height) override {
    width = width_;
    height = height_;
  }
  void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT&, int32_t rotation) override {
    matrix = CKL_Matrix();
    log_->push_back("matrix " + std::to_string(rotation));
  }
  CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) override {
    log_->push_back("widgets " + std::to_string(kind) + " " + std::to_string(filter));
    return new ListIterator(widgets_);
  }

 private:
  Log* log_;
  float width_, height_;
  std::vector<CXFA_Widget*> widgets_;
};

class FakeView : public CXFA_DocView {
 public:
  explicit FakeView(Log* log)
      : handler_(log), first_(log, 300, 400, {&a_, &b_}), second_(log, 500, 200, {&c_}) {}
  int32_t CountPages() override { return 2; }
  CXFA_PageView* GetPageView(int32_t index) override {
    return index == 0 ? &first_ : index == 1 ? &second_ : nullptr;
  }
  CXFA_WidgetHandler* GetWidgetHandler() override { return &handler_; }
  CXFA_WidgetIterator* CreateWidgetIterator() override { return new ListIterator({&a_, &b_, &c_}); }

 private:
  CXFA_Widget a_, b_, c_;
  RecordingHandler handler_;
  FakePage first_, second_;
};

class XFASource : public print_test::FakePrintSource {
 public:
  XFASource(CPDF_Document* document, FakeView* view) : FakePrintSource(document), view_(view) {}
  int32_t IsDynamicXFA() override { return 1; }
  void* GetXFAPage(int32_t index) override { return view_->GetPageView(index); }
  void* GetXFADocView() override { return view_; }

 private:
  FakeView* view_;
};

struct XFAPrintSetup {
  XFAPrintSetup() : pdf(CPDF_Document::ConstructNew()), view(&log), source(pdf.get(), &view) {
    pdf->InitEmpty();
    pdf->InsertNewPage(0);
    document.SetPrintSource(&source);
  }
  Log log;
  std::unique_ptr<CPDF_Document> pdf;
  FakeView view;
  XFASource source;
  CReader_PrintDocument document{nullptr};
  CReader_PrintOptions options;
};

TEST(PrintXFA, ADynamicFormPrintsItsLayoutsPagesAtTheirSizes) {
  XFAPrintSetup s;
  ASSERT_TRUE(s.document.BindDocument(s.pdf.get()));
  EXPECT_EQ(s.document.PageCount(), 2) << "one placeholder page, two laid out";
  EXPECT_DOUBLE_EQ(s.document.GetPageWidth(0), 300);
  EXPECT_DOUBLE_EQ(s.document.GetPageHeight(0), 400);
  EXPECT_DOUBLE_EQ(s.document.GetPageWidth(1), 500);
  EXPECT_DOUBLE_EQ(s.document.GetPageHeight(1), 200);
  EXPECT_EQ(s.document.GetPageRotation(1), 0);
}

TEST(PrintXFA, EveryWidgetHearsPrePrintAtSetupAndPostPrintAtTheEnd) {
  XFAPrintSetup s;
  ASSERT_TRUE(s.document.BindDocument(s.pdf.get()));
  {
    CReader_PrintRunner runner;
    runner.Setup(&s.options, &s.document, nullptr, &s.source);
    EXPECT_EQ(s.log, (Log{"event 21", "event 21", "event 21"}));
    s.log.clear();
  }
  EXPECT_EQ(s.log, (Log{"event 15", "event 15", "event 15"}));
}

TEST(PrintXFA, APageIsDrawnAsItsWidgetsWithThePrintFlagAndTheRotation) {
  XFAPrintSetup s;
  ASSERT_TRUE(s.document.BindDocument(s.pdf.get()));
  CReader_PrintRunner runner;
  runner.Setup(&s.options, &s.document, nullptr, &s.source);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  s.log.clear();
  EXPECT_EQ(runner.DrawPage(dc, 10, 20, 310, 420, 0, 1), 1);
  EXPECT_EQ(s.log, (Log{"matrix 1", "widgets 2 3857", "draw 32 90", "draw 32 90"}));
  s.log.clear();
  EXPECT_EQ(runner.DrawPage(dc, 0, 0, 500, 200, 1, 0), 1);
  EXPECT_EQ(s.log, (Log{"matrix 0", "widgets 2 3857", "draw 32 0"}));
  DeleteDC(dc);
}

}  // namespace
}  // namespace print_xfa_test
