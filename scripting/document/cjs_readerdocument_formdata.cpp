// The Document members that move the form's data in and out: FDF export
// and import, the data-exchange members that do nothing yet, submission to
// a server and mailing the form or the document.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "js/api/cjs_app.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/commdlg/commdlg_api.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/cjs_readerdocument_gates.h"

namespace cjs_readerdocument_formdata {

// Password text fields.
constexpr uint32_t kFormDataPasswordFlag = 0x2000;

CReader_InterForm* FormDataForm(CReader_Document* document) {
  return static_cast<CReader_InterForm*>(static_cast<IReader_InterForm*>(document->GetInterForm()));
}

// The form of a document that lets its data be exported (no dynamic XFA
// form, permission 0x200); null otherwise.
CReader_InterForm* FormDataExportForm(CReader_Document* document) {
  if (document->GetXFAKind() == 1 || !document->CheckPermission(0x200)) return nullptr;
  return FormDataForm(document);
}

bool FormDataMayFill(CReader_Document* document) {
  return document->CheckPermission(0x08) || document->CheckPermission(0x20) ||
         document->CheckPermission(0x100);
}

// The data imports scripts may call but that bring nothing in: they answer
// whether the document could take the data.
bool PlaceholderImport(CReader_Document* document, CJS_ContextKey* key) {
  if (const std::optional<bool> answer = cjs_readerdocument_gates::ReadingGate(document, key))
    return *answer;
  return FormDataMayFill(document);
}

CJS_ScriptRuntime* FormDataRuntime(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  return context ? context->GetRuntime() : nullptr;
}

// Marks the runtime busy while the mail or submission service has the
// data, so no timer script runs meanwhile.
class FormDataBusyScope {
 public:
  explicit FormDataBusyScope(CJS_ScriptRuntime* runtime) : runtime_(runtime) {
    if (runtime_) runtime_->SetBusy(true);
  }
  ~FormDataBusyScope() {
    if (runtime_) runtime_->SetBusy(false);
  }
  FormDataBusyScope(const FormDataBusyScope&) = delete;
  FormDataBusyScope& operator=(const FormDataBusyScope&) = delete;

