// Node arguments and object results of native methods: the node behind an
// argument that names an object, and the engine object of a node, a list
// or nothing stored as a method's result.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMNODEARGS_H_
#define XFA_SCRIPT_METHODS_XFA_SOMNODEARGS_H_

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptnode.h"

class CXFA_NodeList;
class CXFA_ScriptArg;
class CXFA_ScriptRunner;

// Reads a node argument. Under JavaScript the value must be an object (type
// 5 or 6), else false with text 66 in error. Otherwise true: node is the
// node bound to the argument's engine object (a new reference; a null
// handle when it has none), and *had_object (when given) tells whether the
// argument gave an engine object at all.
bool XFA_TakeScriptArgNode(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg,
                           CXFA_ScriptNodeRef& node, bool* had_object, CKL_WideString& error);

// Stores the node's engine object as the result; false (result untouched)
// for a null node and when no object can be made for it.
bool XFA_SetScriptNodeResult(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node,
                             CXFA_ScriptArg& result);

// Stores a list object over the list (taken over; released when no object
// is made) as the result; false (result untouched) without an object.
bool XFA_SetScriptListResult(CXFA_ScriptRunner* runner, CXFA_NodeList* list,
                             CXFA_ScriptArg& result);

// Appends the node to the run's accessed nodes when the run keeps them.
void XFA_RecordAccessedNode(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node);

#endif  // XFA_SCRIPT_METHODS_XFA_SOMNODEARGS_H_
