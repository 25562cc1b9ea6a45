// The script provider: registers the binding classes into every runtime
// and makes and destroys the script context of every runner. Stateless.
#ifndef XFA_SCRIPT_CXFA_SCRIPTPROVIDERIMP_H_
#define XFA_SCRIPT_CXFA_SCRIPTPROVIDERIMP_H_

#include "xfa/model/script/cxfa_scriptservices.h"

class CXFA_ScriptProviderImp final : public CXFA_ScriptProvider {
 public:
  int32_t RegisterClasses(CXFA_ScriptRuntime* runtime) override;
  void CreateScriptContext(CXFA_ScriptRunner* runner) override;
  void DestroyScriptContext(CXFA_ScriptRunner* runner) override;
  // Owned by the caller: the container's object when the object stands for
  // a script inside "variables" (XFA_NewVariablesScriptObject); else null.
  CXFA_ScriptEngineObject* GetVariablesObject(CXFA_ScriptRunner* runner,
                                              CXFA_ScriptEngineObject* object) override;
  // The run's this node becomes the node behind the object; nothing for an
  // object without node.
  void SetThisFromObject(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object) override;
};

#endif  // XFA_SCRIPT_CXFA_SCRIPTPROVIDERIMP_H_
