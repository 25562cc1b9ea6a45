// The methods of field objects: the items of a choice-list field (add,
// look up, delete, read and select them) and the four event methods.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMFIELD_H_
#define XFA_SCRIPT_METHODS_XFA_SOMFIELD_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// Without a document view or without widget data for the field, the item
// methods answer true and change nothing.
struct XFA_SOMFieldNative {
  static bool som_addItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_boundItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
  static bool som_clearItems(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_deleteItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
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
  static bool som_getDisplayItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_getItemState(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  static bool som_getSaveItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                              CKL_WideString& error);
  static bool som_setItemState(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMFIELD_H_
