// The comment FDF commands: their dialogs, messages and file names, and
// the deep copy that export and import share.
#include "markup/comments/fdf/creader_commentfdf.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "base/kl_file.h"
#include "markup/comments/fdf/comment_fdf_internal.h"
#include "markup/comments/services/reader_commentservices.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/shell/shell_api.h"

namespace comment_fdf_command_detail {

enum : uint32_t {
  kTextImported = 22584,
  kTextImportFailed = 22585,
  kTextExported = 22586,
  kTextExportFailed = 22587,
  kTextFilterFdf = 22588,
  kTextFilterAll = 22589,
};
constexpr uint32_t kMessageInformation = 0x40;
constexpr DWORD kPathBufferSize = 1024;

constexpr const char* kFdfCommentSubtypes[] = {
    "Text",      "FreeText",  "Line",     "Square",    "Circle", "Polygon", "PolyLine",
    "Highlight", "Underline", "Squiggly", "StrikeOut", "Caret",  "Ink",     "FileAttachment",
};

// The file name's start: just after the last "/" or "\".
int FileNameStart(const CKL_WideString& path) {
  int start = path.GetLength();
  while (start > 0 && !KL_IsFolderSeparator(path[start - 1])) --start;
  return start;
}

// The last "." of the file name when it is not its first character; -1
// otherwise.
int ExtensionDot(const CKL_WideString& path) {
  const int start = FileNameStart(path);
  for (int i = path.GetLength() - 1; i > start; --i)
    if (path[i] == u'.') return i;
  return -1;
}

// The open and save dialogs' filter, "|" turned into the separating zeros.
std::vector<char16_t> FilterOf(CReader_App* app) {
  const CKL_WideString text = u"" + Reader_LoadCommentString(app, kTextFilterFdf) +
                              u" (*.fdf)|*.FDF|" + Reader_LoadCommentString(app, kTextFilterAll) +
                              u"(*.*)|*.*|";
  std::vector<char16_t> filter;
  for (int i = 0; i < text.GetLength(); ++i) filter.push_back(text[i] == u'|' ? 0 : text[i]);
  filter.push_back(0);
  return filter;
}

// The chosen path; empty when cancelled.
CKL_WideString ChooseFile(CReader_App* app, bool save, const CKL_WideString& proposed) {
  std::vector<char16_t> filter = FilterOf(app);
  std::vector<char16_t> buffer(kPathBufferSize, 0);
  for (int i = 0; i < proposed.GetLength() && i < static_cast<int>(kPathBufferSize) - 1; ++i)
    buffer[static_cast<size_t>(i)] = proposed[i];
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = app->GetFrameWindowHandle();
  ofn.lpstrFilter = filter.data();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kPathBufferSize;
  BOOL chosen = FALSE;
  if (save) {
    ofn.lpstrDefExt = u"fdf";
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    chosen = GetSaveFileNameW(&ofn);
  } else {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    chosen = GetOpenFileNameW(&ofn);
  }
  return chosen ? CKL_WideString(buffer.data()) : CKL_WideString();
}

}  // namespace comment_fdf_command_detail

