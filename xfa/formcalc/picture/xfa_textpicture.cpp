#include "xfa/formcalc/picture/xfa_textpicture.h"

#include "xfa/formcalc/picture/xfa_picture.h"

namespace xfa_textpicture_detail {

// Whether c fills the symbol position sym ("9", "A", "O", "0"; "X" takes
// anything).
bool Fills(char16_t sym, char16_t c) {
  switch (sym) {
    case u'9':
      return XFA_IsDigit(c);
    case u'A':
      return XFA_IsLetter(c);
    case u'O':
    case u'0':
      return XFA_IsLetter(c) || XFA_IsDigit(c);
    default:
      return true;
  }
}

bool IsTextSymbol(char16_t c) {
  return c == u'A' || c == u'X' || c == u'O' || c == u'0' || c == u'9';
}

}  // namespace xfa_textpicture_detail

using namespace xfa_textpicture_detail;

std::u16string XFA_FormatText(const std::u16string& value, const std::u16string& picture,
                              const IXFA_Locale*, bool strip_separators) {
  if (picture.empty()) return {};
  const std::u16string body = value.empty()
                                  ? XFA_GetNullOrZeroPicture(picture, true)
                                  : XFA_StripTextCategory(XFA_GetFirstPlainAlternative(picture));
  const std::u16string v =
      strip_separators ? XFA_ScanPictureSymbols(value, kXFA_TextSeparators) : value;
  std::u16string out;
  size_t n = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const char16_t c = body[i];
    if (c == u'\'') {
      size_t close = body.find(u'\'', i + 1);
      if (close == std::u16string::npos) close = body.size();
      out.append(body, i + 1, close - i - 1);
      i = close;
    } else if (IsTextSymbol(c)) {
      if (n < v.size() && Fills(c, v[n])) out.push_back(v[n++]);
    } else {
      out.push_back(c);
    }
  }
  return n == v.size() ? out : value;
}

int XFA_ParseTextWithPictureToValue(const std::u16string& text, const std::u16string& picture,
                                    const IXFA_Locale* locale, std::u16string& value) {
  value.clear();
  if (picture.empty() || text.empty() || !locale) return 0;
  const std::u16string body = XFA_StripTextCategory(picture);
  size_t j = 0, k = 0;
  while (j < body.size() && k < text.size()) {
    const char16_t c = body[j];
    if (c == u'\'') {
      size_t close = body.find(u'\'', j + 1);
      if (close == std::u16string::npos) close = body.size();
      for (size_t q = j + 1; q < close; ++q) {
        if (k >= text.size() || text[k] != body[q]) {
          value = text;
          return static_cast<int>(k);
        }
        ++k;
      }
      j = close + 1;
      continue;
    }
    if (IsTextSymbol(c)) {
      if (Fills(c, text[k])) value.push_back(text[k++]);
    } else {
      if (text[k] != c) {
        value = text;
        return static_cast<int>(k);
      }
      ++k;
    }
    ++j;
  }
  if (j < body.size() || k < text.size()) value = text;
  return static_cast<int>(k);
}

bool XFA_ParseTextWithPicture(const std::u16string& entry, const std::u16string& picture,
                              const IXFA_Locale*, bool keep_separators, int* position) {
  if (picture.empty()) return true;
  int b = position ? *position : 0;
  if (b < 0) b = 0;
  if (b >= static_cast<int>(entry.size())) return false;
  std::u16string body = XFA_StripTextCategory(picture);
  // A view, not a copy: each alternative of a picture walks the entry anew.
  std::u16string_view text = std::u16string_view(entry).substr(b);
  std::u16string stripped;
  if (!keep_separators) {
    stripped = XFA_ScanPictureSymbols(std::u16string(text), kXFA_TextSeparators);
    text = stripped;
    body = XFA_ScanPictureSymbols(body, kXFA_TextSeparators);
  }
  size_t j = 0, k = 0;
  while (j < body.size() && k < text.size()) {
    const char16_t c = body[j];
    if (c == u'\'') {
      size_t close = body.find(u'\'', j + 1);
      if (close == std::u16string::npos) close = body.size();
      size_t q = j + 1;
      for (; q < close && k < text.size(); ++q, ++k) {
        if (text[k] != body[q]) return false;
      }
      // An entry that ends inside the literal has not used the body up.
      j = q < close ? q : close + 1;
      continue;
    }
    if (IsTextSymbol(c) ? !Fills(c, text[k]) : text[k] != c) return false;
    ++j;
    ++k;
  }
  if (position) {
    *position = b + static_cast<int>(k);
    return true;
  }
  return j >= body.size() && k >= text.size();
}

bool XFA_ParseText(const std::u16string& text, const std::u16string& picture,
                   const IXFA_Locale* locale, bool keep_separators, int* position) {
  return XFA_ParseTextWithPicture(text, picture, locale, keep_separators, position);
}

std::unique_ptr<std::u16string> XFA_CreateText(const std::u16string& text) {
  return std::make_unique<std::u16string>(text);
}

std::unique_ptr<std::u16string> XFA_CreateTextValue(const std::u16string& text,
                                                    const std::u16string& picture,
                                                    const IXFA_Locale* locale) {
  auto value = std::make_unique<std::u16string>();
  XFA_ParseTextWithPictureToValue(text, picture, locale, *value);
  return value;
}
