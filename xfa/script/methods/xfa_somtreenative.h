// The native methods of every tree object ("XFA_SOMTree"): resolveNode and
// resolveNodes evaluate a SOM expression from the object's node (or, for a
// model root or pseudo model, from the script's own node). Nodes found are
// recorded as read by the run.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMTREENATIVE_H_
#define XFA_SCRIPT_METHODS_XFA_SOMTREENATIVE_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

struct XFA_SOMTreeNative {
  // The one node found, or null (nothing found, or a malformed
  // expression); text 69 with a null result when several are found.
  static bool som_resolveNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                              CKL_WideString& error);
  // A list object holding a copy of what was found (empty for nothing).
  static bool som_resolveNodes(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMTREENATIVE_H_