namespace comment_fdf_internal {

namespace {

void DropLoopReferences(CPDF_Object* object, int32_t depth) {
  if (!object || depth > 4 * kMaxLinkDepth) return;
  if (CPDF_Stream* stream = object->AsStream()) {
    DropLoopReferences(stream->GetDict(), depth + 1);
    return;
  }
  if (CPDF_Dictionary* dict = object->AsDictionary()) {
    std::vector<CKL_ByteString> loops;
    CKL_ByteString key;
    for (KL_POSITION at = dict->FirstPosition(); at;) {
      CPDF_Object* value = dict->NextEntry(at, key);
      if (value && value->IsReference())
        loops.push_back(key);
      else
        DropLoopReferences(value, depth + 1);
    }
    for (const CKL_ByteString& loop : loops) dict->Remove(loop);
    return;
  }
  if (CPDF_Array* array = object->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      CPDF_Object* value = array->GetRawValue(i);
      if (value && value->IsReference())
        array->ReplaceAt(i, CPDF_Null::Create());
      else
        DropLoopReferences(value, depth + 1);
    }
  }
}

// The direct streams below the object become objects of the table, a
// reference each in their place.
void MakeStreamsIndirect(CPDF_Object* object, CPDF_IndirectObjectTable* table, int32_t depth) {
  if (!object || depth > 4 * kMaxLinkDepth) return;
  const auto to_object = [table](const CPDF_Object* stream) -> KL_UINT32 {
    CPDF_Object* copy = stream->Clone(false);
    return copy ? table->AddObject(copy) : 0;
  };
  if (CPDF_Stream* stream = object->AsStream()) {
    MakeStreamsIndirect(stream->GetDict(), table, depth + 1);
  } else if (CPDF_Dictionary* dict = object->AsDictionary()) {
    std::vector<CKL_ByteString> streams;
    CKL_ByteString key;
    for (KL_POSITION at = dict->FirstPosition(); at;) {
      CPDF_Object* value = dict->NextEntry(at, key);
      if (value && value->AsStream())
        streams.push_back(key);
      else
        MakeStreamsIndirect(value, table, depth + 1);
    }
    for (const CKL_ByteString& name : streams) {
      CPDF_Object* value = dict->GetRawValue(name);
      MakeStreamsIndirect(value, table, depth + 1);
      if (const KL_UINT32 objnum = to_object(value))
        dict->PutReference(name, table, objnum);
      else
        dict->Remove(name);
    }
  } else if (CPDF_Array* array = object->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      CPDF_Object* value = array->GetRawValue(i);
      MakeStreamsIndirect(value, table, depth + 1);
      if (!value || !value->AsStream()) continue;
      const KL_UINT32 objnum = to_object(value);
      array->ReplaceAt(i, objnum ? static_cast<CPDF_Object*>(CPDF_Reference::Create(table, objnum))
                                 : CPDF_Null::Create());
    }
  }
}

// The number of objects a copy with resolved references makes, counted up
// to limit + 1: every use of a shared object counts its whole size again.
class CopySize {
 public:
  explicit CopySize(int64_t limit) : limit_(limit) {}

  int64_t Of(const CPDF_Object* object, int32_t depth) {
    if (!object || depth > 4 * kMaxLinkDepth) return 1;
    if (const CPDF_Reference* reference = object->AsReference()) {
      const CPDF_Object* target = reference->Resolve();
      // The copy keeps a reference where it loops back.
      if (!target || on_path_.count(target)) return 1;
      if (auto found = sizes_.find(target); found != sizes_.end()) return found->second;
      on_path_.insert(target);
      const int64_t size = Of(target, depth + 1);
      on_path_.erase(target);
      sizes_[target] = size;
      return size;
    }
    int64_t size = 1;
    if (const CPDF_Stream* stream = object->AsStream()) {
      size += Of(stream->GetDict(), depth + 1);
    } else if (const CPDF_Dictionary* dict = object->AsDictionary()) {
      CKL_ByteString key;
      for (KL_POSITION at = dict->FirstPosition(); at && size <= limit_;)
        size += Of(dict->NextEntry(at, key), depth + 1);
    } else if (const CPDF_Array* array = object->AsArray()) {
      for (KL_INT32 i = 0; i < array->GetCount() && size <= limit_; ++i)
        size += Of(array->GetRawValue(i), depth + 1);
    }
    return std::min(size, limit_ + 1);
  }

 private:
  int64_t limit_;
  std::set<const CPDF_Object*> on_path_;
  std::map<const CPDF_Object*, int64_t> sizes_;
};

}  // namespace

CPDF_Object* CopyValue(const CPDF_Object* value) {
  CPDF_Object* copy = value ? value->Clone(true) : nullptr;
  DropLoopReferences(copy, 0);
  return copy;
}

