#include "xfa/foundation/css/ckl_cssstyleselector.h"

#include <algorithm>
#include <new>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_csscomputedstyle.h"
#include "xfa/foundation/css/ckl_cssdeclaration.h"
#include "xfa/foundation/css/ckl_cssselector.h"
#include "xfa/foundation/css/ckl_cssstylesheet.h"
#include "xfa/foundation/css/ckl_csssyntaxparser.h"

namespace css_selector_cascade_detail {

void* HashKey(KL_UINT32 hash) { return reinterpret_cast<void*>(static_cast<KL_UINTPTR>(hash)); }

KL_UINT32 FoldedHash(const CKL_WideStringView& text) {
  return KL_WideStringHash(text.GetPtr(), text.GetLength(), true);
}

// A view's text hashed; an empty view hashes to 0 (the "absent" value).
KL_UINT32 ExactHash(const CKL_WideStringView& text) {
  return text.IsEmpty() ? 0 : KL_WideStringHash(text.GetPtr(), text.GetLength(), false);
}

KL_UINT32 Specificity(const CKL_CSSSelector* chain) {
  KL_UINT32 weight = 0;
  for (; chain; chain = chain->GetNext()) {
    switch (chain->GetType()) {
      case KL_CSSSELECTOR_ELEMENT:
      case KL_CSSSELECTOR_DESCENDANT:
        if (chain->GetNameHash() != KL_CSS_UNIVERSAL_HASH) weight += 0x10000;
        break;
      case KL_CSSSELECTOR_CLASS:
        weight += 0x100000;
        break;
      case KL_CSSSELECTOR_ID:
        weight += 0x1000000;
        break;
    }
  }
  return weight;
}

struct ParserRelease {
  void operator()(CKL_CSSSyntaxParser* parser) const { parser->Release(); }
};

}  // namespace css_selector_cascade_detail

void CKL_CSSElementStack::OnEnterTag(IKL_CSSTagProvider* provider) {
  using namespace css_selector_cascade_detail;
  const Record* parent = GetTop();
  auto* record = static_cast<Record*>(records_.Push());
  if (!record) return;
  *record = Record{provider, parent, 0, 0, 0};
  if (!provider) return;
  CKL_WideStringView tag;
  provider->GetTagName(tag);
  record->tag_hash = tag.IsEmpty() ? 0 : FoldedHash(tag);
  static const KL_UINT32 kId = KL_WideStringHash(u"id", 2, true);
  static const KL_UINT32 kClass = KL_WideStringHash(u"class", 5, true);
  for (KL_POSITION position = provider->GetFirstAttribute(); position;) {
    CKL_WideStringView name, value;
    provider->GetNextAttribute(position, name, value);
    const KL_UINT32 name_hash = FoldedHash(name);
    // The whole class attribute is one class name.
    if (name_hash == kId)
      record->id_hash = ExactHash(value);
    else if (name_hash == kClass)
      record->class_hash = ExactHash(value);
  }
}

bool KL_MatchCSSSelector(const CKL_CSSSelector* chain, const CKL_CSSElementStack::Record* element) {
  for (; chain; chain = chain->GetNext()) {
    const KL_UINT32 hash = chain->GetNameHash();
    switch (chain->GetType()) {
      case KL_CSSSELECTOR_ELEMENT:
        if (hash != KL_CSS_UNIVERSAL_HASH && hash != element->tag_hash) return false;
        break;
      case KL_CSSSELECTOR_CLASS:
        if (hash != element->class_hash) return false;
        break;
      case KL_CSSSELECTOR_ID:
        if (hash != element->id_hash) return false;
        break;
      case KL_CSSSELECTOR_DESCENDANT:
        for (const auto* ancestor = element->parent; ancestor; ancestor = ancestor->parent) {
          if ((hash == KL_CSS_UNIVERSAL_HASH || hash == ancestor->tag_hash) &&
              KL_MatchCSSSelector(chain->GetNext(), ancestor))
            return true;
        }
        return false;
    }
  }
  return true;
}

void CKL_CSSRuleCollection::Clear() {
  ids_.RemoveAll();
  tags_.RemoveAll();
  classes_.RemoveAll();
  universal_ = nullptr;
  count_ = 0;
}

