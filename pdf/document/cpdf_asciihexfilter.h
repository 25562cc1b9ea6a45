// Progressive ASCIIHexDecode (ISO 32000 7.4.2).
#ifndef PDF_DOCUMENT_CPDF_ASCIIHEXFILTER_H_
#define PDF_DOCUMENT_CPDF_ASCIIHEXFILTER_H_

#include "pdf/document/cpdf_datafilter.h"

// White space is skipped; hexadecimal digits of either case pair into bytes;
// any other byte (normally ">") ends the data. A pending high nibble at the
// end (of the data or of the source) becomes a byte with low nibble 0.
class CPDF_ASCIIHexFilter final : public CPDF_DataFilter {
 public:
  CPDF_ASCIIHexFilter() = default;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf& out) override;

 private:
  KL_INT32 high_nibble_ = -1;  // -1: none pending
};

#endif  // PDF_DOCUMENT_CPDF_ASCIIHEXFILTER_H_
