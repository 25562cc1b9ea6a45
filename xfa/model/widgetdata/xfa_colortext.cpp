#include "xfa/model/widgetdata/xfa_colortext.h"

namespace {

bool IsColorBlank(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r'; }

class ColorReader {
 public:
  explicit ColorReader(CKL_WideStringView text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.GetLength() && IsColorBlank(text_[pos_])) ++pos_;
  }
  KL_DWORD Component() {
    KL_BYTE value = 0;
    for (; pos_ < text_.GetLength() && text_[pos_] >= u'0' && text_[pos_] <= u'9'; ++pos_)
      value = static_cast<KL_BYTE>(value * 10 + (text_[pos_] - u'0'));
    return value;
  }
  bool Comma() {
    if (pos_ >= text_.GetLength() || text_[pos_] != u',') return false;
    ++pos_;
    return true;
  }

 private:
  CKL_WideStringView text_;
  int pos_ = 0;
};

}  // namespace

KL_DWORD XFA_ParseColorTriplet(CKL_WideStringView text) {
  ColorReader reader(text);
  KL_DWORD red = 0;
  KL_DWORD green = 0;
  KL_DWORD blue = 0;
  reader.SkipBlanks();
  red = reader.Component();
  if (reader.Comma()) {
    reader.SkipBlanks();
    green = reader.Component();
    if (reader.Comma()) {
      reader.SkipBlanks();
      blue = reader.Component();
    }
  }
  return 0xFF000000u | red << 16 | green << 8 | blue;
}
