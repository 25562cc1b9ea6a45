// The native methods of model objects ("XFA_SOMModel": createNode,
// clearErrorList, isCompatibleNS), of the template model
// ("XFA_SOMTemplate") and of containers ("XFA_SOMContainer": getDelta,
// getDeltas), and the check of the classes scripts may create.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMMODELNATIVE_H_
#define XFA_SCRIPT_METHODS_XFA_SOMMODELNATIVE_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

// Answers of XFA_CheckCreatableClass.
inline constexpr int32_t XFA_CREATABLE_Allowed = 0;
inline constexpr int32_t XFA_CREATABLE_Excluded = 1;
inline constexpr int32_t XFA_CREATABLE_Unlisted = 2;

// Whether a script may create a node of the class (compared exactly) in
// the packet: in the form packet (0x4000) every element of the schema
// except the containers, page structure and a few others; in the datasets
// packet (0x1000) "dataValue" and "dataGroup"; nothing elsewhere.
int32_t XFA_CheckCreatableClass(uint32_t packet, CKL_WideStringView class_name);

struct XFA_SOMModelNative {
  static bool som_clearErrorList(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  // A new parentless node of the class (named by the second argument) in
  // the form or datasets model; the run deletes it at its end unless the
  // script linked it into the document. Null for a class scripts may not
  // create; false when the node or its object cannot be made.
  static bool som_createNode(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_isCompatibleNS(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
};

struct XFA_SOMTemplateNative {
  // The object's own container events.
  static bool som_execCalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error);
  static bool som_execInitialize(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                 CKL_WideString& error);
  static bool som_execValidate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                               CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                               CKL_WideString& error);
  // Any arguments, no effect.
  static bool som_formNodes(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
  static bool som_recalculate(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                              CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                              CKL_WideString& error);
  static bool som_remerge(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
};

struct XFA_SOMContainerNative {
  // Reads its name and does nothing.
  static bool som_getDelta(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_getDeltas(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMMODELNATIVE_H_
