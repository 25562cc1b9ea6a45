#include "xfa/model/document/cxfa_localesetmgr.h"

#include "xfa/model/document/cxfa_nodelocale.h"
#include "xfa/model/dom/cxfa_node.h"

CXFA_LocaleSetMgr::CXFA_LocaleSetMgr(CXFA_Node* locale_set) {
  CXFA_Node* child = locale_set ? locale_set->GetFirstChild() : nullptr;
  if (child) {
    // The children are taken as locales whatever their element.
    for (; child; child = child->GetNextSibling())
      form_locales_.push_back(std::make_unique<CXFA_NodeLocale>(child));
  } else {
    form_locales_.push_back(XFA_CreateBuiltinLocale(0));
  }
}

CXFA_LocaleSetMgr::~CXFA_LocaleSetMgr() {
  form_locales_.clear();
  builtin_locales_.clear();
}

IXFA_Locale* CXFA_LocaleSetMgr::GetLocaleByName(const std::u16string& name) {
  for (auto& locale : form_locales_) {
    if (locale && locale->GetName() == name) return locale.get();
  }
  if (auto it = by_request_.find(name); it != by_request_.end()) return it->second;
  for (auto& locale : builtin_locales_) {
    if (locale->GetName() == name) return locale.get();
  }
  const int index = XFA_ChooseBuiltinLocale(name);
  if (index < 0) return nullptr;
  // A name such as en_CA or de_AT never equals the name of the built-in
  // it chooses; remembering the request keeps one copy per built-in
  // instead of a new one per lookup.
  const std::u16string builtin_name = XFA_GetBuiltinLocaleName(index);
  IXFA_Locale* found = nullptr;
  for (auto& locale : builtin_locales_) {
    if (locale->GetName() == builtin_name) found = locale.get();
  }
  if (!found) {
    std::unique_ptr<IXFA_Locale> loaded = XFA_CreateBuiltinLocale(index);
    if (!loaded) return nullptr;
    found = loaded.get();
    builtin_locales_.push_back(std::move(loaded));
  }
  by_request_[name] = found;
  return found;
}

IXFA_Locale* CXFA_LocaleSetMgr::GetLocale(int index) {
  if (index < 0 || index >= CountLocales()) return nullptr;
  return form_locales_[index].get();
}
