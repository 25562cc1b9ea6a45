#include "base/ckl_utf8encoder.h"

#include "base/kl_utf8_imp.h"

void CKL_UTF8Encoder::Input(char16_t unit) {
  kl_utf8::EncodeStep(pending_high_, unit, [this](char c) { buffer_.AppendBlock(&c, 1); });
}
