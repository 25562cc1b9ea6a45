// A locale of a form's localeSet packet, read from its "locale" node: the
// names, calendar symbols, patterns and symbols the picture clauses ask
// for. An absent node, child or attribute gives the empty text.
#ifndef XFA_MODEL_DOCUMENT_CXFA_NODELOCALE_H_
#define XFA_MODEL_DOCUMENT_CXFA_NODELOCALE_H_

#include <string>

#include "xfa/formcalc/picture/xfa_locale.h"

class CXFA_Node;

class CXFA_NodeLocale final : public IXFA_Locale {
 public:
  // Borrowed: the locale node (may be null), valid while its document is.
  explicit CXFA_NodeLocale(CXFA_Node* node) : node_(node) {}

  std::u16string GetName() const override;
  std::u16string GetDescription() const override;
  std::u16string GetCalendarName() const override;
  std::u16string GetCalendarSymbol(const std::u16string& kind, int index,
                                   bool abbreviated) const override;
  std::u16string GetDatePattern(const std::u16string& style, bool localized) const override;
  std::u16string GetTimePattern(const std::u16string& style, bool localized) const override;
  std::u16string GetDateTimeSymbols() const override;
  std::u16string GetNumberPattern(const std::u16string& name) const override;
  std::u16string GetNumberSymbol(const std::u16string& name) const override;
  std::u16string GetCurrencySymbol(const std::u16string& name) const override;

  CXFA_Node* GetNode() const { return node_; }

 private:
  // The content of the first child of the group whose name attribute is
  // name.
  std::u16string GetNamedText(const char16_t* group, const std::u16string& name) const;

  CXFA_Node* node_;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_NODELOCALE_H_
