// Writes dialog templates in memory for the dialog tests.
#ifndef PLATFORM_CONTROLS_TESTS_DIALOG_TEMPLATE_BUILDER_H_
#define PLATFORM_CONTROLS_TESTS_DIALOG_TEMPLATE_BUILDER_H_

#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"

namespace controls_test {

// Writes a standard template: words, DWORD-aligned items.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::u16string& caption,
                  const std::u16string& face = u"", WORD points = 0) {
    Dword(style);
    Dword(0);
    count_at_ = words_.size();
    Word(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // menu
    Word(0);  // class
    Text(caption);
    if (style & DS_SETFONT) {
      Word(points);
      Text(face);
    }
  }
  // class: an ordinal (0x80...) or, when name is given, a class name.
  TemplateBuilder& Item(WORD cls_ordinal, const std::u16string& text, DWORD style, WORD id, short x,
                        short y, short cx, short cy, const std::u16string& cls_name = u"") {
    if (words_.size() % 2) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    if (cls_name.empty()) {
      Word(0xFFFF);
      Word(cls_ordinal);
    } else {
      Text(cls_name);
    }
    Text(text);
    Word(0);  // no creation data
    ++words_[count_at_];
    return *this;
  }
  const DLGTEMPLATE* Get() {
    words_.resize(words_.size() + 8, 0);  // the parser never needs it; keeps reads inside
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }
  std::vector<WORD> words_;
  size_t count_at_ = 0;
};

}  // namespace controls_test

#endif  // PLATFORM_CONTROLS_TESTS_DIALOG_TEMPLATE_BUILDER_H_
