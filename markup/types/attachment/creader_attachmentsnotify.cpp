#include "markup/types/attachment/creader_attachmentsnotify.h"

#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/ui/creader_progress.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"

namespace attachments_notify_detail {

// The permission bits of the enable rules.
constexpr uint32_t kModify = 8;
constexpr uint32_t kExtract = 16;
constexpr uint32_t kAnnotate = 32;

bool Granted(IReader_Document* document, uint32_t bits) {
  return document && document->CheckPermission(bits) != 0;
}

struct AnnotPlace {
  IReader_Document* document = nullptr;
  CPDF_Dictionary* dict = nullptr;
  int32_t page_index = 0;
};

AnnotPlace PlaceOf(CReader_Annot* annot) {
  AnnotPlace place;
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!base || !page) return place;
  place.document = page->GetDocument();
  place.dict = base->GetAnnotDict();
  place.page_index = page->GetIndex();
  return place;
}

// Whether an "Annots" element is listed: a dictionary with "Type" /Annot,
// "Subtype" /FileAttachment and a dictionary "FS".
bool IsListedAnnot(const CPDF_Dictionary* dict) {
  if (!dict) return false;
  const CPDF_Object* type = dict->GetValue("Type");
  const CPDF_Object* subtype = dict->GetValue("Subtype");
  if (!type || !type->IsName() || type->GetString() != "Annot") return false;
  if (!subtype || !subtype->IsName() || subtype->GetString() != "FileAttachment") return false;
  return dict->GetDict("FS") != nullptr;
}

}  // namespace attachments_notify_detail

CReader_AttachmentsNotify* Reader_GetAttachmentsNotify(IReader_App* app) {
  auto* module = Reader_FindModuleAs<IReader_FileAttachmentModule>(app, kFileAttachmentModuleName);
  return module ? module->GetAttachmentsNotify() : nullptr;
}

CReader_ListPanelView* CReader_AttachmentsNotify::ViewOf(IReader_Document* document) const {
  if (!panel_ || !document) return nullptr;
  return panel_->GetActiveView(document->GetPDFDocument());
}

CReader_ListPanelRow* CReader_AttachmentsNotify::FindRow(CReader_ListPanelView* view,
                                                         const CPDF_Dictionary* object,
                                                         int32_t* index) const {
  if (!view || !object) return nullptr;
  for (int32_t i = 0; i < view->GetRowCount(); ++i) {
    CReader_ListPanelRow* row = view->GetRow(i);
    const CReader_AttachmentRowData* data = Reader_AttachmentRowData(row);
    if (data && data->object == object) {
      if (index) *index = i;
      return row;
    }
  }
  return nullptr;
}

void CReader_AttachmentsNotify::AppendRow(CReader_ListPanelView* view, CPDF_Dictionary* object,
                                          int32_t page_index, int32_t is_annot) {
  CReader_ListPanelRow* row = view->NewRow();
  CReader_AttachmentRowFiller(app_).FillRow(row, object, page_index, is_annot);
  view->SetCallbacksEnabled(0);
  row->Append();
  view->SetCallbacksEnabled(1);
}

void CReader_AttachmentsNotify::AnnotChanged(CReader_Annot* annot) {
  const auto place = attachments_notify_detail::PlaceOf(annot);
  UpdateRowByObject(place.document, place.dict, place.page_index);
}

void CReader_AttachmentsNotify::AnnotAdded(CReader_Annot* annot) { AddAnnotRow(annot); }

void CReader_AttachmentsNotify::AnnotRemoved(CReader_Annot* annot) { RemoveAnnotRow(annot); }

void CReader_AttachmentsNotify::AddAnnotRow(CReader_Annot* annot) {
  const auto place = attachments_notify_detail::PlaceOf(annot);
  CReader_ListPanelView* view = ViewOf(place.document);
  if (!view || !view->IsLoaded() || !place.dict) return;
  AppendRow(view, place.dict, place.page_index, 1);
}

void CReader_AttachmentsNotify::AddDocRow(IReader_Document* document, CPDF_Dictionary* spec) {
  CReader_ListPanelView* view = ViewOf(document);
  if (!view || !view->IsLoaded() || !spec) return;
  AppendRow(view, spec, 0, 0);
}

