#include "markup/types/attachment/creader_attachmentdoclistener.h"

#include <algorithm>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_document.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_embeddedfile.h"

namespace attachment_doclistener_detail {

// The private-data key of the records: the address is the key.
char g_record_key;

void FreeRecord(void* data) { delete static_cast<CReader_OpenedAttachment*>(data); }

void UpdateButtonsOf(void* listener, CReader_Document* document) {
  static_cast<CReader_AttachmentDocListener*>(listener)->UpdateButtons(document);
}

}  // namespace attachment_doclistener_detail

CReader_OpenedAttachment* CReader_AttachmentDocListener::GetRecord(
    IReader_Document* document) const {
  if (!document) return nullptr;
  return static_cast<CReader_OpenedAttachment*>(
      document->GetPrivateData(&attachment_doclistener_detail::g_record_key));
}

CReader_OpenedAttachment* CReader_AttachmentDocListener::EnsureRecord(IReader_Document* document) {
  if (CReader_OpenedAttachment* record = GetRecord(document)) return record;
  auto* record = new CReader_OpenedAttachment;
  document->SetPrivateData(&attachment_doclistener_detail::g_record_key, record,
                           &attachment_doclistener_detail::FreeRecord);
  if (GetRecord(document) != record) {
    // A document that keeps no private data cannot take part.
    delete record;
    return nullptr;
  }
  return record;
}

void CReader_AttachmentDocListener::AddOpened(IReader_Document* source, IReader_Document* opened,
                                              const CKL_WideString& path, CPDF_Dictionary* spec,
                                              int32_t is_annot, CPDF_Dictionary* object,
                                              int32_t page_index) {
  if (!source || !opened || source == opened) return;
  CReader_OpenedAttachment* from = EnsureRecord(source);
  CReader_OpenedAttachment* record = EnsureRecord(opened);
  if (!from || !record) return;
  if (std::find(from->opened.begin(), from->opened.end(), opened) == from->opened.end())
    from->opened.push_back(opened);
  record->source = source;
  record->path = path;
  record->spec = spec;
  record->is_annot = is_annot;
  record->object = object;
  record->page_index = page_index;
}

IReader_Document* CReader_AttachmentDocListener::FindOpened(const CPDF_Dictionary* spec) const {
  if (!app_ || !spec) return nullptr;
  for (int32_t i = 0; i < app_->GetDocumentCount(); ++i) {
    IReader_Document* document = app_->GetDocument(i);
    const CReader_OpenedAttachment* record = GetRecord(document);
    if (record && record->source && record->spec == spec) return document;
  }
  return nullptr;
}

void CReader_AttachmentDocListener::OnDocumentWillSave(IReader_Document* document) {
  CReader_OpenedAttachment* record = GetRecord(document);
  if (!record) return;
  const std::vector<IReader_Document*> opened = record->opened;
  for (IReader_Document* child : opened) {
    if (child->IsModified()) child->Save(nullptr, nullptr);
  }
}

void CReader_AttachmentDocListener::OnDocumentSaved(IReader_Document* document) {
  CReader_OpenedAttachment* record = GetRecord(document);
  if (!record || !record->source || !record->spec) return;
  IReader_Document* source = record->source;
  CReader_EmbeddedFileSpec spec(record->spec);
  CReader_AttachmentFile file(app_, &spec);
  if (!file.UpdateFromFile(record->path, source->GetPDFDocument())) return;
  if (notify_) {
    if (record->is_annot)
      notify_->UpdateRowByObject(source, record->object, record->page_index);
    else
      notify_->UpdateDocRow(source, record->spec);
  }
  source->SetChangeMark();
}

CReader_AttachmentDocListener::~CReader_AttachmentDocListener() {
  CReader_Document::BatchedTitleRefresh::CancelRefreshes(this);
}

void CReader_AttachmentDocListener::UpdateButtons(IReader_Document* document) {
  if (notify_) notify_->UpdateButtons(document);
}

void CReader_AttachmentDocListener::OnDocChanged(IReader_Document* document) {
  CReader_OpenedAttachment* record = GetRecord(document);
  if (record && record->source && !record->source->IsModified()) record->source->SetChangeMark();
  if (!notify_) return;
  // Deleting a thousand notes marks the document changed twice for each:
  // the buttons, which only this panel shows, are brought up to date once
  // at the end.
  if (auto* reader = dynamic_cast<CReader_Document*>(document))
    CReader_Document::BatchedTitleRefresh::RefreshWhenDone(
        reader, &attachment_doclistener_detail::UpdateButtonsOf, this);
  else
    UpdateButtons(document);
}

void CReader_AttachmentDocListener::OnDocumentWillClose(IReader_Document* document) {
  CReader_OpenedAttachment* record = GetRecord(document);
  if (!record) return;
  // The children are taken off first: closing one comes back here.
  const std::vector<IReader_Document*> opened = record->opened;
  record->opened.clear();
  for (IReader_Document* child : opened) {
    if (!app_ || !app_->IsDocumentOpen(child)) continue;
    if (CReader_OpenedAttachment* child_record = GetRecord(child)) child_record->source = nullptr;
    if (child->IsModified()) child->Save(nullptr, nullptr);
    app_->PostToDocumentFrames(child, 0, 0);
  }
  if (IReader_Document* source = record->source) {
    record->source = nullptr;
    if (CReader_OpenedAttachment* from = GetRecord(source)) {
      from->opened.erase(std::remove(from->opened.begin(), from->opened.end(), document),
                         from->opened.end());
    }
    if (notify_) notify_->UpdateButtons(source);
  }
}

void CReader_AttachmentAnnotListener::OnPagesWillInsert(IReader_Document* doc, int32_t, int32_t) {
  if (notify_) notify_->RemoveAnnotRows(doc);
}
void CReader_AttachmentAnnotListener::OnPagesDidInsert(IReader_Document* doc, int32_t index,
                                                       int32_t) {
  if (notify_) notify_->ReloadAnnotRows(doc, index);
}
void CReader_AttachmentAnnotListener::OnPagesWillDelete(IReader_Document* doc, int32_t, int32_t) {
  if (notify_) notify_->RemoveAnnotRows(doc);
}
void CReader_AttachmentAnnotListener::OnPagesDidDelete(IReader_Document* doc, int32_t index,
                                                       int32_t) {
  if (notify_) notify_->ReloadAnnotRows(doc, index);
}
void CReader_AttachmentAnnotListener::OnPagesWillReplace(IReader_Document* doc, int32_t,
                                                         IReader_Document*, const CKL_DWordArray*) {
  if (notify_) notify_->RemoveAnnotRows(doc);
}
void CReader_AttachmentAnnotListener::OnPagesDidReplace(IReader_Document* doc, int32_t index,
                                                        IReader_Document*, const CKL_DWordArray*) {
  if (notify_) notify_->ReloadAnnotRows(doc, index);
}
void CReader_AttachmentAnnotListener::OnPagesWillExchange(IReader_Document* doc, int32_t, int32_t) {
  if (notify_) notify_->RemoveAnnotRows(doc);
}
void CReader_AttachmentAnnotListener::OnPagesDidExchange(IReader_Document* doc, int32_t a,
                                                         int32_t) {
  if (notify_) notify_->ReloadAnnotRows(doc, a);
}
