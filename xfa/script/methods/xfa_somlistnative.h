// The native methods of list objects ("XFA_SOMList": append, insert, item,
// remove) and of tree lists ("XFA_SOMTreelist": namedItem). A list object
// carries a native node list instead of a node; the list methods work on
// that list, handing it the running script's context.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMLISTNATIVE_H_
#define XFA_SCRIPT_METHODS_XFA_SOMLISTNATIVE_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// Each answers true on success, else false with the error text.
struct XFA_SOMListNative {
  // An argument that gives no engine object changes nothing.
  static bool som_append(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                         CXFA_ScriptArg& result, CKL_WideString& error);
  // On an object without a list: true without change.
  static bool som_insert(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                         CXFA_ScriptArg& result, CKL_WideString& error);
  // Text 64 for an index outside the list; null without a list or object.
  static bool som_item(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                       CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_remove(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                         CXFA_ScriptArg& result, CKL_WideString& error);
};

struct XFA_SOMTreelistNative {
  // The first direct child of the object's node with the name; null when
  // there is none.
  static bool som_namedItem(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMLISTNATIVE_H_
