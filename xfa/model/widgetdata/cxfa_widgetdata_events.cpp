// The events and scripts of CXFA_WidgetData: events found by activity,
// their combined result, calculations, and one script run through the
// installed script services.
#include "xfa/model/cxfa_widgetdata.h"

#include <new>

#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_submitdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"

namespace xfa_widgetevents {

constexpr KL_UINT32 kElementEvent = 28;
constexpr KL_UINT32 kElementScript = 116;
constexpr KL_UINT32 kElementSubmit = 172;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kDependentsKey = 0x58464143;  // "XFAC"

void DestroyDependents(void* data) { delete static_cast<XFA_CalcDependents*>(data); }

// Script value kinds a calculation reads.
constexpr int32_t kValueObject = 0;
constexpr int32_t kValueNull = 7;
constexpr int32_t kValueUndefined = 8;

struct ValueReleaser {
  void operator()(CXFA_ScriptValue* value) const { value->Release(); }
};
struct RunnerReleaser {
  void operator()(CXFA_ScriptRunner* runner) const { runner->Release(); }
};

// Marks a script of the document as running for the scope: nodes removed
// meanwhile stay until it and its callers are done with them.
class ScriptRunScope {
 public:
  explicit ScriptRunScope(CXFA_Document* document) : document_(document) {
    if (document_) document_->BeginScriptRun();
  }
  ~ScriptRunScope() {
    if (document_) document_->EndScriptRun();
  }
  ScriptRunScope(const ScriptRunScope&) = delete;
  ScriptRunScope& operator=(const ScriptRunScope&) = delete;

 private:
  CXFA_Document* document_;
};

}  // namespace xfa_widgetevents

XFA_CalcDependents* XFA_GetCalcDependents(CXFA_Node* node, bool create) {
  if (!node) return nullptr;
  void* data = nullptr;
  if (node->GetUserData(xfa_widgetevents::kDependentsKey, data) && data)
    return static_cast<XFA_CalcDependents*>(data);
  if (!create) return nullptr;
  auto* dependents = new (std::nothrow) XFA_CalcDependents();
  if (dependents)
    node->SetUserData(xfa_widgetevents::kDependentsKey, dependents,
                      xfa_widgetevents::DestroyDependents);
  return dependents;
}

int32_t CXFA_WidgetData::GetEventByActivity(uint32_t activity, std::vector<CXFA_Node*>& events) {
  int32_t count = 0;
  for (CXFA_Node* child = node_ ? node_->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    if (child->GetElement() != xfa_widgetevents::kElementEvent) continue;
    if (CXFA_EventData(child).GetActivity() != activity) continue;
    events.push_back(child);
    ++count;
  }
  return count;
}

int32_t CXFA_WidgetData::ProcessEvent(uint32_t activity, CXFA_EventParam* param) {
  if (!node_ || node_->GetElement() == xfa_widgetevents::kElementDraw) return -1;
  std::vector<CXFA_Node*> events;
  GetEventByActivity(activity, events);
  int32_t result = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    const int32_t one = ExecuteEvent(events[i], param);
    if (i == 0 || one == 1) result = one;
  }
  return result;
}

int32_t CXFA_WidgetData::ExecuteEvent(CXFA_Node* event, CXFA_EventParam* param) {
  if (!event) return -1;
  CXFA_EventData data(event);
  const KL_UINT32 type = data.GetEventType();
  if (type == xfa_widgetevents::kElementScript)
    return XFA_RunScript(this, CXFA_ScriptData(data.GetScript()), param);
  if (type == xfa_widgetevents::kElementSubmit) {
    CXFA_FormDocument* document = GetFormDocument();
    IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr;
    if (!host) return 0;
    CXFA_SubmitData submit(data.GetSubmit());
    return host->SubmitData(document, &submit) ? 1 : 0;
  }
  return -1;
}

int32_t CXFA_WidgetData::ProcessCalculate() {
  if (!node_ || node_->GetElement() == xfa_widgetevents::kElementDraw) return -1;
  CXFA_Node* calculate = GetCalculate(false);
  if (!calculate) return -1;
  CXFA_EventParam param;
  param.type = XFA_EVENT_Calculate;
  CXFA_Node* script = calculate->GetChildByElement(0, xfa_widgetevents::kElementScript, false);
  if (XFA_RunScript(this, CXFA_ScriptData(script), &param) != 1) return -1;
  SyncValue(false);
  const std::u16string result(static_cast<const char16_t*>(param.result), param.result.GetLength());
  if (result == GetValueCache().GetText()) return -1;
  NotifyStaticWidgets(kXFAWidgetEventValueChanging);
  SetValueText(param.result, kXFAValueRaw, -1);
  InvalidateOtherWidgets(nullptr);
  NotifyStaticWidgets(kXFAWidgetEventValueChanged);
  return 1;
}

