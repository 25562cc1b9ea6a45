// Progressive FlateDecode (zlib data, RFC 1950) through the flate module's
// inflate stream.
#ifndef PDF_DOCUMENT_CPDF_FLATEFILTER_H_
#define PDF_DOCUMENT_CPDF_FLATEFILTER_H_

#include <memory>

#include "pdf/codecs/kl_flate.h"
#include "pdf/document/cpdf_datafilter.h"

// The end of the zlib data, or damage in it, ends the filter; what was
// inflated before stays delivered.
class CPDF_FlateFilter final : public CPDF_DataFilter {
 public:
  CPDF_FlateFilter();
  ~CPDF_FlateFilter() override;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf&) override {}

 private:
  std::unique_ptr<KL_InflateStream, KL_InflateStreamDeleter> stream_;  // made on the first piece
  KL_BYTE buffer_[kBlockSize];
};

#endif  // PDF_DOCUMENT_CPDF_FLATEFILTER_H_
