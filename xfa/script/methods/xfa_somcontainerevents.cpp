#include "xfa/script/methods/xfa_somcontainerevents.h"

#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

// Each exec method is the native object's own, so the argument checks,
// texts and event dispatch are the same for every container.
bool XFA_SOMExclGroupNative::som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                               CKL_WideString& error) {
  return self.execCalculate(runner, args, result, error);
}

bool XFA_SOMExclGroupNative::som_execEvent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                           CKL_WideString& error) {
  return self.execEvent(runner, args, result, error);
}

bool XFA_SOMExclGroupNative::som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                                CKL_WideString& error) {
  return self.execInitialize(runner, args, result, error);
}

bool XFA_SOMExclGroupNative::som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                              CKL_WideString& error) {
  return self.execValidate(runner, args, result, error);
}

bool XFA_SOMSubformNative::som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                             CKL_WideString& error) {
  return self.execCalculate(runner, args, result, error);
}

bool XFA_SOMSubformNative::som_execEvent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  return self.execEvent(runner, args, result, error);
}

bool XFA_SOMSubformNative::som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                              CKL_WideString& error) {
  return self.execInitialize(runner, args, result, error);
}

bool XFA_SOMSubformNative::som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  return self.execValidate(runner, args, result, error);
}

bool XFA_SOMFormNative::som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  return self.execCalculate(runner, args, result, error);
}

bool XFA_SOMFormNative::som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                           CKL_WideString& error) {
  return self.execInitialize(runner, args, result, error);
}

bool XFA_SOMFormNative::som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  return self.execValidate(runner, args, result, error);
}

bool XFA_SOMExclGroupNative::som_selectedMember(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                                CXFA_ScriptArgList& args,
                                                CXFA_ScriptArg& /*result*/, CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 1, u"selectedMember", error)) return false;
  // The member is never looked up: the method fails with an empty error
  // unless the name itself is of the wrong type.
  error.Empty();
  if (args.Count() == 1) {
    CKL_WideString name;
    XFA_ReadScriptTextArg(runner, args.GetAt(0), name, error);
  }
  return false;
}
