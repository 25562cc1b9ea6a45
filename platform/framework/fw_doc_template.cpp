#include "platform/framework/fw_doc_template.h"

#include <algorithm>
#include <string>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/internal/fw_path.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"

const FwRuntimeClass FwDocTemplate::kClass =
    FwRuntimeClassOf<FwDocTemplate, FwCmdTarget>("FwDocTemplate");
const FwRuntimeClass FwMultiDocTemplate::kClass =
    FwRuntimeClassOf<FwMultiDocTemplate, FwDocTemplate>("FwMultiDocTemplate");

namespace {

// The extension of a path's file name, with its dot ("" for none).
CKL_WideString ExtensionOf(const CKL_WideString& path) {
  const CKL_WideString name = FwFileNameOf(path);
  int dot = -1;
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name[i] == u'.') dot = i;
  }
  return dot <= 0 ? CKL_WideString() : name.Mid(dot);
}

}  // namespace

FwDocTemplate::FwDocTemplate(UINT resource_id, const FwRuntimeClass* document_class,
                             const FwRuntimeClass* frame_class, const FwRuntimeClass* view_class)
    : m_nIDResource(resource_id),
      m_pDocClass(document_class),
      m_pFrameClass(frame_class),
      m_pViewClass(view_class) {
  const HINSTANCE module = FwGetResourceHandle();
  m_strDocStrings = FwLoadString(resource_id);
  m_hMenuShared = LoadMenuW(module, MAKEINTRESOURCEW(resource_id));
  m_hAccelTable = LoadAcceleratorsW(module, MAKEINTRESOURCEW(resource_id));
}

