#include "xfa/script/cxfa_docscriptmodelprovider.h"

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/script/cxfa_elementscriptnode.h"
#include "xfa/script/cxfa_pseudomodel.h"
#include "xfa/script/cxfa_scriptobject.h"

namespace xfa_docscriptmodelprovider {

void EmptyRoot(const CXFA_ScriptNodeRef& root) {
  if (root.IsNull()) return;
  for (int32_t count = root.Get()->CountChildren(); count > 0; --count) root.RemoveChild(0);
}

CXFA_ScriptModelProvider* NewProvider(CXFA_App* app, CXFA_DocView* view) {
  return new CXFA_DocScriptModelProvider(app, view);
}

bool SOMExpressionOf(CXFA_Node* node, int32_t mode, CKL_WideString& expression) {
  if (!node) return false;
  CXFA_ScriptNodeRef handle(XFA_NewElementScriptNode(node));
  handle.GetSOMExpression(expression, mode, false);
  return true;
}

}  // namespace xfa_docscriptmodelprovider

namespace xdsmp = xfa_docscriptmodelprovider;

CXFA_DocScriptModelProvider::CXFA_DocScriptModelProvider(CXFA_App* app, CXFA_DocView* view)
    : CXFA_ScriptModelProvider(app, view) {
  CXFA_ScriptNodeRef xfa;
  GetXfaRoot(xfa);
}

CXFA_DocScriptModelProvider::~CXFA_DocScriptModelProvider() {
  // Each child of these roots names its root as script parent (a counted
  // reference) while the root holds the child: removing the children
  // breaks the cycles. The handles then go in reverse declaration order.
  xdsmp::EmptyRoot(form_);
  xdsmp::EmptyRoot(template_);
  xdsmp::EmptyRoot(data_);
  xdsmp::EmptyRoot(datasets_);
  xdsmp::EmptyRoot(config_);
  xdsmp::EmptyRoot(xfa_);
  // Roots that scripts still hold outlive the provider: they keep no
  // parent, so no parent links among them can hold each other alive.
  for (CXFA_ScriptNodeRef* root : {&host_, &event_, &layout_, &xfa_, &datasets_, &record_, &form_,
                                   &template_, &config_, &data_, &datadescription_, &signature_}) {
    if (!root->IsNull() && root->GetKind() != XFA_SCRIPTKIND_Record)
      root->Get()->SetParent(nullptr);
  }
}

void CXFA_DocScriptModelProvider::Copy(const CXFA_ScriptNodeRef& cache, CXFA_ScriptNodeRef& out) {
  CXFA_ScriptNode* node = cache.Get();
  if (node) node->Retain();
  out.Attach(node);
}

void CXFA_DocScriptModelProvider::GetXfaRoot(CXFA_ScriptNodeRef& out) {
  if (xfa_.IsNull()) {
    // Cached first: the roots made next take it as their parent.
    xfa_.Attach(new CXFA_XfaRootObject());
    CXFA_ScriptNodeRef roots[9];
    GetFormModel(roots[0]);
    GetTemplateModel(roots[1]);
    GetHostModel(roots[2]);
    GetEventModel(roots[3]);
    GetLayoutModel(roots[4]);
    GetDatasetsModel(roots[5]);
    GetDataModel(roots[6]);
    GetRecord(roots[7]);
    GetConfigModel(roots[8]);
    for (int32_t i = 0; i < 9; ++i) xfa_.InsertChild(i, roots[i]);
  }
  Copy(xfa_, out);
}

void CXFA_DocScriptModelProvider::GetFormModel(CXFA_ScriptNodeRef& out) {
  if (form_.IsNull() && GetDocView()) {
    form_.Attach(new CXFA_FormModelObject(xfa_.Get()));
    CXFA_ScriptNodeRef packet_root;
    GetDocView()->GetFormRoot(packet_root);
    XFA_FillModelRoot(form_.Get(), packet_root);
  }
  Copy(form_, out);
}

void CXFA_DocScriptModelProvider::GetPacketModel(CXFA_ScriptNodeRef& cache, int32_t packet,
                                                 CXFA_ScriptNodeRef& out) {
  if (cache.IsNull() && GetDocView()) {
    if (packet == kTemplatePacket)
      cache.Attach(new CXFA_TemplateModelObject(xfa_.Get()));
    else
      cache.Attach(new CXFA_ConfigModelObject(xfa_.Get()));
    CXFA_ScriptNodeRef packet_root;
    GetPacketRoot(packet_root, packet);
    XFA_FillModelRoot(cache.Get(), packet_root);
  }
  Copy(cache, out);
}

void CXFA_DocScriptModelProvider::GetTemplateModel(CXFA_ScriptNodeRef& out) {
  GetPacketModel(template_, kTemplatePacket, out);
}

