// The commands of the attachments panel's buttons.
#include <algorithm>
#include <string>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/types/attachment/creader_attachmentdialogs.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "markup/types/attachment/creader_attachmentundo.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace attachments_commands_detail {

enum : uint32_t {
  kMessageNotFound = 23526,
  kMessageBadPath = 23527,
  kMessageAccessDenied = 23528,
  kMessageGeneric = 23529,
};

HWND MainWindow(CReader_App* app) {
  IReader_FrameHost* frame = app ? app->GetFrameHost() : nullptr;
  return frame ? frame->GetMainFrameWindow() : nullptr;
}

FwWnd* MainFwWnd(CReader_App* app) {
  HWND window = MainWindow(app);
  return window ? FwWnd::FromHandle(window) : nullptr;
}

// The file specification of a row: an annotation row's "FS".
CPDF_Dictionary* RowSpec(const CReader_AttachmentRowData* data) {
  if (!data || !data->object) return nullptr;
  return data->is_annot ? data->object->GetDict("FS") : data->object;
}

// Borrowed: the markup object of an annotation row, its page read first
// when needed; null when it is gone.
CReader_MarkupAnnot* RowAnnot(IReader_Document* document, const CReader_AttachmentRowData* data) {
  if (!document || !data || !data->is_annot) return nullptr;
  CReader_Page* page = document->GetPage(data->page_index);
  if (!page) return nullptr;
  page->GetCorePage();
  return dynamic_cast<CReader_MarkupAnnot*>(page->FindAnnotByDict(data->object));
}

// The message of a file that cannot be opened for reading; 0 for a cause
// that is reported as a refused file type instead.
uint32_t OpenFailureMessage(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return kMessageNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return kMessageBadPath;
    case ERROR_ACCESS_DENIED:
      return kMessageAccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_EOF:
      return 0;
    default:
      return kMessageGeneric;
  }
}

CKL_WideString FilterText(CReader_App* app) {
  CKL_WideString text = Reader_LoadAttachmentString(app, kAttachStringFilter);
  if (text.IsEmpty()) text = u"All Files (*.*)|*.*||";
  std::u16string filter(static_cast<const char16_t*>(text), text.GetLength());
  std::replace(filter.begin(), filter.end(), u'|', u'\0');
  return CKL_WideString(filter.data(), static_cast<int>(filter.size()));
}

bool AnyLocked(CReader_MarkupAnnot* annot) {
  CReader_MarkupAnnot* head = annot->IsGroupMember() ? annot->GetGroupHead() : annot;
  if (!head) head = annot;
  if (head->IsLocked() || annot->IsLocked()) return true;
  for (int32_t i = 0; i < head->CountGroupMembers(); ++i) {
    CReader_MarkupAnnot* member = head->GetGroupMember(i);
    if (member && member->IsLocked()) return true;
  }
  return false;
}

}  // namespace attachments_commands_detail

CKL_WideString Reader_ChooseFile(bool open, HWND owner, const CKL_WideString& filter,
                                 const CKL_WideString& initial_name,
                                 const CKL_WideString& default_extension) {
  CReader_AttachmentFile chooser(nullptr, nullptr);
  return chooser.ChooseFile(open, owner, filter, initial_name, default_extension);
}

void CReader_AttachmentsPanel::OpenRow(IReader_Document* document, CReader_ListPanelRow* row) {
  namespace d = attachments_commands_detail;
  const CReader_AttachmentRowData* row_data = Reader_AttachmentRowData(row);
  CPDF_Dictionary* spec_dict = d::RowSpec(row_data);
  if (!spec_dict) return;
  // The row may change while the open prompt runs.
  const CReader_AttachmentRowData stored = *row_data;
  OpenAttachment(document, spec_dict, stored.is_annot, stored.object, stored.page_index);
}

