// The field scripts the form runs: keystroke and validate through the
// application's action handler, calculate and format through the
// document's script runtime; and the appearances that follow a change.
#include "annot/actions/creader_fieldeventdata.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"

namespace interform_scripts {

// The field's JavaScript for the trigger; empty when it has none.
CKL_WideString FieldScript(CPDF_Field* field, CPDF_AAction::Trigger trigger) {
  CPDF_AAction actions(field->GetAdditionalAction());
  if (!actions.GetDict() || !actions.ActionExist(trigger)) return CKL_WideString();
  const CPDF_Action action = actions.GetAction(trigger);
  if (action.GetType() != CPDF_Action::kJavaScript) return CKL_WideString();
  return action.GetJavaScript();
}

// The wait cursor while a calculation pass runs in a document with a view.
class WaitCursor {
 public:
  explicit WaitCursor(bool show)
      : previous_(show ? SetCursor(LoadCursorW(nullptr, IDC_WAIT)) : nullptr), shown_(show) {}
  ~WaitCursor() {
    if (shown_) SetCursor(previous_);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
  bool shown_;
};

}  // namespace interform_scripts

void CReader_InterForm::RunFieldAction(CPDF_Field* field, int32_t trigger,
                                       CReader_FieldEventData& record) {
  CPDF_AAction actions(field->GetAdditionalAction());
  if (!actions.GetDict() || !actions.ActionExist(trigger)) return;
  const CPDF_Action action = actions.GetAction(trigger);
  IReader_App* app = document_ ? document_->GetApp() : nullptr;
  IReader_ActionHandler* handler = app ? app->GetActionHandler() : nullptr;
  // The handler runs only JavaScript with text; other actions leave the
  // record as it is.
  if (handler) handler->RunFieldJavaScript(action, trigger, document_, field, &record);
}

KL_INT32 CReader_InterForm::CheckValueChange(CPDF_Field* field, CKL_WideString& value,
                                             bool take_rewrite) {
  CReader_FieldEventData keystroke;
  keystroke.value = value;
  keystroke.willCommit = 1;
  keystroke.rc = 1;
  RunFieldAction(field, CPDF_AAction::kKeyStroke, keystroke);
  if (keystroke.rc == 0) return -1;

  CReader_FieldEventData validate;
  validate.value = value;
  validate.willCommit = 0;
  validate.rc = 1;
  RunFieldAction(field, CPDF_AAction::kValidate, validate);
  if (take_rewrite) value = validate.value;
  return validate.rc != 0 ? 1 : -1;
}

void CReader_InterForm::RunCalculations(CPDF_Field* source) {
  if (busy_count_ > 0 || !core_form_) return;
  // The count guards the pass against itself: the values it sets notify
  // AfterValueChange, whose own request is then ignored.
  ++busy_count_;
  if (calculation_enabled_) {
    interform_scripts::WaitCursor wait(document_->GetCurrentView() != nullptr);
    if (CJS_ScriptRuntime* runtime = document_->GetScriptRuntime()) {
      // The order is read anew each step: a script may change the form.
      for (int32_t i = 0; i < core_form_->CountFieldsInCalculationOrder(); ++i) {
        CPDF_Field* field = core_form_->GetFieldInCalculationOrder(i);
        if (!field) continue;
        const KL_INT32 type = field->GetFieldType();
        if (type != CPDF_Field::kTypeText && type != CPDF_Field::kTypeComboBox) continue;
        const CKL_WideString script =
            interform_scripts::FieldScript(field, CPDF_AAction::kCalculate);
        if (script.IsEmpty()) continue;
        // Each run takes the document's this class off the runtime: told
        // once for the pass, the second script ran with the class of
        // whatever script was running around the pass, or with app.
        runtime->SetCurrentDocument(document_);
        CJS_ScriptContext* context = runtime->NewContext();
        if (!context) continue;
        const CKL_WideString old_value = field->GetValue();
        CKL_WideString value = old_value;
        int32_t rc = 1;
        // The event holds value and rc by reference: the script writes ours.
        context->OnField_CalculateByField(source, field, &value, &rc);
        CKL_WideString info;
        const bool ran = context->RunScript(script, info);
        runtime->ReleaseContext(context);
        if (ran && rc != 0 && value != old_value) field->SetValue(value, true);
      }
    }
  }
  --busy_count_;
}

CKL_WideString CReader_InterForm::GetFormattedValue(CPDF_Field* field, int32_t commit_key,
                                                    bool& formatted) {
  formatted = false;
  if (!field) return CKL_WideString();
  CKL_WideString text = field->GetValue();
  if (field->GetFieldType() == CPDF_Field::kTypeComboBox && field->CountSelectedItems() > 0) {
    const KL_INT32 index = field->GetSelectedIndex(0);
    if (index >= 0) text = field->GetOptionLabel(index);
  }
  const CKL_WideString script = interform_scripts::FieldScript(field, CPDF_AAction::kFormat);
  if (script.IsEmpty() || !document_) return text;
  CJS_ScriptRuntime* runtime = document_->GetScriptRuntime();
  if (!runtime) return text;
  runtime->SetCurrentDocument(document_);
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return text;
  // A failed run leaves the text unformatted, so the script works on a copy.
  CKL_WideString result = text;
  context->OnField_FormatByField(commit_key, field, &result, true);
  CKL_WideString info;
  const bool ran = context->RunScript(script, info);
  runtime->ReleaseContext(context);
  if (!ran) return text;
  formatted = true;
  return result;
}

void CReader_InterForm::ResetFieldAppearances(CPDF_Field* field, const CKL_WideString* text,
                                              bool value_changed) {
  if (!field) return;
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  for (int32_t i = 0; i < field->CountControls(); ++i) {
    CPDF_FormControl* control = field->GetControl(i);
    if (!control) continue;
    CReader_Widget* widget = GetWidget(control);
    if (!widget) {
      if (core) PDF_BuildWidgetAppearance(core, control->GetWidget());
      continue;
    }
    CKL_WideString own;
    bool formatted = false;
    widget->FormatValue(own, value_changed, formatted);
    widget->ResetAppearance(formatted ? &own : text, value_changed);
  }
}

void CReader_InterForm::MarkFieldWidgetsChanged(CPDF_Field* field, int32_t flag) {
  if (!field || IsSuppressed(field)) return;
  std::vector<CReader_Widget*> widgets;
  AppendWidgetsOfField(field, widgets);
  for (CReader_Widget* widget : widgets) widget->SyncToXFA(flag != 0);
}
