#include "markup/types/attachment/creader_fileattachmenttool.h"

#include <algorithm>
#include <new>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/reader_docstamps.h"
#include "base/ckl_datetime.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/attachment/creader_attachmentfile.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_attachmentundo.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/attachment/creader_fileattachmenthandler.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_page.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"

namespace attachment_tool_detail {

constexpr uint32_t kCursorId = 23700;
constexpr uint32_t kStringSubject = 23542;
constexpr uint32_t kAnnotatePermission = 0x20;
// NoZoom and NoRotate: the pin keeps its size and stands upright.
constexpr int32_t kAttachmentFlags = 24;
constexpr char16_t kDefaultIcon[] = u"PushPin";
constexpr uint32_t kDefaultColor = 0x0000FF;

int32_t PageRotate(CReader_Page* page) {
  CPDF_Dictionary* dict = page ? page->GetPageDict() : nullptr;
  CPDF_Object* value = dict ? PDF_LookupInherited(dict, "Rotate") : nullptr;
  return value ? value->GetInteger() : 0;
}

}  // namespace attachment_tool_detail

namespace d_fat = attachment_tool_detail;

CKL_FloatRect Reader_AttachmentIconRect(float x, float y, bool moved,
                                        const CKL_FloatRect& page_box) {
  const float side = kAttachmentIconSide;
  CKL_FloatRect rect;
  rect.left = moved ? x : x - side / 2;
  rect.bottom = moved ? y - side : y - side / 2;
  rect.right = rect.left + side;
  rect.top = rect.bottom + side;
  CKL_FloatRect box = page_box;
  box.Normalize();
  if (rect.left < box.left) {
    const float shift = box.left - rect.left;
    rect.left += shift;
    rect.right += shift;
  } else if (rect.right > box.right) {
    const float shift = rect.right - box.right;
    rect.left -= shift;
    rect.right -= shift;
  }
  if (rect.top > box.top) {
    const float shift = rect.top - box.top;
    rect.top -= shift;
    rect.bottom -= shift;
  } else if (rect.bottom < box.bottom) {
    const float shift = box.bottom - rect.bottom;
    rect.top += shift;
    rect.bottom += shift;
  }
  return rect;
}

CReader_FileAttachmentTool::~CReader_FileAttachmentTool() {
  if (cursor_) DestroyCursor(cursor_);
}

CKL_ByteString CReader_FileAttachmentTool::GetName() { return kFileAttachmentToolName; }

void CReader_FileAttachmentTool::ResetSelection() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  document->ClearAnnotSelection();
  document->SetFocusAnnot(nullptr);
  document->RepaintViews(nullptr);
}

void CReader_FileAttachmentTool::Activate(intptr_t /*arg*/) { ResetSelection(); }

void CReader_FileAttachmentTool::Deactivate() { ResetSelection(); }

int32_t CReader_FileAttachmentTool::IsEnabled() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return 1;
  return document->CheckPermission(d_fat::kAnnotatePermission) ? 1 : 0;
}

CReader_SelectionHandler* CReader_FileAttachmentTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* CReader_FileAttachmentTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation") : nullptr;
}

void CReader_FileAttachmentTool::ClearTracking() {
  pressed_ = false;
  tracking_ = false;
  press_ = POINT{};
  page_view_ = nullptr;
  track_ = KL_RECT{};
}

int32_t CReader_FileAttachmentTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                                  const POINT* point) {
  if (!page_view || !point) return 0;
  KL_RECT area{};
  page_view->GetPageRect(&area);
  if (CReader_Page* page = page_view->GetPage())
    if (CReader_Document* document = page->GetDocument()) document->ClearAnnotSelection();
  if (point->x < area.left || point->x >= area.right || point->y < area.top ||
      point->y >= area.bottom)
    return 0;
  pressed_ = true;
  tracking_ = true;
  press_ = *point;
  page_view_ = page_view;
  track_ = KL_RECT{};
  return 1;
}

int32_t CReader_FileAttachmentTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                                const POINT* point) {
  if (!cursor_) {
    CReader_AttachmentPackScope scope;
    if (scope.pack()) cursor_ = scope.pack()->LoadCursor(static_cast<UINT>(d_fat::kCursorId));
  }
  if (cursor_ && GetCursor() != cursor_) SetCursor(cursor_);
  if (tracking_ && point) {
    track_ = KL_RECT{std::min(press_.x, point->x), std::min(press_.y, point->y),
                     std::max(press_.x, point->x), std::max(press_.y, point->y)};
  }
  return 1;
}

