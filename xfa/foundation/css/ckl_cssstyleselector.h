// Decides which declarations apply to an element of a rich-text tree, in
// which order, and applies them with the element's own style and align
// attributes to a computed style.
#ifndef XFA_FOUNDATION_CSS_CKL_CSSSTYLESELECTOR_H_
#define XFA_FOUNDATION_CSS_CKL_CSSSTYLESELECTOR_H_

#include <memory>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_position.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"
#include "xfa/foundation/base/ikl_blockallocator.h"

class CKL_CSSComputedStyle;
class CKL_CSSDeclaration;
class CKL_CSSSelector;
class CKL_CSSStyleSheet;
class CKL_TextFontManager;
class IKL_CSSRule;

// An element as the selector reads it; implemented by the rich-text layer.
class IKL_CSSTagProvider {
 public:
  virtual void GetTagName(CKL_WideStringView& name) = 0;
  // Null when the element has no attributes.
  virtual KL_POSITION GetFirstAttribute() = 0;
  // Gives the attribute at position and advances it (null after the last).
  virtual void GetNextAttribute(KL_POSITION& position, CKL_WideStringView& name,
                                CKL_WideStringView& value) = 0;

 protected:
  ~IKL_CSSTagProvider() = default;
};

// What a font loader hands back; released at once by the selector.
class IKL_CSSLoadedFont {
 public:
  virtual void Release() = 0;

 protected:
  ~IKL_CSSLoadedFont() = default;
};

// Loads the font files named by @font-face rules.
class IKL_CSSFontLoader {
 public:
  // Returns an owned font or null; the selector calls it as (0, path, 1).
  virtual IKL_CSSLoadedFont* LoadFontFile(KL_INT32 kind, const CKL_WideString& path,
                                          KL_INT32 flags) = 0;

 protected:
  ~IKL_CSSFontLoader() = default;
};

// The elements the caller is inside, innermost on top.
class CKL_CSSElementStack {
 public:
  struct Record {
    IKL_CSSTagProvider* provider;
    const Record* parent;
    KL_UINT32 id_hash;
    KL_UINT32 class_hash;
    KL_UINT32 tag_hash;  // 0 when absent
  };

  CKL_CSSElementStack() : records_(100, sizeof(Record)) {}
  // Borrows provider until the matching OnLeaveTag.
  void OnEnterTag(IKL_CSSTagProvider* provider);
  void OnLeaveTag() { records_.Pop(); }
  // Null when empty. Borrowed: valid until the record is popped.
  const Record* GetTop() const { return static_cast<const Record*>(records_.GetTop()); }
  void Clear() { records_.RemoveAll(true); }

 private:
  CKL_BlockStack records_;
};

// The rules of one origin filed by their subject's id, tag and class.
class CKL_CSSRuleCollection {
 public:
  struct Entry {
    const CKL_CSSSelector* selector;
    const CKL_CSSDeclaration* declaration;
    KL_UINT32 priority;  // specificity plus order number
    Entry* next;
  };

  CKL_CSSRuleCollection() : ids_(10), tags_(10), classes_(10) {}
  void Clear();
  // Files one selector of a rule. False when memory fails.
  bool AddEntry(IKL_BlockAllocator* arena, const CKL_CSSSelector* selector,
                const CKL_CSSDeclaration* declaration);
  KL_INT32 CountEntries() const { return count_; }
  // Appends every entry that matches the element.
  void Gather(const CKL_CSSElementStack::Record* element, std::vector<const Entry*>& out) const;

 private:
  static void GatherList(const Entry* list, const CKL_CSSElementStack::Record* element,
                         std::vector<const Entry*>& out);
  static void GatherMap(const CKL_MapPtrToPtr& map, KL_UINT32 hash,
                        const CKL_CSSElementStack::Record* element, std::vector<const Entry*>& out);

  CKL_MapPtrToPtr ids_;
  CKL_MapPtrToPtr tags_;
  CKL_MapPtrToPtr classes_;
  Entry* universal_ = nullptr;
  KL_INT32 count_ = 0;
};

// True when the chain matches the element (descendant parts searched among
// its ancestors, nearest first).
bool KL_MatchCSSSelector(const CKL_CSSSelector* chain, const CKL_CSSElementStack::Record* element);

