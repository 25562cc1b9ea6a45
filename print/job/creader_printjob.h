// The print job: owns the printer list, the document source, the options
// with their page entries and the runner of a silent print.
#ifndef PRINT_JOB_CREADER_PRINTJOB_H_
#define PRINT_JOB_CREADER_PRINTJOB_H_

#include <memory>

#include "app/objects/document/ireader_printjob.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printerlist.h"
#include "print/job/creader_printoptions.h"

class CPDF_Document;
class CReader_DocumentRef;
class CReader_PrintDialog;
class CReader_PrintRunner;

class CReader_PrintJob : public IReader_PrintJob {
 public:
  CReader_PrintJob();
  ~CReader_PrintJob() override;
  CReader_PrintJob(const CReader_PrintJob&) = delete;
  CReader_PrintJob& operator=(const CReader_PrintJob&) = delete;

  void Release() override { delete this; }
  int32_t WantsCommentSummary() override { return options_.printCommentSummary; }
  int32_t Print() override;
  int32_t CloseDocument() override;
  void SetPrinterName(const CKL_WideString& name) override { printers_.SetChosenPrinterName(name); }
  CKL_WideString GetPrinterName() override;
  void SetSilent(int32_t silent) override { silent_ = silent; }
  int32_t SetPrintRange(int32_t kind, int32_t from, int32_t to) override;
  void GetPrintRange(int32_t* kind, int32_t* from, int32_t* to) override;
  void SetSubset(int32_t subset) override;
  int32_t GetSubset() override { return options_.subset; }
  void SetZoomMode(int32_t mode, float scale) override;
  void GetScaling(int32_t* kind, float* scale) override;
  void SetArrange(int32_t arrange) override { options_.arrange = arrange; }
  int32_t GetArrange() override { return options_.arrange; }
  void Rotate(int32_t command) override;
  int32_t GetLastRotateCommand() override { return options_.lastRotateCommand; }
  void SetPrintWhat(int32_t what) override { options_.printWhat = what; }
  void SetPageOrder(int32_t order) override { options_.pageOrder = order; }
  void SetPagesPerSheet(int32_t columns, int32_t rows) override;
  void GetPagesPerSheet(int32_t* columns, int32_t* rows) override;
  void SetCopies(int32_t copies) override;
  int32_t GetCopies() override { return options_.copies; }
  void SetCellGap(float gap) override { options_.cellGap = gap; }
  void SetReversePages(int32_t reverse) override;
  int32_t GetReversePages() override { return options_.reversePages; }
  void SetCollate(int32_t collate) override;
  int32_t GetCollate() override { return options_.collate; }
  void SetGray(int32_t gray) override { options_.gray = gray; }
  int32_t GetGray() override { return options_.gray; }
  void SetAutoRotate(int32_t on) override { options_.autoRotate = on; }
  int32_t GetAutoRotate() override { return options_.autoRotate; }
  void SetAutoCenter(int32_t on) override { options_.autoCenter = on; }
  int32_t GetAutoCenter() override { return options_.autoCenter; }
  void SetPrintBorder(int32_t on) override { options_.printBorder = on; }
  int32_t GetPrintBorder() override { return options_.printBorder; }
  void SetPaperSize(int32_t code) override { printers_.SetPaperOverride(code); }
  void SetOfferAnnotationChoices(int32_t on) override { options_.offerAnnotationChoices = on; }
  void SetPassword(const CKL_WideString& password) override { password_ = password; }
  void SetPrintSource(CReader_PrintSource* source, int32_t detach) override;
  void SetRangeKind(int32_t kind) override { options_.rangeKind = kind; }
  int32_t GetRangeKind() override { return options_.rangeKind; }
  void SetPageList(const std::vector<uint16_t>& pages) override;
  int32_t GetPageList(std::vector<uint16_t>& pages) override;
  void GetPrinterNames(std::vector<CKL_WideString>& names) override;
  // With a document: borrows it (path is its name); else with a source:
  // binds to it; else opens the path. Answers the valid flag.
  virtual int32_t Bind(const CKL_WideString& path, CPDF_Document* document,
                       CReader_PrintSource* source);
  virtual int32_t AddPrinterSettings(const CKL_WideString& printer, const DEVMODEW* settings);

  // Binds to the print source: its document, or the file at a non-empty
  // path. Answers the valid flag.
  int32_t BindSource(CReader_PrintSource* source, const CKL_WideString& path);

  const CKL_WideString& GetPassword() const { return password_; }
  bool IsSilent() const { return silent_ != 0; }
  bool IsValid() const { return valid_ != 0; }
  CReader_PrintOptions& Options() { return options_; }
  CReader_PrintDocument& Document() { return document_; }
  CReader_PrinterList& Printers() { return printers_; }
  CReader_PrintSource* GetPrintSource() const { return source_; }
  // Borrowed: the runner of the last silent print, null before one.
  CReader_PrintRunner* GetRunner() const { return runner_.get(); }

 private:
  void AfterBinding();
  void AddEntry(int32_t page_index, int32_t on_preview_sheet);

  CKL_WideString password_;
  int32_t detach_ = 0;
  CReader_PrinterList printers_;
  CReader_PrintDocument document_;
  int32_t silent_ = 0;
  std::unique_ptr<CReader_PrintRunner> runner_;
  // The dialog of non-silent prints, made by the first.
  std::unique_ptr<CReader_PrintDialog> dialog_;
  CReader_PrintOptions options_;
  CReader_PrintSource* source_ = nullptr;
  CReader_DocumentRef* document_ref_ = nullptr;
  int32_t valid_ = 0;
};

// Returns an owned job for the print source (end with Release), or null
// when the source is null or its document does not bind; a non-empty
// path prints that file instead of the source's document.
CReader_PrintJob* Reader_NewPrintJob(CReader_PrintSource* source, int32_t silent,
                                     const CKL_WideString& path);
// Returns an owned job for the file (end with Release), or null when it
// does not open (the reason was told).
CReader_PrintJob* Print_CreateJobForFile(const CKL_WideString& path, int32_t silent,
                                         const CKL_WideString& password);

// Installs the object model's print-job factory (a non-silent job for the
// current view's print source). Called once at start-up.
void Print_InstallFactories();

#endif  // PRINT_JOB_CREADER_PRINTJOB_H_
