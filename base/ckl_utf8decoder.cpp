#include "base/ckl_utf8decoder.h"

#include "base/kl_utf8_imp.h"

void CKL_UTF8Decoder::Input(KL_BYTE byte) {
  kl_utf8::DecodeStep(expected_, code_point_, byte, [this](char16_t u) { buffer_.AppendChar(u); });
}

void CKL_UTF8Decoder::AppendChar(KL_UINT32 code_point) {
  kl_utf8::PutCodePoint(code_point, [this](char16_t u) { buffer_.AppendChar(u); });
}

void CKL_UTF8Decoder::Clear() {
  expected_ = 0;
  buffer_.Clear();
}
