// The native members of the binding classes: for each class whose member
// bodies the scripting runtime supplies, a struct XFA_SOM<Name>Native of
// static functions named som_<member>, listed in one table so that the
// bindings can check that every member their tables mark native exists.
// The four exec methods and the dynamic handlers are CXFA_SOMObject
// virtuals, not natives. The native-method groups add their rows.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_
#define XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_

#include <array>
#include <cstddef>

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptPropertyArg;
class CXFA_ScriptNodeRef;
class CXFA_ScriptRunner;

// A native method: true on success, else false with the error text.
using XFA_SOMNativeMethod = bool (*)(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                     CKL_WideString& error);
// A shared accessor over the object's own node.
using XFA_SOMNativeAccessor = bool (*)(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                                       CKL_WideString& error, const CXFA_ScriptNodeRef& node);

struct XFA_SOMNativeMember {
  // The registered class ("XFA_SOMHost") and the member as scripts spell it.
  const char16_t* className;
  const char16_t* memberName;
  // Exactly one of the two is set.
  XFA_SOMNativeMethod method;
  XFA_SOMNativeAccessor accessor;
};

// No natives yet; each group of native methods adds its rows here.
inline constexpr std::array<XFA_SOMNativeMember, 0> kXFA_SOMNativeMembers{};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_
