#include "print/job/creader_printjob.h"

#include <algorithm>
#include <new>

#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/ui/creader_printsource.h"
#include "pdf/document/cpdf_document.h"
#include "print/dialog/creader_printdialog.h"
#include "print/job/reader_printstrings.h"
#include "print/render/creader_printrunner.h"

CReader_PrintJob::CReader_PrintJob() : document_(this) {}

CReader_PrintJob::~CReader_PrintJob() {
  dialog_.reset();
  runner_.reset();
  if (document_ref_) document_ref_->Release();
  options_.pageEntries.clear();
  options_.printOCContext.reset();
  document_.Close();
}

void CReader_PrintJob::AfterBinding() {
  options_.pageCount = document_.PageCount();
  options_.previewFirstEntry = 0;
  valid_ = 1;
  source_ = nullptr;
}

int32_t CReader_PrintJob::BindSource(CReader_PrintSource* source, const CKL_WideString& path) {
  document_.SetPrintSource(source);
  if (document_ref_) document_ref_->Release();
  document_ref_ = source ? source->OpenDocumentRef() : nullptr;
  bool bound = false;
  if (path.IsEmpty()) {
    CKL_WideString name;
    if (source) source->GetDocumentPath(name);
    CPDF_Document* document = document_ref_ ? document_ref_->GetPDFDocument() : nullptr;
    bound = document_.BindDocument(document);
    document_.SetPath(name);
    options_.openedByPath = 0;
  } else {
    bound = document_.OpenFile(path);
    options_.openedByPath = 1;
  }
  printers_.SetPrintSource(source);
  AfterBinding();
  valid_ = bound ? 1 : 0;
  source_ = source;
  return valid_;
}

int32_t CReader_PrintJob::Bind(const CKL_WideString& path, CPDF_Document* document,
                               CReader_PrintSource* source) {
  if (document) {
    const bool bound = document_.BindDocument(document);
    document_.SetPath(path);
    AfterBinding();
    valid_ = bound ? 1 : 0;
    return valid_;
  }
  if (source) return BindSource(source, CKL_WideString());
  const bool opened = document_.OpenFile(path);
  options_.openedByPath = 1;
  AfterBinding();
  valid_ = opened ? 1 : 0;
  return valid_;
}

int32_t CReader_PrintJob::Print() {
  if (!printers_.HasPrinters()) {
    Print_ShowMessage(Print_LoadString(print_ids::kNoPrinter, true));
    return -1;
  }
  CPDF_Document* document = document_.GetDocument();
  // The owner password grants every right, whatever the file's permission
  // bits withhold from other readers.
  if (document && !(document->PermissionBits() & 4) && !document->HasOwnerAccess()) {
    Print_ShowMessage(Print_LoadString(print_ids::kNotPermitted, true));
    return -1;
  }
  if (detach_) {
    source_ = nullptr;
    document_.SetPrintSource(nullptr);
    printers_.SetPrintSource(nullptr);
  }
  document_.DropPages();
  document_.RebuildPageCache();
  if (!silent_) {
    // Made once and reused by later calls, so its runner keeps its state.
    if (!dialog_) dialog_ = std::make_unique<CReader_PrintDialog>();
    dialog_->SetupRun(&options_, &document_, &printers_, source_);
    return static_cast<int32_t>(dialog_->DoModal());
  }
  if (!runner_) runner_ = std::make_unique<CReader_PrintRunner>();
  runner_->Setup(&options_, &document_, &printers_, source_);
  return runner_->RunSilent();
}

int32_t CReader_PrintJob::CloseDocument() {
  document_.Close();
  printers_.SetPrintSource(nullptr);
  source_ = nullptr;
  document_.SetPrintSource(nullptr);
  options_.pageCount = document_.PageCount();
  valid_ = 1;
  return 0;
}

CKL_WideString CReader_PrintJob::GetPrinterName() {
  CKL_WideString name = printers_.GetChosenPrinterName();
  if (name.IsEmpty() && source_) source_->GetPrinterName(name);
  if (name.IsEmpty()) name = Reader_GetProfileDefaultPrinter();
  return name;
}

void CReader_PrintJob::AddEntry(int32_t page_index, int32_t on_preview_sheet) {
  CReader_PrintPageEntry entry(page_index);
  entry.onPreviewSheet = on_preview_sheet;
  options_.pageEntries.push_back(entry);
}

int32_t CReader_PrintJob::SetPrintRange(int32_t kind, int32_t from, int32_t to) {
  const int32_t count = options_.pageCount;
  switch (kind) {
    case 0:
      options_.rangeKind = 0;
      for (int32_t i = 0; i < count; ++i) AddEntry(i, 1);
      options_.previewSheet = 0;
      return count;
    case 3: {
      options_.rangeKind = 3;
      // Callers pass numbers from plug-ins and scripts; only pages the
      // document has become entries.
      const int32_t first = std::max(from, 1);
      const int32_t last = std::min(to, count);
      for (int32_t page = first; page <= last; ++page) AddEntry(page - 1, 0);
      options_.previewSheet = 0;
      return kind;
    }
    case 4:
      options_.rangeKind = 4;
      return kind;
    case 1:
    case 2:
      if (source_) {
        options_.rangeKind = kind;
        AddEntry(source_->GetCurrentPageIndex(), 1);
        options_.previewSheet = 0;
      }
      return kind;
    default:
      return kind;
  }
}

