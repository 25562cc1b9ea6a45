// The LZW string table shared by the whole-buffer decoder (CKL_LZWDecoder)
// and the progressive filter (CPDF_LZWFilter): entries, code widening and the
// expansion of one code into its string. Reading codes from the input and
// writing the strings out stay with each user.
#ifndef PDF_CODECS_KL_LZW_IMP_H_
#define PDF_CODECS_KL_LZW_IMP_H_

#include "base/kl_types.h"

class CKL_LZWTable {
 public:
  static constexpr KL_UINT32 kClear = 256;
  static constexpr KL_UINT32 kEndOfData = 257;
  static constexpr KL_UINT32 kFirstEntry = 258;
  static constexpr KL_UINT32 kNoCode = 0xFFFFFFFF;
  // Strings longer than this are cut.
  static constexpr KL_UINT32 kStackSize = 4000;

  // early_change: codes widen one code earlier (the PDF default).
  void SetEarlyChange(bool early_change) { early_change_ = early_change ? 1 : 0; }

  // Empties the table and returns to 9-bit codes (the Clear code).
  void Clear() {
    code_width_ = 9;
    entries_ = 0;
  }

  KL_UINT32 code_width() const { return code_width_; }

  // Whether code is a literal or an entry already in the table.
  bool Defines(KL_UINT32 code) const { return code < kFirstEntry + entries_; }

  // Adds the string of prefix followed by suffix; a full table stays as is.
  void AddEntry(KL_UINT32 prefix, KL_BYTE suffix) {
    if (entries_ + early_change_ == kTableSize) return;
    table_[entries_].prefix = static_cast<KL_UINT16>(prefix);
    table_[entries_].suffix = suffix;
    ++entries_;
    switch (entries_ + early_change_) {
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

  // Builds the string of code, a code above kEndOfData following previous.
  // A code not yet in the table stands for the previous string followed by
  // that string's own first byte (the encoder's KwKwK case); previous_first
  // is that byte.
  void Expand(KL_UINT32 code, KL_UINT32 previous, KL_BYTE previous_first) {
    stack_depth_ = 0;
    if (!Defines(code)) {
      stack_[stack_depth_++] = previous_first;
      ExpandOntoStack(previous);
    } else {
      ExpandOntoStack(code);
    }
  }

  // The string built by the last Expand.
  KL_UINT32 string_size() const { return stack_depth_; }
  KL_BYTE string_first_byte() const { return stack_[stack_depth_ - 1]; }
  // Writes the string to dest (string_size() bytes), first byte first.
  void CopyString(KL_BYTE* dest) const {
    for (KL_UINT32 i = 0; i < stack_depth_; ++i) dest[i] = stack_[stack_depth_ - 1 - i];
  }

 private:
  static constexpr KL_UINT32 kTableSize = 4094;

  struct Entry {
    KL_UINT16 prefix;  // the code of the string this entry extends
    KL_BYTE suffix;    // the byte it appends
  };

  // Pushes the bytes of code's string, last byte first, onto the stack.
  void ExpandOntoStack(KL_UINT32 code) {
    while (code >= kFirstEntry) {
      // Entries only ever extend earlier codes, so the chain ends; damaged
      // data can still name a code that has no entry, which ends the string.
      if (code - kFirstEntry >= entries_ || stack_depth_ == kStackSize) return;
      const Entry& entry = table_[code - kFirstEntry];
      stack_[stack_depth_++] = entry.suffix;
      code = entry.prefix;
    }
    if (stack_depth_ < kStackSize) stack_[stack_depth_++] = static_cast<KL_BYTE>(code);
  }

  KL_UINT32 early_change_ = 0;
  KL_UINT32 code_width_ = 9;
  KL_UINT32 entries_ = 0;
  KL_UINT32 stack_depth_ = 0;
  Entry table_[kTableSize];
  KL_BYTE stack_[kStackSize];
};

#endif  // PDF_CODECS_KL_LZW_IMP_H_
