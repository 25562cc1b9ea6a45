// Mailing documents and files through the desktop's mail program. A
// document with unsaved changes is mailed as it is on screen: a copy is
// saved into the temporary folder, mailed and removed again.
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_app_texts.h"
#include "app/objects/application/reader_mail.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"

namespace app_mail_detail {

// The file name without folder and extension.
CKL_WideString FileTitle(const CKL_WideString& path) {
  int start = path.GetLength();
  while (start > 0 && path[start - 1] != u'/' && path[start - 1] != u'\\') --start;
  CKL_WideString name = path.Mid(start);
  int dot = name.GetLength();
  while (dot > 0 && name[dot - 1] != u'.') --dot;
  return dot > 1 ? name.Left(dot - 1) : name;
}

// The owner of the open document whose file is path (case ignored), when
// that document has unsaved changes; else null.
IReader_DocOwner* ModifiedOwnerOf(CReader_App& app, const CKL_WideString& path) {
  for (int32_t i = 0; i < app.GetDocumentCount(); ++i) {
    auto* document = dynamic_cast<CReader_Document*>(app.GetDocument(i));
    if (!document || !document->GetOwner()) continue;
    CKL_WideString own;
    document->GetFilePath(own, 1);
    if (own.IsEmpty() || own.CompareNoCase(static_cast<const char16_t*>(path)) != 0) continue;
    return document->IsModified() ? document->GetOwner() : nullptr;
  }
  return nullptr;
}

// Saves the document as "<title>-<client name>.pdf" in the temporary
// folder; the copy's path, or empty when it could not be saved.
CKL_WideString SaveTemporaryCopy(IReader_DocOwner* owner, const CKL_WideString& path) {
  char16_t folder[1024] = {};
  const DWORD length = GetTempPathW(1024, folder);
  if (length == 0 || length >= 1024) return {};
  CKL_WideString title = FileTitle(path);
  if (title.IsEmpty()) title = owner->GetTitle();
  const CKL_WideString copy =
      CKL_WideString(folder) + title + u"-" + CKL_WideString::FromUTF8(kReaderClientName) + u".pdf";
  return owner->SaveCopy(copy) ? copy : CKL_WideString();
}

}  // namespace app_mail_detail

int32_t CReader_App::MailDocument(const CKL_WideString& path, const CKL_WideString& to,
                                  const CKL_WideString& cc, const CKL_WideString& bcc,
                                  const CKL_WideString& subject, const CKL_WideString& body,
                                  int32_t flags) {
  CKL_WideString copy;
  if (GetActiveDocument()) {
    if (IReader_DocOwner* owner = app_mail_detail::ModifiedOwnerOf(*this, path))
      copy = app_mail_detail::SaveTemporaryCopy(owner, path);
  }
  const int32_t result = Reader_SendMailMAPI(copy.IsEmpty() ? path : copy, to, cc, bcc, subject,
                                             body, flags, CKL_WideString());
  if (!copy.IsEmpty()) DeleteFileW(static_cast<const char16_t*>(copy));
  return result;
}

int32_t CReader_App::MailFile(const CKL_WideString& path, const CKL_WideString& to, int32_t flags) {
  return Reader_SendMailMAPI(path, to, CKL_WideString(), CKL_WideString(), CKL_WideString(),
                             CKL_WideString(), flags, CKL_WideString());
}