bool CKL_CSSRuleCollection::AddEntry(IKL_BlockAllocator* arena, const CKL_CSSSelector* selector,
                                     const CKL_CSSDeclaration* declaration) {
  using namespace css_selector_cascade_detail;
  auto* entry = static_cast<Entry*>(arena->Alloc(sizeof(Entry)));
  if (!entry) return false;
  ++count_;
  *entry =
      Entry{selector, declaration, Specificity(selector) + static_cast<KL_UINT32>(count_), nullptr};
  CKL_MapPtrToPtr* map = nullptr;
  KL_UINT32 key = 0;
  const CKL_CSSSelector* next = selector->GetNext();
  if (selector->GetNameHash() != KL_CSS_UNIVERSAL_HASH) {
    map = &tags_;
    key = selector->GetNameHash();
  } else if (next && next->GetType() == KL_CSSSELECTOR_CLASS) {
    map = &classes_;
    key = next->GetNameHash();
  } else if (next && next->GetType() == KL_CSSSELECTOR_ID) {
    map = &ids_;
    key = next->GetNameHash();
  }
  if (!map) {
    entry->next = universal_;
    universal_ = entry;
    return true;
  }
  void* head = nullptr;
  (void)map->Lookup(HashKey(key), head);
  entry->next = static_cast<Entry*>(head);
  return map->SetAt(HashKey(key), entry);
}

void CKL_CSSRuleCollection::GatherList(const Entry* list,
                                       const CKL_CSSElementStack::Record* element,
                                       std::vector<const Entry*>& out) {
  for (; list; list = list->next)
    if (KL_MatchCSSSelector(list->selector, element)) out.push_back(list);
}

void CKL_CSSRuleCollection::GatherMap(const CKL_MapPtrToPtr& map, KL_UINT32 hash,
                                      const CKL_CSSElementStack::Record* element,
                                      std::vector<const Entry*>& out) {
  void* head = nullptr;
  if (hash && map.Lookup(css_selector_cascade_detail::HashKey(hash), head))
    GatherList(static_cast<const Entry*>(head), element, out);
}

void CKL_CSSRuleCollection::Gather(const CKL_CSSElementStack::Record* element,
                                   std::vector<const Entry*>& out) const {
  GatherList(universal_, element, out);
  GatherMap(tags_, element->tag_hash, element, out);
  GatherMap(classes_, element->class_hash, element, out);
  GatherMap(ids_, element->id_hash, element, out);
}

CKL_CSSStyleSelector* KL_CreateCSSStyleSelector() { return new CKL_CSSStyleSelector(); }

CKL_CSSStyleSelector::CKL_CSSStyleSelector() = default;

CKL_CSSStyleSelector::~CKL_CSSStyleSelector() = default;

bool CKL_CSSStyleSelector::SetStyleSheet(KL_INT32 origin, CKL_CSSStyleSheet* sheet) {
  return SetStyleSheets(origin, sheet ? &sheet : nullptr, sheet ? 1 : 0);
}

bool CKL_CSSStyleSelector::SetStyleSheets(KL_INT32 origin, CKL_CSSStyleSheet* const* sheets,
                                          KL_INT32 count) {
  if (origin < 0 || origin >= kOrigins) return false;
  sheets_[origin].clear();
  for (KL_INT32 i = 0; sheets && i < count; ++i)
    if (sheets[i]) sheets_[origin].push_back(sheets[i]);
  return true;
}

void CKL_CSSStyleSelector::SetStylePriority(KL_INT32 origin, KL_INT32 slot) {
  if (origin >= 0 && origin < kOrigins && slot >= 0 && slot < kOrigins) priority_[slot] = origin;
}

void CKL_CSSStyleSelector::UpdateStyleIndex(KL_UINT32 media) {
  for (CKL_CSSRuleCollection& collection : collections_) collection.Clear();
  rule_arena_.reset(KL_CreateAllocator(KL_ALLOCATOR_ARENA, 1024, 0));
  if (!rule_arena_) return;
  for (KL_INT32 origin = 0; origin < kOrigins; ++origin) {
    for (const CKL_CSSStyleSheet* sheet : sheets_[origin]) {
      const KL_UINT32 mask = media & sheet->GetMediaList();
      if (!mask) continue;
      for (KL_INT32 i = 0; i < sheet->CountRules(); ++i)
        FileRules(collections_[origin], sheet, sheet->GetRule(i), mask);
    }
  }
}

void CKL_CSSStyleSelector::FileRules(CKL_CSSRuleCollection& collection,
                                     const CKL_CSSStyleSheet* sheet, const IKL_CSSRule* rule,
                                     KL_UINT32 media) {
  switch (rule->GetType()) {
    case KL_CSSRULE_STYLE: {
      const auto* style = static_cast<const CKL_CSSStyleRule*>(rule);
      for (KL_INT32 i = 0; i < style->CountSelectors(); ++i)
        (void)collection.AddEntry(rule_arena_.get(), style->GetSelector(i),
                                  style->GetDeclaration());
      break;
    }
    case KL_CSSRULE_MEDIA: {
      const auto* block = static_cast<const CKL_CSSMediaRule*>(rule);
      const KL_UINT32 mask = media & block->GetMediaList();
      if (!mask) break;
      for (KL_INT32 i = 0; i < block->CountRules(); ++i)
        FileRules(collection, sheet, block->GetRule(i), mask);
      break;
    }
    case KL_CSSRULE_FONT_FACE:
      if (font_loader_ && font_manager_) LoadFontFace(sheet, rule);
      break;
  }
}