void CReader_AttachmentsNotify::RemoveRowByObject(IReader_Document* document,
                                                  CPDF_Dictionary* object) {
  CReader_ListPanelView* view = ViewOf(document);
  int32_t index = -1;
  if (FindRow(view, object, &index)) view->DeleteRow(index);
  UpdateButtons(document);
}

void CReader_AttachmentsNotify::RemoveAnnotRow(CReader_Annot* annot) {
  const auto place = attachments_notify_detail::PlaceOf(annot);
  RemoveRowByObject(place.document, place.dict);
}

void CReader_AttachmentsNotify::RemoveDocRow(IReader_Document* document, CPDF_Dictionary* spec) {
  RemoveRowByObject(document, spec);
}

void CReader_AttachmentsNotify::UpdateRowByObject(IReader_Document* document,
                                                  CPDF_Dictionary* object, int32_t page_index) {
  CReader_ListPanelRow* row = FindRow(ViewOf(document), object, nullptr);
  if (!row) return;
  CReader_AttachmentRowFiller(app_).FillRow(row, object, page_index, 1);
  row->Redraw();
}

void CReader_AttachmentsNotify::UpdateAnnotRow(CReader_Annot* annot) { AnnotChanged(annot); }

void CReader_AttachmentsNotify::UpdateDocRow(IReader_Document* document, CPDF_Dictionary* spec) {
  CReader_ListPanelRow* row = FindRow(ViewOf(document), spec, nullptr);
  if (!row) return;
  CReader_AttachmentRowFiller(app_).FillRow(row, spec, 0, 0);
  row->Redraw();
}

bool CReader_AttachmentsNotify::CanDelete(IReader_Document* document, CReader_ListPanelRow* row) {
  namespace d = attachments_notify_detail;
  const CReader_AttachmentRowData* data = Reader_AttachmentRowData(row);
  if (!document || !data || !data->object) return false;
  if (!d::Granted(document, data->is_annot ? d::kAnnotate : d::kModify)) return false;
  CReader_AttachmentDocListener* listener = panel_ ? panel_->GetDocListener() : nullptr;
  if (!data->is_annot) return !listener || !listener->IsOpen(data->object);
  CReader_Page* page = document->GetPage(data->page_index);
  if (!page) return false;
  page->GetCorePage();
  CReader_Annot* annot = page->FindAnnotByDict(data->object);
  if (!annot) return false;
  // The manager refuses locked annotations and locked groups.
  CReader_AnnotHandlerMgr* handlers = Reader_GetAnnotHandlerMgr(app_);
  if (handlers && !handlers->CanSelectAnnot(annot)) return false;
  auto* router = static_cast<IReader_AnnotCapture*>(app_ ? app_->GetAnnotEventRouter() : nullptr);
  auto* capture = dynamic_cast<CReader_AnnotCapture*>(router);
  CReader_AnnotHandler* handler = capture ? capture->GetHandler(annot) : nullptr;
  if (!handler) return false;
  return handler->CanDelete(annot) != 0;
}

void CReader_AttachmentsNotify::UpdateButtons(IReader_Document* document) {
  namespace d = attachments_notify_detail;
  CReader_ListPanelView* view = ViewOf(document);
  if (!view) return;
  auto enable = [view](uint32_t id, bool on) { view->EnableButton(id, on ? 1 : 0); };
  if (document->GetXFAKind() == 1) {
    for (uint32_t id : {kAttachButtonOpen, kAttachButtonSave, kAttachButtonAdd, kAttachButtonDelete,
                        kAttachButtonDescribe})
      enable(id, false);
    return;
  }
  CReader_ListPanelRow* row = view->GetRowCount() > 0 ? view->GetSelectedRow() : nullptr;
  const CReader_AttachmentRowData* data = Reader_AttachmentRowData(row);
  const bool add = d::Granted(document, d::kModify);
  if (!data) {
    for (uint32_t id :
         {kAttachButtonOpen, kAttachButtonSave, kAttachButtonDelete, kAttachButtonDescribe})
      enable(id, false);
    enable(kAttachButtonAdd, add);
    return;
  }
  const bool annot = data->is_annot != 0;
  enable(kAttachButtonOpen, true);
  enable(kAttachButtonSave, d::Granted(document, annot ? d::kExtract | d::kAnnotate : d::kExtract));
  enable(kAttachButtonDelete, CanDelete(document, row));
  enable(kAttachButtonDescribe, d::Granted(document, annot ? d::kAnnotate : d::kModify));
  enable(kAttachButtonAdd, add);
}