 private:
  CJS_ScriptRuntime* runtime_;
};

// Absent and undefined read as none.
bool FormDataGiven(const CJS_TypedValue& value) {
  return value.GetType() != kJSApiTypeNone && value.GetType() != kJSApiTypeUndefined;
}

// A path argument: undefined and null name no file (the dialog asks).
bool FormDataText(const CJS_TypedValue& value) {
  return FormDataGiven(value) && value.GetType() != kJSApiTypeNull;
}

// The property of a plain object; none when the object is null or has no
// such property.
CJS_TypedValue FormDataProperty(Dobject* object, const char16_t* name) {
  JSValue* value = object ? JSEngine_GetProperty(object, name) : nullptr;
  CJS_TypedValue typed = value ? JSApi_TypedValueFromEngine(value) : CJS_TypedValue();
  return typed.GetType() == kJSApiTypeUndefined ? CJS_TypedValue() : typed;
}

// The elements of an Array as text; a value that is no Array names
// nothing. False for an Array too long to walk.
bool FormDataNames(const CJS_TypedValue& value, std::vector<CKL_WideString>& names) {
  CJS_ArrayValue array;
  if (!value.ConvertToArray(array)) return true;
  if (array.GetLength() > kCJS_MaxWalkedArrayLength) return false;
  for (uint32_t i = 0; i < array.GetLength(); ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    names.push_back(element.ToWideString());
  }
  return true;
}

// Every terminal field below each name, in the names' order; without
// names every terminal field of the form.
void FormDataGather(CPDF_InteractiveForm* core, const std::vector<CKL_WideString>* names,
                    std::vector<CPDF_Field*>& fields) {
  if (!core) return;
  if (!names) {
    const int32_t count = core->CountFields(CKL_WideString());
    for (int32_t i = 0; i < count; ++i) {
      if (CPDF_Field* field = core->GetField(i)) fields.push_back(field);
    }
    return;
  }
  for (const CKL_WideString& name : *names) {
    const int32_t count = core->CountFields(name);
    for (int32_t i = 0; i < count; ++i) {
      if (CPDF_Field* field = core->GetField(i, name)) fields.push_back(field);
    }
  }
}

void FormDataDropEmpty(std::vector<CPDF_Field*>& fields) {
  std::erase_if(fields, [](CPDF_Field* field) { return field->GetValue().IsEmpty(); });
}

// The FDF file dialog over the document's main window; false when the
// user cancels.
bool FormDataAskForFDF(CReader_Document* document, bool save, CKL_WideString& path) {
  static constexpr char16_t kFilter[] = u"FDF Files (*.FDF)\0*.FDF\0";
  std::u16string buffer(MAX_PATH * 4, u'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  auto* app = dynamic_cast<CReader_App*>(document->GetApp());
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  dialog.hwndOwner = host ? host->GetMainFrameWindow() : nullptr;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrDefExt = u"FDF";
  dialog.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return false;
  path = CKL_WideString(buffer.c_str());
  return !path.IsEmpty();
}

// The mail fields in their order: bUI, then cTo, cCc, cBcc, cSubject, cMsg.
struct FormDataMail {
  int32_t ui = 1;
  CKL_WideString texts[5];
};
constexpr const char16_t* kFormDataMailNames[] = {u"cTo", u"cCc", u"cBcc", u"cSubject", u"cMsg"};

// Hands the mail with the attachment to the application.
void FormDataSendMail(CReader_Document* document, CJS_ContextKey* key,
                      const CKL_WideString& attachment, const FormDataMail& mail) {
  IReader_App* app = document->GetApp();
  if (!app) return;
  FormDataBusyScope busy(FormDataRuntime(key));
  app->MailDocument(attachment, mail.texts[0], mail.texts[1], mail.texts[2], mail.texts[3],
                    mail.texts[4], mail.ui);
}

// What submitForm was asked to send.
struct FormDataSubmission {
  CKL_WideString url;
  int32_t fdf = 1;
  int32_t empty = 0;
  bool fields_given = false;
  std::vector<CKL_WideString> names;
  bool url_encoded = false;
  int32_t format = CReader_InterForm::kExportFDF;
  bool send = true;
};

// The formats a submission may name; every other name sends FDF.
int32_t FormDataFormatNamed(const CKL_WideString& name) {
  if (name == u"XML") return CReader_InterForm::kExportXML;
  if (name == u"XFDF") return CReader_InterForm::kExportXFDF;
  if (name == u"XDP") return CReader_InterForm::kExportXDP;
  if (name == u"PDF") return CReader_InterForm::kExportPDF;
  return CReader_InterForm::kExportFDF;
}

// False when aFields is an Array too long to walk.
bool FormDataReadSubmission(const CJS_ArgumentList& arguments, FormDataSubmission& out) {
  const int32_t count = arguments.GetSize();
  const CJS_TypedValue& first = arguments.GetAt(0);
  if (first.GetType() == kJSApiTypeString) {
    out.url = first.ToWideString();
    if (count > 1 && FormDataGiven(arguments.GetAt(1))) out.fdf = arguments.GetAt(1).ToInteger();
    if (count > 2 && FormDataGiven(arguments.GetAt(2))) out.empty = arguments.GetAt(2).ToInteger();
    if (count > 3 && FormDataGiven(arguments.GetAt(3))) {
      out.fields_given = arguments.GetAt(3).GetType() != kJSApiTypeNull;
      if (out.fields_given && !FormDataNames(arguments.GetAt(3), out.names)) return false;
    }
    return true;
  }
  if (first.GetType() != kJSApiTypeObject) return true;
  // An Array or a Date is no options object: nothing is read.
  Dobject* object = first.ToPlainObject();
  if (!object) return true;
  const CJS_TypedValue url = FormDataProperty(object, u"cURL");
  const CJS_TypedValue fdf = FormDataProperty(object, u"bFDF");
  const CJS_TypedValue empty = FormDataProperty(object, u"bEmpty");
  const CJS_TypedValue fields = FormDataProperty(object, u"aFields");
  const CJS_TypedValue submit_as = FormDataProperty(object, u"cSubmitAs");
  const CJS_TypedValue pdf = FormDataProperty(object, u"bPDF");
  const CJS_TypedValue xml = FormDataProperty(object, u"bXML");
  if (FormDataGiven(url)) out.url = url.ToWideString();
  if (FormDataGiven(fdf)) out.fdf = fdf.ToInteger();
  if (FormDataGiven(empty)) out.empty = empty.ToInteger();
  if (FormDataGiven(fields) && fields.GetType() != kJSApiTypeNull) {
    out.fields_given = true;
    if (!FormDataNames(fields, out.names)) return false;
  }
  if (FormDataGiven(submit_as)) {
    const CKL_WideString name = submit_as.ToWideString();
    if (name == u"HTML")
      out.url_encoded = true;
    else if (name == u"XFD")
      out.send = false;
    else
      out.format = FormDataFormatNamed(name);
  } else if (FormDataGiven(pdf) || FormDataGiven(xml)) {
    if (FormDataGiven(pdf) && pdf.ToBool())
      out.format = CReader_InterForm::kExportPDF;
    else if (FormDataGiven(xml) && xml.ToBool())
      out.format = CReader_InterForm::kExportXML;
  } else if (FormDataGiven(fdf) && out.fdf == 0) {
    out.url_encoded = true;
  }
  return true;
}

}  // namespace cjs_readerdocument_formdata

namespace rdoc_formdata = cjs_readerdocument_formdata;
using cjs_readerdocument_gates::ReadingGate;

bool CJS_ReaderDocumentImpl::exportAsFDF(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                         CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  CReader_InterForm* form = rdoc_formdata::FormDataExportForm(document);
  if (!form) return false;
  const int32_t count = arguments.GetSize();
  const bool all_fields = count > 0 && arguments.GetAt(0).ToInteger() != 0;
  const bool no_password = count <= 1 || !rdoc_formdata::FormDataGiven(arguments.GetAt(1)) ||
                           arguments.GetAt(1).ToInteger() != 0;
  std::vector<CKL_WideString> names;
  const bool fields_given = count > 2 && rdoc_formdata::FormDataGiven(arguments.GetAt(2)) &&
                            arguments.GetAt(2).GetType() != kJSApiTypeNull;
  if (fields_given && !rdoc_formdata::FormDataNames(arguments.GetAt(2), names)) return false;
  CKL_WideString path;
  if (count > 4 && rdoc_formdata::FormDataText(arguments.GetAt(4)))
    path = JSApi_DOSPathFromDIPath(arguments.GetAt(4).ToWideString());
  if (path.IsEmpty()) {
    if (!rdoc_formdata::FormDataAskForFDF(document, true, path)) return true;
    // The dialog may have run scripts that closed the form.
    if (!GetReaderDocument() || !document->GetInterForm()) return false;
  }
  document->SetFocusAnnot(nullptr);
  std::vector<CPDF_Field*> fields;
  rdoc_formdata::FormDataGather(form->GetCoreForm(), fields_given ? &names : nullptr, fields);
  if (!all_fields) rdoc_formdata::FormDataDropEmpty(fields);
  if (no_password) {
    std::erase_if(fields, [](CPDF_Field* field) {
      return (static_cast<uint32_t>(field->GetFieldFlags()) &
              rdoc_formdata::kFormDataPasswordFlag) != 0;
    });
  }
  return form->ExportFieldsToFDF(path, fields, true) != 0;
}

bool CJS_ReaderDocumentImpl::exportAsXFDF(CJS_ContextKey* key, const CJS_ArgumentList&,
                                          CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  return document->GetXFAKind() != 1 && document->CheckPermission(0x200);
}

bool CJS_ReaderDocumentImpl::exportAsText(CJS_ContextKey* key, const CJS_ArgumentList&,
                                          CJS_TypedValue&, CKL_WideString&) {
  if (!GetReaderDocument()) return false;
  JSApi_InSecureReadingMode(key);
  return true;
}

bool CJS_ReaderDocumentImpl::importAnFDF(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                         CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  if (document->GetXFAKind() == 1 || !rdoc_formdata::FormDataMayFill(document)) return false;
  if (!rdoc_formdata::FormDataForm(document)) return false;
  CKL_WideString path;
  if (arguments.GetSize() > 0 && rdoc_formdata::FormDataText(arguments.GetAt(0)))
    path = JSApi_DOSPathFromDIPath(arguments.GetAt(0).ToWideString());
  if (path.IsEmpty() && !rdoc_formdata::FormDataAskForFDF(document, false, path)) return false;
  CReader_InterForm* form = rdoc_formdata::FormDataForm(document);
  if (!GetReaderDocument() || !form) return false;
  document->SetFocusAnnot(nullptr);
  if (!form->ImportFromFDF(path, true)) return false;
  document->SetChangeMark();
  // The imported values are no step a user can take back.
  if (CReader_UndoManager* undo = Reader_GetUndoManager(document->GetApp())) undo->Clear(document);
  return true;
}

bool CJS_ReaderDocumentImpl::importAnXFDF(CJS_ContextKey* key, const CJS_ArgumentList&,
                                          CJS_TypedValue&, CKL_WideString&) {
  return rdoc_formdata::PlaceholderImport(GetReaderDocument(), key);
}

bool CJS_ReaderDocumentImpl::importDataObject(CJS_ContextKey* key, const CJS_ArgumentList&,
                                              CJS_TypedValue&, CKL_WideString&) {
  return rdoc_formdata::PlaceholderImport(GetReaderDocument(), key);
}

bool CJS_ReaderDocumentImpl::importTextData(CJS_ContextKey* key, const CJS_ArgumentList&,
                                            CJS_TypedValue&, CKL_WideString&) {
  return rdoc_formdata::PlaceholderImport(GetReaderDocument(), key);
}

bool CJS_ReaderDocumentImpl::submitForm(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                        CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || arguments.GetSize() < 1) return false;
  rdoc_formdata::FormDataSubmission submission;
  if (!rdoc_formdata::FormDataReadSubmission(arguments, submission)) return false;
  if (!submission.send) return true;
  CReader_InterForm* form = rdoc_formdata::FormDataForm(document);
  if (!form) return false;
  CPDF_InteractiveForm* core = form->GetCoreForm();
  const bool fdf = submission.format == CReader_InterForm::kExportFDF;
  rdoc_formdata::FormDataBusyScope busy(rdoc_formdata::FormDataRuntime(key));
  if (submission.names.empty() && submission.empty) {
    // A form with a required field left empty is not sent.
    if (core && core->CheckRequiredFields(nullptr, true)) return true;
    form->SubmitForm(submission.format, submission.url, fdf && submission.url_encoded ? 1 : 0);
    return true;
  }
  // Without aFields the whole form's filled-in fields go.
  std::vector<CPDF_Field*> fields;
  rdoc_formdata::FormDataGather(core, submission.fields_given ? &submission.names : nullptr,
                                fields);
  if (!submission.empty) rdoc_formdata::FormDataDropEmpty(fields);
  const bool text = fdf && (submission.url_encoded || submission.fdf == 0);
  form->SubmitFields(submission.format, submission.url, fields, true, text ? 1 : 0);
  return true;
}

