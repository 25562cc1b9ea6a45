#include "xfa/script/methods/xfa_sommanifestnative.h"

#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somnodeargs.h"

namespace xfa_sommanifestnative {

bool OneInteger(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args, CKL_WideString& error,
                int32_t min, const char16_t* method) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t value = 0;
  return in.CheckCount(min, 1, method) && in.Integer(0, value);
}

}  // namespace xfa_sommanifestnative

bool XFA_SOMManifestNative::som_evaluate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"evaluate", error)) return false;
  CXFA_NodeList* list = XFA_NewNodeListObject(XFA_NODELIST_Manifest, self.Node(),
                                              runner ? runner->GetContext() : nullptr);
  if (list) XFA_SetScriptListResult(runner, list, result);
  return true;
}

bool XFA_SOMDataWindowNative::som_gotoRecord(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                             CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                             CKL_WideString& error) {
  return xfa_sommanifestnative::OneInteger(runner, args, error, 1, u"gotoRecord");
}

bool XFA_SOMDataWindowNative::som_moveCurrentRecord(CXFA_SOMObject& /*self*/,
                                                    CXFA_ScriptRunner* runner,
                                                    CXFA_ScriptArgList& args,
                                                    CXFA_ScriptArg& /*result*/,
                                                    CKL_WideString& error) {
  return xfa_sommanifestnative::OneInteger(runner, args, error, 1, u"moveCurrentRecord");
}

bool XFA_SOMDataWindowNative::som_record(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                         CKL_WideString& error) {
  return xfa_sommanifestnative::OneInteger(runner, args, error, 1, u"record");
}

bool XFA_SOMDataWindowNative::som_isRecordGroup(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                                CXFA_ScriptArgList& args,
                                                CXFA_ScriptArg& /*result*/, CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"isRecordGroup", error)) return false;
  CXFA_ScriptNodeRef node;
  return XFA_TakeScriptArgNode(runner, args.GetAt(0), node, nullptr, error);
}

bool XFA_SOMDescNative::som_metadata(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                     CKL_WideString& error) {
  return xfa_sommanifestnative::OneInteger(runner, args, error, 0, u"metadata");
}

bool XFA_SOMDeltaNative::som_restore(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                     CKL_WideString& error) {
  return XFA_CheckScriptArgCount(runner, args, 0, 0, u"restore", error);
}