FwDocTemplate::~FwDocTemplate() {
  if (m_hMenuShared) DestroyMenu(m_hMenuShared);
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

BOOL FwDocTemplate::GetDocString(CKL_WideString& text, DocStringIndex index) const {
  text.Empty();
  int start = 0;
  for (int field = 0; field < static_cast<int>(index); ++field) {
    const int nl = m_strDocStrings.Find(u'\n', start);
    if (nl < 0) return FALSE;
    start = nl + 1;
  }
  const int end = m_strDocStrings.Find(u'\n', start);
  text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return !text.IsEmpty();
}

void FwDocTemplate::SetServerInfo(UINT embedding_id, UINT inplace_id,
                                  const FwRuntimeClass* inplace_frame_class,
                                  const FwRuntimeClass* inplace_view_class) {
  m_nIDEmbeddingResource = embedding_id;
  m_nIDServerResource = inplace_id;
  m_pIPFrameClass = inplace_frame_class;
  m_pIPViewClass = inplace_view_class;
}

void FwDocTemplate::AddDocument(FwDocument* doc) {
  if (doc) doc->m_pDocTemplate = this;
}

void FwDocTemplate::RemoveDocument(FwDocument* doc) {
  if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

FwDocTemplate::Confidence FwDocTemplate::MatchDocType(LPCWSTR path, FwDocument*& match) {
  match = nullptr;
  const CKL_WideString full = FwFullPath(path ? path : u"");
  KL_POSITION pos = GetFirstDocPosition();
  while (pos) {
    FwDocument* doc = GetNextDoc(pos);
    if (doc && !doc->GetPathName().IsEmpty() && doc->GetPathName() == full) {
      match = doc;
      return yesAlreadyOpen;
    }
  }
  CKL_WideString filter;
  const CKL_WideString ext = ExtensionOf(full);
  if (!ext.IsEmpty() && GetDocString(filter, filterExt)) {
    // The field may list several extensions ("*.pdf;*.fdf").
    int start = 0;
    while (start <= filter.GetLength()) {
      int end = filter.Find(u';', start);
      if (end < 0) end = filter.GetLength();
      CKL_WideString one = filter.Mid(start, end - start);
      one.TrimLeft(u'*');
      if (!one.IsEmpty() && one.CompareNoCase(ext) == 0) return yesAttemptNative;
      start = end + 1;
    }
  }
  return yesAttemptForeign;
}

FwDocument* FwDocTemplate::CreateNewDocument() {
  FwObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  auto* doc = FwDynamicDowncast<FwDocument>(object);
  if (!doc) {
    delete object;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

FwFrameWnd* FwDocTemplate::CreateNewFrame(FwDocument* doc, FwFrameWnd* other) {
  FwCreateContext context;
  context.current_frame = other;
  context.current_doc = doc;
  context.new_view_class = m_pViewClass;
  context.new_doc_template = this;
  FwObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* frame = FwDynamicDowncast<FwFrameWnd>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  bool deleted = false;
  frame->WatchDeletion(&deleted);
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    if (!deleted) {
      frame->WatchDeletion(nullptr);
      if (frame->m_hWnd) {
        frame->DestroyWindow();  // deletes the object after the window
      } else {
        delete frame;
      }
    }
    return nullptr;
  }
  frame->WatchDeletion(nullptr);
  return frame;
}

void FwDocTemplate::InitialUpdateFrame(FwFrameWnd* frame, FwDocument* doc, BOOL make_visible) {
  if (frame) frame->InitialUpdateFrame(doc, make_visible);
}

void FwDocTemplate::CloseAllDocuments(BOOL) {
  std::vector<FwDocument*> docs;
  KL_POSITION pos = GetFirstDocPosition();
  while (pos) docs.push_back(GetNextDoc(pos));
  for (FwDocument* doc : docs) {
    // Closing one document can close another (a frame shared with it).
    bool still_open = false;
    KL_POSITION p = GetFirstDocPosition();
    while (p && !still_open) still_open = GetNextDoc(p) == doc;
    if (still_open) doc->OnCloseDocument();
  }
}

BOOL FwDocTemplate::SaveAllModified() {
  KL_POSITION pos = GetFirstDocPosition();
  while (pos) {
    FwDocument* doc = GetNextDoc(pos);
    if (doc && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------

FwMultiDocTemplate::~FwMultiDocTemplate() {
  // Documents still open outlive the template; they only forget it.
  for (FwDocument* doc : documents_) doc->m_pDocTemplate = nullptr;
}

void FwMultiDocTemplate::AddDocument(FwDocument* doc) {
  if (!doc) return;
  FwDocTemplate::AddDocument(doc);
  if (std::find(documents_.begin(), documents_.end(), doc) == documents_.end()) {
    documents_.push_back(doc);
  }
}

void FwMultiDocTemplate::RemoveDocument(FwDocument* doc) {
  FwDocTemplate::RemoveDocument(doc);
  std::erase(documents_, doc);
}

KL_POSITION FwMultiDocTemplate::GetFirstDocPosition() const {
  return documents_.empty() ? nullptr : reinterpret_cast<KL_POSITION>(static_cast<uintptr_t>(1));
}

FwDocument* FwMultiDocTemplate::GetNextDoc(KL_POSITION& position) const {
  const auto index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > documents_.size()) {
    position = nullptr;
    return nullptr;
  }
  position = index < documents_.size() ? reinterpret_cast<KL_POSITION>(index + 1) : nullptr;
  return documents_[index - 1];
}

void FwMultiDocTemplate::SetDefaultTitle(FwDocument* doc) {
  CKL_WideString title;
  if (!GetDocString(title, docName)) title = FwLoadString(FW_IDS_UNTITLED);
  for (char c : std::to_string(m_nUntitledCount + 1)) title += static_cast<char16_t>(c);
  doc->SetTitle(title);
}

FwDocument* FwMultiDocTemplate::OpenDocumentFile(LPCWSTR path, BOOL make_visible) {
  FwDocument* doc = CreateNewDocument();
  if (!doc) {
    FwMessageBox(FW_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  // The document must survive a frame that fails half made.
  const BOOL auto_delete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;
  FwFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = auto_delete;
  if (!frame) {
    FwMessageBox(FW_IDP_FAILED_TO_CREATE_DOC);
    delete doc;
    return nullptr;
  }
  // On failure the frame goes, and with its last view the document; one
  // without views is deleted here.
  auto abandon = [&] {
    frame->DestroyWindow();
    if (std::find(documents_.begin(), documents_.end(), doc) != documents_.end()) delete doc;
  };
  if (!path) {
    SetDefaultTitle(doc);
    if (!make_visible) doc->m_bEmbedded = TRUE;
    if (!doc->OnNewDocument()) {
      abandon();
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    if (!doc->OnOpenDocument(path)) {
      abandon();
      return nullptr;
    }
    doc->SetPathName(path);
  }
  InitialUpdateFrame(frame, doc, make_visible);
  return doc;
}
