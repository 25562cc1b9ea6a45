// The reply subject of popup notes: a host-translated pattern holding one
// integer conversion, filled with the reply's number. The pattern comes
// from translation files, so it is never handed to printf as it stands.
#ifndef WIDGETS_PWL_REPLYFORMAT_H_
#define WIDGETS_PWL_REPLYFORMAT_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

// Formats the first "%d", "%i" or "%u" (with flags "-+ #0" and a width of
// at most three digits) with the number; "%%" gives "%", and every other
// "%" sequence, a second conversion included, is written as it stands. A
// pattern without a conversion gets the number after a space (an empty
// pattern gives the number alone).
CKL_WideString PWL_FormatReplyNumber(const CKL_WideString& pattern, KL_INT32 number);

#endif  // WIDGETS_PWL_REPLYFORMAT_H_
