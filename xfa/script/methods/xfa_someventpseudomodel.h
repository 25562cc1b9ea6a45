// The methods of the "event" object: running the event of the script's
// event record again, and clearing the record.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMEVENTPSEUDOMODEL_H_
#define XFA_SCRIPT_METHODS_XFA_SOMEVENTPSEUDOMODEL_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// The event type of a cleared record: no event.
inline constexpr int32_t XFA_EVENT_None = 30;

struct XFA_SOMEventPseudoModelNative {
  static bool som_emit(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                       CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_reset(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                        CXFA_ScriptArg& result, CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMEVENTPSEUDOMODEL_H_
