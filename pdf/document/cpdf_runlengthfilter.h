// Progressive RunLengthDecode (ISO 32000 7.4.5).
#ifndef PDF_DOCUMENT_CPDF_RUNLENGTHFILTER_H_
#define PDF_DOCUMENT_CPDF_RUNLENGTHFILTER_H_

#include "pdf/document/cpdf_datafilter.h"

// A length byte n of 0-127 copies the next n + 1 bytes, 129-255 repeats the
// next byte 257 - n times, 128 ends the data. A run cut short by the end of
// the source gives only the bytes that were there.
class CPDF_RunLengthFilter final : public CPDF_DataFilter {
 public:
  CPDF_RunLengthFilter() = default;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf&) override {}

 private:
  enum class State { kLength, kLiteral, kRepeat };

  State state_ = State::kLength;
  KL_UINT32 count_ = 0;  // bytes left in a literal run, or copies of a repeat
};

#endif  // PDF_DOCUMENT_CPDF_RUNLENGTHFILTER_H_
