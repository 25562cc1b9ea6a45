#include "xfa/model/document/cxfa_fontmapreader.h"

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"

void CXFA_FontMapReader::Refresh() {
  ps_map_ = config_ ? config_->GetChildByClassName(0, u"psMap", false) : nullptr;
  if (ps_map_ || !config_) return;
  // The schema knows no psMap (the packet keeps it as plain XML), so the
  // missing one is made the same way.
  CXFA_Document* document = config_->GetDocument();
  CXFA_NodeFactory* factory = document ? document->GetFactory() : nullptr;
  CXFA_Node* created =
      factory ? factory->CreateNodeInPacket(document, config_->GetPacket(), u"psMap") : nullptr;
  if (!created) return;
  config_->InsertChild(-1, created);
  if (created->GetParent() != config_) {
    delete created;
    return;
  }
  ps_map_ = created;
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
  typeface = CKL_WideString();
  ps_name = CKL_WideString();
  font->GetAttribute(u"typeface", typeface, false, false);
  font->GetAttribute(u"psName", ps_name, false, false);
  return !typeface.IsEmpty();
}