void CKL_CSSStyleSelector::LoadFontFace(const CKL_CSSStyleSheet* sheet, const IKL_CSSRule* rule) {
  const CKL_CSSDeclaration* declaration =
      static_cast<const CKL_CSSFontFaceRule*>(rule)->GetDeclaration();
  const CKL_CSSValueList* families =
      KL_AsCSSList(declaration->GetProperty(KL_CSSPROP_FONT_FAMILY, nullptr));
  const CKL_CSSValue* family = families ? families->GetValue(0) : nullptr;
  const CKL_CSSValue* src = KL_AsCSSPrimitive(declaration->GetProperty(KL_CSSPROP_SRC, nullptr));
  if (!family || family->GetPrimitiveType() != KL_CSSTYPE_STRING || !src ||
      src->GetPrimitiveType() != KL_CSSTYPE_URI)
    return;
  KL_INT32 family_length = 0, src_length = 0;
  family->GetString(&family_length);
  const char16_t* src_text = src->GetString(&src_length);
  CKL_WideString base;
  if (!family_length || !src_length || !sheet->GetUrl(base)) return;
  CKL_WideString path;
  if (!KL_ResolveRelativePath(base, CKL_WideStringView(src_text, src_length), path)) return;
  if (IKL_CSSLoadedFont* font = font_loader_->LoadFontFile(0, path, 1)) font->Release();
}

CKL_CSSElementStack* CKL_CSSStyleSelector::GetElementStack() {
  if (!element_stack_) element_stack_.reset(new (std::nothrow) CKL_CSSElementStack());
  if (element_stack_) element_stack_->Clear();
  return element_stack_.get();
}

CKL_CSSComputedStyle* CKL_CSSStyleSelector::CreateComputedStyle(
    const CKL_CSSComputedStyle* parent) {
  if (!style_pool_)
    style_pool_.reset(
        KL_CreateAllocator(KL_ALLOCATOR_FIXEDBLOCK, 16, sizeof(CKL_CSSComputedStyle)));
  return style_pool_ ? KL_CreateCSSComputedStyle(style_pool_.get(), parent) : nullptr;
}

KL_INT32 CKL_CSSStyleSelector::MatchDeclarations(
    const CKL_CSSElementStack* stack, std::vector<const CKL_CSSDeclaration*>& declarations) {
  declarations.clear();
  const CKL_CSSElementStack::Record* element = stack ? stack->GetTop() : nullptr;
  if (!element) return 0;
  // Weakest slot first; origins never mix, whatever the specificity.
  for (KL_INT32 slot = kOrigins - 1; slot >= 0; --slot) {
    const CKL_CSSRuleCollection& collection = collections_[priority_[slot]];
    if (!collection.CountEntries()) continue;
    scratch_.clear();
    collection.Gather(element, scratch_);
    std::sort(scratch_.begin(), scratch_.end(),
              [](const auto* a, const auto* b) { return a->priority < b->priority; });
    for (const auto* entry : scratch_) declarations.push_back(entry->declaration);
  }
  scratch_.clear();
  return static_cast<KL_INT32>(declarations.size());
}

