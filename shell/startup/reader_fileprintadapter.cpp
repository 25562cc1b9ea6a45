// The command-line switches' print job over a print job of the printing
// library.
#include <new>

#include "app/objects/ui/creader_printsource.h"
#include "print/job/creader_printjob.h"
#include "shell/startup/reader_printadapters.h"

namespace fileprintadapter {

// The switches' jobs have no view: a source that answers nothing stands
// in until Print forgets it.
CReader_PrintSource g_placeholder;

class FilePrintJob final : public IReader_FilePrintJob {
 public:
  explicit FilePrintJob(CReader_PrintJob* job) : job_(job) {}
  void SetPrinterName(const CKL_WideString& name) override { job_->SetPrinterName(name); }
  void SetPrintRange(int kind) override { job_->SetPrintRange(kind, 0, 0); }
  void SetOptions(const Reader_FilePrintOptions& o) override {
    job_->SetZoomMode(o.zoom_mode, static_cast<float>(o.layout_scale));
    job_->SetAutoCenter(o.auto_center);
    job_->SetAutoRotate(o.auto_rotate);
    job_->SetGray(o.gray);
    job_->SetCollate(o.collate);
    job_->SetPageOrder(o.page_order);
    job_->SetPrintWhat(o.print_what);
  }
  // The job answers 1 once the pages are spooled, 0 or -1 when they are
  // not (no printer, no right to print, a spooler failure).
  bool Print() override { return job_->Print() > 0; }
  void Release() override {
    job_->Release();
    delete this;
  }

 private:
  CReader_PrintJob* job_;
};

}  // namespace fileprintadapter

IReader_FilePrintJob* Reader_MakeFilePrintJob(const CKL_WideString& path, int silent,
                                              const CKL_WideString& password) {
  CReader_PrintJob* job = Print_CreateJobForFile(path, silent, password);
  if (!job) return nullptr;
  job->SetPrintSource(&fileprintadapter::g_placeholder, 1);
  auto* adapter = new (std::nothrow) fileprintadapter::FilePrintJob(job);
  if (!adapter) job->Release();
  return adapter;
}

void Reader_InstallPrinting() {
  Print_InstallFactories();
  Reader_SetFilePrintJobFactory(Reader_MakeFilePrintJob);
  Reader_SetTabPrintJobFactory(Reader_MakeTabPrintJob);
}
