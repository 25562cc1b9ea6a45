// A dialog template built in memory (words, items aligned to 32 bits) for
// the chrome's small modal boxes that have no template in a pack.
#ifndef APP_CHROME_READER_DIALOGTEMPLATE_H_
#define APP_CHROME_READER_DIALOGTEMPLATE_H_

#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"

class Reader_DialogTemplate {
 public:
  // Control class ordinals of the template format.
  static constexpr WORD kButton = 0x0080;
  static constexpr WORD kEdit = 0x0081;
  static constexpr WORD kStatic = 0x0082;

  // A modal frame with caption and system menu, in dialog units.
  Reader_DialogTemplate(short cx, short cy, const std::u16string& caption) {
    Dword(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    Dword(0);
    count_at_ = words_.size();
    Word(0);
    Word(0);
    Word(0);
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(8);
    Text(u"MS Shell Dlg");
  }
  // A visible child control.
  void Item(WORD class_ordinal, const std::u16string& text, DWORD style, WORD id, short x, short y,
            short cx, short cy) {
    if (words_.size() % 2) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF);
    Word(class_ordinal);
    Text(text);
    Word(0);  // no creation data
    ++words_[count_at_];
  }
  LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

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
};

#endif  // APP_CHROME_READER_DIALOGTEMPLATE_H_
