#include "markup/types/attachment/creader_attachmentspanel.h"

#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_images.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_datetime.h"
#include "markup/base/panels/creader_listpanelbar.h"
#include "markup/base/reader_datetimetext.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace attachments_panel_detail {

constexpr int kButtonCount = 6;
constexpr int kButtonSize = 16;
constexpr int kButtonTop = 8;
constexpr int kButtonStep = 32;
constexpr int kButtonLeft = 8;
constexpr int kStripHeight = 30;
constexpr int kColumnWidth = 200;

constexpr uint32_t kButtonIds[kButtonCount] = {kAttachButtonOpen,     kAttachButtonSave,
                                               kAttachButtonAdd,      kAttachButtonDelete,
                                               kAttachButtonDescribe, kAttachButtonSettings};
constexpr bool kInitiallyEnabled[kButtonCount] = {false, false, true, false, false, true};

// The English texts when the pack cannot be read.
const char16_t* const kFallbackCaptions[kButtonCount] = {
    u"Open", u"Save", u"Add", u"Delete", u"Edit Description", u"Settings"};
const char16_t* const kFallbackColumns[kListPanelCells] = {u"Name", u"Description", u"Modified",
                                                           u"Size", u"Location in document"};

CKL_WideString Text(CReader_App* app, uint32_t id, const char16_t* fallback) {
  CKL_WideString text = Reader_LoadAttachmentString(app, id);
  return text.IsEmpty() ? CKL_WideString(fallback) : text;
}

