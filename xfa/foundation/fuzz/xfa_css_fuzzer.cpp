// libFuzzer target over the rich-text style engine: the input is loaded as a
// whole sheet, indexed by a style selector and matched against a three-level
// element tree whose inline style attributes carry the same input. The
// first byte chooses how bytes become UTF-16 (widened bytes or UTF-16LE
// pairs). The seed corpus is xfa/foundation/fuzz/css_seeds; the test suite
// replays it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/foundation/css/ckl_csscomputedstyle.h"
#include "xfa/foundation/css/ckl_cssstyleselector.h"
#include "xfa/foundation/css/ckl_cssstylesheet.h"

namespace css_fuzzer_detail {

class Element final : public IKL_CSSTagProvider {
 public:
  Element(std::u16string tag, std::vector<std::pair<std::u16string, std::u16string>> attributes)
      : tag_(std::move(tag)), attributes_(std::move(attributes)) {}
  void GetTagName(CKL_WideStringView& name) override {
    name = CKL_WideStringView(tag_.data(), static_cast<int>(tag_.size()));
  }
  KL_POSITION GetFirstAttribute() override {
    return attributes_.empty() ? nullptr : reinterpret_cast<KL_POSITION>(uintptr_t{1});
  }
  void GetNextAttribute(KL_POSITION& position, CKL_WideStringView& name,
                        CKL_WideStringView& value) override {
    const size_t i = reinterpret_cast<uintptr_t>(position) - 1;
    name = CKL_WideStringView(attributes_[i].first.data(),
                              static_cast<int>(attributes_[i].first.size()));
    value = CKL_WideStringView(attributes_[i].second.data(),
                               static_cast<int>(attributes_[i].second.size()));
    position =
        i + 1 < attributes_.size() ? reinterpret_cast<KL_POSITION>(uintptr_t{i + 2}) : nullptr;
  }

 private:
  std::u16string tag_;
  std::vector<std::pair<std::u16string, std::u16string>> attributes_;
};

// Reads every value a layout would read, so stale pointers show.
unsigned Touch(CKL_CSSComputedStyle* style) {
  unsigned sum = 0;
  IKL_CSSFontStyle* font = style->GetFontStyles();
  for (KL_INT32 i = 0; i < font->CountFontFamilies(); ++i)
    for (const char16_t* name = font->GetFontFamily(i); name && *name; ++name) sum += *name;
  const KL_FLOAT size = font->GetFontSize();
  sum += font->GetFontWeight() + font->GetColor() + (size > 10.0f ? 1u : 0u);
  KL_CSSRect rect;
  if (style->GetBoundaryStyles()->GetMarginWidth(&rect)) sum += rect.left;
  sum += style->GetParagraphStyles()->GetTextDecoration();
  CKL_WideString value;
  if (style->GetCustomStyle(u"x", value)) sum += value.GetLength();
  return sum;
}

constexpr char16_t kFallbackSheet[] = u"p{color:red} .c span{font-size:2em} #i{margin:1pt}";

}  // namespace css_fuzzer_detail

int KL_XFACssFuzzOne(const uint8_t* data, size_t size) {
  using namespace css_fuzzer_detail;
  if (size < 1 || size > (1 << 16)) return 0;
  std::u16string text;
  if (data[0] & 1) {
    for (size_t i = 1; i + 1 < size; i += 2)
      text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  } else {
    for (size_t i = 1; i < size; ++i) text += static_cast<char16_t>(data[i]);
  }
  const KL_INT32 length = static_cast<KL_INT32>(text.size());
  CKL_CSSStyleSheet* sheet =
      KL_CreateCSSStyleSheet(CKL_WideString(u"/forms/a.css"), text.data(), length, 65001, 0xFF);
  CKL_CSSStyleSheet* fallback = KL_CreateCSSStyleSheet(
      CKL_WideString(), kFallbackSheet,
      static_cast<KL_INT32>(std::char_traits<char16_t>::length(kFallbackSheet)), 65001, 0xFF);
  CKL_CSSStyleSelector* selector = KL_CreateCSSStyleSelector();
  if (!selector || !fallback) __builtin_trap();
  selector->SetDefaultFontSize(10);
  selector->SetStyleSheet(0, fallback);
  selector->SetStyleSheet(2, sheet);
  selector->UpdateStyleIndex(0xFF);

  Element body(u"body", {});
  Element p(u"p", {{u"class", u"c"}, {u"id", u"i"}, {u"style", text}});
  Element span(u"span", {{u"style", text}, {u"align", text}});
  Element* path[] = {&body, &p, &span};
  CKL_CSSElementStack* stack = selector->GetElementStack();
  CKL_CSSComputedStyle* styles[3] = {};
  unsigned sum = 0;
  for (int level = 0; level < 3; ++level) {
    stack->OnEnterTag(path[level]);
    std::vector<const CKL_CSSDeclaration*> declarations;
    const KL_INT32 count = selector->MatchDeclarations(stack, declarations);
    styles[level] = selector->CreateComputedStyle(level ? styles[level - 1] : nullptr);
    if (!styles[level]) __builtin_trap();
    selector->ComputeStyle(path[level], declarations.data(), count, styles[level]);
    sum += Touch(styles[level]);
  }
  for (CKL_CSSComputedStyle* style : styles) style->Release();
  selector->Release();
  fallback->Release();
  if (sheet) sheet->Release();
  return sum == 0xFFFFFFFF ? 1 : 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KL_XFACssFuzzOne(data, size);
  return 0;
}
#endif