void CReader_AttachmentsPanel::OpenAttachment(IReader_Document* document,
                                              CPDF_Dictionary* spec_dict, int32_t is_annot,
                                              CPDF_Dictionary* object, int32_t page_index) {
  if (!spec_dict || !app_) return;
  if (doc_listener_) {
    if (IReader_Document* opened = doc_listener_->FindOpened(spec_dict)) {
      app_->ActivateDocument(opened);
      return;
    }
  }
  CReader_EmbeddedFileSpec spec(spec_dict);
  CReader_AttachmentFile file(app_, &spec);
  if (!file.Open()) return;
  CKL_WideString extension = Reader_GetFileExtension(file.GetOpenedPath());
  extension.MakeLower();
  if (extension != u".pdf" && extension != u".tvf") return;
  if (doc_listener_ && file.GetOpenedDocument() && document) {
    doc_listener_->AddOpened(document, file.GetOpenedDocument(), file.GetOpenedPath(), spec_dict,
                             is_annot, object, page_index);
  }
  if (notify_) notify_->UpdateButtons(document);
}

void CReader_AttachmentsPanel::SaveRow(IReader_Document* /*document*/, CReader_ListPanelRow* row) {
  CPDF_Dictionary* spec_dict = attachments_commands_detail::RowSpec(Reader_AttachmentRowData(row));
  if (!spec_dict) return;
  CReader_EmbeddedFileSpec spec(spec_dict);
  CReader_AttachmentFile(app_, &spec).Save();
}

void CReader_AttachmentsPanel::DeleteRow(IReader_Document* document, CReader_ListPanelRow* row) {
  namespace d = attachments_commands_detail;
  const CReader_AttachmentRowData* data = Reader_AttachmentRowData(row);
  if (!document || !data || !data->object) return;
  if (data->is_annot) {
    if (doc_listener_ && doc_listener_->IsOpen(d::RowSpec(data))) return;
    CReader_MarkupAnnot* annot = d::RowAnnot(document, data);
    if (!annot || d::AnyLocked(annot)) return;
    CReader_AnnotHandlerMgr* handlers = Reader_GetAnnotHandlerMgr(app_);
    if (!handlers) return;
    document->ClearAnnotSelection();
    // The manager selects the whole group around a member.
    handlers->SelectAnnot(document, annot);
    handlers->DeleteSelection(document);
    document->SetChangeMark();
    return;
  }
  CPDF_Document* core = document->GetPDFDocument();
  CKL_ArrayTemplate<CPDF_Object*> values;
  if (!core || !CReader_EmbeddedFiles(core).ListValues(values)) return;
  for (KL_INT32 i = 0; i < values.GetSize(); ++i) {
    CPDF_Object* value = values[i] ? values[i]->Resolve() : nullptr;
    if (!value || value->AsDictionary() != data->object) continue;
    if (doc_listener_ && doc_listener_->IsOpen(data->object)) return;
    CPDF_Dictionary* spec = data->object;
    if (notify_) notify_->RemoveDocRow(document, spec);
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
      auto* item =
          new CReader_DocAttachmentUndo(document, spec, CReader_DocAttachmentUndo::kDelete);
      // Performed before it is handed over: the manager may release an
      // item it does not record.
      item->Redo();
      undo->AddItem(document, item, 0);
    }
    document->SetChangeMark();
    return;
  }
}