class CKL_CSSStyleSelector : public CKL_Object {
 public:
  static constexpr KL_INT32 kOrigins = 3;

  CKL_CSSStyleSelector();
  ~CKL_CSSStyleSelector();
  CKL_CSSStyleSelector(const CKL_CSSStyleSelector&) = delete;
  CKL_CSSStyleSelector& operator=(const CKL_CSSStyleSelector&) = delete;

  // The sheets are not released; their creator keeps them alive.
  void Release() { delete this; }
  // Borrowed until replaced or the selector is released.
  void SetFontLoader(IKL_CSSFontLoader* loader) { font_loader_ = loader; }
  void SetFontManager(CKL_TextFontManager* manager) { font_manager_ = manager; }
  void SetDefaultFontSize(KL_FLOAT size) { default_font_size_ = size; }
  KL_FLOAT GetDefaultFontSize() const { return default_font_size_; }
  // Makes sheet (borrowed) the origin's only sheet, or empties the origin.
  // False for an origin outside 0-2.
  bool SetStyleSheet(KL_INT32 origin, CKL_CSSStyleSheet* sheet);
  bool SetStyleSheets(KL_INT32 origin, CKL_CSSStyleSheet* const* sheets, KL_INT32 count);
  // Priority slot 0 is the strongest; at creation slots 0, 1, 2 hold
  // origins 2, 1, 0.
  void SetStylePriority(KL_INT32 origin, KL_INT32 slot);
  // Files the rules of every sheet for the media mask and loads the fonts
  // of @font-face rules when a loader and a font manager are set.
  void UpdateStyleIndex(KL_UINT32 media);
  // The element stack, created on first use and emptied on every call; null
  // when memory fails. Borrowed: valid as long as the selector.
  CKL_CSSElementStack* GetElementStack();
  // Returns an owned style (count 1) or null; release with Release(). It
  // must not outlive the selector.
  CKL_CSSComputedStyle* CreateComputedStyle(const CKL_CSSComputedStyle* parent);
  // Fills declarations with those that apply to the top of the stack,
  // weakest first, and returns their number.
  KL_INT32 MatchDeclarations(const CKL_CSSElementStack* stack,
                             std::vector<const CKL_CSSDeclaration*>& declarations);
  // The declaration of the element's own style and align attributes, made
  // in arena, or null when it has none. Borrowed: valid as long as arena,
  // which the caller keeps for as long as it uses the declaration (the
  // styles computed from it need it no longer).
  CKL_CSSDeclaration* ReadAttributes(IKL_CSSTagProvider* provider, IKL_BlockAllocator* arena);
  // Applies the declarations and the element's style and align attributes.
  void ComputeStyle(IKL_CSSTagProvider* provider, const CKL_CSSDeclaration* const* declarations,
                    KL_INT32 count, CKL_CSSComputedStyle* style);

 private:
  struct AllocatorRelease {
    void operator()(IKL_BlockAllocator* allocator) const { allocator->Release(); }
  };
  using AllocatorPtr = std::unique_ptr<IKL_BlockAllocator, AllocatorRelease>;

  void FileRules(CKL_CSSRuleCollection& collection, const CKL_CSSStyleSheet* sheet,
                 const IKL_CSSRule* rule, KL_UINT32 media);
  void LoadFontFace(const CKL_CSSStyleSheet* sheet, const IKL_CSSRule* rule);

  IKL_CSSFontLoader* font_loader_ = nullptr;
  CKL_TextFontManager* font_manager_ = nullptr;
  KL_FLOAT default_font_size_ = 12.0f;
  std::vector<CKL_CSSStyleSheet*> sheets_[kOrigins];
  CKL_CSSRuleCollection collections_[kOrigins];
  AllocatorPtr rule_arena_;
  KL_INT32 priority_[kOrigins] = {2, 1, 0};
  AllocatorPtr style_pool_;
  std::unique_ptr<CKL_CSSElementStack> element_stack_;
  std::vector<const CKL_CSSRuleCollection::Entry*> scratch_;
};

// Returns an owned selector, or null when memory fails; release with
// Release().
CKL_CSSStyleSelector* KL_CreateCSSStyleSelector();

#endif  // XFA_FOUNDATION_CSS_CKL_CSSSTYLESELECTOR_H_