bool CJS_ReaderDocumentImpl::mailForm(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                      CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  CReader_InterForm* form = rdoc_formdata::FormDataExportForm(document);
  if (!form) return false;
  rdoc_formdata::FormDataMail mail;
  const int32_t count = arguments.GetSize();
  if (count > 0 && rdoc_formdata::FormDataGiven(arguments.GetAt(0)))
    mail.ui = arguments.GetAt(0).ToInteger();
  for (int32_t i = 0; i < 5; ++i) {
    if (count > i + 1 && rdoc_formdata::FormDataGiven(arguments.GetAt(i + 1)))
      mail.texts[i] = arguments.GetAt(i + 1).ToWideString();
  }
  const CKL_WideString attachment = form->MakeTempFileName(u".FDF");
  if (attachment.IsEmpty() || !form->ExportFormToFDF(attachment)) return false;
  // The mail service attaches a copy of its own, which the desktop's
  // composer reads later; this one can go at once.
  rdoc_formdata::FormDataSendMail(document, key, attachment, mail);
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(static_cast<const char*>(attachment.UTF8Encode())),
                          error);
  return true;
}

bool CJS_ReaderDocumentImpl::mailDoc(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = ReadingGate(document, key)) return *answer;
  rdoc_formdata::FormDataMail mail;
  const int32_t count = arguments.GetSize();
  if (count == 1) {
    // Only a plain object is read; an Array or a Date reads nothing.
    Dobject* object = arguments.GetAt(0).GetType() == kJSApiTypeObject
                          ? arguments.GetAt(0).ToPlainObject()
                          : nullptr;
    if (object) {
      const CJS_TypedValue ui = rdoc_formdata::FormDataProperty(object, u"bUI");
      if (rdoc_formdata::FormDataGiven(ui)) mail.ui = ui.ToInteger();
      for (int32_t i = 0; i < 5; ++i) {
        const CJS_TypedValue text =
            rdoc_formdata::FormDataProperty(object, rdoc_formdata::kFormDataMailNames[i]);
        if (rdoc_formdata::FormDataGiven(text)) mail.texts[i] = text.ToWideString();
      }
    }
  } else if (count >= 2 && count <= 6) {
    if (rdoc_formdata::FormDataGiven(arguments.GetAt(0))) mail.ui = arguments.GetAt(0).ToInteger();
    for (int32_t i = 0; i + 1 < count; ++i) {
      if (rdoc_formdata::FormDataGiven(arguments.GetAt(i + 1)))
        mail.texts[i] = arguments.GetAt(i + 1).ToWideString();
    }
  }
  CKL_WideString path;
  document->GetFilePath(path, 1);
  rdoc_formdata::FormDataSendMail(document, key, path, mail);
  return true;
}
