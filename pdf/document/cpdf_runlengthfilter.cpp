#include "pdf/document/cpdf_runlengthfilter.h"

#include <algorithm>

#include "base/ckl_binarybuf.h"

void CPDF_RunLengthFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  KL_UINT32 i = 0;
  while (i < size) {
    switch (state_) {
      case State::kLength: {
        const KL_BYTE length = src[i++];
        if (length == 128) {
          ReportEOF(size - i);
          return;
        }
        if (length < 128) {
          state_ = State::kLiteral;
          count_ = length + 1u;
        } else {
          state_ = State::kRepeat;
          count_ = 257u - length;
        }
        break;
      }
      case State::kLiteral: {
        const KL_UINT32 n = std::min(count_, size - i);
        if (!Output(out, src + i, n)) return;
        i += n;
        count_ -= n;
        if (count_ == 0) state_ = State::kLength;
        break;
      }
      case State::kRepeat: {
        if (out.AppendFill(src[i++], static_cast<int>(count_)) == 0) {
          ReportEOF(0);
          return;
        }
        state_ = State::kLength;
        break;
      }
    }
  }
}
