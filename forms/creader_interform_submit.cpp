// Submission of form data to a server and e-mail of form data: the data
// goes through a temporary file of the format, which is deleted after the
// send.
//
// A server's FDF reply may carry a "Before" script. Code from the network
// runs in the document's context only under the trust the user gave: the
// reply answers a submission made in this very call, after the user
// confirmed the site (the application's question), with safe reading mode
// off and scripting on. The transport follows no redirect and hands over no
// reply of a redirect, so a reply never comes from another host than the
// one confirmed.
#include <memory>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_placeholder.h"
#include "forms/creader_interform.h"
#include "forms/internal/formdata_common.h"
#include "forms/internal/formdata_formats.h"
#include "forms/internal/formdata_texts.h"
#include "forms/reader_formdatapaths.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/system/win_file.h"

namespace interform_submit_detail {

const char16_t* ExtensionOf(int32_t format) {
  static constexpr const char16_t* kExtensions[] = {u".fdf", u".xml", u".txt", u".xfdf",
                                                    u".xdp", u".tmp", u".pdf"};
  return format >= 0 && format <= 6 ? kExtensions[format] : nullptr;
}

void DeleteTemp(const CKL_WideString& path) {
  if (!path.IsEmpty()) DeleteFileW(static_cast<const char16_t*>(path));
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Whether the URL ends with the path, compared without regard to case.
bool EndsWithNoCase(const CKL_WideString& url, const CKL_WideString& path) {
  const int offset = url.GetLength() - path.GetLength();
  if (path.IsEmpty() || offset < 0) return false;
  for (int i = 0; i < path.GetLength(); ++i)
    if (LowerAscii(url[offset + i]) != LowerAscii(path[i])) return false;
  return true;
}

// The text of a "Before" entry: a string's, or a stream's decoded bytes.
CKL_WideString ScriptText(const CPDF_Object* object) {
  if (!object) return {};
  if (object->GetType() != CPDF_Object::kStream) return object->GetWideText();
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(static_cast<const CPDF_Stream*>(object), false)) return {};
  CKL_WideString text;
  const CKL_ByteString bytes(reinterpret_cast<const char*>(accessor.GetData()),
                             static_cast<int>(accessor.GetSize()));
  PDF_TextStringToWide(text, bytes);
  return text;
}

}  // namespace interform_submit_detail

int32_t CReader_InterForm::ExportFieldsToMultipart(const CKL_WideString& path,
                                                   const std::vector<CPDF_Field*>& fields,
                                                   bool include, bool for_submission) {
  if (!core_form_ || !document_ || document_->GetXFAKind() == 1) return 0;
  CPDF_Document* core = document_->GetPDFDocument();
  const CKL_ByteString bytes = formdata::BuildMultipart(
      *core_form_, fields, include, core ? core->GetID1() : CKL_ByteString(), for_submission);
  return formdata::WriteWholeFile(path, bytes) ? 1 : 0;
}

int32_t CReader_InterForm::ExportFormToMultipart(const CKL_WideString& path, bool for_submission) {
  return ExportFieldsToMultipart(path, {}, false, for_submission);
}

int32_t CReader_InterForm::ConvertFDFToURLEncoded(const CKL_WideString& fdf_path,
                                                  const CKL_WideString& text_path) {
  CKL_ByteString text;
  CKL_ByteString bytes;
  if (formdata::ReadWholeFile(fdf_path, bytes) && !bytes.IsEmpty()) {
    std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseMemory(
        reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(bytes)),
        static_cast<KL_UINT32>(bytes.GetLength()));
    if (fdf) text = formdata::URLEncodeFDFFields(*fdf);
  }
  return formdata::WriteWholeFile(text_path, text) ? 1 : 0;
}

int32_t CReader_InterForm::WriteExportFile(int32_t format, const CKL_WideString& path,
                                           const std::vector<CPDF_Field*>* fields, bool include,
                                           bool for_submission) {
  using FieldsWriter = int32_t (CReader_InterForm::*)(const CKL_WideString&,
                                                      const std::vector<CPDF_Field*>&, bool, bool);
  using FormWriter = int32_t (CReader_InterForm::*)(const CKL_WideString&, bool);
  // The writers of the chosen fields and of the whole form, by format.
  struct Writers {
    int32_t format;
    FieldsWriter some;
    FormWriter all;
  };
  static constexpr Writers kWriters[] = {
      {kExportFDF, &CReader_InterForm::ExportFieldsToFDF, &CReader_InterForm::ExportFormToFDF},
      {kExportXML, &CReader_InterForm::ExportFieldsToXML, &CReader_InterForm::ExportFormToXML},
      {kExportText, &CReader_InterForm::ExportFieldsToText, &CReader_InterForm::ExportFormToText},
      {kExportXFDF, &CReader_InterForm::ExportFieldsToXFDF, &CReader_InterForm::ExportFormToXFDF},
      {kExportMultipart, &CReader_InterForm::ExportFieldsToMultipart,
       &CReader_InterForm::ExportFormToMultipart},
  };
  if (format == kExportXDP) return ExportToXDP(path);
  for (const Writers& writers : kWriters) {
    if (writers.format != format) continue;
    return fields ? (this->*writers.some)(path, *fields, include, for_submission)
                  : (this->*writers.all)(path, for_submission);
  }
  return 0;
}