CKL_WideString Utf8Text(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

// "%d" of the pattern replaced by the number.
CKL_WideString FormatNumber(const CKL_WideString& pattern, long long number) {
  std::u16string text(static_cast<const char16_t*>(pattern), pattern.GetLength());
  const std::string digits = std::to_string(number);
  const std::u16string wide(digits.begin(), digits.end());
  const size_t at = text.find(u"%d");
  if (at != std::u16string::npos) text.replace(at, 2, wide);
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

CKL_Bitmap* LoadImage(CReader_App* app, uint32_t id) {
  if (!app) return nullptr;
  CReader_AttachmentPackScope scope;
  return scope.pack() ? app->LoadPackImage(scope.pack(), id) : nullptr;
}

// A button's picture, decoded when the button is first drawn.
std::unique_ptr<CKL_DIBSource> LoadButtonImage(CReader_App* app, uint32_t id) {
  if (!app) return nullptr;
  CReader_AttachmentPackScope scope;
  return Reader_LoadPngPackageWhenUsed(scope.pack(), id);
}

// The date of a "Params" key as the interface language writes it; empty
// when the key is missing or not a string.
CKL_WideString DateText(CReader_App* app, const CPDF_Dictionary* params, const char* key) {
  const CPDF_Object* value = params->GetValue(key);
  if (!value || !value->IsString()) return CKL_WideString();
  CKL_DateTime date;
  date.ParsePDFDate(CKL_ByteStringView(value->GetString()));
  return Reader_FormatDateTime(app, date, false);
}

}  // namespace attachments_panel_detail

// -- Rows --------------------------------------------------------------------

void CReader_AttachmentRowFiller::FillRow(CReader_ListPanelRow* row, CPDF_Dictionary* object,
                                          int32_t page_index, int32_t is_annot) {
  namespace d = attachments_panel_detail;
  if (!row || !object) return;
  CPDF_Dictionary* spec_dict = is_annot ? object->GetDict("FS") : object;
  if (!spec_dict) return;
  CReader_EmbeddedFileSpec spec(spec_dict);
  const CKL_WideString name = spec.GetFileName();
  row->SetName(name);

  CKL_WideString description;
  if (is_annot) {
    description = object->GetWideText("Contents");
    if (description == name) description.Empty();
  } else {
    description = spec.GetDescription();
  }
  row->SetCell1(description);

  const CKL_WideString unknown = d::Text(app_, kAttachStringUnknown, u"unknown");
  CKL_WideString modified;
  CKL_WideString size = unknown;
  CPDF_Stream* stream = spec.GetStream();
  CPDF_Dictionary* params = stream ? stream->GetDict()->GetDict("Params") : nullptr;
  if (params) {
    const CKL_WideString created = d::DateText(app_, params, "CreationDate");
    modified = d::DateText(app_, params, "ModDate");
    if (modified.IsEmpty()) modified = created;
    const long long bytes = params->GetInteger("Size");
    if (bytes > 0) {
      const long long kilobytes = bytes / 1024 > 0 ? bytes / 1024 : 1;
      size = d::FormatNumber(u"%d KB", kilobytes);
    }
  }
  row->SetCell2(modified.IsEmpty() ? unknown : modified);
  row->SetCell3(size);
  if (is_annot) {
    row->SetCell4(d::FormatNumber(d::Text(app_, kAttachStringPage, u"Page %d"),
                                  static_cast<long long>(page_index) + 1));
  } else {
    row->SetCell4(d::Text(app_, kAttachStringAttachmentsTab, u"Attachments tab"));
  }
  delete Reader_AttachmentRowData(row);
  row->SetData(new CReader_AttachmentRowData{object, page_index, is_annot});
}

void CReader_AttachmentLoader::Load(CReader_ListPanelView* view) {
  if (loaded_ || !view) return;
  view->SetLoaded(1);
  loaded_ = 1;
  CReader_AttachmentsNotify* notify = panel_->GetNotify();
  IReader_Document* document = panel_->FindDocument(document_);
  CKL_ArrayTemplate<CPDF_Object*> values;
  if (document_ && CReader_EmbeddedFiles(document_).ListValues(values)) {
    CReader_AttachmentRowFiller filler(app_);
    for (KL_INT32 i = 0; i < values.GetSize(); ++i) {
      CPDF_Object* value = values[i] ? values[i]->Resolve() : nullptr;
      CPDF_Dictionary* spec = value ? value->AsDictionary() : nullptr;
      if (!spec) continue;
      CReader_ListPanelRow* row = view->NewRow();
      view->SetCallbacksEnabled(0);
      filler.FillRow(row, spec, 0, 0);
      row->Append();
      view->SetCallbacksEnabled(1);
    }
  }
  if (notify && document) notify->FillAnnotRows(document, view, 1);
  if (notify) notify->UpdateButtons(app_ ? app_->GetActiveDocument() : document);
}

void CReader_AttachmentListCallback::SelectionChanged(CReader_ListPanelRow* /*row*/) {
  CReader_App* app = panel_->GetApp();
  if (CReader_AttachmentsNotify* notify = panel_->GetNotify())
    notify->UpdateButtons(app ? app->GetActiveDocument() : nullptr);
}

void CReader_AttachmentListCallback::RowActivated(CReader_ListPanelRow* row) {
  CReader_App* app = panel_->GetApp();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  panel_->OpenRow(document, row);
  if (CReader_AttachmentsNotify* notify = panel_->GetNotify()) notify->UpdateButtons(document);
}

void CReader_AttachmentListCallback::RowRemoved(CReader_ListPanelRow* row) {
  delete Reader_AttachmentRowData(row);
  if (row) row->SetData(nullptr);
}

// -- The panel ---------------------------------------------------------------

CReader_AttachmentsPanel::CReader_AttachmentsPanel(CReader_App* app) : app_(app) {
  namespace d = attachments_panel_detail;
  title_ = d::Text(app_, kAttachStringTitle, u"Attachments");
  tooltip_ = d::Text(app_, kAttachStringTooltip, u"View file attachments in the document");
  if (app_) {
    // Decoded meanwhile by the picture worker, for the tab a document's
    // panels show.
    CReader_AttachmentPackScope scope;
    Reader_DecodePackPngsAhead(scope.pack(), {kAttachImagePanel});
  }
}

CReader_AttachmentsPanel::~CReader_AttachmentsPanel() {
  // The views report their rows' removal to the callback, so they go first.
  views_.clear();
  loaders_.clear();
  if (font_) DeleteObject(font_);
}

CKL_WideString CReader_AttachmentsPanel::GetMenuText() {
  return attachments_panel_detail::Text(app_, kAttachStringMenu, u"&Attachment");
}

IReader_Document* CReader_AttachmentsPanel::FindDocument(CPDF_Document* document) const {
  return app_ && document ? app_->FindDocumentByCoreDocument(document) : nullptr;
}

HFONT CReader_AttachmentsPanel::ButtonFont() {
  if (!font_) {
    font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
  }
  return font_;
}

UINT CReader_AttachmentsPanel::ViewControlId() const { return kListPanelBarId; }

CReader_NavPanelView* CReader_AttachmentsPanel::CreatePanelView(CPDF_Document* document,
                                                                HWND page_window) {
  namespace d = attachments_panel_detail;
  current_ = document;
  auto loader = std::make_unique<CReader_AttachmentLoader>(app_, this, document);
  CReader_AttachmentLoader* loader_ptr = loader.get();
  loaders_[document] = std::move(loader);
  auto view = std::make_unique<CReader_ListPanelView>(app_, document);
  view->SetLoader(loader_ptr);
  loader_ptr->SetView(view.get());
  if (!view->Create(page_window)) {
    loaders_.erase(document);
    return nullptr;
  }
  CReader_ListPanelView* made = view.get();
  views_.push_back(std::move(view));
  made->SetToolStripRect(0, 0, 0, d::kStripHeight);
  if (!callback_) callback_ = std::make_unique<CReader_AttachmentListCallback>(this);
  made->SetCallbacks(callback_.get());
  // The buttons and columns wait until the tab is shown or the view is
  // handed out (every entry point below builds it first): most documents'
  // lists are never looked at.
  made->SetInsideBuilder([this](CReader_ListPanelView* v) { BuildInside(v); });
  return made;
}

void CReader_AttachmentsPanel::BuildInside(CReader_ListPanelView* made) {
  namespace d = attachments_panel_detail;
  // Built out of sight: while shown, each button and column paints itself
  // at once on every change of its place, text, image, font and state.
  HWND bar = made->GetWindow();
  const bool shown = ::IsWindowVisible(bar) != FALSE;
  if (shown) ::ShowWindow(bar, SW_HIDE);

  if (button_images_.empty()) {
    for (int i = 0; i < d::kButtonCount; ++i)
      button_images_.emplace_back(d::LoadButtonImage(app_, kAttachImageFirstButton + i));
  }
  for (int i = 0; i < d::kButtonCount; ++i) {
    CReader_ListPanelButton* button = made->AddButton(d::kButtonIds[i]);
    if (!button) continue;
    ::MoveWindow(button->m_hWnd, d::kButtonLeft + i * d::kButtonStep, d::kButtonTop, d::kButtonSize,
                 d::kButtonSize, TRUE);
    button->ShowText(0);
    button->SetWindowTextW(d::Text(app_, kAttachStringFirstCaption + i, d::kFallbackCaptions[i]));
    if (button_images_[i]) button->SetImage(button_images_[i].get());
    button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ButtonFont()), FALSE);
    const uint32_t id = d::kButtonIds[i];
    button->SetClickCallback([this, id](CReader_App*) { RunButton(id); });
    button->EnableWindow(d::kInitiallyEnabled[i] ? TRUE : FALSE);
  }
  for (int i = 0; i < kListPanelCells; ++i) {
    CReader_ListPanelColumn* column = made->AddColumn();
    column->SetTitle(d::Text(app_, kAttachStringFirstColumn + i, d::kFallbackColumns[i]));
    column->SetWidth(d::kColumnWidth);
    column->Insert(i);
  }
  if (shown) {
    ::ShowWindow(bar, SW_SHOW);
    ::UpdateWindow(bar);
  }
}