void CXFA_DocScriptModelProvider::GetConfigModel(CXFA_ScriptNodeRef& out) {
  GetPacketModel(config_, kConfigPacket, out);
}

void CXFA_DocScriptModelProvider::GetLocaleSetRoot(CXFA_ScriptNodeRef& out) {
  if (locale_set_.IsNull()) GetPacketRoot(locale_set_, kLocaleSetPacket);
  Copy(locale_set_, out);
}

void CXFA_DocScriptModelProvider::GetConnectionSetRoot(CXFA_ScriptNodeRef& out) {
  if (connection_set_.IsNull()) GetPacketRoot(connection_set_, kConnectionSetPacket);
  Copy(connection_set_, out);
}

void CXFA_DocScriptModelProvider::GetDatasetsModel(CXFA_ScriptNodeRef& out) {
  if (datasets_.IsNull()) {
    CXFA_ScriptNodeRef packet_root;
    GetPacketRoot(packet_root, kDatasetsPacket);
    if (!packet_root.IsNull()) {
      datasets_.Attach(new CXFA_DatasetsModelObject(xfa_.Get()));
      XFA_FillModelRoot(datasets_.Get(), packet_root);
    }
  }
  Copy(datasets_, out);
}

void CXFA_DocScriptModelProvider::GetDataModel(CXFA_ScriptNodeRef& out) {
  if (data_.IsNull()) {
    CXFA_ScriptNodeRef packet_root;
    GetPacketRoot(packet_root, kDataPacket);
    if (!packet_root.IsNull()) {
      CXFA_ScriptNodeRef datasets;
      GetDatasetsModel(datasets);
      data_.Attach(new CXFA_DataModelObject(datasets.Get()));
      XFA_FillModelRoot(data_.Get(), packet_root);
    }
  }
  Copy(data_, out);
}

void CXFA_DocScriptModelProvider::GetDataDescription(CXFA_ScriptNodeRef& out) {
  if (datadescription_.IsNull() && GetDocView()) {
    CXFA_ScriptNodeRef datasets;
    GetDatasetsModel(datasets);
    CXFA_ScriptNodeRef packet_root;
    GetPacketRoot(packet_root, kDataDescriptionPacket);
    datadescription_.Attach(new CXFA_DataDescriptionObject(datasets.Get(), packet_root));
  }
  Copy(datadescription_, out);
}

void CXFA_DocScriptModelProvider::GetHostModel(CXFA_ScriptNodeRef& out) {
  if (host_.IsNull()) host_.Attach(new CXFA_HostPseudoModel(xfa_.Get()));
  Copy(host_, out);
}

void CXFA_DocScriptModelProvider::GetEventModel(CXFA_ScriptNodeRef& out) {
  if (event_.IsNull()) event_.Attach(new CXFA_EventPseudoModel(xfa_.Get()));
  Copy(event_, out);
}

void CXFA_DocScriptModelProvider::GetLayoutModel(CXFA_ScriptNodeRef& out) {
  if (layout_.IsNull()) layout_.Attach(new CXFA_LayoutPseudoModel(xfa_.Get()));
  Copy(layout_, out);
}

void CXFA_DocScriptModelProvider::GetRecord(CXFA_ScriptNodeRef& out) {
  if (record_.IsNull()) {
    CXFA_ScriptNodeRef data;
    GetDataModel(data);
    CXFA_ScriptNodeRef first(data.IsNull() ? nullptr : data.Get()->GetChild(0));
    if (!first.IsNull()) record_.Attach(new CXFA_RecordObject(first));
  }
  Copy(record_, out);
}

void CXFA_DocScriptModelProvider::GetSourceSetRoot(CXFA_ScriptNodeRef& out) {
  if (source_set_.IsNull()) GetPacketRoot(source_set_, kSourceSetPacket);
  Copy(source_set_, out);
}

void CXFA_DocScriptModelProvider::GetSignatureModel(CXFA_ScriptNodeRef& out) {
  // Not a child of "xfa": the root's children stay the packet models and
  // the three older pseudo models.
  if (signature_.IsNull()) signature_.Attach(new CXFA_SignaturePseudoModel(xfa_.Get()));
  Copy(signature_, out);
}

CXFA_ScriptNode* XFA_NewElementScriptNode(CXFA_Node* node) {
  return node ? new CXFA_ElementScriptNode(node) : nullptr;
}

void XFA_FillScriptNodeServices(XFA_ScriptServices& services) {
  services.create_model_provider = &xdsmp::NewProvider;
  services.create_script_node = &XFA_NewElementScriptNode;
  services.get_som_expression = &xdsmp::SOMExpressionOf;
}
