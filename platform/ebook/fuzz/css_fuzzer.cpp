// libFuzzer target over the style layer: the input as a sheet and as a
// style attribute, cascaded over a small element chain.
#include <string_view>

#include "platform/ebook/lx_css.h"

int LectrixCssFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lx::StyleSheet sheet;
  size_t budget = 100000;
  lx::ParseStyleSheet(text, &sheet, &budget);
  std::vector<lx::Declaration> inline_style;
  lx::ParseDeclarations(text, &inline_style);
  const std::vector<lx::ElementKey> chain = {
      {"html", "", {}}, {"body", "b", {"main"}}, {"div", "", {"chapter", "x"}}, {"p", "p1", {"x"}}};
  const std::vector<const lx::StyleSheet*> sheets = {&lx::DefaultStyleSheet(), &sheet};
  lx::Style parent;
  for (size_t depth = 1; depth <= chain.size(); ++depth) {
    const std::vector<lx::ElementKey> part(chain.begin(), chain.begin() + long(depth));
    parent = lx::Cascade(sheets, part, inline_style, parent, 12, 300);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LectrixCssFuzzOne(data, size);
}
#endif