KL_INT32 XFA_RunScript(CXFA_WidgetData* widget_data, const CXFA_ScriptData& script,
                       CXFA_EventParam* param) {
  CKL_WideString text;
  script.GetScriptText(text);
  if (!script.GetNode() || text.IsEmpty()) return -1;
  const KL_INT32 language = script.GetContentType();
  if (language == XFA_SCRIPTTYPE_Other) return 1;
  CXFA_FormDocument* document = widget_data ? widget_data->GetFormDocument() : nullptr;
  if (!document) return 0;
  const xfa_widgetevents::ScriptRunScope running(
      widget_data->GetNode() ? widget_data->GetNode()->GetDocument() : nullptr);
  CXFA_ScriptRuntime* runtime = language == XFA_SCRIPTTYPE_JavaScript
                                    ? document->GetJavaScriptRuntime()
                                    : document->GetFormCalcRuntime();
  if (!runtime) return 0;
  std::unique_ptr<CXFA_ScriptRunner, xfa_widgetevents::RunnerReleaser> runner(
      runtime->NewScriptRunner());
  if (!runner) return 0;
  CXFA_ScriptContext* context = runner->CreateContext();
  if (!context) return 0;
  context->SetModelProvider(document->GetScriptModelProvider());
  context->Init(runtime, CXFA_ScriptNodeRef::CreateForNode(widget_data->GetNode()));
  context->SetLocale(widget_data->GetLocale());
  if (void* global = runtime->FindClass("XFA_SOMGlobal")) runtime->SetGlobalClass(global);
  runner->SetEventParam(param);
  context->SetEventParam(param);

  const int32_t type = param ? param->type : -1;
  void* this_object = nullptr;
  if (type == XFA_EVENT_ScriptObject) {
    context->SetScriptNode(CXFA_ScriptNodeRef::CreateForNode(script.GetNode()));
    this_object = runtime->NewObjectInRunner(runner.get(), runtime->FindClass("XFA_SOMScript"));
    if (this_object && document->GetScriptObjectCache()) {
      document->GetScriptObjectCache()->Register(script.GetNode(), this_object,
                                                 language == XFA_SCRIPTTYPE_JavaScript);
    }
  }
  context->SetNodeObjectCache(document->GetScriptObjectCache());
  std::vector<CXFA_ScriptNodeRef> touched;
  context->CollectTouchedNodes(&touched);

  std::unique_ptr<CXFA_ScriptValue, xfa_widgetevents::ValueReleaser> value(runtime->NewValue());
  if (!value) return 0;
  CKL_WideString error;
  const bool ran = runner->Run(text, error, value.get(), this_object);
  context->CollectTouchedNodes(nullptr);
  if (!ran) return 0;

  KL_INT32 result = 1;
  if (param && (type == XFA_EVENT_Calculate || type == XFA_EVENT_InitialCalculate)) {
    const int32_t kind = value->GetType();
    if (kind == xfa_widgetevents::kValueObject || kind == xfa_widgetevents::kValueUndefined) {
      result = 0;
    } else if (kind == xfa_widgetevents::kValueNull) {
      param->result = CKL_WideString();
    } else {
      value->ToString(param->result);
    }
  }
  if (param && type == XFA_EVENT_InitialCalculate && result == 1) {
    widget_data->SyncValue(false);
    const std::u16string calculated(static_cast<const char16_t*>(param->result),
                                    param->result.GetLength());
    if (calculated != widget_data->GetValueCache().GetText())
      widget_data->SetValueText(param->result, kXFAValueRaw, -1);
    for (const CXFA_ScriptNodeRef& handle : touched) {
      CXFA_Node* node = XFA_GetScriptNodeXFANode(handle.Get());
      if (!node || !CXFA_WidgetData::FromNode(node)) continue;
      if (XFA_CalcDependents* dependents = XFA_GetCalcDependents(node, true))
        dependents->widgets.push_back(widget_data);
    }
  }
  return result;
}

