// The event methods of exclusion groups, subforms and the form object,
// and the exclusion group's selectedMember.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMCONTAINEREVENTS_H_
#define XFA_SCRIPT_METHODS_XFA_SOMCONTAINEREVENTS_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

struct XFA_SOMExclGroupNative {
  static bool som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error);
  static bool som_execEvent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
  static bool som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  static bool som_selectedMember(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
};

struct XFA_SOMSubformNative {
  static bool som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error);
  static bool som_execEvent(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
  static bool som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
};

struct XFA_SOMFormNative {
  static bool som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error);
  static bool som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMCONTAINEREVENTS_H_
