// Views over the event and script nodes of a container, and the table of
// the activities that event types stand for.
#ifndef XFA_MODEL_WIDGETDATA_CXFA_EVENTDATA_H_
#define XFA_MODEL_WIDGETDATA_CXFA_EVENTDATA_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"

// The activity enum value of an event type 0-27 (148, unknown, for type
// 26); 0 for type 27, which no event carries, and for types outside the
// table.
KL_UINT32 XFA_GetEventActivity(KL_INT32 type);

// Over an event element.
class CXFA_EventData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  // unknown (148) when unreadable.
  KL_UINT32 GetActivity() const;
  bool SetActivity(KL_UINT32 activity);
  // The element of the first child other than extras; 194 without one.
  KL_UINT32 GetEventType() const;
  void GetRef(CKL_WideString& ref) const;
  // Borrowed children, not created.
  CXFA_Node* GetScript() const;
  CXFA_Node* GetSubmit() const;
};

// Script languages of CXFA_ScriptData::GetContentType.
enum : KL_INT32 {
  XFA_SCRIPTTYPE_FormCalc = 0,
  XFA_SCRIPTTYPE_JavaScript = 1,
  XFA_SCRIPTTYPE_Other = 2,
};

// Over a script element.
class CXFA_ScriptData : public CXFA_NodeData {
 public:
  using CXFA_NodeData::CXFA_NodeData;
  // FormCalc for "application/x-formcalc" or no contentType, JavaScript
  // for "application/x-javascript", Other for any other text.
  KL_INT32 GetContentType() const;
  bool SetContentType(KL_INT32 type);
  void GetBinding(CKL_WideString& binding) const;
  bool SetBinding(CKL_WideStringView binding);
  KL_UINT32 GetRunAt() const;
  bool SetRunAt(KL_UINT32 run_at);
  void GetScriptText(CKL_WideString& text) const;
  bool SetScriptText(CKL_WideStringView text);
};

struct CXFA_EventParam;
class CXFA_WidgetData;

// The widget data whose initial calculations read a node, kept as the
// node's user data, and the pass counter of the dependent calculations.
struct XFA_CalcDependents {
  std::vector<CXFA_WidgetData*> widgets;
  KL_INT32 counter = 0;
};
// Borrowed: the node's list, made first when create is set; null without.
XFA_CalcDependents* XFA_GetCalcDependents(CXFA_Node* node, bool create);

// Runs the script node for the widget data: -1 without a script or with an
// empty text; 1 on success and for a content type that is no script
// language (nothing runs); 0 when the script fails, when no runtime of its
// language exists, and for a calculation that yields no value.
KL_INT32 XFA_RunScript(CXFA_WidgetData* widget_data, const CXFA_ScriptData& script,
                       CXFA_EventParam* param);

// Runs the widget data's calculation and then, through the dependents
// lists, the calculations that read it: -2 when the host has calculations
// off, -1 when nothing depends on the widget, else 1. A node's counter
// ends a branch at its 11th entry below the top-level call; each top-level
// call also stops descending after 10 runs per widget data of the form or
// 256 levels, so circular calculations always end.
KL_INT32 XFA_RunDependentCalculations(CXFA_WidgetData* widget_data, bool top_level);

#endif  // XFA_MODEL_WIDGETDATA_CXFA_EVENTDATA_H_
