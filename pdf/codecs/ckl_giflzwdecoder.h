// The variable-length LZW decoder of GIF image data, fed one data sub-block
// at a time and writing into the caller's row buffer.
#ifndef PDF_CODECS_CKL_GIFLZWDECODER_H_
#define PDF_CODECS_CKL_GIFLZWDECODER_H_

#include "base/kl_types.h"

class CKL_GifLZWDecoder {
 public:
  // Answers of Decode.
  static constexpr KL_INT32 kError = 0;
  static constexpr KL_INT32 kEnd = 1;
  static constexpr KL_INT32 kNeedInput = 2;
  static constexpr KL_INT32 kOutputFull = 3;

  // error_text: where error messages go (borrowed, 256 bytes; may be null).
  explicit CKL_GifLZWDecoder(char* error_text) : error_text_(error_text) {}

  // Starts a frame with the file's minimum code size. False (with "Code
  // Length Out Of Range") for a size whose codes would exceed 12 bits.
  bool Init(KL_BYTE min_code_size);
  // Gives the next data sub-block (borrowed until Decode answers kNeedInput).
  void Input(const KL_BYTE* data, KL_UINT32 size) {
    next_in_ = data;
    avail_in_ = size;
  }
  // Decodes into out, *size bytes wanted; *size receives the bytes written.
  // kOutputFull when out is full, kNeedInput when the sub-block is used up,
  // kEnd at the end code, kError for a code naming no string.
  KL_INT32 Decode(KL_BYTE* out, KL_UINT32* size);

 private:
  static constexpr KL_INT32 kTableSize = 4096;
  static constexpr KL_INT32 kStackSize = 4096;

  void ClearTable();
  void AddEntry(KL_INT32 prefix, KL_BYTE suffix);
  // Pushes the string of code; false when it does not fit the stack.
  bool PushString(KL_INT32 code);
  void SetError(const char* message);

  char* error_text_;
  KL_INT32 min_code_size_ = 0;
  KL_INT32 code_size_ = 0;
  KL_INT32 clear_code_ = 0;
  KL_INT32 end_code_ = 0;
  KL_INT32 next_code_ = 0;
  KL_INT32 old_code_ = -1;
  KL_BYTE first_byte_ = 0;
  KL_BYTE stack_[kStackSize] = {};
  KL_INT32 stack_size_ = 0;
  KL_UINT16 prefix_[kTableSize] = {};
  KL_BYTE suffix_[kTableSize] = {};
  KL_UINT32 bit_buffer_ = 0;
  KL_INT32 bit_count_ = 0;
  const KL_BYTE* next_in_ = nullptr;
  KL_UINT32 avail_in_ = 0;
};

#endif  // PDF_CODECS_CKL_GIFLZWDECODER_H_
