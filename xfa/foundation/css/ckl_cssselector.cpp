#include "xfa/foundation/css/ckl_cssselector.h"

#include <new>
#include <vector>

#include "xfa/foundation/base/ikl_blockallocator.h"
#include "xfa/foundation/base/kl_textutil.h"

namespace css_selector_detail {

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool IsNameChar(char16_t c) {
  return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

struct Node {
  KL_CSSSelectorType type;
  KL_UINT32 hash;
};

}  // namespace css_selector_detail

CKL_CSSSelector* KL_ParseCSSSelector(IKL_BlockAllocator* allocator, const char16_t* text,
                                     KL_INT32 length) {
  using namespace css_selector_detail;
  if (!allocator || !text || length <= 0) return nullptr;
  for (KL_INT32 i = 0; i < length; ++i)
    if (text[i] == u':' || text[i] == u'>' || text[i] == u'[') return nullptr;

  // Compounds in text order; each one's element node first.
  std::vector<std::vector<Node>> compounds;
  KL_INT32 i = 0;
  while (i < length) {
    if (text[i] == u' ') {
      ++i;
      continue;
    }
    std::vector<Node> compound;
    const char16_t c = text[i];
    if (c == u'*') {
      compound.push_back({KL_CSSSELECTOR_ELEMENT, KL_CSS_UNIVERSAL_HASH});
      ++i;
    } else if (IsLetter(c)) {
      const KL_INT32 start = i;
      while (i < length && IsNameChar(text[i])) ++i;
      compound.push_back(
          {KL_CSSSELECTOR_ELEMENT, KL_WideStringHash(text + start, i - start, true)});
    } else if (c == u'#' || c == u'.') {
      compound.push_back({KL_CSSSELECTOR_ELEMENT, KL_CSS_UNIVERSAL_HASH});
    } else {
      return nullptr;
    }
    while (i < length && (text[i] == u'#' || text[i] == u'.')) {
      const KL_CSSSelectorType type = text[i] == u'#' ? KL_CSSSELECTOR_ID : KL_CSSSELECTOR_CLASS;
      const KL_INT32 start = ++i;
      while (i < length && IsNameChar(text[i])) ++i;
      if (i == start) return nullptr;
      compound.push_back({type, KL_WideStringHash(text + start, i - start, false)});
    }
    if (i < length && text[i] != u' ') return nullptr;
    compounds.push_back(std::move(compound));
  }
  if (compounds.empty()) return nullptr;

  CKL_CSSSelector* head = nullptr;
  CKL_CSSSelector* tail = nullptr;
  for (size_t k = compounds.size(); k-- > 0;) {
    const bool subject = k + 1 == compounds.size();
    for (const Node& node : compounds[k]) {
      KL_CSSSelectorType type = node.type;
      if (type == KL_CSSSELECTOR_ELEMENT && !subject) type = KL_CSSSELECTOR_DESCENDANT;
      void* memory = allocator->Alloc(sizeof(CKL_CSSSelector));
      if (!memory) return nullptr;
      auto* selector = new (memory) CKL_CSSSelector(type, node.hash, nullptr);
      if (tail)
        tail->SetNext(selector);
      else
        head = selector;
      tail = selector;
    }
  }
  return head;
}
