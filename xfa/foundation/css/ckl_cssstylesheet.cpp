#include "xfa/foundation/css/ckl_cssstylesheet.h"

#include <memory>
#include <new>

#include "xfa/foundation/base/ikl_blockallocator.h"
#include "xfa/foundation/css/ckl_csssyntaxparser.h"

namespace css_sheet_detail {

struct ParserRelease {
  void operator()(CKL_CSSSyntaxParser* parser) const { parser->Release(); }
};
using ParserPtr = std::unique_ptr<CKL_CSSSyntaxParser, ParserRelease>;

IKL_CSSRule* RuleAt(const CKL_BlockArray& rules, KL_INT32 index) {
  if (index < 0 || index >= rules.GetSize()) return nullptr;
  return *static_cast<IKL_CSSRule**>(rules.GetAt(index));
}

}  // namespace css_sheet_detail

const IKL_CSSRule* CKL_CSSMediaRule::GetRule(KL_INT32 index) const {
  return css_sheet_detail::RuleAt(rules_, index);
}

CKL_CSSStyleSheet::CKL_CSSStyleSheet(KL_UINT16 code_page, KL_UINT32 media)
    : code_page_(code_page),
      media_(media),
      rules_(100, sizeof(void*)),
      selectors_(100, sizeof(void*)),
      strings_(10) {}

CKL_CSSStyleSheet::~CKL_CSSStyleSheet() { Clear(); }

void CKL_CSSStyleSheet::Release() {
  if (--refs_ <= 0) delete this;
}

bool CKL_CSSStyleSheet::GetUrl(CKL_WideString& url) const {
  url = url_;
  return !url_.IsEmpty();
}

const IKL_CSSRule* CKL_CSSStyleSheet::GetRule(KL_INT32 index) const {
  return css_sheet_detail::RuleAt(rules_, index);
}

void CKL_CSSStyleSheet::Clear() {
  // Media rules are the only arena objects that own heap memory.
  for (KL_INT32 i = 0; i < rules_.GetSize(); ++i) {
    IKL_CSSRule* rule = css_sheet_detail::RuleAt(rules_, i);
    if (rule->GetType() == KL_CSSRULE_MEDIA)
      static_cast<CKL_CSSMediaRule*>(rule)->~CKL_CSSMediaRule();
  }
  rules_.RemoveAll(false);
  selectors_.RemoveAll(false);
  strings_.RemoveAll();
  if (arena_) arena_->Release();
  arena_ = nullptr;
}

bool CKL_CSSStyleSheet::AppendRule(CKL_BlockArray* target, IKL_CSSRule* rule) {
  void* slot = rule ? target->EnsureItem(target->GetSize()) : nullptr;
  if (!slot) return false;
  *static_cast<IKL_CSSRule**>(slot) = rule;
  return true;
}

bool CKL_CSSStyleSheet::LoadFromText(const CKL_WideString& url, const char16_t* text,
                                     KL_INT32 length, KL_UINT16 code_page) {
  Clear();
  arena_ = KL_CreateAllocator(KL_ALLOCATOR_ARENA, 1024, 0);
  if (!arena_) return false;
  css_sheet_detail::ParserPtr parser(KL_CreateCSSSyntaxParser());
  bool ok = parser && parser->Init(text, length, 32, false);
  while (ok) {
    Load result = Load::kContinue;
    switch (parser->DoSyntaxParse()) {
      case KL_CSSSYNTAX_END_OF_TEXT:
        result = Load::kEnd;
        break;
      case KL_CSSSYNTAX_ERROR:
        result = Load::kError;
        break;
      case KL_CSSSYNTAX_IMPORT_RULE:
        result = SkipImport(parser.get());
        break;
      case KL_CSSSYNTAX_PAGE_RULE:
        result = SkipRuleSet(parser.get());
        break;
      case KL_CSSSYNTAX_STYLE_RULE:
        result = LoadStyleRule(parser.get(), &rules_);
        break;
      case KL_CSSSYNTAX_FONT_FACE_RULE:
        result = LoadFontFaceRule(parser.get());
        break;
      case KL_CSSSYNTAX_MEDIA_RULE:
        result = LoadMediaRule(parser.get());
        break;
      default:
        break;
    }
    if (result == Load::kError) ok = false;
    if (result != Load::kContinue) break;
  }
  selectors_.RemoveAll(false);
  strings_.RemoveAll();
  if (!ok) {
    Clear();
    return false;
  }
  code_page_ = code_page;
  url_ = url;
  return true;
}

