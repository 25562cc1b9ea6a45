#include "xfa/model/document/cxfa_fontmapreader.h"

#include "xfa/model/dom/cxfa_node.h"

void CXFA_FontMapReader::Refresh() {
  ps_map_ = config_ ? config_->GetChildByClassName(0, u"psMap", true) : nullptr;
}

KL_INT32 CXFA_FontMapReader::Count() {
  Refresh();
  KL_INT32 count = 0;
  for (CXFA_Node* child = ps_map_ ? ps_map_->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    ++count;
  }
  return count;
}

bool CXFA_FontMapReader::GetFont(KL_INT32 index, CKL_WideString& typeface,
                                 CKL_WideString& ps_name) {
  if (index < 0 || index >= Count()) return false;
  CXFA_Node* font = ps_map_->GetChildByClassName(index, u"font", false);
  if (!font) return false;
  font->GetAttribute(u"typeface", typeface, false, false);
  font->GetAttribute(u"psName", ps_name, false, false);
  return !typeface.IsEmpty();
}
