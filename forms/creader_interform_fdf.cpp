// FDF export and import of the form, and the temporary data-file names.
#include <memory>

#include "app/objects/document/creader_document.h"
#include "base/ckl_binarybuf.h"
#include "base/kl_file.h"
#include "forms/creader_interform.h"
#include "forms/internal/formdata_common.h"
#include "forms/internal/formdata_formats.h"
#include "forms/reader_formdatapaths.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"

namespace interform_fdf_detail {

// The FDF in the file, parsed over bytes it shares.
struct ParsedFDF {
  CKL_ByteString bytes;
  std::unique_ptr<CFDF_Document> fdf;
};

bool ParseFDFFile(const CKL_WideString& path, ParsedFDF& parsed) {
  if (!formdata::ReadWholeFile(path, parsed.bytes) || parsed.bytes.IsEmpty()) return false;
  parsed.fdf = CFDF_Document::ParseMemory(
      reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(parsed.bytes)),
      static_cast<KL_UINT32>(parsed.bytes.GetLength()));
  return parsed.fdf != nullptr;
}

}  // namespace interform_fdf_detail

CKL_WideString CReader_InterForm::GetDocumentPath() const {
  CKL_WideString path;
  if (document_) document_->GetFilePath(path, 0);
  return path;
}

CKL_WideString CReader_InterForm::MakeTempFileName(const CKL_WideString& extension) {
  char16_t folder[MAX_PATH + 1] = {};
  const DWORD folder_length = GetTempPathW(MAX_PATH, folder);
  // Without a temporary folder there is no name to give. The document's own
  // folder is no place for one: the callers delete what they wrote there (a
  // file of the user's beside the document, or with ".pdf" the document).
  if (folder_length == 0 || folder_length >= MAX_PATH) return {};
  const CKL_WideString document_path = GetDocumentPath();
  char16_t full[MAX_PATH + 1] = {};
  char16_t* file_part = nullptr;
  const DWORD full_length = document_path.IsEmpty()
                                ? 0
                                : GetFullPathNameW(static_cast<const char16_t*>(document_path),
                                                   MAX_PATH, full, &file_part);
  CKL_WideString file_name;
  if (full_length > 0 && full_length < MAX_PATH && file_part) {
    file_name = CKL_WideString(file_part);
  } else {
    // A path the full form cannot hold (longer than the buffer) gives its
    // last part, so that the name still stays in the temporary folder.
    const int slash = Reader_FindLastSlash(document_path);
    const bool has_slash =
        !document_path.IsEmpty() && (document_path[slash] == u'/' || document_path[slash] == u'\\');
    file_name = has_slash ? document_path.Mid(slash + 1) : document_path;
  }
  CKL_WideString name = CKL_WideString(folder) + file_name;
  int dot = -1;
  for (int i = name.GetLength() - 1; i >= 0 && dot < 0; --i)
    if (name[i] == u'.') dot = i;
  // A dot that only starts a folder or file name part is no extension.
  const int slash = Reader_FindLastSlash(name);
  if (dot > 0 && dot > slash) name = name.Left(dot);
  return name + extension;
}

int32_t CReader_InterForm::ExportFieldsToFDF(const CKL_WideString& path,
                                             const std::vector<CPDF_Field*>& fields, bool include,
                                             bool for_submission) {
  if (path.IsEmpty() || !core_form_) return 0;
  std::unique_ptr<CFDF_Document> fdf = core_form_->ExportToFDF(
      Reader_MakeRelativePath(path, GetDocumentPath()), fields, include, true);
  if (!fdf) return 0;
  if (!for_submission) formdata::DropPasswordValues(*fdf, *core_form_);
  CKL_ByteString native;
  if (!KL_SystemFileName(path, &native)) return 0;
  return fdf->SaveFile(CKL_ByteStringView(native)) ? 1 : 0;
}

int32_t CReader_InterForm::ExportFormToFDF(const CKL_WideString& path, bool for_submission) {
  if (path.IsEmpty() || !core_form_ || !document_ || document_->GetXFAKind() == 1) return 0;
  std::unique_ptr<CFDF_Document> fdf =
      core_form_->ExportToFDF(Reader_MakeRelativePath(path, GetDocumentPath()), true);
  if (!fdf) return 0;
  if (!for_submission) formdata::DropPasswordValues(*fdf, *core_form_);
  CKL_ByteTextBuf text;
  if (!fdf->WriteTo(text)) return 0;
  const CKL_ByteString bytes(reinterpret_cast<const char*>(text.GetBuffer()),
                             static_cast<int>(text.GetSize()));
  return formdata::WriteWholeFile(path, bytes) ? 1 : 0;
}

int32_t CReader_InterForm::ImportFromFDF(const CKL_WideString& path, bool notify) {
  using namespace interform_fdf_detail;
  if (path.IsEmpty() || !core_form_) return 0;
  ParsedFDF parsed;
  if (!ParseFDFFile(path, parsed)) {
    const CKL_WideString document_path = GetDocumentPath();
    const int cut = Reader_FindLastSlash(document_path);
    const bool has_folder =
        !document_path.IsEmpty() && (document_path[cut] == u'/' || document_path[cut] == u'\\');
    if (!has_folder) return 0;
    parsed = ParsedFDF();
    if (!ParseFDFFile(document_path.Left(cut + 1) + path, parsed)) return 0;
  }
  return core_form_->ImportFromFDF(parsed.fdf.get(), notify) ? 1 : 0;
}
