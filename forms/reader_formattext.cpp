#include "forms/reader_formattext.h"

CKL_WideString Reader_FormatText(const CKL_WideString& pattern, const CKL_WideString& value) {
  const int32_t length = pattern.GetLength();
  CKL_WideString result;
  bool used = false;
  for (int32_t i = 0; i < length; ++i) {
    if (!used && pattern[i] == u'%' && i + 1 < length && pattern[i + 1] == u's') {
      result += value;
      used = true;
      ++i;
      continue;
    }
    // "%%" stays as it stands, so its second "%" cannot begin a conversion.
    if (pattern[i] == u'%' && i + 1 < length && pattern[i + 1] == u'%') {
      result += u"%%";
      ++i;
      continue;
    }
    result += pattern[i];
  }
  return result;
}
