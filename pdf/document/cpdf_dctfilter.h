// Progressive DCTDecode (JPEG baseline and progressive, ISO/IEC 10918-1)
// through the JPEG module's incremental decoding context.
#ifndef PDF_DOCUMENT_CPDF_DCTFILTER_H_
#define PDF_DOCUMENT_CPDF_DCTFILTER_H_

#include <memory>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_datafilter.h"

class CKL_JpegModule;
struct KL_JpegContext;

// Rows come out at full size, width x components bytes each, as the JPEG
// library converts them. A JPEG error ends the data; so does the last row.
class CPDF_DCTFilter final : public CPDF_DataFilter {
 public:
  // Borrowed: the module must outlive the filter.
  explicit CPDF_DCTFilter(CKL_JpegModule* module);
  // Finishes the decoding context.
  ~CPDF_DCTFilter() override;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf&) override {}

 private:
  // Keeps the input the context has not read for the next piece; data is
  // the block it was given.
  void KeepUnread(const KL_BYTE* data, KL_UINT32 size);
  KL_UINT32 Unread();

  CKL_JpegModule* module_;
  KL_JpegContext* context_ = nullptr;
  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 components_ = 0;
  KL_INT32 rows_decoded_ = 0;
  bool header_done_ = false;
  bool started_ = false;
  KL_UINT32 row_size_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> row_;  // row_size_ + 4 bytes
  CKL_BinaryBuf pending_input_;
};

#endif  // PDF_DOCUMENT_CPDF_DCTFILTER_H_
