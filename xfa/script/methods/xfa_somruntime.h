// The binding runtime's free functions: class names and engine objects of
// script nodes and node lists, the object of a script inside "variables",
// running a container's events, comparing engine objects, the node behind
// an engine object, the error texts of native code, and the reading and
// writing of dynamic members.
//
// Every function takes the runner of the running script (borrowed); its
// context and runtime are those of the run.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMRUNTIME_H_
#define XFA_SCRIPT_METHODS_XFA_SOMRUNTIME_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/model/script/cxfa_scriptruntime.h"

class CXFA_DocView;
class CXFA_NodeList;
class CXFA_WidgetData;
struct CXFA_EventParam;
class CXFA_ScriptArg;
class CXFA_ScriptPropertyArg;

// Host text numbers of native code's errors.
constexpr int32_t XFA_SCRIPTTEXT_InvalidEnumeratedValue = 10;
constexpr int32_t XFA_SCRIPTTEXT_InvalidPropertySet = 13;
constexpr int32_t XFA_SCRIPTTEXT_NoDefaultProperty = 14;
constexpr int32_t XFA_SCRIPTTEXT_OccurrenceViolation = 22;
constexpr int32_t XFA_SCRIPTTEXT_IndexOutOfBounds = 64;
constexpr int32_t XFA_SCRIPTTEXT_ParameterCount = 65;
constexpr int32_t XFA_SCRIPTTEXT_ArgumentMismatch = 66;
constexpr int32_t XFA_SCRIPTTEXT_ListForSingle = 69;

// Script runs started through XFA_ExecuteNodeEvent that may nest in one
// document; a deeper request runs nothing.
constexpr int32_t XFA_MAX_NESTED_EVENT_RUNS = 16;

// The class name an element node's binding class is registered under,
// before the "XFA_SOM" prefix; out unchanged when there is none.
void XFA_GetSOMClassName(const CXFA_ScriptNodeRef& node, CKL_WideString& out);
// The class name of a node of the kind; empty for the kinds without one.
CKL_WideString XFA_GetSOMClassNameByKind(const CXFA_ScriptNodeRef& node, int32_t kind);
// The model object of the node's kind (a new reference in out); a null
// handle for the kinds without one.
void XFA_GetSOMObjectByKind(CXFA_ScriptNodeRef& out, CXFA_ScriptRunner* runner,
                            const CXFA_ScriptNodeRef& node);

// Returns an owned engine object bound to the node (release with its
// Release); null when the node's class is not registered.
CXFA_ScriptEngineObject* XFA_NewScriptObject(CXFA_ScriptRunner* runner,
                                             const CXFA_ScriptNodeRef& node);
// Returns an owned "XFA_SOMList" object that takes over the list (the
// list is released when no object can be made).
CXFA_ScriptEngineObject* XFA_NewListScriptObject(CXFA_ScriptRunner* runner, CXFA_NodeList* list);
// Returns an owned engine object of the container of a script held in a
// "variables" element, the script run once per document with that object
// as its this object; null for a script of the other language and when
// the object cannot be made.
CXFA_ScriptEngineObject* XFA_NewVariablesScriptObject(CXFA_ScriptRuntime* runtime,
                                                      CXFA_ScriptRunner* runner,
                                                      const CXFA_ScriptNodeRef& script);

// The activity's event code by exact comparison; -1 when it is none.
int32_t XFA_GetSOMActivityCode(CKL_WideStringView activity);
// Runs the event of the code on the node's widget data through the
// view's widget handler; whether it ran. False without view, handler or
// widget data, and past XFA_MAX_NESTED_EVENT_RUNS nested runs.
bool XFA_ExecuteNodeEvent(int32_t code, CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node);

// Hands the record (borrowed) for its target to the view's widget handler
// as one nested run under the same per-document count as
// XFA_ExecuteNodeEvent; whether it ran. False without view, handler or
// target, and past XFA_MAX_NESTED_EVENT_RUNS nested runs.
bool XFA_ProcessNestedEvent(CXFA_ScriptRunner* runner, CXFA_EventParam* param);

// Borrowed: the current event's target, found again through its node's
// life record and the run's document view; null without event, target,
// view or record, and once the target's node or widget data is gone (a
// script may remove the target's instance during its own event).
CXFA_WidgetData* XFA_GetEventTarget(CXFA_ScriptRunner* runner);
// Makes data (null clears it) the current event's target; false without
// an event record.
bool XFA_SetEventTarget(CXFA_ScriptRunner* runner, CXFA_WidgetData* data);

// Borrowed: the widget data of the node in the document view of the run
// (valid while the view keeps the node); null without view or widget
// data.
CXFA_WidgetData* XFA_GetWidgetDataOfNode(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node);
// The same in the view given (null gives null).
CXFA_WidgetData* XFA_GetViewWidgetDataOfNode(CXFA_DocView* view, const CXFA_ScriptNodeRef& node);

// The compare callback of engine objects; *out (when given) non-zero for
// the same thing. Always 1.
int XFA_CompareScriptObjects(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* a,
                             CXFA_ScriptEngineObject* b, int* out);
// The node behind an engine object (a new reference); a null handle when
// there is none.
void XFA_GetScriptObjectNode(CXFA_ScriptNodeRef& out, CXFA_ScriptRunner* runner,
                             CXFA_ScriptEngineObject* object);

// The host's text of the number (out empty without host); for a text
// that is formatted (22, 65), a host text whose conversions differ from
// the built-in text's gives the built-in text.
void XFA_GetScriptErrorText(CXFA_ScriptRunner* runner, int32_t number, CKL_WideString& out);
// The text of the number with its "%s" filled with the argument.
void XFA_FormatScriptErrorText(CXFA_ScriptRunner* runner, int32_t number,
                               const CKL_WideString& argument, CKL_WideString& out);
// The built-in English text of the number; null for other numbers.
const char16_t* XFA_GetBuiltInScriptErrorText(int32_t number);

// Writes the value into every found node that takes a value (borrowed
// nodes); false with the error at the first node that does not.
bool XFA_AssignValueToNodes(CXFA_ScriptRunner* runner, const std::vector<CXFA_ScriptNode*>& nodes,
                            const CXFA_ScriptArg& value, CKL_WideString& error);
// Stores the found nodes into the result: one node's object, or an array
// of objects (null where a node has no object).
void XFA_ReturnNodesAsObjects(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& result,
                              const std::vector<CXFA_ScriptNode*>& nodes);
// The node's class is one of the 17 that take a value.
bool XFA_IsValueNode(const CXFA_ScriptNodeRef& node);

#endif  // XFA_SCRIPT_METHODS_XFA_SOMRUNTIME_H_
