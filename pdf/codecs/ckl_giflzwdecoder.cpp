#include "pdf/codecs/ckl_giflzwdecoder.h"

#include "pdf/codecs/kl_progressive_imp.h"

namespace gif_lzw_detail {
constexpr char kOutOfRange[] = "Decode Error, Out Of Range";
constexpr char kCodeLength[] = "Code Length Out Of Range";
}  // namespace gif_lzw_detail

void CKL_GifLZWDecoder::SetError(const char* message) { KL_CodecCopyError(error_text_, message); }

bool CKL_GifLZWDecoder::Init(KL_BYTE min_code_size) {
  if (min_code_size > 11) {
    SetError(gif_lzw_detail::kCodeLength);
    return false;
  }
  min_code_size_ = min_code_size;
  for (KL_INT32 i = 0; i < kTableSize; ++i) {
    prefix_[i] = 0;
    suffix_[i] = static_cast<KL_BYTE>(i);
  }
  ClearTable();
  stack_size_ = 0;
  bit_buffer_ = 0;
  bit_count_ = 0;
  next_in_ = nullptr;
  avail_in_ = 0;
  return true;
}

void CKL_GifLZWDecoder::ClearTable() {
  code_size_ = min_code_size_ + 1;
  clear_code_ = 1 << min_code_size_;
  end_code_ = clear_code_ + 1;
  next_code_ = clear_code_ + 2;
  old_code_ = -1;
}

void CKL_GifLZWDecoder::AddEntry(KL_INT32 prefix, KL_BYTE suffix) {
  prefix_[next_code_] = static_cast<KL_UINT16>(prefix);
  suffix_[next_code_] = suffix;
  ++next_code_;
  if (next_code_ == (1 << code_size_) && next_code_ < kTableSize) ++code_size_;
}

bool CKL_GifLZWDecoder::PushString(KL_INT32 code) {
  while (code >= clear_code_) {
    if (stack_size_ >= kStackSize) return false;
    stack_[stack_size_++] = suffix_[code];
    code = prefix_[code];
  }
  if (stack_size_ >= kStackSize) return false;
  stack_[stack_size_++] = static_cast<KL_BYTE>(code);
  return true;
}

KL_INT32 CKL_GifLZWDecoder::Decode(KL_BYTE* out, KL_UINT32* size) {
  const KL_UINT32 wanted = *size;
  if (wanted == 0) return kOutputFull;
  KL_UINT32 produced = 0;
  for (;;) {
    while (stack_size_ > 0) {
      if (produced == wanted) {
        *size = produced;
        return kOutputFull;
      }
      out[produced++] = stack_[--stack_size_];
    }
    if (bit_count_ < code_size_) {
      if (avail_in_ == 0) {
        *size = produced;
        return kNeedInput;
      }
      bit_buffer_ |= static_cast<KL_UINT32>(*next_in_++) << bit_count_;
      bit_count_ += 8;
      --avail_in_;
      continue;
    }
    const KL_INT32 code = static_cast<KL_INT32>(bit_buffer_ & ((1u << code_size_) - 1));
    bit_buffer_ >>= code_size_;
    bit_count_ -= code_size_;
    if (code == clear_code_) {
      ClearTable();
      continue;
    }
    if (code == end_code_) {
      *size = produced;
      return kEnd;
    }
    // Every code, the first after a clear included, must name a string the
    // table holds; a code at or above the next free one (other than the
    // one being defined right now) names stale or empty entries.
    const bool defining = old_code_ >= 0 && next_code_ < kTableSize && code == next_code_;
    if (code >= next_code_ && !defining) {
      SetError(gif_lzw_detail::kOutOfRange);
      *size = produced;
      return kError;
    }
    if (defining) {
      // The new entry is the previous string plus its own first byte.
      stack_[stack_size_++] = first_byte_;
      if (!PushString(old_code_)) {
        SetError(gif_lzw_detail::kOutOfRange);
        *size = produced;
        return kError;
      }
      first_byte_ = stack_[stack_size_ - 1];
      AddEntry(old_code_, first_byte_);
    } else {
      if (!PushString(code)) {
        SetError(gif_lzw_detail::kOutOfRange);
        *size = produced;
        return kError;
      }
      first_byte_ = stack_[stack_size_ - 1];
      if (old_code_ >= 0 && next_code_ < kTableSize) AddEntry(old_code_, first_byte_);
    }
    old_code_ = code;
  }
}
