// The native methods of every element object ("XFA_SOMNode"): getElement
// finds or makes a child of a class; loadXML and saveXML take their
// arguments and change nothing; the rest answer success and do nothing.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMNODENATIVE_H_
#define XFA_SCRIPT_METHODS_XFA_SOMNODENATIVE_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

struct XFA_SOMNodeNative {
  // The child of the class at the index (default 0), made when the node
  // may hold it and has none; no result when there is none.
  static bool som_getElement(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_loadXML(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
  // The empty text.
  static bool som_saveXML(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
  // Any arguments, no result, true.
  static bool som_applyXSL(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_assignNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_clone(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                        CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_getAttribute(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  static bool som_isPropertySpecified(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                      CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                      CKL_WideString& error);
  static bool som_saveFilteredXML(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                  CKL_WideString& error);
  static bool som_setAttribute(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
};

// The native method that takes any arguments, sets no result and answers
// true; the placeholders of every class share it.
bool XFA_SOMAcceptAnything(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);

#endif  // XFA_SCRIPT_METHODS_XFA_SOMNODENATIVE_H_
