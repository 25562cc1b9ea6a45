// Progressive LZWDecode (ISO 32000 7.4.4): codes of 9 to 12 bits, most
// significant bit first, with Clear (256) and end-of-data (257).
#ifndef PDF_DOCUMENT_CPDF_LZWFILTER_H_
#define PDF_DOCUMENT_CPDF_LZWFILTER_H_

#include "pdf/codecs/kl_lzw_imp.h"
#include "pdf/document/cpdf_datafilter.h"

// The end-of-data code, or a code that cannot be decoded (one that is no
// literal with no string before it, or that extends a code the data never
// defined), ends the filter. Strings longer than 4000 bytes are cut.
class CPDF_LZWFilter final : public CPDF_DataFilter {
 public:
  // early_change: codes widen one code earlier (the PDF default).
  explicit CPDF_LZWFilter(bool early_change);

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf&) override {}

 private:
  // Decodes one code; false when the data ends with it.
  bool DecodeCode(KL_UINT32 code, CKL_BinaryBuf& out);

  CKL_LZWTable table_;
  KL_UINT32 previous_code_ = CKL_LZWTable::kNoCode;
  KL_UINT32 bit_buffer_ = 0;
  KL_UINT32 bit_count_ = 0;
  KL_BYTE first_byte_ = 0;  // the first byte of the last string output
};

#endif  // PDF_DOCUMENT_CPDF_LZWFILTER_H_
