#include "pdf/document/cpdf_lzwfilter.h"

#include "base/ckl_binarybuf.h"

namespace lzwfilter_detail {

constexpr KL_UINT32 kClear = 256;
constexpr KL_UINT32 kEndOfData = 257;
constexpr KL_UINT32 kFirstEntry = 258;
constexpr KL_UINT32 kNoCode = 0xFFFFFFFF;

}  // namespace lzwfilter_detail

CPDF_LZWFilter::CPDF_LZWFilter(bool early_change)
    : early_change_(early_change ? 1 : 0), previous_code_(lzwfilter_detail::kNoCode) {}

void CPDF_LZWFilter::AddEntry(KL_UINT32 prefix, KL_BYTE suffix) {
  if (table_count_ + early_change_ == kTableSize) return;
  table_[table_count_++] = prefix << 16 | suffix;
  switch (table_count_ + early_change_) {
    case 254:
      code_width_ = 10;
      break;
    case 766:
      code_width_ = 11;
      break;
    case 1790:
      code_width_ = 12;
      break;
    default:
      break;
  }
}

void CPDF_LZWFilter::ExpandOntoStack(KL_UINT32 code) {
  using namespace lzwfilter_detail;
  while (code >= kFirstEntry) {
    if (code - kFirstEntry >= table_count_ || stack_depth_ == kStackSize) return;
    const KL_UINT32 entry = table_[code - kFirstEntry];
    stack_[stack_depth_++] = static_cast<KL_BYTE>(entry);
    code = entry >> 16;
  }
  if (stack_depth_ < kStackSize) stack_[stack_depth_++] = static_cast<KL_BYTE>(code);
}

bool CPDF_LZWFilter::DecodeCode(KL_UINT32 code, CKL_BinaryBuf& out) {
  using namespace lzwfilter_detail;
  if (code < kClear) {
    const KL_BYTE byte = static_cast<KL_BYTE>(code);
    if (!Output(out, &byte, 1)) return false;
    if (previous_code_ != kNoCode) AddEntry(previous_code_, byte);
    previous_code_ = code;
    first_byte_ = byte;
    return true;
  }
  if (code == kClear) {
    code_width_ = 9;
    table_count_ = 0;
    previous_code_ = kNoCode;
    return true;
  }
  if (code == kEndOfData || previous_code_ == kNoCode) return false;

  stack_depth_ = 0;
  if (code >= kFirstEntry + table_count_) {
    // A code not yet in the table: the previous string followed by its own
    // first byte.
    stack_[stack_depth_++] = first_byte_;
    ExpandOntoStack(previous_code_);
  } else {
    ExpandOntoStack(code);
  }
  KL_BYTE string[kStackSize];
  for (KL_UINT32 i = 0; i < stack_depth_; ++i) string[i] = stack_[stack_depth_ - 1 - i];
  if (!Output(out, string, stack_depth_)) return false;
  first_byte_ = string[0];
  if (previous_code_ >= kFirstEntry + table_count_) return false;
  AddEntry(previous_code_, first_byte_);
  previous_code_ = code;
  return true;
}

void CPDF_LZWFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  for (KL_UINT32 i = 0; i < size; ++i) {
    bit_buffer_ = bit_buffer_ << 8 | src[i];
    bit_count_ += 8;
    while (bit_count_ >= code_width_) {
      const KL_UINT32 code =
          (bit_buffer_ >> (bit_count_ - code_width_)) & ((1u << code_width_) - 1);
      bit_count_ -= code_width_;
      if (!DecodeCode(code, out)) {
        ReportEOF(size - i - 1);
        return;
      }
    }
  }
}
