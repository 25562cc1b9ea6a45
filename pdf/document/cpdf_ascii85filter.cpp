#include "pdf/document/cpdf_ascii85filter.h"

#include "base/ckl_binarybuf.h"

namespace ascii85filter_detail {

bool IsWhiteSpace(KL_BYTE c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0;
}
bool IsDigit(KL_BYTE c) { return c >= '!' && c <= 'u'; }

}  // namespace ascii85filter_detail

void CPDF_ASCII85Filter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  using namespace ascii85filter_detail;
  static const KL_BYTE kZeros[4] = {0, 0, 0, 0};
  for (KL_UINT32 i = 0; i < size; ++i) {
    const KL_BYTE c = src[i];
    if (IsWhiteSpace(c)) continue;
    switch (state_) {
      case State::kBetweenGroups:
        if (IsDigit(c)) {
          state_ = State::kInGroup;
          digit_count_ = 1;
          group_value_ = c - '!';
        } else if (c == 'z') {
          if (!Output(out, kZeros, 4)) return;
        } else if (c == '~') {
          state_ = State::kEndMarker;
        }
        break;
      case State::kInGroup:
        if (IsDigit(c)) {
          // Five digits of "u" overflow 32 bits; the value wraps like the
          // whole-buffer decoder's.
          group_value_ = group_value_ * 85 + (c - '!');
          if (++digit_count_ == 5) {
            const KL_BYTE bytes[4] = {
                static_cast<KL_BYTE>(group_value_ >> 24), static_cast<KL_BYTE>(group_value_ >> 16),
                static_cast<KL_BYTE>(group_value_ >> 8), static_cast<KL_BYTE>(group_value_)};
            state_ = State::kBetweenGroups;
            digit_count_ = 0;
            if (!Output(out, bytes, 4)) return;
          }
        } else if (c == '~') {
          FlushPartialGroup(out);
          state_ = State::kEndMarker;
        }
        break;
      case State::kEndMarker:
        if (c == '>') {
          ReportEOF(size - i - 1);
          return;
        }
        break;
    }
    if (IsFinished()) return;
  }
}

void CPDF_ASCII85Filter::FlushPartialGroup(CKL_BinaryBuf& out) {
  if (digit_count_ >= 2) {
    KL_UINT32 value = group_value_;
    for (KL_INT32 i = digit_count_; i < 5; ++i) value = value * 85 + 84;
    const KL_BYTE bytes[4] = {static_cast<KL_BYTE>(value >> 24), static_cast<KL_BYTE>(value >> 16),
                              static_cast<KL_BYTE>(value >> 8), static_cast<KL_BYTE>(value)};
    Output(out, bytes, static_cast<KL_UINT32>(digit_count_ - 1));
  }
  digit_count_ = 0;
}

void CPDF_ASCII85Filter::Finish(CKL_BinaryBuf& out) {
  if (state_ == State::kInGroup) FlushPartialGroup(out);
}