void CReader_AttachmentsPanel::DescribeRow(IReader_Document* document, CReader_ListPanelRow* row) {
  namespace d = attachments_commands_detail;
  const CReader_AttachmentRowData* row_data = Reader_AttachmentRowData(row);
  CPDF_Dictionary* spec_dict = d::RowSpec(row_data);
  if (!document || !spec_dict) return;
  // Refilling the row replaces its data.
  const CReader_AttachmentRowData stored = *row_data;
  const CReader_AttachmentRowData* data = &stored;
  CReader_EmbeddedFileSpec spec(spec_dict);
  CReader_AttachmentDescriptionDlg dialog(app_, d::MainFwWnd(app_));
  if (data->is_annot) {
    CReader_MarkupAnnot* annot = d::RowAnnot(document, data);
    if (!annot) return;
    const CKL_WideString name = spec.GetFileName();
    const CKL_WideString old_contents = annot->GetContents();
    dialog.SetDescription(old_contents == name ? CKL_WideString() : old_contents);
    if (dialog.DoModal() != IDOK) return;
    CKL_DateTime old_date;
    const bool had_date = annot->GetModifiedDate(old_date);
    const CKL_DateTime now;
    annot->SetContents(dialog.GetDescription());
    annot->SetModifiedDate(now);
    annot->ClearCachedAppearance();
    annot->ResetAppearance();
    document->SetChangeMark();
    if (CReader_AnnotListPanel* markup_panel = Reader_GetMarkupPanel(app_))
      markup_panel->UpdateAnnot(annot, 1);
    Reader_RefreshPropertyBox(app_);
    CReader_AttachmentRowFiller(app_).FillRow(row, data->object, data->page_index, 1);
    row->Redraw();
    if (CReader_MarkupPopup* popup = annot->GetPopup(false))
      popup->SetWndContents(dialog.GetDescription(), nullptr);
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
      undo->AddItem(
          document,
          new CReader_AttachmentDescUndo(annot->GetOwnerPage(), data->object, old_contents,
                                         dialog.GetDescription(), had_date ? old_date : now, now),
          0);
    }
    return;
  }
  const CKL_WideString old_description = spec.GetDescription();
  dialog.SetDescription(old_description);
  if (dialog.DoModal() != IDOK) return;
  spec.SetDescription(dialog.GetDescription());
  row->SetCell1(dialog.GetDescription());
  row->Redraw();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
    undo->AddItem(
        document,
        new CReader_DocAttachmentUndo(document, spec_dict, CReader_DocAttachmentUndo::kDescription,
                                      old_description, dialog.GetDescription()),
        0);
  }
  document->SetChangeMark();
}

void CReader_AttachmentsPanel::ShowSecuritySettings() {
  CReader_AttachmentSecurityDlg dialog(app_, attachments_commands_detail::MainFwWnd(app_));
  dialog.DoModal();
}

void Reader_AddDocumentAttachment(CReader_AttachmentsPanel* panel) {
  Reader_AddDocumentAttachmentTo(
      panel, panel ? panel->FindDocument(panel->GetCurrentDocument()) : nullptr);
}

void Reader_AddDocumentAttachmentTo(CReader_AttachmentsPanel* panel, IReader_Document* document) {
  namespace d = attachments_commands_detail;
  CReader_App* app = panel ? panel->GetApp() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!app || !core) return;
  const CKL_WideString filter = d::FilterText(app);
  for (;;) {
    CKL_WideString path =
        Reader_ChooseFile(true, d::MainWindow(app), filter, CKL_WideString(), CKL_WideString());
    if (path.IsEmpty()) return;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || !file) {
      const uint32_t message = d::OpenFailureMessage(GetLastError());
      if (message) {
        Reader_ShowAttachmentMessage(app, message);
        continue;
      }
      path.Empty();
    } else {
      CloseHandle(file);
    }
    CKL_WideString extension = CReader_AttachmentFile::GetExtension(path);
    if (Reader_IsBlockedAttachmentType(extension)) {
      Reader_ShowAttachmentMessage(app, kAttachMessageAttachDenied);
      continue;
    }
    CReader_EmbeddedFileSpec spec;
    if (!spec.Create(core)) return;
    CReader_AttachmentFile attachment(app, &spec);
    CReader_EmbeddedFiles tree(core);
    if (!attachment.AttachFile(path)) {
      tree.Remove(spec.GetDict());
      return;
    }
    // A tree whose path cannot be walked soundly takes no entry; the user
    // chose a file and is told that it was not attached.
    if (!tree.Add(spec.GetDict())) {
      Reader_ShowAttachmentMessage(app, kAttachMessageAttachFailed);
      return;
    }
    IReader_Document* active = app->GetActiveDocument();
    if (!active) active = document;
    if (CReader_AttachmentsNotify* notify = panel->GetNotify())
      notify->AddDocRow(active, spec.GetDict());
    document->SetChangeMark();
    if (CReader_UndoManager* undo = Reader_GetUndoManager(app)) {
      undo->AddItem(
          document,
          new CReader_DocAttachmentUndo(document, spec.GetDict(), CReader_DocAttachmentUndo::kAdd),
          0);
    }
    return;
  }
}