CKL_CSSStyleSheet::Load CKL_CSSStyleSheet::SkipImport(CKL_CSSSyntaxParser* parser) {
  // Imported sheets are never fetched.
  for (;;) {
    switch (parser->DoSyntaxParse()) {
      case KL_CSSSYNTAX_URI:
        break;
      case KL_CSSSYNTAX_IMPORT_CLOSE:
        return Load::kContinue;
      case KL_CSSSYNTAX_END_OF_TEXT:
        return Load::kEnd;
      default:
        return Load::kError;
    }
  }
}

CKL_CSSStyleSheet::Load CKL_CSSStyleSheet::SkipRuleSet(CKL_CSSSyntaxParser* parser) {
  for (;;) {
    switch (parser->DoSyntaxParse()) {
      case KL_CSSSYNTAX_SELECTOR:
      case KL_CSSSYNTAX_DECL_OPEN:
      case KL_CSSSYNTAX_PROPERTY_NAME:
      case KL_CSSSYNTAX_PROPERTY_VALUE:
        break;
      case KL_CSSSYNTAX_DECL_CLOSE:
        return Load::kContinue;
      case KL_CSSSYNTAX_END_OF_TEXT:
        return Load::kEnd;
      default:
        return Load::kError;
    }
  }
}

CKL_CSSStyleSheet::Load CKL_CSSStyleSheet::LoadStyleRule(CKL_CSSSyntaxParser* parser,
                                                         CKL_BlockArray* target) {
  selectors_.RemoveAll(true);
  CKL_CSSStyleRule* rule = nullptr;
  const KL_CSSPropertyEntry* property = nullptr;
  CKL_WideString custom_name;
  KL_CSSDeclarationContext context = Context();
  for (;;) {
    const KL_CSSSyntaxStatus status = parser->DoSyntaxParse();
    KL_INT32 length = 0;
    const char16_t* text = parser->GetCurrentString(&length);
    switch (status) {
      case KL_CSSSYNTAX_SELECTOR:
        if (CKL_CSSSelector* chain = KL_ParseCSSSelector(arena_, text, length)) {
          if (void* slot = selectors_.EnsureItem(selectors_.GetSize()))
            *static_cast<CKL_CSSSelector**>(slot) = chain;
        }
        break;
      case KL_CSSSYNTAX_PROPERTY_NAME:
        property = KL_GetCSSPropertyByName(text, length);
        custom_name = property ? CKL_WideString() : CKL_WideString(text, length);
        break;
      case KL_CSSSYNTAX_PROPERTY_VALUE:
        if (!rule) break;
        if (property)
          (void)rule->GetMutableDeclaration()->AddProperty(context, property, text, length);
        else if (!custom_name.IsEmpty() && length > 0)
          rule->GetMutableDeclaration()->AddCustomProperty(context, custom_name,
                                                           custom_name.GetLength(), text, length);
        break;
      case KL_CSSSYNTAX_DECL_OPEN: {
        const KL_INT32 count = selectors_.GetSize();
        auto** copy =
            count ? static_cast<CKL_CSSSelector**>(arena_->Alloc(count * sizeof(void*))) : nullptr;
        void* memory = copy ? arena_->Alloc(sizeof(CKL_CSSStyleRule)) : nullptr;
        if (!memory) return SkipRuleSet(parser);
        for (KL_INT32 i = 0; i < count; ++i)
          copy[i] = *static_cast<CKL_CSSSelector**>(selectors_.GetAt(i));
        rule = new (memory) CKL_CSSStyleRule(count, copy);
        if (!AppendRule(target, rule)) return SkipRuleSet(parser);
        break;
      }
      case KL_CSSSYNTAX_DECL_CLOSE:
        // Custom entries alone do not keep a rule.
        if (rule && !rule->GetDeclaration()->HasProperties()) (void)target->RemoveLast(1);
        return Load::kContinue;
      case KL_CSSSYNTAX_END_OF_TEXT:
        return Load::kEnd;
      default:
        return Load::kError;
    }
  }
}