CReader_ListPanelView* CReader_AttachmentsPanel::FindView(CPDF_Document* document,
                                                          HWND page_window) const {
  for (const auto& view : views_) {
    if (view->GetDocument() == document && view->GetParentWindow() == page_window)
      return view.get();
  }
  return nullptr;
}

CReader_NavPanelView* CReader_AttachmentsPanel::FindPanelView(CPDF_Document* document,
                                                              HWND page_window) {
  MakeDeferredView(document, page_window);
  CReader_ListPanelView* view = FindView(document, page_window);
  if (view) view->EnsureInside();
  return view;
}

void CReader_AttachmentsPanel::RemovePanelView(CPDF_Document* document, HWND page_window) {
  DropDeferredView(document, page_window);
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if ((*it)->GetDocument() == document && (*it)->GetParentWindow() == page_window) {
      auto active = active_.find(document);
      if (active != active_.end() && active->second == it->get()) active_.erase(active);
      views_.erase(it);
      break;
    }
  }
  loaders_.erase(document);
  active_.erase(document);
}

void CReader_AttachmentsPanel::ActivatePanelView(CPDF_Document* document, HWND page_window) {
  // Only noted: the view is built when shown or handed out.
  CReader_ListPanelView* view = FindView(document, page_window);
  if (!view) return;
  active_[document] = view;
  current_ = document;
}

