#include "xfa/script/methods/xfa_sommodelnative.h"

#include <memory>
#include <string_view>
#include <vector>

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somnodeargs.h"
#include "xfa/script/methods/xfa_somnodenative.h"

namespace xfa_sommodelnative {

constexpr uint32_t kPacketForm = 0x4000;
constexpr uint32_t kPacketDatasets = 0x1000;

// Elements of the form packet that scripts must not make from nothing:
// the containers and page structure (made only by the merge) and a few
// that would change how the document is processed.
constexpr std::u16string_view kNotCreatable[] = {
    u"subformSet",       u"area",    u"hyphenation", u"field",        u"exclGroup",
    u"subform",          u"pageSet", u"template",    u"pageArea",     u"draw",
    u"appearanceFilter", u"form",    u"connect",     u"lockDocument",
};
static_assert(std::size(kNotCreatable) == 14);

}  // namespace xfa_sommodelnative

namespace xsmn = xfa_sommodelnative;

int32_t XFA_CheckCreatableClass(uint32_t packet, CKL_WideStringView class_name) {
  const std::u16string_view name = class_name.AsStdView();
  if (name.empty()) return XFA_CREATABLE_Unlisted;
  if (packet == xsmn::kPacketForm) {
    for (std::u16string_view excluded : xsmn::kNotCreatable) {
      if (name == excluded) return XFA_CREATABLE_Excluded;
    }
    return XFA_GetElementByName(class_name) ? XFA_CREATABLE_Allowed : XFA_CREATABLE_Unlisted;
  }
  if (packet == xsmn::kPacketDatasets)
    return name == u"dataValue" || name == u"dataGroup" ? XFA_CREATABLE_Allowed
                                                        : XFA_CREATABLE_Unlisted;
  return XFA_CREATABLE_Unlisted;
}

bool XFA_SOMModelNative::som_createNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                        CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  if (!in.CheckCount(1, 3, u"createNode")) return false;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  if (!view || self.Node().IsNull()) return true;
  CKL_WideString class_name;
  CKL_WideString name;
  CKL_WideString name_space;  // read by its rule; it changes nothing
  if (!in.Text(0, class_name) || !in.Text(1, name) || !in.Text(2, name_space)) return false;
  CKL_WideString model;
  self.Node().GetClassName(model);
  uint32_t packet = 0;
  if (model == CKL_WideStringView(u"form"))
    packet = xsmn::kPacketForm;
  else if (model == CKL_WideStringView(u"datasets"))
    packet = xsmn::kPacketDatasets;
  else
    return true;
  if (XFA_CheckCreatableClass(packet, CKL_WideStringView(class_name)) != XFA_CREATABLE_Allowed) {
    result.SetNull();
    return true;
  }
  CXFA_FormDocument* form = view->GetDocument();
  CXFA_Document* dom = form ? form->GetXFADocument() : nullptr;
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  CXFA_Node* node = nullptr;
  if (dom && factory && packet == xsmn::kPacketDatasets) {
    // A data node is named by its tag and marked with its kind, as loaded
    // data is, so that it can go under the data and binds by that name.
    node = factory->CreateNodeInPacket(dom, XFA_PACKET_Data,
                                       CKL_WideStringView(name.IsEmpty() ? class_name : name));
    if (node) node->SetAttribute(u"xfa:dataNode", CKL_WideStringView(class_name), false);
  } else if (dom && factory) {
    node = factory->CreateNodeInPacket(dom, packet, CKL_WideStringView(class_name));
    if (node && !name.IsEmpty()) node->SetAttribute(u"name", CKL_WideStringView(name), false);
  }
  // The run deletes what the script did not link into the document.
  if (node) context->GetCreatedNodes()->push_back(node);
  return node && XFA_SetScriptNodeResult(runner, CXFA_ScriptNodeRef::CreateForNode(node), result);
}

bool XFA_SOMModelNative::som_clearErrorList(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}

bool XFA_SOMModelNative::som_isCompatibleNS(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}

bool XFA_SOMTemplateNative::som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                              CKL_WideString& error) {
  return self.execCalculate(runner, args, result, error);
}

bool XFA_SOMTemplateNative::som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                               CKL_WideString& error) {
  return self.execInitialize(runner, args, result, error);
}

bool XFA_SOMTemplateNative::som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                             CKL_WideString& error) {
  return self.execValidate(runner, args, result, error);
}

bool XFA_SOMTemplateNative::som_formNodes(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}

bool XFA_SOMTemplateNative::som_recalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}

bool XFA_SOMTemplateNative::som_remerge(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                        CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}

bool XFA_SOMContainerNative::som_getDelta(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                          CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString name;
  return in.CheckCount(1, 1, u"getDelta") && in.Text(0, name);
}

bool XFA_SOMContainerNative::som_getDeltas(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                           CKL_WideString& error) {
  return XFA_CheckScriptArgCount(runner, args, 0, 0, u"getDeltas", error);
}
