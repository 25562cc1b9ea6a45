// Saving a PDF document over its own file or to a path given by a module,
// copying its file, and the question before a changed document closes.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/chrome/controls/reader_path.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_datetime.h"
#include "base/kl_file.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_view.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/creader_memfilewrite.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace cpdfdoc_save {

// Bookstore books are never written and never asked about.
bool IsBookFile(const CKL_WideString& path) {
  return Reader_GetPathExtension(Reader_GetPathFileName(path))
             .CompareNoCase(static_cast<const char16_t*>(u".tvf")) == 0;
}

int Ask(const CKL_WideString& text, uint32_t flags) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return IDCANCEL;
  FwFrameWnd* frame = Reader_GetMainFrame();
  return ui->MessageBox(text, flags, CKL_WideString(), nullptr, 0, frame ? frame->m_hWnd : nullptr);
}

int AskString(UINT id, uint32_t flags) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return Ask(text, flags);
}

std::filesystem::path FsPath(const CKL_WideString& path) {
  return std::filesystem::path(plat::PosixPath(path));
}

CKL_WideString WidePath(const std::filesystem::path& path) {
  // The bytes of the name that are not UTF-8 are carried, so that the save
  // goes to the file the link names and not to a name without them.
  const std::string& bytes = path.native();
  return KL_WideFileName(CKL_ByteStringView(bytes.data(), static_cast<int>(bytes.size())));
}

// A stored path that is a symbolic link saves into the file it names:
// replacing the link itself would leave that file unsaved.
CKL_WideString ResolveLink(const CKL_WideString& path) {
  std::error_code error;
  const std::filesystem::path fs_path = FsPath(path);
  if (!std::filesystem::is_symlink(fs_path, error)) return path;
  const std::filesystem::path target = std::filesystem::weakly_canonical(fs_path, error);
  return error ? path : WidePath(target);
}

// "~$" goes after the last separator of either kind, so the temporary
// file lies beside the file it replaces.
CKL_WideString TemporaryPathFor(const CKL_WideString& path) {
  int32_t cut = -1;
  for (int32_t i = 0; i < path.GetLength(); ++i)
    if (path[i] == u'/' || path[i] == u'\\') cut = i;
  return path.Left(cut + 1) + u"~$" + path.Mid(cut + 1);
}

// The temporary file takes the mode of the file it replaces (the copy
// carries its source's mode), so a private document stays private.
void KeepMode(const CKL_WideString& temporary, const CKL_WideString& target) {
  struct stat info {};
  if (stat(plat::PosixPath(target).c_str(), &info) != 0) return;
  chmod(plat::PosixPath(temporary).c_str(), info.st_mode & 07777);
}

bool Embedded() {
  CReaderWinApp* app = Reader_GetWinApp();
  return app && app->IsEmbeddedRun();
}

}  // namespace cpdfdoc_save

void CPDFDoc::SaveCommand() {
  if (operations_.IsNewDocument()) {
    SaveAs();
  } else if (IsReadOnlyFile(GetPathName())) {
    SaveReadOnly(1);
  } else {
    Save(nullptr, nullptr);
  }
}

void CPDFDoc::CommitForSave() {
  if (CReader_Document* document = GetReaderDocument()) {
    document->KillFocus();
    document->PrepareForSave();
  }
}

void CPDFDoc::SetModDate() {
  CPDF_Document* core = GetPDFDocument();
  if (CPDF_Dictionary* info = core ? core->GetInfo() : nullptr) {
    CKL_DateTime now;
    info->PutString("ModDate", now.ToPDFDateString());
  }
}