CReader_NavPanelView* CReader_AttachmentsPanel::LookupPanelView(CPDF_Document* document) {
  return GetActiveView(document);
}

CReader_ListPanelView* CReader_AttachmentsPanel::GetActiveView(CPDF_Document* document) {
  MakeDeferredViews(document);
  auto it = active_.find(document);
  if (it == active_.end()) return nullptr;
  it->second->EnsureInside();
  return it->second;
}

int32_t CReader_AttachmentsPanel::CountViews() {
  MakeDeferredViews(nullptr);
  return static_cast<int32_t>(views_.size());
}

CPDF_Document* CReader_AttachmentsPanel::GetCurrentDocument() {
  // The current document is the one whose view was made or activated
  // last: the active document's view, when it is still to be made, has its
  // say first.
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  MakeDeferredViews(active ? active->GetPDFDocument() : nullptr);
  return current_;
}

CReader_ListPanelView* CReader_AttachmentsPanel::GetView(int32_t index) const {
  views_[index]->EnsureInside();
  return views_[index].get();
}

CReader_AttachmentLoader* CReader_AttachmentsPanel::GetLoader(CPDF_Document* document) {
  MakeDeferredViews(document);
  auto it = loaders_.find(document);
  return it == loaders_.end() ? nullptr : it->second.get();
}

CKL_Bitmap* CReader_AttachmentsPanel::GetLargeIcon() {
  if (!icon_) icon_.reset(attachments_panel_detail::LoadImage(app_, kAttachImagePanel));
  return icon_.get();
}

CKL_Bitmap* CReader_AttachmentsPanel::GetSmallIcon() {
  if (!tabbed_icon_)
    tabbed_icon_.reset(attachments_panel_detail::LoadImage(app_, kAttachImagePanelTabbed));
  return tabbed_icon_.get();
}

void CReader_AttachmentsPanel::Retext() {
  namespace d = attachments_panel_detail;
  for (auto& view : views_) {
    view->EnsureInside();
    for (int i = 0; i < d::kButtonCount && i < view->GetButtonCount(); ++i) {
      CReader_ListPanelButton* button = view->GetButton(i);
      if (button && button->m_hWnd)
        button->SetWindowTextW(
            d::Text(app_, kAttachStringFirstCaption + i, d::kFallbackCaptions[i]));
    }
    for (int i = 0; i < kListPanelCells && i < view->GetColumnCount(); ++i)
      view->SetColumnTitle(i, d::Text(app_, kAttachStringFirstColumn + i, d::kFallbackColumns[i]));
  }
  title_ = d::Text(app_, kAttachStringTitle, u"Attachments");
  tooltip_ = d::Text(app_, kAttachStringTooltip, u"View file attachments in the document");
  if (notify_) notify_->RefreshAllRows();
}

void CReader_AttachmentsPanel::RunButton(uint32_t control_id) {
  if (control_id == kAttachButtonAdd) {
    Reader_AddDocumentAttachment(this);
    return;
  }
  if (control_id == kAttachButtonSettings) {
    ShowSecuritySettings();
    return;
  }
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_ListPanelView* view = document ? GetActiveView(document->GetPDFDocument()) : nullptr;
  CReader_ListPanelRow* row = view ? view->GetSelectedRow() : nullptr;
  if (!row) return;
  switch (control_id) {
    case kAttachButtonOpen:
      OpenRow(document, row);
      break;
    case kAttachButtonSave:
      SaveRow(document, row);
      break;
    case kAttachButtonDelete:
      DeleteRow(document, row);
      break;
    case kAttachButtonDescribe:
      DescribeRow(document, row);
      break;
    default:
      break;
  }
}

CKL_WideString Reader_GetFileExtension(const CKL_WideString& name) {
  const std::u16string_view view(static_cast<const char16_t*>(name), name.GetLength());
  const size_t dot = view.rfind(u'.');
  if (dot == std::u16string_view::npos) return CKL_WideString();
  return CKL_WideString(view.data() + dot, static_cast<int>(view.size() - dot));
}
