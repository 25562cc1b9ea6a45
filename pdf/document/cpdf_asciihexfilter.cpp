#include "pdf/document/cpdf_asciihexfilter.h"

#include "base/ckl_binarybuf.h"

namespace asciihexfilter_detail {

KL_INT32 HexValue(KL_BYTE c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace asciihexfilter_detail

void CPDF_ASCIIHexFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  KL_BYTE bytes[256];
  KL_UINT32 count = 0;
  for (KL_UINT32 i = 0; i < size; ++i) {
    const KL_BYTE c = src[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0) continue;
    const KL_INT32 digit = asciihexfilter_detail::HexValue(c);
    if (digit < 0) {
      if (!Output(out, bytes, count)) return;
      Finish(out);
      ReportEOF(size - i - 1);
      return;
    }
    if (high_nibble_ < 0) {
      high_nibble_ = digit;
      continue;
    }
    bytes[count++] = static_cast<KL_BYTE>(high_nibble_ << 4 | digit);
    high_nibble_ = -1;
    if (count == sizeof(bytes)) {
      if (!Output(out, bytes, count)) return;
      count = 0;
    }
  }
  Output(out, bytes, count);
}

void CPDF_ASCIIHexFilter::Finish(CKL_BinaryBuf& out) {
  if (high_nibble_ < 0) return;
  const KL_BYTE byte = static_cast<KL_BYTE>(high_nibble_ << 4);
  high_nibble_ = -1;
  Output(out, &byte, 1);
}
