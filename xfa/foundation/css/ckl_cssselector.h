// Selector chains: the subject's compound first, then each compound to its
// left. Only type, class and id selectors with descendant combinators exist.
#ifndef XFA_FOUNDATION_CSS_CKL_CSSSELECTOR_H_
#define XFA_FOUNDATION_CSS_CKL_CSSSELECTOR_H_

#include "base/kl_types.h"

class IKL_BlockAllocator;

enum KL_CSSSelectorType : KL_INT32 {
  KL_CSSSELECTOR_ELEMENT = 0,     // the compound the element itself must match
  KL_CSSSELECTOR_DESCENDANT = 1,  // an ancestor's element name
  KL_CSSSELECTOR_CLASS = 2,
  KL_CSSSELECTOR_ID = 3,
};

// The hash of the universal element name "*".
constexpr KL_UINT32 KL_CSS_UNIVERSAL_HASH = 42;

class CKL_CSSSelector {
 public:
  CKL_CSSSelector(KL_CSSSelectorType type, KL_UINT32 hash, CKL_CSSSelector* next)
      : type_(type), hash_(hash), next_(next) {}

  KL_CSSSelectorType GetType() const { return type_; }
  // Element names are hashed with case folded; class and id names as they
  // stand.
  KL_UINT32 GetNameHash() const { return hash_; }
  const CKL_CSSSelector* GetNext() const { return next_; }
  void SetNext(CKL_CSSSelector* next) { next_ = next; }

 private:
  KL_CSSSelectorType type_;
  KL_UINT32 hash_;
  CKL_CSSSelector* next_;
};

// Parses one selector text into a chain in allocator memory. Null for a
// selector with ":", ">", "[" or any other unsupported character (the whole
// selector is then dropped), or when memory fails.
CKL_CSSSelector* KL_ParseCSSSelector(IKL_BlockAllocator* allocator, const char16_t* text,
                                     KL_INT32 length);

#endif  // XFA_FOUNDATION_CSS_CKL_CSSSELECTOR_H_
