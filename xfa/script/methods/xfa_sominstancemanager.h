// The methods of instance managers: adding, inserting, moving and removing
// instances of the repeatable subform that follows the manager, within
// the occurrence limits of its occur element.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMINSTANCEMANAGER_H_
#define XFA_SCRIPT_METHODS_XFA_SOMINSTANCEMANAGER_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// The most instances a manager without an upper bound is taken to by a
// script; more fails as going past a maximum does.
inline constexpr int32_t XFA_MAX_UNBOUNDED_INSTANCES = 10000;

struct XFA_SOMInstanceManagerNative {
  static bool som_addInstance(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                              CKL_WideString& error);
  static bool som_insertInstance(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_moveInstance(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  static bool som_removeInstance(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_setInstances(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  // Adds instances at the end, or removes them from the end, until the
  // manager counts count of them. False with text 22 ("min") for a count
  // below the minimum, or ("max") above XFA_MAX_UNBOUNDED_INSTANCES while
  // the maximum is unbounded; nothing changes then. Additions stop at the
  // maximum and removals at the first one refused, and the answer is
  // still true.
  static bool SetInstanceCount(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CKL_WideString& error, int32_t count);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMINSTANCEMANAGER_H_