int32_t CReader_InterForm::SendFile(const CKL_WideString& file, const CKL_WideString& url) {
  IReader_App* app = document_ ? document_->GetApp() : nullptr;
  if (!app) return 0;
  CKL_ByteString reply;
  const int32_t result = app->SubmitToURL(file, url, &reply);
  // SubmitToURL asked the user about the site and refused in safe reading
  // mode; only then may the reply be trusted. The reply's script may close
  // the document and end this form: nothing of it is touched afterwards.
  if (result && !reply.IsEmpty() && !app->IsSafeReadingMode()) {
    submit_reply_trusted_ = true;
    ProcessSubmitResponse(reply);
  }
  return result;
}

int32_t CReader_InterForm::SubmitData(int32_t format, const CKL_WideString& url,
                                      const std::vector<CPDF_Field*>* fields, bool include,
                                      int32_t text) {
  using namespace interform_submit_detail;
  if (!document_ || url.IsEmpty()) return 0;
  const char16_t* extension = ExtensionOf(format);
  if (!extension) return 0;
  const CKL_WideString file = MakeTempFileName(extension);
  if (file.IsEmpty()) return 0;
  if (format == kExportPDF) {
    // An unchanged document answers its save with 0 after copying its
    // file: the copy on disk is what counts.
    document_->SaveAs(file, 0, 0, 1);
    if (!formdata::FileExists(file)) return 0;
  } else if (!WriteExportFile(format, file, fields, include, true)) {
    DeleteTemp(file);
    return 0;
  }
  CKL_WideString sent = file;
  CKL_WideString text_file;
  if (text) {
    text_file = MakeTempFileName(u".txt");
    if (text_file.IsEmpty() || !ConvertFDFToURLEncoded(file, text_file)) {
      DeleteTemp(text_file);
      DeleteTemp(file);
      return 0;
    }
    sent = text_file;
  }
  // Only locals from here on: a reply's script may have ended this form.
  const int32_t result = SendFile(sent, url);
  DeleteTemp(text_file);
  if (result && format != kExportPDF && EndsWithNoCase(url, file)) return 1;
  DeleteTemp(file);
  return result;
}

int32_t CReader_InterForm::SubmitFields(int32_t format, const CKL_WideString& url,
                                        const std::vector<CPDF_Field*>& fields, bool include,
                                        int32_t text) {
  return SubmitData(format, url, &fields, include, text);
}

int32_t CReader_InterForm::SubmitForm(int32_t format, const CKL_WideString& url, int32_t text) {
  return SubmitData(format, url, nullptr, false, text);
}

void CReader_InterForm::ProcessSubmitResponse(const CKL_ByteString& reply) {
  using namespace interform_submit_detail;
  // The trust covers this one reply.
  const bool trusted = submit_reply_trusted_;
  submit_reply_trusted_ = false;
  if (!trusted || reply.IsEmpty() || !document_) return;
  std::unique_ptr<CFDF_Document> fdf =
      CFDF_Document::ParseMemory(reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(reply)),
                                 static_cast<KL_UINT32>(reply.GetLength()));
  const CPDF_Dictionary* root = fdf ? fdf->GetRoot() : nullptr;
  const CPDF_Dictionary* dict = root ? root->GetDict("FDF") : nullptr;
  const CPDF_Dictionary* scripts = dict ? dict->GetDict("JavaScript") : nullptr;
  if (!scripts) return;
  const CKL_WideString script = ScriptText(scripts->GetValue("Before"));
  if (script.IsEmpty()) return;
  CJS_ScriptRuntime* runtime = document_->GetScriptRuntime();
  if (!runtime) return;
  runtime->SetCurrentDocument(document_);
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return;
  context->OnExternal_Exec();
  CKL_WideString info;
  context->RunScript(script, info);
  runtime->ReleaseContext(context);
}

int32_t CReader_InterForm::MailFormData(int32_t format) {
  using namespace interform_submit_detail;
  if (!document_ || format < 0 || format > 5) return 0;
  const CKL_WideString file = MakeTempFileName(ExtensionOf(format));
  // The attachment is a file the user hands on: no password values.
  if (file.IsEmpty() || !WriteExportFile(format, file, nullptr, false, false)) {
    DeleteTemp(file);
    return 0;
  }
  IReader_App* app = document_->GetApp();
  CKL_WideString subject, body;
  if (CReader_SettingsStore* settings = app ? app->GetSettingsStore() : nullptr) {
    subject = settings->ReadString(u"GlobalData\\Widget", u"DefaultTitle", u"");
    body = settings->ReadString(u"GlobalData\\Widget", u"DefaultContents", u"");
    if (subject.IsEmpty())
      subject = KL_FillPlaceholder(formdata::LoadText(app, formdata::kTextMailSubject),
                                   Reader_GetDocumentFileName(document_));
    if (body.IsEmpty()) body = formdata::LoadText(app, formdata::kTextMailBody);
  }
  const int32_t result = app ? app->MailDocument(file, {}, {}, {}, subject, body, 1) : 0;
  DeleteTemp(file);
  return result;
}
