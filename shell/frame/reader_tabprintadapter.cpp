// Print All Tabs' job over a print job of the tab view's print source.
#include <new>

#include "print/job/creader_printjob.h"
#include "shell/document/cpdfview.h"
#include "shell/startup/reader_printadapters.h"

namespace tabprintadapter {

class TabPrintJob final : public IReader_TabPrintJob {
 public:
  explicit TabPrintJob(CReader_PrintJob* job) : job_(job) {}
  void SetPrintRange(int kind) override { job_->SetPrintRange(kind, 0, 0); }
  void SetOptions(const Reader_TabPrintOptions& o) override {
    job_->SetZoomMode(o.zoom_mode, o.layout_scale);
    job_->SetAutoCenter(o.auto_center);
    job_->SetGray(o.gray);
    job_->SetCollate(o.collate);
    job_->SetPageOrder(o.page_order);
    job_->SetPrintWhat(o.print_what);
    if (o.pages_across > 0 && o.pages_down > 0)
      job_->SetPagesPerSheet(o.pages_across, o.pages_down);
  }
  void Print() override { job_->Print(); }
  void Release() override {
    job_->Release();
    delete this;
  }

 private:
  CReader_PrintJob* job_;
};

}  // namespace tabprintadapter

IReader_TabPrintJob* Reader_MakeTabPrintJob(CPDFView* view, int mode,
                                            const CKL_WideString& printer) {
  if (!view) return nullptr;
  CReader_PrintJob* job =
      Reader_NewPrintJob(view->GetPrintSource(), mode == 1 ? 1 : 0, CKL_WideString());
  if (!job) return nullptr;
  if (!printer.IsEmpty()) job->SetPrinterName(printer);
  auto* adapter = new (std::nothrow) tabprintadapter::TabPrintJob(job);
  if (!adapter) job->Release();
  return adapter;
}
