#include "pdf/document/cpdf_lzwfilter.h"

#include "base/ckl_binarybuf.h"

CPDF_LZWFilter::CPDF_LZWFilter(bool early_change) { table_.SetEarlyChange(early_change); }

bool CPDF_LZWFilter::DecodeCode(KL_UINT32 code, CKL_BinaryBuf& out) {
  constexpr KL_UINT32 kClear = CKL_LZWTable::kClear;
  constexpr KL_UINT32 kEndOfData = CKL_LZWTable::kEndOfData;
  constexpr KL_UINT32 kNoCode = CKL_LZWTable::kNoCode;
  if (code < kClear) {
    const KL_BYTE byte = static_cast<KL_BYTE>(code);
    if (!Output(out, &byte, 1)) return false;
    if (previous_code_ != kNoCode) table_.AddEntry(previous_code_, byte);
    previous_code_ = code;
    first_byte_ = byte;
    return true;
  }
  if (code == kClear) {
    table_.Clear();
    previous_code_ = kNoCode;
    return true;
  }
  if (code == kEndOfData || previous_code_ == kNoCode) return false;

  table_.Expand(code, previous_code_, first_byte_);
  KL_BYTE string[CKL_LZWTable::kStackSize];
  table_.CopyString(string);
  if (!Output(out, string, table_.string_size())) return false;
  first_byte_ = string[0];
  if (!table_.Defines(previous_code_)) return false;
  table_.AddEntry(previous_code_, first_byte_);
  previous_code_ = code;
  return true;
}

void CPDF_LZWFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  for (KL_UINT32 i = 0; i < size; ++i) {
    bit_buffer_ = bit_buffer_ << 8 | src[i];
    bit_count_ += 8;
    while (bit_count_ >= table_.code_width()) {
      const KL_UINT32 code =
          (bit_buffer_ >> (bit_count_ - table_.code_width())) & ((1u << table_.code_width()) - 1);
      bit_count_ -= table_.code_width();
      if (!DecodeCode(code, out)) {
        ReportEOF(size - i - 1);
        return;
      }
    }
  }
}
