#include "markup/types/attachment/creader_attachmenticonpage.h"

#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/types/attachment/creader_attachmentundo.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "widgets/cpwl_fontresolver.h"

namespace attachment_iconpage_detail {

CPWL_Color RgbOf(uint32_t colour) {
  return CPWL_Color(PWL_COLORTYPE_RGB, (colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                    ((colour >> 16) & 0xFF) / 255.0f);
}

// The selected file attachments of the document.
std::vector<CReader_FileAttachmentAnnot*> SelectedAttachments(IReader_Document* document) {
  std::vector<CReader_FileAttachmentAnnot*> out;
  const int32_t count = document ? document->GetSelectedAnnotCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (auto* annot = dynamic_cast<CReader_FileAttachmentAnnot*>(document->GetSelectedAnnot(i)))
      out.push_back(annot);
  }
  return out;
}

}  // namespace attachment_iconpage_detail

// -- Host window ---------------------------------------------------------------

void CReader_IconHostWnd::PreSubclassWindow() {
  if (rows_ <= 0 || list_) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  CreateList(rows_, ListParam(kListStyle, CKL_FloatRect(0, static_cast<KL_FLOAT>(client.right), 0,
                                                        static_cast<KL_FLOAT>(client.bottom))));
}

void CReader_IconHostWnd::SetSelection(int32_t row) {
  if (list_) list_->SetSelect(row);
}
void CReader_IconHostWnd::ScrollToItem(int32_t row) {
  if (list_) list_->ScrollToItem(row);
}
void CReader_IconHostWnd::SetItemIcon(int32_t row, int32_t code) {
  if (list_) list_->SetItemIcon(row, code);
}
void CReader_IconHostWnd::SetItemText(int32_t row, const CKL_WideString& text) {
  if (list_) list_->SetItemText(row, text);
}
void CReader_IconHostWnd::SetIconColor(uint32_t colour) {
  if (list_) list_->SetIconFillColor(attachment_iconpage_detail::RgbOf(colour));
}
void CReader_IconHostWnd::SetNotifyEnabled(bool enabled) {
  if (list_) list_->EnableNotify(enabled);
}

// -- Page ------------------------------------------------------------------------

CReader_AttachmentIconPage::CReader_AttachmentIconPage(CReader_App* app, FwWnd* /*parent*/)
    : app_(app), host_(app) {
  CReader_AttachmentPackScope scope;
  template_ = scope.CopyDialogTemplate(kTemplateId);
}

CReader_AttachmentIconPage::~CReader_AttachmentIconPage() {
  if (m_hWnd) DestroyWindow();
}

CKL_WideString CReader_AttachmentIconPage::GetTitle() {
  CKL_WideString title = Reader_LoadAttachmentString(app_, kTitleId);
  return title.IsEmpty() ? CKL_WideString(u"Icon Setting") : title;
}

int32_t CReader_AttachmentIconPage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  return kinds.size() == 1 && kinds[0] == u"FileAttachment" ? 1 : 0;
}

int32_t CReader_AttachmentIconPage::CreateWindow(HWND parent) {
  if (template_.empty()) return 0;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr)
             ? 1
             : 0;
}

BOOL CReader_AttachmentIconPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  host_.SetRowCount(kRows);
  host_.SetNotifyTarget(this);
  host_.SubclassDlgItem(kHostId, this);
  if (app_) {
    CReader_AttachmentPackScope scope;
    if (scope.pack()) app_->TranslateWindow(scope.pack(), m_hWnd, kTemplateId);
    CReader_UIManager* ui = app_->GetUIManager();
    if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  }
  static const char16_t* const kFallback[kRows] = {u"Graph", u"Paperclip", u"PushPin", u"Tag"};
  for (int32_t row = 0; row < kRows; ++row) {
    CKL_WideString text = Reader_LoadAttachmentString(app_, kFirstRowText + row);
    host_.SetItemText(row, text.IsEmpty() ? CKL_WideString(kFallback[row]) : text);
    host_.SetItemIcon(row, kFirstIcon + row);
  }
  if (host_.m_hWnd)
    ::SetWindowLongPtrW(host_.m_hWnd, GWL_STYLE,
                        ::GetWindowLongPtrW(host_.m_hWnd, GWL_STYLE) | WS_TABSTOP);
  return TRUE;
}

void CReader_AttachmentIconPage::Update() {
  namespace d = attachment_iconpage_detail;
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!m_hWnd || !document) return;
  int32_t code = 17;
  uint32_t colour = 0;
  bool colour_agrees = true;
  bool first = true;
  for (CReader_FileAttachmentAnnot* annot : d::SelectedAttachments(document)) {
    uint32_t this_colour = 0;
    annot->GetColor(this_colour);
    if (first) {
      code = annot->GetIconIndex();
      colour = this_colour;
      first = false;
      continue;
    }
    if (this_colour != colour) colour_agrees = false;
    if (annot->GetIconIndex() != code) {
      code = -1;
      break;
    }
  }
  if (code < kFirstIcon || code >= kFirstIcon + kRows) {
    if (host_.m_hWnd) ::EnableWindow(host_.m_hWnd, FALSE);
    return;
  }
  host_.SetNotifyEnabled(false);
  if (host_.m_hWnd) ::EnableWindow(host_.m_hWnd, TRUE);
  host_.SetSelection(code - kFirstIcon);
  host_.ScrollToItem(code - kFirstIcon);
  host_.SetIconColor(colour_agrees ? colour : 0);
  host_.SetNotifyEnabled(true);
}

void CReader_AttachmentIconPage::ApplyIcon(int32_t row) {
  namespace d = attachment_iconpage_detail;
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document || row < 0 || row >= kRows) return;
  const int32_t code = kFirstIcon + row;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo) {
    CKL_WideString caption = Reader_LoadAttachmentString(app_, kAttachCaptionIconGroup);
    undo->BeginGroup(
        document, caption.IsEmpty() ? CKL_WideString(u"Change 'File Attachments' Icon") : caption,
        0);
  }
  for (CReader_FileAttachmentAnnot* annot : d::SelectedAttachments(document)) {
    const int32_t old_code = annot->GetIconIndex();
    if (undo && old_code != code) {
      CKL_DateTime old_date;
      annot->GetModifiedDate(old_date);
      undo->AddItem(document,
                    new CReader_AttachmentIconUndo(annot->GetOwnerPage(), annot->GetAnnotDict(),
                                                   old_code, old_date),
                    0);
    }
    annot->SetModifiedDate(CKL_DateTime());
    annot->SetIconIndex(code);
    annot->ClearCachedAppearance();
    annot->ResetAppearance();
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->UpdateAnnot(annot, 1);
    Reader_RefreshPropertyBox(app_);
    if (CReader_MarkupPopup* popup = annot->GetPopup(false)) popup->SetWndIcon(code, nullptr);
    if (CReader_Page* page = annot->GetOwnerPage()) page->InvalidateAnnot(nullptr, annot);
  }
  if (undo) undo->EndGroup(document);
  document->SetChangeMark();
}
