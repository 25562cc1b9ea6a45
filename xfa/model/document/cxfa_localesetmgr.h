// The locales of one form document: one CXFA_NodeLocale per child of the
// form's localeSet packet (or the built-in en_US when it declares none),
// and the built-in locales loaded for names the form does not declare.
#ifndef XFA_MODEL_DOCUMENT_CXFA_LOCALESETMGR_H_
#define XFA_MODEL_DOCUMENT_CXFA_LOCALESETMGR_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xfa/formcalc/picture/xfa_locale.h"

class CXFA_Node;

class CXFA_LocaleSetMgr final : public IXFA_LocaleProvider {
 public:
  // locale_set (borrowed, may be null) is the localeSet packet node.
  explicit CXFA_LocaleSetMgr(CXFA_Node* locale_set);
  ~CXFA_LocaleSetMgr() override;
  CXFA_LocaleSetMgr(const CXFA_LocaleSetMgr&) = delete;
  CXFA_LocaleSetMgr& operator=(const CXFA_LocaleSetMgr&) = delete;

  // A declared locale of that name, else a built-in chosen by the name's
  // language (loaded once and kept; later lookups of the name, and of
  // other names that choose it, answer the same object).
  IXFA_Locale* GetLocaleByName(const std::u16string& name) override;
  int CountLocales() override { return static_cast<int>(form_locales_.size()); }
  IXFA_Locale* GetLocale(int index) override;
  // The built-ins loaded so far.
  int CountBuiltinLocales() const { return static_cast<int>(builtin_locales_.size()); }

 private:
  // The form's locales; a null entry when even the built-in en_US could
  // not be had.
  std::vector<std::unique_ptr<IXFA_Locale>> form_locales_;
  std::vector<std::unique_ptr<IXFA_Locale>> builtin_locales_;
  // Requested name -> the built-in loaded or found for it.
  std::unordered_map<std::u16string, IXFA_Locale*> by_request_;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_LOCALESETMGR_H_