void CReader_AttachmentsNotify::RefreshAllRows() {
  if (!app_ || !panel_) return;
  CReader_AttachmentRowFiller filler(app_);
  for (int32_t i = 0; i < app_->GetDocumentCount(); ++i) {
    IReader_Document* document = app_->GetDocument(i);
    CReader_ListPanelView* view = ViewOf(document);
    if (!view) continue;
    for (int32_t r = 0; r < view->GetRowCount(); ++r) {
      CReader_ListPanelRow* row = view->GetRow(r);
      const CReader_AttachmentRowData* data = Reader_AttachmentRowData(row);
      if (!data) continue;
      const CReader_AttachmentRowData stored = *data;
      filler.FillRow(row, stored.object, stored.page_index, stored.is_annot);
      row->Redraw();
    }
  }
}

void CReader_AttachmentsNotify::ShiftPageIndices(IReader_Document* document, int32_t delta,
                                                 int32_t first, int32_t last) {
  CReader_ListPanelView* view = ViewOf(document);
  if (!view) return;
  CReader_AttachmentRowFiller filler(app_);
  for (int32_t r = 0; r < view->GetRowCount(); ++r) {
    CReader_ListPanelRow* row = view->GetRow(r);
    const CReader_AttachmentRowData* data = Reader_AttachmentRowData(row);
    if (!data || !data->is_annot) continue;
    CReader_AttachmentRowData stored = *data;
    if (stored.page_index >= first && stored.page_index <= last) stored.page_index += delta;
    filler.FillRow(row, stored.object, stored.page_index, 1);
    row->Redraw();
  }
}

void CReader_AttachmentsNotify::RemoveAnnotRows(IReader_Document* document) {
  CReader_ListPanelView* view = ViewOf(document);
  if (!view) return;
  std::vector<CPDF_Dictionary*> objects;
  for (int32_t r = 0; r < view->GetRowCount(); ++r) {
    const CReader_AttachmentRowData* data = Reader_AttachmentRowData(view->GetRow(r));
    if (data && data->is_annot) objects.push_back(data->object);
  }
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) RemoveRowByObject(document, *it);
}

void CReader_AttachmentsNotify::ReloadAnnotRows(IReader_Document* document, int32_t show_progress) {
  CReader_ListPanelView* view = ViewOf(document);
  CReader_AttachmentLoader* loader =
      panel_ && document ? panel_->GetLoader(document->GetPDFDocument()) : nullptr;
  if (!view || !loader || !loader->IsLoaded()) return;
  FillAnnotRows(document, view, show_progress);
}

void CReader_AttachmentsNotify::FillAnnotRows(IReader_Document* document,
                                              CReader_ListPanelView* view, int32_t show_progress) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core || !view) return;
  CReader_UIManager* ui = app_ && show_progress ? app_->GetUIManager() : nullptr;
  CReader_Progress* progress = ui ? ui->CreateProgress(nullptr, 0) : nullptr;
  if (progress) {
    CKL_WideString title = Reader_LoadAttachmentString(app_, kAttachStringProgress);
    progress->SetText(title.IsEmpty() ? CKL_WideString(u"Initializing attachments panel") : title);
    progress->SetRange(0, 100);
  }
  const int32_t count = core->PageCount();
  for (int32_t index = 0; index < count; ++index) {
    if (progress) progress->SetPos(static_cast<int32_t>(int64_t{index} * 100 / count));
    CPDF_Dictionary* page = core->PageDictAt(index);
    CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    if (!annots) continue;
    for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
      CPDF_Dictionary* dict = annots->GetDict(i);
      if (attachments_notify_detail::IsListedAnnot(dict)) AppendRow(view, dict, index, 1);
    }
  }
  if (progress) ui->DeleteProgress(progress);
}
