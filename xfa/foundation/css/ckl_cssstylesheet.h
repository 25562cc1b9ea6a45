// A parsed, immutable style sheet: its rules with their selectors and
// declarations, all in the sheet's own arena.
#ifndef XFA_FOUNDATION_CSS_CKL_CSSSTYLESHEET_H_
#define XFA_FOUNDATION_CSS_CKL_CSSSTYLESHEET_H_

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"
#include "xfa/foundation/css/ckl_cssdeclaration.h"
#include "xfa/foundation/css/ckl_cssselector.h"

class CKL_CSSSyntaxParser;
class IKL_BlockAllocator;

enum KL_CSSRuleType : KL_INT32 {
  KL_CSSRULE_STYLE = 1,
  KL_CSSRULE_MEDIA = 4,
  KL_CSSRULE_FONT_FACE = 5,
};

class IKL_CSSRule {
 public:
  virtual KL_CSSRuleType GetType() const = 0;

 protected:
  ~IKL_CSSRule() = default;
};

class CKL_CSSStyleRule final : public IKL_CSSRule {
 public:
  // selectors holds count chains and lives in the sheet's arena.
  CKL_CSSStyleRule(KL_INT32 count, CKL_CSSSelector* const* selectors)
      : count_(count), selectors_(selectors) {}

  KL_CSSRuleType GetType() const override { return KL_CSSRULE_STYLE; }
  virtual KL_INT32 CountSelectors() const { return count_; }
  virtual const CKL_CSSSelector* GetSelector(KL_INT32 index) const {
    return index >= 0 && index < count_ ? selectors_[index] : nullptr;
  }
  virtual const CKL_CSSDeclaration* GetDeclaration() const { return &declaration_; }
  CKL_CSSDeclaration* GetMutableDeclaration() { return &declaration_; }

 private:
  CKL_CSSDeclaration declaration_;
  KL_INT32 count_;
  CKL_CSSSelector* const* selectors_;
};

// Style rules that apply only for some media. Its rule list owns heap
// blocks, so the sheet destroys media rules explicitly.
class CKL_CSSMediaRule final : public IKL_CSSRule {
 public:
  explicit CKL_CSSMediaRule(KL_UINT32 media) : media_(media), rules_(100, sizeof(void*)) {}

  KL_CSSRuleType GetType() const override { return KL_CSSRULE_MEDIA; }
  virtual KL_UINT32 GetMediaList() const { return media_; }
  virtual KL_INT32 CountRules() const { return rules_.GetSize(); }
  virtual const IKL_CSSRule* GetRule(KL_INT32 index) const;
  CKL_BlockArray* GetRuleArray() { return &rules_; }

 private:
  KL_UINT32 media_;
  CKL_BlockArray rules_;
};

class CKL_CSSFontFaceRule final : public IKL_CSSRule {
 public:
  KL_CSSRuleType GetType() const override { return KL_CSSRULE_FONT_FACE; }
  virtual const CKL_CSSDeclaration* GetDeclaration() const { return &declaration_; }
  CKL_CSSDeclaration* GetMutableDeclaration() { return &declaration_; }

 private:
  CKL_CSSDeclaration declaration_;
};

class CKL_CSSStyleSheet : public CKL_Object {
 public:
  CKL_CSSStyleSheet(KL_UINT16 code_page, KL_UINT32 media);
  CKL_CSSStyleSheet(const CKL_CSSStyleSheet&) = delete;
  CKL_CSSStyleSheet& operator=(const CKL_CSSStyleSheet&) = delete;

  // Decrements the count; at 0 frees the sheet with every rule, value and
  // string it holds.
  void Release();
  KL_INT32 Retain() { return ++refs_; }
  // True when the sheet has a URL.
  bool GetUrl(CKL_WideString& url) const;
  KL_UINT32 GetMediaList() const { return media_; }
  KL_UINT16 GetCodePage() const { return code_page_; }
  KL_INT32 CountRules() const { return rules_.GetSize(); }
  // Borrowed: valid as long as the sheet. Null outside the list.
  const IKL_CSSRule* GetRule(KL_INT32 index) const;

  // Replaces the sheet's content by the rules of text. False when the text
  // cannot be read as a sheet (a syntax error, a malformed import, a nested
  // at-rule inside @media) or memory fails; the sheet is then empty.
  bool LoadFromText(const CKL_WideString& url, const char16_t* text, KL_INT32 length,
                    KL_UINT16 code_page);

 private:
  enum class Load { kContinue, kEnd, kError };

  ~CKL_CSSStyleSheet();
  void Clear();
  Load SkipRuleSet(CKL_CSSSyntaxParser* parser);
  Load LoadStyleRule(CKL_CSSSyntaxParser* parser, CKL_BlockArray* target);
  Load LoadFontFaceRule(CKL_CSSSyntaxParser* parser);
  Load LoadMediaRule(CKL_CSSSyntaxParser* parser);
  Load SkipImport(CKL_CSSSyntaxParser* parser);
  bool AppendRule(CKL_BlockArray* target, IKL_CSSRule* rule);
  KL_CSSDeclarationContext Context() { return {arena_, &strings_}; }

  KL_UINT16 code_page_;
  KL_INT32 refs_ = 1;
  KL_UINT32 media_;
  IKL_BlockAllocator* arena_ = nullptr;
  CKL_BlockArray rules_;
  CKL_WideString url_;
  // Load-time scratch.
  CKL_BlockArray selectors_;
  CKL_MapPtrToPtr strings_;
};

// Returns an owned sheet (count 1) loaded from text, or null when the load
// fails or memory runs out; release with Release(). Callers without a URL
// pass an empty one.
CKL_CSSStyleSheet* KL_CreateCSSStyleSheet(const CKL_WideString& url, const char16_t* text,
                                          KL_INT32 length, KL_UINT16 code_page, KL_UINT32 media);

#endif  // XFA_FOUNDATION_CSS_CKL_CSSSTYLESHEET_H_
