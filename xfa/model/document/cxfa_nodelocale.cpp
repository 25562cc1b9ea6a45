#include "xfa/model/document/cxfa_nodelocale.h"

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_node.h"

namespace xfa_nodelocale {

std::u16string ToU16(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

std::u16string Attribute(CXFA_Node* node, const char16_t* name) {
  CKL_WideString value;
  if (!node || !node->GetAttribute(name, value, true, false)) return {};
  return ToU16(value);
}

std::u16string Content(CXFA_Node* node) {
  CKL_WideString text;
  if (!node || !node->GetContent(text, false, false)) return {};
  return ToU16(text);
}

CXFA_Node* Child(CXFA_Node* node, const char16_t* class_name) {
  return node ? node->GetChildByClassName(0, class_name, false) : nullptr;
}

}  // namespace xfa_nodelocale

std::u16string CXFA_NodeLocale::GetName() const {
  return xfa_nodelocale::Attribute(node_, u"name");
}

std::u16string CXFA_NodeLocale::GetDescription() const {
  return xfa_nodelocale::Attribute(node_, u"desc");
}

std::u16string CXFA_NodeLocale::GetCalendarName() const {
  using namespace xfa_nodelocale;
  return Attribute(xfa_nodelocale::Child(node_, u"calendarSymbols"), u"name");
}

std::u16string CXFA_NodeLocale::GetCalendarSymbol(const std::u16string& kind, int index,
                                                  bool abbreviated) const {
  using namespace xfa_nodelocale;
  CXFA_Node* symbols = xfa_nodelocale::Child(node_, u"calendarSymbols");
  if (!symbols || index < 0) return {};
  const std::u16string list_name = kind + u"Names";
  const CKL_WideString list_class(list_name.c_str(), static_cast<int>(list_name.size()));
  const CKL_WideString item_class(kind.c_str(), static_cast<int>(kind.size()));
  for (KL_INT32 i = 0;; ++i) {
    CXFA_Node* list = symbols->GetChildByClassName(i, list_class, false);
    if (!list) return {};
    // An unreadable abbr counts as full names.
    CKL_WideString abbr;
    const bool is_abbr = list->GetAttribute(u"abbr", abbr, true, false) && abbr == u"1";
    if (is_abbr != abbreviated) continue;
    return Content(list->GetChildByClassName(index, item_class, true));
  }
}

std::u16string CXFA_NodeLocale::GetNamedText(const char16_t* group,
                                             const std::u16string& name) const {
  using namespace xfa_nodelocale;
  CXFA_Node* parent = xfa_nodelocale::Child(node_, group);
  for (CXFA_Node* child = parent ? parent->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    if (Attribute(child, u"name") == name) return Content(child);
  }
  return {};
}

std::u16string CXFA_NodeLocale::GetDatePattern(const std::u16string& style, bool localized) const {
  std::u16string pattern = GetNamedText(u"datePatterns", style);
  if (localized) XFA_LocalizePattern(pattern, GetDateTimeSymbols(), kXFA_DateLocalizeTable);
  return pattern;
}

std::u16string CXFA_NodeLocale::GetTimePattern(const std::u16string& style, bool localized) const {
  std::u16string pattern = GetNamedText(u"timePatterns", style);
  if (localized) XFA_LocalizePattern(pattern, GetDateTimeSymbols(), kXFA_TimeLocalizeTable);
  return pattern;
}

std::u16string CXFA_NodeLocale::GetDateTimeSymbols() const {
  using namespace xfa_nodelocale;
  return Content(xfa_nodelocale::Child(node_, u"dateTimeSymbols"));
}

std::u16string CXFA_NodeLocale::GetNumberPattern(const std::u16string& name) const {
  return GetNamedText(u"numberPatterns", name);
}

std::u16string CXFA_NodeLocale::GetNumberSymbol(const std::u16string& name) const {
  return GetNamedText(u"numberSymbols", name);
}

std::u16string CXFA_NodeLocale::GetCurrencySymbol(const std::u16string& name) const {
  return GetNamedText(u"currencySymbols", name);
}
