#include "base/kl_widechar.h"

#include <cwctype>

namespace widechar_detail {

bool IsSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }

// towlower may map a BMP character outside the BMP in some locales; such a
// mapping cannot be stored in one unit and is not applied.
char16_t Narrow(wint_t mapped, char16_t original) {
  return mapped <= 0xFFFF && !IsSurrogate(static_cast<char16_t>(mapped))
             ? static_cast<char16_t>(mapped)
             : original;
}

}  // namespace widechar_detail

char16_t KL_WideCharLower(char16_t ch) {
  if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? static_cast<char16_t>(ch + 32) : ch;
  if (widechar_detail::IsSurrogate(ch)) return ch;
  return widechar_detail::Narrow(std::towlower(static_cast<wint_t>(ch)), ch);
}

char16_t KL_WideCharUpper(char16_t ch) {
  if (ch < 0x80) return (ch >= 'a' && ch <= 'z') ? static_cast<char16_t>(ch - 32) : ch;
  if (widechar_detail::IsSurrogate(ch)) return ch;
  return widechar_detail::Narrow(std::towupper(static_cast<wint_t>(ch)), ch);
}

int KL_WideStrLen(const char16_t* text) {
  if (!text) return 0;
  const char16_t* p = text;
  while (*p) ++p;
  return static_cast<int>(p - text);
}

int KL_WideStrLenMax(const char16_t* text, int max_length) {
  if (!text) return 0;
  int n = 0;
  while (n < max_length && text[n]) ++n;
  return n;
}

int KL_WideStrCmp(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

int KL_WideStrICmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    char16_t x = KL_WideCharLower(*a);
    char16_t y = KL_WideCharLower(*b);
    if (x != y || !x) return static_cast<int>(x) - static_cast<int>(y);
  }
}

const char16_t* KL_WideStrChr(const char16_t* text, char16_t ch) {
  for (;; ++text) {
    if (*text == ch) return text;
    if (!*text) return nullptr;
  }
}

const char16_t* KL_WideStrStr(const char16_t* text, const char16_t* needle) {
  if (!*needle) return text;
  for (; *text; ++text) {
    if (*text != *needle) continue;
    int i = 1;
    while (needle[i] && text[i] == needle[i]) ++i;
    if (!needle[i]) return text;
  }
  return nullptr;
}
