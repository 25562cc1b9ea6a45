// What the dialog tests share: the test program's dialog pack, registered
// once, and a template built in memory as a caller would build one.
#ifndef PLATFORM_FRAMEWORK_TESTS_FW_DIALOG_SUPPORT_H_
#define PLATFORM_FRAMEWORK_TESTS_FW_DIALOG_SUPPORT_H_

#include <string_view>
#include <vector>

#include "fwdialogs_ids.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

namespace fwtest {

inline HMODULE DialogModule() {
  static const HMODULE module = [] {
    HMODULE m = GetModuleHandleW(nullptr);
    plat::RegisterModuleResources(m, fwdialogs_pack());
    return m;
  }();
  return module;
}

// A standard template: caption, the 8-point dialog font, and items of the
// predefined classes (0x80 Button, 0x81 Edit ...).
class MemoryTemplate {
 public:
  MemoryTemplate(DWORD style, std::u16string_view caption, short cx, short cy) {
    Dword(style | DS_SETFONT);
    Dword(0);
    words_.push_back(0);  // item count, set by Add
    Words({0, 0, static_cast<WORD>(cx), static_cast<WORD>(cy), 0, 0});
    Text(caption);
    words_.push_back(8);
    Text(u"MS Shell Dlg");
  }
  MemoryTemplate& Add(WORD class_ordinal, std::u16string_view text, WORD id, DWORD style, short x,
                      short y, short cx, short cy) {
    if (words_.size() % 2) words_.push_back(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Words({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy),
           id, 0xFFFF, class_ordinal});
    Text(text);
    words_.push_back(0);
    ++words_[4];
    return *this;
  }
  LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

 private:
  void Dword(DWORD v) { Words({LOWORD(v), HIWORD(v)}); }
  void Words(std::initializer_list<WORD> list) { words_.insert(words_.end(), list); }
  void Text(std::u16string_view s) {
    words_.insert(words_.end(), s.begin(), s.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

}  // namespace fwtest

#endif  // PLATFORM_FRAMEWORK_TESTS_FW_DIALOG_SUPPORT_H_
