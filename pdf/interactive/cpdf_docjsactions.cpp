#include "pdf/interactive/cpdf_docjsactions.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_nametree.h"

namespace docjsactions_detail {

CPDF_Action ActionOf(CPDF_Object* value) {
  return CPDF_Action(value ? value->AsDictionary() : nullptr);
}

}  // namespace docjsactions_detail

int CPDF_DocJSActions::CountJSActions() const {
  return CPDF_NameTree(document_, "JavaScript").GetCount();
}

CPDF_Action CPDF_DocJSActions::GetJSAction(int index, CKL_WideString& name) const {
  return docjsactions_detail::ActionOf(
      CPDF_NameTree(document_, "JavaScript").LookupValueByIndex(index, name));
}

CPDF_Action CPDF_DocJSActions::GetJSAction(const CKL_WideString& name) const {
  return docjsactions_detail::ActionOf(CPDF_NameTree(document_, "JavaScript").LookupValue(name));
}

int CPDF_DocJSActions::SetJSAction(const CKL_WideString& name, CPDF_Dictionary* action) {
  CPDF_NameTree tree(document_, "JavaScript");
  return tree.SetValue(document_, "JavaScript", name, action);
}

int CPDF_DocJSActions::FindJSAction(const CKL_WideString& name) const {
  return CPDF_NameTree(document_, "JavaScript").GetIndex(name);
}

bool CPDF_DocJSActions::RemoveJSAction(int index) {
  return CPDF_NameTree(document_, "JavaScript").Remove(index, CKL_WideString());
}
