// A print job as the rest of the program drives it: made for a view, a file
// or a command-line switch, configured through these operations, printed
// and released. Every operation of this base does nothing; those that
// answer a value answer 0, except GetCopies (1) and GetPrinterName (empty),
// and output arguments stay unchanged. The printing library implements it.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_PRINTJOB_H_
#define APP_OBJECTS_DOCUMENT_IREADER_PRINTJOB_H_

#include <cstdint>
#include <vector>

#include "app/objects/document/reader_docservices.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_PrintSource;

class IReader_PrintJob : public CReader_DocService {
 public:
  ~IReader_PrintJob() override = default;
  virtual int32_t WantsCommentSummary() { return 0; }
  // The dialog's result, 1 printed or 0 not printed for a silent job, -1
  // when printing could not begin.
  virtual int32_t Print() { return 0; }
  virtual void Reserved1(const CKL_ByteString&) {}
  virtual int32_t CloseDocument() { return 0; }
  virtual void Reserved2(int32_t) {}
  virtual void SetPrinterName(const CKL_WideString&) {}
  virtual CKL_WideString GetPrinterName() { return CKL_WideString(); }
  virtual void Reserved3(const CKL_ByteString&) {}
  virtual void SetSilent(int32_t) {}
  virtual int32_t SetPrintRange(int32_t /*kind*/, int32_t /*from*/, int32_t /*to*/) { return 0; }
  virtual void GetPrintRange(int32_t* /*kind*/, int32_t* /*from*/, int32_t* /*to*/) {}
  virtual void SetSubset(int32_t) {}
  virtual int32_t GetSubset() { return 0; }
  virtual void SetZoomMode(int32_t /*mode*/, float /*scale*/) {}
  virtual void GetScaling(int32_t* /*kind*/, float* /*scale*/) {}
  virtual void SetArrange(int32_t) {}
  virtual int32_t GetArrange() { return 0; }
  virtual void Rotate(int32_t /*command*/) {}
  virtual int32_t GetLastRotateCommand() { return 0; }
  virtual void SetPrintWhat(int32_t) {}
  virtual void SetPageOrder(int32_t) {}
  virtual void SetPagesPerSheet(int32_t /*columns*/, int32_t /*rows*/) {}
  virtual void GetPagesPerSheet(int32_t* /*columns*/, int32_t* /*rows*/) {}
  virtual void SetCopies(int32_t) {}
  virtual int32_t GetCopies() { return 1; }
  virtual void SetCellGap(float) {}
  virtual void SetReversePages(int32_t) {}
  virtual int32_t GetReversePages() { return 0; }
  virtual void SetCollate(int32_t) {}
  virtual int32_t GetCollate() { return 0; }
  virtual void SetGray(int32_t) {}
  virtual int32_t GetGray() { return 0; }
  virtual void SetAutoRotate(int32_t) {}
  virtual int32_t GetAutoRotate() { return 0; }
  virtual void SetAutoCenter(int32_t) {}
  virtual int32_t GetAutoCenter() { return 0; }
  virtual void SetPrintBorder(int32_t) {}
  virtual int32_t GetPrintBorder() { return 0; }
  virtual void Reserved4(int32_t) {}
  virtual void SetPaperSize(int32_t /*paper_code*/) {}
  virtual void SetOfferAnnotationChoices(int32_t) {}
  virtual void SetPassword(const CKL_WideString&) {}
  // source: borrowed, it must outlive the job (or a later call).
  virtual void SetPrintSource(CReader_PrintSource* /*source*/, int32_t /*detach*/) {}
  virtual void SetRangeKind(int32_t) {}
  virtual int32_t GetRangeKind() { return 0; }
  // Page numbers counted from 0.
  virtual void SetPageList(const std::vector<uint16_t>&) {}
  // Appends the page numbers (from 1) of the selected pages; answers the
  // number of page entries.
  virtual int32_t GetPageList(std::vector<uint16_t>&) { return 0; }
  virtual void GetPrinterNames(std::vector<CKL_WideString>&) {}
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_PRINTJOB_H_