namespace xfa_widgetevents {

// The limits of one top-level dependent-calculation call.
// The run budget scales with the form's widget count, which takes a walk
// of the whole form: it is counted only once a calculation has dependents,
// so a form's queue of independent calculations stays linear.
struct CalcBudget {
  CXFA_Node* node = nullptr;
  int64_t runs_left = -1;  // not counted yet
  int32_t depth = 0;
};
constexpr int32_t kMaxCalcDepth = 256;
constexpr int64_t kRunsPerWidget = 10;

bool CalculationsEnabled(CXFA_WidgetData* widget_data) {
  CXFA_FormDocument* document = widget_data->GetFormDocument();
  IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr;
  return !host || host->IsCalculationsEnabled(document) != 0;
}

int64_t CountWidgetData(CXFA_Node* node) {
  CXFA_Node* root = node;
  while (root->GetParent()) root = root->GetParent();
  int64_t count = 0;
  CXFA_NodeTreeWalker walker(root);
  for (CXFA_Node* each = walker.GetRoot(); each; each = walker.MoveToNext()) {
    if (CXFA_WidgetData::FromNode(each)) ++count;
  }
  return count > 0 ? count : 1;
}

KL_INT32 RunDependents(CXFA_WidgetData* widget_data, bool top_level, CalcBudget& budget) {
  if (!CalculationsEnabled(widget_data)) return -2;
  if (budget.runs_left == 0) return 1;
  if (budget.runs_left > 0) --budget.runs_left;
  widget_data->ProcessCalculate();
  XFA_CalcDependents* dependents = XFA_GetCalcDependents(widget_data->GetNode(), false);
  if (!dependents) return -1;
  if (budget.runs_left < 0 && !dependents->widgets.empty())
    budget.runs_left = kRunsPerWidget * CountWidgetData(budget.node) - 1;
  if (top_level) {
    dependents->counter = 0;
  } else if (++dependents->counter > 10) {
    dependents->counter = 0;
    return 1;
  }
  if (budget.depth >= kMaxCalcDepth) return 1;
  ++budget.depth;
  // A copy: the runs below may append to the list.
  const std::vector<CXFA_WidgetData*> widgets = dependents->widgets;
  for (CXFA_WidgetData* dependent : widgets) {
    if (dependent == widget_data || !dependent->GetNode() ||
        dependent->GetNode()->HasFlag(XFA_NODEFLAG_Removed))
      continue;
    RunDependents(dependent, false, budget);
  }
  --budget.depth;
  return 1;
}

}  // namespace xfa_widgetevents

KL_INT32 XFA_RunDependentCalculations(CXFA_WidgetData* widget_data, bool top_level) {
  if (!widget_data || !widget_data->GetNode()) return -1;
  xfa_widgetevents::CalcBudget budget;
  budget.node = widget_data->GetNode();
  return xfa_widgetevents::RunDependents(widget_data, top_level, budget);
}

namespace xfa_widgetevents {

constexpr KL_UINT32 kEnumDisabled = 213;
constexpr KL_UINT32 kEnumError = 232;
// The host's texts of a validation message: the failure and the title.
constexpr int32_t kTextValidationFailed = 1;
constexpr int32_t kTextValidationTitle = 5;

}  // namespace xfa_widgetevents

int32_t CXFA_WidgetData::ProcessValidate() {
  if (!node_ || node_->GetElement() == xfa_widgetevents::kElementDraw) return -1;
  CXFA_Node* validate_node = GetValidate();
  if (!validate_node) return -1;
  CXFA_ValidateData validate(validate_node);
  if (validate.GetScriptTest() != xfa_widgetevents::kEnumDisabled) {
    if (CXFA_Node* script = validate.GetScript()) {
      CXFA_EventParam param;
      param.type = XFA_EVENT_Validate;
      param.target = this;
      XFA_RunScript(this, CXFA_ScriptData(script), &param);
    }
  }
  const KL_UINT32 format_test = validate.GetFormatTest();
  if (format_test == xfa_widgetevents::kEnumDisabled) return 1;
  SyncValue(false);
  const int type = GetValueType();
  const bool calendar = type == XFA_VT_DATE || type == XFA_VT_TIME || type == XFA_VT_DATETIME;
  if (calendar && GetValueCache().IsValid()) return 1;
  const std::u16string& text = GetValueCache().GetText();
  CKL_WideString picture;
  if (text.empty() || !validate.GetPicture(picture) || picture.IsEmpty()) return 1;
  IXFA_Locale* locale = GetLocale();
  if (!locale) return 1;
  std::u16string matched;
  const std::u16string pictures(static_cast<const char16_t*>(picture), picture.GetLength());
  if (!MatchPicture(text, pictures, locale, type, false, matched)) {
    CKL_WideString message;
    validate.GetFormatTestMessage(message);
    ShowValidationMessage(format_test, message);
  }
  return 1;
}

bool CXFA_WidgetData::ShowValidationMessage(uint32_t level, const CKL_WideString& message) {
  CXFA_FormDocument* document = GetFormDocument();
  CXFA_App* app = document ? document->GetApp() : nullptr;
  IXFA_AppProvider* host = app ? app->GetHost() : nullptr;
  if (!host) return false;
  CKL_WideString text = message;
  if (text.IsEmpty()) {
    CKL_WideString name;
    GetName(name, 0);
    CKL_WideString failed;
    host->LoadString(xfa_widgetevents::kTextValidationFailed, failed);
    text = name + u" " + failed;
  }
  CKL_WideString title;
  host->LoadString(xfa_widgetevents::kTextValidationTitle, title);
  host->MessageBox(text, title,
                   level == xfa_widgetevents::kEnumError ? XFA_MBICON_Error : XFA_MBICON_Warning,
                   XFA_MB_OK);
  return true;
}