void PutCopy(CPDF_Dictionary* dict, const CKL_ByteString& key, const CPDF_Object* value,
             CPDF_IndirectObjectTable* table, int64_t& budget) {
  const int64_t size = CopySize(budget).Of(value, 0);
  if (size > budget) return;
  budget -= size;
  CPDF_Object* copy = CopyValue(value);
  if (!copy) return;
  MakeStreamsIndirect(copy, table, 0);
  if (copy->AsStream()) {
    if (const KL_UINT32 objnum = table->AddObject(copy)) dict->PutReference(key, table, objnum);
    return;
  }
  dict->Put(key, copy);
}

}  // namespace comment_fdf_internal

using namespace comment_fdf_command_detail;

bool Reader_IsFdfCommentSubtype(const CKL_ByteString& subtype) {
  for (const char* name : kFdfCommentSubtypes)
    if (subtype == name) return true;
  return false;
}

int32_t CReader_CommentFdf::RunCommand(uint32_t command) {
  switch (command) {
    case kCommentCommandImport:
      ImportWithDialog();
      return 1;
    case kCommentCommandExport:
      ExportWithDialog();
      return 1;
    case kCommentCommandMail:
      ExportToMail();
      return 1;
    default:
      return 0;
  }
}

void CReader_CommentFdf::ShowMessage(const CKL_WideString& text) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui) ui->MessageBox(text, kMessageInformation, CKL_WideString(), nullptr, 0, nullptr);
}

void CReader_CommentFdf::ImportWithDialog() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  const CKL_WideString path = ChooseFile(app_, false, CKL_WideString());
  if (path.IsEmpty()) return;
  const bool done = document->GetPDFDocument() && Import(document, path, true);
  ShowMessage(done ? KL_FillPlaceholder(Reader_LoadCommentString(app_, kTextImported), path)
                   : Reader_LoadCommentString(app_, kTextImportFailed));
}

void CReader_CommentFdf::ExportWithDialog() {
  if (!app_) return;
  IReader_Document* document = app_->GetActiveDocument();
  if (!document) {
    ShowMessage(Reader_LoadCommentString(app_, kTextExportFailed));
    return;
  }
  CKL_WideString document_path;
  document->GetFilePath(document_path, 1);
  const CKL_WideString path = ChooseFile(app_, true, ProposedExportPath(document_path));
  if (path.IsEmpty()) return;
  ShowMessage(Export(document, path)
                  ? KL_FillPlaceholder(Reader_LoadCommentString(app_, kTextExported), path)
                  : Reader_LoadCommentString(app_, kTextExportFailed));
}

void CReader_CommentFdf::ExportToMail() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  char16_t folder[kPathBufferSize] = {};
  const DWORD length = GetTempPathW(kPathBufferSize, folder);
  if (length == 0 || length >= kPathBufferSize) return;
  CKL_WideString document_path;
  document->GetFilePath(document_path, 1);
  const CKL_WideString path = MailExportPath(CKL_WideString(folder), document_path);
  if (Export(document, path)) app_->MailFile(path, CKL_WideString(), 0);
  // The mail program got its own copy of the attachment.
  KL_DeleteFile(CKL_WideStringView(path));
}

CKL_WideString CReader_CommentFdf::ProposedExportPath(const CKL_WideString& document_path) {
  const int dot = ExtensionDot(document_path);
  return (dot >= 0 ? document_path.Left(dot) : document_path) + u".fdf";
}

CKL_WideString CReader_CommentFdf::MailExportPath(const CKL_WideString& folder,
                                                  const CKL_WideString& document_path) {
  const int start = FileNameStart(document_path);
  const int dot = ExtensionDot(document_path);
  const CKL_WideString name =
      dot >= 0 ? document_path.Mid(start, dot - start) : document_path.Mid(start);
  CKL_WideString path = folder;
  if (!path.IsEmpty() && !KL_IsFolderSeparator(path[path.GetLength() - 1])) path += u"/";
  return path + name + u".FDF";
}