int32_t CReader_FileAttachmentTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                                const POINT* point) {
  if (tracking_ && page_view_) {
    CReader_PageView* pressed_on = page_view_;
    const POINT press = press_;
    const bool moved = point && (point->x != press.x || point->y != press.y);
    // The record is cleared first: the file dialog runs a modal loop that
    // may deliver more mouse input to the tool.
    ClearTracking();
    float x = 0, y = 0;
    pressed_on->DeviceToPage(press.x, press.y, &x, &y);
    CreateAttachmentAnnot(pressed_on, x, y, moved);
  }
  ClearTracking();
  return 1;
}

bool CReader_FileAttachmentTool::CreateAttachmentAnnot(CReader_PageView* page_view, float x,
                                                       float y, bool moved) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
  if (!app_ || !core || !core_page) return false;

  // A cancelled or refused choice leaves the prepared stream and file
  // specification behind, unreferenced: a save drops them.
  CReader_EmbeddedFileSpec spec;
  if (!spec.Create(core)) return false;
  CReader_AttachmentFile file(app_, &spec);
  if (!file.ChooseAndAttach()) return false;

  CReader_DocView* view = page_view->GetDocView();
  const int32_t rotation = d_fat::PageRotate(page) + 90 * (view ? view->GetRotation() : 0);
  const CKL_FloatRect rect = Reader_AttachmentIconRect(x, y, moved, core_page->GetPageBox());
  auto* annot =
      dynamic_cast<CReader_FileAttachmentAnnot*>(page->CreateAnnot("FileAttachment", rect));
  CPDF_Dictionary* dict = annot ? annot->GetAnnotDict() : nullptr;
  if (!dict) return false;
  // The attachments panel lists only dictionaries typed as annotations.
  dict->PutName("Type", "Annot");
  dict->PutReference("FS", core->GetObjectTable(), spec.GetDict()->GetObjNum());

  CReader_SettingsStore* store = app_->GetSettingsStore();
  const CKL_WideString section = kDefaultsFileAttachment;
  CKL_WideString subject = Reader_LoadAttachmentString(app_, d_fat::kStringSubject);
  if (subject.IsEmpty()) subject = u"File Attachment";
  const CKL_WideString author =
      CReader_AnnotDefaults::GetAuthor(store, section, Reader_LoginName());
  subject = CReader_AnnotDefaults::GetSubject(store, section, subject);
  const CKL_WideString contents = spec.GetFileName();
  const CKL_WideString icon = Reader_GetDefaultAttachmentIconName(store, d_fat::kDefaultIcon);
  const uint32_t color = CReader_AnnotDefaults::GetColor(store, section, d_fat::kDefaultColor);
  const int32_t opacity = CReader_AnnotDefaults::GetOpacity(store, section, 100);
  const CKL_DateTime now;

  annot->SetFlags(d_fat::kAttachmentFlags);
  annot->SetRotate(rotation);
  annot->SetTitle(author);
  annot->SetSubject(subject);
  annot->SetContents(contents);
  annot->SetIconName(CKL_ByteString(icon.UTF8Encode()));
  annot->SetColor(color, 0);
  annot->SetOpacity(opacity);
  annot->SetCreationDate(now);
  annot->ResetAppearance();

  document->SetChangeMark();
  document->ClearAnnotSelection();
  document->AddToSelection(annot);
  document->SetFocusAnnot(annot);
  page->InvalidateAnnot(nullptr, annot);

  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
    comments->ExemptFromHideAll(annot);
  if (CReader_AnnotListPanel* list = Reader_GetMarkupPanel(app_)) {
    list->AddAnnot(annot, 1, 0);
    list->SelectAnnot(annot);
  }

  CKL_DateTime modified = now;
  annot->GetModifiedDate(modified);
  CPDF_Dictionary* popup_dict = nullptr;
  if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
    popup->SetWndColor(color, 0, nullptr);
    popup->SetWndSubject(subject, nullptr);
    popup->SetWndAuthor(author, nullptr);
    popup->SetWndContents(contents, nullptr);
    popup->SetWndAnchor(CKL_PointF{(rect.left + rect.right) / 2, (rect.bottom + rect.top) / 2},
                        nullptr);
    SYSTEMTIME date{};
    modified.ToSystemTime(date);
    popup->SetWndDate(date, nullptr);
    popup->PlaceDefault();
    popup->SetWndIcon(annot->GetIconIndex(), nullptr);
    popup->RepaintVisibleWnd(nullptr);
    popup_dict = popup->GetPopupDict();
    if (popup_dict && !page->FindAnnotByDict(popup_dict)) page->AddAnnotFromDict(popup_dict, -1);
  }
  // Made once the popup exists, so that undoing the creation takes the
  // popup annotation away too.
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
    if (auto* item =
            new (std::nothrow) CReader_AttachmentCreateUndo(page, dict, popup_dict, modified))
      undo->AddItem(document, item, 0);
  }
  if (CReader_AttachmentsNotify* notify = Reader_GetAttachmentsNotify(app_))
    notify->AddAnnotRow(annot);
  return true;
}
