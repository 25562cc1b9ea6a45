// The form actions of a document: Hide, SubmitForm, ResetForm, ImportData.
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/internal/formdata_texts.h"
#include "forms/reader_formdatapaths.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace interform_actions_detail {

// SubmitForm and ResetForm "Flags" bits.
constexpr int kFlagExclude = 0x1;
constexpr int kFlagHTML = 0x4;
constexpr int kFlagXFDF = 0x20;
constexpr int kFlagSubmitPDF = 0x100;

// Message box styles: the warning and the information icon.
constexpr uint32_t kMessageWarning = 48;
constexpr uint32_t kMessageInformation = 64;

// Annotation flags a Hide action rewrites.
constexpr int kAnnotInvisible = 0x1;
constexpr int kAnnotHidden = 0x2;
constexpr int kAnnotNoView = 0x20;

int ActionFlags(const CPDF_Action& action) {
  const CPDF_Dictionary* dict = action.GetDict();
  return dict ? dict->GetInteger("Flags") : 0;
}

bool HasFields(const CPDF_Action& action) {
  const CPDF_Dictionary* dict = action.GetDict();
  return dict && dict->HasKey("Fields");
}

IReader_App* AppOf(CReader_Document* document) { return document ? document->GetApp() : nullptr; }

int32_t ShowMessage(IReader_App* app, const CKL_WideString& text, uint32_t style) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->MessageBox(text, style, CKL_WideString(), nullptr, 0, nullptr) : 0;
}

}  // namespace interform_actions_detail

void CReader_InterForm::ResolveActionFields(const CPDF_Action& action,
                                            std::vector<CPDF_Field*>& fields) {
  if (!core_form_) return;
  CKL_ArrayTemplate<CPDF_Object*> objects;
  CPDF_ActionFields(&action).GetAllFields(objects);
  for (int i = 0; i < objects.GetSize(); ++i) {
    const CPDF_Object* object = objects[i];
    if (!object) continue;
    CPDF_Field* field = nullptr;
    if (object->GetType() == CPDF_Object::kString)
      field = core_form_->GetField(0, object->GetWideText());
    else if (object->GetType() == CPDF_Object::kDictionary)
      field = core_form_->GetFieldByDict(object->AsDictionary());
    if (field) fields.push_back(field);
  }
}

bool CReader_InterForm::DoHideAction(const CPDF_Action& action) {
  using namespace interform_actions_detail;
  const CPDF_Dictionary* dict = action.GetDict();
  const bool hide = !dict || dict->GetBoolean("H", 1);
  std::vector<CPDF_Field*> fields;
  ResolveActionFields(action, fields);
  bool handled = false;
  for (CPDF_Field* field : fields) {
    for (int i = 0; i < field->CountControls(); ++i) {
      CReader_Widget* widget = GetWidget(field->GetControl(i));
      if (!widget) continue;
      int flags = widget->GetFlags();
      flags &= ~(kAnnotInvisible | kAnnotNoView);
      if (hide)
        flags |= kAnnotHidden;
      else
        flags &= ~kAnnotHidden;
      widget->SetFlags(flags);
      if (CReader_Page* page = widget->GetOwnerPage()) page->InvalidateAnnot(nullptr, widget);
      handled = true;
    }
  }
  return handled;
}

int32_t CReader_InterForm::DoSubmitFormAction(const CPDF_Action& action) {
  using namespace interform_actions_detail;
  if (!core_form_) return 0;
  const CKL_WideString target = action.GetFilePath();
  if (target.IsEmpty()) return 0;
  const int flags = ActionFlags(action);
  int32_t format = kExportFDF;
  if (flags & kFlagSubmitPDF)
    format = kExportPDF;
  else if (flags & kFlagXFDF)
    format = kExportXFDF;
  else if (flags & kFlagHTML)
    format = kExportMultipart;

  std::vector<CPDF_Field*> fields;
  if (HasFields(action)) ResolveActionFields(action, fields);
  const bool include = !(flags & kFlagExclude);
  CPDF_Field* missing = fields.empty() ? core_form_->CheckRequiredFields(nullptr, true)
                                       : core_form_->CheckRequiredFields(&fields, include);
  if (missing) {
    ShowMessage(
        AppOf(document_),
        KL_FillPlaceholder(formdata::LoadText(AppOf(document_), formdata::kTextFieldHasNoValue),
                           missing->GetFullName()),
        kMessageWarning);
    return 0;
  }
  // A server reply's script may close the document and end this form:
  // after the submission only the application is used.
  IReader_App* app = AppOf(document_);
  const int32_t result = fields.empty() ? SubmitForm(format, target, 0)
                                        : SubmitFields(format, target, fields, include, 0);
  if (result)
    ShowMessage(app, formdata::LoadText(app, formdata::kTextSubmitDone), kMessageInformation);
  else
    ShowMessage(app, formdata::LoadText(app, formdata::kTextSubmitFailed), kMessageWarning);
  return result;
}

int32_t CReader_InterForm::DoResetFormAction(const CPDF_Action& action) {
  using namespace interform_actions_detail;
  // A form without fields has nothing a reset could change: the action is
  // not performed, so the document is not marked modified.
  if (!core_form_ || core_form_->CountFields() == 0) return 0;
  if (!HasFields(action)) return core_form_->ResetForm(true) ? 1 : 0;
  std::vector<CPDF_Field*> fields;
  ResolveActionFields(action, fields);
  const bool include = !(ActionFlags(action) & kFlagExclude);
  // Names of no field of the form: nothing to reset either.
  if (include && fields.empty()) return 0;
  return core_form_->ResetFields(fields, include, true) ? 1 : 0;
}

int32_t CReader_InterForm::DoImportDataAction(const CPDF_Action& action) {
  using namespace interform_actions_detail;
  const CKL_WideString path = action.GetFilePath();
  if (path.IsEmpty()) return 0;
  // The file comes from the document: it may only name data beside it.
  const CKL_WideString resolved = Reader_ResolvePathInDocumentFolder(path, GetDocumentPath());
  if (!resolved.IsEmpty() && ImportFromFDF(resolved, true)) return 1;
  ShowMessage(AppOf(document_),
              formdata::LoadText(AppOf(document_), formdata::kTextCannotOpenDataFile),
              kMessageWarning);
  return 0;
}
