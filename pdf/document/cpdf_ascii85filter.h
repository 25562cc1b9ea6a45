// Progressive ASCII85Decode (ISO 32000 7.4.3).
#ifndef PDF_DOCUMENT_CPDF_ASCII85FILTER_H_
#define PDF_DOCUMENT_CPDF_ASCII85FILTER_H_

#include "pdf/document/cpdf_datafilter.h"

// White space is skipped everywhere and other stray bytes are ignored; "z"
// between groups gives four zero bytes; "~>" ends the data, a partial group
// of n >= 2 digits giving n - 1 bytes. At the end of the source without the
// end marker, a partial group is completed the same way.
class CPDF_ASCII85Filter final : public CPDF_DataFilter {
 public:
  CPDF_ASCII85Filter() = default;

 protected:
  void ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) override;
  void Finish(CKL_BinaryBuf& out) override;

 private:
  enum class State { kBetweenGroups, kInGroup, kEndMarker };

  // Outputs the digit_count_ - 1 bytes of a partial group padded with "u".
  void FlushPartialGroup(CKL_BinaryBuf& out);

  State state_ = State::kBetweenGroups;
  KL_INT32 digit_count_ = 0;
  KL_UINT32 group_value_ = 0;
};

#endif  // PDF_DOCUMENT_CPDF_ASCII85FILTER_H_