void CReader_PrintJob::GetPrintRange(int32_t* kind, int32_t* from, int32_t* to) {
  const auto& entries = options_.pageEntries;
  *kind = options_.rangeKind;
  *from = 0;
  *to = 0;
  if (entries.empty()) return;
  switch (options_.rangeKind) {
    case 0:
    case 3:
      *from = entries.front().pageIndex + 1;
      *to = entries.back().pageIndex + 1;
      break;
    case 1:
    case 2:
      *from = entries.front().pageIndex + 1;
      *to = *from + 1;
      break;
    default:
      break;
  }
}

void CReader_PrintJob::SetSubset(int32_t subset) {
  options_.subset = subset;
  options_.previewSheet = 0;
}

void CReader_PrintJob::SetZoomMode(int32_t mode, float scale) {
  options_.SetZoomMode(mode);
  options_.layoutScale = scale;
}

void CReader_PrintJob::GetScaling(int32_t* kind, float* scale) {
  *kind = options_.scalingKind;
  *scale = static_cast<float>(options_.layoutScale);
}

void CReader_PrintJob::Rotate(int32_t command) {
  options_.lastRotateCommand = command;
  if (command == 0) options_.extraRotation = 0;
  if (command == 1) options_.extraRotation = (options_.extraRotation + 1) % 4;
  if (command == 2) options_.extraRotation = (options_.extraRotation + 3) % 4;
}

void CReader_PrintJob::SetPagesPerSheet(int32_t columns, int32_t rows) {
  options_.pagesPerSheetMode = 5;
  options_.horzFacingCount = columns;
  options_.vertFacingCount = rows;
}

void CReader_PrintJob::GetPagesPerSheet(int32_t* columns, int32_t* rows) {
  *columns = options_.horzFacingCount;
  *rows = options_.vertFacingCount;
}

void CReader_PrintJob::SetCopies(int32_t copies) {
  options_.copies = copies;
  options_.copiesSet = 1;
}

void CReader_PrintJob::SetReversePages(int32_t reverse) {
  options_.reversePages = reverse;
  options_.previewSheet = 0;
}

void CReader_PrintJob::SetCollate(int32_t collate) {
  options_.collate = collate;
  options_.collateSet = 1;
}

void CReader_PrintJob::SetPrintSource(CReader_PrintSource* source, int32_t detach) {
  source_ = source;
  detach_ = detach;
}

void CReader_PrintJob::SetPageList(const std::vector<uint16_t>& pages) {
  options_.rangeKind = 4;
  if (pages.empty()) return;
  options_.pageEntries.clear();
  for (uint16_t page : pages) {
    // Plug-ins and scripts pass any number; pages the document lacks would
    // index past its page sizes.
    if (page >= options_.pageCount) continue;
    AddEntry(page, 1);
    options_.pageEntries.back().selected = 1;
  }
}

int32_t CReader_PrintJob::GetPageList(std::vector<uint16_t>& pages) {
  for (const auto& entry : options_.pageEntries)
    if (entry.selected) pages.push_back(static_cast<uint16_t>(entry.pageIndex + 1));
  return static_cast<int32_t>(options_.pageEntries.size());
}

void CReader_PrintJob::GetPrinterNames(std::vector<CKL_WideString>& names) {
  printers_.EnumeratePrinters();
  std::vector<CKL_WideString> all;
  printers_.GetPrinterNames(all);
  for (auto& name : all)
    if (!name.IsEmpty()) names.push_back(name);
}

int32_t CReader_PrintJob::AddPrinterSettings(const CKL_WideString& printer,
                                             const DEVMODEW* settings) {
  return printers_.AddPrinterSettings(printer, settings) ? 1 : 0;
}

CReader_PrintJob* Reader_NewPrintJob(CReader_PrintSource* source, int32_t silent,
                                     const CKL_WideString& path) {
  if (!source) return nullptr;
  auto job = std::unique_ptr<CReader_PrintJob>(new (std::nothrow) CReader_PrintJob);
  if (!job) return nullptr;
  job->SetSilent(silent);
  if (!job->BindSource(source, path)) return nullptr;
  return job.release();
}

CReader_PrintJob* Print_CreateJobForFile(const CKL_WideString& path, int32_t silent,
                                         const CKL_WideString& password) {
  auto job = std::unique_ptr<CReader_PrintJob>(new (std::nothrow) CReader_PrintJob);
  if (!job) return nullptr;
  job->SetSilent(silent);
  job->SetPassword(password);
  if (!job->Bind(path, nullptr, nullptr)) return nullptr;
  return job.release();
}

namespace printjob_factory {

CReader_DocService* MakeViewJob(IReader_Document* document) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  IReader_ViewHost* host = view ? view->GetViewHost() : nullptr;
  CReader_PrintSource* source = host ? host->GetPrintSource() : nullptr;
  return Reader_NewPrintJob(source, 0, CKL_WideString());
}

}  // namespace printjob_factory

void Print_InstallFactories() { Reader_SetPrintJobFactory(printjob_factory::MakeViewJob); }