CKL_CSSDeclaration* CKL_CSSStyleSelector::ReadAttributes(IKL_CSSTagProvider* provider,
                                                         IKL_BlockAllocator* arena) {
  using namespace css_selector_cascade_detail;
  static const KL_UINT32 kStyle = KL_WideStringHash(u"style", 5, true);
  static const KL_UINT32 kAlign = KL_WideStringHash(u"align", 5, true);
  CKL_CSSDeclaration* extra = nullptr;
  for (KL_POSITION position = provider->GetFirstAttribute(); position;) {
    CKL_WideStringView name, value;
    provider->GetNextAttribute(position, name, value);
    const KL_UINT32 name_hash = FoldedHash(name);
    if (name_hash != kStyle && name_hash != kAlign) continue;
    if (!arena) return extra;
    KL_CSSDeclarationContext context{arena, nullptr};
    if (!extra) {
      void* memory = arena->Alloc(sizeof(CKL_CSSDeclaration));
      if (!memory) return nullptr;
      extra = new (memory) CKL_CSSDeclaration();
    }
    if (name_hash == kAlign) {
      (void)extra->AddProperty(context, KL_GetCSSPropertyByIndex(KL_CSSPROP_TEXT_ALIGN),
                               value.GetPtr(), value.GetLength());
      continue;
    }
    std::unique_ptr<CKL_CSSSyntaxParser, ParserRelease> parser(KL_CreateCSSSyntaxParser());
    if (!parser || !parser->Init(value.GetPtr(), value.GetLength(), 32, true)) continue;
    const KL_CSSPropertyEntry* property = nullptr;
    CKL_WideString custom_name;
    for (;;) {
      const KL_CSSSyntaxStatus status = parser->DoSyntaxParse();
      if (status == KL_CSSSYNTAX_END_OF_TEXT || status == KL_CSSSYNTAX_ERROR) break;
      KL_INT32 length = 0;
      const char16_t* text = parser->GetCurrentString(&length);
      if (status == KL_CSSSYNTAX_PROPERTY_NAME) {
        property = KL_GetCSSPropertyByName(text, length);
        custom_name = property ? CKL_WideString() : CKL_WideString(text, length);
      } else if (status == KL_CSSSYNTAX_PROPERTY_VALUE) {
        if (property)
          (void)extra->AddProperty(context, property, text, length);
        else if (!custom_name.IsEmpty() && length > 0)
          extra->AddCustomProperty(context, custom_name, custom_name.GetLength(), text, length);
      }
    }
  }
  return extra;
}

void CKL_CSSStyleSelector::ComputeStyle(IKL_CSSTagProvider* provider,
                                        const CKL_CSSDeclaration* const* declarations,
                                        KL_INT32 count, CKL_CSSComputedStyle* style) {
  if (!style) return;
  std::vector<const CKL_CSSDeclaration*> list;
  if (declarations && count > 0) list.assign(declarations, declarations + count);
  // The element's own attributes come last: they win over every matched
  // rule of equal importance.
  // The attributes' declaration is needed for this call only: the style
  // keeps nothing of it.
  AllocatorPtr arena;
  if (provider) {
    arena.reset(KL_CreateAllocator(KL_ALLOCATOR_ARENA, 2048, 0));
    if (const CKL_CSSDeclaration* extra = ReadAttributes(provider, arena.get()))
      list.push_back(extra);
  }
  if (list.empty()) return;

  // The font size first, so that ems and percentages of the other
  // properties see the element's own size.
  const IKL_CSSValue* normal_size = nullptr;
  const IKL_CSSValue* important_size = nullptr;
  for (const CKL_CSSDeclaration* declaration : list) {
    bool important = false;
    if (const IKL_CSSValue* size = declaration->GetProperty(KL_CSSPROP_FONT_SIZE, &important))
      (important ? important_size : normal_size) = size;
  }
  if (important_size || normal_size)
    style->ApplyProperty(KL_CSSPROP_FONT_SIZE, important_size ? important_size : normal_size,
                         default_font_size_);

  std::vector<const CKL_CSSDeclaration*> with_important;
  for (const CKL_CSSDeclaration* declaration : list) {
    bool has_important = false;
    for (KL_POSITION position = declaration->GetStartPosition(); position;) {
      KL_INT32 id = 0;
      const IKL_CSSValue* value = nullptr;
      bool important = false;
      declaration->GetNextProperty(position, &id, &value, &important);
      if (id == KL_CSSPROP_FONT_SIZE) continue;
      if (important)
        has_important = true;
      else
        style->ApplyProperty(id, value, default_font_size_);
    }
    if (has_important && (with_important.empty() || with_important.back() != declaration))
      with_important.push_back(declaration);
  }
  for (const CKL_CSSDeclaration* declaration : with_important) {
    for (KL_POSITION position = declaration->GetStartPosition(); position;) {
      KL_INT32 id = 0;
      const IKL_CSSValue* value = nullptr;
      bool important = false;
      declaration->GetNextProperty(position, &id, &value, &important);
      if (important && id != KL_CSSPROP_FONT_SIZE)
        style->ApplyProperty(id, value, default_font_size_);
    }
  }

  // Every applied declaration contributes its custom entries in list order,
  // so the style's newest-first lookup finds the last definition.
  for (const CKL_CSSDeclaration* declaration : list) {
    for (KL_POSITION position = declaration->GetStartCustom(); position;) {
      CKL_WideString name, value;
      declaration->GetNextCustom(position, &name, &value);
      style->AddCustomStyle(name, value);
    }
  }
}
