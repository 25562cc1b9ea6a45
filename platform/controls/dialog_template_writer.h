// Writes a dialog template in memory (words, items aligned to 32 bits), for
// dialogs made at run time that have no template in a pack.
#ifndef PLATFORM_CONTROLS_DIALOG_TEMPLATE_WRITER_H_
#define PLATFORM_CONTROLS_DIALOG_TEMPLATE_WRITER_H_

#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"

namespace plat {

class DialogTemplateWriter {
 public:
  // Control class ordinals of the template format.
  static constexpr WORD kButton = 0x0080;
  static constexpr WORD kEdit = 0x0081;
  static constexpr WORD kStatic = 0x0082;

  // The face and point size are written only when the style has DS_SETFONT.
  DialogTemplateWriter(DWORD style, short x, short y, short cx, short cy,
                       const std::u16string& caption, const std::u16string& face = u"",
                       WORD points = 0) {
    Dword(style);
    Dword(0);
    count_at_ = words_.size();
    Word(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    if (style & DS_SETFONT) {
      Word(points);
      Text(face);
    }
  }
  // A visible child control: the class is an ordinal (kButton ...) or, when
  // a name is given, that class name.
  DialogTemplateWriter& Item(WORD class_ordinal, const std::u16string& text, DWORD style, WORD id,
                             short x, short y, short cx, short cy,
                             const std::u16string& class_name = u"") {
    if (words_.size() % 2) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    if (class_name.empty()) {
      Word(0xFFFF);
      Word(class_ordinal);
    } else {
      Text(class_name);
    }
    Text(text);
    Word(0);  // no creation data
    ++words_[count_at_];
    return *this;
  }
  // The template; the writer must outlive its use. Zero words follow the
  // last item so that a reader looking ahead stays inside the block.
  LPCDLGTEMPLATEW Get() {
    if (!padded_) {
      words_.resize(words_.size() + 8, 0);
      padded_ = true;
    }
    return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data());
  }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(const std::u16string& text) {
    for (char16_t c : text) Word(c);
    Word(0);
  }

  std::vector<WORD> words_;
  size_t count_at_ = 0;
  bool padded_ = false;
};

}  // namespace plat

#endif  // PLATFORM_CONTROLS_DIALOG_TEMPLATE_WRITER_H_