CKL_CSSStyleSheet::Load CKL_CSSStyleSheet::LoadFontFaceRule(CKL_CSSSyntaxParser* parser) {
  CKL_CSSFontFaceRule* rule = nullptr;
  const KL_CSSPropertyEntry* property = nullptr;
  KL_CSSDeclarationContext context = Context();
  for (;;) {
    const KL_CSSSyntaxStatus status = parser->DoSyntaxParse();
    KL_INT32 length = 0;
    const char16_t* text = parser->GetCurrentString(&length);
    switch (status) {
      case KL_CSSSYNTAX_DECL_OPEN:
        if (!rule) {
          void* memory = arena_->Alloc(sizeof(CKL_CSSFontFaceRule));
          if (!memory) return Load::kError;
          rule = new (memory) CKL_CSSFontFaceRule();
          if (!AppendRule(&rules_, rule)) return Load::kError;
        }
        break;
      case KL_CSSSYNTAX_PROPERTY_NAME:
        property = KL_GetCSSPropertyByName(text, length);
        break;
      case KL_CSSSYNTAX_PROPERTY_VALUE:
        if (rule && property)
          (void)rule->GetMutableDeclaration()->AddProperty(context, property, text, length);
        break;
      case KL_CSSSYNTAX_DECL_CLOSE:
        return Load::kContinue;
      case KL_CSSSYNTAX_END_OF_TEXT:
        return Load::kEnd;
      default:
        return Load::kError;
    }
  }
}

CKL_CSSStyleSheet::Load CKL_CSSStyleSheet::LoadMediaRule(CKL_CSSSyntaxParser* parser) {
  KL_UINT32 mask = 0;
  CKL_CSSMediaRule* rule = nullptr;
  for (;;) {
    const KL_CSSSyntaxStatus status = parser->DoSyntaxParse();
    KL_INT32 length = 0;
    const char16_t* text = parser->GetCurrentString(&length);
    switch (status) {
      case KL_CSSSYNTAX_MEDIA_TYPE:
        if (const KL_CSSMediaEntry* entry = KL_GetCSSMediaTypeByName(text, length))
          mask |= entry->mask;
        break;
      case KL_CSSSYNTAX_DECL_OPEN:
        if ((mask & media_) && !rule) {
          void* memory = arena_->Alloc(sizeof(CKL_CSSMediaRule));
          if (!memory) return Load::kError;
          rule = new (memory) CKL_CSSMediaRule(mask);
          if (!AppendRule(&rules_, rule)) {
            rule->~CKL_CSSMediaRule();
            return Load::kError;
          }
        }
        break;
      case KL_CSSSYNTAX_STYLE_RULE: {
        const Load result =
            rule ? LoadStyleRule(parser, rule->GetRuleArray()) : SkipRuleSet(parser);
        if (result != Load::kContinue) return result;
        break;
      }
      case KL_CSSSYNTAX_DECL_CLOSE:
        return Load::kContinue;
      case KL_CSSSYNTAX_END_OF_TEXT:
        return Load::kEnd;
      default:
        return Load::kError;
    }
  }
}

CKL_CSSStyleSheet* KL_CreateCSSStyleSheet(const CKL_WideString& url, const char16_t* text,
                                          KL_INT32 length, KL_UINT16 code_page, KL_UINT32 media) {
  auto* sheet = new CKL_CSSStyleSheet(code_page, media);
  if (!sheet) return nullptr;
  if (!sheet->LoadFromText(url, text, length, code_page)) {
    sheet->Release();
    return nullptr;
  }
  return sheet;
}
