#include "platform/framework/fw_document.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/kl_file.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_view.h"
#include "platform/framework/internal/fw_path.h"

const FwRuntimeClass FwDocument::kClass = FwRuntimeClassOf<FwDocument, FwCmdTarget>("FwDocument");

namespace {

constexpr FwCmdEntry kDocumentCommands[] = {
    FwOnCommand<&FwDocument::OnFileSave>(ID_FILE_SAVE),
    FwOnCommand<&FwDocument::OnFileSaveAs>(ID_FILE_SAVE_AS),
};

// The temporary file a save writes before it replaces the target: created
// exclusively beside the target so the rename stays on one file system.
CKL_ByteString MakeTempBeside(const CKL_ByteString& target, int* fd) {
  std::string path(static_cast<const char*>(target));
  const size_t slash = path.rfind('/');
  std::string templ = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  *fd = mkstemp(templ.data());
  return *fd < 0 ? CKL_ByteString() : CKL_ByteString(templ.c_str());
}

}  // namespace

const FwCmdMap FwDocument::kCommandMap{&FwCmdTarget::kCommandMap, kDocumentCommands};

FwDocument::FwDocument() = default;

FwDocument::~FwDocument() {
  for (FwView* view : views_) view->m_pDocument = nullptr;
  views_.clear();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void FwDocument::SetTitle(LPCWSTR title) {
  title_ = title ? title : u"";
  UpdateFrameCounts();
}

void FwDocument::SetPathName(LPCWSTR path, BOOL add_to_mru) {
  path_ = FwFullPath(path ? path : u"");
  SetTitle(FwFileNameOf(path_));
  if (add_to_mru) {
    if (FwApp* app = FwGetApp()) app->AddToRecentFileList(path_);
  }
}

void FwDocument::AddView(FwView* view) {
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  views_.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void FwDocument::RemoveView(FwView* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  view->m_pDocument = nullptr;
  OnChangedViewList();  // may delete this
}

KL_POSITION FwDocument::GetFirstViewPosition() const {
  return views_.empty() ? nullptr : reinterpret_cast<KL_POSITION>(static_cast<uintptr_t>(1));
}

FwView* FwDocument::GetNextView(KL_POSITION& position) const {
  const auto index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > views_.size()) {
    position = nullptr;
    return nullptr;
  }
  position = index < views_.size() ? reinterpret_cast<KL_POSITION>(index + 1) : nullptr;
  return views_[index - 1];
}

void FwDocument::UpdateAllViews(FwView* sender, LPARAM hint, FwObject* hint_object) {
  const std::vector<FwView*> views = views_;
  for (FwView* view : views) {
    if (view != sender) view->OnUpdate(sender, hint, hint_object);
  }
}

void FwDocument::OnChangedViewList() {
  if (views_.empty() && m_bAutoDelete) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void FwDocument::UpdateFrameCounts() {
  std::vector<FwFrameWnd*> frames;
  for (FwView* view : views_) {
    if (!view->m_hWnd || !(view->GetStyle() & WS_VISIBLE)) continue;
    FwFrameWnd* frame = view->GetParentFrame();
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
      frames.push_back(frame);
    }
  }
  int number = 1;
  for (FwFrameWnd* frame : frames) {
    frame->m_nWindow = frames.size() > 1 ? number++ : 0;
    frame->OnUpdateFrameTitle(TRUE);
  }
}

BOOL FwDocument::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL FwDocument::OnOpenDocument(LPCWSTR path) {
  FwFile file;
  FwFileException error;
  if (!file.Open(path, FwFile::modeRead | FwFile::shareDenyWrite, &error)) {
    ReportSaveLoadException(path, &error, FALSE, FW_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);  // dirty while loading
  {
    FwArchive archive(&file, FwArchive::load | FwArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    Serialize(archive);
    archive.Close();
  }
  file.Close();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL FwDocument::OnSaveDocument(LPCWSTR path) {
  const CKL_WideString target = FwFullPath(path ? path : u"");
  // A name's bytes that are not UTF-8 are the very bytes saved to, or the
  // document would go to a file of another name.
  CKL_ByteString target8;
  int fd = -1;
  const bool named = KL_SystemFileName(target, &target8) && !target8.IsEmpty();
  const CKL_ByteString temp8 = named ? MakeTempBeside(target8, &fd) : CKL_ByteString();
  bool ok = fd >= 0;
  if (ok) {
    struct stat st {};
    // The new file keeps the permissions of the one it replaces; a file
    // saved under a new name gets the ordinary mode of a new file, not the
    // private one of the temporary file.
    if (stat(static_cast<const char*>(target8), &st) == 0) {
      fchmod(fd, st.st_mode & 07777);
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
    }
    close(fd);
    FwFile file;
    ok = file.Open(KL_WideFileName(temp8), FwFile::modeWrite | FwFile::modeCreate);
    if (ok) {
      FwArchive archive(&file, FwArchive::store);
      archive.m_pDocument = this;
      Serialize(archive);
      ok = archive.Close() && file.Flush();
      file.Close();
    }
    if (ok) ok = rename(static_cast<const char*>(temp8), static_cast<const char*>(target8)) == 0;
    if (!ok) unlink(static_cast<const char*>(temp8));
  }
  if (!ok) {
    ReportSaveLoadException(target, nullptr, TRUE, FW_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void FwDocument::OnFinalRelease() { OnCloseDocument(); }

void FwDocument::OnCloseDocument() {
  // Destroying the frames removes the views; the document must outlive
  // that, whatever its auto-delete flag says.
  const BOOL auto_delete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  while (!views_.empty()) {
    FwView* view = views_.front();
    const size_t before = views_.size();
    if (FwFrameWnd* frame = view->GetParentFrame()) {
      PreCloseFrame(frame);
      frame->DestroyWindow();
    } else {
      view->DestroyWindow();
    }
    // A view whose window could not go (or whose object outlives its
    // window for now) leaves the list here, so the loop always ends.
    if (views_.size() == before && views_.front() == view) RemoveView(view);
  }
  m_bAutoDelete = auto_delete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL FwDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CKL_WideString name = path_.IsEmpty() ? title_ : FwFileNameOf(path_);
  if (name.IsEmpty()) name = FwLoadString(FW_IDS_UNTITLED);
  CKL_WideString prompt = FwLoadString(FW_IDP_ASK_TO_SAVE);
  prompt.Replace(u"%1", name);
  switch (FwMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    case IDNO:
      SetModifiedFlag(FALSE);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL FwDocument::CanCloseFrame(FwFrameWnd* frame) {
  for (FwView* view : views_) {
    FwFrameWnd* other = view->GetParentFrame();
    if (other && other != frame) return TRUE;
  }
  return SaveModified();
}

BOOL FwDocument::DoSave(LPCWSTR path, BOOL replace) {
  CKL_WideString name = path ? path : u"";
  if (name.IsEmpty()) {
    name = path_;
    if (name.IsEmpty()) {
      name = title_;
      CKL_WideString ext;
      if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, FwDocTemplate::filterExt) &&
          name.Find(u'.') < 0) {
        const int semi = ext.Find(u';');
        name += semi < 0 ? ext : ext.Left(semi);
      }
    }
    FwApp* app = FwGetApp();
    FwDocManager* manager = app ? app->m_pDocManager : nullptr;
    if (!manager || !manager->DoPromptFileName(name, 0, 0, FALSE, m_pDocTemplate)) return FALSE;
  }
  if (!OnSaveDocument(name)) return FALSE;
  if (replace) SetPathName(name);
  return TRUE;
}

BOOL FwDocument::DoFileSave() {
  CKL_ByteString path8;
  const bool named = KL_SystemFileName(path_, &path8);
  // A file that exists but may not be written is saved under a new name.
  if (path_.IsEmpty() || (named && access(path8, F_OK) == 0 && access(path8, W_OK) != 0)) {
    return DoSave(nullptr);
  }
  return DoSave(path_);
}

void FwDocument::ReportSaveLoadException(LPCWSTR, FwException* e, BOOL, UINT default_id) {
  CKL_WideString text;
  // A file error says what went wrong with the file; the framework's
  // sentence covers everything else.
  if (e && !e->IsKindOf(&FwFileException::kClass)) {
    char16_t buffer[512];
    if (e->GetErrorMessage(buffer, 512)) text = buffer;
  }
  if (text.IsEmpty()) text = FwLoadString(default_id);
  FwMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void FwDocument::OnFileSave() { DoFileSave(); }

void FwDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL FwDocument::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (FwCmdTarget::OnCmdMsg(id, code, extra, info)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, info);
}