bool CPDFDoc::WriteThroughHandler(const CKL_WideString& path, bool* reopen) {
  CReader_DocSourceProvider* handler = operations_.GetSourceProvider();
  CReader_Document* document = GetReaderDocument();
  CPDF_Document* core = GetPDFDocument();
  const auto doc_value = reinterpret_cast<intptr_t>(document);
  if (!handler || !core || !handler->Slot14(doc_value)) return false;
  std::vector<uint8_t> bytes;
  {
    CReader_MemFileWrite memory;
    CPDF_FileWriter writer(core);
    if (!writer.Begin(&memory, 0)) return false;
    bytes = memory.TakeBytes();
  }
  const intptr_t written = handler->Slot5(
      doc_value, reinterpret_cast<intptr_t>(bytes.data()), static_cast<intptr_t>(bytes.size()),
      reinterpret_cast<intptr_t>(static_cast<const char16_t*>(path)));
  if (handler->Slot13(doc_value)) *reopen = true;
  return written != 0;
}

bool CPDFDoc::WriteWithWriter(const CKL_WideString& path) {
  CPDF_FileWriter* writer = operations_.GetFileWriter();
  CReader_Document* document = GetReaderDocument();
  const KL_DWORD flags = document && document->IsIncrementalSave() ? PDF_WRITE_INCREMENTAL : 0;
  SetLastError(0);
  errno = 0;
  if (writer && writer->BeginFile(path, flags)) return true;
  // The writer reports the system's failure through errno only.
  if (GetLastError() == 0)
    SetLastError(errno ? plat::Win32ErrorFromErrno(errno, plat::PosixPath(path))
                       : ERROR_WRITE_FAULT);
  Reader_ShowLastError();
  return false;
}

void CPDFDoc::MoveToPath(const CKL_WideString& path) {
  operations_.SetFilePath(path);
  UpdateFrameCounts();
  SetPathName(path, TRUE);
}

void CPDFDoc::ReadBackAfterSave(const CKL_WideString& path) {
  operations_.ReparseAfterSave(path);
  operations_.RemakeWriter();
  CReader_Document* document = GetReaderDocument();
  CPDF_Document* core = GetPDFDocument();
  if (document && core && operations_.GetXFAKind() != CReader_PDFDoc::kDynamicXFA)
    document->SetPageCount(core->PageCount());
}

void CPDFDoc::PostReopen(const CKL_WideString& path, WPARAM flag) {
  FwView* view = Reader_GetActiveView();
  if (!view || !view->m_hWnd) return;
  auto heap_path = std::make_unique<CKL_WideString>(path);
  if (::PostMessageW(view->m_hWnd, kViewMsgReopenAfterSave, flag,
                     reinterpret_cast<LPARAM>(heap_path.get())))
    heap_path.release();  // the view frees it
}

void CPDFDoc::ClearChangeState() {
  if (CReader_Document* document = GetReaderDocument()) document->ClearModified();
  SetModifiedFlag(FALSE);
}

bool CPDFDoc::Save(SaveDoneProc callback, void* data) {
  using namespace cpdfdoc_save;
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  if (IsBookFile(stored)) return true;
  if (operations_.IsNewDocument()) {
    const bool saved = SaveAs();
    if (saved) operations_.ClearNewDocumentMark();
    return saved;
  }
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  CReader_App* app = Reader_GetApp();
  const CKL_WideString target = ResolveLink(stored);
  const CKL_WideString temporary = TemporaryPathFor(target);

  CommitForSave();
  SetModDate();
  if (app) app->FireDocumentWillSave(document, 0);
  PrepareXFAForSave();
  CReader_DocSourceProvider* handler = operations_.GetSourceProvider();
  bool reopen = false;
  if (handler ? !WriteThroughHandler(temporary, &reopen) : !WriteWithWriter(temporary))
    return false;
  if (callback) {
    callback(document, temporary, data);
    reopen = true;
  }
  if (!handler) operations_.CloseFileStream();

  KeepMode(temporary, target);
  if (!CopyFileW(temporary, target, FALSE)) {
    AskString(kCannotReplaceString, MB_ICONINFORMATION);
    const CKL_WideString chosen = AskSavePath();
    if (chosen.IsEmpty() || !CopyFileW(temporary, chosen, FALSE)) {
      if (!chosen.IsEmpty()) AskString(kCannotReplaceString, MB_ICONINFORMATION);
      if (!handler) operations_.ReopenFileStream();
      DeleteFileW(temporary);
      return false;
    }
    MoveToPath(chosen);
  }

  CKL_WideString saved_path;
  operations_.CReader_PDFDoc::GetPath(saved_path, 1);
  if (reopen) {
    PostReopen(saved_path, 0);
  } else {
    ReadBackAfterSave(saved_path);
  }
  DeleteFileW(temporary);
  ClearChangeState();
  OnSaved();
  if (reopen) operations_.RemakeWriter();
  if (app) app->FireDocumentSaved(document, 0);
  FinishXFASave();
  return true;
}

