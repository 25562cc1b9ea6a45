#include "xfa/script/methods/xfa_somnodenative.h"

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somnodeargs.h"

bool XFA_SOMAcceptAnything(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* /*runner*/,
                           CXFA_ScriptArgList& /*args*/, CXFA_ScriptArg& /*result*/,
                           CKL_WideString& /*error*/) {
  return true;
}

bool XFA_SOMNodeNative::som_getElement(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString class_name;
  int32_t index = 0;
  if (!in.CheckCount(1, 2, u"getElement") || !in.Text(0, class_name) || !in.Integer(1, index))
    return false;
  if (self.Node().IsNull()) return true;
  CXFA_ScriptNodeRef child;
  self.Node().GetChildOfClass(child, index, CKL_WideStringView(class_name), true);
  XFA_SetScriptNodeResult(runner, child, result);
  return true;
}

bool XFA_SOMNodeNative::som_loadXML(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                    CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  if (!in.CheckCount(1, 3, u"loadXML")) return false;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context || !context->GetDocView() || self.Node().IsNull()) return true;
  CKL_WideString xml;
  bool second = false;
  bool third = false;
  return in.Text(0, xml) && in.Switch(1, second) && in.Switch(2, third);
}

bool XFA_SOMNodeNative::som_saveXML(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* /*runner*/,
                                    CXFA_ScriptArgList& /*args*/, CXFA_ScriptArg& result,
                                    CKL_WideString& /*error*/) {
  result.SetStringValue(CKL_WideString());
  return true;
}

bool XFA_SOMNodeNative::som_applyXSL(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                     CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
bool XFA_SOMNodeNative::som_assignNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
bool XFA_SOMNodeNative::som_clone(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                  CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
bool XFA_SOMNodeNative::som_getAttribute(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
bool XFA_SOMNodeNative::som_isPropertySpecified(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                                CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
bool XFA_SOMNodeNative::som_saveFilteredXML(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
bool XFA_SOMNodeNative::som_setAttribute(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  return XFA_SOMAcceptAnything(self, runner, args, result, error);
}
