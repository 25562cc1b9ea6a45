#include "widgets/pwl_replyformat.h"

#include <cstdio>
#include <string>

namespace reply_format_detail {

bool IsFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }

void AppendAscii(CKL_WideString& out, const char* text) {
  for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

// The printf text of one accepted conversion; the conversion is built
// from checked characters only.
void AppendNumber(CKL_WideString& out, const std::string& conversion, KL_INT32 number) {
  char buffer[320];
  if (conversion.back() == 'u')
    std::snprintf(buffer, sizeof(buffer), conversion.c_str(), static_cast<unsigned int>(number));
  else
    std::snprintf(buffer, sizeof(buffer), conversion.c_str(), static_cast<int>(number));
  AppendAscii(out, buffer);
}

}  // namespace reply_format_detail

CKL_WideString PWL_FormatReplyNumber(const CKL_WideString& pattern, KL_INT32 number) {
  using namespace reply_format_detail;
  CKL_WideString out;
  bool converted = false;
  const int length = pattern.GetLength();
  int i = 0;
  while (i < length) {
    const char16_t c = pattern[i];
    if (c != u'%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < length && pattern[i + 1] == u'%') {
      out += u'%';
      i += 2;
      continue;
    }
    int j = i + 1;
    std::string conversion = "%";
    while (j < length && IsFlag(pattern[j])) conversion += static_cast<char>(pattern[j++]);
    int digits = 0;
    while (j < length && pattern[j] >= u'0' && pattern[j] <= u'9') {
      conversion += static_cast<char>(pattern[j++]);
      ++digits;
    }
    const bool integer =
        j < length && (pattern[j] == u'd' || pattern[j] == u'i' || pattern[j] == u'u');
    if (!converted && integer && digits <= 3) {
      conversion += static_cast<char>(pattern[j]);
      AppendNumber(out, conversion, number);
      converted = true;
      i = j + 1;
      continue;
    }
    // Not the one conversion: the "%" stands for itself and the rest is
    // copied as ordinary text.
    out += u'%';
    ++i;
  }
  if (!converted) {
    if (!out.IsEmpty()) out += u' ';
    AppendNumber(out, "%d", number);
  }
  return out;
}