bool CPDFDoc::IsReadOnlyFile(const CKL_WideString& path) {
  if (path.IsEmpty()) return true;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool CPDFDoc::SaveReadOnly(int32_t reopen) {
  if (!GetPathName().IsEmpty() &&
      cpdfdoc_save::AskString(kCannotReplaceString, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
    return false;
  const CKL_WideString path = AskSavePath();
  if (path.IsEmpty()) return false;
  SaveToPath(path, reopen, nullptr, nullptr, 0);
  return true;
}

bool CPDFDoc::SaveToPath(const CKL_WideString& path, int32_t reopen, SaveDoneProc callback,
                         void* data, int32_t keep_path) {
  using namespace cpdfdoc_save;
  if (path.IsEmpty()) return false;
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  CReader_App* app = Reader_GetApp();
  CommitForSave();
  if (Reader_GetPreferences().nFileSaveWhat == 1 || !document->IsModified()) {
    // Nothing held in memory differs from the stored file, so the copy is
    // the whole save: its result is the answer.
    return CopyFileTo(path, keep_path);
  }
  if (IsStoredPath(path)) return Save(callback, data);
  if (IsOpenElsewhere(path)) {
    AskString(kOpenElsewhereString, MB_ICONWARNING);
    return false;
  }

  SetModDate();
  // The change state goes only once the file is written: a failed write
  // must leave the document changed, so that closing it still asks.
  const bool clears_changes = path.CompareNoCase(static_cast<const char16_t*>(GetPathName())) == 0;
  if (app) app->FireDocumentWillSave(document, 1);
  PrepareXFAForSave();
  bool asked_reopen = false;
  if (operations_.GetSourceProvider() ? !WriteThroughHandler(path, &asked_reopen)
                                      : !WriteWithWriter(path))
    return false;
  if (clears_changes) ClearChangeState();
  if (callback) {
    callback(document, path, data);
    asked_reopen = true;
  }
  if (!Embedded() && reopen) {
    if (asked_reopen) {
      PostReopen(path, 0);
    } else if (!keep_path) {
      ClearChangeState();
      MoveToPath(path);
      ReadBackAfterSave(path);
    }
  }
  OnSaved();
  if (app) app->FireDocumentSaved(document, 1);
  FinishXFASave();
  return true;
}

bool CPDFDoc::CopyFileTo(const CKL_WideString& path, int32_t no_switch) {
  using namespace cpdfdoc_save;
  CReader_App* app = Reader_GetApp();
  CReader_Document* document = GetReaderDocument();
  if (app) app->FireDocumentWillSave(document, 1);
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  bool copied = false;
  if (IsOpenElsewhere(path) && !IsStoredPath(path)) {
    AskString(kOpenElsewhereString, MB_ICONINFORMATION);
  } else {
    if (!stored.IsEmpty() || !operations_.GetMemoryData()) {
      copied = IsStoredPath(path) || CopyFileW(stored, path, FALSE);
      if (!copied) Reader_ShowLastError();
    } else {
      FwFile file;
      copied = file.Open(path, FwFile::modeCreate | FwFile::modeWrite) &&
               file.Write(operations_.GetMemoryData(), operations_.GetMemorySize());
      file.Close();
    }
    // The document moves only onto a file that holds it: after a failed
    // copy it stays on its stored file.
    if (copied && !Embedded() && !no_switch && !IsStoredPath(path)) {
      if (operations_.GetFileStream()) {
        MoveToPath(path);
        operations_.MoveFileStream(path);
        OnSaved();
      } else if (operations_.GetSourceProvider()) {
        MoveToPath(path);
        OnSaved();
      } else {
        PostReopen(path, 0);
      }
    }
  }
  if (app) app->FireDocumentSaved(document, 1);
  return copied;
}

int CPDFDoc::AskSaveChanges() {
  using namespace cpdfdoc_save;
  CReader_Document* document = GetReaderDocument();
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  if (!document || !document->IsModified() || IsBookFile(stored)) return IDNO;
  CKL_WideString format;
  if (!Reader_LoadBuiltinString(format, kSaveChangesString))
    Reader_LoadString(format, kSaveChangesString);
  CKL_WideString text;
  text.Format(format, static_cast<const char16_t*>(Reader_GetPathFileName(stored)));
  switch (Ask(text, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES: {
      // The document is closing: a Save As writes its file without a
      // reopen in a view.
      document->SetReopenAfterSave(0);
      const bool saved = Save(nullptr, nullptr);
      document->SetReopenAfterSave(1);
      return saved ? IDYES : IDCANCEL;
    }
    case IDNO:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

bool CPDFDoc::IsStoredPath(const CKL_WideString& path) {
  CKL_WideString stored;
  operations_.CReader_PDFDoc::GetPath(stored, 1);
  // The stored path is the one the file was opened by (made absolute), the
  // framework's name the full path: either names the file.
  return !path.IsEmpty() &&
         (stored.CompareNoCase(static_cast<const char16_t*>(path)) == 0 ||
          (!GetPathName().IsEmpty() &&
           GetPathName().CompareNoCase(static_cast<const char16_t*>(path)) == 0));
}

bool CPDFDoc::IsOpenElsewhere(const CKL_WideString& path) {
  FwApp* fw_app = FwGetApp();
  FwDocManager* manager = fw_app ? fw_app->m_pDocManager : nullptr;
  if (!manager || path.IsEmpty()) return false;
  for (KL_POSITION at = manager->GetFirstDocTemplatePosition(); at;) {
    FwDocTemplate* doc_template = manager->GetNextDocTemplate(at);
    for (KL_POSITION doc_at = doc_template->GetFirstDocPosition(); doc_at;) {
      auto* other = FwDynamicDowncast<CPDFDoc>(doc_template->GetNextDoc(doc_at));
      if (other && other != this && other->IsStoredPath(path)) return true;
    }
  }
  return false;
}

namespace cpdfdoc_save {

void RefreshTitles(CPDFDoc* doc, BOOL after_save) {
  if (doc->IsEmbedded()) return;
  doc->SetTitle(nullptr);
  if (FwFrameWnd* main = Reader_GetMainFrame()) main->OnUpdateFrameTitle(after_save);
  if (FwFrameWnd* frame = Reader_GetActiveChildFrame()) frame->OnUpdateFrameTitle(after_save);
}

}  // namespace cpdfdoc_save

void CPDFDoc::OnChanged() { cpdfdoc_save::RefreshTitles(this, FALSE); }

void CPDFDoc::OnSaved() { cpdfdoc_save::RefreshTitles(this, TRUE); }

BOOL CPDFDoc::OnSaveDocument(LPCWSTR path) { return KitOleServerDoc::OnSaveDocument(path); }

int32_t CPDFDoc::Operations::Save(IReader_Document::SaveDoneProc callback, void* data) {
  return doc_->Save(callback, data) ? 1 : 0;
}

int32_t CPDFDoc::Operations::SaveAs(const CKL_WideString& path, int32_t flag, intptr_t a,
                                    intptr_t b, intptr_t c) {
  return doc_->SaveToPath(path, flag, reinterpret_cast<SaveDoneProc>(a), reinterpret_cast<void*>(b),
                          c != 0 ? 1 : 0)
             ? 1
             : 0;
}

int32_t CPDFDoc::Operations::SaveCopy(const CKL_WideString& path) {
  CPDF_Document* core = doc_->GetPDFDocument();
  if (!core || path.IsEmpty()) return 0;
  CPDF_FileWriter writer(core);
  return writer.BeginFile(path, 0) ? 1 : 0;
}
