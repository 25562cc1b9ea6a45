// Native methods that answer a list (Manifest.evaluate), that only check
// their arguments (the data window's record methods, Desc.metadata,
// Delta.restore), and the placeholders of connections, data sources,
// signatures, packets and the form model, which accept anything and do
// nothing.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMMANIFESTNATIVE_H_
#define XFA_SCRIPT_METHODS_XFA_SOMMANIFESTNATIVE_H_

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

struct XFA_SOMManifestNative {
  // A list object of the nodes the manifest's references find (resolved
  // once, when the list is first asked).
  static bool som_evaluate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
};

// Each checks its count and reads its argument, then does nothing.
struct XFA_SOMDataWindowNative {
  static bool som_gotoRecord(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_moveCurrentRecord(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                    CKL_WideString& error);
  static bool som_record(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                         CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_isRecordGroup(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error);
};

struct XFA_SOMDescNative {
  static bool som_metadata(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
};

struct XFA_SOMDeltaNative {
  static bool som_restore(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMMANIFESTNATIVE_H_
