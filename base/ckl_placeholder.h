// A loaded or translated text with one value put in place. Such a text is
// never trusted as a printf-style format: the value goes in as text.
#ifndef BASE_CKL_PLACEHOLDER_H_
#define BASE_CKL_PLACEHOLDER_H_

#include "base/ckl_widestring.h"

// text with its first "%s" replaced by value; text itself without one.
inline CKL_WideString KL_FillPlaceholder(const CKL_WideString& text, const CKL_WideString& value) {
  const int at = text.Find(u"%s");
  if (at < 0) return text;
  return text.Left(at) + value + text.Mid(at + 2);
}

#endif  // BASE_CKL_PLACEHOLDER_H_
